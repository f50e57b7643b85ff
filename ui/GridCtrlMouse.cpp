// CGridCtrl: the mouse — selection gestures, divider dragging, header clicks, column and row
// dragging, check boxes, hover effects, cell tips and the title tip.

#include "ui/GridCtrl.h"

#include "ui/DragShowWnd.h"
#include "ui/GridPaging.h"
#include "ui/GridTitleTip.h"

#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/VirtualKeys.h"

#include <algorithm>

namespace {

// Runs the mouse gestures as a state machine held in m_MouseMode. With no gesture under way,
// OnMouseMove marks dividers through UpdateCursorMode; OnLButtonDown turns the press into sizing,
// selecting or a prepared edit; OnMouseMove follows it; OnLButtonUp applies it and ends it through
// ReleaseGesture. m_LeftClickDownCell and m_LastMousePoint carry the press and the last position
// between these handlers. Column and row drags run beside the mode in m_pDragWnd and
// m_pDragTracker, and have to be ended before the mode is cleared. Auto-scroll and the paged wheel
// reuse the grid's own key and scroll messages.
constexpr UINT kAutoScrollTimer = 513;
// A limit for the field ids in the key row: HandleHeaderRelease leaves larger ids to the ordinary
// release, and HandleHeaderSortDoubleClick sorts this very id only when m_bSortField26 is set.
constexpr LPARAM kLastGridClickField = 26;
constexpr int kCellTipWidth = 200;
constexpr UINT kCellTipTool = 1;

// One value for the whole process: a change through any grid applies to all paged grids.
int g_nPagedWheelMode = 0;

// The point comes in by value, so the caller's client coordinates stay usable.
CPoint ToScreen(const CWnd& window, CPoint point)
{
    window.ClientToScreen(&point);
    return point;
}

} // namespace

void CGridCtrl::SetPagedWheelMode(int nMode)
{
    g_nPagedWheelMode = nMode;
}

int CGridCtrl::GetPagedWheelMode()
{
    return g_nPagedWheelMode;
}

// The field id is the data stored in the column's key-row cell. A column without such a cell gives
// -1, which the header sort takes as nothing to sort by.
int CGridCtrl::KeyRowFieldId(int nCol) const
{
    const CGridCellBase* pCell = GetCell(m_nKeyRow, nCol);
    return pCell != nullptr ? static_cast<int>(pCell->GetData()) : -1;
}

// ---------------------------------------------------------------------------------------------
// Dividers

bool CGridCtrl::IsOverRowDivider(CPoint point)
{
    // Row dividers can be caught only over the fixed columns, where the row headings are.
    if (point.x >= GetFixedColumnWidth()) {
        return false;
    }
    const CCellID cell = GetCellFromPt(point);
    CPoint origin;
    if (!IsValidCell(cell) || !GetCellOrigin(cell.row, cell.col, &origin)) {
        return false;
    }
    const int range = m_nResizeCaptureRange;
    // Either edge counts. For a cell at y 40 with height 20 and a range of 3, y 40 to 42 catches
    // the divider above and 58 to 59 the one below. Row 0 has no row above it, so its top edge is
    // left out.
    return (point.y - origin.y < range && cell.row != 0) || (origin.y + GetRowHeight(cell.row) - point.y < range);
}

bool CGridCtrl::IsOverColumnDivider(CPoint point)
{
    // Only the band between the header rows and the body catches column dividers.
    if (point.y >= GetFixedRowHeight() || point.y <= GetHeaderRowsHeight()) {
        return false;
    }
    const CCellID cell = GetCellFromPt(point);
    CPoint origin;
    if (!IsValidCell(cell) || !GetCellOrigin(cell.row, cell.col, &origin)) {
        return false;
    }
    const int range = m_nResizeCaptureRange;
    // The left edge belongs to the column before, so that column's permission is asked, not the
    // one under the mouse.
    if (point.x - origin.x < range && cell.col != 0 && IsColumnResizable(cell.col - 1)) {
        return true;
    }
    return origin.x + GetColumnWidth(cell.col) - point.x < range && IsColumnResizable(cell.col);
}

// Inverts the pixels, so a second call with the same point removes the line. Callers must erase
// with exactly the point they last drew with.
void CGridCtrl::DrawSizingLine(bool bVertical, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    const CRect line = bVertical ? CRect(point.x, client.top, point.x + 2, client.bottom)
                                 : CRect(client.left, point.y, client.right, point.y + 2);
    dc.InvertRect(&line);
}

// Limits a sizing point to the client area and, along the sized direction, to one pixel past the
// start of the column or row being sized. Without a valid index or origin, the client edge is the
// limit.
CPoint CGridCtrl::KeptForSizing(CPoint point, bool bColumn)
{
    CRect client;
    GetClientRect(&client);
    CPoint edge(client.left, client.top);
    if (m_nResizingIndex >= 0) {
        CPoint origin;
        const bool placed = bColumn ? GetCellOrigin(m_LeftClickDownCell.row, m_nResizingIndex, &origin)
                                    : GetCellOrigin(m_nResizingIndex, m_LeftClickDownCell.col, &origin);
        if (placed)
            edge = CPoint(origin.x + 1, origin.y + 1);
    }
    const int left = bColumn ? edge.x : client.left;
    const int top = bColumn ? client.top : edge.y;
    // std::clamp needs its low bound not to exceed the high one. If the column starts at 350 in a
    // client 300 wide, the low bound 351 is cut to 299 and the point stays at 299.
    return {std::clamp(point.x, std::min(left, client.right - 1), client.right - 1),
            std::clamp(point.y, std::min(top, client.bottom - 1), client.bottom - 1)};
}

void CGridCtrl::BeginColumnSizing(CPoint point)
{
    m_MouseMode = MOUSE_SIZING_COL;
    m_nResizingIndex = SizingIndexAt(point, true);
}

