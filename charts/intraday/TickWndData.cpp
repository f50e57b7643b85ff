// CTickWnd: the window of ticks the store hands out, the extremes and ranges, the pane indicators.

#include "charts/intraday/TickWnd.h"

#include "charts/intraday/IndicatorPanePainter.h"
#include "charts/widgets/IndicatorFormat.h"
#include "charts/widgets/ZhiBiaoSwitchWnd.h"
#include "charts/drawing/LineAnchors.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/DetailData.h"
#include "marketdata/KLineData.h"
#include "marketdata/MarketData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Market kinds whose ticks carry no volume.
bool HasNoVolume(std::uint8_t kind)
{
    return kind == 4 || kind == 8;
}

// The all-ones pattern is a NaN, which no float comparison would match, so the bits are copied out
// and compared as an integer.
bool IsMissing(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits == 0xFFFFFFFFu;
}

// These line styles make ComputePaneRange take zero into the range of the pane that holds them.
bool StyleReachesZero(int style)
{
    return style == 1 || style == 4 || style == 6;
}

} // namespace

// The offset counts from the window's first tick, not from the start of the buffer. An offset past
// either end gives the nearest tick held, so a caller that must tell inside from outside checks
// against m_nCount first. The buffer must not be empty, since the upper bound would then fall
// below the lower one.
const TickItem& CTickWnd::GetTick(int offset) const
{
    const int index = std::clamp(m_geometry.firstIndex + offset, 0, static_cast<int>(m_buffer.ticks.size()) - 1);
    return m_buffer.ticks[static_cast<std::size_t>(index)];
}

// Returns false without asking the store when the placement is the one already held, so false
// means either no change or no data. A caller that needs the same placement fetched again has to
// alter one of the three fields first, as DragTimeAxis does.
bool CTickWnd::RequestFrom(int anchor, int skip, int direction)
{
    if (anchor == m_nAnchor && skip == m_nSkip && direction == m_nDirection) {
        return false;
    }
    m_nAnchor = anchor;
    m_nSkip = skip;
    m_nDirection = direction;
    return RequestData(false, true);
}

