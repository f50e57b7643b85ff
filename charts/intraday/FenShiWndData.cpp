// CFenShiWnd: reading the shown days from the minute store, the minute list and its running
// average, the trading sessions of the time axis, the pane ranges and the indicators.

#include "charts/intraday/FenShiWnd.h"

#include "charts/intraday/IndicatorPanePainter.h"
#include "charts/widgets/IndicatorFormat.h"
#include "foundation/ColorManager.h"
#include "formula/FormularContent.h"
#include "marketdata/Data.h"
#include "marketdata/MarketData.h"
#include "marketdata/TradeTimeInfo.h"
#include "marketdata/UptrendData.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <bit>
#include <cmath>

using namespace pxr9::intraday;

namespace {

constexpr int kNextTradingDate = 2; // of the day record's carried values
// All bits set is a NaN pattern, which never compares equal to anything, so IsPriceValue looks for
// it by its bits instead of with ==.
constexpr std::uint32_t kNoValueBits = 0xFFFFFFFFu;
constexpr float kNoLevel = -1e20f;
constexpr int kMaxLevels = 7;
// Without a session record the axis spans a whole day from 03:00.
constexpr FenShiSession kWholeDay{3, 0, 27, 0};

// Rejects the no-value marker and prices that round to zero at four decimals: 0.00004 becomes 0
// and fails, 0.00006 becomes 0.0001 and passes. The absolute value lets negative prices through.
bool IsPriceValue(float price)
{
    return std::bit_cast<std::uint32_t>(price) != kNoValueBits && std::fabs(std::round(price * 1e4) / 1e4) > 0.00001;
}

// One line with such a style is enough to pull zero into the pane's range; an output without lines
// gives false.
bool WidensToZero(const IndicatorOutput& output)
{
    for (int i = 0; i < output.lineCount; ++i) {
        const int style = output.lines[static_cast<std::size_t>(i)].drawStyle;
        if (style == 1 || style == 4 || style == 6) {
            return true;
        }
    }
    return false;
}

} // namespace

// Refills the day buffers, then rebuilds what derives from them in a fixed order: sessions before
// the minute width, minutes and their averages before the indicators, indicators before the pane
// ranges that read their outputs. False means nothing is loaded, with the day count at -1 so that
// HasDays fails. Legends are not rebuilt here.
bool CFenShiWnd::RequestData(bool newRequest, bool sameDay)
{
    if (!m_bActive) {
        m_nDaysLoaded = -1;
        return false;
    }
    DataRequestInfo slot;
    // A new request carries the id of the one before it and becomes the current one in m_request;
    // otherwise the slot goes out as constructed.
    if (newRequest) {
        slot.nPrevRequestId = m_request.nRequestId;
        slot.nRequestId = TakeRequestId();
        m_request.nRequestId = slot.nRequestId;
    }
    m_days->nDays = 0;
    CData::GetInstance()->GetUptrendData().GetUptrend(m_nCodeId, m_nChosenDate, -m_nDayCount, *m_days, slot, newRequest,
                                                      sameDay);
    if (m_days->nDays <= 0) {
        m_nDaysLoaded = -1;
        // The list holds pointers into the day buffers, so it is emptied when the store has
        // delivered no days.
        m_minutes.clear();
        return false;
    }
    m_nDaysLoaded = std::min(m_days->nDays, kMaxDays);
    m_fPreviousClose = m_days->fReferenceClose;
    m_fHighest = m_days->fHighest;
    m_fLowest = m_days->fLowest;
    m_fHighestVolume = m_days->fHighestVolume;

    DataRequestInfo quoteSlot;
    m_bQuoteValid = CData::GetInstance()->GetMarketData().GetOneMarket(m_nCodeId, m_quote, quoteSlot, false);
    // The quote can lie outside the range of the stored minutes, and the price pane must still
    // contain it: with minutes from 9.90 to 10.20 and a quote of 10.25, the high becomes 10.25.
    // Past days keep their own range, since the quote doesn't belong to them.
    if (IsLatestDayShown() && m_bQuoteValid && IsPriceValue(m_quote.quote.fPrice)) {
        m_fLowest = std::min(m_fLowest, m_quote.quote.fPrice);
        m_fHighest = std::max(m_fHighest, m_quote.quote.fPrice);
    }
    m_fPreviousClose = static_cast<float>(SnapPriceToGrid(m_fPreviousClose, m_nDigits));

    BuildSessionList();
    UpdateMinuteWidth();
    BuildMinuteList();
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        if (IsPaneShown(pane)) {
            ComputeIndicator(*PaneIndicator(pane));
        }
    }
    for (auto& indicator : m_mainIndicators) {
        ComputeIndicator(*indicator);
    }
    for (int pane = 0; pane < kFenShiPaneCount; ++pane) {
        ComputePaneRange(pane);
    }
    return true;
}

