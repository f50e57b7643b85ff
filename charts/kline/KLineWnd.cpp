/*
 * Runs one K-line chart: it fetches a window of bars from the store, computes indicators and value
 * ranges over them, and marks the screen areas to repaint. Code, period, paging and zoom changes
 * set the position or bar width and go through RequestBarsAndCrossInfo to RequestBars, which fills
 * m_bars and then derives the rest from it in a fixed order. Redraw repaints the whole chart,
 * while UpdateData tries to limit a new price to the newest bars. Two process-wide objects tie the
 * charts together: the window list, through which a linked chart moves the others, and the last
 * state block, from which a new chart takes its layout.
 */
#include "charts/kline/KLineWnd.h"

#include "charts/kline/PaneRange.h"
#include "charts/kline/ReferenceLines.h"
#include "charts/widgets/TitleWnd.h"
#include "foundation/Config.h"
#include "foundation/DecimalCompare.h"
#include "foundation/RunLog.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/MarketData.h"
#include "marketdata/TradeSide.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace pxr9::kline;

namespace {

// Every K-line window of the process, for linkage.
std::vector<CKLineWnd*>& AllWindows()
{
    // The pointers are not owned: OnCreate adds a window, and OnDestroy and the destructor take it
    // out before it can dangle.
    static std::vector<CKLineWnd*> windows;
    return windows;
}

// The last K-line state: the short block of the chart changed last.
std::vector<std::uint8_t>& LastState()
{
    // Written by SaveState(nullptr) and read by LoadState when it gets no block of its own.
    static std::vector<std::uint8_t> state;
    return state;
}

// Decimals used while the trade side has no symbol information for the code.
constexpr int kDigitsUnknown = 3;
constexpr wchar_t kDefaultPaneIndicator[] = L"MACD";
constexpr wchar_t kDefaultMainIndicator[] = L"MA";
// SaveMainIndicators joins names with this and LoadMainIndicators splits at it, so a formula name
// that contained it would come back as two names.
constexpr wchar_t kIndicatorSeparator[] = L":::";

// Periods that linked charts do not follow (day, week, month, year and N days).
[[nodiscard]] bool IsLongPeriod(int type)
{
    return type == 5 || type == 6 || type == 7 || type == 8 || type == 15;
}

// The marker for a missing value is a NaN bit pattern, which compares unequal even to itself, so
// the bits are compared instead. The copy through memcpy avoids reading a float through an integer
// pointer.
[[nodiscard]] bool IsNoValue(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == 0xFFFFFFFFu;
}

} // namespace

CKLineWnd::CKLineWnd()
{
    m_geometry.panes[0] = PaneGeometry{0, 0, kMainPaneWeight, 0, 0, 0.0, 0.0};
    for (int pane = 1; pane < kPaneCount; ++pane) {
        m_geometry.panes[static_cast<std::size_t>(pane)] = PaneGeometry{0, 0, kIndicatorPaneWeight, 1, 0, 0.0, 0.0};
    }
    // Stands until CalcPaneRange has bars and takes the count from the computed grid.
    m_paneStates[0].gridLineCount = 4;
}

CKLineWnd::~CKLineWnd()
{
    // Also covers a window destroyed while a request is still out. Erasing below does nothing when
    // OnDestroy has already taken the window off the list.
    CancelRequest();
    std::erase(AllWindows(), this);
}

// --- Life ---------------------------------------------------------------------------------------

void CKLineWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_geometry.width = width;
    m_geometry.height = height;
    for (int pane = 1; pane < kPaneCount; ++pane) {
        // Pane 1 has the splitter at index 0, pane 2 the one at index 1 and so on. The splitter's
        // id is the pane number, from which OnSplitterMoved finds the index again.
        CVirtualSplitterWnd& splitter = m_splitters[static_cast<std::size_t>(pane - 1)];
        splitter.m_nOrientation = CVirtualSplitterWnd::kMovesVertically;
        splitter.m_nSplitterId = pane;
        splitter.m_pHandler = this;
        // The empty rectangle is a placeholder; PlaceSplitters moves the splitter once the layout
        // is known.
        m_pScreen->AddChild(&splitter, this, FALSE, CRect(0, 0, 0, 0));
    }
    ApplyTheme();
    for (auto& indicator : m_paneIndicators) {
        // An object with an empty name fills the slot; PaneIndicator reports such a slot as having
        // no indicator.
        indicator = std::make_unique<IndicatorObject>(CString());
    }
    // Without a block this takes the last changed chart's state or the defaults. It shows and
    // hides splitters on the screen, so they must have been added before.
    LoadState(nullptr, 0);
    m_pScreen->SetChildTimer(this, kRefetchTimer, 500);
    m_pScreen->SetChildTimer(this, kLoadingTimer, 100);
    LoadLoadingAnimation();
    m_geometry.priceLabelWidth = 45;
    // From here on another chart's FollowLinkedWindows can reach this one, so its layout and
    // indicators must already stand.
    AllWindows().push_back(this);
}

void CKLineWnd::OnDestroy()
{
    m_loading.m_targets.clear(); // the host goes first: nothing is left to repaint
    m_loading.Stop();
    std::erase(AllWindows(), this);
}

void CKLineWnd::CancelRequest()
{
    // Request id 0 means that nothing is outstanding.
    if (!m_bHasCode || m_request.nRequestId == 0) {
        return;
    }
    // The cancel call needs the code's category; for a code the dictionary does not know, nothing
    // is sent and the id stays.
    CodeInfo code;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, code)) {
        return;
    }
    WriteRunLog(3, L"REQ Cancel, ID:%d, CodeID:%d.", m_request.nRequestId, m_nCodeId);
    CancelDataRequest(m_request.nRequestId, code.CategoryKey(), m_nCodeId);
    // Cleared so that a second call, such as the destructor's after SetActive(0), sends nothing.
    m_request.nRequestId = 0;
}

// --- Settings -----------------------------------------------------------------------------------

int CKLineWnd::ReadChartInt(const wchar_t* key, int def) const
{
    // Settings are kept by chart number, so charts with different numbers keep their own values.
    return CUserUsageHabit::GetInstance()->GetChartInt(m_nChartNumber, key, def);
}

void CKLineWnd::WriteChartInt(const wchar_t* key, int value) const
{
    CUserUsageHabit::GetInstance()->SetChartInt(m_nChartNumber, key, value);
}

// --- Symbol and period --------------------------------------------------------------------------

void CKLineWnd::SetCode(int codeId, int keepDrawnLines)
{
    // With no code yet, -1 differs from a real code, so the first call loads the drawn lines even
    // when asked to keep them. Keeping works just for setting the same code again.
    const int previousCode = m_bHasCode ? m_nCodeId : -1;
    m_bHasCode = 1;
    m_nCodeId = codeId;
    const auto symbol = pxr9::marketdata::GetTradeSide().GetSymbolInfo(codeId);
    m_nDigits = symbol ? symbol->digits : kDigitsUnknown;
    RemoveOverlayOfCode(codeId);
    LoadReferenceLines();
    if (!keepDrawnLines || codeId != previousCode) {
        LoadDrawnLines();
    }
    // The old anchor time was taken from the previous code's bars; the new code starts at its
    // newest ones.
    ResetAnchor();
    // Makes the first UpdateData that finds bars for the new code repaint the whole chart instead
    // of a strip.
    m_bIndicatorsComputed = 0;
    RequestAndRedraw();
}

void CKLineWnd::LoadReferenceLines()
{
    m_referencePrices = ReadReferenceLines(ReferenceLinePath(m_nCodeId));
}

