// CGridCtrl: creation, defaults, cell access, the attribute setters and getters, and the
// notifications to the owner.

#include "ui/GridCtrl.h"

#include "ui/DragShowWnd.h"
#include "ui/GridTitleTip.h"

#include "platform/gui/Clipboard.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/GdiObject.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/SystemSettings.h"
#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowClass.h"

#include <utility>

namespace {

constexpr const wchar_t* kClassName = L"MFCGridCtrl";
constexpr UINT kOwnScrollBarId = 5678;

// Positions in m_defaultCells. GetDefaultCell chooses among them by its two flags; Create and
// WM_GETFONT read the normal one directly, so the numbers must stay in step with that array.
enum DefaultCellIndex
{
    kNormalCell = 0,
    kFixedColumnCell = 1,
    kFixedRowCell = 2,
    kFixedRowColumnCell = 3,
};

} // namespace

CGridCtrl::CGridCtrl()
{
    RegisterWindowClass();
    // Must come before the loop, because the default cells take their text and back colours from
    // the members filled here.
    ReadSystemColours();
    for (auto& cell : m_defaultCells) {
        cell = std::make_unique<CGridDefaultCell>();
        cell->SetGrid(this);
        cell->SetTextClr(m_crWindowText);
        cell->SetBackClr(m_cr3DFace);
    }
    // The loop gave all default cells the face colour, which suits the fixed ones; only the normal
    // cell is switched to the window colour.
    m_defaultCells[kNormalCell]->SetBackClr(m_crWindowColour);
    m_crGridBkColour = m_crShadow;
    m_nRowsPerWheelNotch = static_cast<int>(GetWheelScrollLines());
    m_pTitleTip = std::make_unique<CTitleTip>();
    MapCommands();
}

CGridCtrl::~CGridCtrl()
{
    m_bBeingDestroyed = true;
    DeleteAllItems();
    if (m_bTitleTips && m_pTitleTip != nullptr && IsWindow(m_pTitleTip->GetSafeHwnd())) {
        m_pTitleTip->DestroyWindow();
    }
    // The window goes while the members still exist: messages sent during its destruction reach
    // OnWndMsg, which reads the default cells and other members.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    if (m_pDragWnd != nullptr && IsWindow(m_pDragWnd->GetSafeHwnd())) {
        m_pDragWnd->DestroyWindow();
    }
}

// Every grid's constructor calls this, but the class is registered only when no class of that name
// is found. It has to exist before Create, which passes the same name to CWnd::Create.
void CGridCtrl::RegisterWindowClass()
{
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, kClassName, &existing)) {
        return;
    }
    WNDCLASS windowClass{};
    // CS_DBLCLKS is needed for the window to receive double-click messages at all; the two redraw
    // styles repaint the whole client area whenever its width or height changes.
    windowClass.style = CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Windows accepts a system colour index in place of a brush handle, but it must be raised by
    // one so that index 0 differs from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_3DFACE + 1));
    windowClass.lpszClassName = kClassName;
    AfxRegisterClass(&windowClass);
}

void CGridCtrl::ReadSystemColours()
{
    m_crWindowText = GetSysColor(COLOR_WINDOWTEXT);
    m_crWindowColour = GetSysColor(COLOR_WINDOW);
    m_cr3DFace = GetSysColor(COLOR_3DFACE);
    m_crShadow = GetSysColor(COLOR_3DSHADOW);
}

