// CTickWnd: the window, its panes and layout, paging, zoom and the right blank.

#include "charts/intraday/TickWnd.h"

#include "charts/widgets/ZhiBiaoSwitchWnd.h"
#include "foundation/ChartSwitches.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/TradeSide.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kDigitsUnknown = 3;
constexpr COLORREF kDarkSplitter = RGB(255, 255, 255);
constexpr COLORREF kLightSplitter = RGB(26, 26, 26);
const wchar_t* const kDefaultIndicator = L"MACD";

} // namespace

CTickWnd::CTickWnd()
{
    m_buffer.ticks.resize(kInitialBufferTicks, TickItem{});
    // Every slot gets an object with an empty name, so PaneIndicator can dereference panes 1 to 4
    // before any of them is given an indicator.
    for (auto& indicator : m_indicators) {
        indicator = std::make_unique<IndicatorObject>(CString());
    }
    RestoreDefaults();
}

CTickWnd::~CTickWnd()
{
    CancelRequest();
}

// The cancel call names the code as well as the request, so this has to run while m_nCodeId is
// still the code the request was made for. If the dictionary does not know the code, the request
// id is kept; after a cancel it is 0, which makes a second call do nothing.
void CTickWnd::CancelRequest()
{
    if (!m_bCodeSet || m_request.nRequestId == 0) {
        return;
    }
    CodeInfo code;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, code)) {
        return;
    }
    WriteRunLog(3, L"REQ Cancel, ID:%d, CodeID:%d.", m_request.nRequestId, m_nCodeId);
    CancelDataRequest(m_request.nRequestId, code.CategoryKey(), m_nCodeId);
    m_request.nRequestId = 0;
}

// Shows panes 0 and 1 and hides the rest. Only pane 1's indicator is reset; panes 2 to 4 keep the
// objects they have.
void CTickWnd::RestoreDefaults()
{
    m_geometry.pixelsPerTick = 1.0;
    m_bCrossHair = 0;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        pxr9::intraday::TickPane& p = m_geometry.panes[static_cast<std::size_t>(pane)];
        p.shown = pane <= 1 ? 1 : 0;
        p.weight = pane == 0 ? Geometry::kMainWeight : Geometry::kSubWeight;
    }
    RenameIndicator(1, kDefaultIndicator);
}

void CTickWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    // Set first, because RecalcLayout, UpdateSplitters and PlaceSplitters leave the child windows
    // alone while there is no screen.
    m_pScreen = pScreen;
    m_geometry.width = width;
    m_geometry.height = height;
    m_bActive = 0;
    m_bCodeSet = 0;
    m_request = DataRequestInfo{};
    m_bLButtonDown = 0;
    for (int pane = 1; pane < kPaneCount; ++pane) {
        CVirtualSplitterWnd& splitter = m_splitters[static_cast<std::size_t>(pane)];
        splitter.m_nOrientation = CVirtualSplitterWnd::kMovesVertically;
        // The id equals the pane number, which OnSplitterMoved uses directly as the index into
        // m_splitters and as the pane whose separator moved.
        splitter.m_nSplitterId = pane;
        splitter.m_pHandler = this;
        m_pScreen->AddChild(&splitter, this, FALSE, CRect(0, 0, 0, 0));
    }
    ApplyTheme();
    RestoreLastState();
    // Chosen after the last state is restored, since that state can change which panes are shown.
    m_nActivePane = FirstShownIndicatorPane();
    m_bResizePending = 0;
    m_pScreen->SetChildTimer(this, kRefreshTimer, kRefreshPeriodMs);
    MeasureAxisTextWidth();
    UpdateSplitters();
    RecalcLayout();
}

// Returns -1 when none of panes 1 to 4 is shown; GetActivePaneIndicator then answers with an empty
// name.
int CTickWnd::FirstShownIndicatorPane() const
{
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            return pane;
        }
    }
    return -1;
}

void CTickWnd::ApplyTheme()
{
    m_palette = pxr9::intraday::LoadIntradayPalette();
    ApplyAxisPlacement();
    const COLORREF colour = CConfig::GetInstance()->IsWhiteStyle() ? kLightSplitter : kDarkSplitter;
    for (CVirtualSplitterWnd& splitter : m_splitters) {
        splitter.m_crDrag = colour;
    }
    RefreshLineColours();
}

