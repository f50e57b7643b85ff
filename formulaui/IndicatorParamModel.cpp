/*
 * Reads and writes the parameter values of one formula definition in place. The constructor
 * settles where: in the defaults for a chart mode other than 0, else in the slot of the K-line
 * type, if it has one. ShownValue reads from that place, and Store clamps a value before writing
 * it there, with Row adding missing rows first. The definition is held by reference and must
 * outlive the model.
 */
#include "formulaui/IndicatorParamModel.h"

#include "formula/PeriodSlots.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace pxr9::formulaui {
namespace {

struct PeriodTitle
{
    int klineType;
    UINT titleText;
};

constexpr std::array<PeriodTitle, 15> kPeriodTitles{{
    {35, 13860}, // 1 minute
    {36, 13864}, // 3 minutes
    {1, 13868},  // 5 minutes
    {2, 13872},  // 15 minutes
    {3, 13876},  // 30 minutes
    {4, 13880},  // 1 hour
    {37, 15628}, // 2 hours
    {38, 15632}, // 4 hours
    {5, 15636},  // day
    {6, 15640},  // week
    {7, 15648},  // month
    {16, 26328}, // N minutes
    {17, 26332}, // N hours
    {15, 26336}, // N days
    {8, 15656},  // year
}};

} // namespace

int ParamSlotOfKLineType(int klineType)
{
    return formula::FindPeriodSlot(klineType).value_or(kNoPeriodSlot);
}

UINT PeriodTitleText(int klineType)
{
    const auto found = std::find_if(kPeriodTitles.begin(), kPeriodTitles.end(),
                                    [klineType](const PeriodTitle& entry) { return entry.klineType == klineType; });
    return found == kPeriodTitles.end() ? kOtherPeriodText : found->titleText;
}

CString FormatParamValue(float value)
{
    CString text;
    text.Format(L"%f", static_cast<double>(value));
    if (text.Find(L'.') >= 0) {
        // The point stops the trimming of zeros, so 100 goes from "100.000000" to "100." and then
        // to "100", and 12.5 keeps its fraction. Text without a point is left alone, as its zeros
        // would be digits that count.
        text.TrimRight(L'0');
        text.TrimRight(L'.');
    }
    return text;
}

IndicatorParamModel::IndicatorParamModel(CFormularContent& formula, int chartMode, int klineType)
    : m_formula(formula), m_editsDefaults(chartMode != 0), m_slot(ParamSlotOfKLineType(klineType))
{
}

int IndicatorParamModel::Count() const
{
    // The cap keeps every index below Count() within the fixed number of parameters, whatever the
    // definition reports.
    return std::min(m_formula.ParamCount(), CFormularContent::kMaxParams);
}

CString IndicatorParamModel::Name(int index) const
{
    return m_formula.m_paramNames[static_cast<std::size_t>(index)];
}

float IndicatorParamModel::ShownValue(int index) const
{
    if (m_editsDefaults) {
        return m_formula.m_fixed.defaults[index];
    }
    if (index >= static_cast<int>(m_formula.m_periodParams.size())) {
        return m_formula.m_fixed.defaults[index]; // the engine reads the default for a missing row
    }
    // A chart without a slot shows the value of the first one.
    return m_formula.m_periodParams[static_cast<std::size_t>(index)].values[m_slot == kNoPeriodSlot ? 0 : m_slot];
}

float IndicatorParamModel::Minimum(int index) const
{
    return m_formula.m_fixed.minimum[index];
}

float IndicatorParamModel::Maximum(int index) const
{
    return m_formula.m_fixed.maximum[index];
}

ParamRange IndicatorParamModel::CheckRange(int index, float value) const
{
    // Both bounds count as inside: with a range of 1 to 100, the value 100 passes and 101 is above
    // the maximum.
    if (value > Maximum(index)) {
        return ParamRange::AboveMaximum;
    }
    if (value < Minimum(index)) {
        return ParamRange::BelowMinimum;
    }
    return ParamRange::Inside;
}

float IndicatorParamModel::Clamp(int index, float value) const
{
    switch (CheckRange(index, value)) {
    case ParamRange::AboveMaximum:
        return Maximum(index);
    case ParamRange::BelowMinimum:
        return Minimum(index);
    case ParamRange::Inside:
        break;
    }
    return value;
}

void IndicatorParamModel::Store(int index, float value, bool allPeriods)
{
    const float held = Clamp(index, value);
    if (m_editsDefaults) {
        // allPeriods has no effect here, since a parameter has a single default for all periods.
        m_formula.m_fixed.defaults[index] = held;
    } else if (allPeriods) {
        // Row is called twice, but whichever call runs first adds the missing rows, so the other
        // finds them there and both iterators belong to the same row.
        std::fill(std::begin(Row(index).values), std::end(Row(index).values), held);
    } else if (m_slot != kNoPeriodSlot) {
        Row(index).values[m_slot] = held;
    }
}

void IndicatorParamModel::FillDefaultsInAllPeriods()
{
    // The defaults are copied as they stand, without clamping, and m_editsDefaults is not
    // consulted, so the caller decides when this applies.
    for (int index = 0; index < Count(); ++index) {
        FLOAT11& row = Row(index);
        std::fill(std::begin(row.values), std::end(row.values), m_formula.m_fixed.defaults[index]);
    }
}

FLOAT11& IndicatorParamModel::Row(int index)
{
    auto& rows = m_formula.m_periodParams;
    // Rows are added up to the index, each with its own parameter's default: with two rows
    // present, index 4 adds rows 2, 3 and 4. Adding rows can move the vector's storage, so a
    // reference from an earlier call must not be kept across one that may grow the table.
    while (static_cast<int>(rows.size()) <= index) {
        FLOAT11 row{};
        std::fill(std::begin(row.values), std::end(row.values),
                  m_formula.m_fixed.defaults[static_cast<int>(rows.size())]);
        rows.push_back(row);
    }
    return rows[static_cast<std::size_t>(index)];
}

} // namespace pxr9::formulaui
