// CGridCtrl: in-place editing with the owner's approval, the numeric-edit column, sorting (by the
// grid or by the owner through data-field ids), the rows request, and virtual mode.

#include "ui/GridCtrl.h"

#include "ui/GridSort.h"
#include "ui/GridTitleTip.h"
#include "ui/NumericText.h"
#include "ui/RowOrderSort.h"

#include "platform/gui/VirtualKeys.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// Runs in-place editing, sorting and the grid's requests to its owner. An edit goes from
// OnEditCell to the cell's editor and returns through OnEditorEndEdit and OnEndEditCell, where
// validation or the owner can still refuse it. SortItems settles who sorts: the grid reorders its
// rows, or just m_arRowOrder in virtual mode, while the owner is told the field and direction in a
// rows request. Both ways drop the selection and the current cell. In virtual mode GetVirtualCell
// builds each cell on demand from the defaults and the owner's answer.
constexpr double kRangeTolerance = 0.0001;
constexpr int kAscending = 1;
constexpr int kDescending = 2;
constexpr int kFullRequestRows = 1024;
constexpr int kField26 = 26;

// The grid a virtual-mode sort runs on and the stored column it sorts by (UI thread only).
// The order the quick sort gives rows low..high when the comparer is one of the built-in ones:
// their keys are read from the cells once instead of at every comparison. Nothing for another
// comparer, which the sort calls on the cells themselves.
std::optional<std::vector<int>> BuiltInSortOrder(CGridCtrl& grid, CGridCtrl::GridCompareFunc pfnCompare, int nCol,
                                                 bool ascending, int low, int high)
{
    using namespace pxr9::ui;
    // Wraps a key reader so that a missing cell gives an empty key and the reader is never called
    // on null.
    const auto keysBy = [&grid, nCol](auto readKey) {
        return [&grid, nCol, readKey](int row) {
            const CGridCellBase* pCell = grid.GetCell(row, nCol);
            return pCell != nullptr ? std::optional(readKey(*pCell)) : std::nullopt;
        };
    };
    // The comparer is recognised by its address, so a function that merely calls a built-in one is
    // not matched and sorts through the cells.
    if (pfnCompare == CompareCellText) {
        return QuickSortOrder(low, high, ascending, keysBy(TextSortKey), CompareTextKeys);
    }
    if (pfnCompare == CompareCellInt) {
        return QuickSortOrder(low, high, ascending, keysBy(IntegerSortKey), CompareKeys<long long>);
    }
    if (pfnCompare == CompareCellFloat) {
        return QuickSortOrder(low, high, ascending, keysBy(FloatSortKey), CompareFloatKeys);
    }
    if (pfnCompare == CompareCellData) {
        return QuickSortOrder(low, high, ascending, keysBy(DataSortKey), CompareKeys<std::uint32_t>);
    }
    return std::nullopt;
}

// The virtual comparer receives two row numbers and nothing else. It gets the grid and column
// through GetSortingGrid and GetSortingColumn, which SortRange sets just before the sort.
CGridCtrl* g_pSortingGrid = nullptr;
int g_nSortingColumn = -1;

