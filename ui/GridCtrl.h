#pragma once
// CGridCtrl: the terminal's grid window (class "MFCGridCtrl"), the table behind the quote board
// and the lists of many dialogs. It shows cells (CGridCellBase objects that draw and edit
// themselves) with fixed header rows and columns, and owns the row and column geometry, the
// selection, scrolling, in-place editing, sorting, the clipboard commands and printing.
//
// Beyond a plain grid it carries the terminal's extensions:
// - a key row: one fixed row whose cells hold, as their data value, the data-field id of their
//   column; rows above it are merged header rows; sorting refers to these field ids;
// - a paged mode: the grid holds one page of rows of a long list the owner serves, keeps the
//   list's total row count, draws its own vertical scroll bar over the whole list and asks the
//   owner for rows with WM_GRID_ROWS_REQUEST and a GridRowsRequest record;
// - sorting by field id in which the owner is asked first; colour, font and selected-background
//   setters where column -1 means the whole row; a numeric-edit column, a check-box column,
//   alternate row colours, per-cell tips, column swapping by dragging a header, row dragging, and
//   stretching columns over spare width.
//
// The owner is the owner window when one was set, otherwise the parent: notifications
// (WM_NOTIFY with list-view codes, and the WM_GRID_* messages) go to it; the paged scroll
// position (WM_DATA_NOTIFY) goes to the parent. Indices are grid indices; a getter outside the
// counts answers its "none" value and a setter FALSE. In virtual mode there are no cells: the
// owner fills a shared display cell on every access.
//
// UI thread only: the grid, its timers and its notifications all run there.

#include "ui/CellID.h"
#include "ui/GridCellBase.h"
#include "ui/GridCellRange.h"
#include "ui/GridDefaultCell.h"
#include "ui/GridPrintLayout.h"
#include "ui/GridTypes.h"

#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/ScrollBar.h"

#include <map>
#include "platform/gui/Wnd.h"

#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

class CDragShowWnd;
class CImageList;
class CPrintInfo;
class CTitleTip;
class CToolTipCtrl;

// Told of a row drag the owner shows itself (attached with CGridCtrl::SetDragTracker).
class IGridDragTracker
{
public:
    virtual void Begin(int screenX, int screenY, int offsetX, int offsetY) = 0;
    // `contentRect` is the band of the dragged row in screen coordinates; TRUE when handled.
    virtual BOOL Move(int screenX, int screenY, const RECT& contentRect) = 0;
    virtual void End(int screenX, int screenY, BOOL droppedOnRow) = 0;
    [[nodiscard]] virtual BOOL IsActive() const = 0;

protected:
    ~IGridDragTracker() = default;
};

class CGridCtrl : public CWnd
{
public:
    // What the grid asks its owner for (WM_GRID_ROWS_REQUEST) and reports of the rows in view.
    struct GridRowsRequest
    {
        int nFirstRow = 1; // paged: list number; unpaged: grid index of the first visible row
        int nRowCount = 1024;
        int nSortFieldId = 0;   // 0: no sort
        int nSortDirection = 1; // 1 ascending, 2 descending
    };

    // Cell comparer: negative when A sorts before B.
    using GridCompareFunc = int (*)(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM lParam);
    // Virtual-mode comparer of two stored rows: true when A sorts before B. It reads the grid and
    // column being sorted from GetSortingGrid and GetSortingColumn.
    using VirtualCompareFunc = bool (*)(int nRowA, int nRowB);
    // Called instead of the display request in virtual mode.
    using DisplayCallback = BOOL (*)(GV_DISPLAY* pDisplay, LPARAM lParam);
    using CellFactory = std::unique_ptr<CGridCellBase> (*)();

    CGridCtrl();
    ~CGridCtrl() override;

    // A visible child window with WS_TABSTOP, the own vertical bar, the flash timer and the
    // column-drag window.
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    // --- Cells ------------------------------------------------------------------------------------
    // The class of the cells CreateCell makes.
    template <class TCell>
    void SetDefaultCellType()
    {
        static_assert(std::is_base_of_v<CGridCellBase, TCell>, "grid cells derive from CGridCellBase");
        m_cellFactory = [] { return std::unique_ptr<CGridCellBase>(std::make_unique<TCell>()); };
    }
    [[nodiscard]] CGridCellBase* GetCell(int nRow, int nCol) const;
    // Puts the cell at the position; the replaced cell goes to *pReplaced (destroyed when null).
    // Refused in virtual mode and outside the counts.
    BOOL SetCell(int nRow, int nCol, std::unique_ptr<CGridCellBase> pCell,
                 std::unique_ptr<CGridCellBase>* pReplaced = nullptr);
    [[nodiscard]] CGridDefaultCell* GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const;

