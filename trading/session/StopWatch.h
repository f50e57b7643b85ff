#pragma once
// Elapsed time on the platform clock (so a ManualClock drives it): started at construction and by
// Restart. Nanosecond counts, as the trade windows' timing expects.

#include <cstdint>

class StopWatch final
{
public:
    StopWatch() { Restart(); }
    // The current count in nanoseconds.
    [[nodiscard]] static std::int64_t Now();
    void Restart() { m_start = Now(); }
    [[nodiscard]] std::int64_t ElapsedMs() const { return (Now() - m_start) / 1'000'000; }

private:
    std::int64_t m_start = 0;
};
