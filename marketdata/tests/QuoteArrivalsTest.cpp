#include "marketdata/QuoteArrivals.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

namespace pxr9::marketdata {
namespace {

TEST(QuoteArrivals, CountsOnlyWhileRecordingAndGivesTheOldestArrivalOnce)
{
    core::ManualClock clock;
    CountQuoteArrival(); // before any recording: not counted
    {
        QuoteArrivals arrivals;
        EXPECT_EQ(arrivals.Total(), 0u);
        EXPECT_FALSE(arrivals.TakeOldestArrival());

        const std::int64_t first = core::NowMs();
        CountQuoteArrival();
        clock.Advance(40);
        CountQuoteArrival();
        EXPECT_EQ(arrivals.Total(), 2u);
        EXPECT_EQ(arrivals.TakeOldestArrival(), first) << "the oldest of the two";
        EXPECT_FALSE(arrivals.TakeOldestArrival()) << "taken once";

        clock.Advance(5);
        CountQuoteArrival();
        EXPECT_EQ(arrivals.TakeOldestArrival(), first + 45);
        EXPECT_EQ(arrivals.Total(), 3u);
    }
    CountQuoteArrival(); // after it: not counted
    QuoteArrivals next;
    EXPECT_EQ(next.Total(), 0u) << "a new recording starts from nothing";
    EXPECT_FALSE(next.TakeOldestArrival());
}

} // namespace
} // namespace pxr9::marketdata
