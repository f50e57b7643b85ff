// CGridCtrl: the focus cell, the selected-cell map and selection by ranges, rows and cells.

#include "ui/GridCtrl.h"

#include "platform/gui/Cursor.h"

#include <algorithm>
#include <vector>

namespace {

// Shows the wait cursor while a selection is worked out.
class WaitCursor final
{
public:
    WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    // Restoring in the destructor covers whichever way the scope is left.
    ~WaitCursor() { SetCursor(m_previous); }
    // A copy would put the old cursor back twice, the first time too early.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

} // namespace

// Packs the column into the upper and the row into the lower 16 bits: row 5, column 2 gives
// 0x00020005. The mask keeps a negative row from spilling into the column half. Keys are distinct
// as long as both numbers fit in 16 bits.
DWORD CGridCtrl::SelectionKey(int nRow, int nCol)
{
    return (static_cast<DWORD>(nCol) << 16) | (static_cast<DWORD>(nRow) & 0xFFFF);
}

void CGridCtrl::SelectionAdd(int nRow, int nCol)
{
    // The map keeps the whole cell next to its key, so readers need not unpack it. Adding a cell
    // twice leaves one entry.
    m_selectedCells[SelectionKey(nRow, nCol)] = CCellID(nRow, nCol);
}

void CGridCtrl::SelectionRemove(int nRow, int nCol)
{
    m_selectedCells.erase(SelectionKey(nRow, nCol));
}

// Repaints the header cells that belong to a focus cell. A move within one column leaves the
// column header as it was, so only the direction that changed is redrawn. SetFocusCell calls this
// twice, once for the old cell and once for the new.
void CGridCtrl::RedrawFocusHeaders(const CCellID& cell, const CCellID& otherCell)
{
    if (!m_bTrackFocusCell) {
        return;
    }
    if (cell.col != otherCell.col) {
        for (int row = std::max(m_nKeyRow, 0); row < m_nFixedRows; ++row) {
            RedrawCell(row, cell.col);
        }
    }
    if (cell.row != otherCell.row) {
        for (int col = 0; col < m_nFixedCols; ++col) {
            RedrawCell(cell.row, col);
        }
    }
}

// Moves the focus and returns the cell that had it. If the cell already is the focus cell nothing
// is redrawn.
CCellID CGridCtrl::SetFocusCell(int nRow, int nCol)
{
    if (CCellID(nRow, nCol) == m_idCurrentCell) {
        return m_idCurrentCell;
    }
    const CCellID previous = m_idCurrentCell;
    CCellID cell(nRow, nCol);
    // A value of -1 means no focus in that direction and is kept. Other values are raised past the
    // fixed cells: with two fixed columns, column 0 becomes 2.
    if (cell.row != -1) {
        cell.row = std::max(cell.row, m_nFixedRows);
    }
    if (cell.col != -1) {
        cell.col = std::max(cell.col, m_nFixedCols);
    }
    // Stored before the redraws, so that drawing already finds the new focus cell.
    m_idCurrentCell = cell;
    if (m_bPagedMode && cell.row >= 0) {
        // Notes which list row has the focus, so that RestoreFocusRow can find it after scrolling.
        // First row 10, grid row 3 and one fixed row give list row 12.
        m_nFocusListRow = m_nFirstRowNumber + cell.row - m_nFixedRows;
    }
    if (IsValidCell(previous)) {
        SetItemState(previous.row, previous.col, GetItemState(previous.row, previous.col) & ~GVIS_FOCUSED);
        if (m_bEnableSelection) {
            RedrawCell(previous);
            RedrawFocusHeaders(previous, cell);
        }
    }
    if (IsValidCell(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_FOCUSED);
        if (m_bEnableSelection) {
            RedrawCell(cell);
            RedrawFocusHeaders(cell, previous);
        }
    }
    return previous;
}

// The state changes for any cell, but only one in view is repainted: at once if a device context
// is given, otherwise with the next paint message. Callers pass the visible ranges in so that they
// are worked out once for many cells.
void CGridCtrl::SetCellSelected(int nRow, int nCol, bool bSelected, CDC* pDC, const CGridCellRange& visible,
                                const CGridCellRange& visibleFixed)
{
    const UINT state = GetItemState(nRow, nCol);
    SetItemState(nRow, nCol, bSelected ? (state | GVIS_SELECTED) : (state & ~GVIS_SELECTED));
    if (!visible.InRange(nRow, nCol) && !visibleFixed.InRange(nRow, nCol)) {
        return;
    }
    if (pDC != nullptr) {
        RedrawCell(nRow, nCol, pDC);
    } else {
        InvalidateCellRect(nRow, nCol);
    }
}

void CGridCtrl::SetSelectedRange(const CGridCellRange& range, BOOL bForceRepaint, BOOL bSelectCells)
{
    SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(), bForceRepaint,
                     bSelectCells);
}