bool IsContinuationKey(LPARAM key)
{
    // The key codes from VK_PRIOR to VK_DOWN are consecutive: Page Up, Page Down, End, Home and
    // the four arrows.
    return key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Editing

void CGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT nChar)
{
    HideTitleTip();
    if (!IsValidCell(nRow, nCol) || !IsCellEditable(CCellID(nRow, nCol))) {
        return;
    }
    // Scrolls first, so that the rectangle taken next is the place where the editor will stand. A
    // cell that is still not visible is not edited.
    EnsureVisible(nRow, nCol);
    CRect rect;
    if (!IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, &rect)) {
        return;
    }
    // A negative answer from the owner forbids the edit. It is asked after the other checks, so it
    // does not hear of cells that cannot be edited anyway.
    if (SendMessageToParent(nRow, nCol, static_cast<int>(LVN_BEGINLABELEDITW)) < 0) {
        return;
    }
    // Fetched after the message, because the owner may change the grid while handling it.
    CGridCellBase* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr) {
        return;
    }
    pCell->Edit(nRow, nCol, rect, point, IDC_INPLACE_CONTROL, nChar, IDC_INPLACE_SPIN);
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString str)
{
    const CString oldText = GetItemText(nRow, nCol);
    const auto value = static_cast<float>(pxr9::ui::LeadingNumber(str));
    CGridCellBase* pCell = GetCell(nRow, nCol);
    if (str != oldText) {
        // A number outside the limits by more than the tolerance is replaced by the old text. The
        // tolerance allows for the rounding to float: with a maximum of 100, 100.00005 stays and
        // 100.001 does not.
        if (static_cast<double>(value) - m_fNumericMax > kRangeTolerance ||
            static_cast<double>(value) - m_fNumericMin < -kRangeTolerance) {
            str = oldText;
        }
        // The text goes in before the owner is asked, because the message names just the row and
        // column and the owner has to read the new text from the cell. A refusal puts the old text
        // back.
        if (!m_bVirtualMode && pCell != nullptr) {
            pCell->SetText(str);
        }
        if (ValidateEdit(nRow, nCol, str) &&
            SendMessageToParent(nRow, nCol, static_cast<int>(LVN_ENDLABELEDITW)) >= 0) {
            SetModified(TRUE, nRow, nCol);
            RedrawCell(nRow, nCol);
        } else if (!m_bVirtualMode && pCell != nullptr) {
            pCell->SetText(oldText);
        }
    }
    // Runs for an unchanged or refused text too, so the cell learns in each case that its editor
    // is done.
    if (pCell != nullptr) {
        pCell->OnEndEdit();
    }
}

BOOL CGridCtrl::ValidateEdit(int nRow, int nCol, LPCTSTR str)
{
    CGridCellBase* pCell = GetCell(nRow, nCol);
    // Where there is no cell there is nothing to object, so the text counts as valid.
    return pCell != nullptr ? pCell->ValidateEdit(str) : TRUE;
}

void CGridCtrl::EndEditing()
{
    if (CGridCellBase* pCell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col); pCell != nullptr) {
        pCell->EndEdit();
    }
}

LRESULT CGridCtrl::OnEditorEndEdit(GV_DISPLAY* pDisplay)
{
    if (m_hWnd == nullptr || pDisplay == nullptr) {
        return 0;
    }
    // The text is stored before the key is handled, since the key can move the current cell and
    // open the next editor.
    OnEndEditCell(pDisplay->item.row, pDisplay->item.col, pDisplay->item.strText);
    const LPARAM key = pDisplay->item.lParam;
    if (IsContinuationKey(key)) {
        // The key that ended the edit acts as if pressed in the grid: OnKeyDown handles it, and
        // editing goes on in whatever cell is current afterwards.
        OnKeyDown(static_cast<UINT>(key), 1, 0);
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), static_cast<UINT>(key));
    }
    return 0;
}

LRESULT CGridCtrl::OnEditorLiveCheck(GV_DISPLAY* pDisplay)
{
    if (m_hWnd == nullptr || pDisplay == nullptr) {
        return 0;
    }
    const int row = pDisplay->item.row;
    const int col = pDisplay->item.col;
    CString text = pDisplay->item.strText;
    const CString oldText = GetItemText(row, col);
    if (text == oldText) {
        return 0;
    }
    const double value = pxr9::ui::LeadingNumber(text);
    // Text outside the limits is replaced by the old text, and the check goes on with that.
    if (value > m_fNumericMax || value < m_fNumericMin) {
        text = oldText;
    }
    SetItemText(row, col, text);
    // Returns 1 when the text was accepted and -1 when it was refused and the old text restored; 0
    // above means that there was nothing to check.
    if (ValidateEdit(row, col, text) && SendMessageToParent(row, col, static_cast<int>(LVN_LAST)) >= 0) {
        SetModified(TRUE, row, col);
        RedrawCell(row, col);
        return 1;
    }
    SetItemText(row, col, oldText);
    return -1;
}