// The update handlers work out their answer each time they are asked, so no enabled state has to
// be kept in step with the selection, the current cell or the clipboard. The lambdas hold this,
// which ties them to the grid's lifetime.
void CGridCtrl::MapCommands()
{
    MapCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    MapCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    MapCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    MapCommand(ID_EDIT_SELECT_ALL, [this] { OnEditSelectAll(); });
    MapUpdateCommandUi(ID_EDIT_COPY, [this](CCmdUI* pCmdUI) { pCmdUI->Enable(GetSelectedCount() > 0); });
    MapUpdateCommandUi(ID_EDIT_CUT, [this](CCmdUI* pCmdUI) {
        pCmdUI->Enable(m_bNumericEditing && m_idCurrentCell.col == m_nNumericEditColumn && GetSelectedCount() > 0);
    });
    MapUpdateCommandUi(ID_EDIT_PASTE, [this](CCmdUI* pCmdUI) {
        pCmdUI->Enable(IsValidCell(m_idCurrentCell) && IsCellEditable(m_idCurrentCell) &&
                       pxr9::gui::GetClipboardText().has_value());
    });
    MapUpdateCommandUi(ID_EDIT_SELECT_ALL, [this](CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnableSelection); });
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
    if (!CWnd::Create(kClassName, nullptr, style, rect, pParentWnd, nID)) {
        return FALSE;
    }
    try {
        const int defaultHeight = m_defaultCells[kNormalCell]->GetHeight();
        const int defaultWidth = m_defaultCells[kNormalCell]->GetWidth();
        // The row and column counts may be set before the window exists, so the size arrays are
        // built from them here. assign replaces the former content: heights and widths set earlier
        // fall back to the size of the normal default cell.
        m_arRowHeights.assign(static_cast<std::size_t>(m_nRows), static_cast<UINT>(defaultHeight));
        m_arRowData.assign(static_cast<std::size_t>(m_nRows), _GV_ROW_DATA{});
        m_arColWidths.assign(static_cast<std::size_t>(m_nCols), static_cast<UINT>(defaultWidth));
        m_arColResizable.assign(static_cast<std::size_t>(m_nCols), 1);
        m_arColData.assign(static_cast<std::size_t>(m_nCols), _GV_COL_DATA{});
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    m_ownVertBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kOwnScrollBarId);
    if (FlashColumn() >= 0) {
        ArmFlashTimer();
    }
    m_pDragWnd = std::make_unique<CDragShowWnd>();
    // The drag window takes the grid as its argument, so it is made only after the grid's own
    // window has been created.
    m_pDragWnd->Create(this);
    PlaceOwnScrollBar();
    ResetScrollBars();
    return TRUE;
}

void CGridCtrl::PreSubclassWindow()
{
    // Our windows send WM_SIZE on creation, so the size handling runs without a nudge.
    m_pTitleTip->SetParentWindow(this);
}

// Sees messages before the base class does. A case that returns TRUE has set *pResult itself and
// ends the handling; WM_MOUSELEAVE only clears its flag and still goes on to the base.
BOOL CGridCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_SETFONT:
        *pResult = DefWindowProc(message, wParam, lParam);
        OnSetFontMessage(reinterpret_cast<HFONT>(wParam));
        return TRUE;
    case WM_GETFONT: {
        // The grid's font lives in the default cells, where OnSetFontMessage puts it, so the
        // normal one answers for the whole control.
        CFont* pFont = m_defaultCells[kNormalCell]->GetFontObject();
        *pResult = pFont != nullptr ? reinterpret_cast<LRESULT>(static_cast<HFONT>(*pFont)) : 0;
        return TRUE;
    }
    case WM_SYSCOLORCHANGE:
        *pResult = DefWindowProc(message, wParam, lParam);
        OnSysColorChange();
        return TRUE;
    case WM_GRID_RETIRE_EDITOR:
        static_cast<void>(pxr9::core::TakePayload<CWnd>(lParam));
        *pResult = 0;
        return TRUE;
    case WM_IME_CHAR:
        // The high bit of GetKeyState tells that the key is down. The character starts editing in
        // the current cell, with (-1, -1) as the point because no mouse position is involved. It
        // counts as handled even when no edit starts.
        if ((GetKeyState(VK_CONTROL) & 0x8000) == 0 && m_MouseMode == MOUSE_NOTHING && wParam != VK_ESCAPE) {
            OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), static_cast<UINT>(wParam));
        }
        *pResult = 0;
        return TRUE;
    case WM_MOUSELEAVE:
        m_bLeaveTracked = false;
        break;
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// Only the LOGFONT read from the handle is passed on to the default cells, not the handle itself.
// With a null handle, or one GetObject cannot read, the present fonts stay as they are.
void CGridCtrl::OnSetFontMessage(HFONT hFont)
{
    LOGFONT font{};
    if (hFont == nullptr || ::GetObject(reinterpret_cast<HGDIOBJ>(hFont), sizeof(LOGFONT), &font) == 0) {
        return;
    }
    for (auto& cell : m_defaultCells) {
        cell->SetFont(&font);
    }
    ResetScrollBars();
    Refresh();
}

