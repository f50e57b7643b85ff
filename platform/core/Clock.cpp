/*
 * Answers time queries from the system clocks, or from one process-wide ManualTime while a
 * ManualClock keeps it active. NowMs, NowCoarseMs and WallNowMs pick the source at each call, and
 * the Win32-style functions at the end go through them, so a manual clock takes over GetTickCount,
 * GetLocalTime and Sleep as well. System wall time also carries a process-wide shift, which a
 * WallClockShift replaces for its lifetime. Sleepers on manual time wait on a condition until
 * Advance reaches their time or the clock's lifetime ends.
 */
#include "platform/core/Clock.h"

#include <atomic>
#include <cassert>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace pxr9::core {
namespace {

// The manual clock's state. Readers use the atomics without the lock; the lock and the condition
// only serve sleepers waiting for the test to advance time.
struct ManualTime
{
    std::atomic<bool> active{false};
    std::atomic<std::int64_t> monotonicMs{0};
    std::atomic<std::int64_t> wallMs{0};
    // Counts ManualClock lifetimes, so a sleeper of one lifetime is released when it ends.
    std::uint64_t epoch = 0;
    // Guards epoch, which is not atomic, and joins a sleeper's check and wait into one step, so an
    // Advance between the two cannot be missed.
    std::mutex mutex;
    std::condition_variable advanced;
};

ManualTime& Manual()
{
    static ManualTime state;
    return state;
}

std::int64_t RealMonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The shift of this process's wall clock: from its environment at the first reading, then as a
// WallClockShift sets it.
std::atomic<std::int64_t>& ProcessWallShiftMs()
{
    // The environment is read once, when this static is first reached; a value of "3600" gives
    // 3,600,000 ms.
    static std::atomic<std::int64_t> shiftMs{WallClockShiftSeconds(std::getenv(kWallClockShiftVariable)) * 1000};
    return shiftMs;
}

std::int64_t RealWallMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + ProcessWallShiftMs().load();
}

// Waits until the manual clock has advanced by `ms` (INFINITE: for ever) or the current
// ManualClock ends. Returns false, without waiting, when the clock is not manual.
bool SleepManual(DWORD ms)
{
    ManualTime& manual = Manual();
    std::unique_lock lock(manual.mutex);
    if (!manual.active.load()) {
        return false;
    }
    const std::uint64_t epoch = manual.epoch;
    // Sleeping 500 ms at 1,000,000 gives 1,000,500: Advance(499) leaves the sleeper waiting and
    // one more millisecond releases it.
    const std::int64_t until = ms == INFINITE ? INT64_MAX : manual.monotonicMs.load() + ms;
    manual.advanced.wait(lock, [&] { return manual.epoch != epoch || manual.monotonicMs.load() >= until; });
    return true;
}

SYSTEMTIME ToSystemTime(const std::tm& parts, std::int64_t wallMs)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(parts.tm_year + 1900);
    time.wMonth = static_cast<WORD>(parts.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    time.wDay = static_cast<WORD>(parts.tm_mday);
    time.wHour = static_cast<WORD>(parts.tm_hour);
    time.wMinute = static_cast<WORD>(parts.tm_min);
    time.wSecond = static_cast<WORD>(parts.tm_sec);
    // The remainder is made positive for times before 1970: -1 ms gives 999, which matches the
    // second SecondsOf rounds down to.
    time.wMilliseconds = static_cast<WORD>(((wallMs % 1000) + 1000) % 1000);
    return time;
}

// Rounds down rather than towards zero: -1 ms becomes second -1, where plain division would give
// 0, and -1000 ms is still second -1.
std::time_t SecondsOf(std::int64_t wallMs)
{
    return static_cast<std::time_t>(wallMs >= 0 ? wallMs / 1000 : (wallMs - 999) / 1000);
}

} // namespace

