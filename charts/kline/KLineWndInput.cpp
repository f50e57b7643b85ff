// Interaction of CKLineWnd: dragging the time strip pans, the wheel and the Up/Down keys zoom,
// Ctrl+Left/Right page, Left/Right walk the cross-hair bar by bar, a double click toggles the
// cross-hair, and the two timers refetch after a resize and animate the loading picture.

#include "charts/kline/KLineWnd.h"

#include "charts/drawing/ChartCursors.h"
#include "charts/kline/ChartCommands.h"
#include "charts/kline/TradeLineOverlay.h"
#include "charts/drawing/DrawLineModel.h"
#include "platform/core/Clock.h"
#include "platform/gui/Cursor.h"

#include "marketdata/DayHelpers.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/LangPublic.h"
#include "ui/VirtualScreen.h"

#include <algorithm>

using namespace pxr9::kline;

namespace {

// Where the snail calendar stands in the main pane, from the plot's left edge and the pane's top.
constexpr int kSnailCalendarTop = 22;
constexpr int kSnailCalendarRight = 212;
constexpr int kSnailCalendarBottom = 166;

} // namespace

bool CKLineWnd::OnTimeStrip(int x, int y) const
{
    return m_geometry.timeStripTop <= y && y < m_geometry.timeStripTop + kTimeStripHeight &&
           m_geometry.GetPlotLeft() <= x && x < m_geometry.GetPlotRight();
}

void CKLineWnd::OnMouseEnter()
{
    m_bMouseInside = 1;
    if (m_bCrossHair) {
        // A cross-hair the arrow keys placed while the pointer was away shows now that it is in.
        RefreshCrossHairAreas();
    }
    m_drawTools.MouseEnter();
    if (m_pTradeLines != nullptr) {
        m_pTradeLines->OnMouseEnter();
    }
}

void CKLineWnd::OnMouseLeave()
{
    RefreshCrossHairAreas();
    if (m_pTradeLines != nullptr) {
        m_pTradeLines->ClearHover();
    }
    m_bMouseInside = 0;
    ClipCursor(nullptr); // a line being placed or dragged holds the pointer again when it comes back
}

void CKLineWnd::RefreshCrossHairAreas()
{
    // Only what follows the cursor is repainted, on layer 2: the title values (while the cross-hair
    // picks their bar), the labels, the lines and the information window.
    if (!m_pScreen) {
        return;
    }
    std::vector<CRect> rects;
    if (m_bCrossHair) {
        CollectTitleRects(rects);
    }
    CollectCrossHairLabelRects(rects);
    CollectCrossHairLineRects(rects);
    CollectInfoWindowRect(rects);
    for (const CRect& rect : rects) {
        m_pScreen->InvalidateChild(2, this, &rect);
    }
}

void CKLineWnd::BuildCrossInfo()
{
    m_crossInfo.clear();
    int pane = -1;
    int index = -1;
    // The list follows the last mouse position, also one the arrow keys set while the pointer was
    // outside the chart: the pointer is put there and finds the window filled.
    if (!m_bCrossHair || !MouseOnShownBar(pane, index)) {
        return;
    }
    CrossInfoBar input;
    input.bar = &m_bars.bars[static_cast<std::size_t>(index)];
    ShowSnailCalendarFrom(input.bar->time); // the calendar follows the bar under the cross-hair
    if (index - 1 >= m_bars.nFirstFilled && index - 1 >= 0) {
        input.previous = &m_bars.bars[static_cast<std::size_t>(index - 1)];
    }
    SplitLocalTime(input.bar->time, input.time);
    input.kLineType = m_nKLineType;
    input.digits = m_nDigits;
    input.symbolKind = m_bars.nCategoryHigh;
    const CrossInfoColours colours{m_palette.infoText, m_palette.infoLabel, m_palette.riseFill, m_palette.fallFill,
                                   m_palette.flat};
    m_crossInfo = BuildCrossInfoItems(input, colours, [](int id) { return LoadLangText(static_cast<UINT>(id)); });
}