// Day 0 is the newest loaded day; a carried next trading date of 0 means that no later day follows
// it.
bool CFenShiWnd::IsLatestDayShown() const
{
    return m_nDaysLoaded > 0 && m_days->days[0].aCarried[kNextTradingDate] == 0;
}

// The sessions are those in force on the newest loaded day. The list never ends up empty: without
// days, a record or valid sessions it holds the whole-day span.
void CFenShiWnd::BuildSessionList()
{
    m_sessions.clear();
    TradeTimeInfo info;
    if (m_nDaysLoaded > 0 && CData::GetInstance()->GetTradeTimeInfoAt(m_nCodeId, info, m_days->days[0].nDay) &&
        info.HasValidSessions()) {
        for (int i = 0; i < info.sessionCount; ++i) {
            const TradeSession& s = info.sessions[i];
            FenShiSession session{s.beginHour, s.beginMinute, s.endHour, s.endMinute};
            // A session that ends at or before its start runs past midnight, so its end counts on
            // beyond 24: 21:00 to 02:30 is kept as 21:00 to 26:30, and times keep rising along the
            // axis.
            if (s.EndMinutes() <= s.BeginMinutes()) {
                session.endHour += 24;
            }
            m_sessions.push_back(session);
        }
    }
    if (m_sessions.empty()) {
        m_sessions.push_back(kWholeDay);
    }
}

// Older days go in by their number of stored minutes, while day 0 is left out and represented by
// the session list. BuildSessionList must therefore have run for the same days.
void CFenShiWnd::UpdateMinuteWidth()
{
    std::vector<int> olderDays;
    for (int day = 1; day < m_nDaysLoaded; ++day) {
        olderDays.push_back(m_days->days[static_cast<std::size_t>(day)].nCount);
    }
    m_geometry.UpdateMinuteWidth(MinuteSlots(m_sessions, olderDays));
}

// The buffers hold the newest day first, so walking them backwards gives the oldest minute first.
// The pointers are good only while m_days keeps these buffers, and the list must be built again
// after each load.
void CFenShiWnd::BuildMinuteList()
{
    m_minutes.clear();
    double sum = 0.0;
    for (int day = m_nDaysLoaded - 1; day >= 0; --day) {
        ChartMinuteBuffer& buffer = m_days->days[static_cast<std::size_t>(day)];
        const int count = std::clamp(buffer.nCount, 0, static_cast<int>(buffer.records.size()));
        for (int k = 0; k < count; ++k) {
            UptrendItem& item = buffer.records[static_cast<std::size_t>(k)];
            // The sum isn't reset between days, so the average runs over all the loaded minutes
            // and weights each equally: prices 10, 12, 11 give 10, 11, 11. It overwrites the
            // average that came from the store.
            sum += item.fPrice;
            m_minutes.push_back(&item);
            item.fAveragePrice = static_cast<float>(sum / static_cast<double>(m_minutes.size()));
        }
    }
}

// An empty name or a failed calculation leaves the object without lines, so results from earlier
// data can't stay on show. The calculation takes the day buffers themselves, not m_minutes.
void CFenShiWnd::ComputeIndicator(IndicatorObject& object)
{
    if (object.Name().IsEmpty() ||
        !CData::GetInstance()->GetUptrendData().CalcFormula(object.Name(), *m_days, 0, object.Output())) {
        object.ClearLines();
    }
    AssignDefaultLineColours(object, CColorManager::GetInstance()->IsLightTheme());
}

// The calculation comes first because the legend and the range both read its output. For a hidden
// pane the legend is skipped but the range is still set.
void CFenShiWnd::ComputePaneIndicator(int pane)
{
    ComputeIndicator(*PaneIndicator(pane));
    RebuildLegend(pane, false);
    ComputePaneRange(pane);
}

void CFenShiWnd::ComputePaneIndicatorsOnFirstData()
{
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        if (IsPaneShown(pane) && m_bHasCode && HasDays()) {
            ComputeIndicator(*PaneIndicator(pane));
            RebuildLegend(pane, false);
        }
    }
}

