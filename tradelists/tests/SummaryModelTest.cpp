// The summaries by product and direction: one line a side, the average open price, the totals
// line last, and today's results summed deal by deal.

#include "tradelists/SummaryModel.h"

#include "testsupport/CStringPrinter.h"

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
    EXPECT_EQ(2, lines[0].direction) << "the sell side went under the title after the buy side";
    EXPECT_EQ(1, lines[1].direction);
    EXPECT_NEAR(0.04, lines[1].lots, 1e-12);
    EXPECT_NEAR(2003.0, lines[1].averagePrice, 1e-9);
    EXPECT_NEAR(4.0, lines[1].amount, 1e-12);
    EXPECT_TRUE(lines[2].totals) << "the totals line is last";
    EXPECT_NEAR(0.06, lines[2].lots, 1e-12);
    EXPECT_NEAR(6.5, lines[2].amount, 1e-12);
}

// Positions sorted into their lines once are summed again from new figures: the lines come by
// product and direction, each position's figures added in the positions' order (0.1 + 0.2 + 0.3
// differs from 0.3 + 0.2 + 0.1 in its last bit), a line's name and digits those of its last position.
TEST(SummaryModel, SidesSumNewFiguresInThePositionsOrder)
{
    const std::vector<PositionFigures> positions{
        {"XAUUSD", L"Gold", 1, 1, 1.0, 0, 2},  {"EURUSD", L"Euro", 0, 1, 1.0, 0, 5},
        {"XAUUSD", L"Gold", 1, 1, 1.0, 0, 2},  {"EURUSD", L"Euro", 2, 1, 1.0, 0, 5},
        {"XAUUSD", L"Gold2", 1, 1, 1.0, 0, 3},
    };
    const PositionSides sides(positions);
    const std::vector<PositionAmounts> amounts{
        {0.1, 2000.0, 0.1}, {1.0, 1.1, -4.0}, {0.2, 2010.0, 0.2}, {2.0, 1.2, 1.5}, {0.3, 2020.0, 0.3},
    };
    const std::vector<SummaryLine> lines = sides.Lines(amounts);
    ASSERT_EQ(3u, lines.size()) << "the sell sides of EURUSD (directions 0 and 2) are one line";
    EXPECT_EQ("EURUSD", lines[0].product);
    EXPECT_EQ(2, lines[0].direction);
    EXPECT_EQ(3.0, lines[0].lots);
    EXPECT_EQ(-4.0 + 1.5, lines[0].amount);
    EXPECT_EQ((1.1 * 1.0 + 1.2 * 2.0) / 3.0, lines[0].averagePrice);
    EXPECT_EQ(5, lines[0].digits);
    EXPECT_EQ("XAUUSD", lines[1].product);
    EXPECT_EQ(1, lines[1].direction);
    EXPECT_EQ(CString(L"Gold2"), lines[1].name);
    EXPECT_EQ(3, lines[1].digits);
    const double amount = 0.1 + 0.2 + 0.3;
    ASSERT_NE(0.3 + 0.2 + 0.1, amount);
    EXPECT_EQ(amount, lines[1].amount);
    EXPECT_EQ(0.1 + 0.2 + 0.3, lines[1].lots);
    EXPECT_EQ((2000.0 * 0.1 + 2010.0 * 0.2 + 2020.0 * 0.3) / lines[1].lots, lines[1].averagePrice);
    EXPECT_TRUE(lines[2].totals);
    EXPECT_EQ(lines[0].amount + lines[1].amount, lines[2].amount);
    // The same positions with other figures: the sides hold no figures of their own.
    const std::vector<SummaryLine> again = sides.Lines(std::vector<PositionAmounts>(5, {1.0, 10.0, 1.0}));
    ASSERT_EQ(3u, again.size());
    EXPECT_EQ(2.0, again[0].lots);
    EXPECT_EQ(10.0, again[0].averagePrice);
    EXPECT_EQ(3.0, again[1].amount);
    EXPECT_EQ(5.0, again[2].lots);
}