// Fills the window from the store. An anchor of -1 stands for the live end, direction 1 reads
// forward from the anchor and any other direction reads back from it. When too few ticks lie on
// that side, the method calls itself once with reversed set, to fill up from the end it reached;
// that second pass puts the caller's placement back.
bool CTickWnd::RequestData(bool reversed, bool newRequest)
{
    if (!m_bActive || !m_bCodeSet) {
        m_nCount = -1;
        return false;
    }
    // The right blank takes slots away from ticks, but two are always asked for. With 100 slots
    // and a blank of 30, 70 ticks are wanted, or 71 when the anchor itself is to be skipped.
    const int slots = std::max(2, m_geometry.GetSlotCount() - m_nRightBlank);
    const int wanted = m_nSkip ? slots + 1 : slots;
    DataRequestInfo slot;
    // Only a new request takes a fresh id; the filling pass goes out with an empty slot and leaves
    // m_request alone.
    if (newRequest) {
        slot = DataRequestInfo{m_request.nRequestId, 0, TakeRequestId()};
        m_request.nRequestId = slot.nRequestId;
    }
    const bool forward = m_nDirection == 1;
    CDetailData& store = CData::GetInstance()->GetDetailData();
    // The sign of the count carries the direction: 70 asks for ticks from the anchor on, -70 for
    // those up to it.
    if (!store.GetOneDetail(m_nCodeId, m_nAnchor, forward ? wanted : -wanted, m_buffer, slot, newRequest, 0, 0) ||
        m_buffer.nReturned <= 0) {
        if (m_nAnchor != -1 && store.GetStoredTickCount(m_nCodeId) > 0) {
            // The tick the window was placed by is gone while others are held: live ticks shown
            // before the feed's first delivery were numbered on their own, and that delivery took
            // their place. The window has no place among the feed's ticks: it goes to the live end.
            m_nAnchor = -1;
            m_nSkip = 0;
            m_nDirection = 0;
            // The anchor is now -1, so a second failure drops through to the empty window below
            // instead of coming here again.
            return RequestData(false, newRequest);
        }
        // A count of -1 marks a window with nothing to show; the painters test for it.
        m_nCount = -1;
        return false;
    }
    m_geometry.firstIndex = m_buffer.nStart;
    m_nCount = m_buffer.nReturned;
    DataRequestInfo quoteSlot;
    // A failed read must not leave an earlier quote in use: with nValid at 0 the extremes, the
    // previous close and the price lines all do without it.
    if (!CData::GetInstance()->GetMarketData().GetOneMarket(m_nCodeId, m_quote, quoteSlot, false)) {
        m_quote.nValid = 0;
    }
    if (!reversed) {
        if (m_nCount < wanted && m_nAnchor != -1) {
            // The store ran out of ticks on this side: fill the window from the end it reached.
            m_nSavedAnchor = m_nAnchor;
            // The placement asked for is kept aside, because the next lines overwrite it for the
            // filling pass.
            m_nSavedSkip = m_nSkip;
            // If 70 ticks were wanted forward and 20 came, the last of those 20 becomes the anchor
            // and 70 are read back from it. A short read backward is turned round the same way,
            // from the oldest tick returned.
            m_nAnchor = forward ? TickId(m_nCount - 1) : TickId(0);
            m_nSkip = 0;
            m_nDirection = forward ? 0 : 1;
            return RequestData(true, false);
        }
        // The extra tick is the anchor itself. Reading forward it stands first, so the start moves
        // on by one; reading back it stands last, and the smaller count is enough to drop it.
        if (m_nSkip) {
            if (forward) {
                ++m_geometry.firstIndex;
            }
            if (--m_nCount <= 0) {
                m_nCount = -1;
                return false;
            }
        }
    } else {
        m_nAnchor = m_nSavedAnchor;
        m_nSkip = m_nSavedSkip;
        // The filling pass ran against the caller's direction, so turning it round once more gives
        // that direction back. The test below relies on this: direction 0 after a filling pass
        // means that older ticks were asked for.
        m_nDirection = m_nDirection == 1 ? 0 : 1;
    }
    // A window that reaches the newest tick is live again, except while a page back waits for
    // older ticks: its stand-in window, filled forward from the oldest tick held, may reach the
    // newest tick, and going live would drop the place the trader paged to before the older
    // ticks arrive.
    const bool waitingForOlder = reversed && m_nDirection == 0;
    if (!waitingForOlder && TickId(m_nCount - 1) == m_buffer.nHighestIndex) {
        m_nAnchor = -1;
        m_nSkip = 0;
        m_nDirection = 0;
    }
    // The order matters: pane ranges are built from the extremes and from the indicator outputs,
    // so both have to be fresh before ComputePaneRange runs.
    ComputeExtremes();
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            ComputeIndicator(pane);
        }
    }
    for (int pane = 0; pane < kPaneCount; ++pane) {
        ComputePaneRange(pane);
    }
    return true;
}

// Scans the window for the price range and the largest volume. It needs at least one tick, since
// the first one seeds the values.
void CTickWnd::ComputeExtremes()
{
    const bool noVolume = HasNoVolume(m_buffer.nCategoryHigh);
    const TickItem& first = GetTick(0);
    m_fHighest = m_fLowest = first.fPrice;
    m_fLargestVolume = noVolume ? 0.0F : first.fVolume;
    for (int i = 1; i < m_nCount; ++i) {
        const TickItem& tick = GetTick(i);
        m_fHighest = std::max(m_fHighest, tick.fPrice);
        m_fLowest = std::min(m_fLowest, tick.fPrice);
        if (!noVolume) {
            m_fLargestVolume = std::max(m_fLargestVolume, tick.fVolume);
        }
    }
    // The quote belongs to the live end only. In a window paged back it would stretch the price
    // scale towards a price that is not among the ticks shown.
    if (m_nAnchor == -1 && m_quote.nValid) {
        const float last = m_quote.quote.fPrice;
        // A missing or zero last price is left out, as zero would pull the bottom of the scale
        // down to it.
        if (!IsMissing(last) && !pxr9::marketdata::IsZeroAt(4, last)) {
            m_fLowest = std::min(m_fLowest, last);
            m_fHighest = std::max(m_fHighest, last);
        }
    }
    // Zero stands for no previous close; UpdateInfoText then shows dashes for the change and the
    // percentage.
    m_fPreviousClose = m_quote.nValid ? m_quote.quote.fPreClose : 0.0F;
}