void CGridCtrl::OnSysColorChange()
{
    // The old values are saved before ReadSystemColours overwrites the members, as they are the
    // only way to tell which default cells still follow the system. A cell given a colour of its
    // own keeps it, unless that colour happens to equal the old system one.
    const COLORREF oldText = m_crWindowText;
    const COLORREF oldWindow = m_crWindowColour;
    const COLORREF oldShadow = m_crShadow;
    ReadSystemColours();
    for (auto& cell : m_defaultCells) {
        if (cell->GetTextClr() == oldText) {
            cell->SetTextClr(m_crWindowText);
        }
        if (cell->GetBackClr() == oldWindow) {
            cell->SetBackClr(m_crWindowColour);
        }
    }
    if (m_crGridBkColour == oldShadow) {
        m_crGridBkColour = m_crShadow;
    }
}

void CGridCtrl::Refresh()
{
    // Requests made while drawing is switched off are dropped, not remembered; SetRedraw makes up
    // for them by invalidating the whole window when drawing is allowed again.
    if (m_hWnd != nullptr && m_bAllowDraw) {
        Invalidate();
    }
}

// Takes the in-place editor's notifications, recognised by its control id. They borrow two
// list-view codes: LVN_ENDLABELEDITW for the end of an edit and LVN_LAST for the live check. Both
// must carry a GV_DISPLAY that begins with an NMHDR, since lParam is first read as that. Other
// notifications go to the base class.
BOOL CGridCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (pHeader != nullptr && pHeader->idFrom == IDC_INPLACE_CONTROL) {
        if (pHeader->code == LVN_ENDLABELEDITW) {
            *pResult = OnEditorEndEdit(reinterpret_cast<GV_DISPLAY*>(lParam));
            return TRUE;
        }
        if (pHeader->code == LVN_LAST) {
            *pResult = OnEditorLiveCheck(reinterpret_cast<GV_DISPLAY*>(lParam));
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

// Both sending methods find their receiver here, so SendMessageToParent also reaches the owner,
// whatever its name says.
CWnd* CGridCtrl::NotifyTarget() const
{
    return GetOwner();
}

LRESULT CGridCtrl::SendToOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pTarget = NotifyTarget();
    if (m_hWnd == nullptr || pTarget == nullptr || !IsWindow(pTarget->GetSafeHwnd())) {
        return 0;
    }
    return pTarget->SendMessage(message, wParam, lParam);
}

// Builds a WM_NOTIFY on the stack. SendMessage returns only after the owner has handled it, so the
// owner must not keep the pointer. A result of 0 can be the owner's answer or mean that there was
// no window to ask.
LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, int nMessage, int nValue)
{
    CWnd* pTarget = NotifyTarget();
    if (m_hWnd == nullptr || pTarget == nullptr || !IsWindow(pTarget->GetSafeHwnd())) {
        return 0;
    }
    GV_NOTIFY notify;
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = static_cast<UINT>(nMessage);
    notify.iRow = nRow;
    notify.iColumn = nCol;
    notify.nValue = nValue;
    return pTarget->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// ---------------------------------------------------------------------------------------------
// Cells

bool CGridCtrl::IsValidCell(int nRow, int nCol) const
{
    return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols;
}

// Translates a column's position on screen into its index in the stored rows and widths. With an
// order of {2, 0, 1}, position 0 gives stored column 2. A position outside the table comes back
// unchanged, so an empty table means that nothing has been moved.
int CGridCtrl::StoredColumn(int nCol) const
{
    if (nCol < 0 || nCol >= static_cast<int>(m_arColOrder.size())) {
        return nCol;
    }
    return m_arColOrder[static_cast<std::size_t>(nCol)];
}

// Takes a position on screen. The result is null for a position outside the grid, a row without
// storage or an empty slot, so callers have to test it. For stored cells the grid remains the
// owner, and replacing the cell through SetCell can end its life.
CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) const
{
    if (!IsValidCell(nRow, nCol)) {
        return nullptr;
    }
    if (m_bVirtualMode) {
        return GetVirtualCell(nRow, nCol);
    }
    if (nRow >= static_cast<int>(m_rows.size())) {
        return nullptr;
    }
    const GridRow& row = m_rows[static_cast<std::size_t>(nRow)];
    const int stored = StoredColumn(nCol);
    if (stored < 0 || stored >= static_cast<int>(row.size())) {
        return nullptr;
    }
    return row[static_cast<std::size_t>(stored)].get();
}

