#pragma once
// The one clock every timer and time-out of the terminal reads. It runs on the system clocks,
// except while a ManualClock exists: then monotonic and wall time stand still until the test
// advances them, so timers are tested by advancing time and pumping, never by sleeping.
//
// The system wall time can be shifted by whole seconds for a whole process: by the environment
// variable PXR9_WALL_CLOCK_SHIFT (read at the first reading; the end-to-end tests start the broker
// and the terminal with the same shift, so both live at a time of day the test chose whatever the
// machine's clock says), or by a WallClockShift in a test. Monotonic time is never shifted.

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <ctime>

namespace pxr9::core {

// Monotonic milliseconds (arbitrary origin); never goes back.
[[nodiscard]] std::int64_t NowMs();
// The same clock read at the scheduler's tick (a few ms behind NowMs at most, never ahead of it) for
// about a third of the cost: for stamps read on every quote that need whole seconds only.
[[nodiscard]] std::int64_t NowCoarseMs();
// Wall-clock time in seconds since the Unix epoch.
[[nodiscard]] std::time_t WallNow();
// Wall-clock time in milliseconds since the Unix epoch.
[[nodiscard]] std::int64_t WallNowMs();

// The name of the environment variable that shifts the wall clock, and the shift it gives a
// process (0 when unset or not a whole number of seconds within ten years).
inline constexpr const char* kWallClockShiftVariable = "PXR9_WALL_CLOCK_SHIFT";
[[nodiscard]] std::int64_t WallClockShiftSeconds(const char* value);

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

// While an instance exists the system wall clock runs `seconds` ahead (behind when negative) in
// place of the environment's shift; the destructor puts the previous shift back.
class WallClockShift final
{
public:
    explicit WallClockShift(std::int64_t seconds);
    ~WallClockShift();
    WallClockShift(const WallClockShift&) = delete;
    WallClockShift& operator=(const WallClockShift&) = delete;

private:
    std::int64_t m_previousMs;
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
