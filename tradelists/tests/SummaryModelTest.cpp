// The summaries by product and direction: one line a side, the average open price, the totals
// line last, and today's results summed deal by deal.

#include "tradelists/SummaryModel.h"

#include <gtest/gtest.h>

namespace pxr9::tradelists {
namespace {

TEST(SummaryModel, PositionsSumBySide)
{
    const std::vector<PositionFigures> positions{
        {"XAUUSD", L"Gold", 1, 0.01, 2000.0, 5.0, 2},
        {"XAUUSD", L"Gold", 1, 0.03, 2004.0, -1.0, 2},
        {"XAUUSD", L"Gold", 2, 0.02, 2001.0, 2.5, 2},
    };
    const std::vector<SummaryLine> lines = SummarisePositions(positions);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(1, lines[0].direction);
    EXPECT_NEAR(0.04, lines[0].lots, 1e-12);
    EXPECT_NEAR(2003.0, lines[0].averagePrice, 1e-9);
    EXPECT_NEAR(4.0, lines[0].amount, 1e-12);
    EXPECT_EQ(2, lines[1].direction);
    EXPECT_TRUE(lines[2].totals) << "the totals line is last";
    EXPECT_NEAR(0.06, lines[2].lots, 1e-12);
    EXPECT_NEAR(6.5, lines[2].amount, 1e-12);
}

TEST(SummaryModel, NoPositionsNoTotals)
{
    EXPECT_TRUE(SummarisePositions({}).empty());
    EXPECT_TRUE(ResultSummary().Lines().empty());
}

TEST(SummaryModel, ResultsAddDealByDeal)
{
    ResultSummary summary;
    summary.Add({"XAUUSD", L"Gold", 2, 0.01, 3.0, -0.5, -0.2});
    summary.Add({"XAUUSD", L"Gold", 2, 0.02, 1.0, 0.0, -0.1});
    const std::vector<SummaryLine> lines = summary.Lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_NEAR(0.03, lines[0].lots, 1e-12);
    EXPECT_NEAR(3.2, lines[0].amount, 1e-12) << "each deal's profit, swap and commission";
    EXPECT_TRUE(lines[1].totals);
    EXPECT_NEAR(-0.3, lines[1].commission, 1e-12);
}

} // namespace
} // namespace pxr9::tradelists