void CKLineWnd::SetActive(int active)
{
    // Must be set before the request below, because RequestBars returns at once for an inactive
    // chart.
    m_bActive = active;
    if (!m_bHasCode) {
        return;
    }
    if (active) {
        RequestAndRedraw();
    } else {
        CancelRequest();
    }
}

void CKLineWnd::RefreshBars()
{
    if (!m_bHasCode) {
        return;
    }
    // The stored bars are dropped first, otherwise the request could be met from them instead of
    // being fetched afresh.
    CData::GetInstance()->GetKLineData().ClearKLine(m_nCodeId, m_nKLineType, CustomCount());
    ResetAnchor();
    // Besides requesting again this turns an inactive chart active.
    SetActive(1);
}

void CKLineWnd::SetKLineType(int type, int takeCustomCount)
{
    // For the three custom periods the same type does not mean the same bars, since the count may
    // have changed: 5 minutes and 10 minutes are both type 16. They are therefore reloaded even
    // when the type is equal.
    const bool custom = type == 15 || type == 16 || type == 17;
    if (type == m_nKLineType && !custom) {
        return;
    }
    m_nKLineType = type;
    if (takeCustomCount) {
        const auto& counts = CConfig::GetInstance()->m_nCustomPeriodCounts; // N minutes, N days, N hours
        if (type == 16) {
            m_nMinutesCount = counts[0];
        } else if (type == 15) {
            m_nDaysCount = counts[1];
        } else if (type == 17) {
            m_nHoursCount = counts[2];
        }
    }
    // Saved after the type and its count are both set, so the block holds a matching pair.
    SaveState(nullptr);
    LoadDrawnLines();
    ResetAnchor();
    RequestAndRedraw();
    if (m_pTitleWnd != nullptr) {
        m_pTitleWnd->RefreshLayout();
        m_pTitleWnd->SetKLinePeriodCaption(m_nKLineType, CustomCount());
    }
}

void CKLineWnd::ResetAnchor()
{
    // Anchor time 0 with the backward direction asks for the newest bars. m_bAnchored says that
    // the anchor bar itself is requested but not shown.
    m_nAlign = 0;
    m_nAnchorTime = 0;
    m_bAnchored = 0;
    m_bForward = 0;
    // The chart gives up its lead, so jumping back to the newest bars does not drag the linked
    // charts along.
    if (m_bLinked) {
        m_bNavigated = 0;
    }
}

int CKLineWnd::CustomCount() const
{
    // The result is 0 for the fixed periods, so two charts of the same fixed period compare equal
    // in FollowLinkedWindows whatever custom counts they hold.
    switch (m_nKLineType) {
    case 16:
        return m_nMinutesCount;
    case 17:
        return m_nHoursCount;
    case 15:
        return m_nDaysCount;
    default:
        return 0;
    }
}

void CKLineWnd::RequestAndRedraw()
{
    RequestBarsAndCrossInfo(1, 1, 0);
    Redraw();
}

int CKLineWnd::RequestBarsAndCrossInfo(BYTE newRequest, int overlayNewRequest, int noRefresh)
{
    const int got = RequestBars(0, newRequest, overlayNewRequest, noRefresh);
    // The cross information is rebuilt just after bars were really obtained; otherwise there are
    // none to describe.
    if (got == 1) {
        BuildCrossInfo();
    }
    return got;
}

// --- Bars ---------------------------------------------------------------------------------------

int CKLineWnd::RequestCount() const
{
    // With room for 100 bars and a right space of 10 this gives 90. An anchored request asks for
    // 91, because RequestBars drops the anchor bar afterwards. The lower limit of 1 holds when the
    // right space takes up the whole width.
    const int n = std::max(1, m_geometry.GetBarCapacity() - m_nRightSpace);
    return m_bAnchored ? n + 1 : n;
}

const KLineBar& CKLineWnd::ShownBar(int offset) const
{
    // The offset counts from the left edge of the window and is not checked: it must lie from 0 to
    // m_nBarCount - 1. firstShown is added because the array also holds bars before the window,
    // which the indicators use.
    return m_bars.bars[static_cast<std::size_t>(m_geometry.firstShown + offset)];
}

// Returns 1 with bars ready to paint and 0 without. Mode 0 is the normal call; mode 1 is the
// single repeat it makes of itself from the opposite end when the store had too few bars.
int CKLineWnd::RequestBars(int mode, BYTE newRequest, int overlayNewRequest, int noRefresh)
{
    if (!m_bActive || !m_bHasCode) {
        // The count of -1 means no bars; other methods test for a count above 0 before they touch
        // a bar.
        m_nBarCount = -1;
        return 0;
    }
    const int n = RequestCount();
    DataRequestInfo slot;
    if (newRequest) {
        // The slot carries both the id being replaced and the new one. m_request keeps the new one
        // so that CancelRequest can name it later.
        slot.nPrevRequestId = m_request.nRequestId;
        slot.nRequestId = TakeRequestId();
        m_request.nRequestId = slot.nRequestId;
    }
    CKLineData& store = CData::GetInstance()->GetKLineData();
    // The sign of the count gives the direction: with n = 90 a forward request passes 90 and a
    // backward one -90.
    const bool got =
        store.GetOneKLine(m_nCodeId, m_nKLineType, static_cast<std::uint32_t>(m_nAnchorTime), m_bForward ? n : -n,
                          m_bars, slot, newRequest != 0, CustomCount(), noRefresh, m_nAlign != 0);
    if (!got || m_bars.nReturned <= 0) {
        m_nBarCount = -1;
        return 0;
    }
    m_nBarCount = m_bars.nReturned;
    m_geometry.firstShown = m_bars.nStart;

    DataRequestInfo quoteSlot;
    if (!CData::GetInstance()->GetMarketData().GetOneMarket(m_nCodeId, m_quote, quoteSlot, false)) {
        // Marks the quote as absent, so HasQuotePrice refuses it and the range stays that of the
        // bars.
        m_quote.nValid = 0;
    }

    // Suppose 90 bars are wanted forward from a time but 30 exist. The last of the 30 becomes the
    // anchor, the direction turns backward, and the second pass asks for 90 bars that end there,
    // so the window is full. Mode 1 skips this branch, so the repeat cannot repeat again.
    if (mode == 0) {
        if (m_nBarCount < n && m_nAnchorTime != 0) {
            // The store ran out of bars on the anchored side: show the bars from that end instead.
            m_nSavedAlign = m_nAlign;
            // The requested position is set aside while the second pass uses a temporary one, and
            // is put back in the mode 1 branch below.
            m_nSavedAnchorTime = m_nAnchorTime;
            m_bSavedAnchored = m_bAnchored;
            m_nAlign = 0;
            m_nAnchorTime = m_bForward ? ShownBarTime(m_nBarCount - 1) : ShownBarTime(0);
            m_bAnchored = 0;
            m_bForward = !m_bForward;
            // No new request id is taken: the second pass belongs to the request made above.
            return RequestBars(1, 0, 1, noRefresh);
        }
        // The anchor bar was already on the previous screen. Going forward it is the first bar, so
        // the start moves up by one; going backward it is the last, so a lower count is enough. A
        // lone bar is kept, or the chart would be empty.
        if (m_bAnchored && m_nBarCount > 1) {
            if (m_bForward) {
                ++m_geometry.firstShown;
            }
            --m_nBarCount;
        }
    } else {
        // Puts the requested position back, so a later call tries it again when the store may hold
        // more bars. The direction is turned once more to undo the turn made by the first pass.
        m_nAlign = m_nSavedAlign;
        m_nAnchorTime = m_nSavedAnchorTime;
        m_bAnchored = m_bSavedAnchored;
        m_bForward = !m_bForward;
    }

    // With the newest bar in view the position is no longer tied to a time, so later requests
    // follow the newest bars as they come.
    if (ShowsNewest()) {
        m_nAlign = 0;
        m_nAnchorTime = 0;
        m_bAnchored = 0;
        m_bForward = 0;
    }
    // The order matters from here: CalcPaneRange reads the widened high and low, the indicator
    // outputs and the overlay bars, so all three must be ready before it.
    WidenRangeWithQuote();
    RecalcIndicators();
    for (const auto& overlay : m_overlays) {
        // An overlay of the chart's own code sends no new request, as the main request has just
        // asked for the same code.
        RequestOverlayBars(overlay->codeId, overlay->codeId == m_nCodeId ? 0 : static_cast<BYTE>(overlayNewRequest));
    }
    for (int pane = 0; pane < kPaneCount; ++pane) {
        CalcPaneRange(pane);
    }
    // Comes last, when the first shown bar is final. When no bars came the method has returned
    // earlier and the lead is kept until a later call finds some.
    FollowLinkedWindows();
    return 1;
}