// Takes over pCell from the moment of the call: when FALSE is returned, the rejected cell is
// destroyed with the parameter.
BOOL CGridCtrl::SetCell(int nRow, int nCol, std::unique_ptr<CGridCellBase> pCell,
                        std::unique_ptr<CGridCellBase>* pReplaced)
{
    if (m_bVirtualMode || !IsValidCell(nRow, nCol) || pCell == nullptr || nRow >= static_cast<int>(m_rows.size())) {
        return FALSE;
    }
    GridRow& row = m_rows[static_cast<std::size_t>(nRow)];
    const auto stored = static_cast<std::size_t>(StoredColumn(nCol));
    // Also catches a negative entry in the column order, which the cast has turned into a huge
    // unsigned value.
    if (stored >= row.size()) {
        return FALSE;
    }
    pCell->SetGrid(this);
    // The cell is told its position on screen, while its slot in the row is the stored column; the
    // two differ once columns have been reordered.
    pCell->SetCoords(nRow, nCol);
    std::unique_ptr<CGridCellBase> previous = std::exchange(row[stored], std::move(pCell));
    // Without pReplaced the former cell is destroyed on return, and pointers to it from GetCell
    // become invalid.
    if (pReplaced != nullptr) {
        *pReplaced = std::move(previous);
    }
    return TRUE;
}

CGridDefaultCell* CGridCtrl::GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const
{
    if (bFixedRow && bFixedCol) {
        return m_defaultCells[kFixedRowColumnCell].get();
    }
    if (bFixedRow) {
        return m_defaultCells[kFixedRowCell].get();
    }
    if (bFixedCol) {
        return m_defaultCells[kFixedColumnCell].get();
    }
    return m_defaultCells[kNormalCell].get();
}

// ---------------------------------------------------------------------------------------------
// Geometry getters and setters

int CGridCtrl::GetRowHeight(int nRow) const
{
    // The result -1 marks a row that does not exist, which keeps it apart from a hidden row of
    // height 0.
    if (nRow < 0 || nRow >= m_nRows || nRow >= static_cast<int>(m_arRowHeights.size())) {
        return -1;
    }
    return static_cast<int>(m_arRowHeights[static_cast<std::size_t>(nRow)]);
}

int CGridCtrl::GetColumnWidth(int nCol) const
{
    if (nCol < 0 || nCol >= m_nCols) {
        return -1;
    }
    const int stored = StoredColumn(nCol);
    if (stored < 0 || stored >= static_cast<int>(m_arColWidths.size())) {
        return -1;
    }
    return static_cast<int>(m_arColWidths[static_cast<std::size_t>(stored)]);
}