    // --- Structure (rows, columns and sizing) ------------------------------------------------------
    [[nodiscard]] int GetRowCount() const { return m_nRows; }
    [[nodiscard]] int GetColumnCount() const { return m_nCols; }
    [[nodiscard]] int GetFixedRowCount() const { return m_nFixedRows; }
    [[nodiscard]] int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowCount(int nRows);
    BOOL SetColumnCount(int nCols);
    BOOL SetFixedRowCount(int nFixedRows);
    BOOL SetFixedColumnCount(int nFixedCols);
    [[nodiscard]] int GetKeyRow() const { return m_nKeyRow; }
    void SetKeyRow(int nRow) { m_nKeyRow = nRow; }
    // Heading goes into column 0; -1 appends. Answers the new row or -1.
    int InsertRow(LPCTSTR strHeading, int nRow = -1);
    BOOL DeleteRow(int nRow);
    BOOL DeleteNonFixedRows();
    BOOL DeleteAllItems();
    void SwapColumns(int nColA, int nColB);
    void MoveColumn(int nFrom, int nTo);
    // Alternate row colours of one row, or of all rows for -1.
    void ApplyRowColours(int nRow);
    BOOL AutoSizeColumn(int nCol, UINT nAutoSizeStyle = 0, BOOL bResetScroll = TRUE);
    // A text the column is to keep room for whenever it is sized to its contents, measured in its
    // first data cell: a value the column will show later (a price that comes with the next quote,
    // say) fits from the first row on. Empty: none.
    void SetColumnWidestText(int nCol, const CString& text);
    [[nodiscard]] const CString& GetColumnWidestText(int nCol) const;
    BOOL AutoSizeRow(int nRow, BOOL bResetScroll = TRUE);
    void AutoSizeRows();
    void StretchColumnsToFit();

    // --- Geometry ---------------------------------------------------------------------------------
    [[nodiscard]] int GetRowHeight(int nRow) const;
    [[nodiscard]] int GetColumnWidth(int nCol) const;
    BOOL SetRowHeight(int nRow, int nHeight);
    BOOL SetColumnWidth(int nCol, int nWidth);
    [[nodiscard]] int GetFixedRowHeight() const;
    [[nodiscard]] int GetFixedColumnWidth() const;
    // Rows above the key row (the merged header rows).
    [[nodiscard]] int GetHeaderRowsHeight() const;
    [[nodiscard]] int GetVirtualHeight() const;
    [[nodiscard]] int GetVirtualWidth() const;
    [[nodiscard]] BOOL IsColumnResizable(int nCol) const;
    void SetColumnResizable(int nCol, BOOL bResizable);
    [[nodiscard]] int GetColumnSortType(int nCol) const;
    void SetColumnSortType(int nCol, int nSortType);
    // 0 leaves the row out of the alternate row colouring.
    void SetRowColoured(int nRow, BOOL bColoured);