bool CKLineWnd::HasQuotePrice() const
{
    if (!m_quote.nValid || IsNoValue(m_quote.quote.fPrice)) {
        return false;
    }
    // A price that rounds to zero at four decimals, such as 0.00003, counts as no price.
    return std::fabs(RoundDecimal(4, m_quote.quote.fPrice)) > 1e-5f;
}

void CKLineWnd::WidenRangeWithQuote()
{
    if (!HasQuotePrice()) {
        return;
    }
    const float last = RoundDecimal(4, m_quote.quote.fPrice);
    // The quote may run ahead of the newest stored bar: with bars from 10 to 12 and a last price
    // of 12.5 the high becomes 12.5, so the price stays inside the pane.
    m_bars.fLowest = std::min(m_bars.fLowest, last);
    m_bars.fHighest = std::max(m_bars.fHighest, last);
}

void CKLineWnd::SetLinked(int linked)
{
    m_bLinked = linked ? 1 : 0;
    // An unlinked chart must not keep a lead it could act on when it is linked again.
    if (!m_bLinked) {
        m_bNavigated = 0;
    }
    SaveState(nullptr);
}

void CKLineWnd::FollowLinkedWindows()
{
    // Just the chart the user moved leads, which RequestAt marks; a chart that merely received
    // data does not pull the others.
    if (!m_bLinked || !m_bNavigated) {
        return;
    }
    const int firstTime = ShownBarTime(0);
    for (CKLineWnd* other : AllWindows()) {
        // Passed over are this chart, unlinked ones, those of another code, those with a long
        // period, and those already anchored at this time, which need no further request.
        if (other == this || !other->m_bLinked || !other->m_bHasCode || other->m_nCodeId != m_nCodeId ||
            other->m_nAnchorTime == firstTime || IsLongPeriod(other->m_nKLineType)) {
            continue;
        }
        // With the same period and count the other chart can have a bar at exactly this time. With
        // another period it may not, so its request goes out with the align flag set.
        const bool sameCustom = other->m_nKLineType == m_nKLineType && other->CustomCount() == CustomCount();
        other->m_nAlign = sameCustom ? 0 : 1;
        other->m_nAnchorTime = firstTime;
        other->m_bAnchored = 0;
        // The others load forward from the leader's first bar and include it, so the left edges
        // show the same time.
        other->m_bForward = 1;
        other->RequestBarsAndCrossInfo(1, 1, 0);
        other->Redraw();
    }
    // The lead ends once the others have followed; otherwise later data would pull them back to
    // this position again and again.
    m_bNavigated = 0;
}

int CKLineWnd::RequestAt(int anchorTime, int anchored, int forward)
{
    // The same position again sends nothing. The paging methods redraw in any case.
    if (anchorTime == m_nAnchorTime && anchored == m_bAnchored && forward == m_bForward) {
        return 0;
    }
    if (m_bLinked && !IsLongPeriod(m_nKLineType)) {
        // This chart takes the lead and strips it from the other linked charts of the same code,
        // so that two charts do not move each other in turn.
        m_bNavigated = 1;
        for (CKLineWnd* other : AllWindows()) {
            if (other != this && other->m_bLinked && other->m_bHasCode && other->m_nCodeId == m_nCodeId) {
                other->m_bNavigated = 0;
            }
        }
    }
    m_nAlign = 0;
    m_nAnchorTime = anchorTime;
    m_bAnchored = anchored;
    m_bForward = forward;
    return RequestBarsAndCrossInfo(1, 1, 0);
}

void CKLineWnd::ShowPreviousHalfPage()
{
    if (m_bHasCode && m_nBarCount > 0) {
        // With 90 bars shown the anchor is bar 45. The request brings it and the bars before it,
        // then drops it, so old bar 44 stands at the right edge and the left half has moved to the
        // right.
        RequestAt(ShownBarTime(m_nBarCount / 2), 1, 0);
        Redraw();
    }
}

void CKLineWnd::ShowNextHalfPage()
{
    // When the newest bar is in view there is nothing further to move to.
    if (m_bHasCode && m_nBarCount > 0 && !ShowsNewest()) {
        RequestAt(ShownBarTime(m_nBarCount / 2), 1, 1);
        Redraw();
    }
}

void CKLineWnd::ShowPreviousPage()
{
    if (m_bHasCode && m_nBarCount > 0) {
        // The first shown bar is the anchor and is dropped, so the new page ends with the bar just
        // before it and no bar appears twice.
        RequestAt(ShownBarTime(0), 1, 0);
        Redraw();
    }
}

void CKLineWnd::ShowNextPage()
{
    if (m_bHasCode && m_nBarCount > 0 && !ShowsNewest()) {
        // The new page starts with the bar after the last shown one. When too few bars follow,
        // RequestBars fills the window backward from the end.
        RequestAt(ShownBarTime(m_nBarCount - 1), 1, 1);
        Redraw();
    }
}

void CKLineWnd::UpdateData(int codeId, BYTE activeRequest)
{
    WriteRunLog(5, L"CKLineWnd::UpdateData  nID=%d, bActive=%d, m_bData=%d, m_nId=%d", codeId,
                static_cast<int>(activeRequest), m_bHasCode, m_nCodeId);
    // -1 stands for no particular code: the main bars are read again and everything is repainted.
    if (codeId == -1) {
        RequestBarsAndCrossInfo(activeRequest, 0, 0);
        Redraw();
        return;
    }
    // An update for an overlay leaves the main bars alone. Overlays take part in the range of pane
    // 0, so that is the one range to recompute.
    if (HasOverlayCode(codeId) && codeId != m_nCodeId) {
        RequestOverlayBars(codeId, activeRequest);
        if (m_bHasCode && m_nBarCount > 0) {
            CalcPaneRange(0);
        }
        Redraw();
        return;
    }
    if (!m_bHasCode || codeId != m_nCodeId) {
        return;
    }
    // The count, first time, pane ranges and rectangles are recorded before the request, which
    // overwrites what they are taken from.
    const int oldCount = m_nBarCount;
    const int oldFirstTime = oldCount > 1 ? ShownBarTime(0) : 0;
    const auto oldPanes = m_geometry.panes;
    std::vector<CRect> quoteBefore;
    CollectQuoteRects(quoteBefore);
    std::vector<CRect> marksBefore;
    CollectHighLowRects(marksBefore);
    RequestBarsAndCrossInfo(activeRequest, 1, 0);
    // The first bars after a change of code: nothing valid is on the screen yet, so a strip would
    // not do.
    if (!m_bIndicatorsComputed && m_nBarCount > 0) {
        m_bIndicatorsComputed = 1;
        Redraw();
        return;
    }
    // Ex-rights times that came after the last full repaint mark older bars as well.
    if (oldCount > 1 && m_nBarCount > 0 && ShownBarTime(0) == oldFirstTime &&
        ExRightsTimeCount() == m_nExRightsTimesPainted) {
        // Safe to narrow here because the first bar is unchanged, so older bars kept their places.
        // More than one earlier bar is needed since the strip begins at the second newest.
        InvalidateNewestBars(oldCount, oldPanes, quoteBefore, marksBefore);
    } else {
        Redraw();
    }
}

