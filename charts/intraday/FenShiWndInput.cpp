// CFenShiWnd: mouse, wheel, keys and the refresh timer; selecting indicators by hit test.

#include "charts/intraday/FenShiWnd.h"

#include "charts/drawing/LineAnchors.h"
#include "charts/intraday/IndicatorPanePainter.h"
#include "charts/intraday/PaneHitTest.h"
#include "charts/widgets/ZhiBiaoSwitchWnd.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/VirtualScreen.h"

#include <algorithm>

using namespace pxr9::intraday;
using pxr9::drawing::RoundFloatSnap;

namespace {

constexpr UINT kCmdDeleteIndicator = 33415;
constexpr UINT kCmdIndicatorParameters = 33416;
constexpr UINT kToolChangedMessage = WM_USER + 601;
constexpr WPARAM kLineDeleted = 726;

// The cross-hair keys and the painting code round coordinates the same way, so a cross-hair placed
// on a minute's price lands on the pixel where the price line was drawn.
int Px(double value)
{
    return RoundFloatSnap(static_cast<float>(value));
}

} // namespace

// --- Selection ----------------------------------------------------------------------------------

bool CFenShiWnd::HitTestIndicator(const IndicatorObject& object, int pane, CPoint point) const
{
    // The indicator's lines are tried first. Columns are tried only for volume-like indicators,
    // since no others have them drawn.
    if (HitTestIndicatorLines(*this, object, pane, point)) {
        return true;
    }
    // AMOUNT columns stand for volume times average price, so 1000 at 12.5 gives a column of
    // 12500. DrawVolumeColumns computes the same value; change both together or clicks will miss
    // the drawn columns.
    const bool amount = object.Name() == L"AMOUNT";
    return IsVolumeLike(object.Name()) && HitTestColumns(*this, pane, point, [this, amount](int i) {
               const UptrendItem& minute = *m_minutes[static_cast<std::size_t>(i)];
               return amount ? double(minute.fVolume) * minute.fAveragePrice : double(minute.fVolume);
           });
}

void CFenShiWnd::ClearSelection()
{
    // Pane and pointer are reset together, because DrawSelectionMarks uses the pane number
    // whenever the pointer is set. The pointer is borrowed from the indicator's owner, so it has
    // to be cleared before that indicator is destroyed.
    m_nSelectedPane = -1;
    m_pSelected = nullptr;
}

void CFenShiWnd::SelectAt(CPoint point)
{
    // Clearing before the checks means that a click on empty space, or with no data loaded,
    // deselects.
    ClearSelection();
    if (!m_bHasCode || !HasDays() || m_minutes.empty()) {
        return;
    }
    const auto hit = m_geometry.HitTest(point.x, point.y);
    if (!hit.has_value()) {
        return;
    }
    if (hit->pane > 0) {
        IndicatorObject* object = PaneIndicator(hit->pane);
        if (HitTestIndicator(*object, hit->pane, point)) {
            m_nSelectedPane = hit->pane;
            m_pSelected = object;
        }
        // The pane becomes the active one even when the click missed its indicator.
        m_nActivePane = hit->pane;
        if (m_pIndicatorBar != nullptr) {
            m_pIndicatorBar->UpdateIndicatorList();
        }
    } else if (hit->area == 1) {
        // In the main pane, area 1 is the legend, where a click on an indicator's title selects
        // it. Area 2 is the plot, where its lines are tested.
        if (IndicatorObject* object = HitTestMainLegend(point)) {
            m_nSelectedPane = 0;
            m_pSelected = object;
        }
    } else if (hit->area == 2) {
        for (const auto& indicator : m_mainIndicators) {
            // Where indicators cross, the first one in m_mainIndicators wins.
            if (HitTestIndicator(*indicator, 0, point)) {
                m_nSelectedPane = 0;
                m_pSelected = indicator.get();
                break;
            }
        }
    }
}

// --- Mouse --------------------------------------------------------------------------------------

void CFenShiWnd::OnMouseEnter()
{
    m_bMouseInside = true;
    m_drawTools.MouseEnter();
}

void CFenShiWnd::OnMouseLeave()
{
    m_bMouseInside = false;
    ClipCursor(nullptr); // a tool placing a line holds the pointer again when it comes back
    if (m_pScreen != nullptr) {
        // No rectangle is passed, so the whole overlay layer is repainted and nothing that
        // followed the mouse stays behind.
        m_pScreen->InvalidateChild(2, this);
    }
}