BOOL CGridCtrl::SetRowHeight(int nRow, int nHeight)
{
    if (nRow < 0 || nRow >= m_nRows || nHeight < 0) {
        return FALSE;
    }
    m_arRowHeights[static_cast<std::size_t>(nRow)] = static_cast<UINT>(nHeight);
    ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int nWidth)
{
    if (nCol < 0 || nCol >= m_nCols || nWidth < 0) {
        return FALSE;
    }
    // Widths are kept by stored column, so a width stays with its column when the order on screen
    // changes.
    m_arColWidths[static_cast<std::size_t>(StoredColumn(nCol))] = static_cast<UINT>(nWidth);
    ResetScrollBars();
    return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const
{
    int height = 0;
    for (int row = 0; row < m_nFixedRows; ++row) {
        height += GetRowHeight(row);
    }
    return height;
}

int CGridCtrl::GetFixedColumnWidth() const
{
    int width = 0;
    for (int col = 0; col < m_nFixedCols; ++col) {
        width += GetColumnWidth(col);
    }
    return width;
}

// Adds up the rows above m_nKeyRow, without that row itself: with m_nKeyRow at 2, rows 0 and 1
// count.
int CGridCtrl::GetHeaderRowsHeight() const
{
    int height = 0;
    for (int row = 0; row < m_nKeyRow; ++row) {
        height += GetRowHeight(row);
    }
    return height;
}

// Includes the fixed rows and walks through all rows on each call, so the cost grows with the size
// of the grid.
int CGridCtrl::GetVirtualHeight() const
{
    int height = 0;
    for (int row = 0; row < m_nRows; ++row) {
        height += GetRowHeight(row);
    }
    return height;
}

int CGridCtrl::GetVirtualWidth() const
{
    int width = 0;
    for (int col = 0; col < m_nCols; ++col) {
        width += GetColumnWidth(col);
    }
    return width;
}

BOOL CGridCtrl::IsColumnResizable(int nCol) const
{
    if (nCol < 0 || nCol >= m_nCols) {
        return FALSE;
    }
    const int stored = StoredColumn(nCol);
    if (stored < 0 || stored >= static_cast<int>(m_arColResizable.size())) {
        return FALSE;
    }
    return m_arColResizable[static_cast<std::size_t>(stored)] != 0 ? TRUE : FALSE;
}

void CGridCtrl::SetColumnResizable(int nCol, BOOL bResizable)
{
    if (nCol >= 0 && nCol < m_nCols) {
        m_arColResizable[static_cast<std::size_t>(StoredColumn(nCol))] = bResizable ? 1 : 0;
    }
}

// Unlike the widths, the sort type is looked up by the given position itself, without
// StoredColumn.
int CGridCtrl::GetColumnSortType(int nCol) const
{
    if (nCol < 0 || nCol >= static_cast<int>(m_arColData.size())) {
        return 0;
    }
    return m_arColData[static_cast<std::size_t>(nCol)].nSortType;
}

void CGridCtrl::SetColumnSortType(int nCol, int nSortType)
{
    if (nCol >= 0 && nCol < static_cast<int>(m_arColData.size())) {
        m_arColData[static_cast<std::size_t>(nCol)].nSortType = nSortType;
    }
}

void CGridCtrl::SetRowColoured(int nRow, BOOL bColoured)
{
    if (nRow >= 0 && nRow < static_cast<int>(m_arRowData.size())) {
        m_arRowData[static_cast<std::size_t>(nRow)].bColoured = bColoured ? 1 : 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Cell attributes

template <class Apply>
BOOL CGridCtrl::ForCellOrRow(int nRow, int nCol, Apply apply)
{
    // A column of -1 stands for the whole row. The walk stops at the first missing cell and does
    // not undo earlier changes: if column 3 has no cell, columns 0 to 2 are already changed when
    // FALSE is returned.
    if (nCol != -1) {
        CGridCellBase* pCell = GetCell(nRow, nCol);
        if (pCell == nullptr) {
            return FALSE;
        }
        apply(*pCell);
        return TRUE;
    }
    for (int col = 0; col < m_nCols; ++col) {
        CGridCellBase* pCell = GetCell(nRow, col);
        if (pCell == nullptr) {
            return FALSE;
        }
        apply(*pCell);
    }
    return TRUE;
}

BOOL CGridCtrl::SetItem(const GV_ITEM* pItem)
{
    if (pItem == nullptr || m_bVirtualMode) {
        return FALSE;
    }
    CGridCellBase* pCell = GetCell(pItem->row, pItem->col);
    if (pCell == nullptr) {
        return FALSE;
    }
    SetModified(TRUE, pItem->row, pItem->col);
    // Only the fields named in the mask are read, so the caller may leave the others unset.
    if ((pItem->mask & GVIF_TEXT) != 0) {
        pCell->SetText(pItem->strText);
    }
    if ((pItem->mask & GVIF_PARAM) != 0) {
        pCell->SetData(pItem->lParam);
    }
    if ((pItem->mask & GVIF_IMAGE) != 0) {
        pCell->SetImage(pItem->iImage);
    }
    if ((pItem->mask & GVIF_STATE) != 0) {
        // Goes through SetItemState instead of the cell, so that the grid's selection follows the
        // GVIS_SELECTED bit.
        SetItemState(pItem->row, pItem->col, pItem->nState);
    }
    if ((pItem->mask & GVIF_FORMAT) != 0) {
        pCell->SetFormat(pItem->nFormat);
    }
    if ((pItem->mask & GVIF_BKCLR) != 0) {
        pCell->SetBackClr(pItem->crBkClr);
    }
    if ((pItem->mask & GVIF_FGCLR) != 0) {
        pCell->SetTextClr(pItem->crFgClr);
    }
    if ((pItem->mask & GVIF_FONT) != 0) {
        pCell->SetFont(&pItem->lfFont);
    }
    if ((pItem->mask & GVIF_MARGIN) != 0) {
        pCell->SetMargin(pItem->nMargin);
    }
    return TRUE;
}

// Marks the cell as modified but requests no repaint itself; after a series of changes the caller
// redraws once, as SetRowEmpty does.
BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR str)
{
    if (m_bVirtualMode) {
        return FALSE;
    }
    CGridCellBase* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr) {
        return FALSE;
    }
    pCell->SetText(str);
    SetModified(TRUE, nRow, nCol);
    return TRUE;
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const
{
    const CGridCellBase* pCell = GetCell(nRow, nCol);
    return pCell != nullptr ? CString(pCell->GetText()) : CString();
}

BOOL CGridCtrl::SetItemData(int nRow, int nCol, LPARAM lParam)
{
    if (m_bVirtualMode) {
        return FALSE;
    }
    CGridCellBase* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr) {
        return FALSE;
    }
    pCell->SetData(lParam);
    SetModified(TRUE, nRow, nCol);
    // New data for the flash column's cell in the key row arms the flash timer again. A negative
    // FlashColumn() cannot match here, because GetCell has already refused negative columns.
    if (nRow == m_nKeyRow && FlashColumn() == nCol) {
        ArmFlashTimer();
    }
    return TRUE;
}

// A missing cell gives 0, which cannot be told from a cell whose data is 0.
LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const
{
    const CGridCellBase* pCell = GetCell(nRow, nCol);
    return pCell != nullptr ? pCell->GetData() : 0;
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT state)
{
    // The wanted GVIS_SELECTED bit is compared with the present selection first, so SelectionAdd
    // and SelectionRemove run only on a real change. This part also works in virtual mode, where
    // FALSE is then returned because no stored cell can take the other bits.
    const bool selected = IsCellSelected(nRow, nCol) != FALSE;
    if (selected && (state & GVIS_SELECTED) == 0) {
        SelectionRemove(nRow, nCol);
    } else if (!selected && (state & GVIS_SELECTED) != 0) {
        SelectionAdd(nRow, nCol);
    }
    if (m_bVirtualMode) {
        return FALSE;
    }
    CGridCellBase* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr) {
        return FALSE;
    }
    pCell->SetState(state);
    return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const
{
    const CGridCellBase* pCell = GetCell(nRow, nCol);
    return pCell != nullptr ? pCell->GetState() : 0;
}

// Virtual mode looks the cell up in m_selectedCells, normal mode asks the cell itself. With
// selection disabled the answer is FALSE even for a cell that still carries its mark.
BOOL CGridCtrl::IsCellSelected(int nRow, int nCol) const
{
    if (!m_bEnableSelection) {
        return FALSE;
    }
    if (m_bVirtualMode) {
        return m_selectedCells.contains(SelectionKey(nRow, nCol)) ? TRUE : FALSE;
    }
    const CGridCellBase* pCell = GetCell(nRow, nCol);
    return pCell != nullptr && pCell->IsSelected() ? TRUE : FALSE;
}

BOOL CGridCtrl::SetItemBkColour(int nRow, int nCol, COLORREF cr)
{
    if (m_bVirtualMode) {
        return FALSE;
    }
    return ForCellOrRow(nRow, nCol, [cr](CGridCellBase& cell) { cell.SetBackClr(cr); });
}

BOOL CGridCtrl::SetItemFgColour(int nRow, int nCol, COLORREF cr)
{
    if (m_bVirtualMode) {
        return FALSE;
    }
    return ForCellOrRow(nRow, nCol, [cr](CGridCellBase& cell) { cell.SetTextClr(cr); });
}

BOOL CGridCtrl::SetItemSelectedBkColour(int nRow, int nCol, COLORREF cr)
{
    if (m_bVirtualMode) {
        return FALSE;
    }
    return ForCellOrRow(nRow, nCol, [cr](CGridCellBase& cell) { cell.SetSelectedBackClr(cr); });
}

BOOL CGridCtrl::SetItemFont(int nRow, int nCol, const LOGFONT* plf)
{
    if (m_bVirtualMode) {
        return FALSE;
    }
    return ForCellOrRow(nRow, nCol, [plf](CGridCellBase& cell) { cell.SetFont(plf); });
}

BOOL CGridCtrl::SetRowEmpty(int nRow)
{
    if (m_bVirtualMode || nRow < 0 || nRow >= m_nRows) {
        return FALSE;
    }
    // Every cell receives the text "---" and is marked as modified by SetItemText; the row is then
    // redrawn once instead of cell by cell.
    for (int col = 0; col < m_nCols; ++col) {
        SetItemText(nRow, col, L"---");
    }
    RedrawRow(nRow);
    return TRUE;
}

void CGridCtrl::SetCellTip(int nRow, int nCol, BOOL bEnabled, const CString& strTip, int nDelayMs)
{
    if (m_bVirtualMode) {
        return;
    }
    // A row of -1 means all rows below the fixed ones: with 2 fixed rows out of 10, rows 2 to 9. A
    // missing cell ends the call before the new delay is stored.
    const int firstRow = nRow == -1 ? m_nFixedRows : nRow;
    const int lastRow = nRow == -1 ? m_nRows - 1 : nRow;
    for (int row = firstRow; row <= lastRow; ++row) {
        CGridCellBase* pCell = GetCell(row, nCol);
        if (pCell == nullptr) {
            return;
        }
        pCell->SetTipEnabled(bEnabled);
        pCell->SetTipText(strTip);
    }
    // There is one delay for the whole grid, so the latest call decides it for the tips of all
    // cells.
    m_nCellTipDelay = nDelayMs;
}

BOOL CGridCtrl::ClearSelectionHighlight(int nRow, int nCol)
{
    if (m_bVirtualMode || nRow < 0 || nRow >= m_nRows) {
        return FALSE;
    }
    if (nCol != -1) {
        CGridCellBase* pCell = GetCell(nRow, nCol);
        if (pCell == nullptr) {
            return FALSE;
        }
        pCell->SetShowSelection(FALSE);
        SetModified(TRUE, nRow, nCol);
        return TRUE;
    }
    return ForCellOrRow(nRow, -1, [](CGridCellBase& cell) { cell.SetShowSelection(FALSE); });
}

void CGridCtrl::SetHeaderBitmap(CBitmap* pBitmap)
{
    if (m_nRows == 0) {
        return;
    }
    ForCellOrRow(0, -1, [pBitmap](CGridCellBase& cell) { cell.SetCellBitmap(pBitmap, FALSE); });
}

// Gives a box, initially unchecked, to the rows present at the time of the call; rows added later
// are not covered by this loop. Rows without a cell are passed over.
void CGridCtrl::SetupCheckColumn()
{
    m_nCheckColumn = 0;
    m_bSingleCheck = TRUE;
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        CGridCellBase* pCell = GetCell(row, 0);
        if (pCell == nullptr) {
            continue;
        }
        pCell->SetCheckBox(TRUE);
        pCell->SetStateFlag(GVIS_CHECKED, FALSE);
        SetModified(TRUE, row, 0);
    }
}