int CTickWnd::GetPaneDigits(int pane) const
{
    if (pane <= 0) {
        return m_nDigits;
    }
    const CString& name = GetPaneIndicator(pane)->Name();
    return pxr9::intraday::PaneDigitsOf(name, pxr9::intraday::FindChartFormula(name), pane, m_nDigits);
}

// Sets the value range ValueToY works with for one pane. The price pane takes its range from the
// extremes, an indicator pane from its output, widened by reference levels and by zero where a
// line style asks for it.
void CTickWnd::ComputePaneRange(int pane)
{
    pxr9::intraday::TickPane& p = m_geometry.panes[static_cast<std::size_t>(pane)];
    if (!p.shown || m_nCount <= 0) {
        return;
    }
    const int digits = GetPaneDigits(pane);
    if (pane == 0) {
        pxr9::intraday::ComputePriceRange(m_fLowest, m_fHighest, digits, p.minimum, p.maximum);
        return;
    }
    const IndicatorObject& indicator = PaneIndicator(pane);
    const IndicatorOutput& output = indicator.Output();
    if (output.lineCount > 0 && output.hasRange) {
        p.minimum = output.minimum;
        p.maximum = output.maximum;
        const auto widen = [&p](double level) {
            p.minimum = std::min(p.minimum, level);
            p.maximum = std::max(p.maximum, level);
        };
        // Levels from the format table win over those of the formula. Only the first and last
        // level are looked at, which covers the ones between them as long as the levels are in
        // order.
        if (const IndicatorFormatEntry* format = FindIndicatorFormat(indicator.Name());
            format != nullptr && format->levelCount > 0 && format->levels != nullptr) {
            widen(format->levels[0]);
            widen(format->levels[format->levelCount - 1]);
        } else if (const CFormularContent* formula =
                       CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(indicator.Name());
                   formula != nullptr) {
            // A formula holds up to seven levels, and the first one below -1e20 ends the list.
            // With 20 and 80 followed by such an end mark, two levels count and the range is
            // widened to take in both.
            int levels = 0;
            while (levels < 7 && formula->m_fixed.levels[levels] >= -1e20F) {
                ++levels;
            }
            if (levels > 0) {
                widen(formula->m_fixed.levels[0]);
                widen(formula->m_fixed.levels[levels - 1]);
            }
        }
        for (int line = 0; line < output.lineCount; ++line) {
            if (StyleReachesZero(output.lines[static_cast<std::size_t>(line)].drawStyle)) {
                widen(0.0);
                break;
            }
        }
    } else {
        // Without a line range a VOL pane is scaled for its columns, from zero to the largest
        // volume in the window.
        p.minimum = 0.0;
        p.maximum = indicator.Name() == L"VOL" ? m_fLargestVolume : 0.0;
    }
    pxr9::intraday::RoundRangeOutward(p.minimum, p.maximum, digits);
}

// Calculates one pane's formula over the window, both end indices included, into the pane's own
// output. The range and the legend are left to the caller, who has to refresh them afterwards.
bool CTickWnd::ComputeIndicator(int pane)
{
    IndicatorObject& indicator = PaneIndicator(pane);
    if (!HasTicks() || indicator.Name().IsEmpty() ||
        !CData::GetInstance()->GetDetailData().CalcFormula(indicator.Name(), m_buffer, m_geometry.firstIndex,
                                                           m_geometry.firstIndex + m_nCount - 1, indicator.Output())) {
        // Lines of an earlier calculation would belong to other ticks or to another formula, so
        // they are removed on failure.
        indicator.ClearLines();
        return false;
    }
    ColourIndicator(pane);
    return true;
}

void CTickWnd::ComputePaneIndicatorsOnFirstData()
{
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown && HasTicks() && ComputeIndicator(pane)) {
            // Set only once a formula has really been calculated; panes that fail leave the flag
            // as it was.
            m_bFirstData = 1;
            ComputePaneRange(pane);
            RebuildLegends(pane, true);
        }
    }
}