void CTickWnd::ApplyAxisPlacement()
{
    const bool axisOnRight = IsChartSwitchOn(pxr9::foundation::ChartSwitch::AxisOnRight);
    const bool outerTags = IsChartSwitchOn(pxr9::foundation::ChartSwitch::OuterPriceTags);
    // Written before the early return: ApplyTheme has just replaced the whole palette, so the flag
    // must be set again even when the geometry already has the same placement.
    m_palette.axisOnRight = axisOnRight;
    if (axisOnRight == m_geometry.axisOnRight && outerTags == m_geometry.outerTags) {
        return;
    }
    m_geometry.axisOnRight = axisOnRight;
    m_geometry.outerTags = outerTags;
    RecalcLayout();
    // The plot holds another number of ticks: the timer asks for them as after a resize.
    if (m_bCodeSet) {
        m_bResizePending = 1;
    }
}

void CTickWnd::UpdateSplitters()
{
    if (m_pScreen == nullptr) {
        return;
    }
    for (int pane = 1; pane < kPaneCount; ++pane) {
        m_pScreen->ShowChild(&m_splitters[static_cast<std::size_t>(pane)],
                             m_geometry.panes[static_cast<std::size_t>(pane)].shown);
    }
}

void CTickWnd::RecalcLayout()
{
    // The geometry is computed even without a screen. The splitters follow it because they are
    // placed from the separator positions it has just set.
    m_geometry.RecalcLayout();
    if (m_pScreen == nullptr) {
        return;
    }
    RebuildLegends(-1, true);
    PlaceSplitters();
}

void CTickWnd::PlaceSplitters()
{
    if (m_pScreen == nullptr) {
        return;
    }
    for (int pane = 1; pane < kPaneCount; ++pane) {
        const pxr9::intraday::TickPane& p = m_geometry.panes[static_cast<std::size_t>(pane)];
        if (!p.shown) {
            continue;
        }
        CVirtualSplitterWnd& splitter = m_splitters[static_cast<std::size_t>(pane)];
        m_pScreen->MoveChild(&splitter, 0, p.separatorY, m_geometry.width, p.separatorY + 1);
        const Geometry::SplitterLimits limits = m_geometry.GetSplitterLimits(pane);
        // The drag limits come from the current geometry, so they are refreshed with each placing;
        // moving one separator would otherwise leave the other splitters with old limits.
        splitter.m_nMinimum = limits.up;
        splitter.m_nMaximum = limits.down;
    }
}

void CTickWnd::OnSplitterMoved(int splitterId)
{
    if (splitterId < 1 || splitterId >= kPaneCount || m_pScreen == nullptr) {
        return;
    }
    const int newTop = m_pScreen->GetChildRect(&m_splitters[static_cast<std::size_t>(splitterId)]).top;
    // The separator stays where it was dropped: no layout from the weights again.
    if (!m_geometry.MoveSeparator(splitterId, newTop)) {
        return;
    }
    SaveState();
    PlaceSplitters();
    RebuildLegends(-1, true);
    Redraw();
}

void CTickWnd::OnSize(int width, int height)
{
    const bool widthChanged = width != m_geometry.width;
    m_geometry.width = width;
    m_geometry.height = height;
    RecalcLayout();
    // A new width changes how many ticks fit, but the request waits for the timer, so a run of
    // size changes within one 500 ms period costs a single request. A change of height alone needs
    // only the layout.
    if (m_bCodeSet && widthChanged) {
        m_bResizePending = 1;
    }
    const int slots = m_geometry.GetSlotCount();
    // Keeps room for ticks beside the blank: with 15 slots, a blank of 20 becomes 13 and leaves
    // two slots. The test for more than one slot keeps the result from going below 0.
    if (slots > 1 && m_nRightBlank >= slots) {
        m_nRightBlank = slots - 2;
    }
}

void CTickWnd::OnTimer(UINT timerId)
{
    if (timerId != kRefreshTimer || !m_bResizePending) {
        return;
    }
    m_bResizePending = 0;
    AfterRequest(RequestData(false, true));
}