// A side's line goes under the title when its first position opens; the lines shown before keep
// their places below it, whatever the products are called.
TEST(SummaryModel, ANewSideGoesUnderTheTitleAndTheOthersKeepTheirPlaces)
{
    const auto order = [](const std::vector<SummaryLine>& lines) {
        std::vector<SideKey> keys;
        for (const SummaryLine& line : lines)
            keys.emplace_back(line.totals ? "totals" : line.product, line.direction);
        return keys;
    };
    const PositionFigures goldBuy{"XAUUSD", L"Gold", 1, 0.01, 2000.0, 0.0, 2};
    const PositionFigures euroSell{"EURUSD", L"Euro", 2, 0.01, 1.1, 0.0, 5};
    const PositionFigures silverBuy{"XAGUSD", L"Silver", 1, 0.01, 25.0, 0.0, 3};
    const struct
    {
        const char* name;
        std::vector<PositionFigures> positions;
        std::vector<SideKey> shownBefore;
        std::vector<SideKey> shown;
    } cases[] = {
        {"gold, then the euro", {goldBuy, euroSell}, {{"XAUUSD", 1}}, {{"EURUSD", 2}, {"XAUUSD", 1}, {"totals", 0}}},
        {"silver after the euro and gold",
         {silverBuy, goldBuy, euroSell},
         {{"EURUSD", 2}, {"XAUUSD", 1}},
         {{"XAGUSD", 1}, {"EURUSD", 2}, {"XAUUSD", 1}, {"totals", 0}}},
        {"gold closed",
         {euroSell, silverBuy},
         {{"XAGUSD", 1}, {"EURUSD", 2}, {"XAUUSD", 1}},
         {{"XAGUSD", 1}, {"EURUSD", 2}, {"totals", 0}}},
        {"nothing shown before",
         {silverBuy, goldBuy, euroSell},
         {},
         {{"EURUSD", 2}, {"XAUUSD", 1}, {"XAGUSD", 1}, {"totals", 0}}},
    };
    for (const auto& c : cases) {
        const PositionSides sides(c.positions, c.shownBefore);
        const std::vector<SummaryLine> lines =
            sides.Lines(std::vector<PositionAmounts>(c.positions.size(), {0.01, 1.0, 0.0}));
        EXPECT_EQ(c.shown, order(lines)) << c.name;
        std::vector<SideKey> sideOrder = c.shown;
        sideOrder.pop_back();
        EXPECT_EQ(sideOrder, sides.Order()) << c.name;
    }
}

// Today's results list their sides in the order of their first deals, not by name.
TEST(SummaryModel, ResultsListTheirSidesInTheOrderOfTheirFirstDeals)
{
    ResultSummary summary;
    summary.Add({"XAUUSD", 1, 0.01, 1.0, 0.0, 0.0});
    summary.Add({"EURUSD", 2, 0.01, 2.0, 0.0, 0.0});
    summary.Add({"XAUUSD", 2, 0.01, 3.0, 0.0, 0.0});
    summary.Add({"EURUSD", 2, 0.01, 4.0, 0.0, 0.0});
    const std::vector<SummaryLine> lines = summary.Lines();
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(SideKey("XAUUSD", 1), SideKey(lines[0].product, lines[0].direction));
    EXPECT_EQ(SideKey("EURUSD", 2), SideKey(lines[1].product, lines[1].direction));
    EXPECT_EQ(6.0, lines[1].amount);
    EXPECT_EQ(SideKey("XAUUSD", 2), SideKey(lines[2].product, lines[2].direction));
    EXPECT_TRUE(lines[3].totals);
}

TEST(SummaryModel, NoPositionsNoTotals)
{
    EXPECT_TRUE(SummarisePositions({}).empty());
    EXPECT_TRUE(ResultSummary().Lines().empty());
}

TEST(SummaryModel, ResultsAddDealByDeal)
{
    ResultSummary summary;
    summary.Add({"XAUUSD", 2, 0.01, 3.0, -0.5, -0.2});
    summary.Add({"XAUUSD", 2, 0.02, 1.0, 0.0, -0.1});
    const std::vector<SummaryLine> lines = summary.Lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_NEAR(0.03, lines[0].lots, 1e-12);
    EXPECT_NEAR(3.2, lines[0].amount, 1e-12) << "each deal's profit, swap and commission";
    EXPECT_TRUE(lines[1].totals);
    EXPECT_NEAR(-0.3, lines[1].commission, 1e-12);
}

} // namespace
} // namespace pxr9::tradelists