bool CKLineWnd::HasOverlayCode(int codeId) const
{
    return std::any_of(m_overlays.begin(), m_overlays.end(),
                       [codeId](const auto& overlay) { return overlay->codeId == codeId; });
}

bool CKLineWnd::ShowsCode(int codeId) const
{
    return (m_bHasCode && codeId == m_nCodeId) || HasOverlayCode(codeId);
}

bool CKLineWnd::PaneDrawsOverOlderBars(int pane) const
{
    const auto drawsOver = [](const IndicatorObject& indicator) {
        const IndicatorOutput& output = indicator.Output();
        return std::any_of(
            output.lines.begin(), output.lines.begin() + output.lineCount, [](const IndicatorLine& line) {
                // Such lines can change their course over older bars when a new bar arrives, so
                // repainting the newest bars alone would leave stale pieces behind.
                return line.rewritten != 0 || line.kind == kSeriesSegments || line.kind == kSeriesPolyline;
            });
    };
    if (pane == 0) {
        return std::any_of(m_mainIndicators.begin(), m_mainIndicators.end(),
                           [&drawsOver](const auto& indicator) { return drawsOver(*indicator); });
    }
    const IndicatorObject* indicator = PaneIndicator(pane);
    return indicator != nullptr && drawsOver(*indicator);
}

// Each shown pane is repainted as a whole or as a strip at its right end. The caller must have
// made sure that the first shown bar is the same as before.
void CKLineWnd::InvalidateNewestBars(int oldCount, const std::array<PaneGeometry, kPaneCount>& old,
                                     const std::vector<CRect>& quoteBefore, const std::vector<CRect>& marksBefore)
{
    if (!m_pScreen) {
        return;
    }
    std::vector<CRect> marksAfter;
    CollectHighLowRects(marksAfter);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        const PaneGeometry& now = m_geometry.panes[static_cast<std::size_t>(pane)];
        if (!now.shown) {
            continue;
        }
        const int decimals = GetPaneDigits(pane);
        // A hundredth of the last shown digit: with 2 decimals the tolerance is 0.0001. A smaller
        // change of range is taken as arithmetic noise; a larger one shifts the older bars too, so
        // the whole pane is repainted.
        const double tolerance = std::pow(10.0, -(decimals + 2));
        const PaneGeometry& before = old[static_cast<std::size_t>(pane)];
        ChartPaneState& state = m_paneStates[static_cast<std::size_t>(pane)];
        // The highest and lowest marks moved (a new extreme, or one that left the window): the old
        // ones stand among older bars, which a repaint of the newest bars alone leaves as they are.
        const bool marksMoved = pane == 0 && marksAfter != marksBefore;
        if (marksMoved || PaneDrawsOverOlderBars(pane) || std::fabs(now.minimum - before.minimum) > tolerance ||
            std::fabs(now.maximum - before.maximum) > tolerance) {
            const CRect whole(0, m_geometry.GetPaneTop(pane), m_geometry.width, m_geometry.GetPaneBottom(pane));
            // -1 tells the painters to draw the pane from the start, which must go with
            // invalidating the whole of it.
            state.marker = -1;
            m_pScreen->InvalidateChild(0, this, &whole);
            continue;
        }
        const int first = m_geometry.firstShown;
        // The strip starts in the middle of the second-newest old bar, where a line to the newest
        // one begins. With first = 200 and 90 old bars that is bar 288; with a bar width of 9, 4
        // pixels are added. On the right it reaches the slot after the last bar now shown, so
        // added bars are covered.
        const int left = m_geometry.IndexToX(first + oldCount - 2) + m_geometry.barWidth / 2;
        const int right = m_geometry.IndexToX(first + m_nBarCount);
        const int top = m_geometry.GetPaneDrawTop(pane);
        const CRect strip(left, top, right, top + m_geometry.GetPaneDrawHeight(pane));
        // The painters start at the second-newest bar of before, where the strip begins (the
        // first shown bar when two were shown).
        if (state.marker == -2) {
            // Just a marker of -2 takes the new start. A waiting -1 or earlier start is wider and
            // must stay, or part of its repaint would be lost.
            state.marker = oldCount - 2;
        }
        m_pScreen->InvalidateChild(0, this, &strip);
    }
    // What follows the newest price lives on layer 2: its line and tag where they were and where they
    // are now, the title values and the information window (they show the newest bar), and the
    // cross-hair labels (a new bar may come under the cursor). The rest of layer 2 stays.
    std::vector<CRect> live = quoteBefore;
    CollectQuoteRects(live);
    CollectTitleRects(live);
    CollectCrossHairLabelRects(live);
    CollectInfoWindowRect(live);
    for (const CRect& rect : live) {
        m_pScreen->InvalidateChild(2, this, &rect);
    }
}

// --- Styles -------------------------------------------------------------------------------------

void CKLineWnd::SetKLineStyle(int style)
{
    if (style < kStyleCandles || style > kStyleLowLine) {
        return;
    }
    m_nKLineStyle = style;
    // Stored twice: under the chart number and in the state block. ApplyMainState reads the first
    // and falls back on the second.
    WriteChartInt(L"KlineType", style);
    SaveState(nullptr);
    Redraw();
    if (m_pTitleWnd != nullptr) {
        m_pTitleWnd->SetLineTypeCaption(style);
    }
}

void CKLineWnd::SetCoordinateType(int type)
{
    m_geometry.coordinateType = type;
    // The range is held in the units of the coordinate type, so it must be converted anew. The
    // reverse settings below merely flip the direction and leave the range as it is.
    if (m_bHasCode && m_nBarCount > 0) {
        CalcPaneRange(0);
    }
    // Other types go into the state block alone; ApplyMainState likewise accepts just 0 and 1 from
    // the stored setting.
    if (type == kCoordinateLinear || type == kCoordinatePercent) {
        WriteChartInt(L"CoordinateType", type);
    }
    SaveState(nullptr);
    Redraw();
}

void CKLineWnd::SetCoordinateReverse(int reversed)
{
    m_geometry.reversed = reversed ? 1 : 0;
    WriteChartInt(L"CoordinateReverse", m_geometry.reversed);
    SaveState(nullptr);
    Redraw();
}

void CKLineWnd::SetFuTuCoordinateReverse(int reversed)
{
    m_geometry.subReversed = reversed ? 1 : 0;
    WriteChartInt(L"FuTuCoordinateReverse", m_geometry.subReversed);
    SaveState(nullptr);
    Redraw();
}

void CKLineWnd::SetRightSpace(int slots)
{
    if (m_nRightSpace < 0) {
        return;
    }
    MoveForRightSpace(slots);
    LayoutPanes();
    Redraw();
}

