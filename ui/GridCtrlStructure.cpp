// CGridCtrl: rows, columns and sizing — the counts, row insertion and deletion, cell creation,
// alternate row colours, column swapping, and sizing rows and columns to their content.

#include "ui/GridCtrl.h"

#include "platform/gui/DC.h"

#include <algorithm>
#include <numeric>

namespace {

// Added to a measured width, and added twice for the key row cell of the sort column when sorting
// by click is on: a text 60 wide there gives 60 + 5 + 5 = 70.
constexpr int kSortArrowRoom = 5;
// Held back from the client width before the spare width is divided among the columns.
constexpr int kStretchSlack = 20;

} // namespace

// Covers the lines from nFrom up to but not including nTo, rows or columns as bRows says. The
// callers pass the gap between the old and new fixed counts, so cells outside that gap keep their
// state.
void CGridCtrl::SetFixedBits(int nFrom, int nTo, bool bRows, bool bFixed)
{
    // Virtual mode keeps no cells in m_rows, so there is no stored state to change.
    if (m_bVirtualMode) {
        return;
    }
    const DWORD axisBit = bRows ? GVIS_FIXEDROW : GVIS_FIXEDCOL;
    const DWORD otherAxisBit = bRows ? GVIS_FIXEDCOL : GVIS_FIXEDROW;
    for (int index = nFrom; index < nTo; ++index) {
        const int count = bRows ? m_nCols : m_nRows;
        for (int other = 0; other < count; ++other) {
            CGridCellBase* pCell = bRows ? GetCell(index, other) : GetCell(other, index);
            if (pCell == nullptr) {
                continue;
            }
            if (bFixed) {
                pCell->SetState(pCell->GetState() | GVIS_FIXED | axisBit);
                // Colours go back to the default so that the cell takes them from its default
                // cell.
                pCell->SetBackClr(CLR_DEFAULT);
                pCell->SetTextClr(CLR_DEFAULT);
            } else if ((pCell->GetState() & otherAxisBit) != 0) {
                // The cell is still fixed along the other axis, as where a fixed row crosses a
                // fixed column. It loses just this axis's bit and keeps GVIS_FIXED and its
                // colours.
                pCell->SetState(pCell->GetState() & ~axisBit);
            } else {
                pCell->SetState(pCell->GetState() & ~(GVIS_FIXED | axisBit));
                pCell->SetBackClr(CLR_DEFAULT);
                pCell->SetTextClr(CLR_DEFAULT);
            }
        }
    }
}

// Fills a row that is not yet in m_rows, so an allocation failure here leaves no half-built row in
// the grid. nRow is the index the row is about to take. Slots stay null when there is no cell
// factory.
void CGridCtrl::CreateRowCells(GridRow& row, int nRow)
{
    row.resize(static_cast<std::size_t>(m_nCols));
    for (int col = 0; col < m_nCols; ++col) {
        row[static_cast<std::size_t>(col)] = CreateCell(nRow, col);
    }
}