// The way in for pasted and cut text, with the same two questions to the owner as an edit by hand.
// True also when the cell already reads the text; false leaves the old text in place.
bool CGridCtrl::SetCheckedText(int nRow, int nCol, const CString& strText)
{
    CGridCellBase* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr || !pCell->IsNumericEdit() || !m_bNumericEditing || pCell->IsReadOnly()) {
        return false;
    }
    if (SendMessageToParent(nRow, nCol, static_cast<int>(LVN_BEGINLABELEDITW)) < 0) {
        return false;
    }
    const CString oldText(pCell->GetText());
    if (oldText == strText) {
        return true;
    }
    pCell->SetText(strText);
    if (ValidateEdit(nRow, nCol, strText) &&
        SendMessageToParent(nRow, nCol, static_cast<int>(LVN_ENDLABELEDITW)) >= 0) {
        SetModified(TRUE, nRow, nCol);
        RedrawCell(nRow, nCol);
        return true;
    }
    pCell->SetText(oldText);
    return false;
}

void CGridCtrl::CutSelectedText()
{
    if (!m_bNumericEditing || m_idCurrentCell.col != m_nNumericEditColumn) {
        return;
    }
    // Works on a copy, because SetCheckedText sends messages to the owner, and a handler that
    // changed the selection would break a loop over m_selectedCells.
    std::vector<CCellID> cells;
    cells.reserve(m_selectedCells.size());
    for (const auto& [key, cell] : m_selectedCells) {
        cells.push_back(cell);
    }
    for (const CCellID& cell : cells) {
        SetCheckedText(cell.row, cell.col, CString());
    }
}

// ---------------------------------------------------------------------------------------------
// Sorting

void CGridCtrl::SetSortColumn(int nCol, BOOL bRequest)
{
    // Both headings are repainted, the one losing the sort and the one gaining it. The old one has
    // to be invalidated while m_nSortColumn still names it.
    InvalidateCellRect(0, m_nSortColumn);
    InvalidateCellRect(0, nCol);
    m_nSortColumn = nCol;
    // A column without a field id leaves the former sort field in force, and a request sent below
    // carries that field.
    if (const int field = KeyRowFieldId(nCol); field != -1) {
        m_nSortFieldId = field;
    }
    if (nCol != -1 && bRequest) {
        RequestRows(m_nFirstRowNumber, m_nRows - m_nFixedRows);
    }
}

void CGridCtrl::SetSortFieldId(int nFieldId)
{
    if (m_bPagedMode && m_pagedNotSortableFields.contains(nFieldId)) {
        return;
    }
    m_nSortFieldId = nFieldId;
    // A field that no column shows leaves the sort column at -1, while m_nSortFieldId still keeps
    // the field for later requests.
    int column = -1;
    for (int col = 0; col < m_nCols; ++col) {
        if (KeyRowFieldId(col) == nFieldId) {
            column = col;
            break;
        }
    }
    InvalidateCellRect(0, m_nSortColumn);
    InvalidateCellRect(0, column);
    m_nSortColumn = column;
}

BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending, LPARAM data, BOOL bRequest)
{
    if (nCol >= 0 && nCol < m_nCols) {
        if (const auto* pHeader = dynamic_cast<const CGridCell*>(GetCell(0, nCol));
            pHeader != nullptr && pHeader->IsNoSort()) {
            return FALSE;
        }
    }
    if (m_bOwnerSortedFields) {
        const int field = KeyRowFieldId(nCol);
        if (m_bPagedMode && field != -1 && m_pagedNotSortableFields.contains(field)) {
            return FALSE;
        }
        // The owner sorts this field. The grid just notes column and direction, and its rows stay
        // as they are; with bRequest set, SetSortColumn asks the owner for them. The direction is
        // set first because the request reads m_bAscending.
        if (field == -1 || !m_gridSortedFields.contains(field)) {
            m_bAscending = bAscending;
            SetSortColumn(nCol, bRequest);
            ResetSelectedRange();
            m_idCurrentCell = CCellID();
            return TRUE;
        }
        // The grid sorts this field itself, so the owner is not asked for rows.
        bRequest = FALSE;
    }
    // A comparer set for the whole grid takes precedence over the column's sort type.
    GridCompareFunc pfnCompare = m_pfnCompare;
    if (pfnCompare == nullptr) {
        switch (GetColumnSortType(nCol)) {
        case GVSORT_TEXT:
            pfnCompare = CompareCellText;
            break;
        case GVSORT_INT:
            pfnCompare = CompareCellInt;
            break;
        case GVSORT_FLOAT:
            pfnCompare = CompareCellFloat;
            break;
        case GVSORT_DATA:
            pfnCompare = CompareCellData;
            break;
        default:
            ApplyRowColours(-1);
            return FALSE;
        }
    }
    const BOOL result = SortItemsWith(pfnCompare, nCol, bAscending, data, bRequest);
    ApplyRowColours(-1);
    return result;
}

BOOL CGridCtrl::SortItemsWith(GridCompareFunc pfnCompare, int nCol, BOOL bAscending, LPARAM data, BOOL bRequest)
{
    m_bAscending = bAscending;
    SetSortColumn(nCol, bRequest);
    // Selection and current cell are kept as row and column numbers, which would point at other
    // rows after the sort.
    ResetSelectedRange();
    m_idCurrentCell = CCellID();
    return SortRange(pfnCompare, nCol, bAscending, data, m_nFixedRows, -1);
}

BOOL CGridCtrl::SortRange(GridCompareFunc pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high)
{
    if (nCol >= m_nCols) {
        return FALSE;
    }
    if (high == -1) {
        high = m_nRows - 1;
    }
    // Fewer than two rows cannot be sorted; the result is FALSE then, not TRUE.
    if (low >= high) {
        return FALSE;
    }
    if (m_bVirtualMode) {
        if (m_pfnVirtualCompare == nullptr) {
            return FALSE;
        }
        g_pSortingGrid = this;
        g_nSortingColumn = StoredColumn(m_nSortColumn);
        const VirtualCompareFunc less = m_pfnVirtualCompare;
        // A virtual grid's rows stay where they are: the sort rearranges the stored row numbers
        // behind the fixed rows, and GetStoredRow reads them.
        int* const first = m_arRowOrder.data() + m_nFixedRows;
        int* const last = m_arRowOrder.data() + m_arRowOrder.size();
        if (bAscending) {
            pxr9::ui::SortRowOrder(first, last, less);
        } else {
            // Descending order swaps the arguments. Negating the result instead would call equal
            // rows smaller than each other, which is no valid order for a sort.
            pxr9::ui::SortRowOrder(first, last, [less](int a, int b) { return less(b, a); });
        }
        return TRUE;
    }
    if (pfnCompare == nullptr) {
        return FALSE;
    }
    if (const auto order = BuiltInSortOrder(*this, pfnCompare, nCol, bAscending != FALSE, low, high)) {
        // The built-in comparers yield the complete order first and the rows are moved once; any
        // other comparer goes through the exchanges below.
        PlaceRows(low, *order);
        return TRUE;
    }
    pxr9::ui::QuickSortRows(
        low, high, bAscending != FALSE, [this, nCol](int row) { return GetCell(row, nCol); },
        [pfnCompare, data](const CGridCellBase* a, const CGridCellBase* b) { return pfnCompare(a, b, data); },
        [this](int a, int b) { ExchangeRows(a, b); });
    return TRUE;
}

