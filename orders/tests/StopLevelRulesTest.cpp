// The bands, limits and conversions of a position's stop-loss and take-profit.

#include "orders/StopLevelRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pxr9::orders {
namespace {

// Gold of the broker: 2 digits, a point of 0.01, a minimum distance of 50 points.
StopProduct Gold()
{
    StopProduct product;
    product.known = true;
    product.digits = 2;
    product.pipSize = 0.01;
    product.pipFactor = 100;
    // Distances are counted in points of pipSize: 50 * 0.01 is 0.50 in price, and the maximum of
    // 100000 is 1000.00.
    product.minDistance = 50;
    product.maxDistance = 100000;
    product.pipsRatio = 1;
    return product;
}

constexpr std::uint8_t kBuy = 1;
constexpr std::uint8_t kSell = 2;

// The limit is 1900.00 - 0.50 = 1899.50 and itself still lies inside the band; the take-profit's
// band starts at 1900.50 on the other side.
TEST(StopLevelRules, ABuysStopLossLiesBelowTheBidByTheMinimumDistance)
{
    EXPECT_NEAR(1899.50, StopLimitPrice(Gold(), kBuy, StopLevelKind::kStopLoss, 1900.00), 1e-9);
    EXPECT_NEAR(1899.50, DefaultLevelPrice(Gold(), kBuy, StopLevelKind::kStopLoss, 1900.00), 1e-9);
    EXPECT_TRUE(IsLevelInBand(Gold(), kBuy, StopLevelKind::kStopLoss, 1900.00, 1899.50));
    EXPECT_FALSE(IsLevelInBand(Gold(), kBuy, StopLevelKind::kStopLoss, 1900.00, 1899.60));
    EXPECT_TRUE(IsLevelInBand(Gold(), kBuy, StopLevelKind::kTakeProfit, 1900.00, 1900.50));
    EXPECT_FALSE(IsLevelInBand(Gold(), kBuy, StopLevelKind::kTakeProfit, 1900.00, 1900.40));
}

TEST(StopLevelRules, AMaximumDistanceOfZeroBoundsNoLevel)
{
    StopProduct unbounded = Gold();
    unbounded.maxDistance = 0;
    StopProduct narrow = Gold();
    // The levels below lie 400.00 and 600.00 away, within the 1000.00 that Gold() allows, so only
    // a tighter maximum shows them refused.
    narrow.maxDistance = 1000; // 10.00 from the reference
    const struct
    {
        std::uint8_t direction;
        StopLevelKind kind;
        double level;
    } far[] = {
        {kBuy, StopLevelKind::kStopLoss, 1500.00},
        {kBuy, StopLevelKind::kTakeProfit, 2500.00},
        {kSell, StopLevelKind::kStopLoss, 2500.00},
        {kSell, StopLevelKind::kTakeProfit, 1500.00},
    };
    for (const auto& c : far) {
        EXPECT_TRUE(IsLevelInBand(unbounded, c.direction, c.kind, 1900.00, c.level)) << c.level;
        EXPECT_FALSE(IsLevelInBand(narrow, c.direction, c.kind, 1900.00, c.level)) << c.level;
    }
    // The minimum distance still holds.
    EXPECT_FALSE(IsLevelInBand(unbounded, kBuy, StopLevelKind::kStopLoss, 1900.00, 1899.60));
}

// A sell's stop-loss lies above the reference, 1900.50 + 0.50 = 1901.00, and its take-profit below
// it, at 1900.00.
TEST(StopLevelRules, ASellsLevelsMirrorABuys)
{
    EXPECT_NEAR(1901.00, StopLimitPrice(Gold(), kSell, StopLevelKind::kStopLoss, 1900.50), 1e-9);
    EXPECT_NEAR(1900.00, StopLimitPrice(Gold(), kSell, StopLevelKind::kTakeProfit, 1900.50), 1e-9);
    EXPECT_TRUE(IsLevelBelow(kSell, StopLevelKind::kTakeProfit));
    EXPECT_FALSE(IsLevelBelow(kSell, StopLevelKind::kStopLoss));
}

// Rounding to the nearest tenth would turn the limit 1899.47 into 1899.50, closer than the minimum
// distance and so outside the band; rounding outwards keeps the default acceptable.
TEST(StopLevelRules, TheDefaultLevelEndsInZeroAwayFromTheMarket)
{
    // Limits 1899.47 (below) and 1900.53 (above) round to 1899.40 and 1900.60.
    EXPECT_NEAR(1899.40, DefaultLevelPrice(Gold(), kBuy, StopLevelKind::kStopLoss, 1899.97), 1e-9);
    EXPECT_NEAR(1900.60, DefaultLevelPrice(Gold(), kBuy, StopLevelKind::kTakeProfit, 1900.03), 1e-9);
}

TEST(StopLevelRules, BandsAreComparedAtTheProductsDigits)
{
    // 1899.504 is 1899.50 at two digits: inside, though the raw number lies above the limit.
    EXPECT_TRUE(IsLevelInBand(Gold(), kBuy, StopLevelKind::kStopLoss, 1900.00, 1899.504));
    StopProduct unknown = Gold();
    // A known product's buy could not have a stop-loss above the bid, but without product data
    // there is no band to apply and the level passes.
    unknown.known = false;
    EXPECT_TRUE(IsLevelInBand(unknown, kBuy, StopLevelKind::kStopLoss, 1900.00, 1950.00));
}

// Points count from the open price and are positive on the level's own side, so direction and kind
// decide the sign: 100 * 0.01 = 1.00 is subtracted for a buy's stop-loss and added for a sell's.
TEST(StopLevelRules, PointsAndPricesConvertBothWays)
{
    const double open = 1900.00;
    EXPECT_NEAR(100, LevelToPoints(Gold(), kBuy, StopLevelKind::kStopLoss, open, 1899.00), 1e-6);
    EXPECT_NEAR(1899.00, PointsToLevel(Gold(), kBuy, StopLevelKind::kStopLoss, open, 100), 1e-9);
    EXPECT_NEAR(1901.00, PointsToLevel(Gold(), kSell, StopLevelKind::kStopLoss, open, 100), 1e-9);
    EXPECT_NEAR(1899.00, PointsToLevel(Gold(), kSell, StopLevelKind::kTakeProfit, open, 100), 1e-9);
    // The result is the argument's power of ten: 100 is ten squared, hence two decimals.
    EXPECT_EQ(0, PointsDecimals(1));
    EXPECT_EQ(1, PointsDecimals(10));
    EXPECT_EQ(2, PointsDecimals(100));
}

// The two levels are each compared with their counterpart after the digits are applied, and one
// differing pair is enough to count as a change.
TEST(StopLevelRules, LevelsEqualAtTheDigitsAreUnchanged)
{
    EXPECT_TRUE(AreLevelsUnchanged(2, 1990.001, 0, 1990.00, 0)) << "a thousandth is below gold's digits";
    EXPECT_FALSE(AreLevelsUnchanged(2, 1990.01, 0, 1990.00, 0));
    EXPECT_FALSE(AreLevelsUnchanged(2, 0, 2010.00, 0, 2010.10));
    EXPECT_TRUE(AreLevelsUnchanged(5, 1.100010, 0, 1.1000104, 0));
}

TEST(StopLevelRules, OnlyFiniteNonNegativeLevelsGoOut)
{
    EXPECT_TRUE(IsSendableLevel(0)) << "0 removes a level";
    EXPECT_TRUE(IsSendableLevel(1990.5));
    EXPECT_FALSE(IsSendableLevel(-1));
    // NaN fails every ordered comparison, so a test for negative values alone would let it
    // through.
    EXPECT_FALSE(IsSendableLevel(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(IsSendableLevel(std::numeric_limits<double>::infinity()));
    // A level counts as set from 0.001 upwards; smaller remainders are treated as no level.
    EXPECT_FALSE(IsLevelSet(0.0009));
    EXPECT_TRUE(IsLevelSet(0.001));
    EXPECT_FALSE(IsLevelSet(std::numeric_limits<double>::quiet_NaN())) << "a broken record's level is none";
    EXPECT_FALSE(IsLevelSet(-std::numeric_limits<double>::infinity()));
}

} // namespace
} // namespace pxr9::orders
