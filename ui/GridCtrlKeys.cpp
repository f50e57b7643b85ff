// CGridCtrl: the keyboard — moving the focus cell and the selection, the edit shortcuts, and
// typing that starts an in-place edit.

#include "ui/GridCtrl.h"

#include "platform/gui/Keyboard.h"
#include "platform/gui/VirtualKeys.h"

#include <algorithm>

namespace {

// Turns key messages into a target cell, then selects up to it and scrolls it into view. OnKeyDown
// tries the edit shortcuts, asks KeyTarget where the key leads and stops if the target equals
// m_idCurrentCell; otherwise SelectByKeys runs before MoveFocusByKeys. In paged mode PagedKeyDown
// takes over and scrolls before it selects. The step helpers leave the target alone when no shown
// cell is found, so an unchanged target means there is nothing to do. Modifiers are read with
// GetKeyState, whose top bit gives the state that belongs to the message being handled.
bool IsDown(UINT nVirtKey)
{
    return (GetKeyState(static_cast<int>(nVirtKey)) & 0x8000) != 0;
}

} // namespace

// The search starts one step beyond nCol, so nCol may lie just outside the range: m_nCols with
// step -1 finds the last shown column. Zero width counts as hidden; -1 means no shown column that
// way.
int CGridCtrl::NextVisibleColumn(int nCol, int nStep, int nMinCol) const
{
    for (int col = nCol + nStep; col >= nMinCol && col < m_nCols; col += nStep) {
        if (GetColumnWidth(col) > 0) {
            return col;
        }
    }
    return -1;
}

int CGridCtrl::NextVisibleRow(int nRow, int nStep, int nMinRow) const
{
    for (int row = nRow + nStep; row >= nMinRow && row < m_nRows; row += nStep) {
        if (GetRowHeight(row) > 0) {
            return row;
        }
    }
    return -1;
}

void CGridCtrl::HandleCtrlShortcuts(UINT nChar)
{
    if (nChar == 'C' || nChar == VK_INSERT) {
        OnEditCopy();
    } else if (nChar == 'A') {
        OnEditSelectAll();
    } else if (nChar == 'V') {
        OnEditPaste();
    } else if (nChar == 'X') {
        OnEditCut();
    } else if (nChar == VK_ADD) {
        StretchColumnsToFit();
        Invalidate();
    }
}

// Returns true for Shift+Insert alone. Ctrl combinations return false after their shortcut has
// run, because Ctrl+Home and Ctrl+End must still reach KeyTarget.
bool CGridCtrl::HandleEditingKeys(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsDown(VK_CONTROL)) {
        HandleCtrlShortcuts(nChar);
    }
    if (IsDown(VK_SHIFT) && nChar == VK_INSERT) {
        OnEditPaste();
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return true;
    }
    return false;
}

// The cell a key moves the focus to; bStop when the key was handled otherwise (or not at all).
CCellID CGridCtrl::KeyTarget(UINT nChar, bool& bStop, bool& bWrapped)
{
    CCellID target = m_idCurrentCell;
    bStop = false;
    bWrapped = false;
    switch (nChar) {
    case VK_TAB:
        target = TabTarget(bStop, bWrapped);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        StepToVisibleColumn(target, target.col, nChar == VK_LEFT ? -1 : 1);
        break;
    case VK_UP:
    case VK_DOWN:
        StepToVisibleRow(target, target.row, nChar == VK_UP ? -1 : 1);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // PageTargetRow scrolls the grid while it works out the row, so the view has already moved
        // when this returns.
        target.row = PageTargetRow(nChar == VK_PRIOR, target.row);
        break;
    case VK_HOME:
    case VK_END:
        target = EdgeTarget(nChar == VK_HOME, IsDown(VK_CONTROL));
        break;
    case VK_DELETE:
        CutSelectedText();
        bStop = true;
        break;
    case VK_F2:
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), VK_LBUTTON);
        bStop = true;
        break;
    default:
        CWnd::OnKeyDown(nChar, 1, 0);
        bStop = true;
        break;
    }
    // A Tab wrap can find a shown row but no shown column, which gives column -1. Falling back to
    // the current cell makes the caller treat it as no move.
    if (!IsValidCell(target)) {
        target = m_idCurrentCell;
    }
    return target;
}

// The lower bound m_nFixedCols keeps the focus out of the fixed columns; target stays as it was
// when nothing is found.
void CGridCtrl::StepToVisibleColumn(CCellID& target, int from, int step) const
{
    if (const int col = NextVisibleColumn(from, step, m_nFixedCols); col >= 0) {
        target.col = col;
    }
}

void CGridCtrl::StepToVisibleRow(CCellID& target, int from, int step) const
{
    if (const int row = NextVisibleRow(from, step, m_nFixedRows); row >= 0) {
        target.row = row;
    }
}