void CKLineWnd::MoveForRightSpace(int slots)
{
    const int current = m_nRightSpace;
    const int capacity = m_geometry.GetBarCapacity();
    // Room for 100 bars and 10 slots leaves 90 bars. With 100 shown, the window is requested
    // forward from bar 10, which is included because the request is not anchored, so the newest
    // bar stays in view. The space is set first since RequestCount subtracts it.
    if (current == 0 && ShowsNewest()) {
        m_nRightSpace = slots;
        const int keep = std::max(capacity - slots, 1);
        // With fewer bars than would be kept there is free room on the right already, so no space
        // is reserved.
        if (m_nBarCount < keep) {
            m_nRightSpace = 0;
            return;
        }
        RequestAt(ShownBarTime(m_nBarCount - keep), 0, 1);
    } else if (current == 0) {
        // A chart scrolled back without a right space just returns to the newest bars; the slots
        // are not taken in this call.
        RequestAt(0, 0, 0);
    } else {
        m_nRightSpace = slots;
        if (m_nBarCount <= 0) {
            return;
        }
        // Less space leaves room for more bars, so the window is filled backward from the last
        // shown one. More space drops bars on the left: from 10 to 15 slots the window starts at
        // bar 5, and at the last bar at the furthest.
        if (slots < current) {
            RequestAt(ShownBarTime(m_nBarCount - 1), 0, 0);
        } else {
            RequestAt(ShownBarTime(std::min(m_nBarCount - 1, slots - current)), 0, 1);
        }
    }
}

// --- Ranges -------------------------------------------------------------------------------------

float CKLineWnd::PriceToY(float price, int pane) const
{
    // Percent values are measured from the open of the first shown bar, so the same price may give
    // another height after scrolling. Without bars the base is 0.
    const float base = m_nBarCount > 0 ? ShownBar(0).open : 0.0f;
    return static_cast<float>(
        m_geometry.ValueToY(static_cast<float>(m_geometry.PriceToValue(price, pane, base)), pane));
}

double CKLineWnd::YToPrice(int y) const
{
    // Must use the same base as PriceToY, or a position turned into a price would not lead back to
    // the same height. It serves the main pane alone.
    const float base = m_nBarCount > 0 ? ShownBar(0).open : 0.0f;
    return m_geometry.ValueToPrice(m_geometry.YToValue(y, 0), 0, base);
}

void CKLineWnd::InvalidateTradeLines()
{
    if (m_pScreen) {
        // Layer 0, which Redraw repaints, is left alone, so moving a trade line does not redraw
        // the bars.
        m_pScreen->InvalidateChild(1, this);
        m_pScreen->InvalidateChild(2, this);
    }
}

bool CKLineWnd::HasStickFromZero(const IndicatorOutput& output)
{
    // Sticks, LINESTICK and COLORSTICK are drawn from 0: the pane's range takes it in.
    return std::any_of(output.lines.begin(), output.lines.begin() + output.lineCount, [](const auto& line) {
        return line.drawStyle == 1 || line.drawStyle == 4 || line.drawStyle == 6;
    });
}

void CKLineWnd::CalcPaneRange(int pane)
{
    PaneGeometry& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
    // A hidden pane keeps its old range, so a pane must be shown before its range is computed.
    if (!geometry.shown || m_nBarCount <= 0) {
        return;
    }
    const float base = ShownBar(0).open;
    auto widen = [&geometry](double value) {
        geometry.minimum = std::min(geometry.minimum, value);
        geometry.maximum = std::max(geometry.maximum, value);
    };
    if (pane == 0) {
        // The bars' low and high already include the newest quote through WidenRangeWithQuote.
        geometry.minimum = m_geometry.PriceToValue(m_bars.fLowest, 0, base);
        geometry.maximum = m_geometry.PriceToValue(m_bars.fHighest, 0, base);
        for (const auto& indicator : m_mainIndicators) {
            const IndicatorOutput& output = indicator->Output();
            // With overlays present the main indicators no longer widen the range; the bars and
            // the overlays alone decide it.
            if (m_overlays.empty() && output.lineCount > 0 && output.hasRange) {
                widen(m_geometry.PriceToValue(static_cast<float>(output.minimum), 0, base));
                widen(m_geometry.PriceToValue(static_cast<float>(output.maximum), 0, base));
                if (HasStickFromZero(output)) {
                    widen(m_geometry.PriceToValue(0.0f, 0, base));
                }
            }
        }
        for (const auto& overlay : m_overlays) {
            if (overlay->barCount > 0) {
                // Each overlay is measured from its own base, so codes with very different prices
                // can share the pane in percent.
                const float overlayBase = OverlayPercentBase(*overlay);
                widen(m_geometry.PriceToValue(overlay->bars.fLowest, 0, overlayBase));
                widen(m_geometry.PriceToValue(overlay->bars.fHighest, 0, overlayBase));
            }
        }
    } else {
        const IndicatorObject* indicator = PaneIndicator(pane);
        const IndicatorOutput* output = indicator ? &indicator->Output() : nullptr;
        if (output && output->lineCount > 0 && output->hasRange) {
            geometry.minimum = output->minimum;
            geometry.maximum = output->maximum;
            // Just the two ends of the list are taken, so the lowest and highest levels must stand
            // there.
            if (const std::vector<double> levels = PaneLevels(pane); !levels.empty()) {
                widen(levels.front());
                widen(levels.back());
            }
            if (HasStickFromZero(*output)) {
                widen(0.0);
            }
        } else if (indicator && indicator->Name() == L"VOL") {
            // While the formula has no output the range comes from the bars themselves, with 0 at
            // the bottom where the columns stand.
            geometry.minimum = 0.0;
            geometry.maximum = m_bars.fHighestVolume;
        } else if (indicator && indicator->Name() == L"AMOUNT") {
            geometry.minimum = 0.0;
            geometry.maximum = m_bars.fHighestAmount;
        } else {
            // No indicator or no result gives an empty range of 0 to 0.
            geometry.minimum = geometry.maximum = 0.0;
        }
    }
    // Rounded before the grid is computed, so that the grid lines fit the range the pane is drawn
    // with.
    RoundRangeToDecimals(geometry.minimum, geometry.maximum, GetPaneDigits(pane));
    if (pane == 0) {
        const ValueGrid grid = ComputeMainGrid(geometry.minimum, geometry.maximum, geometry.height);
        ChartPaneState& state = m_paneStates[0];
        state.gridLineCount = grid.lineCount;
        state.firstGridValue = grid.firstValue;
        state.gridStep = grid.step;
    }
}

// --- Panes and layout ---------------------------------------------------------------------------

void CKLineWnd::OnSize(int width, int height)
{
    // A change of height leaves the number of bars that fit as it is. After a change of width this
    // method sends no request itself; it sets a flag for it.
    const bool widthChanged = width != m_geometry.width;
    m_geometry.width = width;
    m_geometry.height = height;
    LayoutPanes();
    if (m_bHasCode && widthChanged) {
        m_bRefetchAfterResize = 1;
    }
    for (ChartPaneState& state : m_paneStates) {
        state.marker = -1;
    }
    const int capacity = m_geometry.GetBarCapacity();
    // Leaves room for at least one bar: with a capacity of 20 a right space of 25 is cut to 19.
    if (capacity > 1 && capacity - m_nRightSpace < 1) {
        m_nRightSpace = capacity - 1;
    }
}

void CKLineWnd::LayoutPanes()
{
    // The splitters take their positions and limits from the geometry, so it is recalculated
    // first.
    m_geometry.RecalcLayout();
    PlaceSplitters();
}