void CGridCtrl::BeginRowSizing(CPoint point)
{
    m_MouseMode = MOUSE_SIZING_ROW;
    m_nResizingIndex = SizingIndexAt(point, false);
}

// Finds which column or row a press on a divider sizes and draws the first sizing line. The result
// can be -1, so users of m_nResizingIndex test it first.
int CGridCtrl::SizingIndexAt(CPoint point, bool bColumn)
{
    const CCellID cell = GetCellFromPt(point);
    CRect visRect;
    GetVisibleNonFixedCellRange(&visRect);
    const auto extent = [this, bColumn](int index) { return bColumn ? GetColumnWidth(index) : GetRowHeight(index); };
    const int last = (bColumn ? m_nCols : m_nRows) - 1;
    const int pointAlong = bColumn ? point.x : point.y;
    const int visibleEnd = bColumn ? visRect.right : visRect.bottom;
    int index = bColumn ? cell.col : cell.row;
    // A last column or row narrower than the capture range is hard to hit itself, so a press near
    // the end of the visible cells picks it.
    if (extent(last) < m_nResizeCaptureRange && std::abs(pointAlong - visibleEnd) < m_nResizeCaptureRange) {
        index = last;
    }
    // Unless dragging may bring hidden columns or rows back, those of zero size are skipped so
    // that the drag sizes a shown one.
    if (!(bColumn ? m_bHiddenColUnhide : m_bHiddenRowUnhide)) {
        while (index > 0 && extent(index) == 0) {
            --index;
        }
    }
    // The first move or the release erases this line at m_LastMousePoint, which OnLButtonDown sets
    // to the press point before it returns.
    DrawSizingLine(bColumn, point);
    // A drag that starts just past a cell's leading edge sizes the cell before it.
    const CCellID edgeCell = bColumn ? CCellID(cell.row, index) : CCellID(index, cell.col);
    CPoint origin;
    if (GetCellOrigin(edgeCell.row, edgeCell.col, &origin) &&
        pointAlong - (bColumn ? origin.x : origin.y) < m_nResizeCaptureRange) {
        --index;
    }
    return index;
}

// ---------------------------------------------------------------------------------------------
// Buttons

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    m_LeftClickDownPoint = point;
    m_bLMouseButtonDown = true;
    m_LeftClickDownCell = GetCellFromPt(point);
    // A press outside the cells stops before the capture is taken. The invalid m_LeftClickDownCell
    // then tells the release that there is nothing to finish.
    if (!IsValidCell(m_LeftClickDownCell)) {
        return;
    }
    m_nPressedRow = m_LeftClickDownCell.row;
    const bool shift = (nFlags & MK_SHIFT) != 0;
    const bool control = (nFlags & MK_CONTROL) != 0;
    if (shift) {
        // Shift extends from the existing start cell; the focus cell stands in if there is none.
        if (!IsValidCell(m_SelectionStartCell)) {
            m_SelectionStartCell = m_idCurrentCell;
        }
    } else {
        m_SelectionStartCell = m_LeftClickDownCell;
    }
    // An open edit is closed before the pressed cell is looked up and used.
    EndEditing();
    CGridCellBase* pCell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
    if (pCell == nullptr) {
        return;
    }
    CRect cellRect;
    GetCellRect(m_LeftClickDownCell, &cellRect);
    pCell->OnClickDown(CPoint(point.x - cellRect.left, point.y - cellRect.top), m_hWnd, &cellRect);
    CRect textRect = cellRect;
    pCell->GetTextRect(&textRect);
    const bool inText = textRect.PtInRect(point);

    // With m_bEditable off, a press on the text of an editable cell prepares an edit that opens
    // when the button goes up. It returns before the capture, so no drag selection can start from
    // it.
    if (!m_bEditable && !control && inText && IsCellEditable(m_LeftClickDownCell)) {
        SetFocusCell(m_LeftClickDownCell);
        SelectPressedCell(m_LeftClickDownCell);
        m_MouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    if (IsCellSelected(m_LeftClickDownCell)) {
        SetFocusCell(m_LeftClickDownCell);
        // Ctrl on a selected cell takes it out of the selection and ends here; going on would
        // select it again.
        if (control) {
            DeselectPressed(m_LeftClickDownCell);
            // A press in the fixed rows drops the focus cell, but not when a divider has been
            // caught, so sizing keeps the focus.
            return;
        }
    } else if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE && m_MouseMode != MOUSE_OVER_COL_DIVIDE &&
               m_LeftClickDownCell.row < m_nFixedRows) {
        SetFocusCell(-1, -1);
    }

    SetCapture();
    // The mode may still be MOUSE_NOTHING if no move came before the press, so the dividers are
    // tested here again.
    if (m_MouseMode == MOUSE_NOTHING) {
        if (m_bAllowColumnResize && IsOverColumnDivider(point)) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        } else if (m_bAllowRowResize && IsOverRowDivider(point)) {
            SetCursor(LoadCursor(nullptr, IDC_SIZENS));
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
        }
    }
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
        BeginColumnSizing(point);
    } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        BeginRowSizing(point);
    } else {
        SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, static_cast<int>(LVN_ITEMCHANGING));
        // The cells remembered as selected before the gesture are kept with Ctrl and emptied
        // without it.
        m_prevSelectedCells.clear();
        if (control) {
            m_prevSelectedCells = m_selectedCells;
        }
        // Rows above m_nKeyRow do not count as header clicks here. The corner passes this test
        // first, and OnFixedRowClick then chooses to select everything.
        if (m_LeftClickDownCell.row < m_nFixedRows && m_LeftClickDownCell.row >= m_nKeyRow) {
            OnFixedRowClick(m_LeftClickDownCell);
            if (m_bHeaderPressClears && m_LeftClickDownCell.col >= m_nFixedCols) {
                ResetSelectedRange();
            }
        } else if (m_LeftClickDownCell.col < m_nFixedCols) {
            OnFixedColumnClick(m_LeftClickDownCell);
        } else {
            m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            OnSelecting(m_LeftClickDownCell);
            // Auto-scroll runs for a selection begun in the body, not for one begun in a header;
            // ReleaseGesture stops the timer.
            SetTimer(kAutoScrollTimer, m_nTimerInterval, nullptr);
        }
    }
    // OnFixedRowClick has set this mode just above, so a column drag can be armed only where
    // selecting by column header is allowed.
    if (m_MouseMode == MOUSE_SELECT_COL && m_bColumnSwapping && m_pDragWnd != nullptr) {
        m_SelectionStartCell = m_LeftClickDownCell;
        if (m_LeftClickDownCell.row == m_nKeyRow) {
            // The grab point is relative to the cell and the press point is in screen coordinates.
            // Arming alone shows nothing; OnMouseMove decides when the drag begins.
            m_pDragWnd->m_ptGrab = CPoint(point.x - cellRect.left, point.y - cellRect.top);
            m_pDragWnd->m_ptPress = ToScreen(*this, point);
            m_pDragWnd->m_bArmed = true;
        }
    }
    if (m_MouseMode == MOUSE_SELECT_ROW && m_bRowDragging) {
        m_nRowDragSource = m_SelectionStartCell.row;
        m_nRowDragTarget = m_SelectionStartCell.row;
        SetCursor(LoadCursor(nullptr, IDC_SIZENS));
    }
    if (m_pDragTracker != nullptr && m_nPressedRow >= m_nFixedRows) {
        const CPoint screen = ToScreen(*this, point);
        const CRect content = GetContentRect();
        m_pDragTracker->Begin(screen.x, screen.y, point.x - content.left, point.y - content.top);
    }
    m_LastMousePoint = point;
}

