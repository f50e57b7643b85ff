/*
 * Runs short formula texts over a few hand-made bars and checks the values, ranges, kinds and
 * error texts that come out. The tests go through Evaluate, which builds the definition, the
 * request and the evaluator in one call. Where a run should succeed, its code is asserted to be 0
 * before an output is read by index. Indexes follow the order of the statements in the text, with
 * := statements left out. The formula time zone lives outside the evaluation, so the test that
 * changes it must put it back.
 */
#include "FormulaTestSupport.h"

#include "formula/BarTime.h"
#include "formula/FormulaResult.h"
#include "formula/FormulaTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace pxr9::formula;
using namespace pxr9::formula::test;

// 2024-03-15 09:30:05 UTC.
constexpr std::int32_t kMarch15 = 1710495005;

// The destructor sets the zone to 0, not to the value found before, so guards must not be nested:
// the inner one would end the outer one's zone as well.
class TimeZoneGuard
{
public:
    explicit TimeZoneGuard(int hours) { SetFormulaTimeZone(hours); }
    ~TimeZoneGuard() { SetFormulaTimeZone(0); }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;
};

TEST(FormulaEvaluator, OperandsStartAtTheStartIndex)
{
    // Start index 3 leaves bars 3 to 9 of the ten, both ends included, and bar 3 closes at 4.
    const Evaluation run = Evaluate(L"x:close;", MakeCloses({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 3);
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.Line(0).begin, 3);
    EXPECT_EQ(run.Line(0).end, 9);
    EXPECT_EQ(run.Values(0).front(), 4);
}

struct VariableCase
{
    const wchar_t* formula;
    double value;
};

// GoogleTest finds this function by argument-dependent lookup and shows the formula text as the
// parameter of a failing case.
void PrintTo(const VariableCase& c, std::ostream* os)
{
    *os << CString(c.formula).ToUtf8();
}

class DataVariables : public testing::TestWithParam<VariableCase>
{};

TEST_P(DataVariables, ReadTheBarShiftedByTheTimeZone)
{
    const TimeZoneGuard eightHours(8);
    // 09:30:05 UTC plus eight hours is 17:30:05 on the same day, hence 173005 for time and 17 for
    // hour.
    std::vector<KLineBar> bars = MakeBars({{10, 12, 9, 11, 500}}, kMarch15);
    const Evaluation run = Evaluate(GetParam().formula, bars);
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.Values(0).size(), 1U);
    EXPECT_DOUBLE_EQ(run.Values(0)[0], GetParam().value);
}

// The date counts its years from 1900: (2024 - 1900) * 10000 + 3 * 100 + 15 = 1240315. The amount
// is ten times the volume because MakeBars sets it so.
INSTANTIATE_TEST_SUITE_P(
    Table, DataVariables,
    testing::Values(VariableCase{L"x:open;", 10}, VariableCase{L"x:h;", 12}, VariableCase{L"x:l;", 9},
                    VariableCase{L"x:c;", 11}, VariableCase{L"x:vol;", 500}, VariableCase{L"x:amount;", 5000},
                    VariableCase{L"x:isup;", 1}, VariableCase{L"x:isdown;", 0}, VariableCase{L"x:isequal;", 0},
                    VariableCase{L"x:time;", 173005}, VariableCase{L"x:date;", 1240315}, VariableCase{L"x:year;", 2024},
                    VariableCase{L"x:month;", 3}, VariableCase{L"x:day;", 15}, VariableCase{L"x:hour;", 17},
                    VariableCase{L"x:minute;", 30}, VariableCase{L"x:weekday;", 5}, VariableCase{L"x:volunit;", 100},
                    VariableCase{L"x:indexc+indexv+indexadv;", 0}, VariableCase{L"x:capital+buyvol;", 0}));

TEST(FormulaEvaluator, IsEqualTestsCloseAgainstOpen)
{
    // The first bar closes at its low and the last at its high, so comparing the close with either
    // of these instead of the open would give a 1 there.
    const Evaluation run = Evaluate(L"e:isequal;", MakeBars({{10, 10, 9, 9}, {9, 9, 9, 9}, {9, 10, 9, 10}}));
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.Values(0), (std::vector<double>{0, 1, 0}));
}

// The bars keep a tag and a live mark where the formula language would find active buy volume and
// advance and decline counts. Bars as the K-line store makes them: from the feed (tag = the volume
// as an integer, here one whose bits read as the float 1.0), opened by a live quote (tag = the data
// season) and built by synthesis (tag of its first base bar). None carries those counts.
TEST(FormulaEvaluator, TradeFlowVariablesNeverReadTheTagOrTheLiveMark)
{
    // A float holds this number exactly, so the cast to the tag below loses nothing.
    constexpr float kHeavyVolume = 1065353216.0F; // 0x3F800000
    std::vector<KLineBar> bars = MakeBars({{10, 12, 9, 11, kHeavyVolume}, {11, 13, 10, 12, 250}, {12, 14, 11, 13, 40}});
    bars[0].tag = static_cast<std::int32_t>(kHeavyVolume);
    bars[1].tag = 7;
    bars[1].liveMark = 1;
    bars[2].tag = 38;
    bars[2].liveMark = 1;

    const Evaluation run = Evaluate(L"a:advance; d:decline; b:activebuyvol; s:activesellvol;", bars);
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.evaluator->GetOutputCount(), 4);
    EXPECT_EQ(run.Values(0), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(run.Values(1), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(run.Values(2), (std::vector<double>{0, 0, 0}));
    // With no active buy volume known, the whole volume of each bar counts as sold.
    EXPECT_EQ(run.Values(3), (std::vector<double>{kHeavyVolume, 250, 40}));
}

TEST(FormulaEvaluator, DatesBeforeTwoThousandUseTheOldForm)
{
    // 1999-12-31 12:00:00 UTC.
    const Evaluation run = Evaluate(L"d:date;", MakeBars({{1, 1, 1, 1}}, 946641600));
    // Noon in zone 0 keeps the day: (1999 - 1900) * 10000 + 1231 = 991231, one digit shorter than
    // a date from 2000 on.
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.Values(0)[0], 991231);
}