void CKLineWnd::PlaceSplitters()
{
    if (!m_pScreen) {
        return;
    }
    for (int pane = 1; pane < kPaneCount; ++pane) {
        const PaneGeometry& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
        CVirtualSplitterWnd& splitter = m_splitters[static_cast<std::size_t>(pane - 1)];
        if (geometry.shown) {
            m_pScreen->MoveChild(&splitter, 0, geometry.splitterY, m_geometry.width, geometry.splitterY + 1);
            // The limits depend on the neighbouring panes, so they are set again at each placing.
            const SplitterLimits limits = m_geometry.GetSplitterLimits(pane);
            splitter.m_nMinimum = limits.minimum;
            splitter.m_nMaximum = limits.maximum;
        }
    }
}

void CKLineWnd::OnSplitterMoved(int splitterId)
{
    // The id is used as an index below, so one outside the indicator panes is refused.
    if (splitterId < 1 || splitterId >= kPaneCount || !m_pScreen) {
        return;
    }
    const CRect rect = m_pScreen->GetChildRect(&m_splitters[static_cast<std::size_t>(splitterId - 1)]);
    m_geometry.MoveSplitter(splitterId, rect.top);
    SaveState(nullptr);
    // The divider stays where it was dropped: the panes' heights are taken from it, not laid out
    // again from their weights.
    PlaceSplitters();
    // The grid of the main pane depends on its height, so the ranges are computed again after the
    // move.
    for (int pane = 0; pane < kPaneCount; ++pane) {
        CalcPaneRange(pane);
    }
    Redraw();
}

void CKLineWnd::ShowPane(int pane, int shown)
{
    PaneGeometry& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
    // Compared as yes or no, so that another nonzero value does not count as a change.
    if ((geometry.shown != 0) == (shown != 0)) {
        return;
    }
    geometry.shown = shown ? 1 : 0;
    SaveState(nullptr);
    if (pane > 0 && m_pScreen) {
        m_pScreen->ShowChild(&m_splitters[static_cast<std::size_t>(pane - 1)], geometry.shown);
    }
    // The selection, the selected overlay and the active pane must not stay on a pane that is no
    // longer on the screen.
    if (!shown && m_nSelectedPane == pane) {
        ClearSelection();
    }
    if (!shown && pane == 0) {
        m_pSelectedOverlay = nullptr;
    }
    if (!shown && m_nActivePane == pane) {
        m_nActivePane = m_geometry.FirstShownIndicatorPane();
    }
    // Neither computes the indicator nor redraws. RecalcIndicators skips hidden panes, so a caller
    // that shows one must compute it, as SetIndicator does.
    LayoutPanes();
}

void CKLineWnd::ZoomIn()
{
    // Zooming in stops at the widest bar, or when fewer than 11 bars fit.
    if (!m_bHasCode || m_geometry.barWidth >= kMaxBarWidth || m_geometry.GetBarCapacity() < 11) {
        return;
    }
    m_geometry.barWidth = KLineGeometry::ZoomedBarWidth(m_geometry.barWidth, true);
    SaveState(nullptr);
    // Another number of bars fits now, so they are requested again from the same anchor.
    RequestBarsAndCrossInfo(1, 1, 1);
    Redraw();
}

void CKLineWnd::ZoomOut()
{
    if (!m_bHasCode || m_geometry.barWidth <= kMinBarWidth) {
        return;
    }
    m_geometry.barWidth = KLineGeometry::ZoomedBarWidth(m_geometry.barWidth, false);
    SaveState(nullptr);
    RequestBarsAndCrossInfo(1, 1, 1);
    Redraw();
}

// --- Indicators ---------------------------------------------------------------------------------

IndicatorObject* CKLineWnd::PaneIndicator(int pane) const
{
    if (pane < 1 || pane >= kPaneCount) {
        return nullptr;
    }
    IndicatorObject* indicator = m_paneIndicators[static_cast<std::size_t>(pane - 1)].get();
    // Returns null for the main pane, a number out of range and a slot with an empty name, so
    // callers need just one test.
    return indicator && !indicator->Name().IsEmpty() ? indicator : nullptr;
}

const IndicatorObject* CKLineWnd::GetPaneIndicator(int pane) const
{
    return PaneIndicator(pane);
}

void CKLineWnd::ComputeIndicator(IndicatorObject& indicator)
{
    // Cleared before the test, so that without bars no lines of an earlier window remain.
    indicator.ClearLines();
    if (m_nBarCount <= 0) {
        return;
    }
    // The formula sees the bars from at most the store's lead before the first shown one, as an
    // array of its own (its lines are indexed from m_nIndicatorBase), so a window over a long
    // history costs the same as one over a short history.
    const int first = m_geometry.firstShown;
    // Were the lead 300 bars, a window of 90 starting at index 1000 would give base 700, and the
    // formula would be asked for bars 300 to 389 of its array. The other limit keeps it from
    // reading bars the store has not filled.
    m_nIndicatorBase = std::max(m_bars.nFirstFilled, first - CKLineData::kIndicatorLeadBars);
    CData::GetInstance()->GetKLineData().CalcFormula(indicator.Name(), m_bars.bars.data() + m_nIndicatorBase,
                                                     m_nKLineType, first - m_nIndicatorBase,
                                                     first + m_nBarCount - 1 - m_nIndicatorBase, 0, indicator.Output());
}

void CKLineWnd::RecalcIndicators()
{
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            if (IndicatorObject* indicator = PaneIndicator(pane)) {
                ComputeIndicator(*indicator);
            }
        }
    }
    for (auto& indicator : m_mainIndicators) {
        ComputeIndicator(*indicator);
    }
}

void CKLineWnd::OnIndicatorsChanged()
{
    // Until the account's library is read the store cannot tell which choices still exist, and a
    // chart of a user no longer logged in (a page left hidden by a relogin) checks nothing against
    // the next user's library: either keeps its indicators and stores nothing (a short list would be
    // stored over the account's own).
    if (CData::GetInstance()->GetKLineData().IsFormulaLibraryPending() || !m_settingsOwner.IsCurrentUser()) {
        Redraw();
        return;
    }
    if (m_bHasCode && m_nBarCount > 0) {
        pxr9::marketdata::FormulaLists& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
        for (int pane = 1; pane < kPaneCount; ++pane) {
            IndicatorObject* indicator = PaneIndicator(pane);
            if (!m_geometry.panes[static_cast<std::size_t>(pane)].shown || indicator == nullptr) {
                continue;
            }
            if (formulas.GetFormula(indicator->Name()) != nullptr) {
                ComputeIndicator(*indicator);
            } else {
                // The formula is gone from the library, so its pane is hidden.
                ShowPane(pane, 0);
            }
        }
        const auto removed = std::erase_if(m_mainIndicators, [this, &formulas](const auto& indicator) {
            if (formulas.GetFormula(indicator->Name()) != nullptr) {
                ComputeIndicator(*indicator);
                return false;
            }
            // The selection may point at this object, which is destroyed as soon as the predicate
            // returns true.
            ForgetMainSelection(indicator.get());
            return true;
        });
        if (removed != 0) {
            SaveState(nullptr);
            SaveMainIndicators();
        }
        for (int pane = 0; pane < kPaneCount; ++pane) {
            CalcPaneRange(pane);
        }
    }
    Redraw();
}

void CKLineWnd::SetIndicator(int pane, const CString& name)
{
    if (pane < 1 || pane >= kPaneCount) {
        return;
    }
    // The selection belongs to the indicator that is about to be replaced, so it is cleared first.
    if (m_nSelectedPane == pane) {
        ClearSelection();
    }
    m_paneIndicators[static_cast<std::size_t>(pane - 1)] = std::make_unique<IndicatorObject>(name);
    CUserUsageHabit::GetInstance()->SetSubChartIndicator(0, m_nChartNumber, pane, name);
    // An empty name hides the pane. This comes before the range below, which is not computed for a
    // hidden pane.
    ShowPane(pane, name.IsEmpty() ? 0 : 1);
    if (m_bHasCode && m_nBarCount > 0) {
        if (IndicatorObject* indicator = PaneIndicator(pane)) {
            ComputeIndicator(*indicator);
        }
        CalcPaneRange(pane);
    }
    SaveState(nullptr);
    Redraw();
    UpdateIndicatorBar();
}

