#pragma once
// The one clock every timer and time-out of the terminal reads. It runs on the system clocks,
// except while a ManualClock exists: then monotonic and wall time stand still until the test
// advances them, so timers are tested by advancing time and pumping, never by sleeping.

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <ctime>

namespace pxr9::core {

// Monotonic milliseconds (arbitrary origin); never goes back.
[[nodiscard]] std::int64_t NowMs();
// Wall-clock time in seconds since the Unix epoch.
[[nodiscard]] std::time_t WallNow();
// Wall-clock time in milliseconds since the Unix epoch.
[[nodiscard]] std::int64_t WallNowMs();

// While an instance exists the clock is manual. Only one may exist at a time; the destructor
// returns to the system clocks. Thread-safe to read from any thread.
class ManualClock final
{
public:
    // A fixed, deterministic start: 2024-01-02 03:04:05 UTC, monotonic time 1,000,000 ms.
    static constexpr std::time_t kDefaultWallStart = 1704164645;
    static constexpr std::int64_t kDefaultMonotonicStartMs = 1'000'000;

    explicit ManualClock(std::time_t wallStart = kDefaultWallStart);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    // Moves monotonic and wall time forward together and wakes sleepers that come due.
    void Advance(std::int64_t ms);
    // Sets the wall time (whole seconds); monotonic time is unchanged.
    void SetWallTime(std::time_t wallTime);
};

} // namespace pxr9::core

// Milliseconds of the monotonic clock, wrapping at 2^32 as on Windows.
DWORD GetTickCount();
// Current wall time broken down in the local time zone / in UTC.
void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);
// Blocks the calling thread for ms milliseconds of this clock: under a ManualClock, until the test
// has advanced the clock that far (or the ManualClock is destroyed). Sleep(0) only yields.
void Sleep(DWORD ms);