void CGridCtrl::ExchangeRows(int nRowA, int nRowB)
{
    const auto a = static_cast<std::size_t>(nRowA);
    const auto b = static_cast<std::size_t>(nRowB);
    // Cells, heights and row data are parallel arrays and must move together. The cells also store
    // their own row number, so both rows are renumbered.
    std::swap(m_rows[a], m_rows[b]);
    std::swap(m_arRowHeights[a], m_arRowHeights[b]);
    std::swap(m_arRowData[a], m_arRowData[b]);
    RenumberRowCells(nRowA);
    RenumberRowCells(nRowB);
}

void CGridCtrl::RenumberRowCells(int nRow)
{
    for (const auto& pCell : m_rows[static_cast<std::size_t>(nRow)]) {
        if (pCell != nullptr) {
            pCell->SetCoords(nRow, pCell->GetColumn());
        }
    }
}

// order[i] is the old number of the row that goes to nLow + i: with nLow 1 and order 3, 1, 2, old
// row 3 becomes row 1, row 1 becomes 2 and row 2 becomes 3. The order must hold each row of the
// range once, since a row is moved out and could not be taken twice.
void CGridCtrl::PlaceRows(int nLow, const std::vector<int>& order)
{
    std::vector<GridRow> rows;
    std::vector<UINT> heights;
    std::vector<_GV_ROW_DATA> records;
    rows.reserve(order.size());
    heights.reserve(order.size());
    records.reserve(order.size());
    // All rows are taken out before one is put back; otherwise the first ones placed would
    // overwrite rows still to be moved.
    for (const int row : order) {
        const auto from = static_cast<std::size_t>(row);
        rows.push_back(std::move(m_rows[from]));
        heights.push_back(m_arRowHeights[from]);
        records.push_back(m_arRowData[from]);
    }
    for (std::size_t index = 0; index < order.size(); ++index) {
        const int row = nLow + static_cast<int>(index);
        const auto to = static_cast<std::size_t>(row);
        m_rows[to] = std::move(rows[index]);
        m_arRowHeights[to] = heights[index];
        m_arRowData[to] = records[index];
        RenumberRowCells(row);
    }
}

CGridCtrl* CGridCtrl::GetSortingGrid()
{
    return g_pSortingGrid;
}

int CGridCtrl::GetSortingColumn()
{
    return g_nSortingColumn;
}

void CGridCtrl::ApplyDefaultSort()
{
    if (!m_bSortOnClick) {
        return;
    }
    // Column 0 is the default, also when no column carries field 26.
    int column = 0;
    if (m_bSortField26) {
        for (int col = 0; col < m_nCols; ++col) {
            if (KeyRowFieldId(col) == kField26) {
                column = col;
                break;
            }
        }
    }
    const CGridCellBase* pKey = GetCell(m_nKeyRow, column);
    // Data of -1 in the key row marks a column without a field, and then no default sort is done.
    if (pKey != nullptr && pKey->GetData() != -1) {
        SortItems(column, TRUE, 0, FALSE);
        Refresh();
    }
}

// ---------------------------------------------------------------------------------------------
// The rows request

void CGridCtrl::FillRowsRequest(GridRowsRequest& request, int nFirstRow, int nRowCount, int nSortFieldId) const
{
    request.nFirstRow = nFirstRow;
    request.nRowCount = nRowCount;
    request.nSortFieldId = nSortFieldId;
    request.nSortDirection = m_bAscending ? kAscending : kDescending;
}