// Tab moves along the row and wraps to the next one (Shift+Tab backwards); past the last cell it
// is the window's; with the tab leaving the grid it goes to the next control of the dialog.
CCellID CGridCtrl::TabTarget(bool& bStop, bool& bWrapped)
{
    CCellID target = m_idCurrentCell;
    const int step = IsDown(VK_SHIFT) ? -1 : 1;
    // Shift+Tab does not leave this way; it goes on to the backward search below.
    if (step > 0 && m_bTabLeavesControl) {
        if (CWnd* pParent = GetParent(); pParent != nullptr) {
            pParent->SendMessage(WM_NEXTDLGCTL, 0, 0);
        }
        bStop = true;
        return target;
    }
    if (const int col = NextVisibleColumn(target.col, step, m_nFixedCols); col >= 0) {
        target.col = col;
    } else if (const int row = NextVisibleRow(target.row, step, m_nFixedRows); row >= 0) {
        // The start lies one column outside the body. With one fixed column of five in all, the
        // forward search looks at column 1 first and the backward search at column 4.
        target = CCellID(row, NextVisibleColumn(step > 0 ? m_nFixedCols - 1 : m_nCols, step, m_nFixedCols));
        bWrapped = true;
    } else {
        CWnd::OnKeyDown(VK_TAB, 1, 0);
    }
    return target;
}

// Page Up and Page Down scroll a page and move the focus row by as much; when the grid cannot
// scroll, to the first or last row.
int CGridCtrl::PageTargetRow(bool up, int row)
{
    // SendMessage returns after the scroll is done, so the two top rows can be compared; a posted
    // message would leave the difference at zero.
    const int before = GetTopLeftNonFixedCell().row;
    SendMessage(WM_VSCROLL, up ? SB_PAGEUP : SB_PAGEDOWN, 0);
    const int change = GetTopLeftNonFixedCell().row - before;
    if (change != 0) {
        // With 40 rows and a scroll from top row 10 to 30, focus row 12 becomes 32, while row 28
        // would become 48 and is held at 39.
        return std::clamp(row + change, m_nFixedRows, m_nRows - 1);
    }
    return up ? m_nFixedRows : m_nRows - 1;
}

// Home and End go to the first or last shown column, with Ctrl also to the first or last row.
CCellID CGridCtrl::EdgeTarget(bool home, bool control)
{
    CCellID target = m_idCurrentCell;
    SendMessage(WM_HSCROLL, home ? SB_LEFT : SB_RIGHT, 0);
    StepToVisibleColumn(target, home ? m_nFixedCols - 1 : m_nCols, home ? 1 : -1);
    if (control) {
        SendMessage(WM_VSCROLL, home ? SB_TOP : SB_BOTTOM, 0);
        StepToVisibleRow(target, home ? m_nFixedRows - 1 : m_nRows, home ? 1 : -1);
    }
    return target;
}

// Does nothing during a mouse gesture, so the key messages sent by OnAutoScrollTimer move the
// focus without restarting the selection. Otherwise it borrows a selection mode for OnSelecting
// and puts MOUSE_NOTHING back.
void CGridCtrl::SelectByKeys(UINT nChar, const CCellID& target, bool bMoveFocus)
{
    if (m_MouseMode != MOUSE_NOTHING) {
        return;
    }
    m_prevSelectedCells.clear();
    m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    // Shift keeps the old start cell so that the range grows from it. Tab is left out because
    // there Shift means direction, not extension.
    if (!IsDown(VK_SHIFT) || nChar == VK_TAB) {
        m_SelectionStartCell = target;
    }
    if (bMoveFocus) {
        SetFocusCell(target);
    }
    SendMessageToParent(target.row, target.col, static_cast<int>(LVN_ITEMCHANGING));
    OnSelecting(target);
    SendMessageToParent(target.row, target.col, static_cast<int>(LVN_ITEMCHANGED));
    m_MouseMode = MOUSE_NOTHING;
}

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_bPagedMode) {
        PagedKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (!IsValidCell(m_idCurrentCell)) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (HandleEditingKeys(nChar, nRepCnt, nFlags)) {
        return;
    }
    bool stop = false;
    bool wrapped = false;
    const CCellID target = KeyTarget(nChar, stop, wrapped);
    if (stop || target == m_idCurrentCell) {
        return;
    }
    SelectByKeys(nChar, target, true);
    MoveFocusByKeys(nChar, target, wrapped);
}

