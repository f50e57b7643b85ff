// The trade lines of one code: which lines a position or order gives, their order, and how trade
// events and reloads keep them in step with the trade store.

#include "TradeStoreFixture.h"

#include "charts/kline/TradeLineList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace pxr9::kline::testing {
namespace {

constexpr int kCode = 7;
// The first switch governs position lines with their levels, the second the average lines, the
// third order lines with their levels.
constexpr TradeLineSwitches kAllLines{true, true, true};

using KindAndId = std::pair<int, std::uint32_t>;

// Keeps the list's own order, so comparing the result checks the sequence of the lines as well as
// their presence.
std::vector<KindAndId> KindsAndIds(const TradeLineList& list)
{
    std::vector<KindAndId> out;
    for (const TradeLineRecord& record : list.Records()) {
        out.emplace_back(record.kind, record.id);
    }
    return out;
}

class TradeLineListTest : public ::testing::Test
{
protected:
    // Tests change the store through this fixture, while the list learns of a change only when a
    // test calls Reload, OnTradeEvent or RemoveLines.
    TradeStoreFixture trade{kCode};
    TradeLineList list;
};

TEST_F(TradeLineListTest, APositionGivesItsOpenLineAndOnlyTheLevelsThatAreSet)
{
    struct Case
    {
        double stopLoss;
        double takeProfit;
        // The expected kinds in list order: the open line, then stop-loss, then take-profit.
        std::vector<int> kinds;
    };
    const std::vector<Case> cases = {
        {0.0, 0.0, {kLinePosition}},
        {0.0009, -0.0009, {kLinePosition}}, // within a thousandth of zero: not set
        {1.05, 0.0, {kLinePosition, kLinePositionStopLoss}},
        {0.0, 1.25, {kLinePosition, kLinePositionTakeProfit}},
        {1.05, 1.25, {kLinePosition, kLinePositionStopLoss, kLinePositionTakeProfit}},
    };
    std::uint32_t id = 100;
    for (const Case& c : cases) {
        // A store fixture for each case: the id check below fails if a position of an earlier case
        // is still there when the list reloads.
        TradeStoreFixture store{kCode};
        store.AddPosition(++id, 1, 0.5, 1.15, c.stopLoss, c.takeProfit, 1000);
        list.Reload(TradeStoreFixture::Store(), kCode, kAllLines);
        std::vector<int> kinds;
        for (const TradeLineRecord& record : list.Records()) {
            kinds.push_back(record.kind);
            EXPECT_EQ(record.id, id);
            // The open line's label starts at the left and those of the levels in the middle,
            // which keeps them apart until the user moves one.
            EXPECT_EQ(record.labelPosition, record.kind == kLinePosition ? kLabelLeft : kLabelMiddle);
        }
        EXPECT_EQ(kinds, c.kinds) << c.stopLoss << " " << c.takeProfit;
    }
}

TEST_F(TradeLineListTest, AReloadOrdersLinesByTimeAndLeavesOtherCodesAndSwitchedOffKindsOut)
{
    // The last argument is the time, and the calls are deliberately out of order: 3000, 1000, 2000
    // must come out as ids 30, 10, 20. Lines of the same position or order stay together, its own
    // line ahead of its levels.
    trade.AddPosition(20, 1, 1.0, 1.10, 1.00, 0.0, 3000);
    trade.AddOrder(30, 2, 2.0, 1.30, 0.0, 1.20, 1000);
    trade.AddPosition(10, 2, 0.1, 1.12, 0.0, 0.0, 2000);
    list.Reload(TradeStoreFixture::Store(), kCode, kAllLines);
    EXPECT_EQ(KindsAndIds(list), (std::vector<KindAndId>{{kLineOrder, 30},
                                                         {kLineOrderTakeProfit, 30},
                                                         {kLinePosition, 10},
                                                         {kLinePosition, 20},
                                                         {kLinePositionStopLoss, 20}}));
    // A reload replaces the whole contents, so asking for a code without trades empties the list
    // instead of keeping the old lines.
    list.Reload(TradeStoreFixture::Store(), kCode + 1, kAllLines);
    EXPECT_TRUE(list.Records().empty());
    // Switching off the orders drops their take-profit line too; a level follows the switch of the
    // position or order it belongs to.
    list.Reload(TradeStoreFixture::Store(), kCode, TradeLineSwitches{true, false, false});
    EXPECT_EQ(KindsAndIds(list),
              (std::vector<KindAndId>{{kLinePosition, 10}, {kLinePosition, 20}, {kLinePositionStopLoss, 20}}));
    list.Reload(TradeStoreFixture::Store(), kCode, TradeLineSwitches{false, false, true});
    EXPECT_EQ(KindsAndIds(list), (std::vector<KindAndId>{{kLineOrder, 30}, {kLineOrderTakeProfit, 30}}));
}

TEST_F(TradeLineListTest, EventsAppendRemoveAndUpdateTheLinesOfOnePositionOrOrder)
{
    // Position 20 has no levels and is never touched by the events below, so its single line must
    // stay first throughout.
    trade.AddPosition(20, 1, 1.0, 1.10, 0.0, 0.0, 3000);
    list.Reload(TradeStoreFixture::Store(), kCode, kAllLines);
    trade.AddPosition(5, 2, 1.0, 1.20, 1.30, 1.00, 100); // older, but added later: appended
    EXPECT_TRUE(
        list.OnTradeEvent(TradeStoreFixture::Store(), kCode, 5, kLinePositionGroup, kTradeLineAdded, kAllLines));
    EXPECT_EQ(KindsAndIds(list),
              (std::vector<KindAndId>{
                  {kLinePosition, 20}, {kLinePosition, 5}, {kLinePositionStopLoss, 5}, {kLinePositionTakeProfit, 5}}));

    // The user placed the stop-loss label; a change of the position keeps the place.
    TradeLineRecord* stop = list.Find(5, kLinePositionStopLoss);
    // Stops the test before a null pointer is used, since Find gives null when there is no such
    // line.
    ASSERT_NE(stop, nullptr);
    stop->useRatio = 1;
    stop->labelRatio = 0.7F;
    trade.ChangePosition(5, 1.35, 1.00);
    list.OnTradeEvent(TradeStoreFixture::Store(), kCode, 5, kLinePositionGroup, kTradeLineChanged, kAllLines);
    // Looked up again because handling the event may rebuild the records, which would leave the
    // earlier pointer dangling.
    stop = list.Find(5, kLinePositionStopLoss);
    ASSERT_NE(stop, nullptr);
    EXPECT_DOUBLE_EQ(stop->price, 1.35);
    EXPECT_EQ(stop->useRatio, 1);
    EXPECT_FLOAT_EQ(stop->labelRatio, 0.7F);

    // The session reports a position's change as an add: the lines are refreshed, not doubled.
    trade.ChangePosition(5, 1.36, 0.0);
    // The take-profit is now 0.0, so its line disappears while the stop-loss line takes the new
    // price and keeps the user's label place.
    list.OnTradeEvent(TradeStoreFixture::Store(), kCode, 5, kLinePositionGroup, kTradeLineAdded, kAllLines);
    EXPECT_EQ(KindsAndIds(list),
              (std::vector<KindAndId>{{kLinePosition, 20}, {kLinePosition, 5}, {kLinePositionStopLoss, 5}}));
    ASSERT_NE(list.Find(5, kLinePositionStopLoss), nullptr);
    EXPECT_DOUBLE_EQ(list.Find(5, kLinePositionStopLoss)->price, 1.36);
    EXPECT_EQ(list.Find(5, kLinePositionStopLoss)->useRatio, 1);
    // Sets the take-profit again, so position 5 is back to three lines; with the line of position
    // 20 that makes the four counted below.
    trade.ChangePosition(5, 1.35, 1.00);
    list.OnTradeEvent(TradeStoreFixture::Store(), kCode, 5, kLinePositionGroup, kTradeLineAdded, kAllLines);

    // An event for an unknown id or another code changes nothing.
    EXPECT_FALSE(
        list.OnTradeEvent(TradeStoreFixture::Store(), kCode, 999, kLinePositionGroup, kTradeLineAdded, kAllLines));
    EXPECT_FALSE(
        list.OnTradeEvent(TradeStoreFixture::Store(), kCode, 999, kLineOrderGroup, kTradeLineRemoved, kAllLines));
    EXPECT_EQ(list.Records().size(), 4U);

    // Removing the position removes all three of its lines and nothing else.
    trade.RemovePosition(5);
    // The position has already left the store here, so the lines must be found by the id and group
    // in the event.
    EXPECT_TRUE(
        list.OnTradeEvent(TradeStoreFixture::Store(), kCode, 5, kLinePositionGroup, kTradeLineRemoved, kAllLines));
    EXPECT_EQ(KindsAndIds(list), (std::vector<KindAndId>{{kLinePosition, 20}}));
}

TEST_F(TradeLineListTest, AnExactKindRemovesOneLineAndAnOrderGroupAllLinesOfTheOrder)
{
    trade.AddOrder(30, 1, 1.0, 1.10, 1.05, 1.20, 10);
    trade.AddOrder(31, 1, 1.0, 1.11, 1.06, 0.0, 20);
    list.Reload(TradeStoreFixture::Store(), kCode, kAllLines);
    std::vector<TradeLineRecord> saved;
    // An exact kind takes off just that line, and the optional last argument receives the removed
    // record. The order itself is still in the store, so the line goes because it was asked for,
    // not because its order vanished.
    EXPECT_TRUE(list.RemoveLines(TradeStoreFixture::Store(), kCode, 30, kLineOrderStopLoss, &saved));
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].kind, kLineOrderStopLoss);
    // Order 31 has two lines, its own and a stop-loss; the group kind matches both, and the lines
    // of order 30 stay.
    EXPECT_TRUE(list.RemoveLines(TradeStoreFixture::Store(), kCode, 31, kLineOrderGroup));
    EXPECT_EQ(KindsAndIds(list), (std::vector<KindAndId>{{kLineOrder, 30}, {kLineOrderTakeProfit, 30}}));
}

