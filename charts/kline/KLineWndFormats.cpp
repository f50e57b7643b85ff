// How CKLineWnd writes indicator numbers and which fixed levels an indicator pane shows: by the
// indicator format table of the chart widgets, else by the formula's own horizontal lines and the
// symbol's digits.

#include "charts/kline/KLineWnd.h"

#include "charts/widgets/IndicatorFormat.h"
#include "formula/FormularContent.h"
#include "formula/PeriodSlots.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/PriceText.h"

#include <algorithm>
#include <array>

using namespace pxr9::kline;

namespace {

// A horizontal line value below this ends the formula's list.
constexpr float kNoLevel = -1e20f;
// The ordinal of a period outside the formula period slots.
constexpr int kNoPeriodOrdinal = 14;

} // namespace

int CKLineWnd::GetPeriodOrdinal() const
{
    return pxr9::formula::FindPeriodSlot(m_nKLineType).value_or(kNoPeriodOrdinal);
}

int CKLineWnd::GetPaneDigits(int pane, bool first) const
{
    if (pane == 0) {
        return m_geometry.coordinateType == kCoordinatePercent ? 2 : m_nDigits;
    }
    if (pane >= kPaneCount) {
        return 0;
    }
    const IndicatorObject* indicator = PaneIndicator(pane);
    const IndicatorFormatEntry* entry = indicator ? FindIndicatorFormat(indicator->Name()) : nullptr;
    if (entry == nullptr) {
        return m_nDigits;
    }
    return DecimalsOfPrecision(first ? entry->scalePrecision : entry->valuePrecision, m_nDigits);
}

std::vector<double> CKLineWnd::PaneLevels(int pane) const
{
    std::vector<double> levels;
    const IndicatorObject* indicator = pane > 0 ? PaneIndicator(pane) : nullptr;
    if (indicator == nullptr) {
        return levels;
    }
    if (const IndicatorFormatEntry* entry = FindIndicatorFormat(indicator->Name());
        entry != nullptr && entry->levelCount > 0) {
        levels.assign(entry->levels, entry->levels + entry->levelCount);
        return levels;
    }
    const CFormularContent* formula = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(indicator->Name());
    if (formula == nullptr) {
        return levels;
    }
    for (const float level : formula->m_fixed.levels) {
        if (level < kNoLevel) {
            break;
        }
        levels.push_back(level);
    }
    return levels;
}

CString CKLineWnd::FormatIndicatorText(const CString& name, double value, bool scale, int digits) const
{
    const IndicatorFormatEntry* entry = name.IsEmpty() ? nullptr : FindIndicatorFormat(name);
    if (entry == nullptr) {
        return FormatFloatPrice(digits, static_cast<float>(value), true);
    }
    CString text;
    return FormatIndicatorValue(text, scale ? entry->scalePrecision : entry->valuePrecision, static_cast<float>(value),
                                m_nDigits);
}