// With bSelectCells the range becomes the selection and cells outside it are deselected. Without
// it, only the cells inside the range lose their selection and the rest stays.
void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint,
                                 BOOL bSelectCells)
{
    if (!m_bEnableSelection) {
        return;
    }
    const WaitCursor waitCursor;
    CDC* pDC = bForceRepaint && m_hWnd != nullptr ? GetDC() : nullptr;
    const CGridCellRange visible = GetVisibleNonFixedCellRange();
    const CGridCellRange visibleFixed = GetVisibleFixedCellRange();
    // Bounds inside the fixed part move to the first cell after it. Negative bounds pass
    // unchanged, since ResetSelectedRange uses -1 for a range without cells.
    const auto raise = [](int& index, int fixed) {
        if (index >= 0 && index < fixed) {
            index = fixed;
        }
    };
    raise(nMinRow, m_nFixedRows);
    raise(nMaxRow, m_nFixedRows);
    if (!m_bSelectFixedColumns) {
        raise(nMinCol, m_nFixedCols);
        raise(nMaxCol, m_nFixedCols);
    }
    const CGridCellRange range(nMinRow, nMinCol, nMaxRow, nMaxCol);
    if (bSelectCells) {
        // The cells are collected first and changed afterwards, so that a state change cannot
        // disturb the walk over the map.
        std::vector<CCellID> outside;
        for (auto it = m_selectedCells.begin(); it != m_selectedCells.end();) {
            // Entries for cells that no longer exist, for example after rows were removed, are
            // dropped here, as they have no state to change.
            if (!IsValidCell(it->second)) {
                it = m_selectedCells.erase(it);
                continue;
            }
            if (!range.InRange(it->second)) {
                outside.push_back(it->second);
            }
            ++it;
        }
        for (const CCellID& cell : outside) {
            SetCellSelected(cell.row, cell.col, false, pDC, visible, visibleFixed);
        }
        // Cells in m_prevSelectedCells are selected again next to the new range, which lets a
        // selection grow by several ranges. A list limited to one selected row leaves this out.
        if (!(m_bListMode && m_bSingleRowSelection) && range.IsValid()) {
            std::vector<CCellID> previous;
            for (const auto& [key, cell] : m_prevSelectedCells) {
                previous.push_back(cell);
            }
            for (const CCellID& cell : previous) {
                if (IsValidCell(cell) && !IsCellSelected(cell)) {
                    SetCellSelected(cell.row, cell.col, true, pDC, visible, visibleFixed);
                }
            }
        }
    }
    // A range that reaches past the last row or column is not applied in part; none of its cells
    // change.
    if (range.IsValid() && nMaxRow < m_nRows && nMaxCol < m_nCols) {
        for (int row = nMinRow; row <= nMaxRow; ++row) {
            for (int col = nMinCol; col <= nMaxCol; ++col) {
                // Cells already in the wanted state are skipped, which saves their repaint.
                // Comparing with FALSE first makes any nonzero BOOL count as true.
                if ((IsCellSelected(row, col) != FALSE) != (bSelectCells != FALSE)) {
                    SetCellSelected(row, col, bSelectCells != FALSE, pDC, visible, visibleFixed);
                }
            }
        }
    }
    if (pDC != nullptr) {
        ReleaseDC(pDC);
    }
}

void CGridCtrl::ResetSelectedRange()
{
    m_prevSelectedCells.clear();
    // No cell lies within bounds of -1, so each selected cell counts as outside and is deselected.
    SetSelectedRange(-1, -1, -1, -1);
    if (m_idCurrentCell.row != -1) {
        if (IsValidCell(m_idCurrentCell)) {
            // Clearing the selection does not take the focus away, so its flag is set again on the
            // current cell.
            SetItemState(m_idCurrentCell.row, m_idCurrentCell.col,
                         GetItemState(m_idCurrentCell.row, m_idCurrentCell.col) | GVIS_FOCUSED);
        }
    } else {
        m_idCurrentCell = CCellID();
    }
}

CGridCellRange CGridCtrl::GetSelectedCellRange() const
{
    // The bounds start reversed, so the first cell replaces all four. Cells (3,1) and (5,4) give
    // rows 3 to 5 and columns 1 to 4, including cells between them that are not selected. With an
    // empty selection the reversed bounds are returned.
    CGridCellRange range(m_nRows, m_nCols, -1, -1);
    for (const auto& [key, cell] : m_selectedCells) {
        range.SetMinRow(std::min(range.GetMinRow(), cell.row));
        range.SetMinCol(std::min(range.GetMinCol(), cell.col));
        range.SetMaxRow(std::max(range.GetMaxRow(), cell.row));
        range.SetMaxCol(std::max(range.GetMaxCol(), cell.col));
    }
    return range;
}