// `changed` decides only whether the info texts are rebuilt; the repaint happens either way.
void CTickWnd::AfterRequest(bool changed)
{
    if (changed) {
        UpdateInfoText();
    }
    Redraw();
}

void CTickWnd::Redraw()
{
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
        m_pScreen->InvalidateChild(2, this);
    }
}

// --- What the page calls -----------------------------------------------------------------------------

void CTickWnd::SetActive(int active)
{
    m_bActive = active;
    // Activating requests anew, because deactivating cancels the outstanding request. Without a
    // code there is nothing to ask for, so only the repaint remains.
    if (active && m_bCodeSet) {
        AfterRequest(RequestData(false, true));
        return;
    }
    if (!active) {
        CancelRequest();
    }
    Redraw();
}

void CTickWnd::SetDrawLineTools(const pxr9::drawing::PaneDrawTools::Tools* tools)
{
    if (tools != nullptr) {
        m_drawTools.Attach(*tools);
    } else {
        m_drawTools.Detach();
    }
}

void CTickWnd::SetCode(int codeId, int keepLines)
{
    // Must come before m_nCodeId is overwritten, or the cancel would name the new code.
    if (m_bCodeSet && codeId != m_nCodeId) {
        CancelRequest();
    }
    m_bCodeSet = 1;
    m_nCodeId = codeId;
    const auto symbol = pxr9::marketdata::GetTradeSide().GetSymbolInfo(codeId);
    m_nDigits = symbol ? symbol->digits : kDigitsUnknown;
    // A new code starts at the live end, whatever place in the past the previous one was showing.
    // The right blank is not touched.
    m_nAnchor = -1;
    m_nSkip = 0;
    m_nDirection = 0;
    AfterRequest(RequestData(false, true));
    if (keepLines == 0) {
        m_drawTools.LoadLines(codeId);
    }
}

void CTickWnd::UpdateData(int codeId, int newRequest)
{
    WriteRunLog(5, L"CTickWnd::UpdateData  nID=%d, bActive=%d, m_bData=%d, m_nId=%d", codeId, newRequest != 0 ? 1 : 0,
                m_bCodeSet != 0 ? 1 : 0, m_nCodeId);
    if (!m_bCodeSet || (codeId != -1 && codeId != m_nCodeId)) {
        return;
    }
    if (RequestData(false, newRequest != 0)) {
        UpdateInfoText();
    }
    // m_nCount is -1 while nothing is loaded, so the first computation waits for a read that
    // really brought ticks.
    if (!m_bFirstData && m_nCount > 0) {
        m_bFirstData = 1;
        ComputePaneIndicatorsOnFirstData();
    }
    Redraw();
}

void CTickWnd::ShowPane(int pane, int show)
{
    if (pane < 0 || pane >= kPaneCount) {
        return;
    }
    pxr9::intraday::TickPane& p = m_geometry.panes[static_cast<std::size_t>(pane)];
    if (p.shown == show) {
        return;
    }
    p.shown = show;
    SaveState();
    UpdateSplitters();
    // Neither the selection nor the active pane may stay on a hidden pane. The active role passes
    // to the first indicator pane still shown, or becomes -1 when there is none.
    if (!show) {
        if (m_nSelectedPane == pane) {
            ClearSelection();
        }
        if (m_nActivePane == pane) {
            m_nActivePane = FirstShownIndicatorPane();
        }
    }
    RecalcLayout();
}