    // --- Cell attributes (column -1: the whole row) ---------------------------------------------------
    BOOL SetItem(const GV_ITEM* pItem);
    BOOL SetItemText(int nRow, int nCol, LPCTSTR str);
    [[nodiscard]] CString GetItemText(int nRow, int nCol) const;
    BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
    [[nodiscard]] LPARAM GetItemData(int nRow, int nCol) const;
    BOOL SetItemState(int nRow, int nCol, UINT state);
    [[nodiscard]] UINT GetItemState(int nRow, int nCol) const;
    [[nodiscard]] BOOL IsCellSelected(int nRow, int nCol) const;
    [[nodiscard]] BOOL IsCellSelected(const CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
    BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    BOOL SetItemSelectedBkColour(int nRow, int nCol, COLORREF cr);
    BOOL SetItemFont(int nRow, int nCol, const LOGFONT* plf);
    BOOL SetRowEmpty(int nRow);
    void SetCellTip(int nRow, int nCol, BOOL bEnabled, const CString& strTip, int nDelayMs);
    BOOL ClearSelectionHighlight(int nRow, int nCol);
    void SetHeaderBitmap(CBitmap* pBitmap);
    void SetupCheckColumn();
    BOOL SetCheck(int nRow, int nCol, BOOL bCheck);
    [[nodiscard]] BOOL IsChecked(int nRow, int nCol) const;
    [[nodiscard]] BOOL AreAllChecked() const;

    // --- Drawing ----------------------------------------------------------------------------------
    BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr);
    BOOL RedrawCell(const CCellID& cell, CDC* pDC = nullptr) { return RedrawCell(cell.row, cell.col, pDC); }
    BOOL RedrawRow(int nRow);
    BOOL RedrawColumn(int nCol);
    BOOL InvalidateCellRect(int nRow, int nCol);
    BOOL GetCellOrigin(int nRow, int nCol, LPPOINT pPoint);
    BOOL GetCellRect(int nRow, int nCol, LPRECT pRect);
    BOOL GetCellRect(const CCellID& cell, LPRECT pRect) { return GetCellRect(cell.row, cell.col, pRect); }
    CCellID GetTopLeftNonFixedCell(BOOL bForceRecalculation = FALSE);
    CGridCellRange GetVisibleNonFixedCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE);
    CGridCellRange GetVisibleFixedCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE);
    BOOL IsCellVisible(int nRow, int nCol);
    BOOL IsCellVisible(const CCellID& cell) { return IsCellVisible(cell.row, cell.col); }
    // Paints the band of the first selected row into the DC at 0, 0 (a picture of that row).
    void DrawToDC(CDC* pDC);
    [[nodiscard]] int GetLastVisibleRow();
    // The band of the first selected row in client coordinates; empty without a selection.
    CRect GetContentRect();
    virtual void OnDraw(CDC* pDC);

    // --- Scrolling and paged mode -----------------------------------------------------------------
    void ResetScrollBars();
    void SetScrollPos32(int nBar, int nPos, BOOL bRedraw = TRUE);
    [[nodiscard]] int GetScrollPos32(int nBar, BOOL bGetTrackPos = FALSE);
    // Paged mode: shows list number n (focus and selection on its grid row).
    void ScrollToRow(int nListRow);
    // Paged mode: puts the focus back on the grid row that shows list number n; FALSE when none.
    BOOL RestoreFocusRow(int nListRow);
    void EnsureVisible(int nRow, int nCol);
    void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
    void SetPagedMode(BOOL bPaged) { m_bPagedMode = bPaged; }
    [[nodiscard]] BOOL GetPagedMode() const { return m_bPagedMode; }
    void SetTotalRowCount(int nTotal) { m_nTotalRowCount = nTotal; }
    [[nodiscard]] int GetTotalRowCount() const { return m_nTotalRowCount; }
    void SetFirstRowNumber(int nFirst) { m_nFirstRowNumber = nFirst; }
    [[nodiscard]] int GetFirstRowNumber() const { return m_nFirstRowNumber; }
    [[nodiscard]] int GetFocusListRow() const { return m_nFocusListRow; }
    // Data-field ids a paged grid may not sort, and ids the grid sorts itself (never handed to
    // the owner); the owner fills both.
    [[nodiscard]] std::set<int>& GetPagedNotSortableFields() { return m_pagedNotSortableFields; }
    [[nodiscard]] std::set<int>& GetGridSortedFields() { return m_gridSortedFields; }
    [[nodiscard]] CScrollBar& GetOwnVertScrollBar() { return m_ownVertBar; }
    // The configuration's wheel mode, read by paged grids on every wheel event: 1 moves the
    // selection by the visible rows less one per notch, any other value by one row. Process-wide;
    // the shell keeps it in step with the configuration.
    static void SetPagedWheelMode(int nMode);
    [[nodiscard]] static int GetPagedWheelMode();

    // --- Selection, focus and the mouse ---------------------------------------------------------------
    CCellID SetFocusCell(int nRow, int nCol);
    CCellID SetFocusCell(const CCellID& cell) { return SetFocusCell(cell.row, cell.col); }
    [[nodiscard]] CCellID GetFocusCell() const { return m_idCurrentCell; }
    void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE,
                          BOOL bSelectCells = TRUE);
    void SetSelectedRange(const CGridCellRange& range, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE);
    void ResetSelectedRange();
    [[nodiscard]] CGridCellRange GetSelectedCellRange() const;
    [[nodiscard]] int GetSelectedCount() const { return static_cast<int>(m_selectedCells.size()); }
    void SelectAllCells();
    void SelectRows(BOOL bForceRedraw, BOOL bSelectCells, CCellID currentCell);
    void SelectCells(BOOL bForceRedraw, BOOL bSelectCells, CCellID currentCell);
    void OnSelecting(const CCellID& currentCell);
    // Selects a data row (a row past the last selects the first data row), makes it the focus row
    // and tells the owner (LVN_ITEMCHANGED), as a selection made with the mouse or the keys does.
    BOOL SelectRow(int nRow);
    [[nodiscard]] CCellID GetCellFromPt(CPoint point);
    [[nodiscard]] BOOL IsCellEditable(const CCellID& cell) const;
    void SetDragTracker(IGridDragTracker* pTracker) { m_pDragTracker = pTracker; }

    // --- Editing and sorting --------------------------------------------------------------------------
    virtual void OnEditCell(int nRow, int nCol, CPoint point, UINT nChar);
    virtual void OnEndEditCell(int nRow, int nCol, CString str);
    virtual BOOL ValidateEdit(int nRow, int nCol, LPCTSTR str);
    virtual void EndEditing();
    // Clears the selected cells of the numeric-edit column (Delete, cut).
    virtual void CutSelectedText();
    void SetNumericEditColumn(int nCol);
    [[nodiscard]] int GetNumericEditColumn() const { return m_nNumericEditColumn; }
    void SetNumericRange(float fMinimum, float fMaximum);
    BOOL SortItems(int nCol, BOOL bAscending, LPARAM data = 0, BOOL bRequest = FALSE);
    BOOL SortItemsWith(GridCompareFunc pfnCompare, int nCol, BOOL bAscending, LPARAM data = 0, BOOL bRequest = FALSE);
    BOOL SortRange(GridCompareFunc pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high);
    void SetCompareFunction(GridCompareFunc pfnCompare) { m_pfnCompare = pfnCompare; }
    void SetVirtualCompare(VirtualCompareFunc pfnCompare) { m_pfnVirtualCompare = pfnCompare; }
    void ApplyDefaultSort();
    void SetSortColumn(int nCol, BOOL bRequest);
    [[nodiscard]] int GetSortColumn() const { return m_nSortColumn; }
    [[nodiscard]] BOOL GetSortAscending() const { return m_bAscending; }
    void SetSortAscending(BOOL bAscending) { m_bAscending = bAscending; }
    void SetSortFieldId(int nFieldId);
    [[nodiscard]] int GetSortFieldId() const { return m_nSortFieldId; }
    void RequestRows(int nFirstRow, int nRowCount);
    GridRowsRequest* GetVisibleRowsRequest();
    void ResetRowsRequest();
    // The grid and the stored column a virtual-mode sort is running on (for its comparer).
    [[nodiscard]] static CGridCtrl* GetSortingGrid();
    [[nodiscard]] static int GetSortingColumn();

    // --- Virtual mode -----------------------------------------------------------------------------
    void SetVirtualMode(BOOL bVirtual);
    [[nodiscard]] BOOL GetVirtualMode() const { return m_bVirtualMode; }
    void SetCallbackFunc(DisplayCallback pfnCallback, LPARAM lParam);
    LRESULT SendDisplayRequest(GV_DISPLAY* pDisplay);
    LRESULT SendCacheHint(const CGridCellRange& range);
    // The stored row (row order) a grid row shows in virtual mode.
    [[nodiscard]] int GetStoredRow(int nRow) const;

    // --- Clipboard --------------------------------------------------------------------------------
    // The selected cells as clipboard text (tab between cells, "\r\n" between rows); none without
    // a valid selection.
    virtual std::optional<CString> CopyTextFromGrid();
    virtual BOOL PasteTextToGrid(CCellID cell, const CString& strText, BOOL bSelectPastedCells = TRUE);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();

    // --- Printing ---------------------------------------------------------------------------------
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    [[nodiscard]] const pxr9::ui::GridPrintSettings& GetPrintSettings() const { return m_printSettings; }
    [[nodiscard]] pxr9::ui::GridPrintSettings& PrintSettings() { return m_printSettings; }

    // --- Notifications ----------------------------------------------------------------------------
    // Sends WM_NOTIFY (GV_NOTIFY) to the owner; answers its result.
    LRESULT SendMessageToParent(int nRow, int nCol, int nMessage, int nValue = 0);

    // --- Switches and colours ---------------------------------------------------------------------
    void SetGridLines(int nWhichLines);
    [[nodiscard]] int GetGridLines() const { return m_nGridLines; }
    void SetListMode(BOOL bEnableListMode);
    [[nodiscard]] BOOL GetListMode() const { return m_bListMode; }
    void SetSingleRowSelection(BOOL bSingle) { m_bSingleRowSelection = bSingle; }
    void SetEditable(BOOL bEditable) { m_bEditable = bEditable; }
    [[nodiscard]] BOOL IsEditable() const { return m_bEditable; }
    void SetNumericEditing(BOOL bOn) { m_bNumericEditing = bOn; }
    [[nodiscard]] BOOL IsNumericEditing() const { return m_bNumericEditing; }
    void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);
    [[nodiscard]] BOOL GetModified() const { return m_bModified; }
    void SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars = FALSE);
    [[nodiscard]] BOOL IsDrawAllowed() const { return m_bAllowDraw; }
    void EnableSelection(BOOL bEnable) { m_bEnableSelection = bEnable; }
    [[nodiscard]] BOOL IsSelectable() const { return m_bEnableSelection; }
    void SetFixedRowSelection(BOOL bOn) { m_bFixedRowSelection = bOn; }
    void SetFixedColumnSelection(BOOL bOn) { m_bFixedColumnSelection = bOn; }
    void SetSortOnClick(BOOL bSortOnClick) { m_bSortOnClick = bSortOnClick; }
    [[nodiscard]] BOOL GetSortOnClick() const { return m_bSortOnClick; }
    void SetHandleTabKey(BOOL bHandle) { m_bHandleTabKey = bHandle; }
    void SetDoubleBuffering(BOOL bBuffer) { m_bDoubleBuffer = bBuffer; }
    // Lists of numbers: a cell whose whole text is a number is drawn right-aligned (inside the
    // cell margin), and a title above a column whose first row is a number aligns with it.
    void SetNumbersRightAligned(BOOL bOn) { m_bNumbersRightAligned = bOn; }
    [[nodiscard]] BOOL GetNumbersRightAligned() const { return m_bNumbersRightAligned; }
    void EnableTitleTips(BOOL bEnable) { m_bTitleTips = bEnable; }
    void SetTitleTipColours(COLORREF clrText, COLORREF clrBack);
    void SetWysiwygPrinting(BOOL bOn) { m_printSettings.wysiwyg = bOn != FALSE; }
    void SetShadedPrintOut(BOOL bOn) { m_printSettings.shaded = bOn != FALSE; }
    [[nodiscard]] BOOL GetShadedPrintOut() const { return m_printSettings.shaded ? TRUE : FALSE; }
    void EnableHiddenColUnhide(BOOL bOn) { m_bHiddenColUnhide = bOn; }
    void EnableHiddenRowUnhide(BOOL bOn) { m_bHiddenRowUnhide = bOn; }
    void EnableColumnHide(BOOL bOn) { m_bAllowColHide = bOn; }
    void EnableRowHide(BOOL bOn) { m_bAllowRowHide = bOn; }
    void SetTrackFocusCell(BOOL bTrack) { m_bTrackFocusCell = bTrack; }
    void SetAutoSizeStyle(int nStyle) { m_nAutoSizeColumnStyle = nStyle; }
    void SetRowResize(BOOL bResize) { m_bAllowRowResize = bResize; }
    void SetColumnResize(BOOL bResize) { m_bAllowColumnResize = bResize; }
    void SetHeaderPressClearsSelection(BOOL bOn) { m_bHeaderPressClears = bOn != FALSE; }
    void SetTabLeavesControl(BOOL bOn) { m_bTabLeavesControl = bOn != FALSE; }
    void SetSelectRowsInFixedColumns(BOOL bOn) { m_bSelectFixedColumns = bOn != FALSE; }
    void EnableCheckBoxes(BOOL bOn) { m_bCheckBoxes = bOn; }
    void SetCheckColumn(int nCol) { m_nCheckColumn = nCol; }
    [[nodiscard]] int GetCheckColumn() const { return m_nCheckColumn; }
    void SetSingleCheck(BOOL bOn) { m_bSingleCheck = bOn; }
    void SetAlternateRowColours(BOOL bOn, COLORREF clrOdd, COLORREF clrEven);
    void EnableColumnSwapping(BOOL bOn) { m_bColumnSwapping = bOn; }
    void EnableRowDragging(BOOL bOn) { m_bRowDragging = bOn; }
    void SetOwnerSortedFields(BOOL bOn) { m_bOwnerSortedFields = bOn; }
    void SetSortField26Allowed(BOOL bOn) { m_bSortField26 = bOn; }
    void SetOwnBarBelowFixedRows(BOOL bOn) { m_bOwnBarBelowFixedRows = bOn; }
    void SetUseWindowHorzScrollBar(BOOL bOn) { m_bUseWindowHorzBar = bOn; }
    void SetKeepPagedHorzScrollBar(BOOL bOn) { m_bKeepPagedHorzBar = bOn; }
    // The horizontal offset in pixels an owner keeps when the grid does not use the window's bar.
    [[nodiscard]] int GetOwnerHorzOffset() const { return m_nOwnerHorzOffset; }
    void SetOwnerHorzOffset(int nOffset)
    {
        m_nOwnerHorzOffset = nOffset;
        m_idTopLeftCell = CCellID();
    }
    void SetBkColor(COLORREF clr) { m_crGridBkColour = clr; }
    [[nodiscard]] COLORREF GetBkColor() const { return m_crGridBkColour; }
    void SetGridLineColor(COLORREF clr) { m_crGridLineColour = clr; }
    [[nodiscard]] COLORREF GetGridLineColor() const { return m_crGridLineColour; }
    void SetGridLineColor2(COLORREF clr) { m_crGridLineColour2 = clr; }
    [[nodiscard]] COLORREF GetGridLineColor2() const { return m_crGridLineColour2; }
    void SetFlashFillColor(COLORREF clr) { m_crFlashFill = clr; }
    [[nodiscard]] COLORREF GetFlashFillColor() const { return m_crFlashFill; }
    void SetImageList(CImageList* pList) { m_pImageList = pList; }
    [[nodiscard]] CImageList* GetImageList() const { return m_pImageList; }
    // Hover and pressed state strip of bitmap-background cells, and how it is blended (1: alpha).
    void SetDefaultStateBitmap(CBitmap* pStrip, BYTE byAlphaMode)
    {
        m_pStateBitmap = pStrip, m_byStateBitmapMode = byAlphaMode;
    }
    [[nodiscard]] CBitmap* GetDefaultStateBitmap() const { return m_pStateBitmap; }
    [[nodiscard]] BYTE GetStateBitmapMode() const { return m_byStateBitmapMode; }
    // Check boxes: three equal images side by side (checked, unchecked, disabled).
    void SetCheckBoxBitmap(CBitmap* pStrip) { m_pCheckBoxBitmap = pStrip; }
    [[nodiscard]] CBitmap* GetCheckBoxBitmap() const { return m_pCheckBoxBitmap; }
    // Rows one wheel notch scrolls in unpaged mode; -1 scrolls a page.
    void SetWheelScrollLines(int nLines) { m_nRowsPerWheelNotch = nLines; }

