#pragma once
// Paces the refreshes that live quotes bring to one chart. A busy feed moves a shown symbol's
// newest bar many times between two frames a trader can tell apart; each refresh re-reads the bars,
// recomputes the indicators and repaints the newest bar, its price and the titles. The pacer lets
// one refresh through per interval: a quote's notice is held, and every notice held comes due
// together once the interval since the last refresh has passed, so the chart then shows the newest
// quote of all. Nothing is dropped: a held code stays held until it is taken or Forget says a full
// refresh covered it. Plain logic, no window; the caller reads the clock and keeps the timer.

#include <cstdint>
#include <optional>
#include <vector>

namespace pxr9::intraday {

class LiveRefreshPacer final
{
public:
    // At most one refresh per interval (ms): 50 ms shows a moving price twenty times a second.
    static constexpr std::int64_t kDefaultIntervalMs = 50;

    explicit LiveRefreshPacer(std::int64_t intervalMs = kDefaultIntervalMs);

    // A live notice for the code: held until it comes due (each code once).
    void Hold(int codeId);
    // The codes held, when the interval since the last refresh has passed at nowMs; the refresh
    // they bring is then counted as made at nowMs. Empty when none is held or none is due yet.
    [[nodiscard]] std::vector<int> TakeDue(std::int64_t nowMs);
    // How long after nowMs the held codes come due; none when nothing is held.
    [[nodiscard]] std::optional<std::int64_t> DueInMs(std::int64_t nowMs) const;
    // A full refresh re-read every code: nothing held is left to do.
    void Forget();

private:
    std::int64_t m_intervalMs;
    std::optional<std::int64_t> m_lastRefreshMs; // none before the first
    std::vector<int> m_held;                     // code ids in the order of their first notice
};

} // namespace pxr9::intraday
