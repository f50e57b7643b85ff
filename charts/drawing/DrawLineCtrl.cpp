/*
 * Turns mouse input on one chart pane into placing, moving, reshaping and erasing drawn lines.
 * Mouse moves find the line or end point under the pointer and set the hover and handle flags;
 * presses and releases then start or finish the gesture those flags select. Click counters tell a
 * gesture's first click from its second by their lowest bit. A finished gesture writes the points
 * into a line item, derives its anchors, refreshes the painter's positions and saves. Until then
 * the line in progress is painted separately as feedback. The armed tool and the hit shape belong
 * to the chart kind, not to the pane.
 */
#include "charts/drawing/DrawLineCtrl.h"

#include "charts/drawing/DrawingKind.h"

#include "charts/drawing/ChartCursors.h"

#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/DrawLineFiles.h"
#include "charts/drawing/LineAnchors.h"
#include "foundation/Config.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "outside/glossa/TextRes.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <utility>

using namespace pxr9::drawing;

namespace {

// K-line: pixels an arrow's point lies left of the click, so the arrow's tip sits on the clicked bar.
constexpr int kArrowClickShift = 8;
// Trend lines ending this far right of the last bar are pulled back to this far left of it.
constexpr int kPullBackRight = 5;
constexpr int kPullBackLeft = 4;

// Types whose first point must be the left one when a K-line drawing is finished. Types not listed
// keep the order in which they were clicked.
bool SwapsPointsLeftToRight(DrawLineType type)
{
    return type == kLineSpeed || type == kLineGannFan || type == kLineRegression || type == kLineRegressionChannel ||
           type == kLineCycle;
}

COLORREF Inverted(COLORREF colour)
{
    return RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
}

} // namespace

CDrawLineCtrl::CDrawLineCtrl(std::unique_ptr<CDrawLine> painter)
    : m_painter(std::move(painter)), m_font(DefaultTextFont())
{
}

CDrawLineCtrl::~CDrawLineCtrl()
{
    // The cursor clip is a system setting that outlives this object, so a pointer still confined
    // here has to be freed.
    if (m_bHoldsPointer)
        ClipCursor(nullptr);
}

void CDrawLineCtrl::SetChart(const IDrawingChart* chart, int pane, CToolTipCtrl* toolTip)
{
    // The painter gets the same chart and pane, so its hit tests and drawing refer to the pane
    // this tool edits. With a null chart the mouse handlers return false and nothing is painted.
    m_pChart = chart;
    m_nPane = pane;
    m_pToolTip = toolTip;
    m_painter->SetOwner(chart, pane);
}

// --- Mouse ---------------------------------------------------------------------------------------

bool CDrawLineCtrl::OnLButtonDown(int x, int y)
{
    const ClipFollowsState follow{*this};
    if (m_pChart == nullptr)
        return false;
    DrawLineType& tool = Tool();
    // With no tool armed, a press counts only over a line or one of its end points; otherwise it
    // is left to the caller.
    if (tool == kToolNone && !m_bHover && !m_bHandle)
        return false;
    InvalidateChart();
    if (!m_bHover && !m_bHandle) {
        // A K-line arrow may stand in the empty slots right of the last bar; every other line ends
        // there.
        if (!Kind().IsKLine() || !IsArrowLineType(tool))
            x = std::min(x, RightmostPointX());
        if (!InPlot(CPoint(x, y)))
            return false;
    }
    if (IsOnePointLineType(tool)) {
        const bool shiftArrow = Kind().IsKLine() && IsArrowLineType(tool);
        // The arrow's shift is applied before snapping, so the slot is chosen from the shifted
        // position: a K-line click at x = 108 snaps from 100.
        m_pointA = CPoint(SnapX(*m_pChart, shiftArrow ? x - kArrowClickShift : x), y);
        // FinishLine stores nothing unless this flag is set, so even a shape finished by a single
        // click sets it first.
        m_bDrawing = true;
        if (tool == kLineText)
            PostToPage(WM_DRAWLINE_INPUTTEXT, static_cast<WPARAM>(m_nPane), 0);
        else
            FinishLine();
        return true;
    }
    // The old count decides: an even one starts a gesture, an odd one ends it. Picking up and
    // dropping a line also count here, so a complete move leaves the parity as it was.
    const unsigned clicks = m_nDrawClicks++;
    // The second click only ends the line. Its end point is the m_pointB left by the last mouse
    // move, not this click's position. While an end point is dragged no tool is normally armed,
    // and FinishLine then just clears the drawing flag; the release that follows stores the
    // points.
    if ((clicks & 1U) != 0 && !m_bHover) {
        FinishLine();
        return true;
    }
    if ((clicks & 1U) == 0) {
        if (m_nPane != 0 && (tool == kLineRegression || tool == kLineRegressionChannel)) {
            // The refused click is taken back, so the next one counts as a first click again.
            m_nDrawClicks = clicks;
            if (CWnd* page = Page(); page != nullptr)
                PostShowText(page->GetSafeHwnd(), CTextRes::GetInstance()->LoadStringW(26360, 1));
            return true;
        }
        m_bDrawing = true;
    }
    // Both points start at the click, giving the rubber band zero length until the mouse moves.
    // For a move, m_pointA stays as the starting point of the preview.
    m_pointA = m_pointB = CPoint(x, y);
    if (m_bHover) {
        const bool used = PickUpOrDrop(x, y);
        m_bDrawing = false;
        return used;
    }
    return true;
}

