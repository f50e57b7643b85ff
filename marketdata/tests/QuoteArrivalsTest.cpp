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

// Each kind of window counts from the arrival of the oldest quote it had not yet taken to the UI
// thread's next idle moment after it took them: a kind that takes late (a slow flush) shows the
// whole wait, and quotes that came after a take wait for the next one.
TEST(QuoteArrivals, EachWindowKindAgesFromArrivalToTheIdleMomentAfterItTookTheQuotes)
{
    core::ManualClock clock;
    QuoteArrivals arrivals;
    const auto board = static_cast<std::size_t>(QuoteScreen::Board);
    const auto chart = static_cast<std::size_t>(QuoteScreen::KLine);
    const auto positions = static_cast<std::size_t>(QuoteScreen::Positions);

    CountQuoteArrival();
    clock.Advance(10);
    CountQuoteArrival();
    NoteQuotesTaken(QuoteScreen::KLine);
    clock.Advance(5);
    auto ages = arrivals.TakeScreenAges();
    EXPECT_EQ(ages[chart], 15) << "from the first quote, not the newest";
    EXPECT_FALSE(ages[board]) << "the board took nothing yet";
    EXPECT_FALSE(ages[positions]);

    clock.Advance(480);
    NoteQuotesTaken(QuoteScreen::Board);
    NoteQuotesTaken(QuoteScreen::KLine); // nothing new since its last take
    clock.Advance(20);
    ages = arrivals.TakeScreenAges();
    EXPECT_EQ(ages[board], 515) << "the board's first quote waited for its take";
    EXPECT_FALSE(ages[chart]);

    CountQuoteArrival();
    clock.Advance(30);
    NoteQuotesTaken(QuoteScreen::Board);
    NoteQuotesTaken(QuoteScreen::Board);
    ages = arrivals.TakeScreenAges();
    EXPECT_EQ(ages[board], 30) << "a take with nothing new changes nothing";
    EXPECT_FALSE(arrivals.TakeScreenAges()[board]) << "given once";
}

} // namespace
} // namespace pxr9::marketdata