void CGridCtrl::SelectPressedCell(const CCellID& cell)
{
    if (m_bListMode) {
        SelectRows(FALSE, TRUE, cell);
    } else {
        SelectCells(FALSE, TRUE, cell);
    }
}

// In list mode the whole row is taken out of the selection, otherwise the one cell. The visible
// ranges are fetched once and passed to each call.
void CGridCtrl::DeselectPressed(const CCellID& cell)
{
    const CGridCellRange visible = GetVisibleNonFixedCellRange();
    const CGridCellRange visibleFixed = GetVisibleFixedCellRange();
    const int firstCol = m_bListMode ? 0 : cell.col;
    const int lastCol = m_bListMode ? m_nCols - 1 : cell.col;
    for (int col = firstCol; col <= lastCol; ++col) {
        if (IsCellSelected(cell.row, col)) {
            SetCellSelected(cell.row, col, false, nullptr, visible, visibleFixed);
        }
    }
}

// The corner, where fixed rows and fixed columns meet, selects everything; other header cells
// select their column. The mode has to be set before OnSelecting runs.
void CGridCtrl::OnFixedRowClick(CCellID& cell)
{
    if (!IsValidCell(cell) || !m_bFixedColumnSelection) {
        return;
    }
    m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
    OnSelecting(cell);
}

void CGridCtrl::OnFixedColumnClick(CCellID& cell)
{
    if (!IsValidCell(cell) || !m_bFixedRowSelection) {
        return;
    }
    m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    OnSelecting(cell);
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    // Kept in a local because ReleaseGesture clears m_MouseMode while the tests further down still
    // need it.
    const int mode = m_MouseMode;
    if (mode == MOUSE_PREPARE_EDIT) {
        CRect focusRect;
        GetCellRect(m_idCurrentCell, &focusRect);
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(point.x - focusRect.left, point.y - focusRect.top),
                   VK_LBUTTON);
    } else if (mode == MOUSE_SIZING_COL || mode == MOUSE_SIZING_ROW) {
        const bool columns = mode == MOUSE_SIZING_COL;
        DrawSizingLine(columns, m_LastMousePoint);
        // A release past the grid's edge sizes as far as the edge, as the clipped cursor would.
        const CPoint kept = KeptForSizing(point, columns);
        // A press and release on the same spot sizes nothing, so a plain click on a divider leaves
        // the width alone.
        if (point != m_LeftClickDownPoint && point != CPoint(0, 0) && m_nResizingIndex >= 0) {
            CPoint origin;
            const bool placed = columns ? GetCellOrigin(m_LeftClickDownCell.row, m_nResizingIndex, &origin)
                                        : GetCellOrigin(m_nResizingIndex, m_LeftClickDownCell.col, &origin);
            if (placed && columns && IsColumnResizable(m_nResizingIndex)) {
                // The new width is the distance from the column's left edge: an origin of 120 and
                // a release at 200 give 80.
                SetColumnWidth(m_nResizingIndex, std::max(kept.x - origin.x, m_bAllowColHide ? 0 : 1));
                // Every owner hears of the user's layout, paged or not: it may keep it.
                SendToOwner(WM_GRID_COLUMN_RESIZED, static_cast<WPARAM>(m_nResizingIndex), 0);
            } else if (placed && !columns) {
                SetRowHeight(m_nResizingIndex, std::max(kept.y - origin.y, m_bAllowRowHide ? 0 : 1));
            }
            ResetScrollBars();
            Invalidate();
        }
    } else {
        // True means the click on the header has been dealt with in full, including the mode and
        // the capture.
        if (HandleHeaderRelease(point)) {
            return;
        }
        if (!IsValidCell(m_LeftClickDownCell)) {
            m_MouseMode = MOUSE_NOTHING;
            m_bLMouseButtonDown = false;
            return;
        }
        // A press on row 0 neither moves the focus nor reports a changed item.
        if (m_nPressedRow > 0) {
            SetFocusCell(m_LeftClickDownCell);
            SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, static_cast<int>(LVN_ITEMCHANGED));
        }
        if (m_bCheckBoxes) {
            const CGridCellBase* pCell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
            if (pCell != nullptr && pCell->HasCheckBox() && !pCell->IsCheckDisabled()) {
                ToggleCheckAt(m_LeftClickDownCell);
            }
        }
    }
    // This runs before ReleaseGesture, while m_MouseMode still says that rows are being selected.
    if (mode == MOUSE_SELECT_ROW && m_bRowDragging) {
        FinishRowDrag(point);
    }
    ReleaseGesture(point);
    if (!IsValidCell(m_LeftClickDownCell)) {
        return;
    }
    const CCellID under = GetCellFromPt(point);
    const CGridCellBase* pUnder = GetCell(under.row, under.col);
    // Ending a column resize in row 0 must not count as a click on the header, or letting go of
    // the divider could set off its click action.
    const bool endedColumnResize = mode == MOUSE_SIZING_COL && m_LeftClickDownCell.row == 0;
    if (pUnder != nullptr && pUnder->IsPressed() && !endedColumnResize) {
        SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, static_cast<int>(NM_CLICK));
    }
    if (CGridCellBase* pPressed = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col); pPressed != nullptr) {
        CRect pressedRect;
        GetCellRect(m_LeftClickDownCell, &pressedRect);
        pPressed->OnClick(CPoint(point.x - pressedRect.left, point.y - pressedRect.top), m_hWnd, &pressedRect);
    }
    SetFocusCell(under);
    if (CWnd* pOwner = NotifyTarget(); pOwner != nullptr) {
        // Posted, not sent, so the owner acts on it after this handler has finished.
        pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), 0),
                            reinterpret_cast<LPARAM>(m_hWnd));
    }
}

