/*
 * Drives the pacer with times chosen by the tests, so nothing waits on a real clock. Hold takes a
 * code without a time; DueInMs and TakeDue are then asked about a given moment, and a TakeDue that
 * hands out codes starts the interval that later notices wait for.
 */
#include "charts/intraday/LiveRefreshPacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace pxr9::intraday {
namespace {

constexpr std::int64_t kInterval = 50;
constexpr std::int64_t kStart = 1'000'000;

TEST(LiveRefreshPacer, TheFirstNoticeIsDueAtOnce)
{
    LiveRefreshPacer pacer(kInterval);
    EXPECT_FALSE(pacer.DueInMs(kStart).has_value()) << "nothing held";
    // An empty take must not start an interval, or the code held next would be due in 50 ms
    // instead of 0.
    EXPECT_TRUE(pacer.TakeDue(kStart).empty());
    pacer.Hold(7);
    EXPECT_EQ(pacer.DueInMs(kStart), 0);
    EXPECT_EQ(pacer.TakeDue(kStart), std::vector<int>{7});
    EXPECT_FALSE(pacer.DueInMs(kStart).has_value()) << "taken codes are no longer held";
}

// Notices within the interval after a refresh are held, each code once, and all come due together
// when the interval is over: the last quote of the interval is read then.
TEST(LiveRefreshPacer, NoticesWithinTheIntervalComeDueTogetherAtItsEnd)
{
    LiveRefreshPacer pacer(kInterval);
    pacer.Hold(7);
    ASSERT_EQ(pacer.TakeDue(kStart), std::vector<int>{7});
    const struct
    {
        std::int64_t at;
        int code;
    } notices[] = {{kStart + 1, 7}, {kStart + 10, 9}, {kStart + 20, 7}, {kStart + 49, 9}};
    for (const auto& notice : notices) {
        pacer.Hold(notice.code);
        EXPECT_TRUE(pacer.TakeDue(notice.at).empty()) << "held at " << notice.at - kStart << " ms";
        // At the last notice, 49 ms in, 1 ms is left: later notices do not push the end back.
        EXPECT_EQ(pacer.DueInMs(notice.at), kStart + kInterval - notice.at);
    }
    EXPECT_EQ(pacer.TakeDue(kStart + kInterval), (std::vector<int>{7, 9}));
    // The refresh just made starts the next interval.
    pacer.Hold(7);
    EXPECT_TRUE(pacer.TakeDue(kStart + kInterval + 30).empty());
    // This interval runs from 50 to 100 ms after kStart, so 20 ms are left at 80.
    EXPECT_EQ(pacer.DueInMs(kStart + kInterval + 30), 20);
    EXPECT_EQ(pacer.TakeDue(kStart + 2 * kInterval + 5), std::vector<int>{7}) << "a late timer takes them late";
}

TEST(LiveRefreshPacer, AQuietSpellLetsTheNextNoticeThroughAtOnce)
{
    LiveRefreshPacer pacer(kInterval);
    pacer.Hold(7);
    ASSERT_FALSE(pacer.TakeDue(kStart).empty());
    pacer.Hold(7);
    // The wait has been over for 350 ms and is reported as 0, not as a negative number.
    EXPECT_EQ(pacer.DueInMs(kStart + 400), 0);
    EXPECT_EQ(pacer.TakeDue(kStart + 400), std::vector<int>{7});
}

TEST(LiveRefreshPacer, AFullRefreshLeavesNothingHeld)
{
    LiveRefreshPacer pacer(kInterval);
    pacer.Hold(7);
    ASSERT_FALSE(pacer.TakeDue(kStart).empty());
    pacer.Hold(7);
    pacer.Hold(9);
    pacer.Forget();
    // Asked just when the held codes would have come due, so no value means they are gone, not
    // still waiting.
    EXPECT_FALSE(pacer.DueInMs(kStart + kInterval).has_value());
    EXPECT_TRUE(pacer.TakeDue(kStart + kInterval).empty());
}

} // namespace
} // namespace pxr9::intraday
