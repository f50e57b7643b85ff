// How CKLineWnd writes indicator numbers and which fixed levels an indicator pane shows: by the
// indicator format table of the chart widgets, else by the formula's own horizontal lines and the
// symbol's digits.

#include "charts/kline/KLineWnd.h"

#include "charts/widgets/IndicatorFormat.h"
#include "formula/FormularContent.h"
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

// The periods in the order of a formula's per-period parameter entries.
constexpr std::array<int, 14> kOrdinalPeriods{KLINE_1MIN,  KLINE_3MIN,     KLINE_5MIN,   KLINE_15MIN, KLINE_30MIN,
                                              KLINE_1HOUR, KLINE_2HOUR,    KLINE_4HOUR,  KLINE_DAY,   KLINE_WEEK,
                                              KLINE_MONTH, KLINE_NMINUTES, KLINE_NHOURS, KLINE_NDAYS};

} // namespace

int CKLineWnd::GetPeriodOrdinal() const
{
    const auto found = std::find(kOrdinalPeriods.begin(), kOrdinalPeriods.end(), m_nKLineType);
    return static_cast<int>(found - kOrdinalPeriods.begin()); // 14 when not found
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