BOOL CGridCtrl::SetRowCount(int nRows)
{
    if (nRows == m_nRows) {
        return TRUE;
    }
    m_idTopLeftCell = CCellID();
    // The fixed rows can't outnumber the rows. The inner max treats a negative request as zero, as
    // nRows itself is clamped only further down.
    m_nFixedRows = std::min(m_nFixedRows, std::max(nRows, 0));
    if (m_idCurrentCell.row >= nRows) {
        m_idCurrentCell = CCellID();
    }
    nRows = std::max(nRows, 0);
    if (!m_bVirtualMode) {
        // Removes rows from the end. DestroyCell finds its cell through m_rows, so the row is
        // popped only after its cells are gone, and m_nRows follows each step.
        for (int row = m_nRows - 1; row >= nRows; --row) {
            for (int col = 0; col < m_nCols; ++col) {
                DestroyCell(row, col);
            }
            m_rows.pop_back();
            m_nRows = row;
        }
    }
    BOOL result = TRUE;
    try {
        const auto height = static_cast<UINT>(m_defaultCells[0]->GetHeight());
        // Rows that remain keep their heights; only added rows get the default height.
        m_arRowHeights.resize(static_cast<std::size_t>(nRows), height);
        m_arRowData.resize(static_cast<std::size_t>(nRows), _GV_ROW_DATA{});
        if (m_bVirtualMode) {
            m_nRows = nRows;
            m_arRowOrder.resize(static_cast<std::size_t>(nRows));
            // A changed row count puts the virtual rows back in natural order, dropping an earlier
            // arrangement.
            std::iota(m_arRowOrder.begin(), m_arRowOrder.end(), 0);
        } else {
            m_rows.reserve(static_cast<std::size_t>(nRows));
            // The count rises only once the row is stored. If memory runs out midway, m_nRows
            // still equals the number of rows in m_rows.
            while (m_nRows < nRows) {
                GridRow row;
                CreateRowCells(row, m_nRows);
                m_rows.push_back(std::move(row));
                ++m_nRows;
            }
        }
    } catch (const std::bad_alloc&) {
        // The code below still runs after a failure, so scroll bars and display match the rows
        // that were made.
        result = FALSE;
    }
    SetModified(TRUE, -1, -1);
    ResetScrollBars();
    ResetScrollBars();
    Refresh();
    return result;
}