protected:
    // The mouse gesture under way.
    enum MouseMode
    {
        MOUSE_NOTHING = 0,
        MOUSE_SELECT_ALL = 1,
        MOUSE_SELECT_COL = 2,
        MOUSE_SELECT_ROW = 3,
        MOUSE_SELECT_CELLS = 4,
        MOUSE_OVER_ROW_DIVIDE = 6,
        MOUSE_SIZING_ROW = 7,
        MOUSE_OVER_COL_DIVIDE = 8,
        MOUSE_SIZING_COL = 9,
        MOUSE_PREPARE_EDIT = 10,
    };

    virtual void OnFixedColumnClick(CCellID& cell);
    virtual void OnFixedRowClick(CCellID& cell);
    virtual std::unique_ptr<CGridCellBase> CreateCell(int nRow, int nCol);
    virtual void DestroyCell(int nRow, int nCol);
    virtual void AdjustRowOrder(int nFirstRow, int nCount);
    virtual void PrintRowCells(int nFirstCol, int nStopCol, int nRow, CRect& rect, CDC* pDC, BOOL& bFirst);
    virtual void PrintFixedRows(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintFixedColumns(CDC* pDC, CPrintInfo* pInfo);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PreSubclassWindow() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnMouseLeave() override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    UINT OnGetDlgCode() override;

private:
    // SelectRow without telling the owner: the focus row put back after the rows were refilled.
    BOOL SelectRowQuietly(int nRow);
    using GridRow = std::vector<std::unique_ptr<CGridCellBase>>;

    // Creation and defaults (GridCtrl.cpp).
    static void RegisterWindowClass();
    void ReadSystemColours();
    void OnSysColorChange();
    void OnSetFontMessage(HFONT hFont);
    void MapCommands();
    void Refresh();
    [[nodiscard]] CWnd* NotifyTarget() const;
    // Sends a message to the owner; 0 when there is none.
    LRESULT SendToOwner(UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] bool IsValidCell(int nRow, int nCol) const;
    [[nodiscard]] bool IsValidCell(const CCellID& cell) const { return IsValidCell(cell.row, cell.col); }
    [[nodiscard]] int StoredColumn(int nCol) const;
    template <class Apply>
    BOOL ForCellOrRow(int nRow, int nCol, Apply apply);
    void ReapplySortColumn();

    // Structure (GridCtrlStructure.cpp).
    void SetFixedBits(int nFrom, int nTo, bool bRows, bool bFixed);
    void CreateRowCells(GridRow& row, int nRow);
    void PrepareNewRow(int nRow, LPCTSTR strHeading);
    void ColourRow(int nRow);
    void SyncCheckAllBox();
    void ExchangeRows(int nRowA, int nRowB);
    // Rows from nLow on in the given order: order[i] is the row that moves to nLow + i.
    void PlaceRows(int nLow, const std::vector<int>& order);
    // Tells the cells of a row that moved their new row.
    void RenumberRowCells(int nRow);

    // Drawing (GridCtrlDraw.cpp).
    void EraseBkgnd(CDC* pDC, const CRect& clipRect, const CRect& visRect, int nFixedColWidth, int nFixedRowHeight);
    void DrawFixedCorner(CDC* pDC);
    void DrawFixedColumns(CDC* pDC, const CGridCellRange& visRange, int nFixedRowHeight, bool bSkipSpareRow);
    void DrawMergedHeaderRows(CDC* pDC, const CRect& clipRect);
    // Draws one row's cells from column nFirstCol to nLastCol, starting at nLeft; given a clip
    // rectangle, only those that meet it.
    void DrawRowCells(CDC* pDC, int nRow, int nTop, int nHeight, int nLeft, int nFirstCol, int nLastCol,
                      const CRect* pClipRect);
    void DrawFixedRows(CDC* pDC, const CGridCellRange& visRange, const CRect& clipRect, int nFixedColWidth);
    void DrawCells(CDC* pDC, const CGridCellRange& visRange, const CRect& clipRect, int nFixedRowHeight,
                   int nFixedColWidth);
    void DrawGridLines(CDC* pDC, const CGridCellRange& visRange, const CRect& visRect, int nFixedRowHeight,
                       int nFixedColWidth);
    [[nodiscard]] bool IsSpareRow(int nRow) const;
    [[nodiscard]] int VisibleColumnsWidth(int nFromCol, int nToCol) const;
    void RedrawFocusHeaders(const CCellID& cell, const CCellID& otherCell);
    // Redraws the range's cells now, on one window DC; FALSE when any of them could not be drawn.
    BOOL RedrawCellsIn(const CGridCellRange& range);

    // Scrolling (GridCtrlScroll.cpp).
    void ResetUnpagedScrollBars();
    void ResetPagedScrollBars();
    void ApplyVertRange(int nPage);
    void PlaceOwnScrollBar();
    void ShowOwnScrollBar(bool bShow);
    void HideTitleTip();
    // One scroll bar's state as a scroll message finds it: rows for the vertical bar, columns for
    // the horizontal one.
    struct ScrollAxis
    {
        int bar = SB_VERT;
        int position = 0;
        CCellID topLeft;
        int first = 0;      // the top-left non-fixed row or column
        int count = 0;      // rows or columns
        int fixedCount = 0; // fixed rows or columns
        int scrollMax = 0;
        CRect scrolledArea;                            // the client area past the fixed rows or columns
        int page = 0;                                  // the scrolled area's length along the bar
        int (CGridCtrl::*extent)(int) const = nullptr; // a row's height or a column's width
    };
    [[nodiscard]] ScrollAxis CurrentScrollAxis(int nBar);
    // Page and end moves, the same in both modes and on both bars; other codes do nothing.
    void ScrollByPageOrToEnd(const ScrollAxis& axis, UINT nSBCode);
    void ScrollUnpaged(int nBar, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void ScrollUnpagedVert(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void ScrollPagedVert(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void ScrollPagedHorz(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void RestartTimer(UINT_PTR nID, UINT nElapse);
    void OnFlashTimer();
    // The column whose key-row data is the flash field (its changed cells flash); -1: none.
    [[nodiscard]] int FlashColumn() const;
    void ArmFlashTimer();
    void OnAutoScrollTimer();
    void PostFirstRowChanged(WPARAM kind);
    [[nodiscard]] int FirstNonFixedRowHeight() const;
    [[nodiscard]] int ThumbPosition(int nBar, UINT nPos, CScrollBar* pScrollBar);

    // Selection and the mouse (GridCtrlSelect.cpp, GridCtrlMouse.cpp).
    [[nodiscard]] static DWORD SelectionKey(int nRow, int nCol);
    void SelectionAdd(int nRow, int nCol);
    void SelectionRemove(int nRow, int nCol);
    void SetCellSelected(int nRow, int nCol, bool bSelected, CDC* pDC, const CGridCellRange& visible,
                         const CGridCellRange& visibleFixed);
    void SelectPressedCell(const CCellID& cell);
    void DeselectPressed(const CCellID& cell);
    [[nodiscard]] bool IsOverRowDivider(CPoint point);
    [[nodiscard]] bool IsOverColumnDivider(CPoint point);
    void BeginColumnSizing(CPoint point);
    void BeginRowSizing(CPoint point);
    // The column (or row) that a sizing drag starting at `point` resizes; draws the sizing line.
    [[nodiscard]] int SizingIndexAt(CPoint point, bool bColumn);
    void DrawSizingLine(bool bVertical, CPoint point);
    // The pointer of a divider drag kept where the system would clip the cursor: inside the client
    // area and past the leading edge of the column (row) being sized.
    [[nodiscard]] CPoint KeptForSizing(CPoint point, bool bColumn);
    bool HandleHeaderRelease(CPoint point);
    void ToggleCheckAt(const CCellID& cell);
    void FinishRowDrag(CPoint point);
    void ReleaseGesture(CPoint point);
    // Lets the capture go when the grid holds it, as part of a gesture the caller ends itself.
    void ReleaseOwnCapture();
    void EndColumnDrag(CPoint point);
    void TrackerEnd(CPoint clientPoint);
    [[nodiscard]] bool IsDroppedOnRow(CPoint clientPoint);
    void UpdateCursorMode(CPoint point);
    void UpdateHover(CPoint point);
    void ShowCellTip(const CString& strText, const CRect& rect, int nDelayMs);
    void CaptureColumnDragImage();
    [[nodiscard]] bool IsCellTipWanted(CPoint clientPoint);
    void HandleDividerDoubleClick(CPoint point);
    void HandleHeaderSortDoubleClick(const CCellID& cell);
    void PagedWheel(short zDelta);

    // Keyboard (GridCtrlKeys.cpp).
    [[nodiscard]] CCellID KeyTarget(UINT nChar, bool& bStop, bool& bWrapped);
    [[nodiscard]] CCellID TabTarget(bool& bStop, bool& bWrapped);
    [[nodiscard]] int PageTargetRow(bool up, int row);
    [[nodiscard]] CCellID EdgeTarget(bool home, bool control);
    void StepToVisibleColumn(CCellID& target, int from, int step) const;
    void StepToVisibleRow(CCellID& target, int from, int step) const;
    [[nodiscard]] CCellID PagedKeyTarget(UINT nChar, CCellID target, UINT& nScrollMessage, UINT& nScrollCode);
    void MoveFocusByKeys(UINT nChar, const CCellID& target, bool bWrapped);
    void PagedKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void HandleCtrlShortcuts(UINT nChar);
    // The Ctrl shortcuts and Shift+Insert (paste), alike in both modes; true when the key is done.
    bool HandleEditingKeys(UINT nChar, UINT nRepCnt, UINT nFlags);
    void SelectByKeys(UINT nChar, const CCellID& target, bool bMoveFocus);
    [[nodiscard]] int NextVisibleColumn(int nCol, int nStep, int nMinCol) const;
    [[nodiscard]] int NextVisibleRow(int nRow, int nStep, int nMinRow) const;

    // Editing, sorting and virtual mode (GridCtrlEdit.cpp, GridCtrlSort.cpp).
    LRESULT OnEditorEndEdit(GV_DISPLAY* pDisplay);
    LRESULT OnEditorLiveCheck(GV_DISPLAY* pDisplay);
    bool SetCheckedText(int nRow, int nCol, const CString& strText);
    [[nodiscard]] CGridCellBase* GetVirtualCell(int nRow, int nCol) const;
    void FillRowsRequest(GridRowsRequest& request, int nFirstRow, int nRowCount, int nSortFieldId) const;
    [[nodiscard]] int KeyRowFieldId(int nCol) const;
    [[nodiscard]] int FilteredSortFieldId(int nFieldId) const;

    // Printing (GridCtrlPrint.cpp).
    void PrintBodyCells(CDC* pDC);
    // The first row (column) past those that fit on the page from the first printed one.
    [[nodiscard]] int PrintedRowsEnd() const;
    [[nodiscard]] int PrintedColumnsEnd() const;
    // Prints the cell filling `area` (right and bottom exclusive) with its lines; an empty area prints nothing.
    void PrintCellArea(CDC* pDC, int nRow, int nCol, const CRect& area, bool bHorz, bool bVert);
    void DrawPrintCellLines(CDC* pDC, const CRect& rect, bool bHorz, bool bVert, bool bTop, bool bLeft);
    [[nodiscard]] CString PrintCaption() const;

    // --- Cell storage and geometry ----------------------------------------------------------------
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
    std::vector<UINT> m_arRowHeights;
    std::vector<UINT> m_arColWidths;
    std::map<int, CString> m_widestTexts; // by column
    std::vector<int> m_arColOrder;        // displayed column -> stored column (always the identity)
    std::vector<BYTE> m_arColResizable;   // per stored column
    std::vector<_GV_COL_DATA> m_arColData;
    std::vector<_GV_ROW_DATA> m_arRowData;
    std::vector<GridRow> m_rows;   // one per row outside virtual mode
    std::vector<int> m_arRowOrder; // virtual mode: grid row -> stored row
    CellFactory m_cellFactory = nullptr;
    std::unique_ptr<CGridDefaultCell> m_defaultCells[4]; // normal, fixed column, fixed row, both
    int m_nKeyRow = 0;

    // --- Colours ------------------------------------------------------------------------------------
    COLORREF m_crWindowText = 0;
    COLORREF m_crWindowColour = 0;
    COLORREF m_cr3DFace = 0;
    COLORREF m_crShadow = 0;
    COLORREF m_crGridBkColour = 0;
    COLORREF m_crGridLineColour = RGB(192, 192, 192);
    COLORREF m_crGridLineColour2 = RGB(192, 192, 192);
    COLORREF m_crTTipBackClr = CLR_DEFAULT;
    COLORREF m_crTTipTextClr = CLR_DEFAULT;
    COLORREF m_crOddRow = RGB(255, 255, 255);
    COLORREF m_crEvenRow = RGB(255, 255, 255);
    COLORREF m_crFlashFill = 0xFF6100;

    // --- Switches -------------------------------------------------------------------------------------
    BOOL m_bVirtualMode = FALSE;
    DisplayCallback m_pfnCallback = nullptr;
    LPARAM m_lParamCallback = 0;
    BOOL m_bNumericEditing = TRUE;
    BOOL m_bEditable = TRUE;
    BOOL m_bModified = FALSE;
    BOOL m_bListMode = FALSE;
    BOOL m_bSingleRowSelection = FALSE;
    BOOL m_bAllowDraw = TRUE;
    BOOL m_bEnableSelection = TRUE;
    BOOL m_bFixedRowSelection = TRUE;
    BOOL m_bFixedColumnSelection = TRUE;
    BOOL m_bSortOnClick = FALSE;
    BOOL m_bHandleTabKey = TRUE;
    BOOL m_bDoubleBuffer = TRUE;
    BOOL m_bNumbersRightAligned = FALSE;
    BOOL m_bTitleTips = TRUE;
    int m_nBarState = 0;
    BOOL m_bHiddenColUnhide = TRUE;
    BOOL m_bHiddenRowUnhide = TRUE;
    BOOL m_bAllowColHide = TRUE;
    BOOL m_bAllowRowHide = TRUE;
    BOOL m_bTrackFocusCell = TRUE;
    int m_nAutoSizeColumnStyle = GVS_BOTH;
    int m_nGridLines = GVL_BOTH;
    BOOL m_bAllowRowResize = TRUE;
    BOOL m_bAllowColumnResize = TRUE;
    int m_nResizeCaptureRange = 3;
    UINT m_nTimerInterval = 25;
    int m_nRowsPerWheelNotch = 3;
    bool m_bHeaderPressClears = false;
    bool m_bTabLeavesControl = false;
    bool m_bSelectFixedColumns = false;
    BOOL m_bCheckBoxes = TRUE;
    int m_nCheckColumn = -1;
    BOOL m_bSingleCheck = FALSE;
    int m_nNumericEditColumn = -1;
    float m_fNumericMin = 0.0F;
    float m_fNumericMax = 0.0F;
    bool m_bAlternateRowColours = false;
    BOOL m_bColumnSwapping = FALSE;
    BOOL m_bRowDragging = FALSE;
    IGridDragTracker* m_pDragTracker = nullptr; // not owned
    BOOL m_bOwnerSortedFields = FALSE;
    BOOL m_bSortField26 = FALSE;
    BOOL m_bOwnBarBelowFixedRows = TRUE;
    BOOL m_bUseWindowHorzBar = FALSE;
    BOOL m_bKeepPagedHorzBar = FALSE;
    int m_nOwnerHorzOffset = 0;
    int m_nCellTipDelay = 500;

    // --- Images (owned by the owner) ------------------------------------------------------------------
    CImageList* m_pImageList = nullptr;
    CBitmap* m_pStateBitmap = nullptr;
    BYTE m_byStateBitmapMode = 0;
    CBitmap* m_pCheckBoxBitmap = nullptr;

    // --- Sorting and editing ----------------------------------------------------------------------------
    int m_nSortColumn = -1;
    BOOL m_bAscending = TRUE;
    GridCompareFunc m_pfnCompare = nullptr;
    VirtualCompareFunc m_pfnVirtualCompare = nullptr;
    int m_nSortFieldId = 0;
    std::set<int> m_pagedNotSortableFields;
    std::set<int> m_gridSortedFields;
    CCellID m_idHover;
    CRect m_rectLastCellTip;
    bool m_bLeaveTracked = false;
    bool m_bReleasingCapture = false; // set while ReleaseOwnCapture lets the capture go

    // --- Selection and mouse ------------------------------------------------------------------------
    CCellID m_idCurrentCell;
    CCellID m_SelectionStartCell;
    CCellID m_LeftClickDownCell;
    CCellID m_idTopLeftCell; // cache of GetTopLeftNonFixedCell; invalid means "recompute"
    int m_MouseMode = MOUSE_NOTHING;
    bool m_bLMouseButtonDown = false;
    bool m_bRMouseButtonDown = false;
    CPoint m_LeftClickDownPoint;
    CPoint m_LastMousePoint;
    int m_nPressedRow = -1;
    int m_nResizingIndex = -1; // the column or row a divider drag sizes
    int m_nRowDragSource = -1;
    int m_nRowDragTarget = -1;
    // Selected cells: key (column << 16) | (row & 0xFFFF) -> cell.
    std::unordered_map<DWORD, CCellID> m_selectedCells;
    std::unordered_map<DWORD, CCellID> m_prevSelectedCells;

    // --- Paged mode ---------------------------------------------------------------------------------
    BOOL m_bPagedMode = FALSE;
    int m_nTotalRowCount = 0;
    int m_nFirstRowNumber = 0;
    int m_nFocusListRow = -1;
    int m_nColumnOffset = 0;
    int m_nVScrollMax = 0;
    int m_nHScrollMax = 0;
    CScrollBar m_ownVertBar;
    std::unique_ptr<GridRowsRequest> m_pRowsRequest;

    // --- Windows and drawing objects ----------------------------------------------------------------
    std::unique_ptr<CTitleTip> m_pTitleTip;
    std::unique_ptr<CToolTipCtrl> m_pCellTip;
    std::unique_ptr<CDragShowWnd> m_pDragWnd;
    bool m_bBeingDestroyed = false;

    // --- Printing -----------------------------------------------------------------------------------
    pxr9::ui::GridPrintSettings m_printSettings;
    pxr9::ui::GridPrintPages m_printPages;
    CFont m_PrinterFont;
    int m_nPrintRow = 0;
    int m_nPrintColumn = 0;
};
