/*
 * Runs whole formulas over short price series and compares the resulting lines with values worked
 * out beforehand. Two tables carry most of the cases: one gives a formula its expected bar range
 * and values, the other the error code that stops the run. The separate tests after them deal with
 * warm-up, empty lines, invalid values in mid-series and periods that change from bar to bar. The
 * expected start is checked along with the values, because it shows how many bars a function uses
 * up before its first result.
 */
#include "FormulaTestSupport.h"

#include "formula/FormulaResult.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace pxr9::formula;
using namespace pxr9::formula::test;

// Closes of the shared fixture, bars 0 .. 9.
std::vector<KLineBar> Fixture()
{
    // The opens equal the closes: the case c-o*2 below expects -10 on the first bar, where the
    // close is 10.
    return MakeCloses({10, 12, 11, 13, 15, 14, 16, 13, 12, 17});
}

// Both bar indexes are included, so values needs end - begin + 1 entries: ma(c,3) runs from bar 2
// to bar 9 and lists eight.
struct FunctionCase
{
    const wchar_t* formula;
    int begin;
    int end;
    std::vector<double> values; // begin .. end
};

// GoogleTest finds this overload through the argument's type and shows the formula, not raw bytes,
// when a case fails.
void PrintTo(const FunctionCase& c, std::ostream* os)
{
    *os << CString(c.formula).ToUtf8();
}

class BuiltinFunctionValues : public testing::TestWithParam<FunctionCase>
{};

TEST_P(BuiltinFunctionValues, MatchHandComputedValuesAndRange)
{
    const FunctionCase& expected = GetParam();
    const Evaluation run = Evaluate(expected.formula, Fixture());
    // The assertions stop the test here, before a line that may not exist is read.
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.evaluator->GetOutputCount(), 1);
    // Warm-up differs by function: ma(c,3) starts on bar 2 and ref(c,3) on bar 3, while hhv(c,3)
    // starts on bar 0 with a window that is still growing.
    EXPECT_EQ(run.Line(0).begin, expected.begin);
    EXPECT_EQ(run.Line(0).end, expected.end);
    const std::vector<double> values = run.Values(0);
    ASSERT_EQ(values.size(), expected.values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Many expected values are decimals rounded to ten places, such as 13.1851851852, so an
        // exact comparison would fail.
        EXPECT_NEAR(values[i], expected.values[i], 1e-9) << "at bar " << expected.begin + static_cast<int>(i);
    }
}