// Refuses a cell without a check box. m_bSingleCheck is not consulted here, so checking one row
// leaves the checks of the others alone.
BOOL CGridCtrl::SetCheck(int nRow, int nCol, BOOL bCheck)
{
    if (m_bVirtualMode) {
        return FALSE;
    }
    CGridCellBase* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr || !pCell->HasCheckBox()) {
        return FALSE;
    }
    pCell->SetStateFlag(GVIS_CHECKED, bCheck);
    SetModified(TRUE, nRow, nCol);
    return TRUE;
}

// A disabled check box counts as unchecked, even when its GVIS_CHECKED bit is set.
BOOL CGridCtrl::IsChecked(int nRow, int nCol) const
{
    if (m_bVirtualMode) {
        return FALSE;
    }
    const CGridCellBase* pCell = GetCell(nRow, nCol);
    return pCell != nullptr && pCell->HasCheckBox() && !pCell->IsCheckDisabled() &&
                   (pCell->GetState() & GVIS_CHECKED) != 0
               ? TRUE
               : FALSE;
}

BOOL CGridCtrl::AreAllChecked() const
{
    if (m_bVirtualMode) {
        return FALSE;
    }
    // Column 0 is examined when no check column has been set up.
    const int column = m_nCheckColumn >= 0 ? m_nCheckColumn : 0;
    int checked = 0;
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        const CGridCellBase* pCell = GetCell(row, column);
        if (pCell == nullptr) {
            return FALSE;
        }
        if (pCell->IsCheckDisabled()) {
            continue;
        }
        if (!pCell->HasCheckBox() || (pCell->GetState() & GVIS_CHECKED) == 0) {
            return FALSE;
        }
        ++checked;
    }
    // Disabled rows are left out of the count: checked, disabled, checked gives 2 and TRUE. If
    // every row is disabled, or there are none below the fixed rows, the count is 0 and the answer
    // FALSE.
    return checked > 0 ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Switches