bool CDrawLineCtrl::PickUpOrDrop(int x, int y)
{
    // Even counts pick a line up and odd ones drop it. The count also advances when a drop is
    // refused, so the click after it can pick up again.
    const unsigned clicks = m_nMoveClicks++;
    if ((clicks & 1U) != 0)
        return DropMovedLine(x, y);
    if (Tool() == kToolEraser) {
        DeleteSelectedLine();
        PostToPage(WM_DRAWLINE_TOOLCHANGED, kCmdDrawEraser, 0);
        return false;
    }
    m_editStart = CPoint(x, y);
    m_bMoving = true;
    return true;
}

bool CDrawLineCtrl::DropMovedLine(int x, int y)
{
    m_editEnd = CPoint(x, y);
    const ShapeRecord hit = HitShape();
    CPoint first = hit.firstPoint;
    CPoint second = hit.secondPoint;
    // Snapping both mouse positions makes the horizontal shift a difference between two slot
    // positions. The preview in PaintFeedback uses the raw positions, so the line may jump
    // slightly when it is dropped.
    m_painter->OffsetShapePoints(first, second, SnapX(*m_pChart, m_editStart.x), m_editStart.y,
                                 SnapX(*m_pChart, m_editEnd.x), m_editEnd.y);
    if (!m_painter->IsInPane(first.x, first.y) && !m_painter->IsInPane(second.x, second.y)) {
        // Nothing of the line would stay in the pane: it keeps its place.
        m_bMoving = false;
        m_bHover = false;
        m_bDrawing = false;
        m_bDragPaint = false;
        InvalidateFeedback();
        return false;
    }
    if (DrawLineItem* item = FindSelectedItem(); item != nullptr) {
        // A line dropped with its first point right of the data moves back left as a whole; a
        // K-line arrow may stand there.
        const bool klineArrow = Kind().IsKLine() && IsArrowLineType(hit.type);
        // With the limit at 500 and the first point at 520, the excess is 20 and both points go 20
        // left, which keeps the slope.
        const int excess = first.x - RightmostPointX();
        if (excess > 0 && !klineArrow) {
            first.x -= excess;
            second.x -= excess;
        }
        // An intraday or tick arrow is shown left of its slot: its anchor is the slot itself, or
        // every move would carry it further left.
        if (!Kind().IsKLine() && IsArrowLineType(hit.type))
            first.x += kArrowTipShift;
        item->first_point = first;
        item->second_point = second;
        ClampToData(*m_pChart, item->type, item->first_point, item->second_point, ClampMode::MoveTogether);
        // Anchors are derived from the item's points, so this has to follow every correction of
        // them.
        SetAnchorsFromPoints(*m_pChart, m_nPane, *item);
        // Only a K-line arrow may stand right of the data, so only it keeps a distance from there;
        // other lines reset it to 0.
        item->pointX_offset = klineArrow ? PointXOffset(m_editEnd.x) : 0;
        UpdateLinePositions();
        SaveLines();
    }
    m_bMoving = false;
    m_bDragPaint = false;
    m_bHover = false;
    InvalidateChart();
    return true;
}

