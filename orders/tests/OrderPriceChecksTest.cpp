// The order dialog's arithmetic: price windows of pending prices and levels at the product's
// digits, the lots rule, numbers typed into edits, and the starting inputs of a first use.

#include "orders/OrderInfoStore.h"
#include "orders/OrderPriceChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pxr9::orders {
namespace {

// Two digits, pips ratio 1, minimum distance 50 points, maximum 10000 points.
ProductFigures Gold()
{
    // At a pip size of 0.01 the distances are 0.50 and 100.00 in price, the offsets behind the
    // bounds expected in the window tests below. Tests that need other lot limits change their own
    // copy.
    ProductFigures figures;
    figures.known = true;
    figures.digits = 2;
    figures.pipSize = 0.01;
    figures.pipFactor = 100;
    figures.minDistancePoints = 50;
    figures.maxDistancePoints = 10000;
    figures.minLots = 0.01;
    figures.lotStep = 0.01;
    figures.maxLots = 100;
    figures.maxSlippage = 30;
    return figures;
}

// One pending order kind with the bounds and the proposed price expected for it; kind is the
// number handed to PendingWindow.
struct PendingCase
{
    const char* name;
    int kind;
    double low;
    double high;
    double proposed;
};

class PendingWindows : public ::testing::TestWithParam<PendingCase>
{};

TEST_P(PendingWindows, LieOnTheRightSideOfTheMarket)
{
    const PendingCase& c = GetParam();
    // Buy kinds are measured from 1800.00 and sell kinds from 1799.60. A sell limit therefore
    // starts at 1799.60 + 0.50 = 1800.10 and ends at 1799.60 + 100.00 = 1899.60.
    const PriceWindow window = PendingWindow(c.kind, 1800.00, 1799.60, Gold());
    EXPECT_NEAR(c.low, window.low, 1e-9);
    EXPECT_NEAR(c.high, window.high, 1e-9);
    // The proposed price is the bound nearest the market: the upper one for a buy limit or sell
    // stop, the lower one for a sell limit or buy stop.
    EXPECT_NEAR(c.proposed, DefaultPendingPrice(c.kind, 1800.00, 1799.60, Gold()), 1e-9);
}

// The generator turns each case's name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(OrderPriceChecks, PendingWindows,
                         ::testing::Values(PendingCase{"BuyLimit", 0, 1700.00, 1799.50, 1799.50},
                                           PendingCase{"SellLimit", 1, 1800.10, 1899.60, 1800.10},
                                           PendingCase{"BuyStop", 2, 1800.50, 1900.00, 1800.50},
                                           PendingCase{"SellStop", 3, 1699.60, 1799.10, 1799.10}),
                         [](const auto& info) { return std::string(info.param.name); });

// With byPoints set, value is a distance in points from the reference; otherwise it is a price.
// rules picks the side of the reference on which the level must lie.
struct LevelCase
{
    const char* name;
    double value;
    int rules;
    bool byPoints;
    bool outside;
};

class LevelWindows : public ::testing::TestWithParam<LevelCase>
{};

// A buy's stop-loss at reference 1800.00 may lie from 1700.00 to 1799.50, compared at 2 digits.
TEST_P(LevelWindows, AreComparedAtTheProductsDigits)
{
    const LevelCase& c = GetParam();
    EXPECT_EQ(c.outside, IsOutsideLevelWindow(c.value, 1800.00, c.rules, c.byPoints, Gold()));
}