// Hides or shows panes until exactly `count`, clamped to 1 to 5, are shown, gives the newly shown
// ones an indicator, and then brings selection, layout and values into line with the new set.
void CTickWnd::SetPaneCount(int count)
{
    count = std::clamp(count, 1, kPaneCount);
    if (count == GetPaneCount()) {
        return;
    }
    auto& panes = m_geometry.panes;
    // Hides from the highest pane down, so a shown pane 0 always survives. With panes 0, 1 and 3
    // shown and a count of 2, pane 3 goes.
    for (int pane = kPaneCount - 1; pane >= 0 && GetPaneCount() > count; --pane) {
        panes[static_cast<std::size_t>(pane)].shown = 0;
    }
    if (GetPaneCount() < count) {
        // Holds the indicators already on show, so a newly opened pane does not repeat one of
        // them.
        std::set<CString> used;
        for (int pane = 1; pane < kPaneCount; ++pane) {
            if (panes[static_cast<std::size_t>(pane)].shown) {
                used.insert(PaneIndicator(pane).Name());
            }
        }
        const std::vector<CFormularContent*> formulas =
            CData::GetInstance()->GetKLineData().GetFormulas().GetWorkingFormulas();
        std::size_t next = 0;
        for (int pane = 0; pane < kPaneCount && GetPaneCount() < count; ++pane) {
            pxr9::intraday::TickPane& p = panes[static_cast<std::size_t>(pane)];
            if (p.shown) {
                continue;
            }
            p.shown = 1;
            if (pane == 0) {
                continue;
            }
            // `next` carries on from pane to pane, so two new panes do not take the same list
            // entry. Main-chart formulas, those not marked common and those in use are passed
            // over; if the list runs out, the pane keeps the indicator it had.
            for (; next < formulas.size(); ++next) {
                const CFormularContent& formula = *formulas[next];
                if (formula.m_fixed.mainChart == 0 && formula.m_fixed.common != 0 && !used.contains(formula.m_name)) {
                    RenameIndicator(pane, formula.m_name);
                    ++next;
                    break;
                }
            }
        }
    }
    if (m_nSelectedPane >= 0 && !panes[static_cast<std::size_t>(m_nSelectedPane)].shown) {
        ClearSelection();
    }
    if (m_nActivePane >= 0 && !panes[static_cast<std::size_t>(m_nActivePane)].shown) {
        m_nActivePane = -1;
    }
    if (m_nActivePane == -1) {
        m_nActivePane = FirstShownIndicatorPane();
    }
    SaveState();
    UpdateSplitters();
    RecalcLayout();
    // The newly shown panes may hold fresh indicator objects, so each shown pane is computed and
    // then its range taken. The legends built by RecalcLayout came before these values and are
    // therefore built again.
    if (HasTicks()) {
        for (int pane = 1; pane < kPaneCount; ++pane) {
            if (panes[static_cast<std::size_t>(pane)].shown) {
                ComputeIndicator(pane);
                ComputePaneRange(pane);
            }
        }
        RebuildLegends(-1, true);
    }
    Redraw();
}

CString CTickWnd::GetActivePaneIndicator() const
{
    return m_nActivePane >= 1 ? m_indicators[static_cast<std::size_t>(m_nActivePane - 1)]->Name() : CString();
}

CString CTickWnd::GetSelectedIndicatorName() const
{
    return m_pSelected != nullptr ? m_pSelected->Name() : CString();
}

const IndicatorObject* CTickWnd::GetPaneIndicator(int pane) const
{
    return pane >= 1 && pane < kPaneCount ? m_indicators[static_cast<std::size_t>(pane - 1)].get() : nullptr;
}

// Replaces the object instead of renaming it, so a pointer obtained earlier from GetPaneIndicator
// for this pane is no longer valid. `pane` must be 1 to 4; it is not checked here.
void CTickWnd::RenameIndicator(int pane, const CString& name)
{
    m_indicators[static_cast<std::size_t>(pane - 1)] = std::make_unique<IndicatorObject>(name);
}

void CTickWnd::DeleteSelectedIndicator()
{
    if (m_pSelected == nullptr || m_nSelectedPane < 1) {
        return;
    }
    // Only hides the pane: the indicator object stays in its slot, and ShowPane clears the
    // selection.
    ShowPane(m_nSelectedPane, 0);
    Redraw();
}

void CTickWnd::RefreshLineColours()
{
    MeasureAxisTextWidth();
    UpdateInfoText();
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            ColourIndicator(pane);
        }
    }
    Redraw();
}

void CTickWnd::ResetAxisWidth()
{
    m_geometry.axisWidth = Geometry::kDefaultAxisWidth;
    UpdateInfoText();
    Redraw();
}

void CTickWnd::ToggleCrossHair()
{
    m_bCrossHair = m_bCrossHair ? 0 : 1;
    SaveState();
    UpdateInfoText();
    Redraw();
}

// --- Paging, zoom and the right blank ---------------------------------------------------------------

