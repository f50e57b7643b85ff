// CTickWnd mouse and keys: selecting an indicator by its lines, the cross-hair overlays that follow
// the mouse, the drag of the time band, the selection box, zoom by wheel and arrows.

#include "charts/intraday/TickWnd.h"

#include "charts/drawing/ChartCursors.h"
#include "charts/drawing/LineAnchors.h"
#include "charts/intraday/FenShiGeometry.h"
#include "charts/intraday/IndicatorPanePainter.h"
#include "charts/intraday/PaneHitTest.h"
#include "charts/widgets/ZhiBiaoSwitchWnd.h"
#include "platform/gui/Cursor.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <cmath>

using pxr9::intraday::TickArea;

namespace {

// The values are the Windows virtual key codes that OnKeyDown receives.
enum : UINT
{
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyDelete = 46,
};

} // namespace

// A click counts as on the indicator when it meets one of its lines or, for the volume kinds, one
// of the columns drawn per tick.
bool CTickWnd::HitTestIndicator(const IndicatorObject& indicator, int pane, CPoint point) const
{
    if (pxr9::intraday::HitTestIndicatorLines(m_paneChart, indicator, pane, point)) {
        return true;
    }
    const bool volume = indicator.Name() == L"VOL";
    const int first = m_geometry.firstIndex;
    return pxr9::intraday::IsVolumeLike(indicator.Name()) &&
           pxr9::intraday::HitTestColumns(m_paneChart, pane, point, [this, first, volume](int i) {
               // The hit test passes buffer indices, while GetTick wants an offset from the
               // window's first tick.
               const TickItem& tick = GetTick(i - first);
               // Widened before the multiplication, as PaintVolumeColumns does, so an amount is
               // tested at the height it was drawn at.
               return volume ? double(tick.fVolume) : double(tick.fVolume) * tick.fPrice;
           });
}

// The pane number and the pointer describe one selection and are cleared together; the painter of
// the marks and the Delete key read them.
void CTickWnd::ClearSelection()
{
    m_nSelectedPane = -1;
    m_pSelected = nullptr;
}

// Drops the old selection first, so a click on empty space deselects. The price pane and places
// outside the panes leave the active pane alone.
void CTickWnd::SelectAt(int x, int y)
{
    ClearSelection();
    if (!HasTicks()) {
        return;
    }
    int pane = -1;
    TickArea area{};
    if (!m_geometry.HitTest(x, y, pane, area) || pane < 1) {
        return;
    }
    const IndicatorObject& indicator = PaneIndicator(pane);
    if (HitTestIndicator(indicator, pane, CPoint(x, y))) {
        m_nSelectedPane = pane;
        m_pSelected = &indicator;
    }
    // The pane becomes active even when no line was hit, since SetIndicator puts the next chosen
    // formula into the active pane.
    m_nActivePane = pane;
    if (m_pIndicatorBar != nullptr) {
        m_pIndicatorBar->UpdateIndicatorList();
    }
}

// Marks only layer 2, so the chart on layer 0 is not painted again for a pointer move.
void CTickWnd::InvalidateOverlays(const std::vector<CRect>& rects)
{
    if (m_pScreen == nullptr) {
        return;
    }
    for (const CRect& rect : rects) {
        m_pScreen->InvalidateChild(2, this, &rect);
    }
}

// The overlay areas are collected twice, once before the stored position changes, to wipe the old
// cross-hair and labels, and once after, to paint the new ones. Moving the position update above
// the first collection would leave traces on screen.
void CTickWnd::OnMouseMove(int x, int y)
{
    // A move to the stored position is dropped, which also keeps the exact position MoveCrossHair
    // has set.
    if (!HasTicks() || (x == m_nMouseX && y == m_nMouseY)) {
        return;
    }
    if (m_bDragging) {
        DragTimeAxis(x);
        return;
    }
    m_drawTools.MouseMove(x, y);
    std::vector<CRect> rects;
    if (m_bSelectionBox) {
        m_boxCurrent = CPoint(x, y);
    } else {
        for (int pane = 1; pane < kPaneCount; ++pane) {
            if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
                pxr9::intraday::TrackLegendHover(m_legends[static_cast<std::size_t>(pane)], CPoint(x, y), rects);
            }
        }
    }
    CollectOverlayRects(rects);
    m_nMouseX = x;
    m_nMouseY = y;
    m_fMouseX = x;
    m_fMouseY = y;
    // The side of the data box and its text follow from the new position, so both come after it is
    // stored and before the second collection.
    UpdateDataBoxSide();
    UpdateInfoText();
    CollectOverlayRects(rects);
    InvalidateOverlays(rects);
}