// Treats a release on the same cell of the last fixed row as a header click. False hands the
// release back to OnLButtonUp for the ordinary path.
bool CGridCtrl::HandleHeaderRelease(CPoint point)
{
    if (!m_bSortOnClick || !m_bLMouseButtonDown) {
        return false;
    }
    const CCellID cell = GetCellFromPt(point);
    if (cell != m_LeftClickDownCell || cell.row != m_nFixedRows - 1 || !IsValidCell(cell)) {
        return false;
    }
    // The capture is gone even when false is returned below, which is why ReleaseGesture also
    // copes with a capture that is no longer held.
    ReleaseOwnCapture();
    const bool dragging = m_pDragWnd != nullptr && m_pDragWnd->IsDragging();
    if ((m_bColumnSwapping && dragging) || KeyRowFieldId(cell.col) > kLastGridClickField) {
        return false;
    }
    SendMessageToParent(cell.row, cell.col, static_cast<int>(NM_CLICK));
    if (m_pDragWnd != nullptr && m_pDragWnd->GetSafeHwnd() != nullptr) {
        m_pDragWnd->Hide();
    }
    // OnLButtonUp returns at once on true and ReleaseGesture does not run, so the gesture state is
    // cleared here.
    m_MouseMode = MOUSE_NOTHING;
    m_bLMouseButtonDown = false;
    return true;
}

// Flips the box of one cell and keeps the check column consistent: a box in the fixed rows drives
// those below it, and a box in the body updates the check-all box.
void CGridCtrl::ToggleCheckAt(const CCellID& cell)
{
    CGridCellBase* pCell = GetCell(cell.row, cell.col);
    if (pCell == nullptr) {
        return;
    }
    const bool checked = (pCell->GetState() & GVIS_CHECKED) == 0;
    const bool inCheckColumn = cell.col == m_nCheckColumn;
    // With single check, the boxes of the other body rows are cleared before this one is set.
    // Unchecking needs no such pass.
    if (checked && m_bSingleCheck && inCheckColumn) {
        for (int row = m_nFixedRows; row < m_nRows; ++row) {
            if (CGridCellBase* pOther = GetCell(row, cell.col); pOther != nullptr && row != cell.row) {
                pOther->SetStateFlag(GVIS_CHECKED, FALSE);
            }
        }
        RedrawColumn(cell.col);
    }
    pCell->SetStateFlag(GVIS_CHECKED, checked);
    RedrawCell(cell);
    if (cell.row < m_nFixedRows && inCheckColumn) {
        for (int row = m_nFixedRows; row < m_nRows; ++row) {
            if (CGridCellBase* pOther = GetCell(row, cell.col); pOther != nullptr && pOther->HasCheckBox()) {
                pOther->SetStateFlag(GVIS_CHECKED, checked);
            }
        }
        RedrawColumn(cell.col);
    } else if (inCheckColumn) {
        SyncCheckAllBox();
    }
}

// Tells the owner the source and target rows and selects the cell under the mouse. It moves no row
// itself; the new order is left to the owner.
void CGridCtrl::FinishRowDrag(CPoint point)
{
    const CCellID under = GetCellFromPt(point);
    m_nRowDragTarget = under.row;
    if (m_hWnd != nullptr && m_nRowDragSource != m_nRowDragTarget) {
        SendToOwner(WM_GRID_ROW_DRAGGED, static_cast<WPARAM>(m_nRowDragSource), static_cast<LPARAM>(m_nRowDragTarget));
    }
    if (IsValidCell(under)) {
        OnSelecting(under);
    }
    // -1 marks that no row drag is under way.
    m_nRowDragSource = -1;
    m_nRowDragTarget = -1;
}

void CGridCtrl::ReleaseOwnCapture()
{
    if (CWnd::GetCapture() != this) {
        return;
    }
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns. The flag makes OnCaptureChanged
    // ignore that one, so the gesture is not ended twice.
    m_bReleasingCapture = true;
    ReleaseCapture();
    m_bReleasingCapture = false;
}