void CKLineWnd::AddMainIndicator(const CString& name)
{
    const bool present = std::any_of(m_mainIndicators.begin(), m_mainIndicators.end(),
                                     [&name](const auto& indicator) { return indicator->Name() == name; });
    if (present || name.IsEmpty()) {
        return;
    }
    // Without the overlay setting the new indicator replaces those on the main pane. The selection
    // is dropped before the objects it may point to are destroyed.
    if (!m_bIndicatorOverlay) {
        ForgetMainSelection(nullptr);
        m_mainIndicators.clear();
    }
    m_mainIndicators.push_back(std::make_unique<IndicatorObject>(name));
    // Computed first, because the range is widened by its output.
    ComputeIndicator(*m_mainIndicators.back());
    CalcPaneRange(0);
    SaveMainIndicators();
    SaveState(nullptr);
    Redraw();
    UpdateIndicatorBar();
}

void CKLineWnd::RemoveMainIndicator(const CString& name)
{
    const auto removed = std::erase_if(m_mainIndicators, [this, &name](const auto& indicator) {
        if (indicator->Name() != name) {
            return false;
        }
        ForgetMainSelection(indicator.get());
        return true;
    });
    if (removed == 0) {
        return;
    }
    CalcPaneRange(0);
    SaveMainIndicators();
    SaveState(nullptr);
    Redraw();
    UpdateIndicatorBar();
}

void CKLineWnd::LoadMainIndicators()
{
    ForgetMainSelection(nullptr);
    m_mainIndicators.clear();
    // Records whose choices these are; OnIndicatorsChanged compares this with the current user
    // before it drops or stores anything.
    m_settingsOwner.TakeCurrentUser();
    const CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    if (!habits.HasMainChartIndicator(m_nChartNumber)) {
        // A chart that was never set up shows the moving averages, whether it starts afresh or its
        // page is restored from a stored layout (a relogin in the same frame).
        m_mainIndicators.push_back(std::make_unique<IndicatorObject>(CString(kDefaultMainIndicator)));
        return;
    }
    // An empty saved text skips the loop, so the chart then shows no main indicator instead of the
    // default one.
    const CString saved = habits.GetMainChartIndicator(m_nChartNumber);
    std::wstring_view rest(saved.GetString(), static_cast<std::size_t>(saved.GetLength()));
    const std::wstring_view separator(kIndicatorSeparator);
    while (!rest.empty()) {
        // For "MA:::VOL" the separator is found at 2, which gives "MA", and the rest starts at 5.
        // In "VOL" none is found, so the name is the whole rest and the loop ends.
        const std::size_t end = rest.find(separator);
        const CString name(std::wstring(rest.substr(0, end)).c_str());
        if (FormulaExists(name)) { // a formula removed since is left out
            m_mainIndicators.push_back(std::make_unique<IndicatorObject>(name));
        }
        rest = end == std::wstring_view::npos ? std::wstring_view() : rest.substr(end + separator.size());
    }
}

bool CKLineWnd::FormulaExists(const CString& name)
{
    return CData::GetInstance()->GetKLineData().KeepsIndicatorChoice(name);
}

void CKLineWnd::SaveMainIndicators() const
{
    CString joined;
    for (const auto& indicator : m_mainIndicators) {
        if (!joined.IsEmpty()) {
            joined += kIndicatorSeparator;
        }
        joined += indicator->Name();
    }
    CUserUsageHabit::GetInstance()->SetMainChartIndicator(m_nChartNumber, joined);
}

void CKLineWnd::LoadPaneIndicators()
{
    // Only the names: which panes show is the page's pane count.
    m_settingsOwner.TakeCurrentUser();
    const CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    for (int pane = 1; pane < kPaneCount; ++pane) {
        // A pane with nothing saved, or whose formula is not kept, retains the indicator it has.
        if (!habits.HasSavedSubChartIndicator(0, m_nChartNumber, pane)) {
            continue;
        }
        const CString name = habits.GetSubChartIndicator(0, m_nChartNumber, pane);
        if (!FormulaExists(name)) {
            continue;
        }
        if (m_nSelectedPane == pane) {
            ClearSelection();
        }
        m_paneIndicators[static_cast<std::size_t>(pane - 1)] = std::make_unique<IndicatorObject>(name);
    }
}

void CKLineWnd::GiveDefaultPaneIndicator()
{
    // MACD while the trader keeps it among the shown formulas, else the first shown pane formula.
    CKLineData& klines = CData::GetInstance()->GetKLineData();
    if (klines.IsFormulaLibraryPending()) {
        // Checked against the library once it is read.
        m_paneIndicators[0] = std::make_unique<IndicatorObject>(CString(kDefaultPaneIndicator));
        m_geometry.panes[1].shown = 1;
        return;
    }
    pxr9::marketdata::FormulaLists& formulas = klines.GetFormulas();
    const CFormularContent* formula = formulas.GetFormula(kDefaultPaneIndicator);
    if (formula == nullptr || formula->m_fixed.common == 0) {
        formula = formulas.GetFirstFlaggedFormula();
    }
    // With no formula to offer, pane 1 stays hidden, as LoadState left it.
    if (formula == nullptr) {
        return;
    }
    m_paneIndicators[0] = std::make_unique<IndicatorObject>(formula->m_name);
    m_geometry.panes[1].shown = 1;
}

// --- Saved state --------------------------------------------------------------------------------

KLineStateContent CKLineWnd::StateContent() const
{
    // Both the size and the block are made from this one snapshot, so they agree as long as the
    // chart does not change in between.
    KLineStateContent content;
    KLineMainStateRecord& main = content.main;
    main.klineType = m_nKLineType;
    main.barWidth = m_geometry.barWidth;
    main.barStyle = m_nKLineStyle;
    main.reversed = m_geometry.reversed;
    main.subReversed = m_geometry.subReversed;
    main.coordinateType = m_geometry.coordinateType;
    main.indicatorOverlay = m_bIndicatorOverlay;
    main.crossHair = m_bCrossHair;
    main.minutesCount = m_nMinutesCount;
    main.hoursCount = m_nHoursCount;
    main.daysCount = m_nDaysCount;
    main.linked = m_bLinked;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        const PaneGeometry& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
        content.panes[static_cast<std::size_t>(pane)] = PaneStateRecord{pane, geometry.shown, geometry.weight, {}};
    }
    for (const auto& indicator : m_mainIndicators) {
        content.mainIndicators.push_back(indicator->Name());
    }
    for (int pane = 1; pane < kPaneCount; ++pane) {
        // Read straight from the slot, so an empty name is stored as such.
        const IndicatorObject* indicator = m_paneIndicators[static_cast<std::size_t>(pane - 1)].get();
        content.paneIndicators[static_cast<std::size_t>(pane - 1)] = indicator ? indicator->Name() : CString();
    }
    for (const auto& overlay : m_overlays) {
        content.overlays.push_back(overlay->codeId);
    }
    content.drawnLines = m_drawTools.CollectLines();
    return content;
}

int CKLineWnd::GetStateSize(int full) const
{
    return GetStateBlockSize(StateContent(), full != 0);
}