// Turns pointer movement into whole ticks. Dragging left shows newer ticks or opens blank space at
// the live end; dragging right closes that blank first and then goes back to older ticks.
void CTickWnd::DragTimeAxis(int x)
{
    const int n = static_cast<int>(std::trunc((x - m_nDragX) / m_geometry.pixelsPerTick));
    // Nothing to do below one whole tick. A further drag to the left also stops when the previous
    // one was to the left and its request left the first tick where it was.
    if (n == 0 || (n < 0 && !m_bLastDragRight && m_nDragFirstId == TickId(0))) {
        return;
    }
    // Only the pixels used up are taken off, so the rest counts towards the next move. At 4 pixels
    // a tick, a move of 10 gives 2 ticks, uses 8 pixels and keeps 2.
    m_nDragX += static_cast<int>(std::trunc(n * m_geometry.pixelsPerTick));
    m_bLastDragRight = n > 0;
    m_nDragFirstId = TickId(0);
    bool changed = false;
    if (n < 0) {
        if (m_nAnchor == -1) {
            const int slots = m_geometry.GetSlotCount();
            m_nRightBlank += -n;
            // The blank must not push out all ticks. With 100 slots, a blank of 98 dragged 3
            // further would be 101 and is set back to 98.
            if (m_nRightBlank >= slots) {
                m_nRightBlank = std::max(0, slots - 2);
            }
            // RequestFrom turns down a placement equal to the current one, and only the blank has
            // changed here. The skip is therefore made to differ from the 0 passed next, which
            // RequestFrom then stores.
            m_nSkip = 1; // the live end is asked again with the new blank
            changed = RequestFrom(-1, 0, 0);
        } else if (-n < m_nCount) {
            // The tick -n places into the window becomes its first: with n at -5 the window starts
            // at offset 5. A drag as long as the window or longer turns a page instead.
            changed = RequestFrom(TickId(-n), 0, 1);
        } else {
            PageForward();
            return;
        }
    } else if (m_nRightBlank == 0) {
        if (n < m_nCount) {
            // Read back from a tick n places before the last one: with 100 ticks and n at 5, the
            // new window ends at offset 94.
            changed = RequestFrom(TickId(m_nCount - 1 - n), 0, 0);
        } else {
            PageBack();
            return;
        }
    } else {
        m_nRightBlank = std::max(0, m_nRightBlank - n);
        // This offset is zero or negative and points at the oldest tick in the buffer. It limits
        // how far the start can go back: with two older ticks held, a drag of 5 moves it by 2.
        const int oldest = m_buffer.nFirstFilled - m_geometry.firstIndex;
        if (m_geometry.firstIndex - m_buffer.nFirstFilled >= 0) {
            changed = RequestFrom(TickId(std::max(-n, oldest)), 0, 1);
        }
        // If that request changed nothing or failed, the live end is asked for instead.
        if (!changed) {
            changed = RequestFrom(-1, 0, 0);
        }
    }
    AfterRequest(changed);
}

void CTickWnd::OnMouseWheel(int delta)
{
    // The cast brings back the sign of a 16-bit wheel delta that arrives widened: 65416 becomes
    // -120.
    const auto signedDelta = static_cast<short>(delta);
    if (signedDelta > 0) {
        ZoomIn();
    } else if (signedDelta < 0) {
        ZoomOut();
    }
}

// Switches the cross-hair, then treats the double click as a request for the parameters of the
// indicator under the pointer. The place is the last tracked pointer position, not the coordinates
// passed in.
void CTickWnd::OnLButtonDblClk(int /*x*/, int /*y*/)
{
    m_bCrossHair = m_bCrossHair ? 0 : 1;
    SaveState();
    UpdateInfoText();
    ClearSelection();
    if (HasTicks()) {
        int pane = -1;
        TickArea area{};
        if (m_geometry.HitTest(m_nMouseX, m_nMouseY, pane, area) && pane >= 1) {
            const IndicatorObject& indicator = PaneIndicator(pane);
            if (HitTestIndicator(indicator, pane, CPoint(m_nMouseX, m_nMouseY))) {
                // The selection is set before the command is posted, so it already names the
                // indicator when the page acts on it.
                m_nSelectedPane = pane;
                m_pSelected = &indicator;
                if (m_pPage != nullptr) {
                    m_pPage->PostPageCommand(kCmdIndicatorParameters);
                }
            }
            m_nActivePane = pane;
            if (m_pIndicatorBar != nullptr) {
                m_pIndicatorBar->UpdateIndicatorList();
            }
        }
    }
    Redraw();
}