void CDrawLineCtrl::FinishLine()
{
    // A reference to the kind's shared tool: assigning kToolNone below disarms it for all panes of
    // this kind.
    DrawLineType& tool = Tool();
    if (!m_bDrawing) {
        if (!m_bMoving)
            InvalidateChart();
        return;
    }
    if (!IsOnePointLineType(tool)) {
        m_pointA.x = SnapX(*m_pChart, m_pointA.x);
        m_pointB.x = SnapX(*m_pChart, m_pointB.x);
    }
    // These values draw nothing, so the gesture ends without adding a line.
    if (tool == kToolEraser || tool == kToolNone || tool == kToolProbe) {
        if (tool == kToolEraser)
            PostToPage(WM_DRAWLINE_TOOLCHANGED, kCmdDrawEraser, 0);
        tool = kToolNone;
        m_bDrawing = false;
        InvalidateFeedback();
        return;
    }
    DrawLineItem item;
    item.type = tool;
    item.first_point = m_pointA;
    item.second_point = m_pointB;
    if (Kind().IsKLine()) {
        if (tool == kLineTrend || tool == kLineParallel)
            PullBackIntoData(tool, item.first_point, item.second_point);
        if (SwapsPointsLeftToRight(tool) && item.second_point.x < item.first_point.x)
            std::swap(item.first_point, item.second_point);
        // Taken after the pull-back and the swap, so that it belongs to the first point that is
        // stored.
        item.pointX_offset = PointXOffset(item.first_point.x);
    }
    item.color = m_crColor;
    if (tool == kLineText) {
        item.text = m_strText;
        item.font = m_font;
        item.color = m_crTextColor;
    }
    // The item keeps both the plain colour and the one to draw with, so the chosen colour is not
    // lost when the two differ.
    item.display_color = DisplayColour(tool, item.color);
    SetAnchorsFromPoints(*m_pChart, m_nPane, item);
    m_lines.push_back(item);
    UpdateLinePositions();
    SaveLines();
    // Must run before the tool is reset: the message carries the tool's command, and kToolNone
    // would give 0.
    PostToolChanged(tool);
    tool = kToolNone;
    m_bDrawing = false;
    if (!m_bMoving)
        InvalidateChart();
}

void CDrawLineCtrl::PullBackIntoData(DrawLineType type, CPoint first, CPoint& second) const
{
    const int last = LastBarX();
    // Past this test the second point is right of last + 5 and the first is left of last - 4, so
    // the division below has a positive divisor.
    if (m_pChart->GetRightSpace() <= 0 || second.x <= last + kPullBackRight || first.x >= last - kPullBackLeft)
        return;
    const int x = last - kPullBackLeft;
    // Linear interpolation keeps the slope. With last = 500, first (300, 100) and second (600,
    // 200), x is 496, t is 196 / 300 and the new end is (496, 165).
    const double t = static_cast<double>(x - first.x) / static_cast<double>(second.x - first.x);
    second = CPoint(x, first.y + static_cast<int>(t * (second.y - first.y)));
}

int CDrawLineCtrl::LastBarX() const
{
    // First bar 100 with 40 visible bars gives index 139. With no visible bars the maximum keeps
    // the index at the first visible bar instead of one before it.
    const int count = m_pChart->GetVisibleBarCount();
    return m_pChart->IndexToX(m_pChart->GetFirstVisibleBar() + std::max(count - 1, 0)) + m_pChart->GetBarWidth() / 2;
}

COLORREF CDrawLineCtrl::DisplayColour(DrawLineType type, COLORREF color) const
{
    // Where the painter mixes colours itself, the plain colour must be passed on, or it would be
    // mixed twice.
    if (Kind().PainterMixesColours() || m_pChart == nullptr)
        return color;
    return MixedDisplayColour(type, color, m_pChart->GetBackgroundColor());
}

int CDrawLineCtrl::RightmostPointX() const
{
    return Kind().LimitsPointsToLastSlot() ? LastBarX() : m_pChart->GetDataRightX();
}

int CDrawLineCtrl::PointXOffset(int x) const
{
    // With the data ending at 500, x = 512 gives 12, while 500 or anything further left gives 0.
    const int offset = x - m_pChart->GetDataRightX();
    return offset >= 1 ? offset : 0;
}