void CFenShiWnd::OnMouseMove(int x, int y)
{
    // MoveCrossHairBy stores m_mouse before it calls SetCursorPos, so a move reported back at that
    // same point is dropped here and m_mouseX keeps the minute's own x.
    if (!m_bHasCode || m_minutes.empty() || CPoint(x, y) == m_mouse || m_pScreen == nullptr) {
        return;
    }
    m_drawTools.MouseMove(x, y);
    std::vector<CRect> rects;
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        TrackLegendHover(m_legends[static_cast<std::size_t>(pane)], CPoint(x, y), rects);
    }
    // The rectangles are collected twice, here for the old mouse position and again after the
    // update for the new one. This call must come before m_mouse and the info texts change, or the
    // old cross-hair and data box would not be erased.
    CollectOverlayRects(rects);
    m_mouse = CPoint(x, y);
    m_mouseX = x;
    UpdateDataBoxSide();
    UpdateInfoText();
    CollectOverlayRects(rects);
    for (const CRect& rect : rects) {
        m_pScreen->InvalidateChild(2, this, &rect);
    }
}

void CFenShiWnd::OnMouseWheel(int delta)
{
    // A day count of -1 means that nothing is loaded, and StepDays reads m_days without checking.
    if (!m_bHasCode || m_nDaysLoaded == -1 || delta == 0) {
        return;
    }
    StepDays(delta > 0);
}

void CFenShiWnd::StepDays(bool back)
{
    const ChartMinuteBuffer& latest = m_days->days[0];
    // While an older day is shown, a step moves to a neighbouring date carried in the buffer, and
    // date 0 means there is none. On the latest day a step changes the day count instead: with 3
    // days loaded, back gives 2 and forward gives 4 if kMaxDays allows it.
    if (!IsLatestDayShown()) {
        const std::int32_t date = back ? latest.aCarried[1] : latest.aCarried[2];
        if (date != 0) {
            ShowDays(date, 1);
        }
        return;
    }
    if (back && m_nDaysLoaded >= 2) {
        SetDayCount(m_nDaysLoaded - 1);
    } else if (!back && m_nDaysLoaded < kMaxDays) {
        SetDayCount(m_nDaysLoaded + 1);
    }
}

void CFenShiWnd::OnLButtonDblClk(int x, int y)
{
    m_bCrossHair = !m_bCrossHair;
    SaveState();
    UpdateInfoText();
    // Selection follows the toggle, so a double click on an indicator both switches the cross-hair
    // and asks for that indicator's parameters.
    SelectAt(CPoint(x, y));
    if (m_pSelected != nullptr && m_pPage != nullptr) {
        m_pPage->PostPageCommand(kCmdIndicatorParameters);
    }
    Redraw();
}

void CFenShiWnd::OnLButtonDown(int x, int y)
{
    if (!m_bHasCode || m_minutes.empty()) {
        return;
    }
    // The press makes its pane the active one and selects what lies under it; a press a drawing tool
    // takes leaves nothing but the drawn line selected, even where the line crosses an indicator's
    // line, so the Delete key removes the drawn line next.
    const bool wasSelected = m_pSelected != nullptr;
    SelectAt(CPoint(x, y));
    if (m_drawTools.LButtonDown(x, y)) {
        ClearSelection();
        if (wasSelected) {
            Redraw(); // the selection marks go
        }
        return;
    }
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        // A hidden pane keeps its last legend, where another pane's plot lies now.
        if (!IsPaneShown(pane)) {
            continue;
        }
        LegendEntries& entries = m_legends[static_cast<std::size_t>(pane)];
        const LegendClick click = ClickLegend(entries, CPoint(x, y));
        if (click.entry < 0) {
            continue;
        }
        if (click.opensParameters) {
            // The pane's indicator is selected before the command is posted, even if SelectAt
            // found none of its lines under the press.
            m_nSelectedPane = pane;
            m_pSelected = PaneIndicator(pane);
            if (m_pPage != nullptr) {
                m_pPage->PostPageCommand(kCmdIndicatorParameters);
            }
            break;
        }
        m_pScreen->InvalidateChild(2, this, &entries[static_cast<std::size_t>(click.entry)].rect);
    }
    Redraw();
}

void CFenShiWnd::OnRButtonDown(int x, int y)
{
    // Selecting on the press means the selection is already set when the release brings up the
    // menu.
    SelectAt(CPoint(x, y));
    Redraw();
}