void CGridCtrl::MoveFocusByKeys(UINT nChar, const CCellID& target, bool bWrapped)
{
    SetFocusCell(target);
    CRect client;
    GetClientRect(&client);
    CRect rect;
    // A cell cut off by the right or bottom edge does not count as fully visible. The order
    // matters: rect is read after GetCellRect has filled it.
    const bool fullyVisible = IsCellVisible(target) && GetCellRect(target, &rect) && rect.right <= client.right &&
                              rect.bottom <= client.bottom;
    bool scrolledHorz = false;
    bool scrolledVert = false;
    if (!fullyVisible) {
        const bool back = nChar == VK_LEFT || nChar == VK_UP || (nChar == VK_TAB && IsDown(VK_SHIFT));
        if (nChar == VK_TAB && bWrapped) {
            SendMessage(WM_VSCROLL, back ? SB_LINEUP : SB_LINEDOWN, 0);
            // A wrap lands at the opposite end of the row, so the horizontal position jumps there
            // at once; the remembered top-left cell no longer fits it and is reset.
            SetScrollPos32(SB_HORZ, back ? m_nHScrollMax : 0);
            m_idTopLeftCell = CCellID();
            scrolledVert = true;
        } else if (nChar == VK_TAB || nChar == VK_LEFT || nChar == VK_RIGHT) {
            SendMessage(WM_HSCROLL, back ? SB_LINELEFT : SB_LINERIGHT, 0);
            scrolledHorz = true;
        } else if (nChar == VK_UP || nChar == VK_DOWN) {
            SendMessage(WM_VSCROLL, back ? SB_LINEUP : SB_LINEDOWN, 0);
            scrolledVert = true;
        }
        EnsureVisible(target);
        Invalidate();
    }
    EnsureVisible(target);
    if (scrolledHorz) {
        SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
    }
    if (scrolledVert) {
        SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
    }
}

// Brings a target that stepped outside the shown rows back inside and reports the scroll that goes
// with it. A scroll message of 0 means none is needed.
CCellID CGridCtrl::PagedKeyTarget(UINT nChar, CCellID target, UINT& nScrollMessage, UINT& nScrollCode)
{
    nScrollMessage = 0;
    nScrollCode = SB_ENDSCROLL;
    const int last = GetLastVisibleRow();
    if (target.row > last) {
        // With last = 20 and 101 rows in total, a first row number of 81 gives 101 and the target
        // becomes row 21; a first row number of 41 gives 61 and it stays at row 20.
        target.row = m_nFirstRowNumber + last == m_nTotalRowCount ? last + 1 : last;
        nScrollMessage = WM_VSCROLL;
        nScrollCode = SB_LINEDOWN;
    } else if (target.row < m_nFixedRows) {
        target.row = m_nFixedRows;
        if (m_nFirstRowNumber > 0) {
            nScrollMessage = WM_VSCROLL;
            nScrollCode = SB_LINEUP;
        }
    }
    const CGridCellRange visible = GetVisibleNonFixedCellRange();
    const bool back = nChar == VK_LEFT || (nChar == VK_TAB && IsDown(VK_SHIFT));
    if ((nChar == VK_TAB || nChar == VK_LEFT || nChar == VK_RIGHT) &&
        (target.col > visible.GetMaxCol() || target.col < visible.GetMinCol())) {
        // There is room for one scroll, so a column out of view replaces a row scroll chosen
        // above.
        nScrollMessage = WM_HSCROLL;
        nScrollCode = back ? SB_LINELEFT : SB_LINERIGHT;
    }
    return target;
}

void CGridCtrl::PagedKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!IsValidCell(m_idCurrentCell)) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        if (nChar == VK_UP || nChar == VK_DOWN) {
            SelectRow(m_nFixedRows);
        }
        return;
    }
    if (HandleEditingKeys(nChar, nRepCnt, nFlags)) {
        return;
    }
    CCellID target = m_idCurrentCell;
    bool stop = false;
    bool wrapped = false;
    if (nChar == VK_DOWN) {
        // With one fixed row, 100 rows in total and first row number 81, row 19 may still step
        // down (100 < 101), but row 20 may not.
        if (m_nFirstRowNumber + target.row < m_nFixedRows + m_nTotalRowCount) {
            ++target.row;
        }
    } else if (nChar == VK_UP) {
        // At the top body row the step up goes into the fixed rows on purpose; PagedKeyTarget
        // turns that into a scroll.
        if (target.row > m_nFixedRows || m_nFirstRowNumber != 1) {
            --target.row;
        }
    } else {
        target = KeyTarget(nChar, stop, wrapped);
    }
    if (stop || target == m_idCurrentCell) {
        return;
    }
    UINT scrollMessage = 0;
    UINT scrollCode = SB_ENDSCROLL;
    target = PagedKeyTarget(nChar, target, scrollMessage, scrollCode);
    if (scrollMessage != 0) {
        // The target was chosen for the rows shown after the scroll, so the scroll has to come
        // before the selection.
        SendMessage(scrollMessage, scrollCode, 0);
        Invalidate();
    }
    SelectByKeys(nChar, target, false);
    SetFocusCell(target);
    SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
    SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
}

void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Escape and Tab have the same value as characters and as virtual keys, so the VK_ names work
    // here too. The character goes on to the base class in either case.
    if (!IsDown(VK_CONTROL) && m_MouseMode == MOUSE_NOTHING && nChar != VK_ESCAPE &&
        !(nChar == VK_TAB && m_bHandleTabKey)) {
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), nChar);
    }
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

UINT CGridCtrl::OnGetDlgCode()
{
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Without DLGC_WANTTAB a dialog uses Tab to change controls and the grid does not see it.
    if (m_bHandleTabKey && !IsDown(VK_CONTROL)) {
        code |= DLGC_WANTTAB;
    }
    return code;
}