bool CDrawLineCtrl::OnLButtonUp(int x, int y)
{
    const ClipFollowsState follow{*this};
    if (!m_bHandle || m_pChart == nullptr)
        return false;
    // Reshaping takes two press and release pairs: the first release leaves the end following the
    // mouse, and the second stores it.
    const unsigned clicks = m_nEditClicks++;
    if ((clicks & 1U) == 0)
        return true; // the release of the press that took the handle: the end follows the mouse
    const ShapeRecord hit = HitShape();
    // Mouse moves have kept the dragged end up to date in these two fields; the other end still
    // holds the value copied when the handle was found.
    CPoint first = m_editStart;
    CPoint second = m_editEnd;
    const bool firstInside = m_painter->IsInPane(first.x, first.y);
    // The edit is dropped when both ends are outside the pane. A horizontal or vertical line is
    // judged by its first point alone. The stored item has not been touched yet, so clearing the
    // flags is enough.
    if ((!firstInside && !m_painter->IsInPane(second.x, second.y)) ||
        ((hit.type == kLineHorizontal || hit.type == kLineVertical) && !firstInside)) {
        m_bHandle = false;
        m_bDrawing = false;
        m_bDragPaint = false;
        m_nEditClicks = clicks;
        InvalidateChart();
        return false;
    }
    first.x = SnapX(*m_pChart, first.x);
    second.x = SnapX(*m_pChart, second.x);
    m_bDrawing = false;
    if (DrawLineItem* item = FindSelectedItem(); item != nullptr) {
        // Only the first point is limited here; ClampToData then receives both, in a different
        // mode from the one used for a whole-line move.
        first.x = std::min(first.x, RightmostPointX());
        item->first_point = first;
        item->second_point = second;
        ClampToData(*m_pChart, item->type, item->first_point, item->second_point, ClampMode::KeepOther);
        SetAnchorsFromPoints(*m_pChart, m_nPane, *item);
        UpdateLinePositions();
        SaveLines();
    }
    m_bHandle = false;
    m_bDragPaint = false;
    if (!m_bMoving)
        InvalidateChart();
    return true;
}

bool CDrawLineCtrl::OnMouseMove(int x, int y)
{
    const ClipFollowsState follow{*this};
    if (m_pChart == nullptr)
        return false;
    // Hit testing stops during a gesture, so passing over another line cannot replace the one
    // being edited.
    if (!m_bDrawing && !m_bMoving) {
        if (m_painter->HitTest(x, y)) {
            Kind().SelectedPane() = m_nPane;
            // The kind's hit shape is shared between panes, so a copy is kept for painting the
            // feedback.
            m_hitShape = HitShape();
            m_bHover = true;
            m_bMarks = true;
            int handle = 0;
            if (m_painter->HitHandle(CPoint(x, y), handle, m_hitShape)) {
                m_bHandle = true;
                m_bHover = false;
                // Restarting the count whenever a handle is found makes the next release the first
                // of its pair, even after an abandoned edit.
                m_nEditClicks = 0;
                m_editStart = m_hitShape.firstPoint;
                m_editEnd = m_hitShape.secondPoint;
                m_nHandleEnd = handle;
            } else {
                m_bHandle = false;
            }
            UpdateHoverTip(true, x, y);
            InvalidateFeedback();
        } else {
            // The flags still describe the previous move here, so the repaint that removes old
            // marks must be requested before they are cleared.
            if (m_bHover || m_bHandle || m_bMarks)
                InvalidateFeedback();
            // The tools of every pane see the move: only the one whose line was under the mouse, or
            // whose pane the mouse is in, takes the tip away (it may belong to another pane's tool).
            if (m_bHover || m_bHandle || m_bMarks || m_painter->IsInPane(x, y))
                UpdateHoverTip(false, x, y);
            m_bHover = false;
            m_bHandle = false;
            m_bMarks = false;
        }
    } else if (m_bDrawing && m_bHandle) {
        (m_nHandleEnd == 1 ? m_editEnd : m_editStart) = CPoint(x, y);
        m_bMarks = false;
        UpdateHoverTip(false, x, y);
        m_bDragPaint = true;
        InvalidateFeedback();
        m_lastMouse = CPoint(x, y);
        return true;
    } else if (m_bDrawing) {
        // A one-point tool can still be drawing while its text is awaited, and then has no second
        // point to follow.
        if (!IsOnePointLineType(Tool()) && Tool() != kToolNone) {
            m_pointB = CPoint(x, y);
            InvalidateFeedback();
        }
    } else {
        // m_pointA still holds the pick-up position, so the preview is the line shifted by
        // m_pointB - m_pointA.
        m_pointB = CPoint(x, y);
        m_bMarks = false;
        UpdateHoverTip(false, x, y);
        m_bDragPaint = true;
        InvalidateFeedback();
    }
    m_lastMouse = CPoint(x, y);
    return m_bDrawing || m_bMoving || m_bHandle || m_bHover;
}

