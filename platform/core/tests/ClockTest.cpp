/*
 * Checks the wall clock, the monotonic clock and the Windows-style time calls, mostly through a
 * ManualClock that replaces real time while it is in scope. Advance moves wall and monotonic time
 * together, SetWallTime moves the wall clock alone, and real time returns when the object is
 * destroyed. Only the coarse reading and the return to real time are tested against the running
 * system clock.
 */
#include "platform/core/Clock.h"

#include "testsupport/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace pxr9::core {
namespace {

using pxr9::testing::ScopedTimeZone;

// The bound is 316224000 seconds, which is 3660 days of 86400. That value passes, while one second
// more in either direction gives 0, as do trailing letters, a leading blank, a fraction and a
// number too large for 64 bits.
TEST(Clock, TheWallClockShiftIsAWholeNumberOfSecondsWithinTenYearsOrNone)
{
    struct Case
    {
        const char* value;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {nullptr, 0},       {"", 0},           {"3600", 3600},
        {"-86400", -86400}, {"0", 0},          {"12x", 0},
        {" 5", 0},          {"1.5", 0},        {"316224000", 316224000},
        {"316224001", 0},   {"-316224001", 0}, {"99999999999999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WallClockShiftSeconds(c.value), c.seconds) << (c.value ? c.value : "(unset)");
}

TEST(Clock, ManualClockStandsStillUntilAdvanced)
{
    ManualClock clock;
    const std::int64_t start = NowMs();
    const DWORD startTicks = GetTickCount();
    EXPECT_EQ(start, ManualClock::kDefaultMonotonicStartMs);
    EXPECT_EQ(WallNow(), ManualClock::kDefaultWallStart);
    EXPECT_EQ(NowMs(), start);

    clock.Advance(60'000);
    EXPECT_EQ(NowMs(), start + 60'000);
    EXPECT_EQ(NowCoarseMs(), start + 60'000);
    EXPECT_EQ(GetTickCount(), startTicks + 60'000);
    EXPECT_EQ(WallNow(), ManualClock::kDefaultWallStart + 60);
}

// The coarse reading is the same monotonic clock, never ahead of a fine reading after it.
TEST(Clock, TheCoarseReadingStandsOnTheMonotonicClockNeverAheadOfIt)
{
    for (int i = 0; i < 100; ++i) {
        // The coarse reading is taken between two fine ones: it may not exceed the later one and
        // may trail the earlier one by less than a second.
        const std::int64_t before = NowMs();
        const std::int64_t coarse = NowCoarseMs();
        EXPECT_LE(coarse, NowMs());
        EXPECT_GT(coarse, before - 1000);
    }
}

TEST(Clock, SetWallTimeMovesOnlyTheWallClock)
{
    ManualClock clock;
    const std::int64_t start = NowMs();
    clock.SetWallTime(1'000'000'000);
    EXPECT_EQ(WallNow(), 1'000'000'000);
    EXPECT_EQ(NowMs(), start);
}

TEST(Clock, RealClockReturnsWhenTheManualClockEnds)
{
    const std::time_t before = std::time(nullptr);
    {
        // The inner scope ends the manual clock, so the readings after it come from the system
        // again.
        ManualClock clock(0);
        EXPECT_EQ(WallNow(), 0);
    }
    EXPECT_GE(WallNow(), before);
    const std::int64_t first = NowMs();
    EXPECT_GE(NowMs(), first);
}

TEST(Clock, SystemTimeIsUtcWithMilliseconds)
{
    ManualClock clock; // 2024-01-02 03:04:05 UTC, a Tuesday
    // Less than a second, so only the millisecond field may change.
    clock.Advance(250);
    SYSTEMTIME time{};
    GetSystemTime(&time);
    EXPECT_EQ(time.wYear, 2024);
    EXPECT_EQ(time.wMonth, 1);
    EXPECT_EQ(time.wDay, 2);
    EXPECT_EQ(time.wDayOfWeek, 2);
    EXPECT_EQ(time.wHour, 3);
    EXPECT_EQ(time.wMinute, 4);
    EXPECT_EQ(time.wSecond, 5);
    EXPECT_EQ(time.wMilliseconds, 250);
}

TEST(Clock, LocalTimeFollowsTheTimeZone)
{
    // POSIX zone strings count westward, so -8 means eight hours ahead of UTC and 15:59:59 reads
    // as 23:59:59 local time.
    const ScopedTimeZone zone("CST-8"); // China Standard Time, no summer time
    ManualClock clock(1704038399);      // 2023-12-31 15:59:59 UTC
    SYSTEMTIME time{};
    GetLocalTime(&time);
    EXPECT_EQ(time.wYear, 2023);
    EXPECT_EQ(time.wHour, 23);
    // One second crosses midnight and the year end at once, so a field left over from the earlier
    // reading would show.
    clock.Advance(1000);
    GetLocalTime(&time);
    EXPECT_EQ(time.wYear, 2024);
    EXPECT_EQ(time.wMonth, 1);
    EXPECT_EQ(time.wDay, 1);
    EXPECT_EQ(time.wHour, 0);
    EXPECT_EQ(time.wMinute, 0);
    EXPECT_EQ(time.wSecond, 0);
}

TEST(Clock, SleepUnderManualClockLastsUntilTimeIsAdvanced)
{
    ManualClock clock;
    // -1 means still asleep; 0 would be a possible duration.
    std::atomic<std::int64_t> slept{-1};
    std::thread sleeper([&] {
        const std::int64_t before = NowMs();
        Sleep(5000);
        slept = NowMs() - before;
    });
    // Time moves in small steps until the sleeper reports back. One single jump of 5000 could come
    // before the thread takes its first reading, and the sleep would then never end.
    while (slept.load() < 0) {
        clock.Advance(100);
        std::this_thread::yield();
    }
    sleeper.join();
    // The clock may advance further between waking and the second reading, so only the lower limit
    // is exact.
    EXPECT_GE(slept.load(), 5000);
}

} // namespace
} // namespace pxr9::core
