// What a close may send: the lots checks (number, step, minimum, the position's lots), the lots
// field's steps, the slippage of the close modes.

#include "orders/CloseOrderRules.h"

#include "outside/qkconnect/SymbolRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pxr9::orders {
namespace {

// Exercises the close-order rule functions with literal inputs; no window, session or broker is
// involved. The lots cases form a table run through one parameterized test, which hands each row's
// rules and lots to CheckCloseLots and compares the verdict. The remaining tests call the step,
// slippage, price and limit functions directly. No test leaves state behind for another, so their
// order does not matter.
struct LotsCase
{
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters and digits.
    const char* name;
    // Filled by position in the rows below: minimum lots, lot step, then the lots the position
    // holds.
    CloseLotRules rules;
    double lots;
    CloseLotsCheck expected;
};

class CloseOrderRulesLots : public ::testing::TestWithParam<LotsCase>
{};

TEST_P(CloseOrderRulesLots, ChecksTheLotsBeforeAnythingIsSent)
{
    const LotsCase& row = GetParam();
    EXPECT_EQ(row.expected, CheckCloseLots(row.rules, row.lots));
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Steps count from zero, not from the minimum: with minimum 0.05 and step 0.1, 0.3 passes as three
// steps, while 0.25 fails although it is the minimum plus two steps. Closing the whole position is
// exempt from the minimum: 0.2 of 0.2 passes under a minimum of 0.5, but 0.2 of 1.0 does not.
// Infinity must be reported as not positive, not as above the position.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseOrderRulesLots,
    ::testing::Values(LotsCase{"WholePosition", {0.05, 0.1, 1.0}, 1.0, CloseLotsCheck::kOk},
                      LotsCase{"PartWholeSteps", {0.05, 0.1, 1.0}, 0.3, CloseLotsCheck::kOk},
                      LotsCase{"PartOffStep", {0.05, 0.1, 1.0}, 0.25, CloseLotsCheck::kOffStep},
                      LotsCase{"PartBelowMinimum", {0.5, 0.1, 1.0}, 0.2, CloseLotsCheck::kBelowMinimum},
                      LotsCase{"WholePositionBelowMinimum", {0.5, 0.1, 0.2}, 0.2, CloseLotsCheck::kOk},
                      LotsCase{"MoreThanHeld", {0.05, 0.1, 1.0}, 1.1, CloseLotsCheck::kAbovePosition},
                      LotsCase{"Zero", {0.05, 0.1, 1.0}, 0, CloseLotsCheck::kNotPositive},
                      LotsCase{"Negative", {0.05, 0.1, 1.0}, -0.3, CloseLotsCheck::kNotPositive},
                      LotsCase{"NotANumber", {0.05, 0.1, 1.0}, kNaN, CloseLotsCheck::kNotPositive},
                      LotsCase{"Infinite", {0.05, 0.1, 1.0}, kInf, CloseLotsCheck::kNotPositive}),
    [](const ::testing::TestParamInfo<LotsCase>& info) { return std::string(info.param.name); });

TEST(CloseOrderRules, AWholeStepAllowsForTheFloatsRounding)
{
    EXPECT_TRUE(IsWholeLotStep(0.3, 0.1)) << "0.3 / 0.1 is 2.9999...";
    EXPECT_FALSE(IsWholeLotStep(0.25, 0.1));
    EXPECT_FALSE(IsWholeLotStep(0.00001, 0.00001)) << "below 0.0001";
}

TEST(CloseOrderRules, TheLotsFieldStepsWithinThePosition)
{
    const CloseLotRules rules{0.05, 0.1, 1.0};
    EXPECT_DOUBLE_EQ(1.0, StepCloseLotsUp(rules, 0.95)) << "never above the position's lots";
    EXPECT_DOUBLE_EQ(0.6, StepCloseLotsUp(rules, 0.5));
    EXPECT_DOUBLE_EQ(0.05, StepCloseLotsDown(rules, 0.05)) << "stays at the minimum";
    // 0.12 - 0.1 would leave 0.02, under the minimum of 0.05, so the result is raised to 0.05.
    EXPECT_DOUBLE_EQ(0.05, StepCloseLotsDown(rules, 0.12)) << "less than a step above the minimum";
    // The position's lots win over the minimum: holding 0.02, the field may not show 0.05.
    EXPECT_DOUBLE_EQ(0.02, StepCloseLotsDown({0.05, 0.1, 0.02}, 0.12)) << "the position's lots when smaller";
    EXPECT_NEAR(0.4, StepCloseLotsDown(rules, 0.5), 1e-9);
}

TEST(CloseOrderRules, QuickCloseModesSendNoSlippageUnlessTheRangeSwitchIsOn)
{
    // Mode 0 sends the given 30 whatever the switch says; modes 1 and 2 send 0 until it is on. The
    // band may be stored in just the rows that send 30.
    const struct
    {
        int closeMode;
        bool rangeOn;
        std::uint16_t sent;
        bool storesBand;
    } rows[] = {{0, false, 30, true}, {0, true, 30, true},  {1, false, 0, false},
                {1, true, 30, true},  {2, false, 0, false}, {2, true, 30, true}};
    for (const auto& row : rows) {
        EXPECT_EQ(row.sent, CloseSlippageToSend(row.closeMode, row.rangeOn, 30)) << row.closeMode << row.rangeOn;
        EXPECT_EQ(row.storesBand, MayStoreCloseBand(row.closeMode, row.rangeOn)) << row.closeMode << row.rangeOn;
    }
}

TEST(CloseOrderRules, SlippageAndPricesThatMayGoOut)
{
    EXPECT_TRUE(IsCloseSlippageAllowed(100, 100));
    EXPECT_FALSE(IsCloseSlippageAllowed(101, 100));
    EXPECT_FALSE(IsCloseSlippageAllowed(-1, 100));
    // NaN compares false with both bounds, so a check that only looks for values outside the range
    // would let it through.
    EXPECT_FALSE(IsCloseSlippageAllowed(kNaN, 100));
    EXPECT_DOUBLE_EQ(1800.20, ClosePriceOf(1, 1800.20, 1800.50)) << "a buy closes at the bid";
    EXPECT_DOUBLE_EQ(1800.50, ClosePriceOf(2, 1800.20, 1800.50)) << "a sell closes at the ask";
    for (const double bad : {0.0, -1.0, kNaN, kInf})
        EXPECT_FALSE(IsSendableAmount(bad)) << bad;
}

// The product's own largest slippage bounds a close; 0 from the broker means 1; a product without
// symbol data keeps 100 for the submit, 500 for the field.
TEST(CloseOrderRules, TheSlippageLimitsAreTheProductsOwn)
{
    PXR9_DATA_SYMBOL symbol;
    struct Row
    {
        int range;
        int largest;
    };
    // 65535 is the largest value the 16-bit range field holds, and must come through unchanged.
    for (const Row& row : {Row{50, 50}, Row{0, 1}, Row{65535, 65535}}) {
        symbol.range = static_cast<std::uint16_t>(row.range);
        const CloseSlippageLimits limits = CloseSlippageLimitsOf(&symbol);
        EXPECT_EQ(row.largest, limits.submit) << row.range;
        EXPECT_EQ(row.largest, limits.field) << row.range;
        EXPECT_EQ(row.largest, limits.start) << row.range;
        EXPECT_TRUE(limits.fromProduct);
    }
    const CloseSlippageLimits unknown = CloseSlippageLimitsOf(nullptr);
    EXPECT_EQ(100, unknown.submit);
    EXPECT_EQ(500, unknown.field);
    // Without a product the start value follows the submit limit, not the wider field limit.
    EXPECT_EQ(100, unknown.start);
    EXPECT_FALSE(unknown.fromProduct);
}

} // namespace
} // namespace pxr9::orders
