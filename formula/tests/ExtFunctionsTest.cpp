/*
 * Checks the extended formula functions by evaluating short formula texts over small hand-made bar
 * series and comparing the output lines with values worked out by hand. A parameterised table
 * covers the numeric functions; separate tests cover refused arguments, empty results, zero
 * prices, the SAR pair and the drawing functions. Most checks go through Evaluate, which yields a
 * return code and the lines, and the code is asserted before line contents are read. One test
 * calls RunExtFunction directly with arguments it builds itself.
 */
#include "FormulaTestSupport.h"

#include "formula/ExtFunctionArgs.h"
#include "formula/FormulaResult.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace pxr9::formula;
using namespace pxr9::formula::test;

// Closes of the shared fixture, bars 0 .. 9, dated 2023-11-14 .. 2023-11-23.
std::vector<KLineBar> Fixture()
{
    return MakeCloses({10, 12, 11, 13, 15, 14, 16, 13, 12, 17});
}

// A zigzag: up to 15, down to 12, up to 17, down to 15.
std::vector<KLineBar> Zigzag()
{
    return MakeCloses({10, 12, 15, 13, 12, 14, 17, 15, 16, 16});
}

struct ExtCase
{
    const wchar_t* formula;
    // A function pointer instead of a vector, so a case builds its bars when it runs and the table
    // stays short.
    std::vector<KLineBar> (*bars)();
    // Index of the first bar with a value; bars before it are outside the line's range and have no
    // entry in values.
    int begin;
    std::vector<double> values; // begin .. last bar
};

// Found by the test framework through argument-dependent lookup, so a failing case is shown by its
// formula text instead of raw bytes.
void PrintTo(const ExtCase& c, std::ostream* os)
{
    *os << CString(c.formula).ToUtf8();
}

class ExtFunctionValues : public testing::TestWithParam<ExtCase>
{};

TEST_P(ExtFunctionValues, MatchHandComputedValues)
{
    const ExtCase& expected = GetParam();
    const std::vector<KLineBar> bars = expected.bars();
    const Evaluation run = Evaluate(expected.formula, bars);
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.Line(0).begin, expected.begin);
    EXPECT_EQ(run.Line(0).end, static_cast<int>(bars.size()) - 1);
    const std::vector<double> values = run.Values(0);
    // An assertion, because the loop below indexes both vectors with the same i.
    ASSERT_EQ(values.size(), expected.values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The message turns the vector index back into a bar index: with begin 4, entry 2 is bar
        // 6.
        EXPECT_NEAR(values[i], expected.values[i], 1e-6) << "at bar " << expected.begin + static_cast<int>(i);
    }
}