// Ends whatever the button started. The drags are closed first because EndColumnDrag still checks
// m_MouseMode, which is cleared last.
void CGridCtrl::ReleaseGesture(CPoint point)
{
    const int mode = m_MouseMode;
    // A header click may have let the capture go already: its column drag ends with the release
    // all the same, or the picture would follow the bare mouse afterwards.
    const bool held = CWnd::GetCapture() == this;
    ReleaseOwnCapture();
    if (held) {
        KillTimer(kAutoScrollTimer);
    }
    EndColumnDrag(point);
    if (held && m_pDragTracker != nullptr && m_pDragTracker->IsActive()) {
        const CPoint screen = ToScreen(*this, point);
        m_pDragTracker->End(screen.x, screen.y, mode == MOUSE_SELECT_ROW && m_bRowDragging && IsDroppedOnRow(point));
    }
    m_MouseMode = MOUSE_NOTHING;
    m_bLMouseButtonDown = false;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// The fixed rows are no drop target, so a release over the header does not count as a drop.
bool CGridCtrl::IsDroppedOnRow(CPoint clientPoint)
{
    const CCellID under = GetCellFromPt(clientPoint);
    return IsValidCell(under) && under.row >= m_nFixedRows;
}

// Ends the tracker when a gesture stops without a button release, such as a lost capture. An
// inactive tracker is left alone, so a second call does nothing.
void CGridCtrl::TrackerEnd(CPoint clientPoint)
{
    if (m_pDragTracker == nullptr || !m_pDragTracker->IsActive()) {
        return;
    }
    const CPoint screen = ToScreen(*this, clientPoint);
    const bool dropped = m_MouseMode == MOUSE_SELECT_ROW && m_bRowDragging && IsDroppedOnRow(clientPoint);
    m_pDragTracker->End(screen.x, screen.y, dropped ? TRUE : FALSE);
}

// Closes an armed column drag and moves the column if it was really dragged to another one.
// Returning at once when nothing is armed lets several handlers call it for the same gesture.
void CGridCtrl::EndColumnDrag(CPoint point)
{
    if (m_pDragWnd == nullptr || !m_pDragWnd->IsArmed()) {
        return;
    }
    const bool dragged = m_pDragWnd->IsDragging();
    m_pDragWnd->Hide();
    const CCellID under = GetCellFromPt(point);
    // Dragging the header of column 2 onto column 5 calls MoveColumn(2, 5); a drop on column 2
    // itself or outside the cells changes nothing.
    if (dragged && m_MouseMode == MOUSE_SELECT_COL && m_bColumnSwapping && m_LeftClickDownCell.row < m_nFixedRows &&
        IsValidCell(under) && under.col != m_LeftClickDownCell.col) {
        MoveColumn(m_LeftClickDownCell.col, under.col);
        SendToOwner(WM_GRID_COLUMNS_MOVED, 0, 0);
    }
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const CCellID cell = GetCellFromPt(point);
    if (!IsValidCell(cell)) {
        return;
    }
    if (m_MouseMode == MOUSE_NOTHING) {
        // The button that went up before the double click ended any divider gesture.
        UpdateCursorMode(point);
    }
    // A double click on a divider fits the size and stops here, so it neither sorts the column nor
    // opens an edit.
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        HandleDividerDoubleClick(point);
        CWnd::OnLButtonDblClk(nFlags, point);
        return;
    }
    CRect cellRect;
    GetCellRect(cell, &cellRect);
    const CPoint relative(point.x - cellRect.left, point.y - cellRect.top);
    CGridCellBase* pCell = GetCell(cell.row, cell.col);
    CRect textRect = cellRect;
    if (pCell != nullptr) {
        pCell->GetTextRect(&textRect);
    }
    const bool nonFixed = cell.row >= m_nFixedRows && cell.col >= m_nFixedCols;
    // Outside list mode, the double click has to hit the text of a body cell. In list mode any
    // valid cell passes, and the position is not checked.
    if (m_bEditable && ((nonFixed && IsValidCell(m_LeftClickDownCell) && textRect.PtInRect(point)) || m_bListMode)) {
        OnEditCell(cell.row, cell.col, relative, VK_LBUTTON);
    }
    HandleHeaderSortDoubleClick(cell);
    if (pCell != nullptr) {
        pCell->OnDblClick(relative);
        // Without a check column set, the first column is taken to hold the boxes.
        const int checkColumn = m_nCheckColumn >= 0 ? m_nCheckColumn : 0;
        // A double click elsewhere in a body row toggles that row's box. Cells with a box of their
        // own are left out, because the button release already toggles those.
        if (m_bCheckBoxes && !pCell->HasCheckBox() && cell.row >= m_nFixedRows && cell.col != checkColumn) {
            const CGridCellBase* pCheck = GetCell(cell.row, checkColumn);
            if (pCheck != nullptr && pCheck->HasCheckBox() && !pCheck->IsCheckDisabled()) {
                ToggleCheckAt(CCellID(cell.row, checkColumn));
            }
        }
    }
    SendMessageToParent(cell.row, cell.col, static_cast<int>(NM_DBLCLK));
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CGridCtrl::HandleDividerDoubleClick(CPoint point)
{
    const CCellID cell = GetCellFromPt(point);
    CPoint origin;
    GetCellOrigin(cell.row, cell.col, &origin);
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
        // Near the left edge the divider belongs to the column before. With a range of 3 and
        // column 4 starting at x 200, x 201 means column 3; if columns 3 and 2 have zero width,
        // the loop goes on to column 1.
        int col = point.x - origin.x < m_nResizeCaptureRange ? cell.col - 1 : cell.col;
        while (col >= 0 && GetColumnWidth(col) == 0) {
            --col;
        }
        if (col < 0) {
            return;
        }
        if (IsColumnResizable(col)) {
            AutoSizeColumn(col, 0, TRUE);
        }
        SendToOwner(WM_GRID_COLUMN_RESIZED, static_cast<WPARAM>(col), 0);
    } else {
        int row = point.y - origin.y < m_nResizeCaptureRange ? cell.row - 1 : cell.row;
        while (row >= 0 && GetRowHeight(row) == 0) {
            --row;
        }
        if (row < 0) {
            return;
        }
        AutoSizeRow(row, TRUE);
    }
    Invalidate();
}