void CKLineWnd::OnLanguageChanged()
{
    BuildCrossInfo();
    Redraw();
}

void CKLineWnd::ShowSnailCalendarFrom(std::int64_t time)
{
    if (g_SnailCalendarShown == 0 || g_SnailCalendarTime == time) {
        return;
    }
    g_SnailCalendarTime = time;
    if (m_pScreen != nullptr) {
        const int left = m_geometry.GetPlotLeft();
        const int top = m_geometry.GetPaneTop(0);
        const CRect calendar(left, top + kSnailCalendarTop, left + kSnailCalendarRight, top + kSnailCalendarBottom);
        m_pScreen->InvalidateChild(1, this, &calendar);
    }
}

void CKLineWnd::OnMouseMove(int x, int y)
{
    if (!m_bHasCode || m_nBarCount < 1 || (x == m_nMouseX && y == m_nMouseY)) {
        return;
    }
    if (m_bStripDrag) {
        DragTimeStrip(x);
        return;
    }
    if (m_bSelecting) {
        MoveSelectionRect(CPoint(x, y));
        return;
    }
    UpdateTitleHover(x, y);
    if (!DrawToolsMouseMove(x, y) && m_pTradeLines != nullptr && m_geometry.panes[0].shown) {
        m_pTradeLines->OnMouseMove(x, y);
    }
    RefreshCrossHairAreas();
    m_nMouseX = x;
    m_nMouseY = y;
    BuildCrossInfo();
    RefreshCrossHairAreas();
}

void CKLineWnd::DragTimeStrip(int x)
{
    const int slot = m_geometry.BarSlot();
    const int moved = (x - m_nStripLastX) / slot;
    if (moved == 0) {
        return;
    }
    m_nStripLastX += moved * slot;
    const int direction = moved > 0 ? 1 : -1;
    if (direction == m_nStripDirection && ShownBarTime(0) == m_nStripFirstTime) {
        return; // the previous move has not taken effect yet
    }
    m_nStripDirection = direction;
    m_nStripFirstTime = ShownBarTime(0);
    int requested = 0;
    if (moved > 0) { // dragged right: older bars
        if (m_nRightSpace > 0) {
            m_nRightSpace = std::max(0, m_nRightSpace - moved);
            requested = RequestAt(ShownBarTime(m_nBarCount - 1), 0, 0);
            if (!requested) {
                requested = RequestAt(0, 0, 0);
            }
        } else if (moved >= m_nBarCount) {
            ShowPreviousPage();
        } else if (m_nBarCount + m_geometry.firstShown - moved >= 1) {
            requested = RequestAt(ShownBarTime(m_nBarCount - 1 - moved), 0, 0);
        }
    } else { // dragged left: newer bars
        const int back = -moved;
        if (ShowsNewest()) {
            m_nRightSpace += back;
            const int capacity = m_geometry.GetBarCapacity();
            if (m_nRightSpace >= capacity) {
                m_nRightSpace = capacity - 1;
                Redraw();
                return;
            }
            requested = RequestAt(ShownBarTime(std::min(back, m_nBarCount - 1)), 0, 1);
            if (!requested) {
                requested = RequestAt(0, 0, 0);
            }
        } else if (back >= m_nBarCount) {
            ShowNextPage();
        } else {
            requested = RequestAt(ShownBarTime(back), 0, 1);
        }
    }
    if (requested) {
        BuildCrossInfo();
    }
    Redraw();
}

void CKLineWnd::OnMouseWheel(int delta)
{
    if (delta > 0) {
        ZoomIn();
    } else if (delta < 0) {
        ZoomOut();
    }
}

