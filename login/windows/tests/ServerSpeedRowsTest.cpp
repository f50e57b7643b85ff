/*
 * Runs hand-made speed test results through the rating, formatting and row comparison behind the
 * server speed list, with no window or network involved. A result is first rated by its delay and,
 * for market servers, its status; its delay and success counts are then turned into cell text and
 * numbers. The comparison tests start from ready-made row keys, where -1 stands for a missing
 * delay or rate. That same -1 is what RecordOf and TruncatedPercent give back, which ties the
 * halves together.
 */
#include "login/windows/ServerSpeedRows.h"

#include <gtest/gtest.h>

namespace {

using namespace pxr9::login;

// Host and port are fixed filler, so a test varies just the delay, the two counts and the status.
SpeedTestResult Result(std::uint32_t delay, std::uint32_t countA, std::uint32_t countB, int status)
{
    SpeedTestResult result;
    result.host = L"127.0.0.1";
    result.port = 1;
    result.delay = delay;
    result.countA = countA;
    result.countB = countB;
    result.status = status;
    return result;
}

TEST(ServerSpeedRows, RatesByDelayBand)
{
    struct Case
    {
        std::uint32_t delay;
        UINT textId;
        bool usable;
    };
    // A band includes its lower bound: 49 is still excellent, 50 is already fast. At 10000 the
    // server stops being usable.
    for (const Case c : {Case{0, kRatingExcellent, true}, Case{49, kRatingExcellent, true}, Case{50, kRatingFast, true},
                         Case{149, kRatingFast, true}, Case{150, kRatingGood, true}, Case{300, kRatingFair, true},
                         Case{500, kRatingSlow, true}, Case{9999, kRatingSlow, true},
                         Case{10000, kRatingUnavailable, false}, Case{60000, kRatingUnavailable, false}}) {
        // Status 1 keeps the data source up, so both lists must give the same rating.
        for (const bool market : {false, true}) {
            const SpeedRating rating = RateResult(Result(c.delay, 3, 3, 1), market);
            EXPECT_EQ(rating.textId, c.textId) << c.delay;
            EXPECT_EQ(rating.usable, c.usable) << c.delay;
            EXPECT_FALSE(rating.sourceDown);
        }
    }
}

TEST(ServerSpeedRows, MarketServerWithoutDataSourceIsUnusableWhateverItsDelay)
{
    const SpeedRating market = RateResult(Result(20, 3, 3, 0), true);
    EXPECT_TRUE(market.sourceDown);
    EXPECT_FALSE(market.usable);
    const SpeedRating trade = RateResult(Result(20, 3, 3, 0), false);
    EXPECT_FALSE(trade.sourceDown) << "the trade list does not look at the status";
    EXPECT_TRUE(trade.usable);
}

TEST(ServerSpeedRows, ServerWithoutAnswersShowsDashesAndIsUnusable)
{
    // Status 0 does not matter here, as the trade list ignores it; the delay of 10000 alone makes
    // the server unusable.
    const SpeedTestResult silent = Result(10000, 0, 3, 0);
    EXPECT_EQ(FormatDelay(silent), CString(L"---"));
    EXPECT_FALSE(RateResult(silent, false).usable);
    const TestSvrSpeed_Server record = RecordOf({L"127.0.0.1", 1}, silent);
    EXPECT_EQ(record.delay, -1) << "sorts with the rows without a result";
    EXPECT_EQ(record.countB, 3);
    EXPECT_EQ(FormatDelay(Result(37, 1, 3, 1)), CString(L"37"));
}

TEST(ServerSpeedRows, FormatsSuccessRateWithoutDividingByZero)
{
    struct Case
    {
        std::uint32_t a;
        std::uint32_t b;
        const wchar_t* text;
    };
    // Fractions are cut, not rounded: 999 of 1000 is 99.9 and shows 99. The exception is 1 of 200,
    // where 0.5 shows as 1, so a server that did answer is not shown as 0.
    for (const Case c : {Case{0, 3, L"0"}, Case{1, 200, L"1"}, Case{999, 1000, L"99"}, Case{3, 3, L"100"},
                         Case{2, 3, L"66"}, Case{0, 0, L"---"}, Case{5, 0, L"---"}}) {
        EXPECT_EQ(FormatPercent(c.a, c.b), CString(c.text)) << c.a << "/" << c.b;
    }
    EXPECT_EQ(TruncatedPercent(2, 3), 66);
    EXPECT_EQ(TruncatedPercent(1, 0), -1);
    // Plain division would give 100 for two missing counts.
    EXPECT_EQ(TruncatedPercent(-1, -1), -1);
}

TEST(ServerSpeedRows, RowsWithoutDelayStayLastInBothDirections)
{
    const SpeedRowKey none{-1, -1, L"---"};
    const SpeedRowKey fast{20, 100, L"20"};
    for (const int column : {2, 3, 4}) {
        EXPECT_EQ(CompareSpeedRows(none, fast, column, kSortAsFloat, true), 1) << column;
        EXPECT_EQ(CompareSpeedRows(fast, none, column, kSortAsFloat, true), -1) << column;
        // The grid reverses a descending answer: -1 here keeps the row last.
        EXPECT_EQ(CompareSpeedRows(none, fast, column, kSortAsFloat, false), -1) << column;
        EXPECT_EQ(CompareSpeedRows(none, none, column, kSortAsFloat, true), 0) << column;
    }
    EXPECT_EQ(CompareSpeedRows({-1, -1, L"A2"}, {20, 100, L"A1"}, 1, kSortAsText, true), 1)
        << "by server label the texts decide";
}

TEST(ServerSpeedRows, EqualDelaysPutTheLowerSuccessRateFirst)
{
    EXPECT_EQ(CompareSpeedRows({40, 66, L"40"}, {40, 100, L"40"}, 2, kSortAsFloat, true), -1);
    EXPECT_EQ(CompareSpeedRows({40, 100, L"40"}, {40, 66, L"40"}, 2, kSortAsFloat, true), 1);
    EXPECT_EQ(CompareSpeedRows({9, 100, L"9"}, {40, 100, L"40"}, 2, kSortAsFloat, true), -1) << "9 < 40 as numbers";
    // Column 3 compares the rates, 100 against 66, and the lower delay of 9 does not help; as
    // text, "100" would sort before "66".
    EXPECT_EQ(CompareSpeedRows({9, 100, L"100"}, {40, 66, L"66"}, 3, kSortAsInteger, true), 1);
}

} // namespace