// Reacts to the last fixed row alone, and only where clicking sorts. Columns without a field id
// are ignored.
void CGridCtrl::HandleHeaderSortDoubleClick(const CCellID& cell)
{
    if (cell.row != m_nFixedRows - 1 || !m_bSortOnClick) {
        return;
    }
    const int field = KeyRowFieldId(cell.col);
    if (field == -1) {
        return;
    }
    if (m_bSortField26 || field != kLastGridClickField) {
        // SetCursor returns the cursor it replaces, which is put back once the sort is done.
        const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        SortItems(cell.col, !m_bAscending, 0, TRUE);
        SetCursor(previous);
        Invalidate();
    }
    // In paged mode the owner is told even when the sort above was skipped.
    if (m_bPagedMode) {
        SendToOwner(WM_GRID_HEADER_SORTED, 0, 0);
    }
}

void CGridCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDown(nFlags, point);
    m_bRMouseButtonDown = true;
    m_SelectionStartCell = GetCellFromPt(point);
    // A point outside the cells also lands here with a row below 1, and OnFixedRowClick turns it
    // away. A press in the body goes to OnFixedColumnClick, which then selects the whole row if
    // selecting by row is allowed.
    if (m_SelectionStartCell.row < 1) {
        OnFixedRowClick(m_SelectionStartCell);
    } else {
        OnFixedColumnClick(m_SelectionStartCell);
    }
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonUp(nFlags, point);
    m_bRMouseButtonDown = false;
    EndEditing();
    const CCellID cell = GetCellFromPt(point);
    if (IsValidCell(cell)) {
        SetFocusCell(-1, -1);
        // The focus goes to the nearest body cell, while the message names the cell really
        // clicked. With one fixed row and column, a right click on cell (0, 3) focuses (1, 3) and
        // reports (0, 3).
        SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
        if (CGridCellBase* pCell = GetCell(cell.row, cell.col); pCell != nullptr) {
            CRect cellRect;
            GetCellRect(cell, &cellRect);
            pCell->OnRClick(CPoint(point.x - cellRect.left, point.y - cellRect.top));
        }
        SendMessageToParent(cell.row, cell.col, static_cast<int>(NM_RCLICK));
    } else {
        // A right click outside the cells is reported too, with -1 for both row and column.
        SendMessageToParent(-1, -1, static_cast<int>(NM_RCLICK));
    }
}

// ---------------------------------------------------------------------------------------------
// Moves

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bLeaveTracked) {
        TrackMouseEvent(TME_LEAVE);
        m_bLeaveTracked = true;
    }
    if (m_pDragWnd != nullptr && m_pDragWnd->IsArmed() && IsValidCell(m_LeftClickDownCell)) {
        const CPoint screen = ToScreen(*this, point);
        const bool wasDragging = m_pDragWnd->IsDragging();
        // The height stays at that of the press, so the column picture slides sideways only.
        const bool handled = m_pDragWnd->OnDragMove(CPoint(screen.x, m_pDragWnd->m_ptPress.y));
        // The picture is taken once, on the move that turns the armed press into a real drag.
        if (!wasDragging && m_pDragWnd->IsDragging()) {
            CaptureColumnDragImage();
        }
        if (handled) {
            m_LastMousePoint = point;
            return;
        }
    }
    if (m_pDragTracker != nullptr && m_pDragTracker->IsActive()) {
        const CPoint screen = ToScreen(*this, point);
        CRect content = GetContentRect();
        ClientToScreen(&content);
        // Once the tracker takes the move, the timer is stopped so that the grid does not scroll
        // and select under the drag.
        if (m_pDragTracker->Move(screen.x, screen.y, content)) {
            m_LastMousePoint = point;
            KillTimer(kAutoScrollTimer);
            return;
        }
    }
    if (m_bLMouseButtonDown && (m_MouseMode == MOUSE_SIZING_COL || m_MouseMode == MOUSE_SIZING_ROW))
        point = KeptForSizing(point, m_MouseMode == MOUSE_SIZING_COL); // the line stays inside the grid
    if (m_bLMouseButtonDown && m_MouseMode != MOUSE_NOTHING && IsValidCell(m_LeftClickDownCell)) {
        switch (m_MouseMode) {
        case MOUSE_SELECT_COL:
        case MOUSE_SELECT_ROW:
        case MOUSE_SELECT_CELLS: {
            const CCellID cell = GetCellFromPt(point);
            if (!IsValidCell(cell)) {
                return;
            }
            if (cell != m_idCurrentCell) {
                // While rows can be dragged the selection stays as it was at the press, so the
                // drag does not spread it over the rows it crosses.
                if (!m_bRowDragging) {
                    OnSelecting(cell);
                }
                const bool nonFixed = cell.row >= m_nFixedRows && cell.col >= m_nFixedCols;
                if (nonFixed || m_MouseMode == MOUSE_SELECT_COL || m_MouseMode == MOUSE_SELECT_ROW) {
                    SetFocusCell(cell);
                }
            }
            break;
        }
        case MOUSE_SIZING_ROW:
            // The first call erases the old line and the second draws the new one.
            DrawSizingLine(false, m_LastMousePoint);
            DrawSizingLine(false, point);
            break;
        case MOUSE_SIZING_COL:
            DrawSizingLine(true, m_LastMousePoint);
            DrawSizingLine(true, point);
            break;
        default:
            break;
        }
    } else {
        UpdateCursorMode(point);
        if (m_MouseMode == MOUSE_NOTHING) {
            UpdateHover(point);
        }
    }
    // During sizing this is the limited point, the same one the line was drawn with, so the next
    // erase hits it exactly.
    m_LastMousePoint = point;
}