void CKLineWnd::OnLButtonDown(int x, int y)
{
    m_bButtonDown = 1;
    if (!m_bHasCode || m_nBarCount < 1) {
        return;
    }
    if (OnTimeStrip(x, y)) {
        m_bStripDrag = 1;
        m_nStripLastX = x;
        m_nStripFirstTime = -1;
        m_nStripDirection = 0;
        Redraw();
        return;
    }
    // The press makes its pane the active one and selects what lies under it; a press a drawing tool
    // or a trade line takes leaves nothing but that line selected, even where the line crosses an
    // indicator's line or an overlay's bars, so the Delete key removes the drawn line next.
    const IndicatorObject* selectedIndicator = m_pSelectedIndicator;
    const OverlaySymbol* selectedOverlay = m_pSelectedOverlay;
    const auto leaveTheLineSelected = [&] {
        ClearSelection();
        if (selectedIndicator != nullptr || selectedOverlay != nullptr) {
            Redraw(); // the selection marks go
        }
    };
    SelectAt(x, y);
    if (DrawToolsLButtonDown(x, y)) {
        leaveTheLineSelected();
        return; // a drawing tool took the click
    }
    const bool titleSelected = ClickTitleButton(x, y);
    if (m_pTradeLines != nullptr && m_geometry.panes[0].shown && m_pTradeLines->OnLButtonDown(x, y)) {
        if (!titleSelected) {
            leaveTheLineSelected();
        }
        return;
    }
    StartSelectionRect(CPoint(x, y)); // the redraw also moves the active pane's frame
}

void CKLineWnd::OnRButtonDown(int x, int y)
{
    SelectAt(x, y);
    Redraw();
}

void CKLineWnd::OnRButtonUp(int x, int y)
{
    if (IsLostMouseRelease(x, y)) {
        return; // the press ended without a release: no menu
    }
    if (DrawToolsContextMenu(x, y)) {
        return; // a drawn line showed its menu
    }
    if (m_bHasCode && m_nBarCount > 0 && m_pTradeLines != nullptr && m_geometry.panes[0].shown &&
        m_pTradeLines->OnRButtonUp()) {
        return; // a trade line showed its own menu
    }
    if (m_showChartMenu) {
        m_showChartMenu();
    }
}

void CKLineWnd::OnLButtonUp(int x, int y)
{
    m_bButtonDown = 0;
    DrawToolsLButtonUp(x, y);
    if (m_bStripDrag) {
        m_bStripDrag = 0;
        Redraw();
    }
    if (m_bSelecting) {
        EndSelectionRect();
    }
}

void CKLineWnd::OnLButtonDblClk(int x, int y)
{
    RefreshCrossHairAreas();
    m_nMouseX = x;
    m_nMouseY = y;
    FlipCrossHair();
    ClearSelection();
    int pane = -1;
    int part = -1;
    if (m_bHasCode && m_nBarCount > 0 && m_geometry.HitTest(x, y, pane, part)) {
        if (pane > 0) {
            m_nActivePane = pane;
            UpdateIndicatorBar();
        }
        if (pane > 0 || m_overlays.empty()) {
            Select(IndicatorAt(pane, part, x, y), pane);
        }
        if (m_pSelectedIndicator) {
            PostToPage(kCmdIndicatorParameters); // the page opens the indicator's parameters
        }
    }
    Redraw();
    RefreshCrossHairAreas();
}

void CKLineWnd::ToggleCrossHair()
{
    RefreshCrossHairAreas();
    FlipCrossHair();
    Redraw();
    RefreshCrossHairAreas();
}

void CKLineWnd::FlipCrossHair()
{
    m_bCrossHair = !m_bCrossHair;
    SaveState(nullptr);
    BuildCrossInfo();
    ShowSnailCalendarFrom(pxr9::core::WallNow()); // today, until the cross-hair moves to a bar
}