bool CDrawLineCtrl::OnSetCursor()
{
    const DrawLineType tool = Tool();
    HCURSOR cursor = nullptr;
    // The order matters: the hover flag stays set during a move, so the move is tested before it.
    // In the last test the cast to unsigned turns the probe's -1 into a huge value, so it falls
    // out together with the values above the last arrow, and false is returned without setting a
    // cursor.
    if (m_bHandle)
        cursor = ChartCursor(L"hselect.cur", IDC_SIZEALL); // dragging an end point
    else if (tool == kToolEraser && m_bHover)
        cursor = ChartCursor(L"herase.cur", IDC_NO); // the eraser over a line
    else if (m_bMoving)
        cursor = ChartCursor(L"hmove.cur", IDC_SIZEALL);
    else if (m_bHover)
        cursor = ChartCursor(L"hover.cur", IDC_HAND);
    else if (static_cast<unsigned>(tool) > static_cast<unsigned>(kLineDownLeftArrow))
        return false;
    else
        cursor = ChartCursor(L"hdraw.cur", IDC_CROSS); // a tool is armed
    SetCursor(cursor);
    return true;
}

void CDrawLineCtrl::OnMouseEnter()
{
    // Forgetting the clip makes FollowMouseClip set it again if a gesture is still running;
    // otherwise its early return would trust a clip that may have been changed elsewhere in the
    // meantime.
    m_bHoldsPointer = false;
    FollowMouseClip();
}

void CDrawLineCtrl::FollowMouseClip()
{
    const bool placing = m_bDrawing && !IsOnePointLineType(Tool()); // a one-point tool may ask for a text
    // A handle counts as soon as the mouse is over it, before any press.
    const bool wanted = m_pChart != nullptr && (placing || m_bMoving || m_bHandle);
    // Acting only on a change lets this be called repeatedly, and leaves a clip set by someone
    // else alone while this tool holds none.
    if (wanted == m_bHoldsPointer)
        return;
    CVirtualScreen* screen = m_pChart != nullptr ? m_pChart->GetScreen() : nullptr;
    if (!wanted || screen == nullptr || screen->GetSafeHwnd() == nullptr || m_pChart->GetWnd() == nullptr) {
        if (m_bHoldsPointer)
            ClipCursor(nullptr);
        m_bHoldsPointer = false;
        return;
    }
    // ClipCursor takes screen coordinates, while the pane rectangle is relative to the chart.
    const CRect plot = screen->ChildToScreen(m_pChart->GetWnd(), m_pChart->GetPaneRect(m_nPane));
    ClipCursor(&plot);
    m_bHoldsPointer = true;
}

// --- Painting ------------------------------------------------------------------------------------

void CDrawLineCtrl::PaintLines(CDC& dc)
{
    if (m_pChart == nullptr)
        return;
    // Runs before the shapes are drawn because it is given the painter that draws them.
    if (Kind().IsKLine())
        SnapCycleLines(*m_pChart, m_nPane, m_lines, *m_painter);
    m_painter->DrawShapes(dc);
}