INSTANTIATE_TEST_SUITE_P(
    OrderPriceChecks, LevelWindows,
    ::testing::Values(LevelCase{"NearestAllowed", 1799.50, kBelow, false, false},
                      LevelCase{"FarthestAllowed", 1700.00, kBelow, false, false},
                      LevelCase{"TooNear", 1799.60, kBelow, false, true},
                      LevelCase{"TooFar", 1699.99, kBelow, false, true},
                      // 1799.504 shows as 1799.50 at two digits: inside, not refused on a fraction.
                      LevelCase{"BeyondTheDigitsIsNoDifference", 1799.504, kBelow, false, false},
                      LevelCase{"TakeProfitAbove", 1800.50, kAbove, false, false},
                      LevelCase{"TakeProfitBelowItsWindow", 1800.49, kAbove, false, true},
                      LevelCase{"FiftyPointsBelow", 50, kBelow, true, false},
                      LevelCase{"ThirtyPointsIsTooNear", 30, kBelow, true, true},
                      LevelCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), kBelow, false, true},
                      LevelCase{"Infinite", std::numeric_limits<double>::infinity(), kAbove, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Default figures describe no known product, so even 1.0 against a reference of 1800.0 is not
// refused. NaN is still refused, because that check needs no product figures.
TEST(OrderPriceChecks, UnknownProductLeavesTheLevelToTheServer)
{
    EXPECT_FALSE(IsOutsideLevelWindow(1.0, 1800.0, kBelow, false, ProductFigures{}));
    EXPECT_TRUE(IsOutsideLevelWindow(std::nan(""), 1800.0, kBelow, false, ProductFigures{}));
}

TEST(OrderPriceChecks, WindowTextShowsBothBoundsAtTheDigits)
{
    EXPECT_EQ(CString(L"(1700.00 - 1799.50)"), FormatWindow(LevelWindow(1800.0, kBelow, Gold()), 2));
}

struct LotsCase
{
    const char* name;
    double lots;
    LotsVerdict verdict;
};

class LotsRule : public ::testing::TestWithParam<LotsCase>
{};

// Steps of 0.1 have no exact binary form, so 0.3 passes only if the step check tolerates a
// rounding error.
TEST_P(LotsRule, FollowsMinimumStepAndMaximum)
{
    ProductFigures figures = Gold();
    figures.minLots = 0.1;
    figures.lotStep = 0.1;
    figures.maxLots = 50.05; // no multiple of the step: the maximum itself still passes
    EXPECT_EQ(GetParam().verdict, CheckLots(GetParam().lots, figures));
}

// The verdicts differ by cause: 0.05 is below the minimum yet reported as off step, while 60 is
// out of range. Zero and negative lots have a verdict of their own, as does NaN.
INSTANTIATE_TEST_SUITE_P(
    OrderPriceChecks, LotsRule,
    ::testing::Values(
        LotsCase{"Minimum", 0.1, LotsVerdict::kAllowed}, LotsCase{"ThreeSteps", 0.3, LotsVerdict::kAllowed},
        LotsCase{"Maximum", 50.05, LotsVerdict::kAllowed}, LotsCase{"OffStep", 0.15, LotsVerdict::kOffStep},
        LotsCase{"BelowMinimum", 0.05, LotsVerdict::kOffStep}, LotsCase{"AboveMaximum", 60, LotsVerdict::kOutOfRange},
        LotsCase{"Zero", 0, LotsVerdict::kNotPositive}, LotsCase{"Negative", -1, LotsVerdict::kNotPositive},
        LotsCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), LotsVerdict::kNotANumber}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrderPriceChecks, TypedTextIsANumberOnlyWhenFinite)
{
    // The fallback of -1 makes a missing result fail the comparison instead of throwing.
    EXPECT_EQ(0.25, ReadNumber(L" 0.25 ").value_or(-1));
    // 1e999 overflows a double, and the nan and inf spellings are ones the standard parsers
    // accept, so a successful parse alone is not enough. Trailing characters, as in 1.2.3, also
    // void the whole text.
    for (const wchar_t* text : {L"", L"   ", L"nan", L"NaN", L"inf", L"-inf", L"1e999", L"abc", L"1.2.3", L"Not set"})
        EXPECT_FALSE(ReadNumber(text).has_value()) << CString(text).ToUtf8();
}

TEST(OrderPriceChecks, PointsBecomePricesOnTheLevelsSide)
{
    // 30 points of 0.01 are 0.30 in price. The first flag is the buy side and the second the
    // stop-loss: a buy's stop-loss goes below the reference, while a sell's stop-loss and a buy's
    // take-profit go above it.
    EXPECT_NEAR(1799.70, StopPointsToPrice(true, true, 1800.0, 30, 0.01), 1e-9);
    EXPECT_NEAR(1800.30, StopPointsToPrice(false, true, 1800.0, 30, 0.01), 1e-9);
    EXPECT_NEAR(1800.30, StopPointsToPrice(true, false, 1800.0, 30, 0.01), 1e-9);
    // A distance this close to zero counts as no level and gives exactly 0, not the reference
    // price.
    EXPECT_EQ(0.0, StopPointsToPrice(true, true, 1800.0, 0.0009, 0.01));
    EXPECT_EQ(0, GetPointsDecimals(1));
    EXPECT_EQ(1, GetPointsDecimals(10));
    EXPECT_EQ(2, GetPointsDecimals(100));
    // A factor between powers of ten takes the decimals of the lower one: 50 gives 1, as 10 does.
    EXPECT_EQ(1, GetPointsDecimals(50));
}