// Sets the mode and cursor from what lies under the mouse, touching the cursor only when the mode
// changes. The column test comes first where both dividers are in reach. OnSetCursor and
// OnLButtonDown then rely on the mode.
void CGridCtrl::UpdateCursorMode(CPoint point)
{
    if (m_bAllowColumnResize && IsOverColumnDivider(point)) {
        if (m_MouseMode != MOUSE_OVER_COL_DIVIDE) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        }
    } else if (m_bAllowRowResize && IsOverRowDivider(point)) {
        if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
            SetCursor(LoadCursor(nullptr, IDC_SIZENS));
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
        }
    } else if (m_MouseMode != MOUSE_NOTHING) {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        m_MouseMode = MOUSE_NOTHING;
    }
}

void CGridCtrl::UpdateHover(CPoint point)
{
    const CCellID lastCell = GetCellFromPt(m_LastMousePoint);
    if (const CGridCellBase* pLast = GetCell(lastCell.row, lastCell.col); pLast != nullptr && pLast->IsHandCursor()) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
    }
    const CCellID cell = GetCellFromPt(point);
    if (!m_bVirtualMode || m_bTitleTips) {
        // The old cell hears that the mouse has left before a new one is entered, so no two cells
        // stay highlighted.
        if (IsValidCell(m_idHover) && m_idHover != cell) {
            if (CGridCellBase* pHover = GetCell(m_idHover.row, m_idHover.col); pHover != nullptr) {
                CRect hoverRect;
                GetCellRect(m_idHover, &hoverRect);
                pHover->OnMouseLeave(m_hWnd, &hoverRect, &point);
            }
            m_idHover = CCellID();
        }
        // Only cells with a bitmap background become m_idHover, so the leave call above concerns
        // those alone.
        if (CGridCellBase* pCell = GetCell(cell.row, cell.col); pCell != nullptr && pCell->IsBitmapBack()) {
            CRect cellRect;
            GetCellRect(cell, &cellRect);
            pCell->OnMouseOver(m_hWnd, &cellRect, &point);
            m_idHover = cell;
        }
    }
    CGridCellBase* pCell = GetCell(cell.row, cell.col);
    if (pCell == nullptr) {
        return;
    }
    CRect cellRect;
    GetCellRect(cell, &cellRect);
    if (pCell->IsTipEnabled()) {
        const CRect tipRect = pCell->GetTipRect(cellRect);
        const CString tip = pCell->GetOwnTipText();
        // The tip is set up again when its rectangle changes, not on every move within the same
        // cell, which would keep restarting its delay.
        if (!tip.IsEmpty() && tipRect != m_rectLastCellTip) {
            ShowCellTip(tip, tipRect, m_nCellTipDelay);
            m_rectLastCellTip = tipRect;
        }
    }
    const CString titleText = pCell->GetTipText();
    CRect textRect = cellRect;
    // No title tip appears while the right button is down or the cell is being edited, where it
    // would cover the editor.
    if (m_bTitleTips && !m_bRMouseButtonDown && !titleText.IsEmpty() && !pCell->IsEditing() &&
        pCell->GetTipTextRect(&textRect)) {
        m_pTitleTip->Show(textRect, titleText, 0, &cellRect, pCell->GetFont(), m_crTTipTextClr, m_crTTipBackClr);
    }
}

// The tip window is made on first use with a single tool, which later calls move and relabel. The
// member is set after creation has succeeded, so a failure is simply tried again next time.
void CGridCtrl::ShowCellTip(const CString& strText, const CRect& rect, int nDelayMs)
{
    if (m_pCellTip == nullptr) {
        auto tip = std::make_unique<CToolTipCtrl>();
        if (!tip->Create(this, TTS_ALWAYSTIP)) {
            return;
        }
        tip->AddTool(this, strText, rect, kCellTipTool);
        tip->SetMaxTipWidth(kCellTipWidth);
        tip->Activate(TRUE);
        m_pCellTip = std::move(tip);
    } else {
        m_pCellTip->SetToolRect(this, kCellTipTool, rect);
        m_pCellTip->UpdateTipText(strText, this, kCellTipTool);
    }
    m_pCellTip->SetDelayTime(TTDT_AUTOMATIC, nDelayMs);
}

bool CGridCtrl::IsCellTipWanted(CPoint clientPoint)
{
    const CCellID cell = GetCellFromPt(clientPoint);
    const CGridCellBase* pCell = GetCell(cell.row, cell.col);
    return pCell != nullptr && pCell->IsTipEnabled() && !pCell->GetOwnTipText().IsEmpty();
}

void CGridCtrl::CaptureColumnDragImage()
{
    CGridCellBase* pCell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
    CRect cellRect;
    if (pCell == nullptr || !GetCellRect(m_LeftClickDownCell, &cellRect)) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    CClientDC windowDC(this);
    CDC memoryDC;
    memoryDC.CreateCompatibleDC(&windowDC);
    CBitmap picture;
    // The bitmap is as large as the client area so that the cell can draw at its usual
    // coordinates; SetImage is then given the cell's rectangle within it.
    picture.CreateCompatibleBitmap(&windowDC, client.Width(), client.Height());
    CBitmap* pOld = memoryDC.SelectObject(&picture);
    pCell->Draw(&memoryDC, m_LeftClickDownCell.row, m_LeftClickDownCell.col, cellRect, TRUE);
    CRect screenRect = cellRect;
    ClientToScreen(&screenRect);
    m_pDragWnd->SetWindowRect(screenRect);
    m_pDragWnd->SetImage(&memoryDC, cellRect);
    // The old bitmap goes back in before picture is destroyed, because GDI does not delete a
    // bitmap that is still selected into a device context.
    memoryDC.SelectObject(pOld);
}

