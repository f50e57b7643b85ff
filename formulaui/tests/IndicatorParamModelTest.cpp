// The values the parameter dialog edits: which period slot a chart's period writes (the slot the
// formula engine reads back), how a value is shown, and where a stored value lands: one slot, all
// slots or the defaults, never outside the parameter's bounds and never past a short table.

#include "formulaui/IndicatorParamModel.h"

#include "formula/PeriodSlots.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

namespace pxr9::formulaui {
namespace {

// Chart period types, not slots: the table below sends type 5 to slot 8 and type 1 to slot 2,
// while 99 maps to no slot at all.
constexpr int kDay = 5;
constexpr int kFiveMinutes = 1;
constexpr int kNoSlotType = 99;

// A definition of two parameters: N in [1, 100] with default 12, M in [2, 50] with default 26,
// with a full per-period table.
std::unique_ptr<CFormularContent> TwoParams()
{
    auto formula = CFormularContent::CreateObject();
    formula->m_name = L"TWO";
    formula->m_fixed.paramCount = 2;
    formula->m_paramNames = {L"n", L"m"};
    formula->m_fixed.minimum[0] = 1;
    formula->m_fixed.maximum[0] = 100;
    formula->m_fixed.defaults[0] = 12;
    formula->m_fixed.minimum[1] = 2;
    formula->m_fixed.maximum[1] = 50;
    formula->m_fixed.defaults[1] = 26;
    // Has to follow the assignments above, because the rows it builds hold the defaults: 12 for N
    // and 26 for M. The tests rely on this when they expect a period nobody wrote to read 12 or
    // 26.
    formula->ResetPeriodParams();
    return formula;
}

TEST(IndicatorParamSlots, EveryChartPeriodWritesTheFixedSlotTheFormulaEngineReads)
{
    // The fixed slots, whatever order the trader gives the period bar.
    const struct
    {
        // Type and slot follow different orders: type 35 goes to slot 0, type 1 to slot 2 and the
        // day, type 5, to slot 8. The fifteen rows cover slots 0 to 14 once each.
        int type;
        int slot;
    } cases[] = {{35, 0}, {36, 1}, {1, 2},  {2, 3},   {3, 4},   {4, 5},   {37, 6}, {38, 7},
                 {5, 8},  {6, 9},  {7, 10}, {16, 11}, {17, 12}, {15, 13}, {8, 14}};
    for (const auto& c : cases) {
        auto formula = TwoParams();
        IndicatorParamModel model(*formula, 0, c.type);
        EXPECT_EQ(model.Slot(), c.slot) << c.type;
        // The model picks the slot to write and GetParamValue picks the slot to read, so 77 comes
        // back only if both agree.
        model.Store(0, 77, false);
        EXPECT_EQ(formula->GetParamValue(0, c.type), 77.0f) << c.type;
        // Reads a period other than the one written, so a store into too many slots would show up
        // as 77 instead of 12. The day case looks at the five-minute slot for this.
        EXPECT_EQ(formula->GetParamValue(0, c.type == kDay ? kFiveMinutes : kDay), 12.0f) << c.type;
    }
    EXPECT_EQ(ParamSlotOfKLineType(kNoSlotType), kNoPeriodSlot);
    EXPECT_EQ(ParamSlotOfKLineType(formula::kTimeChartPeriodKey), kNoPeriodSlot);
    EXPECT_EQ(PeriodTitleText(kDay), 15636u);
    EXPECT_EQ(PeriodTitleText(35), 13860u);
    EXPECT_EQ(PeriodTitleText(8), 15656u) << "the yearly chart's values are its own";
    EXPECT_EQ(PeriodTitleText(kNoSlotType), kOtherPeriodText);
}

TEST(IndicatorParamValues, AreShownWithoutTrailingZeros)
{
    struct Case
    {
        float value;
        const wchar_t* shown;
    };
    // No float is exactly 2.1, so the text has to be rounded, and 1000000 must not turn into an
    // exponent form such as 1e+06.
    const Case cases[] = {{12.0f, L"12"}, {0.5f, L"0.5"}, {-1.25f, L"-1.25"},      {100.0f, L"100"},
                          {0.0f, L"0"},   {2.1f, L"2.1"}, {1000000.0f, L"1000000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatParamValue(c.value), CString(c.shown)) << c.value;
    }
}

TEST(IndicatorParamStore, ChangesOneSlotAllSlotsOrTheDefaults)
{
    struct Case
    {
        const char* what;
        int chartMode;
        int klineType;
        bool allPeriods;
        float dayValue;     // parameter 0 read for the day chart afterwards
        float fiveMinValue; // and for the five-minute chart
        float defaultValue; // its default afterwards
        float timeValue;    // and for the intraday and tick charts
    };
    // The numbers are the day, five-minute, default and time chart values after storing 40 over
    // 12. In the fourth case the period has no slot, yet all periods are asked for, so 40 reaches
    // both periods while the default stays 12.
    const Case cases[] = {
        {"the chart's period only", 0, kDay, false, 40, 12, 12, 12},
        {"every period", 0, kDay, true, 40, 40, 12, 12},
        {"a period without a slot stores nothing", 0, kNoSlotType, false, 12, 12, 12, 12},
        {"a period without a slot, all periods", 0, kNoSlotType, true, 40, 40, 12, 12},
        {"an intraday or tick chart edits the default it computes with", 1, kDay, false, 12, 12, 40, 40},
    };
    for (const Case& c : cases) {
        auto formula = TwoParams();
        IndicatorParamModel model(*formula, c.chartMode, c.klineType);
        model.Store(0, 40, c.allPeriods);
        EXPECT_EQ(formula->GetParamValue(0, kDay), c.dayValue) << c.what;
        EXPECT_EQ(formula->GetParamValue(0, kFiveMinutes), c.fiveMinValue) << c.what;
        EXPECT_EQ(formula->m_fixed.defaults[0], c.defaultValue) << c.what;
        // The time chart key has no slot, so this read gives the default and moves to 40 only in
        // the case that edits the default.
        EXPECT_EQ(formula->GetParamValue(0, formula::kTimeChartPeriodKey), c.timeValue) << c.what;
        EXPECT_EQ(formula->GetParamValue(1, kDay), 26.0f) << c.what << ": the other parameter is untouched";
    }
}

TEST(IndicatorParamStore, ShowsWhatEachChartUses)
{
    auto formula = TwoParams();
    formula->m_periodParams[0].values[formula::PeriodSlotOf(kDay)] = 30;
    EXPECT_EQ(IndicatorParamModel(*formula, 0, kDay).ShownValue(0), 30.0f);
    EXPECT_EQ(IndicatorParamModel(*formula, 0, kFiveMinutes).ShownValue(0), 12.0f);
    EXPECT_EQ(IndicatorParamModel(*formula, 1, kDay).ShownValue(0), 12.0f); // the default
    formula->m_periodParams[0].values[0] = 9;
    EXPECT_EQ(IndicatorParamModel(*formula, 0, kNoSlotType).ShownValue(0), 9.0f); // slot 0's value
}

TEST(IndicatorParamStore, NeverStoresAValueOutsideTheBounds)
{
    auto formula = TwoParams();
    IndicatorParamModel model(*formula, 0, kDay);
    EXPECT_EQ(model.CheckRange(0, 100.5f), ParamRange::AboveMaximum);
    EXPECT_EQ(model.CheckRange(0, 0.5f), ParamRange::BelowMinimum);
    EXPECT_EQ(model.CheckRange(0, 100.0f), ParamRange::Inside);
    EXPECT_EQ(model.CheckRange(0, 1.0f), ParamRange::Inside);
    // Store clamps by itself, whether or not CheckRange was asked first: 5000 becomes 100, and -3
    // below becomes the minimum 2.
    model.Store(0, 5000, true);
    EXPECT_EQ(formula->GetParamValue(0, kDay), 100.0f);
    EXPECT_EQ(formula->GetParamValue(0, kFiveMinutes), 100.0f);
    model.Store(1, -3, false);
    EXPECT_EQ(formula->GetParamValue(1, kDay), 2.0f);
    IndicatorParamModel defaults(*formula, 1, kDay);
    defaults.Store(1, 51, false);
    EXPECT_EQ(formula->m_fixed.defaults[1], 50.0f);
}

TEST(IndicatorParamStore, AShortPeriodTableGrowsRowsHoldingTheDefaults)
{
    auto formula = TwoParams();
    formula->m_periodParams.clear(); // a definition without per-period rows
    IndicatorParamModel model(*formula, 0, kDay);
    EXPECT_EQ(model.ShownValue(1), 26.0f);
    // Parameter 1 needs row 1, so the table grows from no rows to two. Row 0 is filled with 12 and
    // the rest of row 1 with 26, which keeps the values the periods had before.
    model.Store(1, 30, false);
    ASSERT_EQ(formula->m_periodParams.size(), 2u);
    EXPECT_EQ(formula->GetParamValue(0, kDay), 12.0f);
    EXPECT_EQ(formula->GetParamValue(1, kDay), 30.0f);
    EXPECT_EQ(formula->GetParamValue(1, kFiveMinutes), 26.0f);
}

TEST(IndicatorParamStore, FillingTheDefaultsResetsEveryPeriod)
{
    auto formula = TwoParams();
    IndicatorParamModel model(*formula, 0, kDay);
    model.Store(0, 40, true);
    model.Store(1, 45, false);
    model.FillDefaultsInAllPeriods();
    for (const FLOAT11& row : formula->m_periodParams) {
        // Shows that a row is uniform, not what it holds; the two reads after the loop pin the
        // values to 12 and 26.
        EXPECT_TRUE(std::all_of(std::begin(row.values), std::end(row.values),
                                [&row](float value) { return value == row.values[0]; }));
    }
    EXPECT_EQ(formula->GetParamValue(0, kDay), 12.0f);
    EXPECT_EQ(formula->GetParamValue(1, kDay), 26.0f);
}

} // namespace
} // namespace pxr9::formulaui