void CTickWnd::PageBack()
{
    if (!HasTicks() || m_nAnchor == 0) {
        return;
    }
    // For a window of ticks 500 to 599 this is RequestFrom(500, 1, 0), going backward from the
    // oldest tick shown; PageForward mirrors it with RequestFrom(599, 1, 1). They stop at anchor 0
    // and at the live end.
    AfterRequest(RequestFrom(TickId(0), 1, 0));
}

void CTickWnd::PageForward()
{
    if (!HasTicks() || m_nAnchor == -1) {
        return;
    }
    AfterRequest(RequestFrom(TickId(m_nCount - 1), 1, 1));
}

void CTickWnd::ZoomIn()
{
    // Slots less the blank are those left for ticks. The limit is tested before the step, so a
    // view with exactly 31 still zooms in once more; ZoomOut likewise passes at 7999 and stops at
    // 8000.
    if (!HasTicks() || m_geometry.GetSlotCount() - m_nRightBlank < kMinZoomSlots) {
        return;
    }
    ScaleTicks(2.0);
}

void CTickWnd::ZoomOut()
{
    if (!HasTicks() || m_geometry.GetSlotCount() - m_nRightBlank >= kMaxZoomSlots) {
        return;
    }
    ScaleTicks(0.5);
}

// Needs loaded ticks, because it takes the newest one shown as its anchor; both zoom methods check
// HasTicks first.
void CTickWnd::ScaleTicks(double factor)
{
    m_geometry.pixelsPerTick *= factor;
    SaveState();
    const int oldAnchor = m_nAnchor;
    m_nAnchor = TickId(m_nCount - 1);
    m_nSkip = 0;
    m_nDirection = 0;
    bool changed = RequestData(false, true);
    // A view that was live is returned to the live end after the read from the fixed anchor.
    // RequestFrom stands left of the ||, since a true `changed` in front of it would skip the
    // call.
    if (oldAnchor == -1 && m_nAnchor != -1) {
        changed = RequestFrom(-1, 0, 0) || changed;
    }
    AfterRequest(changed);
}

// Four cases, by the old blank, the new one and whether the view is live: opening a blank at the
// live end, opening one from further back, closing it, and resizing it. A negative value counts as
// 0.
void CTickWnd::SetRightBlank(int blank)
{
    blank = std::max(0, blank);
    bool changed = false;
    if (m_nRightBlank == 0 && m_nAnchor == -1) {
        m_nRightBlank = blank;
        const int visible = std::max(1, m_geometry.GetSlotCount() - blank);
        // With 100 slots and a blank of 20, 80 ticks must remain. A window of 70 cannot fill that,
        // so the blank goes back to 0; a window of 100 is anchored at offset 20, dropping its 20
        // oldest, before it returns to the live end.
        if (m_nCount < visible) {
            m_nRightBlank = 0;
            return;
        }
        RequestFrom(TickId(m_nCount - visible), 0, 1);
        changed = RequestFrom(-1, 0, 0);
    } else if (m_nRightBlank == 0) {
        // Opening a blank while looking at older ticks jumps to the live end, since the blank lies
        // to the right of the newest ticks.
        m_nRightBlank = blank;
        m_nAnchor = -1;
        m_nSkip = 0;
        m_nDirection = 0;
        changed = RequestData(false, true);
    } else if (blank == 0) {
        const int oldBlank = m_nRightBlank;
        m_nRightBlank = 0;
        if (HasTicks()) {
            // The buffer holds only the lead ticks before the window: anchor at the oldest held.
            const int offset = std::max(-oldBlank, m_buffer.nFirstFilled - m_geometry.firstIndex);
            RequestFrom(TickId(offset), 0, 1);
        }
        changed = RequestFrom(-1, 0, 0);
    } else {
        const int shrink = m_nRightBlank - blank;
        m_nRightBlank = blank;
        if (HasTicks()) {
            // From 20 to 5, the newest tick is the anchor and the freed slots are filled backward.
            // From 20 to 30, the anchor moves 10 ticks on from the oldest and reads forward; with
            // only 6 ticks, it stops at offset 5, the last one.
            if (shrink > 0) {
                changed = RequestFrom(TickId(m_nCount - 1), 0, 0);
            } else {
                changed = RequestFrom(TickId(std::min(-shrink, m_nCount - 1)), 0, 1);
            }
        }
    }
    if (changed) {
        UpdateInfoText();
    }
}