void CGridCtrl::SetGridLines(int nWhichLines)
{
    m_nGridLines = nWhichLines;
    ResetScrollBars();
    Refresh();
}

void CGridCtrl::SetListMode(BOOL bEnableListMode)
{
    // The range and the sort column are reset even if the mode does not change, so a repeated call
    // is not without effect.
    ResetSelectedRange();
    SetSortColumn(0, FALSE);
    m_bListMode = bEnableListMode;
    SetFixedRowSelection(FALSE);
    ResetScrollBars();
    Refresh();
}

// The first argument is ignored: the grid ends up marked as modified either way. A negative column
// means that no single cell is concerned; the current sort column is then applied again instead of
// marking a cell.
void CGridCtrl::SetModified(BOOL /*bModified*/, int nRow, int nCol)
{
    if (nCol < 0) {
        ReapplySortColumn();
    } else if (CGridCellBase* pCell = GetCell(nRow, nCol); pCell != nullptr && !m_bVirtualMode) {
        pCell->SetStateFlag(GVIS_MODIFIED, TRUE);
    }
    m_bModified = TRUE;
}

void CGridCtrl::ReapplySortColumn()
{
    SetSortColumn(m_nSortColumn, FALSE);
}

void CGridCtrl::SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars)
{
    // Set before Refresh, which checks it: switching drawing off therefore invalidates nothing,
    // and switching it on repaints everything changed in between.
    m_bAllowDraw = bAllowDraw;
    if (bAllowDraw && bResetScrollBars) {
        ResetScrollBars();
    }
    Refresh();
}