// Some rows traced: barslast(c>13) starts at bar 4, the first close above 13, and counts 1 and 2
// at closes 13 and 12 before 17 resets it to 0. slope(c,3) at bar 2 is (11 - 10) / 2 = 0.5, and
// forcast adds it to the mean 11 to give 11.5. dma goes from 12 to 0.5 * 11 + 0.5 * 12 = 11.5.
// backset(c>15,3) marks bars 4 .. 6 for the signal at 6 and 7 .. 9 for the one at 9. In Zigzag,
// the peak 15 of bar 2 appears from bar 3, where peakbars2 is 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtFunctionValues,
    testing::Values(
        ExtCase{L"x:barslast(c>13);", Fixture, 4, {0, 0, 0, 1, 2, 0}},
        ExtCase{L"x:barscount(c);", Fixture, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        ExtCase{L"x:barssince(c>13);", Fixture, 4, {0, 1, 2, 3, 4, 5}},
        ExtCase{L"x:hhvbars(c,0);", Fixture, 0, {0, 0, 1, 0, 0, 1, 0, 1, 2, 0}},
        ExtCase{L"x:hhvbars(c,3);", Fixture, 2, {1, 0, 0, 1, 0, 1, 2, 0}},
        ExtCase{L"x:llvbars(c,0);", Fixture, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        ExtCase{L"x:upward(c,2);", Fixture, 0, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        ExtCase{L"x:downward(c,1);", Fixture, 0, {0, 0, 1, 0, 0, 1, 0, 1, 1, 0}},
        ExtCase{L"x:slope(c,3);", Fixture, 2, {0.5, 0.5, 2, 0.5, 0.5, -0.5, -2, 2}},
        ExtCase{L"x:forcast(c,3);", Fixture, 2, {11.5, 12.5, 15, 14.5, 15.5, 43.0 / 3 - 0.5, 41.0 / 3 - 2, 16}},
        ExtCase{L"x:slope(c,1)+slope(c,0);", Fixture, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        ExtCase{L"x:forcast(c,1);", Fixture, 0, {10, 12, 11, 13, 15, 14, 16, 13, 12, 17}},
        ExtCase{L"x:dma(c,0.5);",
                Fixture,
                1,
                {12, 11.5, 12.25, 13.625, 13.8125, 14.90625, 13.953125, 12.9765625, 14.98828125}},
        ExtCase{L"x:backset(c>15,3);", Fixture, 0, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
        ExtCase{L"x:reflast(c,1);", Fixture, 0, {12, 12, 12, 12, 12, 12, 12, 12, 12, 12}},
        ExtCase{L"x:refbegin(c,2);", Fixture, 0, {11, 11, 11, 11, 11, 11, 11, 11, 11, 11}},
        ExtCase{
            L"x:selfadd(c,0.5,1);", Fixture, 0, {60, 42, 32, 29, 29.5, 28.75, 30.375, 28.1875, 26.09375, 30.046875}},
        ExtCase{L"x:valueday(20231116,0,c);", Fixture, 0, {11, 11, 11, 11, 11, 11, 11, 11, 11, 11}},
        ExtCase{L"x:valueaverage(c,1,0.5);", Fixture, 0, {13, 13, 13, 13, 13, 13, 13, 13, 13, 13}},
        ExtCase{L"x:towervalue(4);", Fixture, 1, {1, 1, 1, 1, 1, 1, 3, 2, 3}},
        ExtCase{L"x:towervalue(1);", Fixture, 1, {12, 11, 13, 15, 14, 16, 16, 13, 17}},
        ExtCase{L"x:ceiling(-2.5)*100+floor(-2.5)*10+intpart(-2.5);",
                Fixture,
                0,
                {-232, -232, -232, -232, -232, -232, -232, -232, -232, -232}},
        ExtCase{L"x:rgb(255,0,0)+rgb(0,0,255);",
                Fixture,
                0,
                {16711935, 16711935, 16711935, 16711935, 16711935, 16711935, 16711935, 16711935, 16711935, 16711935}},
        ExtCase{L"x:filter(c>=ref(c,1) or c=10,2);", Fixture, 1, {1, 0, 0, 1, 0, 0, 0, 0, 1}},
        ExtCase{L"x:between(c,11,13)+range(c,13,11)*10;", Fixture, 0, {0, 1, 1, 1, 0, 0, 0, 1, 1, 0}},
        ExtCase{L"x:sin(0)+cos(0)+tan(0)+asin(2)+acos(1)+atan(0);",
                Fixture,
                0,
                {2.5707963, 2.5707963, 2.5707963, 2.5707963, 2.5707963, 2.5707963, 2.5707963, 2.5707963, 2.5707963,
                 2.5707963}},
        ExtCase{L"x:slowupcross(2,c,13);", Fixture, 0, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        ExtCase{L"x:longcross(c,13,0);", Fixture, 0, {0, 0, 0, 1, 1, 1, 1, 1, 0, 1}},
        ExtCase{L"x:slowdowncross(1,c,12);", Fixture, 0, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        ExtCase{L"x:backset2(c,1);", Fixture, 2, {13, 15, 14, 16, 13, 12, 17, 17}},
        ExtCase{L"x:zig(3,10);", Zigzag, 0, {10, 12.5, 15, 13.5, 12, 14.5, 17, 15, 16, 16}},
        ExtCase{L"x:peak2(c,10,1);", Zigzag, 3, {15, 15, 15, 15, 17, 17, 17}},
        ExtCase{L"x:peak2(c,10,2);", Zigzag, 7, {15, 15, 15}},
        ExtCase{L"x:peakbars2(c,10,1);", Zigzag, 3, {1, 2, 3, 4, 1, 2, 3}},
        ExtCase{L"x:trough2(c,10,1);", Zigzag, 1, {10, 10, 10, 10, 12, 12, 12, 12, 12}},
        ExtCase{L"x:troughbars2(c,10,1);", Zigzag, 1, {1, 2, 3, 4, 1, 2, 3, 4, 5}},
        ExtCase{L"x:peak(3,10,1);", Zigzag, 3, {15, 15, 15, 15, 17, 17, 17}},
        ExtCase{L"x:peakbars(3,10,1);", Zigzag, 3, {1, 2, 3, 4, 1, 2, 3}},
        ExtCase{L"x:trough(3,10,1);", Zigzag, 1, {10, 10, 10, 10, 12, 12, 12, 12, 12}},
        ExtCase{L"x:troughbars(3,10,1);", Zigzag, 1, {1, 2, 3, 4, 1, 2, 3, 4, 5}}));

TEST(ExtFunctions, AnArgumentWithoutValuesOrNoSignalFailsWith800)
{
    // The highest close is 17, so the condition is never true and there is no bar to count from.
    EXPECT_EQ(Evaluate(L"x:barslast(c>100);", Fixture()).code, FormulaResult::kBadArgumentRange);
    // c-c is zero on each bar, so there is no non-zero value to start counting at.
    EXPECT_EQ(Evaluate(L"x:barscount(c-c);", Fixture()).code, FormulaResult::kBadArgumentRange);
    EXPECT_EQ(Evaluate(L"x:towervalue(5);", Fixture()).code, FormulaResult::kBadArgumentRange);
    // A window of 20 does not fit into the 10 bars of the fixture.
    EXPECT_EQ(Evaluate(L"x:hhvbars(c,20);", Fixture()).code, FormulaResult::kBadArgumentRange);
    // The average over 20 bars has no values here, so the failure comes from the inner result that
    // sin receives.
    EXPECT_EQ(Evaluate(L"x:sin(ma(c,20));", Fixture()).code, FormulaResult::kBadArgumentRange);
}

// Builds the argument block by hand, because a formula text with too few arguments would already
// be stopped by the compiler and never reach the rule.
TEST(ExtFunctions, MissingArgumentsAreRefusedBeforeTheRuleReadsThem)
{
    const std::vector<KLineBar> bars = Fixture();
    FormularComputeRequest request;
    request.endIndex = static_cast<int>(bars.size()) - 1;
    request.bars = bars.data();
    CFormularCompute evaluator(request);
    ExtFunctionArgs args(static_cast<int>(bars.size()), bars.data(), 5);
    BufferPool pool(static_cast<int>(bars.size()));
    // rgb takes three arguments, and two are supplied. Both get a buffer and the full range 0 ..
    // 9, so the refusal can't be blamed on an empty argument.
    for (int index = 0; index < 2; ++index) {
        args.arguments[static_cast<std::size_t>(index)].EnsureBuffer(pool);
        args.Arg(index).begin = 0;
        args.Arg(index).end = 9;
        ++args.argumentCount;
    }
    // The result has its buffer too, which leaves the missing third argument as the reason for the
    // code.
    args.result.EnsureBuffer(pool);
    // Selects the function by its number, so it has to follow if the numbering of the functions
    // changes.
    constexpr int kRgbIndex = 65;
    EXPECT_EQ(evaluator.RunExtFunction(args, kRgbIndex), FormulaResult::kBadArgumentRange);
}

TEST(ExtFunctions, FunctionsThatComputeNothingLeaveAnEmptyLine)
{
    // No rule ("winner"), too few turning points, a target never reached: an empty result, and
    // the run goes on.
    const Evaluation run = Evaluate(L"a:winner(c); b:peak2(c,90,1); d:polylinevalue(c>100,c,1); e:c;", Fixture());
    ASSERT_EQ(run.code, 0);
    for (int line = 0; line < 3; ++line) {
        // An empty line is one whose begin lies after its end; this differs from a failed run,
        // where the code is not zero.
        EXPECT_GT(run.Line(line).begin, run.Line(line).end) << "line " << line;
    }
    // The last statement still has its 10 values, which shows that the empty lines before it did
    // not stop the run.
    EXPECT_EQ(run.Values(3).size(), 10U);
}

TEST(ExtFunctions, TurningPointsAtAZeroPriceDoNotDivideByZero)
{
    // The zeros sit between higher prices and so become troughs; a percentage change measured from
    // such a trough would divide by zero.
    const Evaluation run = Evaluate(L"x:peak2(c,10,1); y:zig(3,10);", MakeCloses({5, 0, 7, 0, 9, 0, 8, 6}));
    ASSERT_EQ(run.code, 0);
    for (int line = 0; line < 2; ++line) {
        for (const double value : run.Values(line)) {
            EXPECT_TRUE(std::isfinite(value));
        }
    }
}

TEST(ExtFunctions, SarAndSarTurnFollowTheirExtremes)
{
    const std::vector<KLineBar> bars = MakeBars({{9.5F, 10, 9, 9.5F},
                                                 {11.5F, 12, 11, 11.5F},
                                                 {10.5F, 11, 10, 10.5F},
                                                 {11, 11.5F, 10.5F, 11},
                                                 {12.5F, 13, 12, 12.5F},
                                                 {10.2F, 12, 10, 10.2F},
                                                 {8.5F, 10, 8, 8.5F},
                                                 {8, 9.5F, 7.5F, 8},
                                                 {8.6F, 9.8F, 7.9F, 8.6F},
                                                 {8.2F, 9.6F, 7.7F, 8.2F},
                                                 {7.5F, 9, 7, 7.5F}});
    const Evaluation run = Evaluate(L"a:sar(2,5,50); b:sarturn(2,5,50);", bars);
    ASSERT_EQ(run.code, 0);
    // The first entry belongs to bar 1. From 9 at bar 2 the line moves towards the previous bar's
    // high with a growing factor: 9 + 0.10 * (11 - 9) = 9.2 at bar 3, then 9.2 + 0.15 * (11.5 -
    // 9.2) = 9.545 at bar 4. After the turn it starts at 10 and falls towards the lows: 10 - 0.10
    // * (10 - 7.9) = 9.79. The long decimals carry the float rounding of lows such as 7.9F, which
    // the tolerance of 1e-9 would notice.
    const std::vector<double> sar = {9, 9, 9.2, 9.545, 9.545, 9.545, 10, 10, 9.790000009536744, 9.476499979496003};
    // The factor stays smaller than in the list above: bar 4 is 9 + 0.05 * (11.5 - 9) = 9.125, and
    // bar 10 is 10 - 0.05 * (10 - 7.7) = 9.885.
    const std::vector<double> sarTurn = {9, 9, 9, 9.125, 9.125, 9.125, 10, 10, 10, 9.884999990463257};
    EXPECT_EQ(run.Line(0).begin, 1);
    ASSERT_EQ(run.Values(0).size(), sar.size());
    ASSERT_EQ(run.Values(1).size(), sarTurn.size());
    for (std::size_t i = 0; i < sar.size(); ++i) {
        EXPECT_NEAR(run.Values(0)[i], sar[i], 1e-9) << "sar at " << i + 1;
        EXPECT_NEAR(run.Values(1)[i], sarTurn[i], 1e-9) << "sarturn at " << i + 1;
    }
    // A period of 20 exceeds the 11 bars, yet the run succeeds and leaves an empty line, unlike
    // hhvbars, which fails for a window that is too long.
    EXPECT_EQ(Evaluate(L"x:sar(20,2,20);", bars).code, 0);
    EXPECT_GT(Evaluate(L"x:sar(20,2,20);", bars).Line(0).begin, Evaluate(L"x:sar(20,2,20);", bars).Line(0).end);
}

TEST(ExtFunctions, DrawingFunctionsMarkTheirPoints)
{
    // Values are open, high, low, close. Bars 0, 2 and 3 close above their open and bar 1 below
    // it, which decides the points and colours expected below.
    const std::vector<KLineBar> bars = MakeBars({{1, 3, 0, 2}, {3, 3, 1, 2}, {1, 4, 1, 3}, {2, 5, 1, 4}});
    const Evaluation run = Evaluate(L"ico:drawicon(c>o,h,7); seg:drawline(c>o,l,c<o,h,1); pol:polyline(c>o,c);"
                                    L"par:partline(c,c>o,255,c<o,65280); dep:deploysum(vol,0);",
                                    bars);
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.Line(0).kind, kSeriesIcons);
    // The icon number, the third argument, is carried in the line's name.
    EXPECT_EQ(run.Line(0).name, L"7");
    ASSERT_EQ(run.Line(0).points.size(), 3U);
    // Bar 1 does not meet the condition and adds no point, so the third point is bar 3 with its
    // high of 5.
    EXPECT_EQ(run.Line(0).points[2].nIndex, 3);
    EXPECT_EQ(run.Line(0).points[2].value, 5);

    EXPECT_EQ(run.Line(1).kind, kSeriesSegments);
    // Alternating: a start where close > open, an end where close < open, the next start.
    ASSERT_EQ(run.Line(1).points.size(), 3U);
    EXPECT_EQ(run.Line(1).points[0].nIndex, 0);
    EXPECT_EQ(run.Line(1).points[1].nIndex, 1);
    EXPECT_EQ(run.Line(1).points[1].value, 3);
    // Bar 3 also closes above its open, but the segment begun at bar 2 is still waiting for its
    // end, so there is no fourth point.
    EXPECT_EQ(run.Line(1).points[2].nIndex, 2);

    EXPECT_EQ(run.Line(2).kind, kSeriesPolyline);
    EXPECT_EQ(run.Line(2).points.size(), 3U);

    EXPECT_EQ(run.Line(3).kind, kSeriesPartLine);
    // One colour per bar: bar 1 closes lower and takes 65280, bar 2 closes higher and takes 255.
    ASSERT_EQ(run.Line(3).partColours.size(), 4U);
    EXPECT_EQ(run.Line(3).partColours[1], 65280);
    EXPECT_EQ(run.Line(3).partColours[2], 255);
    // Four bars have three gaps between them, and two end points for each give six.
    EXPECT_EQ(run.Line(3).points.size(), 6U);

    EXPECT_EQ(run.Line(4).kind, kSeriesDistribution);
    EXPECT_TRUE(run.Line(4).box.HasSlots());
}

} // namespace