std::int64_t WallClockShiftSeconds(const char* value)
{
    constexpr std::int64_t kLimit = 10LL * 366 * 86400;
    if (value == nullptr || *value == '\0')
        return 0;
    std::int64_t seconds = 0;
    const char* end = value + std::strlen(value);
    // from_chars takes neither leading blanks nor a plus sign, and the test of rest refuses
    // trailing text, so "60s" counts as no shift.
    const auto [rest, error] = std::from_chars(value, end, seconds);
    if (error != std::errc{} || rest != end || seconds > kLimit || seconds < -kLimit)
        return 0;
    return seconds;
}

std::int64_t NowMs()
{
    const ManualTime& manual = Manual();
    return manual.active.load() ? manual.monotonicMs.load() : RealMonotonicMs();
}

std::int64_t NowCoarseMs()
{
    const ManualTime& manual = Manual();
    if (manual.active.load())
        return manual.monotonicMs.load();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::int64_t WallNowMs()
{
    const ManualTime& manual = Manual();
    return manual.active.load() ? manual.wallMs.load() : RealWallMs();
}

std::time_t WallNow()
{
    return SecondsOf(WallNowMs());
}

ManualClock::ManualClock(std::time_t wallStart)
{
    ManualTime& manual = Manual();
    const std::lock_guard lock(manual.mutex);
    assert(!manual.active.load() && "only one ManualClock may exist at a time");
    ++manual.epoch;
    manual.monotonicMs = kDefaultMonotonicStartMs;
    manual.wallMs = static_cast<std::int64_t>(wallStart) * 1000;
    // Set after both times, so a reader that takes no lock and sees the clock active finds the
    // start values in place.
    manual.active = true;
}

ManualClock::~ManualClock()
{
    ManualTime& manual = Manual();
    {
        const std::lock_guard lock(manual.mutex);
        manual.active = false;
        // Sleepers compare this with the epoch they began in, so they leave even if another
        // ManualClock starts before they run.
        ++manual.epoch;
    }
    manual.advanced.notify_all();
}

void ManualClock::Advance(std::int64_t ms)
{
    assert(ms >= 0 && "the monotonic clock never goes back");
    ManualTime& manual = Manual();
    {
        const std::lock_guard lock(manual.mutex);
        manual.monotonicMs += ms;
        manual.wallMs += ms;
    }
    manual.advanced.notify_all();
}

// Needs no lock and wakes nobody, because sleepers wait on monotonic time only.
void ManualClock::SetWallTime(std::time_t wallTime)
{
    Manual().wallMs = static_cast<std::int64_t>(wallTime) * 1000;
}

// The exchange stores the new shift and returns the old one in one step. Nested shifts must end in
// reverse order of their start, or an outer value is put back too early.
WallClockShift::WallClockShift(std::int64_t seconds) : m_previousMs(ProcessWallShiftMs().exchange(seconds * 1000)) {}

WallClockShift::~WallClockShift()
{
    ProcessWallShiftMs() = m_previousMs;
}

} // namespace pxr9::core

DWORD GetTickCount()
{
    return static_cast<DWORD>(pxr9::core::NowMs());
}

void GetLocalTime(SYSTEMTIME* time)
{
    // One reading supplies both the seconds and the milliseconds, so the two cannot fall on
    // different sides of a second's change.
    const std::int64_t wallMs = pxr9::core::WallNowMs();
    const std::time_t seconds = pxr9::core::SecondsOf(wallMs);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    *time = pxr9::core::ToSystemTime(parts, wallMs);
}

void GetSystemTime(SYSTEMTIME* time)
{
    const std::int64_t wallMs = pxr9::core::WallNowMs();
    const std::time_t seconds = pxr9::core::SecondsOf(wallMs);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    *time = pxr9::core::ToSystemTime(parts, wallMs);
}

void Sleep(DWORD ms)
{
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    if (pxr9::core::SleepManual(ms)) {
        return;
    }
    // Handled apart, since as a plain number of milliseconds INFINITE would end after about 49.7
    // days.
    if (ms == INFINITE) {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::hours(24));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