void CFenShiWnd::RebuildLegend(int pane, bool keepFlags)
{
    // Returning here leaves the pane's earlier entries as they were. Pane 0 has no entries of this
    // kind; its legend is composed separately.
    if (m_pScreen == nullptr || pane < 1 || !IsPaneShown(pane) || m_minutes.empty()) {
        return;
    }
    CDC* dc = m_pScreen->GetChildDC(2, this);
    if (dc == nullptr) {
        return;
    }
    IndicatorPanePainter(*this, m_palette)
        .BuildLegendEntries(*dc, PaneIndicator(pane), pane, keepFlags, m_legends[static_cast<std::size_t>(pane)]);
    // Each DC obtained from the screen is given back on the same layer, so no return may be added
    // between the two calls.
    m_pScreen->ReleaseChildDC(2, dc);
}

void CFenShiWnd::RebuildLegends(bool keepFlags)
{
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        RebuildLegend(pane, keepFlags);
    }
}

// Sets the value range that the pane's vertical scale uses, from the latest outputs and day
// extremes. It runs for hidden panes too, so panes 1 to 4 must each have an indicator object, even
// one with an empty name.
void CFenShiWnd::ComputePaneRange(int pane)
{
    FenShiPane& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
    double minimum = 0.0;
    double maximum = 0.0;
    int digits = m_nDigits;
    if (pane == 0) {
        minimum = m_fLowest;
        maximum = m_fHighest;
        for (const auto& indicator : m_mainIndicators) {
            const IndicatorOutput& output = indicator->Output();
            // An indicator without lines or without a range is passed over, as its minimum and
            // maximum would distort the price range.
            if (output.lineCount > 0 && output.hasRange) {
                minimum = std::min(minimum, output.minimum);
                maximum = std::max(maximum, output.maximum);
            }
            if (WidensToZero(output)) {
                minimum = std::min(minimum, 0.0);
                maximum = std::max(maximum, 0.0);
            }
        }
        std::tie(minimum, maximum) = SymmetricPriceRange(minimum, maximum, m_fPreviousClose, m_nDigits);
    } else {
        const IndicatorObject& object = *PaneIndicator(pane);
        const IndicatorOutput& output = object.Output();
        const CFormularContent* formula = FindChartFormula(object.Name());
        digits = PaneDigitsOf(object.Name(), formula, pane, m_nDigits);
        if (output.lineCount > 0 && output.hasRange) {
            minimum = output.minimum;
            maximum = output.maximum;
            std::vector<double> levels;
            // Levels from the format entry take precedence over the formula's own, which are read
            // up to seven or until the first one below kNoLevel.
            if (const IndicatorFormatEntry* entry = FindIndicatorFormat(object.Name());
                entry != nullptr && entry->levelCount > 0) {
                levels.assign(entry->levels, entry->levels + entry->levelCount);
            } else if (formula != nullptr) {
                for (int k = 0; k < kMaxLevels && formula->m_fixed.levels[k] >= kNoLevel; ++k) {
                    levels.push_back(formula->m_fixed.levels[k]);
                }
            }
            // Only the first and last levels count, which relies on their ascending order. Levels
            // 20 and 80 widen an output of 35 to 60 to the range 20 to 80.
            if (!levels.empty()) {
                minimum = std::min(minimum, levels.front());
                maximum = std::max(maximum, levels.back());
            }
            if (WidensToZero(output)) {
                minimum = std::min(minimum, 0.0);
                maximum = std::max(maximum, 0.0);
            }
        } else if (object.Name() == L"VOL") {
            maximum = m_fHighestVolume;
        }
    }
    std::tie(geometry.minimum, geometry.maximum) = RoundRangeToDigits(minimum, maximum, digits);
}

// The latest day takes the quote's price unchecked, so callers should ask ShowsLastPrice first. A
// past day gives its final minute's price, or 0 without minutes.
float CFenShiWnd::LastPrice() const
{
    if (!IsLatestDayShown()) {
        return m_minutes.empty() ? 0.0f : m_minutes.back()->fPrice;
    }
    return m_quote.quote.fPrice;
}

// A past day needs only its minutes, whereas the latest day also needs a valid quote with a real
// price.
bool CFenShiWnd::ShowsLastPrice() const
{
    return m_bHasCode && IsPaneShown(0) && HasDays() && !m_minutes.empty() &&
           (!IsLatestDayShown() || (m_bQuoteValid && IsPriceValue(m_quote.quote.fPrice)));
}

std::optional<float> CFenShiWnd::ShownQuotePrice(bool ask) const
{
    const float price = ask ? m_quote.quote.fBuy : m_quote.quote.fSell;
    const int shown = ask ? m_bShowAskLine : m_bShowBidLine;
    // ShowsLastPrice is also true for past days, hence the separate test for the latest day.
    // Together they ensure the quote was read successfully before its price is returned.
    if (shown == 0 || !ShowsLastPrice() || !IsLatestDayShown() || !IsPriceValue(price)) {
        return std::nullopt;
    }
    return price;
}