TEST(OrderPriceChecks, MoneyIsRoundedInTwoStages)
{
    EXPECT_EQ(CString(L"12.35"), FormatMoney(12.345));
    // Rounding goes to three decimals first, then to two: 12.3449 becomes 12.345 and then 12.35,
    // where a single rounding would give 12.34. 12.3444 becomes 12.344 and stays at 12.34.
    EXPECT_EQ(CString(L"12.35"), FormatMoney(12.3449));
    EXPECT_EQ(CString(L"12.34"), FormatMoney(12.3444));
    EXPECT_EQ(CString(L"0.00"), FormatMoney(0));
    EXPECT_EQ(CString(L"(1799.70 - 1800.30)"), FormatDeviationRange(1800.00, 30, 2));
    EXPECT_EQ(CString(L"2.5"), FormatQuickLots(2.50));
    EXPECT_EQ(CString(L"1"), FormatQuickLots(1.0));
}

// The minimum is shown with two decimals, so 0.1 reads 0.10, while the maximum drops its trailing
// zeros: 100, 0.5, 2.25.
TEST(OrderPriceChecks, LotLimitsShowAFractionalMaximumWithItsDecimals)
{
    const struct
    {
        double minLots;
        double maxLots;
        const wchar_t* expected;
    } cases[] = {
        {0.01, 100, L"(0.01-100)"},
        {0.01, 0.5, L"(0.01-0.5)"},
        {0.1, 2.25, L"(0.10-2.25)"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(CString(row.expected), FormatLotLimits(row.minLots, row.maxLots)) << row.maxLots;
}

// remembered is the stored text, not a number, so it can be unreadable; an empty presets list is
// five zeros.
struct StartingLotsCase
{
    const char* name;
    const wchar_t* remembered;
    double minLots;
    double maxLots;
    std::array<double, 5> presets;
    double expected;
};

class StartingLotsRule : public ::testing::TestWithParam<StartingLotsCase>
{};

TEST_P(StartingLotsRule, NeverStartsAtZero)
{
    const StartingLotsCase& c = GetParam();
    ProductFigures figures = Gold();
    figures.minLots = c.minLots;
    figures.maxLots = c.maxLots;
    // The final argument, 1.0, is the last lots, used when neither the remembered text, the
    // presets nor a minimum gives a value.
    EXPECT_NEAR(c.expected, StartingLots(c.remembered, figures, c.presets, 1.0), 1e-9);
}

// A readable positive value is clamped to the limits: 500 becomes 100, and 0.01 under a minimum of
// 0.1 becomes 0.1. Presets count only when all five are filled; with three zeros among them the
// minimum is taken. In the case without a minimum the maximum is 0 too, and it must not pull the
// result down to zero.
INSTANTIATE_TEST_SUITE_P(OrderPriceChecks, StartingLotsRule,
                         ::testing::Values(StartingLotsCase{"Remembered", L"0.30", 0.01, 100, {}, 0.30},
                                           StartingLotsCase{"RememberedAboveMaximum", L"500", 0.01, 100, {}, 100},
                                           StartingLotsCase{"RememberedBelowMinimum", L"0.01", 0.1, 100, {}, 0.1},
                                           StartingLotsCase{"FivePresets", L"0", 0.01, 100, {0.5, 0.1, 1, 2, 10}, 0.1},
                                           StartingLotsCase{
                                               "FewerPresetsGiveTheMinimum", L"0", 0.01, 100, {0.5, 1, 0, 0, 0}, 0.01},
                                           // A first use without the file and without a symbol minimum.
                                           StartingLotsCase{"NoMinimumGivesTheLastLots", L"0", 0, 0, {}, 1.0},
                                           StartingLotsCase{"UnreadableRemembered", L"nan", 0.01, 100, {}, 0.01}),
                         [](const auto& info) { return std::string(info.param.name); });

// A remembered value is kept only when positive and within the maximum; 50 over a limit of 30, 0
// and -5 all give 30.
TEST(OrderPriceChecks, SlippageStartsAtTheRememberedOrTheLargest)
{
    EXPECT_EQ(20, StartingSlippage(L"20", 30));
    EXPECT_EQ(30, StartingSlippage(L"50", 30));
    EXPECT_EQ(30, StartingSlippage(L"0", 30));
    EXPECT_EQ(30, StartingSlippage(L"-5", 30));
}

} // namespace
} // namespace pxr9::orders