void CGridCtrl::SelectAllCells()
{
    if (!m_bEnableSelection) {
        return;
    }
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

void CGridCtrl::SelectRows(BOOL bForceRedraw, BOOL bSelectCells, CCellID currentCell)
{
    if (!m_bEnableSelection || !IsValidCell(currentCell) || currentCell.row < m_nFixedRows) {
        return;
    }
    const int firstCol = m_bSelectFixedColumns ? 0 : m_nFixedCols;
    int firstRow = currentCell.row;
    int lastRow = currentCell.row;
    // The rows run from the start cell to the current one in either direction: start 8 and current
    // 5 select 5 to 8. In a single row list, or without a start row, only the current row is
    // taken.
    if (!(m_bListMode && m_bSingleRowSelection) && m_SelectionStartCell.row >= 0) {
        firstRow = std::min(m_SelectionStartCell.row, currentCell.row);
        lastRow = std::max(m_SelectionStartCell.row, currentCell.row);
    }
    SetSelectedRange(firstRow, firstCol, lastRow, m_nCols - 1, bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectCells(BOOL bForceRedraw, BOOL bSelectCells, CCellID currentCell)
{
    if (!m_bEnableSelection || !IsValidCell(currentCell) || currentCell.row < m_nFixedRows ||
        currentCell.col < m_nFixedCols) {
        return;
    }
    // Without a valid start cell the current cell is both corners, so just that cell is selected.
    const CCellID start = IsValidCell(m_SelectionStartCell) ? m_SelectionStartCell : currentCell;
    SetSelectedRange(std::min(start.row, currentCell.row), std::min(start.col, currentCell.col),
                     std::max(start.row, currentCell.row), std::max(start.col, currentCell.col), bForceRedraw,
                     bSelectCells);
}

// The mouse mode set earlier decides what a move to currentCell selects. Repaints are left to the
// paint message, so quick mouse moves do not draw each step directly.
void CGridCtrl::OnSelecting(const CCellID& currentCell)
{
    if (!m_bEnableSelection) {
        return;
    }
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL:
        SelectAllCells();
        break;
    case MOUSE_SELECT_ROW:
        SelectRows(FALSE, TRUE, currentCell);
        break;
    case MOUSE_SELECT_CELLS:
        SelectCells(FALSE, TRUE, currentCell);
        break;
    default:
        break;
    }
}

// Differs from SelectRowQuietly only in telling the parent. RestoreFocusRow uses the quiet form,
// so scrolling does not look like a new choice by the user.
BOOL CGridCtrl::SelectRow(int nRow)
{
    if (!SelectRowQuietly(nRow)) {
        return FALSE;
    }
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, static_cast<int>(LVN_ITEMCHANGED));
    return TRUE;
}

BOOL CGridCtrl::SelectRowQuietly(int nRow)
{
    if (m_nRows <= m_nFixedRows || nRow < m_nFixedRows) {
        return FALSE;
    }
    // A row past the end falls back to the first row that is not fixed, while a fixed row is
    // refused above.
    if (nRow >= m_nRows) {
        nRow = m_nFixedRows;
    }
    SetSelectedRange(nRow, m_bSelectFixedColumns ? 0 : m_nFixedCols, nRow, m_nCols - 1);
    // Column 0 is only a starting value; SetFocusCell raises it past the fixed columns.
    SetFocusCell(nRow, 0);
    return TRUE;
}

// Finds row and column separately by adding up sizes until the sum passes the point. Fixed cells
// are counted from 0, the others from the top left cell in view. Past the last cell, that half of
// the result keeps its initial value.
CCellID CGridCtrl::GetCellFromPt(CPoint point)
{
    const CCellID topLeft = GetTopLeftNonFixedCell();
    CCellID cell;
    const int fixedColWidth = GetFixedColumnWidth();
    if (point.x < 0) {
        cell.col = -1;
    } else if (point.x < fixedColWidth) {
        int right = 0;
        for (int col = 0; col < m_nFixedCols; ++col) {
            right += std::max(GetColumnWidth(col), 0);
            if (right > point.x) {
                cell.col = col;
                break;
            }
        }
    } else {
        int right = fixedColWidth;
        for (int col = topLeft.col; col < m_nCols; ++col) {
            right += std::max(GetColumnWidth(col), 0);
            // The right edge belongs to the next column. With 30 of fixed width and columns of 50
            // and 80, x = 79 is in the first and x = 80 in the second.
            if (right > point.x) {
                cell.col = col;
                break;
            }
        }
    }
    const int fixedRowHeight = GetFixedRowHeight();
    if (point.y < 0) {
        cell.row = -1;
    } else if (point.y < fixedRowHeight) {
        int bottom = 0;
        for (int row = 0; row < m_nFixedRows; ++row) {
            bottom += std::max(GetRowHeight(row), 0);
            if (bottom > point.y) {
                cell.row = row;
                break;
            }
        }
    } else {
        int bottom = fixedRowHeight;
        for (int row = topLeft.row; row < m_nRows; ++row) {
            bottom += std::max(GetRowHeight(row), 0);
            if (bottom > point.y) {
                cell.row = row;
                break;
            }
        }
    }
    return cell;
}

BOOL CGridCtrl::IsCellEditable(const CCellID& cell) const
{
    const CGridCellBase* pCell = GetCell(cell.row, cell.col);
    // Editing needs a numeric cell that is not read-only and the grid's own m_bNumericEditing
    // switch. A position without a cell counts as not editable.
    return pCell != nullptr && pCell->IsNumericEdit() && m_bNumericEditing && !pCell->IsReadOnly() ? TRUE : FALSE;
}