TEST(FormulaEvaluator, ASecondRunIsRefused)
{
    Evaluation run = Evaluate(L"x:c;", MakeCloses({1, 2}));
    ASSERT_EQ(run.code, 0);
    // Evaluate has already run this evaluator once.
    EXPECT_EQ(run.evaluator->Compute(), FormulaResult::kFailed);
    EXPECT_EQ(run.evaluator->GetErrorText(), LoadFormulaText(FormulaText::kSecondRun) + L"--SETNEW");
}

TEST(FormulaEvaluator, NoBarsOrACompileErrorFail)
{
    // Evaluate hands over a null bar pointer and the end index -1 for an empty list.
    EXPECT_EQ(Evaluate(L"x:c;", {}).code, FormulaResult::kFailed);
    EXPECT_EQ(Evaluate(L"x:c+;", MakeCloses({1})).code, FormulaResult::kFailed);
}

TEST(FormulaEvaluator, AnEmptyStepSetsTheRunTextButTheRunGoesOn)
{
    // An average over five bars has no first value among three, so its line comes back with begin
    // behind end while b is still computed.
    const Evaluation run = Evaluate(L"a:ma(c,5); b:c;", MakeCloses({1, 2, 3}));
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.evaluator->GetErrorText(), LoadFormulaText(FormulaText::kRunFailed));
    EXPECT_GT(run.Line(0).begin, run.Line(0).end);
    EXPECT_EQ(run.Values(1), (std::vector<double>{1, 2, 3}));
}

TEST(FormulaEvaluator, VariablesAndOutputsFeedLaterStatements)
{
    // m makes no output, so a is output 0 and b output 1. The last bar gives m = 6, a = 7 and b =
    // 49.
    const Evaluation run = Evaluate(L"m:=c*2; a:m+1; b:a*a;", MakeCloses({1, 2, 3}));
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.evaluator->GetOutputCount(), 2);
    EXPECT_EQ(run.Values(0), (std::vector<double>{3, 5, 7}));
    EXPECT_EQ(run.Values(1), (std::vector<double>{9, 25, 49}));
}

TEST(FormulaEvaluator, ParametersTakeThePeriodsValue)
{
    const std::vector<KLineBar> bars = MakeCloses({1, 2, 3, 4, 5, 6});
    // An average over three bars starts at bar 2. The name is passed as N and found as n in the
    // definition afterwards.
    const Evaluation byDefault = Evaluate(L"x:ma(c,n);", bars, 0, {{L"N", 3}});
    ASSERT_EQ(byDefault.code, 0);
    EXPECT_EQ(byDefault.Line(0).begin, 2);
    EXPECT_EQ(byDefault.formula->m_paramNames[0], L"n");
}

TEST(FormulaEvaluator, TextsAndDrawingResultsKeepTheirKindAndExtras)
{
    // The close is above the open on bars 0 and 2, so the text has two points, the second at bar 2
    // on its low of 1. The stick widths, in contrast, cover all three bars.
    const Evaluation run = Evaluate(L"t:'hello'; x:drawtext(c>o,l,'up'); s:stickline(c>o,o,c,0.8,1);",
                                    MakeBars({{1, 3, 1, 2}, {3, 3, 1, 2}, {1, 4, 1, 3}}));
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.Line(0).kind, kSeriesText);
    EXPECT_EQ(run.Line(0).name, L"hello");
    EXPECT_EQ(run.Line(1).kind, kSeriesText);
    EXPECT_EQ(run.Line(1).name, L"up");
    ASSERT_EQ(run.Line(1).points.size(), 2U);
    EXPECT_EQ(run.Line(1).points[1].nIndex, 2);
    EXPECT_EQ(run.Line(1).points[1].value, 1);
    EXPECT_EQ(run.Line(2).kind, kSeriesSticks);
    EXPECT_EQ(run.Line(2).name, L"0.80 1");
    EXPECT_EQ(run.Line(2).hollow, 1);
    ASSERT_EQ(run.Line(2).stickWidths.size(), 3U);
    EXPECT_FLOAT_EQ(run.Line(2).stickWidths[0], 0.8F);
}

TEST(FormulaEvaluator, TheExtensionFunctionIsTheSine)
{
    const Evaluation run = Evaluate(L"x:sin2(c);", MakeCloses({0, 1}));
    ASSERT_EQ(run.code, 0);
    EXPECT_DOUBLE_EQ(run.Values(0)[1], std::sin(1.0));
}

TEST(FormulaEvaluator, ResultsDoNotDependOnTheOtherStatements)
{
    // Temporaries are reused between steps; a value must never leak from one statement into
    // another.
    const std::vector<KLineBar> bars = MakeCloses({5, 3, 8, 1, 9, 2});
    // Bar 1 gives (5 + 3) / 2 + 5 = 9 in both runs; in the mixed text x is output 1.
    const Evaluation alone = Evaluate(L"x:ma(c,2)+ref(c,1);", bars);
    const Evaluation mixed = Evaluate(L"a:hhv(c,3)*2; x:ma(c,2)+ref(c,1); b:sum(c,0);", bars);
    ASSERT_EQ(alone.code, 0);
    ASSERT_EQ(mixed.code, 0);
    EXPECT_EQ(alone.Values(0), mixed.Values(1));
}

} // namespace