void CGridCtrl::RequestRows(int nFirstRow, int nRowCount)
{
    CWnd* pOwner = NotifyTarget();
    if (m_hWnd == nullptr || pOwner == nullptr || !IsWindow(pOwner->GetSafeHwnd())) {
        return;
    }
    if (m_pRowsRequest == nullptr) {
        m_pRowsRequest = std::make_unique<GridRowsRequest>();
    }
    ResetRowsRequest();
    // The request belongs to the grid and is reused, so the owner should take what it needs while
    // handling the message. With sort field -1 it is filled in but not sent.
    FillRowsRequest(*m_pRowsRequest, nFirstRow, nRowCount, m_nSortFieldId);
    if (m_nSortFieldId != -1) {
        pOwner->SendMessage(WM_GRID_ROWS_REQUEST, reinterpret_cast<WPARAM>(m_pRowsRequest.get()), 0);
    }
}

void CGridCtrl::ResetRowsRequest()
{
    if (m_pRowsRequest != nullptr) {
        *m_pRowsRequest = GridRowsRequest{m_nFirstRowNumber, m_nRows - m_nFixedRows, 0, kAscending};
    }
}

int CGridCtrl::FilteredSortFieldId(int nFieldId) const
{
    // Field -1, and field 26 unless m_bSortField26 is set, are reported as 0, the value a reset
    // request also has.
    if (nFieldId == -1 || (nFieldId == kField26 && !m_bSortField26)) {
        return 0;
    }
    return nFieldId;
}

// The pointer stays the grid's, and the next call or rows request overwrites what it points to.
CGridCtrl::GridRowsRequest* CGridCtrl::GetVisibleRowsRequest()
{
    const GridRowsRequest whole{1, kFullRequestRows, 0, kAscending};
    if (m_bPagedMode) {
        if (m_pRowsRequest == nullptr) {
            m_pRowsRequest = std::make_unique<GridRowsRequest>(GridRowsRequest{0, 0, 0, 0});
        }
        if (m_nFirstRowNumber < 1) {
            *m_pRowsRequest = whole;
        } else {
            // A field the grid sorts itself goes out as 0, so the owner is not asked for an order
            // the grid makes on its own.
            const int field = m_gridSortedFields.contains(m_nSortFieldId) ? 0 : m_nSortFieldId;
            FillRowsRequest(*m_pRowsRequest, m_nFirstRowNumber, m_nRows - m_nFixedRows, field);
        }
    } else {
        const CGridCellRange visible = GetVisibleNonFixedCellRange();
        if (visible.IsValid() && m_pRowsRequest != nullptr) {
            // Both end rows count: rows 5 to 14 give 14 - 5 + 1 = 10. If no request has been made
            // yet, the branch below answers with 1024 rows from row 1.
            FillRowsRequest(*m_pRowsRequest, visible.GetMinRow(), visible.GetMaxRow() - visible.GetMinRow() + 1,
                            m_nSortFieldId);
        } else {
            if (m_pRowsRequest == nullptr) {
                m_pRowsRequest = std::make_unique<GridRowsRequest>();
            }
            *m_pRowsRequest = whole;
        }
    }
    m_pRowsRequest->nSortFieldId = FilteredSortFieldId(m_pRowsRequest->nSortFieldId);
    return m_pRowsRequest.get();
}

// ---------------------------------------------------------------------------------------------
// Virtual mode

int CGridCtrl::GetStoredRow(int nRow) const
{
    // Outside virtual mode, or for a number the order does not hold, a row stands for itself.
    if (!m_bVirtualMode || nRow < 0 || nRow >= static_cast<int>(m_arRowOrder.size())) {
        return nRow;
    }
    return m_arRowOrder[static_cast<std::size_t>(nRow)];
}