void CGridCtrl::SetTitleTipColours(COLORREF clrText, COLORREF clrBack)
{
    m_crTTipTextClr = clrText;
    m_crTTipBackClr = clrBack;
}

void CGridCtrl::SetAlternateRowColours(BOOL bOn, COLORREF clrOdd, COLORREF clrEven)
{
    m_bAlternateRowColours = bOn != FALSE;
    m_crOddRow = clrOdd;
    m_crEvenRow = clrEven;
    // Comes last because the call passes no colours; they have to be in the members by then.
    ApplyRowColours(-1);
}

// Only stores the limits; texts already in the cells are not checked against them.
void CGridCtrl::SetNumericRange(float fMinimum, float fMaximum)
{
    m_fNumericMin = fMinimum;
    m_fNumericMax = fMaximum;
}

void CGridCtrl::SetNumericEditColumn(int nCol)
{
    // A column index equal to the count names no column.
    if (!m_bNumericEditing || nCol < 0 || nCol >= m_nCols) {
        return;
    }
    // Stored before the virtual mode test, since the Cut command compares the current column with
    // it in either mode. Only the marking of stored cells is skipped in virtual mode.
    m_nNumericEditColumn = nCol;
    if (m_bVirtualMode) {
        return;
    }
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        if (CGridCellBase* pCell = GetCell(row, nCol); pCell != nullptr) {
            pCell->SetNumericEdit(TRUE, nullptr, FALSE, nullptr);
        }
    }
}

void CGridCtrl::SetVirtualMode(BOOL bVirtual)
{
    if (bVirtual == m_bVirtualMode) {
        return;
    }
    // Cells and row objects belong to one mode only: the grid starts empty in the other.
    DeleteAllItems();
    // Changed only after the deletion, so that DeleteAllItems still runs in the mode in which the
    // items were made.
    m_bVirtualMode = bVirtual;
}

// The function and its lParam are stored as a pair and replaced together. If lParam carries a
// pointer, what it points to must live as long as the callback is in use.
void CGridCtrl::SetCallbackFunc(DisplayCallback pfnCallback, LPARAM lParam)
{
    m_pfnCallback = pfnCallback;
    m_lParamCallback = lParam;
}