// The press is offered in a fixed order: the time band, the drawing tools, the legends and last
// the selection box. The first one to take it ends the handling.
void CTickWnd::OnLButtonDown(int x, int y)
{
    // Set even without ticks, since OnSetCursor uses it to tell a pointer that merely hovers from
    // one that is pressed.
    m_bLButtonDown = 1;
    if (!HasTicks()) {
        return;
    }
    if (m_geometry.InTimeBand(x, y)) {
        m_bDragging = true;
        m_nDragX = x;
        return;
    }
    // The press makes its pane the active one and selects what lies under it; a press a drawing tool
    // takes leaves nothing but the drawn line selected, even where the line crosses an indicator's
    // line, so the Delete key removes the drawn line next.
    const bool wasSelected = m_pSelected != nullptr;
    SelectAt(x, y);
    if (m_drawTools.LButtonDown(x, y)) {
        ClearSelection();
        if (wasSelected) {
            Redraw(); // the selection marks go
        }
        return;
    }
    for (int legendPane = 1; legendPane < kPaneCount; ++legendPane) {
        auto& entries = m_legends[static_cast<std::size_t>(legendPane)];
        if (!m_geometry.panes[static_cast<std::size_t>(legendPane)].shown) {
            continue;
        }
        const pxr9::intraday::LegendClick click = pxr9::intraday::ClickLegend(entries, CPoint(x, y));
        if (click.entry < 0) {
            continue;
        }
        // Such a click selects the whole indicator, as a click on its line does, so that the
        // posted command finds it selected.
        if (click.opensParameters) {
            m_nSelectedPane = legendPane;
            m_pSelected = &PaneIndicator(legendPane);
            if (m_pPage != nullptr) {
                m_pPage->PostPageCommand(kCmdIndicatorParameters);
            }
        }
        Redraw(); // the line shown or hidden, or the selection
        return;
    }
    int pane = -1;
    TickArea area{};
    if (m_geometry.HitTest(x, y, pane, area) && area == TickArea::Plot) {
        m_bSelectionBox = true;
        // Both corners start at the same point; OnMouseMove then moves the second one.
        m_boxStart = m_boxCurrent = CPoint(x, y);
    }
    Redraw();
}

void CTickWnd::OnLButtonUp(int x, int y)
{
    m_bLButtonDown = 0;
    // The press that began a drag never reached the drawing tools, so its release is kept from
    // them too.
    if (m_bDragging) {
        m_bDragging = false;
        Redraw();
        return;
    }
    if (HasTicks()) {
        m_drawTools.LButtonUp(x, y);
    }
    if (m_bSelectionBox) {
        std::vector<CRect> rects;
        // The areas are collected while the box flag is still set, because CollectOverlayRects
        // leaves the box out once it is cleared and its frame would stay on screen.
        CollectOverlayRects(rects);
        m_bSelectionBox = false;
        InvalidateOverlays(rects);
    }
}

// Selecting on the press means that the menu, which opens on the release, meets the indicator
// already selected.
void CTickWnd::OnRButtonDown(int x, int y)
{
    SelectAt(x, y);
    Redraw();
}

void CTickWnd::OnRButtonUp(int x, int y)
{
    if (IsLostMouseRelease(x, y)) {
        return; // the press ended without a release: no menu
    }
    if (HasTicks() && m_drawTools.ContextMenu(x, y)) {
        return;
    }
    if (m_pPage != nullptr) {
        m_pPage->ShowChartMenu();
    }
}

BOOL CTickWnd::OnSetCursor(int x, int y)
{
    // The drag cursor stays for the whole drag, even when the pointer leaves the band. A button
    // held down from elsewhere does not bring it up when passing over the band.
    if ((!m_bLButtonDown && m_geometry.InTimeBand(x, y)) || m_bDragging) {
        SetCursor(pxr9::drawing::LeftRightCursor());
        return TRUE;
    }
    return HasTicks() && m_drawTools.SetCursor() ? TRUE : FALSE;
}

void CTickWnd::OnMouseEnter()
{
    m_bMouseInside = 1;
    m_drawTools.MouseEnter();
}

