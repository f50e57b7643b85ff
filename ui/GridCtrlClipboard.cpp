// CGridCtrl: the clipboard commands. The clipboard carries the selection as text: cells separated
// by a tab, rows by "\r\n".

#include "ui/GridCtrl.h"

#include "ui/GridClipboardText.h"

#include "platform/gui/Clipboard.h"
#include "platform/gui/Edit.h"

#include <algorithm>

// Moves cell text between the grid and the clipboard. Copying reads the selected range through
// callbacks that tell which rows and columns are shown and which cells are selected, and in
// virtual mode frames the reading with two cache hints. The cut and paste commands do nothing
// unless the current cell is in the numeric-edit column, and they write through SetCheckedText, so
// the owner can refuse each cell.
std::optional<CString> CGridCtrl::CopyTextFromGrid()
{
    const CGridCellRange range = GetSelectedCellRange();
    if (!range.IsValid() || range.GetMaxRow() >= m_nRows || range.GetMaxCol() >= m_nCols) {
        return std::nullopt;
    }
    if (m_bVirtualMode) {
        SendCacheHint(range);
    }
    pxr9::ui::CopySource source;
    source.isRowShown = [this](int row) { return GetRowHeight(row) > 0; };
    source.isColumnShown = [this](int col) { return GetColumnWidth(col) > 0; };
    // An unselected cell inside the range gives nullopt and not an empty string, so a gap in the
    // selection can be told from a selected cell without text.
    source.selectedText = [this](int row, int col) -> std::optional<CString> {
        if (!IsCellSelected(row, col)) {
            return std::nullopt;
        }
        return GetItemText(row, col);
    };
    CString text = pxr9::ui::BuildCopyText(range, source);
    if (m_bVirtualMode) {
        SendCacheHint(CGridCellRange());
    }
    return text;
}

void CGridCtrl::OnEditCopy()
{
    if (const std::optional<CString> text = CopyTextFromGrid()) {
        pxr9::gui::SetClipboardText(*text);
    }
}

void CGridCtrl::OnEditCut()
{
    if (!m_bNumericEditing || m_idCurrentCell.col != m_nNumericEditColumn) {
        return;
    }
    // The copy must come first, because CutSelectedText empties the cells it reads.
    OnEditCopy();
    CutSelectedText();
}

void CGridCtrl::OnEditSelectAll()
{
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, static_cast<int>(LVN_ITEMCHANGING));
    SelectAllCells();
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, static_cast<int>(LVN_ITEMCHANGED));
}

void CGridCtrl::OnEditPaste()
{
    if (!m_bNumericEditing || m_idCurrentCell.col != m_nNumericEditColumn) {
        return;
    }
    const CGridCellRange selected = GetSelectedCellRange();
    // The target falls back from the selection's top left to the current cell, then to the first
    // non-fixed cell.
    CCellID target = selected.IsValid() ? selected.GetTopLeft() : m_idCurrentCell;
    if (!IsValidCell(target)) {
        target = GetTopLeftNonFixedCell();
    }
    if (!IsValidCell(target)) {
        return;
    }
    CGridCellBase* pCell = GetCell(target.row, target.col);
    // A cell that is being edited gives the paste to its edit control; the grid's cells are left
    // alone.
    if (pCell != nullptr && pCell->IsEditing()) {
        if (auto* pEditor = dynamic_cast<CEdit*>(pCell->GetEditWnd()); pEditor != nullptr) {
            pEditor->Paste();
            return;
        }
    }
    if (const std::optional<CString> text = pxr9::gui::GetClipboardText()) {
        PasteTextToGrid(target, *text, TRUE);
    }
}

BOOL CGridCtrl::PasteTextToGrid(CCellID cell, const CString& strText, BOOL bSelectPastedCells)
{
    if (!IsValidCell(cell) || !IsCellEditable(cell)) {
        return FALSE;
    }
    int maxRow = cell.row;
    int maxCol = cell.col;
    int row = cell.row;
    for (const std::vector<CString>& fields : pxr9::ui::SplitPasteText(strText)) {
        // Hidden rows use up no line of the text: with row 4 hidden, two lines pasted at row 3
        // land in rows 3 and 5.
        while (row < m_nRows && GetRowHeight(row) == 0) {
            ++row;
        }
        if (row >= m_nRows) {
            break;
        }
        int col = cell.col;
        for (const CString& field : fields) {
            while (col < m_nCols && GetColumnWidth(col) == 0) {
                ++col;
            }
            if (col >= m_nCols) {
                break;
            }
            // A refused cell keeps its text, and the next field still goes to the next column.
            SetCheckedText(row, col, field);
            SetItemState(row, col, GetItemState(row, col) & ~GVIS_SELECTED);
            maxRow = std::max(maxRow, row);
            maxCol = std::max(maxCol, col);
            ++col;
        }
        ++row;
    }
    if (bSelectPastedCells) {
        SetSelectedRange(cell.row, cell.col, maxRow, maxCol, TRUE);
    } else {
        ResetSelectedRange();
        ResetScrollBars();
        Refresh();
    }
    return TRUE;
}