BOOL CKLineWnd::OnSetCursor(int x, int y)
{
    if (DrawToolsSetCursor()) {
        return TRUE;
    }
    if (m_pTradeLines != nullptr && m_geometry.panes[0].shown && m_pTradeLines->OnSetCursor()) {
        return TRUE;
    }
    if ((m_bButtonDown && m_bStripDrag) || (!m_bButtonDown && OnTimeStrip(x, y))) {
        SetCursor(pxr9::drawing::LeftRightCursor());
        return TRUE;
    }
    return FALSE;
}

void CKLineWnd::OnKeyDown(UINT virtualKey)
{
    switch (virtualKey) {
    case VK_UP:
        ZoomIn();
        break;
    case VK_DOWN:
        ZoomOut();
        break;
    case VK_ESCAPE:
        if (m_bCrossHair && m_bHasCode) {
            ToggleCrossHair();
        } else {
            PostToPage(kCmdPreviousChart); // the page goes back to its previous chart, or its pane back
        }
        break;
    case VK_RETURN:
        PostToPage(kCmdCrossHairDay); // the page shows the intraday chart of the day under the cross-hair
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (m_stepSymbol) {
            m_stepSymbol(virtualKey == VK_NEXT ? 1 : 0);
        }
        break;
    case VK_DELETE:
        if (m_pSelectedOverlay) {
            RemoveSelectedOverlay();
        } else if (!m_pSelectedIndicator) {
            DrawToolsDeleteKey();
        } else {
            PostToPage(kCmdDeleteIndicator); // the page asks before it deletes
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (!m_bHasCode || m_nBarCount < 1) {
            break;
        }
        if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) {
            if (virtualKey == VK_LEFT) {
                ShowPreviousPage();
            } else {
                ShowNextPage();
            }
        } else {
            MoveCrossHair(virtualKey == VK_LEFT);
        }
        break;
    default:
        break;
    }
}

void CKLineWnd::MoveCrossHair(bool left)
{
    const int first = m_geometry.firstShown;
    const int last = first + m_nBarCount - 1;
    int index = m_geometry.XToIndex(m_nMouseX);
    bool scrolled = false;
    if (!m_bCrossHair) {
        m_bCrossHair = 1;
        SaveState(nullptr);
        index = left ? last : first;
    } else if (index < first || index > last) {
        index = last;
    } else if (left && index == first) {
        const int changed =
            m_nBarCount > 1 ? RequestAt(ShownBarTime(m_nBarCount - 2), 0, 0) : RequestAt(ShownBarTime(0), 1, 0);
        if (!changed) {
            return;
        }
        index = m_geometry.firstShown;
        scrolled = true;
    } else if (!left && index == last) {
        if (ShowsNewest()) {
            return;
        }
        const int changed = m_nBarCount > 1 ? RequestAt(ShownBarTime(1), 0, 1) : RequestAt(ShownBarTime(0), 1, 1);
        if (!changed) {
            return;
        }
        index = m_geometry.firstShown + m_nBarCount - 1;
        scrolled = true;
    } else {
        index += left ? -1 : 1;
    }
    const KLineBar& bar = m_bars.bars[static_cast<std::size_t>(index)];
    RefreshCrossHairAreas();
    m_nMouseX = m_geometry.IndexToX(index) + m_geometry.barWidth / 2;
    m_nMouseY = static_cast<int>(PriceToY(bar.close, 0));
    BuildCrossInfo();
    if (scrolled) {
        Redraw();
    }
    RefreshCrossHairAreas();
    if (m_pScreen != nullptr) {
        const CPoint onScreen = m_pScreen->ChildToScreen(this, CPoint(m_nMouseX, m_nMouseY));
        SetCursorPos(onScreen.x, onScreen.y);
    }
}

void CKLineWnd::OnTimer(UINT timerId)
{
    if (timerId == kRefetchTimer && m_bRefetchAfterResize) {
        m_bRefetchAfterResize = 0;
        RequestBarsAndCrossInfo(1, 1, 0);
        Redraw();
    } else if (timerId == kLoadingTimer) {
        StepLoadingAnimation();
    }
}