void CTickWnd::OnMouseLeave()
{
    m_bMouseInside = 0;
    ClipCursor(nullptr); // a tool placing a line holds the pointer again when it comes back
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(2, this);
    }
}

// Moves the cross-hair by one tick. At the edge of the window the cross-hair stays on the edge and
// the window shifts beneath it.
void CTickWnd::MoveCrossHair(bool left)
{
    const bool showing = !m_bCrossHair;
    if (showing) {
        m_bCrossHair = 1;
        SaveState();
    }
    // Taken from the exact x, because m_nMouseX has lost its fraction and could fall on a
    // neighbouring tick where ticks stand close together.
    int offset = m_geometry.XToIndex(m_fMouseX) - m_geometry.firstIndex;
    if (showing) {
        offset = left ? m_nCount - 1 : 0; // a cross-hair just shown starts at the last or first tick
    } else if (m_nMouseX < 0 || offset < 0 || offset >= m_nCount) {
        // A shown cross-hair without a place in the window (restored before any mouse move) goes
        // to the last tick, whichever arrow moved it.
        offset = m_nCount - 1;
    } else if (left && offset == 0) {
        if (m_nAnchor != 0) {
            // The shifted window ends one tick earlier: of 50 ticks, offset 48 becomes the last. A
            // window of a single tick has no such neighbour, so it anchors on that tick and skips
            // it.
            RequestFrom(m_nCount == 1 ? TickId(0) : TickId(m_nCount - 2), m_nCount == 1 ? 1 : 0, 0);
        }
        offset = 0;
    } else if (!left && offset == m_nCount - 1) {
        // At the live end there is nothing newer to ask for, so the cross-hair stays on the last
        // tick.
        if (m_nAnchor != -1) {
            RequestFrom(m_nCount == 1 ? TickId(0) : TickId(1), m_nCount == 1 ? 1 : 0, 1);
        }
        // The request may have changed the count or emptied the window, so the offset is worked
        // out afresh; an empty window is caught just below.
        offset = std::max(0, m_nCount - 1);
    } else {
        offset += left ? -1 : 1;
    }
    if (m_nCount <= 0) {
        return;
    }
    m_fMouseX = m_geometry.IndexToX(m_geometry.firstIndex + offset);
    // The cross-hair snaps to the tick's price on the price pane, wherever the pointer stood
    // before.
    m_fMouseY = m_geometry.ValueToY(GetTick(offset).fPrice, 0);
    m_nMouseX = static_cast<int>(m_fMouseX);
    m_nMouseY = static_cast<int>(m_fMouseY);
    UpdateDataBoxSide();
    UpdateInfoText();
    Redraw();
    if (m_pScreen != nullptr) {
        const CPoint onScreen = m_pScreen->ChildToScreen(this, CPoint(m_nMouseX, m_nMouseY));
        // The system pointer is carried along, so that the next real mouse move starts from the
        // cross-hair and not from its old place.
        SetCursorPos(onScreen.x, onScreen.y);
    }
}

void CTickWnd::OnKeyDown(UINT virtualKey)
{
    switch (virtualKey) {
    case kKeyEnter:
        if (m_pPage != nullptr) {
            m_pPage->CycleChart(1);
        }
        break;
    case kKeyEscape:
        // The first Escape only hides the cross-hair; the key reaches the page once none is
        // showing.
        if (m_bCodeSet && m_bCrossHair) {
            ToggleCrossHair();
        } else if (m_pPage != nullptr) {
            m_pPage->CycleChart(0);
        }
        break;
    case kKeyPageUp:
    case kKeyPageDown:
        if (m_pPage != nullptr) {
            m_pPage->StepSymbol(virtualKey == kKeyPageDown ? 1 : 0);
        }
        break;
    case kKeyLeft:
    case kKeyRight:
        if (HasTicks()) {
            MoveCrossHair(virtualKey == kKeyLeft);
        }
        break;
    case kKeyUp:
        ZoomIn();
        break;
    case kKeyDown:
        ZoomOut();
        break;
    case kKeyDelete:
        // A selected indicator is what the user means to delete: the page asks about it, and the
        // drawn lines are offered the key only while no indicator is selected.
        if (m_pSelected != nullptr) {
            if (m_pPage != nullptr) {
                m_pPage->PostPageCommand(kCmdDeleteIndicator);
            }
        } else if (HasTicks()) {
            m_drawTools.DeleteKey();
        }
        break;
    default:
        break;
    }
}