// ---------------------------------------------------------------------------------------------
// Capture, leave, cursor, timer and wheel

void CGridCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // The grid's own release belongs to the gesture that ends it; any other loss (another window
    // took the mouse, or a box that opens let it go) ends the gesture here.
    if (pWnd == this || m_bReleasingCapture) {
        return;
    }
    KillTimer(kAutoScrollTimer);
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // A lost capture brings no mouse point, so the cursor's current position serves as the end of
    // the drag.
    EndColumnDrag(cursor);
    if (m_bPagedMode) {
        TrackerEnd(cursor);
    }
}

void CGridCtrl::OnMouseLeave()
{
    if (!IsValidCell(m_idHover)) {
        return;
    }
    if (CGridCellBase* pHover = GetCell(m_idHover.row, m_idHover.col); pHover != nullptr && pHover->IsBitmapBack()) {
        CRect hoverRect;
        GetCellRect(m_idHover, &hoverRect);
        // There is no point to pass, since the mouse is no longer over the grid.
        pHover->OnMouseLeave(m_hWnd, &hoverRect, nullptr);
    }
}

BOOL CGridCtrl::PreTranslateMessage(MSG* pMsg)
{
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The tip sees messages only while the mouse is over a cell with tip text; elsewhere it would
    // show the text of the last such cell.
    if (m_pCellTip != nullptr && IsCellTipWanted(cursor)) {
        m_pCellTip->RelayEvent(pMsg);
    }
    if (pMsg->message == WM_MOUSELEAVE && m_pDragTracker != nullptr && m_pDragTracker->IsActive()) {
        // ReleaseOwnCapture keeps OnCaptureChanged from acting, so the timer and both drags are
        // ended here by hand.
        ReleaseOwnCapture();
        KillTimer(kAutoScrollTimer);
        EndColumnDrag(cursor);
        TrackerEnd(cursor);
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT) {
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        SetCursor(LoadCursor(nullptr, IDC_SIZENS));
        // TRUE ends the handling of the message; otherwise the default handling could replace the
        // divider cursor.
        return TRUE;
    }
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    if (!m_bVirtualMode) {
        CPoint cursor;
        GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        const CCellID cell = GetCellFromPt(cursor);
        if (CGridCellBase* pCell = GetCell(cell.row, cell.col); pCell != nullptr) {
            return pCell->OnSetCursor();
        }
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

// While a selection is dragged past an edge, moves one cell by sending the grid an arrow key, then
// selects up to the cell at that edge. The OnSelecting call is needed because SelectByKeys does
// nothing during a mouse gesture.
void CGridCtrl::OnAutoScrollTimer()
{
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    const int fixedRowHeight = GetFixedRowHeight();
    const int fixedColWidth = GetFixedColumnWidth();
    // The inner maximum keeps the bounds in order for std::clamp when the client area is empty.
    const int clampedX = std::clamp<int>(cursor.x, client.left, std::max<int>(client.right - 1, client.left));
    const int clampedY = std::clamp<int>(cursor.y, client.top, std::max<int>(client.bottom - 1, client.top));
    if (cursor.y > client.bottom) {
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        OnSelecting(GetCellFromPt(CPoint(clampedX, client.bottom)));
    } else if (cursor.y < fixedRowHeight) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        // One pixel below the fixed rows lies in the first body row shown: a fixed height of 24
        // gives y 25.
        OnSelecting(GetCellFromPt(CPoint(clampedX, fixedRowHeight + 1)));
    }
    // Tested apart from the vertical case, so a mouse beyond a corner scrolls both ways in one
    // tick.
    if (cursor.x > client.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        OnSelecting(GetCellFromPt(CPoint(client.right, clampedY)));
    } else if (cursor.x < fixedColWidth) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        OnSelecting(GetCellFromPt(CPoint(fixedColWidth + 1, clampedY)));
    }
}

BOOL CGridCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (m_bPagedMode) {
        PagedWheel(zDelta);
    } else if (m_nRowsPerWheelNotch == -1) {
        for (int notch = 0; notch < std::abs(zDelta / WHEEL_DELTA); ++notch) {
            PostMessage(WM_VSCROLL, zDelta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
        }
    } else {
        // Multiplying first keeps parts of a notch: a delta of 60 at three rows per notch gives
        // 180 / 120 = 1 line, where dividing first would give 0.
        const int lines = zDelta * m_nRowsPerWheelNotch / WHEEL_DELTA;
        for (int line = 0; line < std::abs(lines); ++line) {
            PostMessage(WM_VSCROLL, lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        }
    }
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

// In paged mode the wheel moves the selected row and scrolls for the rest of the way. It starts
// from the top selected row, or from the first body row when nothing is selected.
void CGridCtrl::PagedWheel(short zDelta)
{
    const int last = GetLastVisibleRow();
    const int steps = pxr9::ui::PagedWheelSteps(zDelta, g_nPagedWheelMode, m_nFixedRows, last);
    const CGridCellRange selected = GetSelectedCellRange();
    const int start = selected.IsValid() ? selected.GetMinRow() : m_nFixedRows;
    const pxr9::ui::WheelPlan plan = pxr9::ui::PlanPagedWheel(steps, start, last, m_nFixedRows);
    const CCellID target(plan.row, 0);
    SelectRows(TRUE, TRUE, target);
    SetFocusCell(target);
    for (int line = 0; line < std::abs(plan.scrollLines); ++line) {
        // A negative count scrolls up. The messages are sent, not posted, so the scrolling is
        // finished before the row is selected again.
        SendMessage(WM_VSCROLL, plan.scrollLines < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    }
    // Selection and focus are set once more because the scroll messages have run since the first
    // time and may have changed them.
    SelectRows(TRUE, TRUE, target);
    SetFocusCell(target);
}