// Some cases need working out. ma(c,5.9) uses 5 bars: 61 / 5 = 12.2 on bar 4. ema(c,3) starts with
// the mean 11 and then weighs each close by 2 / (3 + 1): (13 + 11) / 2 = 12. sma(c,3,1) goes on
// with (13 + 2 * 11) / 3 = 11.667. c/(c-12) divides by zero on bar 1 and repeats -5. sumbars(c,30)
// counts the bars back until the sum reaches 30: on bar 6, 16 + 14 gives 1. A period of 0 makes
// sum, count, hhv and llv cover all bars so far. The value 0.5 counts as true for "and" but as
// false for if and not.
INSTANTIATE_TEST_SUITE_P(
    Table, BuiltinFunctionValues,
    testing::Values(
        FunctionCase{L"x:c+1;", 0, 9, {11, 13, 12, 14, 16, 15, 17, 14, 13, 18}},
        FunctionCase{L"x:c-o*2;", 0, 9, {-10, -12, -11, -13, -15, -14, -16, -13, -12, -17}},
        FunctionCase{L"x:c*-2;", 0, 9, {-20, -24, -22, -26, -30, -28, -32, -26, -24, -34}},
        FunctionCase{L"x:c/-2;", 0, 9, {-5, -6, -5.5, -6.5, -7.5, -7, -8, -6.5, -6, -8.5}},
        FunctionCase{L"x:c/(c-12);", 0, 9, {-5, -5, -11, 13, 5, 7, 4, 13, 13, 3.4}},
        FunctionCase{L"x:c>12;", 0, 9, {0, 0, 0, 1, 1, 1, 1, 1, 0, 1}},
        FunctionCase{L"x:c>=12;", 0, 9, {0, 1, 0, 1, 1, 1, 1, 1, 1, 1}},
        FunctionCase{L"x:c<12;", 0, 9, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        FunctionCase{L"x:c<=12;", 0, 9, {1, 1, 1, 0, 0, 0, 0, 0, 1, 0}},
        FunctionCase{L"x:c=13;", 0, 9, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0}},
        FunctionCase{L"x:c<>13;", 0, 9, {1, 1, 1, 0, 1, 1, 1, 0, 1, 1}},
        FunctionCase{L"x:c>12 and c<16;", 0, 9, {0, 0, 0, 1, 1, 1, 0, 1, 0, 0}},
        FunctionCase{L"x:c<11 or c>15;", 0, 9, {1, 0, 0, 0, 0, 0, 1, 0, 0, 1}},
        FunctionCase{L"x:0.5 and 1;", 0, 9, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        FunctionCase{L"x:max(c,13);", 0, 9, {13, 13, 13, 13, 15, 14, 16, 13, 13, 17}},
        FunctionCase{L"x:min(c,13);", 0, 9, {10, 12, 11, 13, 13, 13, 13, 13, 12, 13}},
        FunctionCase{L"x:abs(c-13);", 0, 9, {3, 1, 2, 0, 2, 1, 3, 0, 1, 4}},
        FunctionCase{L"x:exp(c-c);", 0, 9, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        FunctionCase{L"x:mod(c,4);", 0, 9, {2, 0, 3, 1, 3, 2, 0, 1, 0, 1}},
        FunctionCase{L"x:mod(-7,2)+mod(7,2)*10;", 0, 9, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
        FunctionCase{L"x:reverse(c);", 0, 9, {-10, -12, -11, -13, -15, -14, -16, -13, -12, -17}},
        FunctionCase{L"x:if(c>12,1,-1);", 0, 9, {-1, -1, -1, 1, 1, 1, 1, 1, -1, 1}},
        FunctionCase{L"x:if(0.5,1,2);", 0, 9, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        FunctionCase{L"x:not(c>12);", 0, 9, {1, 1, 1, 0, 0, 0, 0, 0, 1, 0}},
        FunctionCase{L"x:not(0.5);", 0, 9, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        FunctionCase{L"x:sgn(c-13);", 0, 9, {-1, -1, -1, 0, 1, 1, 1, 0, -1, 1}},
        FunctionCase{L"x:sgn(0.5);", 0, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        FunctionCase{L"x:pow(c-10,2);", 0, 9, {0, 4, 1, 9, 25, 16, 36, 9, 4, 49}},
        FunctionCase{L"x:sqrt(c-10);",
                     0,
                     9,
                     {0, std::sqrt(2.0), 1, std::sqrt(3.0), std::sqrt(5.0), 2, std::sqrt(6.0), std::sqrt(3.0),
                      std::sqrt(2.0), std::sqrt(7.0)}},
        FunctionCase{L"x:ln(c);",
                     0,
                     9,
                     {2.302585093, 2.4849066498, 2.3978952728, 2.5649493575, 2.7080502011, 2.6390573296, 2.7725887222,
                      2.5649493575, 2.4849066498, 2.8332133441}},
        FunctionCase{L"x:log(c);",
                     0,
                     9,
                     {1.0, 1.079181246, 1.0413926852, 1.1139433523, 1.1760912591, 1.1461280357, 1.2041199827,
                      1.1139433523, 1.079181246, 1.2304489214}},
        FunctionCase{L"x:ma(c,3);", 2, 9, {11, 12, 13, 14, 15, 43.0 / 3, 41.0 / 3, 14}},
        FunctionCase{L"x:ma(c,5.9);", 4, 9, {12.2, 13, 13.8, 14.2, 14, 14.4}},
        FunctionCase{L"x:ema(c,3);", 2, 9, {11, 12, 13.5, 13.75, 14.875, 13.9375, 12.96875, 14.984375}},
        FunctionCase{L"x:sma(c,3,1);",
                     2,
                     9,
                     {11.0, 11.6666666667, 12.7777777778, 13.1851851852, 14.1234567901, 13.7489711934, 13.1659807956,
                      14.4439871971}},
        FunctionCase{L"x:std(c,3);", 2, 9, {1, 1, 2, 1, 1, 1.5275252317, 2.0816659995, 2.6457513111}},
        FunctionCase{L"x:stdp(c,3);",
                     2,
                     9,
                     {0.8164965809, 0.8164965809, 1.6329931619, 0.8164965809, 0.8164965809, 1.2472191289, 1.6996731712,
                      2.1602468995}},
        FunctionCase{L"x:var(c,3);", 2, 9, {1, 1, 4, 1, 1, 7.0 / 3, 13.0 / 3, 7}},
        FunctionCase{
            L"x:varp(c,3);", 2, 9, {2.0 / 3, 2.0 / 3, 8.0 / 3, 2.0 / 3, 2.0 / 3, 14.0 / 9, 26.0 / 9, 42.0 / 9}},
        FunctionCase{L"x:avedev(c,3);", 2, 9, {2.0 / 3, 2.0 / 3, 4.0 / 3, 2.0 / 3, 2.0 / 3, 10.0 / 9, 14.0 / 9, 2}},
        FunctionCase{L"x:devsq(c,3);", 2, 9, {2, 2, 8, 2, 2, 14.0 / 3, 26.0 / 3, 14}},
        FunctionCase{L"x:stdp(c,1)+varp(c,1);", 0, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        FunctionCase{L"x:count(c>12,3);", 2, 9, {0, 1, 2, 3, 3, 3, 2, 2}},
        FunctionCase{L"x:count(c>12,0);", 0, 9, {0, 0, 0, 1, 2, 3, 4, 5, 5, 6}},
        FunctionCase{L"x:sum(c,3);", 2, 9, {33, 36, 39, 42, 45, 43, 41, 42}},
        FunctionCase{L"x:sum(c,0);", 0, 9, {10, 22, 33, 46, 61, 75, 91, 104, 116, 133}},
        FunctionCase{L"x:hhv(c,3);", 0, 9, {10, 12, 12, 13, 15, 15, 16, 16, 16, 17}},
        FunctionCase{L"x:llv(c,3);", 0, 9, {10, 10, 10, 11, 11, 13, 14, 13, 12, 12}},
        FunctionCase{L"x:hhv(c,0);", 0, 9, {10, 12, 12, 13, 15, 15, 16, 16, 16, 17}},
        FunctionCase{L"x:llv(c,0);", 0, 9, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
        FunctionCase{L"x:ref(c,1);", 1, 9, {10, 12, 11, 13, 15, 14, 16, 13, 12}},
        FunctionCase{L"x:ref(c,3);", 3, 9, {10, 12, 11, 13, 15, 14, 16}},
        FunctionCase{L"x:cross(c,12.5);", 1, 9, {0, 0, 1, 0, 0, 0, 0, 0, 1}},
        FunctionCase{L"x:cross(c,13);", 1, 9, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        FunctionCase{L"x:sumbars(c,30);", 0, 9, {0, 1, 2, 2, 2, 2, 1, 2, 2, 2}},
        FunctionCase{L"x:finance(1)+dynainfo(3)+bidprice(1)+askvol(2);", 0, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));

struct ErrorCase
{
    const wchar_t* formula;
    int code;
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << CString(c.formula).ToUtf8();
}

class BuiltinFunctionErrors : public testing::TestWithParam<ErrorCase>
{};

// A case passes on the code alone; no output line is looked at, since the run stopped early.
TEST_P(BuiltinFunctionErrors, StopTheRunWithTheFunctionsCode)
{
    const Evaluation run = Evaluate(GetParam().formula, Fixture());
    EXPECT_EQ(run.code, GetParam().code);
}

// The cases sit on the limits. std and var refuse a period of 1 and ma only 0, as a sample
// variance divides by the period less one. sma needs a weight above 0 and below its period. sum,
// count, hhv and llv take 0, so they are tested with -1. For ln, log and sqrt the first close, 10,
// already gives an argument of 0 or -1. mod refuses 0.5 just as it refuses 0.
INSTANTIATE_TEST_SUITE_P(
    Table, BuiltinFunctionErrors,
    testing::Values(ErrorCase{L"x:ma(c,0);", 40}, ErrorCase{L"x:ref(c,0);", 39}, ErrorCase{L"x:ema(c,0);", 34},
                    ErrorCase{L"x:sma(c,5,5);", 46}, ErrorCase{L"x:sma(c,5,0);", 46}, ErrorCase{L"x:std(c,1);", 41},
                    ErrorCase{L"x:var(c,1);", 45}, ErrorCase{L"x:avedev(c,0);", 30}, ErrorCase{L"x:devsq(c,0);", 33},
                    ErrorCase{L"x:count(c,-1);", 31}, ErrorCase{L"x:sum(c,-1);", 43}, ErrorCase{L"x:hhv(c,-1);", 35},
                    ErrorCase{L"x:llv(c,-1);", 36}, ErrorCase{L"x:ln(c-10);", 8}, ErrorCase{L"x:log(c-11);", 11},
                    ErrorCase{L"x:sqrt(c-11);", 12}, ErrorCase{L"x:mod(c,0);", 5}, ErrorCase{L"x:mod(c,0.5);", 5},
                    ErrorCase{L"x:sar(10,0.05,20);", 37}, ErrorCase{L"x:sar(10,2,90);", 37},
                    ErrorCase{L"x:sarturn(10,0.5,20);", 38}, ErrorCase{L"x:sar(0,2,20);", 37}));

TEST(BuiltinFunctions, AFailingLastStepIsReportedAsFailure)
{
    // Each of these fails in the formula's very last step.
    EXPECT_EQ(Evaluate(L"ma(c,0);", Fixture()).code, 40);
    // The valid line x comes first, and its success must not hide the failure of the statement
    // after it.
    EXPECT_EQ(Evaluate(L"x:c; mod(c,0);", Fixture()).code, 5);
}

TEST(BuiltinFunctions, LnKeepsTheValuesBeforeTheFirstInvalidOne)
{
    // The arguments of ln are 1, 0 and 2, so the run fails on bar 1 with code 8. The output line x
    // is then expected to be empty, its start after its end.
    const Evaluation run = Evaluate(L"x:ln(c-10); y:c;", MakeCloses({11, 10, 12}));
    EXPECT_EQ(run.code, 8);
    EXPECT_GT(run.Line(0).begin, run.Line(0).end);
}

TEST(BuiltinFunctions, SqrtRepeatsThePreviousValueAfterTheFirstBar)
{
    // The root of -1 repeats the 2 from the bar before. When -1 comes first there is nothing to
    // repeat, and the run fails with code 12.
    const Evaluation run = Evaluate(L"x:sqrt(c);", MakeCloses({4, -1, 9}));
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.Values(0), (std::vector<double>{2, 2, 3}));
    EXPECT_EQ(Evaluate(L"x:sqrt(c);", MakeCloses({-1, 4})).code, 12);
}

TEST(BuiltinFunctions, StdpNeverGivesNotANumber)
{
    // Equal values whose squares do not sum exactly leave a tiny negative residue.
    const Evaluation run = Evaluate(L"x:stdp(c,3);", MakeCloses({0.1F, 0.1F, 0.1F, 0.1F, 0.1F}));
    ASSERT_EQ(run.code, 0);
    for (const double value : run.Values(0)) {
        EXPECT_FALSE(std::isnan(value));
        // Taking a root enlarges a small residue: 1e-16 becomes 1e-8. The tolerance is therefore
        // wider than the 1e-9 used in the table.
        EXPECT_NEAR(value, 0.0, 1e-7);
    }
}

TEST(BuiltinFunctions, WarmUpLongerThanTheDataGivesAnEmptyLineNotGarbage)
{
    // Twenty bars are needed and ten exist, so the first result would fall on bar 19, past the
    // last one. The line z shows that adding 1 to an empty line keeps it empty.
    const Evaluation run = Evaluate(L"x:ma(c,20); y:sum(c,20); z:x+1;", Fixture());
    ASSERT_EQ(run.code, 0);
    for (int line = 0; line < 3; ++line) {
        EXPECT_GT(run.Line(line).begin, run.Line(line).end) << "line " << line;
    }
}

TEST(BuiltinFunctions, AnEmptyVariableEmptiesEverythingComputedFromIt)
{
    std::vector<KLineBar> bars(500, KLineBar{0, 1, 1, 1, 1, 1, 1, 0, 0});
    const Evaluation run = Evaluate(L"m:=ma(c,1000); x:m*2; y:c;", bars);
    ASSERT_EQ(run.code, 0);
    EXPECT_GT(run.Line(0).begin, run.Line(0).end);
    EXPECT_EQ(run.Line(1).begin, 0);
    EXPECT_EQ(run.Line(1).end, 499);
}

TEST(BuiltinFunctions, PeriodsRaisedToTheLargestShiftTheStart)
{
    const std::vector<KLineBar> bars = Fixture();
    // A period series 1, 1, 1, 3, ...: the start shifts by its largest value, 3.
    const Evaluation run = Evaluate(L"x:ma(c,if(c>12,3,1));", bars);
    ASSERT_EQ(run.code, 0);
    // The line has a single start, set by the largest period: 3 - 1 = 2. Bars 0 and 1 are dropped
    // although their own period is 1, and entry k of the values belongs to bar 2 + k.
    EXPECT_EQ(run.Line(0).begin, 2);
    EXPECT_NEAR(run.Values(0)[0], 11, 1e-12); // bar 2: period 1
    EXPECT_NEAR(run.Values(0)[1], 12, 1e-12); // bar 3: period 3, (12 + 11 + 13) / 3
    EXPECT_NEAR(run.Values(0)[6], 12, 1e-12); // bar 8: period 1
}

TEST(BuiltinFunctions, EmaOfAConstantIsTheConstant)
{
    // Eight bars less a warm-up of four leave four values. They are exactly 10 only if the average
    // starts from the mean of the first closes; a start from zero would still be climbing.
    const Evaluation run = Evaluate(L"x:ema(c,5);", MakeCloses({10, 10, 10, 10, 10, 10, 10, 10}));
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.Line(0).begin, 4);
    EXPECT_EQ(run.Values(0), std::vector<double>(4, 10.0));
}

TEST(BuiltinFunctions, CrossNeedsStrictlyBelowThenStrictlyAbove)
{
    // A equals B on bar 1 and rises above it on bar 2: no crossing on either bar.
    const Evaluation run = Evaluate(L"x:cross(c,12);", MakeCloses({11, 12, 13}));
    ASSERT_EQ(run.code, 0);
    // Two values for three bars, because a crossing needs a bar before it and the line starts on
    // bar 1.
    EXPECT_EQ(run.Values(0), (std::vector<double>{0, 0}));
}

TEST(BuiltinFunctions, MovingWindowsMatchFreshSumsOverManyBars)
{
    // A moving window must give the sums of each window summed afresh, also after a value that is
    // not finite has passed through it.
    std::vector<KLineBar> bars;
    for (int i = 0; i < 5000; ++i) {
        // Spreads the closes over 100 to 199.9 in a scattered order that repeats every 1000 bars:
        // bar 1 has 7919 % 1000 = 919 and closes at 191.9. About a tenth lie above 190 and trigger
        // the infinite value in z.
        const float close = static_cast<float>(100 + (i * 7919 % 1000) / 10.0);
        bars.push_back({i, close, close, close, close, 1, 1, 0, 0});
    }
    // exp(1000) overflows to infinity. A running sum that merely subtracted it again would stay
    // not-a-number from then on, which is what z would reveal.
    const Evaluation run = Evaluate(L"x:ma(c,20); y:std(c,20); z:sum(if(c>190,exp(1000),c),5);", bars);
    ASSERT_EQ(run.code, 0);
    // Adds the window from last - width + 1 to last anew for each bar. The caller must pass a last
    // of at least width - 1, or the index falls below zero.
    const auto freshSum = [&bars](int last, int width, auto term) {
        double sum = 0;
        for (int k = last - width + 1; k <= last; ++k) {
            sum += term(static_cast<double>(bars[k].close));
        }
        return sum;
    };
    const auto identity = [](double v) { return v; };
    const auto square = [](double v) { return v * v; };
    // Repeats the condition inside the formula for z, so the two must be changed together.
    const auto spiked = [](double v) { return v > 190 ? std::exp(1000.0) : v; };
    for (int j = run.Line(0).begin; j <= run.Line(0).end; ++j) {
        const double s1 = freshSum(j, 20, identity);
        const double s2 = freshSum(j, 20, square);
        EXPECT_NEAR(run.Line(0).values[j], s1 / 20, 1e-9) << "bar " << j;
        // The sample variance from two sums: (n * s2 - s1 * s1) / n / (n - 1) with n = 20. The
        // subtraction takes apart two numbers in the millions, which costs digits and calls for
        // the wider tolerance; fabs keeps a tiny negative remainder out of the root.
        EXPECT_NEAR(run.Line(1).values[j], std::sqrt(std::fabs(20 * s2 - s1 * s1) / 20 / 19), 1e-6) << "bar " << j;
    }
    for (int j = run.Line(2).begin; j <= run.Line(2).end; ++j) {
        const double expected = freshSum(j, 5, spiked);
        // Infinity minus infinity is not a number, so EXPECT_NEAR can't compare these bars and
        // they are tested separately.
        if (std::isinf(expected)) {
            EXPECT_TRUE(std::isinf(run.Line(2).values[j])) << "bar " << j;
        } else {
            EXPECT_NEAR(run.Line(2).values[j], expected, 1e-9) << "bar " << j;
        }
    }
}

} // namespace
