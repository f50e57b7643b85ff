/*
 * Runs short formulas over a few hand-made bars and checks what FillIndicatorOutput puts into an
 * indicator's output: names, styles, value ranges and arrays. Evaluate compiles and runs the text,
 * and its evaluator is then passed on with a first and a last bar index. The expected numbers can
 * be worked out by hand from the closes in each test.
 */
#include "FormulaTestSupport.h"

#include "formula/IndicatorObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pxr9::formula;
using namespace pxr9::formula::test;

TEST(IndicatorObject, IsBuiltWithoutLines)
{
    const IndicatorObject object(L"MACD");
    EXPECT_EQ(object.Name(), L"MACD");
    EXPECT_EQ(object.Output().lineCount, 0);
    // The lines are there even while lineCount is 0, so an unused one must already hold its
    // defaults.
    EXPECT_EQ(object.Output().lines[7].lineWidth, 1);
    EXPECT_EQ(object.Output().lines[7].colour, 0U);
}

TEST(IndicatorObject, FillCopiesLinesStylesAndRanges)
{
    const std::vector<KLineBar> bars = MakeCloses({3, 5, 4, 8, 6});
    const Evaluation run = Evaluate(L"a:c,colorred,linethick2; b:ma(c,2),colorstick; c;", bars);
    // The evaluator is dereferenced below, so the test must stop here if the formula failed.
    ASSERT_EQ(run.code, 0);
    IndicatorObject object(L"TEST");
    FillIndicatorOutput(*run.evaluator, 0, 4, object.Output());
    const IndicatorOutput& output = object.Output();
    ASSERT_EQ(output.lineCount, 3);
    const IndicatorLine& a = output.lines[0];
    EXPECT_EQ(a.name, L"a");
    EXPECT_EQ(a.begin, 0);
    EXPECT_EQ(a.end, 5); // one past the last bar with a value
    EXPECT_EQ(a.values[4], 6);
    EXPECT_EQ(a.minimum, 3);
    EXPECT_EQ(a.maximum, 8);
    EXPECT_EQ(a.colour, 0x0000FFU);
    EXPECT_EQ(a.lineWidth, 2);
    EXPECT_EQ(output.lines[1].drawStyle, 6);
    // A two-bar average has its first value at bar 1.
    EXPECT_EQ(output.lines[1].begin, 1);
    // The third statement has no name of its own, so its line takes the name of the object.
    EXPECT_EQ(output.lines[2].name, L"TEST");
    EXPECT_EQ(output.lines[2].colour, IndicatorLine::kThemeColour);
    // The overall range spans the lines together. The averages are 4, 4.5, 6 and 7, which lie
    // within the closes' 3 to 8, so the result is 3 to 8.
    EXPECT_EQ(output.hasRange, 1);
    EXPECT_EQ(output.minimum, 3);
    EXPECT_EQ(output.maximum, 8);
}

TEST(IndicatorObject, AFirstIndexPastALineLeavesItWithoutRange)
{
    const std::vector<KLineBar> bars = MakeCloses({3, 5, 4, 8, 6});
    const Evaluation run = Evaluate(L"a:ref(c,1); b:ma(c,9);", bars);
    ASSERT_EQ(run.code, 0);
    IndicatorOutput output;
    // Starting at bar 3, the closes shifted by one leave 4 and 8, hence the minimum of 4; the 3 at
    // bar 1 no longer counts.
    FillIndicatorOutput(*run.evaluator, 3, 4, output);
    EXPECT_EQ(output.lines[0].begin, 3);
    EXPECT_EQ(output.lines[0].end, 5);
    EXPECT_EQ(output.lines[0].minimum, 4);
    // Nine bars are needed and there are only five, so the line has no value; equal begin and end
    // mark it as empty.
    EXPECT_EQ(output.lines[1].begin, output.lines[1].end);
    EXPECT_EQ(output.lines[1].values[2], 0);
    // The first index lies past the last bar, so no line can contribute to a range.
    FillIndicatorOutput(*run.evaluator, 6, 4, output);
    EXPECT_EQ(output.hasRange, 0);
}

TEST(IndicatorObject, KeepsAtMostSixtyFourLinesAndReusesItsArrays)
{
    std::wstring text;
    for (int i = 0; i < 64; ++i) {
        text += L"c;";
    }
    const Evaluation run = Evaluate(text.c_str(), MakeCloses({1, 2, 3}));
    ASSERT_EQ(run.code, 0);
    IndicatorObject object(L"MANY");
    FillIndicatorOutput(*run.evaluator, 0, 2, object.Output());
    EXPECT_EQ(object.Output().lineCount, 64);
    // The second fill needs two values where the array already holds three, so the same array must
    // be used again. After ClearLines this pointer must not be read; it serves only for the
    // comparison before that.
    const double* reused = object.Output().lines[0].values;
    const Evaluation shorter = Evaluate(L"c;", MakeCloses({1, 2}));
    FillIndicatorOutput(*shorter.evaluator, 0, 1, object.Output());
    EXPECT_EQ(object.Output().lines[0].values, reused);
    object.ClearLines();
    EXPECT_EQ(object.Output().lineCount, 0);
    EXPECT_EQ(object.Output().lines[0].values, nullptr);
}

} // namespace