CGridCellBase* CGridCtrl::GetVirtualCell(int nRow, int nCol) const
{
    // One display cell and record for every virtual grid of the process: a virtual cell pointer
    // is valid until the next virtual cell access.
    static CGridCell displayCell;
    static GV_DISPLAY display;
    const bool fixedRow = nRow < m_nFixedRows;
    const bool fixedCol = nCol < m_nFixedCols;
    // The record starts with the defaults for this kind of cell, so what the owner leaves
    // untouched still has a usable value and nothing remains from the cell asked for before.
    const CGridDefaultCell* pDefault = GetDefaultCell(fixedRow, fixedCol);
    GV_ITEM& item = display.item;
    item.row = nRow;
    item.col = nCol;
    item.mask = GVIF_ALL;
    item.nState = 0;
    item.nFormat = pDefault->GetFormat();
    item.iImage = pDefault->GetImage();
    item.crBkClr = pDefault->GetBackClr();
    item.crFgClr = pDefault->GetTextClr();
    item.lParam = pDefault->GetData();
    item.lfFont = pDefault->GetFont() != nullptr ? *pDefault->GetFont() : LOGFONT{};
    item.nMargin = pDefault->GetMargin();
    item.strText.Empty();
    if (m_selectedCells.contains(SelectionKey(nRow, nCol))) {
        item.nState |= GVIS_SELECTED;
    }
    if (fixedRow) {
        item.nState |= GVIS_FIXED | GVIS_FIXEDROW;
    }
    if (fixedCol) {
        item.nState |= GVIS_FIXED | GVIS_FIXEDCOL;
    }
    if (CCellID(nRow, nCol) == m_idCurrentCell) {
        item.nState |= GVIS_FOCUSED;
    }
    // While the grid is being destroyed the owner is not asked, and the cell keeps the defaults.
    if (!m_bBeingDestroyed) {
        auto* self = const_cast<CGridCtrl*>(this);
        // The owner is asked by stored row and column, so it need not know how the grid is sorted.
        // If m_arRowOrder[3] is 7, shown row 3 is asked for as row 7, and the shown numbers are
        // put back afterwards.
        item.row = GetStoredRow(nRow);
        item.col = StoredColumn(nCol);
        if (m_pfnCallback != nullptr) {
            m_pfnCallback(&display, m_lParamCallback);
        } else {
            self->SendDisplayRequest(&display);
        }
        item.row = nRow;
        item.col = nCol;
    }
    // Each property is written at each access, because the shared cell still holds those of the
    // last one.
    displayCell.SetState(item.nState);
    displayCell.SetFormat(item.nFormat);
    displayCell.SetImage(item.iImage);
    displayCell.SetBackClr(item.crBkClr);
    displayCell.SetTextClr(item.crFgClr);
    displayCell.SetData(item.lParam);
    displayCell.SetFont(&item.lfFont);
    displayCell.SetMargin(item.nMargin);
    displayCell.SetText(item.strText);
    displayCell.SetGrid(const_cast<CGridCtrl*>(this));
    displayCell.SetCoords(nRow, nCol);
    return &displayCell;
}

LRESULT CGridCtrl::SendDisplayRequest(GV_DISPLAY* pDisplay)
{
    if (pDisplay == nullptr || m_hWnd == nullptr) {
        return 0;
    }
    pDisplay->hdr.hwndFrom = m_hWnd;
    pDisplay->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    pDisplay->hdr.code = LVN_GETDISPINFOW;
    // GetVirtualCell reads the record as soon as this returns, so the owner has to fill it in
    // while handling the notification.
    return SendToOwner(WM_NOTIFY, pDisplay->hdr.idFrom, reinterpret_cast<LPARAM>(pDisplay));
}

LRESULT CGridCtrl::SendCacheHint(const CGridCellRange& range)
{
    if (m_hWnd == nullptr) {
        return 0;
    }
    // The hint lives on the stack, so the owner must copy the range if it wants to keep it. OnDraw
    // and CopyTextFromGrid send a default range when they have finished reading cells.
    GV_CACHEHINT hint;
    hint.hdr.hwndFrom = m_hWnd;
    hint.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    hint.hdr.code = LVN_ODCACHEHINT;
    hint.range = range;
    return SendToOwner(WM_NOTIFY, hint.hdr.idFrom, reinterpret_cast<LPARAM>(&hint));
}