void CKLineWnd::SaveState(std::uint8_t* buffer)
{
    // The caller's buffer must hold the bytes that GetStateSize reports for the full block;
    // nothing is checked here. Without a buffer the short block replaces the last state shared by
    // the charts.
    if (buffer) {
        const auto block = WriteStateBlock(StateContent(), true);
        std::memcpy(buffer, block.data(), block.size());
        return;
    }
    LastState() = WriteStateBlock(StateContent(), false);
}

const std::vector<std::uint8_t>& CKLineWnd::GetLastState()
{
    return LastState();
}

void CKLineWnd::ClearLastState()
{
    LastState().clear();
}

void CKLineWnd::ApplyMainState(const KLineMainStateRecord& main)
{
    m_nKLineType = main.klineType;
    // An even width is raised by one, 8 to 9, so that a bar has a middle pixel with equal sides.
    // The limits are applied afterwards.
    int width = main.barWidth % 2 == 0 ? main.barWidth + 1 : main.barWidth;
    m_geometry.barWidth = std::clamp(width, kMinBarWidth, kMaxBarWidth);
    // The value stored under the chart number goes before the one in the record. If it is out of
    // range, the record's value is used, clamped.
    int style = ReadChartInt(L"KlineType", main.barStyle);
    m_nKLineStyle = style >= 0 && style <= kStyleLowLine ? style : std::clamp(main.barStyle, 0, 6);
    if (m_pTitleWnd != nullptr) {
        m_pTitleWnd->SetLineTypeCaption(m_nKLineStyle);
    }
    m_geometry.reversed = ReadChartInt(L"CoordinateReverse", main.reversed) ? 1 : 0;
    m_geometry.subReversed = ReadChartInt(L"FuTuCoordinateReverse", main.subReversed) ? 1 : 0;
    const int coordinate = ReadChartInt(L"CoordinateType", main.coordinateType);
    // The stored setting may be 0 or 1, while the record may also carry 2.
    m_geometry.coordinateType = coordinate >= 0 && coordinate < 2 ? coordinate : std::clamp(main.coordinateType, 0, 2);
    m_bIndicatorOverlay = ReadChartInt(L"ZhiBiaoOverlay", main.indicatorOverlay) ? 1 : 0;
    m_bCrossHair = main.crossHair ? 1 : 0;
    m_nMinutesCount = main.minutesCount;
    m_nHoursCount = main.hoursCount;
    m_nDaysCount = main.daysCount;
    m_bLinked = main.linked ? 1 : 0;
}

void CKLineWnd::ApplyDefaultState()
{
    const auto& counts = CConfig::GetInstance()->m_nCustomPeriodCounts;
    KLineMainStateRecord main;
    main.minutesCount = counts[0];
    main.daysCount = counts[1];
    main.hoursCount = counts[2];
    ApplyMainState(main);
    LoadMainIndicators();
}

void CKLineWnd::LoadState(const std::uint8_t* block, int size)
{
    // Every reading starts from the default layout: main pane, pane 1 with the default indicator.
    m_geometry.panes[0].shown = 1;
    m_geometry.panes[0].weight = kMainPaneWeight;
    for (int pane = 1; pane < kPaneCount; ++pane) {
        m_geometry.panes[static_cast<std::size_t>(pane)].shown = 0;
        m_geometry.panes[static_cast<std::size_t>(pane)].weight = kIndicatorPaneWeight;
    }
    const std::vector<std::uint8_t>& last = LastState();
    std::span<const std::uint8_t> bytes;
    // A block passed in goes before the last state; with neither, the span stays empty and the
    // defaults apply.
    if (block && size > 0) {
        bytes = std::span<const std::uint8_t>(block, static_cast<std::size_t>(size));
    } else if (!last.empty()) {
        // The span merely refers to the shared bytes, so they must be parsed before a
        // SaveState(nullptr) replaces them.
        bytes = last;
    }
    if (bytes.empty()) {
        ApplyDefaultState();
        GiveDefaultPaneIndicator();
        // Stores the defaults as the last state, so the next chart starts from the same layout.
        SaveState(nullptr);
    } else {
        const auto& counts = CConfig::GetInstance()->m_nCustomPeriodCounts;
        // Carries the configured custom counts into the parsing, and serves as a whole when the
        // block has no main record.
        KLineMainStateRecord defaults;
        defaults.minutesCount = counts[0];
        defaults.daysCount = counts[1];
        defaults.hoursCount = counts[2];
        const ParsedKLineState parsed = ReadStateBlock(bytes, defaults);
        // Damage is logged but does not stop the loading: what could be parsed is still applied.
        if (parsed.damaged) {
            WriteRunLog(1, L"CKLineWnd::LoadState damaged state block, %d bytes", static_cast<int>(bytes.size()));
        }
        // The pane records are not read back: every reading keeps the default layout set above
        // (which panes show and their weights come from the page's pane count afterwards).
        ApplyMainState(parsed.main.value_or(defaults));
        GiveDefaultPaneIndicator();
        // Main indicators come from the user's saved settings, not from the block; overlays and
        // drawn lines come from the block.
        LoadMainIndicators();
        TakeSavedOverlays(parsed.overlays);
        m_drawTools.RestoreLines(parsed.drawnLines);
    }
    for (int pane = 1; pane < kPaneCount && m_pScreen; ++pane) {
        m_pScreen->ShowChild(&m_splitters[static_cast<std::size_t>(pane - 1)],
                             m_geometry.panes[static_cast<std::size_t>(pane)].shown);
    }
    m_nActivePane = m_geometry.FirstShownIndicatorPane();
    LayoutPanes();
}

void CKLineWnd::RestoreState(const std::uint8_t* block, int size)
{
    // The selection goes first, because the indicators it may refer to are destroyed next.
    ClearSelection();
    m_mainIndicators.clear();
    LoadState(block, size);
    SaveState(nullptr);
}

void CKLineWnd::ApplyTheme()
{
    const COLORREF splitterColour = CConfig::GetInstance()->IsWhiteStyle() ? RGB(26, 26, 26) : RGB(255, 255, 255);
    for (CVirtualSplitterWnd& splitter : m_splitters) {
        splitter.m_crDrag = splitterColour;
    }
    SetPalette(LoadChartPalette());
}

void CKLineWnd::SetPalette(const ChartPalette& palette)
{
    m_palette = palette;
    // A font object must be released before another font can be created in it.
    m_titleFont.DeleteObject();
    m_titleFont.CreateFontIndirect(&m_palette.titleFont);
    m_geometry.axisOnRight = palette.axisOnRight;
    m_geometry.rightEdgeLabel = palette.rightEdgeLabel;
    // The side of the axis and the edge label affect the layout, so the panes are laid out again
    // before the redraw.
    LayoutPanes();
    Redraw();
}

std::size_t CKLineWnd::ExRightsTimeCount() const
{
    std::vector<std::uint32_t> times;
    // Gives 0 without a code or when the store has no times for it. UpdateData compares this count
    // with the one of the last full repaint.
    return m_bHasCode && CData::GetInstance()->GetKLineData().GetMarkedBarTimes(m_nCodeId, times) ? times.size() : 0;
}

void CKLineWnd::Redraw()
{
    // Remembered at each full repaint, so UpdateData notices times that arrived later and repaints
    // the older bars too.
    m_nExRightsTimesPainted = ExRightsTimeCount();
    for (ChartPaneState& state : m_paneStates) {
        // A start index left by a partial repaint would make the painters skip the older bars.
        state.marker = -1;
    }
    if (m_pScreen) {
        m_pScreen->InvalidateChild(0, this);
    }
}
