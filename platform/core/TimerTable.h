#pragma once
// The windows' timers: when each comes due and how often it repeats. Not thread-safe: the message
// system locks it. Times are NowMs() values. The message pump asks for the due timers and the next
// due time on every pass, so the timers are also kept in the order they come due: both answers
// read only the front of that order, however many timers the windows hold.

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace pxr9::core::detail {

class TimerTable final
{
public:
    using Key = std::pair<HWND, UINT_PTR>;

    // Starts the timer, or restarts it when the window already has one with this id.
    void Set(HWND hWnd, UINT_PTR id, std::int64_t intervalMs, std::int64_t nowMs);
    bool Kill(HWND hWnd, UINT_PTR id);
    // Kills all timers of the window; true when it had any.
    bool KillWindow(HWND hWnd);
    void Clear();

    // The timers due at `nowMs`, earliest first (ties in the order they were set).
    [[nodiscard]] std::vector<Key> DueAt(std::int64_t nowMs) const;
    // When the timer still exists and is due at `nowMs`, schedules its next period from `nowMs`
    // and returns true (a timer late by several periods fires once, as on Windows).
    bool Fire(const Key& key, std::int64_t nowMs);
    [[nodiscard]] std::optional<std::int64_t> NextDueMs() const;
    [[nodiscard]] std::size_t GetCount() const { return m_timers.size(); }

private:
    struct Timer
    {
        std::int64_t intervalMs;
        std::int64_t dueMs;
        std::uint64_t order; // when it was last set, to order timers due at the same moment
    };

    // A timer's place in the order they come due: its due time, then when it was set.
    using DueEntry = std::tuple<std::int64_t, std::uint64_t, Key>;
    [[nodiscard]] static DueEntry DueEntryOf(const Key& key, const Timer& timer)
    {
        return {timer.dueMs, timer.order, key};
    }

    std::map<Key, Timer> m_timers;
    std::set<DueEntry> m_byDue; // every timer of m_timers, earliest due first
    std::uint64_t m_nextOrder = 0;
};

} // namespace pxr9::core::detail