void CDrawLineCtrl::PaintFeedback(CDC& dc)
{
    if (m_pChart == nullptr)
        return;
    // In this mode drawing the same pixels twice restores them. The previous mode is put back at
    // the end because the DC belongs to the caller.
    const int mode = dc.SetROP2(R2_NOTXORPEN);
    if (ShowsDraggedShape()) {
        ShapeRecord shape = m_hitShape;
        shape.color = m_crColor;
        if (m_bMoving) {
            // Works on a local copy, so repeated paints always shift from the original position
            // and do not add up.
            m_painter->OffsetShapePoints(shape.firstPoint, shape.secondPoint, m_pointA.x, m_pointA.y, m_pointB.x,
                                         m_pointB.y);
        } else {
            shape.firstPoint = m_editStart;
            shape.secondPoint = m_editEnd;
        }
        m_painter->DrawShape(dc, shape);
    }
    if (ShowsRubberBand()) {
        // The rubber band: a plain segment, never recorded.
        const COLORREF colour = CConfig::GetInstance()->IsWhiteStyle() ? m_crColor : Inverted(m_crColor);
        // With the flag set, DrawLine would append a segment to the painter's shapes at every
        // repaint, so it is cleared for this call and then restored. The colour is inverted in
        // dark styles because the not-xor mix complements the pen over black: red (255, 0, 0) is
        // passed as (0, 255, 255) and shows as red.
        const int record = m_painter->GetRecordFlag();
        m_painter->SetRecordFlag(0);
        m_painter->DrawLine(dc, kLineSegment, m_pointA, m_pointB, colour);
        m_painter->SetRecordFlag(record);
    }
    if (ShowsMarks())
        m_painter->DrawSelectionMarks(dc, m_hitShape);
    dc.SetROP2(mode);
}

bool CDrawLineCtrl::PaintsFeedback() const
{
    // Tests the same three conditions that PaintFeedback draws by; a new kind of feedback has to
    // be added to both.
    return m_pChart != nullptr && (ShowsDraggedShape() || ShowsRubberBand() || ShowsMarks());
}

bool CDrawLineCtrl::ShowsRubberBand() const
{
    // The drawing flag is also set while an end point is dragged, and that case paints the whole
    // shape instead.
    return m_bDrawing && !m_bHandle && !IsOnePointLineType(Tool()) && Tool() != kToolNone;
}

// --- Helpers -------------------------------------------------------------------------------------

bool CDrawLineCtrl::InPlot(CPoint point) const
{
    return m_painter->IsInPane(point.x, point.y);
}

CWnd* CDrawLineCtrl::Page() const
{
    // The page is the parent of the screen window. Until that window exists the result is null,
    // and messages to the page are dropped.
    CVirtualScreen* screen = m_pChart != nullptr ? m_pChart->GetScreen() : nullptr;
    return screen != nullptr && screen->GetSafeHwnd() != nullptr ? screen->GetParent() : nullptr;
}

void CDrawLineCtrl::PostToPage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Posting lets the mouse handler return before the page reacts, for instance by opening the
    // text dialog.
    if (CWnd* page = Page(); page != nullptr)
        page->PostMessage(message, wParam, lParam);
}

void CDrawLineCtrl::PostToolChanged(DrawLineType tool) const
{
    PostToPage(WM_DRAWLINE_TOOLCHANGED, CommandOfTool(tool), 0);
}

void CDrawLineCtrl::InvalidateChart() const
{
    CVirtualScreen* screen = m_pChart != nullptr ? m_pChart->GetScreen() : nullptr;
    CVirtualWnd* wnd = m_pChart != nullptr ? m_pChart->GetWnd() : nullptr;
    if (screen == nullptr || wnd == nullptr || screen->GetSafeHwnd() == nullptr)
        return;
    // Marks the chart itself for redrawing, which is needed when stored lines change;
    // InvalidateFeedback only asks for its area of the window to be painted again.
    screen->InvalidateChild(1, wnd);
}

void CDrawLineCtrl::InvalidateFeedback() const
{
    CVirtualScreen* screen = m_pChart != nullptr ? m_pChart->GetScreen() : nullptr;
    CVirtualWnd* wnd = m_pChart != nullptr ? m_pChart->GetWnd() : nullptr;
    if (screen == nullptr || wnd == nullptr || screen->GetSafeHwnd() == nullptr)
        return;
    const CRect area = screen->GetChildRect(wnd);
    const CPoint origin = screen->ChildToClient(wnd, 0, 0);
    // The chart's size is placed at its origin in client coordinates: 600 x 400 at (10, 20) gives
    // (10, 20, 610, 420).
    const CRect client(origin.x, origin.y, origin.x + area.Width(), origin.y + area.Height());
    screen->InvalidateRect(&client, FALSE);
}