BOOL CGridCtrl::SetColumnCount(int nCols)
{
    if (nCols == m_nCols) {
        return TRUE;
    }
    m_idTopLeftCell = CCellID();
    m_nFixedCols = std::min(m_nFixedCols, std::max(nCols, 0));
    if (m_idCurrentCell.col >= nCols) {
        m_idCurrentCell = CCellID();
    }
    nCols = std::max(nCols, 0);
    const int oldCols = m_nCols;
    // Surplus cells are destroyed while the rows are still wide enough to reach them; the resize
    // below then drops the empty slots.
    if (!m_bVirtualMode && nCols < oldCols) {
        for (int row = 0; row < m_nRows; ++row) {
            for (int col = nCols; col < oldCols; ++col) {
                DestroyCell(row, col);
            }
        }
    }
    BOOL result = TRUE;
    try {
        const auto width = static_cast<UINT>(m_defaultCells[1]->GetWidth());
        m_arColWidths.resize(static_cast<std::size_t>(nCols), width);
        m_arColResizable.resize(static_cast<std::size_t>(nCols), 1);
        m_arColData.resize(static_cast<std::size_t>(nCols), _GV_COL_DATA{});
        m_nCols = nCols;
        if (!m_bVirtualMode) {
            for (int row = 0; row < m_nRows; ++row) {
                GridRow& cells = m_rows[static_cast<std::size_t>(row)];
                cells.resize(static_cast<std::size_t>(nCols));
                // Creates cells for added columns only: going from 3 to 5 columns makes 3 and 4.
                // When the count falls, the loop doesn't run.
                for (int col = oldCols; col < nCols; ++col) {
                    cells[static_cast<std::size_t>(col)] = CreateCell(row, col);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        result = FALSE;
    }
    m_arColOrder.resize(m_arColWidths.size());
    // Columns return to their natural order whenever the count changes. The length is taken from
    // the widths, so both arrays agree even if a later allocation failed.
    std::iota(m_arColOrder.begin(), m_arColOrder.end(), 0);
    m_nCols = nCols;
    SetModified(TRUE, -1, -1);
    ResetScrollBars();
    ResetScrollBars();
    Refresh();
    return result;
}

BOOL CGridCtrl::SetFixedRowCount(int nFixedRows)
{
    if (nFixedRows == m_nFixedRows) {
        return TRUE;
    }
    ResetSelectedRange();
    m_idTopLeftCell = CCellID();
    // Asking for more fixed rows than there are rows adds the difference first. With 3 rows, 1 of
    // them fixed, and a request for 5, rows 3 and 4 are created and then rows 1 to 4 are marked
    // fixed.
    if (nFixedRows > m_nRows && !SetRowCount(nFixedRows)) {
        return FALSE;
    }
    // The current cell may not lie in a fixed row, so it is cleared if the new boundary takes it
    // in.
    if (m_idCurrentCell.row < nFixedRows) {
        m_idCurrentCell = CCellID();
    }
    if (nFixedRows > m_nFixedRows) {
        SetFixedBits(m_nFixedRows, nFixedRows, true, true);
    } else {
        SetFixedBits(nFixedRows, m_nFixedRows, true, false);
    }
    // Stored after SetFixedBits because the range to mark or unmark is worked out from the old
    // count.
    m_nFixedRows = nFixedRows;
    ResetScrollBars();
    Refresh();
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
    if (nFixedCols == m_nFixedCols) {
        return TRUE;
    }
    ResetSelectedRange();
    m_idTopLeftCell = CCellID();
    // As for rows, missing columns are created before being marked. CreateCell still sees the old
    // fixed count, so the new cells get their GVIS_FIXEDCOL bit from SetFixedBits below.
    if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols)) {
        return FALSE;
    }
    if (m_idCurrentCell.col < nFixedCols) {
        m_idCurrentCell = CCellID();
    }
    if (nFixedCols > m_nFixedCols) {
        SetFixedBits(m_nFixedCols, nFixedCols, false, true);
    } else {
        SetFixedBits(nFixedCols, m_nFixedCols, false, false);
    }
    m_nFixedCols = nFixedCols;
    ResetScrollBars();
    Refresh();
    return TRUE;
}

// A negative nRow appends, and nRow equal to m_nRows also lands at the end. Positions among the
// fixed rows or past the end give -1, as does running out of memory; otherwise the new row's index
// is returned.
int CGridCtrl::InsertRow(LPCTSTR strHeading, int nRow)
{
    if (nRow >= 0 && (nRow < m_nFixedRows || nRow > m_nRows)) {
        return -1;
    }
    m_idTopLeftCell = CCellID();
    ResetSelectedRange();
    // The heading goes into column 0, so at least one column must exist.
    if (m_nCols == 0) {
        SetColumnCount(1);
    }
    const bool append = nRow < 0;
    const int newRow = append ? m_nRows : nRow;
    try {
        // The zero height is a placeholder that PrepareNewRow replaces.
        m_arRowHeights.insert(m_arRowHeights.begin() + newRow, 0);
        m_arRowData.insert(m_arRowData.begin() + newRow, _GV_ROW_DATA{});
        if (m_bVirtualMode) {
            m_arRowOrder.insert(m_arRowOrder.begin() + newRow, newRow);
            // Inserting in the middle would leave a duplicate index in the order, so it is rebuilt
            // from zero. An appended row just adds its own index.
            if (!append) {
                std::iota(m_arRowOrder.begin(), m_arRowOrder.end(), 0);
            }
        } else {
            GridRow row;
            CreateRowCells(row, newRow);
            m_rows.insert(m_rows.begin() + newRow, std::move(row));
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    ++m_nRows;
    if (!m_bVirtualMode) {
        // The cells below moved down by one and each holds its own coordinates, so they must be
        // told the new row. This relies on m_nRows having been raised already.
        for (int row = newRow + 1; row < m_nRows; ++row) {
            for (int col = 0; col < m_nCols; ++col) {
                if (CGridCellBase* pCell = GetCell(row, col); pCell != nullptr) {
                    pCell->SetCoords(row, col);
                }
            }
        }
    }
    PrepareNewRow(newRow, strHeading);
    // Keeps the current cell on the same content: with row 4 current, an insert at row 2 makes it
    // row 5.
    if (!append && newRow <= m_idCurrentCell.row) {
        ++m_idCurrentCell.row;
    }
    if (m_bAlternateRowColours) {
        // An insert changes which rows below are odd or even, so all are coloured again; an append
        // affects only the new row.
        ApplyRowColours(append ? newRow : -1);
    }
    ResetScrollBars();
    SetModified(TRUE, -1, -1);
    return newRow;
}

// Finishes a row that InsertRow has already stored and counted: heading, height, then check box
// and numeric editing for rows below the fixed ones. A null heading counts as empty.
void CGridCtrl::PrepareNewRow(int nRow, LPCTSTR strHeading)
{
    const CString heading = strHeading != nullptr ? strHeading : L"";
    if (!m_bVirtualMode) {
        SetItemText(nRow, 0, heading);
    }
    // The default height holds unless there is a heading and a cell to measure it with; then the
    // text's height replaces it.
    int height = m_defaultCells[2]->GetHeight();
    if (!heading.IsEmpty()) {
        if (CGridCellBase* pCell = GetCell(nRow, 0); pCell != nullptr) {
            height = pCell->GetTextExtent(heading).cy;
        }
    }
    m_arRowHeights[static_cast<std::size_t>(nRow)] = static_cast<UINT>(height);
    if (m_bVirtualMode || nRow < m_nFixedRows) {
        return;
    }
    if (m_nCheckColumn >= 0) {
        if (CGridCellBase* pCell = GetCell(nRow, m_nCheckColumn); pCell != nullptr) {
            pCell->SetCheckDisabled(FALSE);
            SetModified(TRUE, nRow, m_nCheckColumn);
            if (pCell->HasCheckBox()) {
                // A new row starts unchecked.
                pCell->SetStateFlag(GVIS_CHECKED, FALSE);
            }
        }
    }
    if (m_nNumericEditColumn >= 0 && m_bNumericEditing) {
        if (CGridCellBase* pCell = GetCell(nRow, m_nNumericEditColumn); pCell != nullptr) {
            pCell->SetNumericEdit(TRUE, nullptr, FALSE, nullptr);
        }
    }
}

BOOL CGridCtrl::DeleteRow(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows) {
        return FALSE;
    }
    ResetSelectedRange();
    if (m_bVirtualMode) {
        // Must come before the count drops and the arrays shrink, as it renumbers the remaining
        // entries and removes the row's own.
        AdjustRowOrder(nRow, -1);
    } else {
        if (nRow >= static_cast<int>(m_rows.size())) {
            return FALSE;
        }
        for (int col = 0; col < m_nCols; ++col) {
            DestroyCell(nRow, col);
        }
        m_rows.erase(m_rows.begin() + nRow);
    }
    m_arRowHeights.erase(m_arRowHeights.begin() + nRow);
    m_arRowData.erase(m_arRowData.begin() + nRow);
    --m_nRows;
    // Deleting a fixed row moves the boundary up, so the first ordinary row doesn't become fixed.
    if (nRow < m_nFixedRows) {
        --m_nFixedRows;
    }
    if (!m_bVirtualMode) {
        // Rows after the deleted one moved up by one, so their cells get new coordinates.
        for (int row = nRow; row < m_nRows; ++row) {
            for (int col = 0; col < m_nCols; ++col) {
                if (CGridCellBase* pCell = GetCell(row, col); pCell != nullptr) {
                    pCell->SetCoords(row, col);
                }
            }
        }
    }
    // The current cell is cleared if its row is gone. Otherwise it follows its content: deleting
    // row 3 turns current row 5 into 4.
    if (m_idCurrentCell.row == nRow) {
        m_idCurrentCell = CCellID();
    } else if (m_idCurrentCell.row > nRow) {
        --m_idCurrentCell.row;
    }
    // Removing the last unchecked row can leave all the others checked, so the header's box is
    // worked out again.
    SyncCheckAllBox();
    ApplyRowColours(-1);
    ResetScrollBars();
    ReapplySortColumn();
    m_bModified = TRUE;
    return TRUE;
}

void CGridCtrl::SyncCheckAllBox()
{
    if (!m_bCheckBoxes || m_nFixedRows < 1) {
        return;
    }
    // The check-all box sits in the lowest fixed row, in the check column or in column 0 if none
    // is set.
    const int header = m_nFixedRows - 1;
    const int column = m_nCheckColumn >= 0 ? m_nCheckColumn : 0;
    CGridCellBase* pHeader = m_bVirtualMode ? nullptr : GetCell(header, column);
    if (pHeader == nullptr || !pHeader->HasCheckBox()) {
        return;
    }
    pHeader->SetStateFlag(GVIS_CHECKED, AreAllChecked());
    RedrawCell(header, column);
}

BOOL CGridCtrl::DeleteNonFixedRows()
{
    ResetSelectedRange();
    if (!m_bVirtualMode) {
        const bool colours = m_bAlternateRowColours;
        // With colouring off, ApplyRowColours returns at once for each deleted row instead of
        // recolouring and refreshing the grid every time. The setting is restored after the loop.
        m_bAlternateRowColours = false;
        // Going from the bottom up means there are no later rows to renumber after each deletion.
        for (int row = m_nRows - 1; row >= m_nFixedRows; --row) {
            DeleteRow(row);
        }
        m_bAlternateRowColours = colours;
        return TRUE;
    }
    if (m_nRows > m_nFixedRows) {
        m_nRows = m_nFixedRows;
        m_arRowOrder.resize(static_cast<std::size_t>(m_nRows));
        m_arRowHeights.resize(static_cast<std::size_t>(m_nRows));
        m_arRowData.resize(static_cast<std::size_t>(m_nRows));
        m_idCurrentCell = CCellID();
        ResetScrollBars();
        ReapplySortColumn();
        m_bModified = TRUE;
    }
    return TRUE;
}

BOOL CGridCtrl::DeleteAllItems()
{
    ResetSelectedRange();
    m_arColWidths.clear();
    m_arColResizable.clear();
    m_arColData.clear();
    m_arColOrder.clear();
    m_arRowHeights.clear();
    m_arRowData.clear();
    if (m_bVirtualMode) {
        m_arRowOrder.clear();
    } else {
        // The bounds come from the stored rows themselves, not from the counts, which are set to
        // zero only afterwards.
        for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
            for (int col = 0; col < static_cast<int>(m_rows[static_cast<std::size_t>(row)].size()); ++col) {
                DestroyCell(row, col);
            }
        }
        m_rows.clear();
    }
    m_idCurrentCell = CCellID();
    m_nFixedCols = 0;
    m_nCols = 0;
    m_nKeyRow = 0;
    m_nFixedRows = 0;
    m_nRows = 0;
    ResetScrollBars();
    ReapplySortColumn();
    m_bModified = TRUE;
    return TRUE;
}

// Returns null without a cell factory, so code that walks the cells has to check for null. The
// caller owns the cell and stores it in a row.
std::unique_ptr<CGridCellBase> CGridCtrl::CreateCell(int nRow, int nCol)
{
    if (m_cellFactory == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CGridCellBase> pCell = m_cellFactory();
    pCell->SetGrid(this);
    pCell->SetCoords(nRow, nCol);
    // The fixed counts are read as they stand at creation. A cell inside both fixed areas gets
    // both axis bits.
    if (nCol < m_nFixedCols) {
        pCell->SetState(pCell->GetState() | GVIS_FIXED | GVIS_FIXEDCOL);
    }
    if (nRow < m_nFixedRows) {
        pCell->SetState(pCell->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
    }
    if (const CGridDefaultCell* pDefaultCell = pCell->GetDefaultCell(); pDefaultCell != nullptr) {
        pCell->SetFormat(pDefaultCell->GetFormat());
    }
    return pCell;
}

// Frees the cell but leaves a null slot; the caller removes the slot or the row. Indexes outside
// the stored rows are ignored.
void CGridCtrl::DestroyCell(int nRow, int nCol)
{
    if (nRow < 0 || nRow >= static_cast<int>(m_rows.size())) {
        return;
    }
    GridRow& row = m_rows[static_cast<std::size_t>(nRow)];
    if (nCol < 0 || nCol >= static_cast<int>(row.size())) {
        return;
    }
    // The state is cleared first, while the cell still exists.
    SetItemState(nRow, nCol, 0);
    row[static_cast<std::size_t>(nCol)].reset();
}

void CGridCtrl::AdjustRowOrder(int nFirstRow, int nCount)
{
    if (!m_bVirtualMode) {
        return;
    }
    // Entries past nFirstRow shift by nCount, and a count below 1 also removes the entry at
    // nFirstRow. Deleting row 1 from 0, 1, 2, 3 gives 0, 1, 1, 2 after the shift and 0, 1, 2 after
    // the erase.
    for (int& stored : m_arRowOrder) {
        if (stored > nFirstRow) {
            stored += nCount;
        }
    }
    if (nCount < 1 && nFirstRow >= 0 && nFirstRow < static_cast<int>(m_arRowOrder.size())) {
        m_arRowOrder.erase(m_arRowOrder.begin() + nFirstRow);
    }
}

void CGridCtrl::ColourRow(int nRow)
{
    // Row 0 is left alone, as are rows whose bColoured is 0. Of the rest, row 3 takes m_crOddRow
    // and row 4 takes m_crEvenRow.
    if (nRow < 1 || nRow >= m_nRows || m_arRowData[static_cast<std::size_t>(nRow)].bColoured == 0) {
        return;
    }
    SetItemBkColour(nRow, -1, nRow % 2 != 0 ? m_crOddRow : m_crEvenRow);
}

// Passing -1 colours the rows from 1 to the last; another value colours and redraws that row
// alone. Does nothing while alternate colours are off.
void CGridCtrl::ApplyRowColours(int nRow)
{
    if (!m_bAlternateRowColours) {
        return;
    }
    if (nRow != -1) {
        ColourRow(nRow);
        RedrawRow(nRow);
        return;
    }
    for (int row = 1; row < m_nRows; ++row) {
        ColourRow(row);
    }
    ResetScrollBars();
    Refresh();
}

void CGridCtrl::SwapColumns(int nColA, int nColB)
{
    if (nColA < 0 || nColB < 0 || nColA >= m_nCols || nColB >= m_nCols || nColA == nColB || nColB < m_nFixedCols ||
        !m_bColumnSwapping) {
        return;
    }
    if (!m_bVirtualMode) {
        // nColA and nColB are positions on display; the slots in a row are found through
        // StoredColumn. Cells are swapped by slot but given their coordinates by position.
        const auto storedA = static_cast<std::size_t>(StoredColumn(nColA));
        const auto storedB = static_cast<std::size_t>(StoredColumn(nColB));
        // Rows above the key row keep their cells in place; a negative key row counts as 0.
        for (int row = std::max(m_nKeyRow, 0); row < m_nRows; ++row) {
            GridRow& cells = m_rows[static_cast<std::size_t>(row)];
            std::swap(cells[storedA], cells[storedB]);
            if (cells[storedA] != nullptr) {
                cells[storedA]->SetCoords(row, nColA);
                cells[storedA]->SetStateFlag(GVIS_FOCUSED, FALSE);
            }
            if (cells[storedB] != nullptr) {
                cells[storedB]->SetCoords(row, nColB);
            }
        }
    }
    // Numeric editing follows its cells to their new position. Columns 0 and -1 are left out of
    // this.
    if (m_nNumericEditColumn != 0 && m_nNumericEditColumn != -1 &&
        (m_nNumericEditColumn == nColA || m_nNumericEditColumn == nColB)) {
        SetNumericEditColumn(m_nNumericEditColumn == nColA ? nColB : nColA);
    }
    std::swap(m_arColWidths[static_cast<std::size_t>(StoredColumn(nColA))],
              m_arColWidths[static_cast<std::size_t>(StoredColumn(nColB))]);
    std::swap(m_arColData[static_cast<std::size_t>(nColA)], m_arColData[static_cast<std::size_t>(nColB)]);
    // The sort column is a position too, so it moves along with the swapped content.
    if (m_nSortColumn == nColA || m_nSortColumn == nColB) {
        SetSortColumn(m_nSortColumn == nColA ? nColB : nColA, FALSE);
    }
    ResetScrollBars();
    Refresh();
}

// Moves by swapping neighbours, so the columns passed over keep their order: moving column 1 to 3
// in A B C D gives A C B D, then A C D B. A swap that SwapColumns refuses is skipped and the loop
// goes on.
void CGridCtrl::MoveColumn(int nFrom, int nTo)
{
    if (nFrom > nTo) {
        for (int col = nFrom; col > nTo; --col) {
            SwapColumns(col, col - 1);
        }
    } else {
        for (int col = nFrom; col < nTo; ++col) {
            SwapColumns(col, col + 1);
        }
    }
}

BOOL CGridCtrl::AutoSizeColumn(int nCol, UINT nAutoSizeStyle, BOOL bResetScroll)
{
    // A column of zero width is hidden and stays so; measuring it would bring it back.
    if (nCol < 0 || nCol >= m_nCols || GetColumnWidth(nCol) <= 0 || !IsColumnResizable(nCol)) {
        return FALSE;
    }
    CDC* pDC = GetDC();
    if (pDC == nullptr) {
        return FALSE;
    }
    const UINT style = nAutoSizeStyle == 0 ? static_cast<UINT>(m_nAutoSizeColumnStyle) : nAutoSizeStyle;
    // The style picks the rows to measure. With 2 fixed rows out of 10, GVS_HEADER alone covers
    // rows 0 to 1, GVS_DATA alone 2 to 9, and both together 0 to 9.
    const int firstRow = (style & GVS_HEADER) != 0 ? 0 : m_nFixedRows;
    const int lastRow = ((style & GVS_DATA) != 0 ? m_nRows : m_nFixedRows) - 1;
    if (m_bVirtualMode) {
        // The range is announced before its virtual cells are read, and an empty range is sent
        // once they have been.
        SendCacheHint(CGridCellRange(firstRow, nCol, lastRow, nCol));
    }
    int width = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        CGridCellBase* pCell = GetCell(row, nCol);
        if (pCell == nullptr) {
            continue;
        }
        int extent = pCell->GetCellExtent(pDC).cx;
        if (m_bSortOnClick && nCol == m_nSortColumn && row == m_nKeyRow) {
            extent += kSortArrowRoom;
        }
        if (width < extent) {
            width = extent + kSortArrowRoom;
        }
    }
    if (m_bVirtualMode) {
        SendCacheHint(CGridCellRange());
    }
    if (const auto widest = m_widestTexts.find(nCol); widest != m_widestTexts.end() && m_nRows > m_nFixedRows) {
        // The text measured in the first data cell as the cells' own texts are measured above.
        if (CGridCellBase* pCell = GetCell(m_nFixedRows, nCol); pCell != nullptr) {
            const CString shown = pCell->GetText();
            // The cell's own text is swapped out only for the measurement and put back straight
            // after. The result can widen the column but not narrow it.
            pCell->SetText(widest->second);
            width = std::max(width, static_cast<int>(pCell->GetCellExtent(pDC).cx) + kSortArrowRoom);
            pCell->SetText(shown);
        }
    }
    m_arColWidths[static_cast<std::size_t>(StoredColumn(nCol))] = static_cast<UINT>(width);
    ReleaseDC(pDC);
    if (bResetScroll) {
        ResetScrollBars();
    }
    return TRUE;
}

// An empty text removes the column's entry, so AutoSizeColumn goes by the cells alone again.
void CGridCtrl::SetColumnWidestText(int nCol, const CString& text)
{
    if (text.IsEmpty()) {
        m_widestTexts.erase(nCol);
    } else {
        m_widestTexts[nCol] = text;
    }
}

const CString& CGridCtrl::GetColumnWidestText(int nCol) const
{
    // Static, so the reference returned for a column without an entry outlives the call. A
    // reference to a found text ends when that entry is erased.
    static const CString kNone;
    const auto found = m_widestTexts.find(nCol);
    return found == m_widestTexts.end() ? kNone : found->second;
}

BOOL CGridCtrl::AutoSizeRow(int nRow, BOOL bResetScroll)
{
    if (nRow < 0 || nRow >= m_nRows || GetRowHeight(nRow) <= 0) {
        return FALSE;
    }
    CDC* pDC = GetDC();
    if (pDC == nullptr) {
        return FALSE;
    }
    if (m_bVirtualMode) {
        SendCacheHint(CGridCellRange(nRow, 0, nRow, m_nCols - 1));
    }
    int height = 0;
    for (int col = 0; col < m_nCols; ++col) {
        if (CGridCellBase* pCell = GetCell(nRow, col); pCell != nullptr) {
            height = std::max(height, static_cast<int>(pCell->GetCellExtent(pDC).cy));
        }
    }
    int rowHeight = height;
    for (int col = 0; col < m_nCols; ++col) {
        const CGridCellBase* pCell = GetCell(nRow, col);
        if (pCell == nullptr || pCell->GetStateBitmap() == nullptr) {
            continue;
        }
        // The row needs a third of the bitmap's height plus 2. A bitmap 48 high asks for 18, which
        // outdoes a text height of 16 but not one of 20.
        const int bitmapHeight = pCell->GetStateBitmap()->GetSize().cy / 3 + 2;
        if (height < bitmapHeight) {
            rowHeight = bitmapHeight;
        }
    }
    if (m_bVirtualMode) {
        SendCacheHint(CGridCellRange());
    }
    m_arRowHeights[static_cast<std::size_t>(nRow)] = static_cast<UINT>(rowHeight);
    ReleaseDC(pDC);
    if (bResetScroll) {
        ResetScrollBars();
    }
    return TRUE;
}

void CGridCtrl::AutoSizeRows()
{
    for (int row = 0; row < m_nRows; ++row) {
        // Hidden rows stay hidden, and the scroll bars are reset once at the end, not for every
        // row.
        if (GetRowHeight(row) > 0) {
            AutoSizeRow(row, FALSE);
        }
    }
    ResetScrollBars();
}

void CGridCtrl::StretchColumnsToFit()
{
    int resizable = 0;
    for (int col = 0; col < m_nCols; ++col) {
        resizable += IsColumnResizable(col) ? 1 : 0;
    }
    for (int col = 0; col < resizable; ++col) {
        if (GetColumnWidth(col) == 0) {
            continue;
        }
        AutoSizeColumn(col, 0, FALSE);
        if (m_bPagedMode) {
            SendToOwner(WM_GRID_COLUMN_RESIZED, static_cast<WPARAM>(col), 0);
        }
    }
    int fixedWidth = 0;
    int totalWidth = 0;
    for (int col = 0; col < m_nCols; ++col) {
        const int width = GetColumnWidth(col);
        if (width <= 0) {
            continue;
        }
        totalWidth += width;
        fixedWidth += IsColumnResizable(col) ? 0 : width;
    }
    const int stretchable = totalWidth - fixedWidth;
    CRect client;
    GetClientRect(&client);
    // Without resizable columns there is nothing to spread the spare width over.
    if (resizable > 0 && stretchable < client.Width()) {
        // Integer division drops the remainder. With a client width of 400, resizable columns
        // totalling 260 and 3 of them, this gives (400 - 260 - 20) / 3 = 40, and each widened
        // column gains 41.
        const int extra = (client.Width() - stretchable - kStretchSlack) / resizable;
        for (int col = 0; col < resizable; ++col) {
            if (GetColumnWidth(col) <= 0 || !IsColumnResizable(col)) {
                continue;
            }
            UINT& width = m_arColWidths[static_cast<std::size_t>(StoredColumn(col))];
            // The extra is negative when the gap is smaller than the slack, so the sum is done in
            // int and held at 0 or more; as a UINT it could wrap to a huge width.
            width = static_cast<UINT>(std::max(static_cast<int>(width) + extra + 1, 0));
            if (m_bPagedMode) {
                SendToOwner(WM_GRID_COLUMN_RESIZED, static_cast<WPARAM>(col), 0);
            }
        }
    }
    ResetScrollBars();
}