void CFenShiWnd::OnLButtonUp(int x, int y)
{
    if (m_bHasCode && !m_minutes.empty()) {
        m_drawTools.LButtonUp(x, y);
    }
}

BOOL CFenShiWnd::OnSetCursor(int /*x*/, int /*y*/)
{
    // TRUE tells the caller that a drawing tool has set the cursor; FALSE leaves the cursor to
    // default handling.
    return m_bHasCode && !m_minutes.empty() && m_drawTools.SetCursor() ? TRUE : FALSE;
}

void CFenShiWnd::OnRButtonUp(int x, int y)
{
    if (IsLostMouseRelease(x, y)) {
        return; // the press ended without a release: no menu
    }
    if (m_bHasCode && !m_minutes.empty() && m_drawTools.ContextMenu(x, y)) {
        return;
    }
    // The chart's menu comes whenever no drawing tool takes the click, minutes loaded or not.
    if (m_pPage != nullptr) {
        m_pPage->ShowChartMenu();
    }
}

void CFenShiWnd::OnTimer(UINT timerId)
{
    if (timerId == kRefreshTimer && m_bHasCode) {
        UpdateData(m_nCodeId, 0);
    }
}

// --- Keys ---------------------------------------------------------------------------------------

void CFenShiWnd::MoveCrossHairBy(int step)
{
    // Callers must make sure there are minutes: with none, last would be -1 and the clamp range
    // invalid.
    const int last = static_cast<int>(m_minutes.size()) - 1;
    int index = 0;
    if (!m_bCrossHair) {
        m_bCrossHair = true;
        // The first key press only switches the cross-hair on, at the last minute for left and the
        // first for right.
        index = step < 0 ? last : 0;
    } else {
        index = CrossHairIndex();
        // With 240 minutes, a step right from 239 stays at 239. An index outside the minutes, as
        // when the mouse is beyond the data, goes to 239 whichever key was pressed.
        index = index < 0 || index > last ? last : std::clamp(index + step, 0, last);
    }
    m_mouseX = m_geometry.IndexToX(index);
    // The data box side and the info texts are worked out from m_mouse and m_mouseX, so both are
    // set before those updates.
    m_mouse = CPoint(Px(m_mouseX), Px(m_geometry.ValueToY(m_minutes[static_cast<std::size_t>(index)]->fPrice, 0)));
    UpdateDataBoxSide(); // the box keeps out of the cross-hair's way as it does for the mouse
    UpdateInfoText();
    Redraw();
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(2, this);
        const CPoint onScreen = m_pScreen->ChildToScreen(this, m_mouse);
        SetCursorPos(onScreen.x, onScreen.y);
    }
}

void CFenShiWnd::OnKeyDown(UINT virtualKey)
{
    switch (virtualKey) {
    case VK_RETURN:
        if (m_pPage != nullptr) {
            m_pPage->CycleChart(1);
        }
        break;
    case VK_ESCAPE:
        // Escape works in two stages: the first press removes the cross-hair, and with none
        // showing it goes to the page.
        if (m_bHasCode && m_bCrossHair) {
            m_bCrossHair = false;
            SaveState();
            UpdateInfoText();
            Redraw();
            if (m_pScreen != nullptr) {
                m_pScreen->InvalidateChild(2, this);
            }
        } else if (m_pPage != nullptr) {
            m_pPage->CycleChart(0);
        }
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (m_pPage != nullptr) {
            m_pPage->StepSymbol(virtualKey == VK_NEXT ? 1 : 0);
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (m_bHasCode && !m_minutes.empty()) {
            MoveCrossHairBy(virtualKey == VK_LEFT ? -1 : 1);
        }
        break;
    case VK_UP:
    case VK_DOWN:
        // OnMouseWheel looks only at the sign of delta, so 1 and -1 are enough.
        OnMouseWheel(virtualKey == VK_UP ? 1 : -1);
        break;
    case VK_DELETE:
        // A selected indicator is asked about; without one the drawn lines take the key.
        if (m_pSelected != nullptr) {
            // With an indicator selected but no page, the key does nothing; it does not fall
            // through to the drawn lines.
            if (m_pPage != nullptr) {
                m_pPage->PostPageCommand(kCmdDeleteIndicator);
            }
        } else if (m_bHasCode) {
            m_drawTools.DeleteKey();
        }
        break;
    default:
        break;
    }
}