TEST_F(TradeLineListTest, AverageLinesAreTheLotsWeightedOpenPricesPerSide)
{
    trade.AddPosition(1, 1, 1.0, 1.10, 0.0, 0.0, 10);
    trade.AddPosition(2, 1, 3.0, 1.20, 0.0, 0.0, 20);
    list.Reload(TradeStoreFixture::Store(), kCode, kAllLines);
    EXPECT_EQ(list.BuyAverage().side, 1);
    EXPECT_DOUBLE_EQ(list.BuyAverage().lots, 4.0);
    // (1.0 × 1.10 + 3.0 × 1.20) / 4.0 = 4.70 / 4.0 = 1.175, where a plain mean would give 1.15.
    // The tolerance allows for rounding in the binary fractions.
    EXPECT_NEAR(list.BuyAverage().price, 1.175, 1e-12);
    EXPECT_DOUBLE_EQ(list.SellAverage().lots, 0.0); // no sell position: nothing to draw
    EXPECT_DOUBLE_EQ(list.SellAverage().price, 0.0);
    EXPECT_EQ(list.AverageDigits(), 3);

    // Both positions leave the store before either event is delivered, so no buy lots remain to
    // average when the events arrive.
    trade.RemovePosition(1);
    trade.RemovePosition(2);
    list.OnTradeEvent(TradeStoreFixture::Store(), kCode, 1, kLinePositionGroup, kTradeLineRemoved, kAllLines);
    list.OnTradeEvent(TradeStoreFixture::Store(), kCode, 2, kLinePositionGroup, kTradeLineRemoved, kAllLines);
    // Side 0 marks an average without positions; the earlier side and lots must not linger after
    // the last buy is gone.
    EXPECT_EQ(list.BuyAverage().side, 0);
    EXPECT_DOUBLE_EQ(list.BuyAverage().lots, 0.0);
}

} // namespace
} // namespace pxr9::kline::testing