// Puts a formula into the active pane. Unknown formulas are ignored, and with no active pane the
// first indicator pane is opened for it. The choice is saved even while there are no ticks; the
// calculation then waits for data.
void CTickWnd::SetIndicator(const CString& name)
{
    const CFormularContent* formula = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(name);
    if (formula == nullptr || formula->m_fixed.mainChart != 0) {
        return; // the tick chart has no main-chart indicators
    }
    if (m_nActivePane == -1) {
        m_nActivePane = 1;
        ShowPane(1, 1);
    }
    const int pane = m_nActivePane;
    // The selection points at the very object that is about to take another name, so it is dropped
    // before the rename.
    if (m_pSelected == m_indicators[static_cast<std::size_t>(pane - 1)].get()) {
        ClearSelection();
    }
    RenameIndicator(pane, name);
    SaveState();
    CUserUsageHabit::GetInstance()->SetSubChartIndicator(kChartKind, GetChartNumber(), pane, name);
    if (HasTicks()) {
        ComputeIndicator(pane);
        ComputePaneRange(pane);
        RebuildLegends(pane, false);
        // The pointer position is forgotten: MoveCrossHair takes a negative x as no place and
        // starts at the last tick, and the next mouse move counts as a change wherever it lands.
        m_nMouseX = m_nMouseY = -1;
        m_fMouseX = m_fMouseY = -1.0;
        UpdateInfoText();
    }
    Redraw();
}

void CTickWnd::RecalcSelectedIndicator()
{
    if (m_pSelected == nullptr || !HasTicks()) {
        return;
    }
    if (m_nSelectedPane >= 1) {
        ComputeIndicator(m_nSelectedPane);
        ComputePaneRange(m_nSelectedPane);
        RebuildLegends(m_nSelectedPane, false); // a recomputation shows every line again
    }
    Redraw();
}

void CTickWnd::OnIndicatorsChanged()
{
    // Until the account's library is read, and on a chart of a user no longer logged in, no pane is
    // closed for a formula the store lacks.
    if (HasTicks() && !CData::GetInstance()->GetKLineData().IsFormulaLibraryPending() &&
        m_settingsOwner.IsCurrentUser()) {
        CKLineData& formulas = CData::GetInstance()->GetKLineData();
        for (int pane = 1; pane < kPaneCount; ++pane) {
            if (!m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
                continue;
            }
            // A pane whose formula is gone is closed; the others are calculated again, as the
            // formula behind the name may have changed.
            if (formulas.GetFormulas().GetFormula(PaneIndicator(pane).Name()) == nullptr) {
                ShowPane(pane, 0);
            } else {
                ComputeIndicator(pane);
            }
        }
        for (int pane = 0; pane < kPaneCount; ++pane) {
            ComputePaneRange(pane);
        }
        RebuildLegends(-1, true);
    }
    Redraw();
}

// Restores the saved indicator of each pane. A pane without a saved choice, or with one the
// formula store does not keep, stays as it is.
void CTickWnd::LoadPaneIndicatorsFromHabit(int chartNumber)
{
    // Records whose settings these are; OnIndicatorsChanged asks this owner before it closes any
    // pane.
    m_settingsOwner.TakeCurrentUser();
    const CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (!habits.HasSavedSubChartIndicator(kChartKind, chartNumber, pane)) {
            continue;
        }
        const CString name = habits.GetSubChartIndicator(kChartKind, chartNumber, pane);
        if (CData::GetInstance()->GetKLineData().KeepsIndicatorChoice(name)) {
            RenameIndicator(pane, name);
        }
    }
}

// Gives the screen points of the price line between two x positions. Both ends must fall on ticks
// of the window, otherwise nothing is added.
void CTickWnd::CollectPricePoints(int x1, int x2, int /*kind*/, std::vector<CPoint>& points) const
{
    if (!HasTicks() || !m_geometry.panes[0].shown) {
        return;
    }
    const int first = m_geometry.firstIndex;
    const int i1 = m_geometry.XToIndex(x1);
    const int i2 = m_geometry.XToIndex(x2);
    const auto inWindow = [first, this](int index) { return index >= first && index < first + m_nCount; };
    if (!inWindow(i1) || !inWindow(i2)) {
        return;
    }
    // The right end is left out: indices 105 to 108 give the points of 105, 106 and 107. If x2
    // lies left of x1 there are none.
    for (int index = i1; index < i2; ++index) {
        const double y = m_geometry.ValueToY(GetTick(index - first).fPrice, 0);
        points.emplace_back(static_cast<int>(std::trunc(m_geometry.IndexToX(index))),
                            pxr9::drawing::RoundFloatSnap(static_cast<float>(y)));
    }
}
