#pragma once
// WgtDll::CGridCtrl2: the trade lists' grid, a thin layer over CGridCtrl with the operations the
// trade windows call: a row found by the text of one column, the last clicked row, and the cell
// decorations of a trade row (a clickable cell, a frame of a colour under the mouse, a picture
// shown under the mouse, a product-status flag, tool-tip ranges that new rows inherit). The
// decorations move with their row when rows are inserted or deleted.
//
// A click on a clickable cell sends the owner, after NM_CLICK, a WM_NOTIFY with code
// kCellActionCode and the cell's row and column. UI thread only.

#include "ui/GridCtrl.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace WgtDll {

// A cell's user data: kind 4 marks a clickable cell.
struct tagGV_USERDATA
{
    int kind = 0;
    int value = 0;
};

// Tool tip of a range of cells; lastRow -1 is the last row, whatever it is when a row arrives.
struct CellTipRange
{
    BOOL enabled = TRUE;
    int firstRow = 1;
    int firstColumn = 0;
    int lastRow = -1;
    int lastColumn = 0;
    CString text;
};

class CGridCtrl2 : public CGridCtrl
{
public:
    static constexpr DWORD kStyle = 0x56002800;
    static constexpr UINT kCellActionCode = 2126;
    static constexpr int kClickableKind = 4;
    // Posted to the owner after a cell was edited; lParam an owned CellEdited (core::TakePayload).
    static constexpr UINT kCellEditedMessage = WM_USER + 2009;
    struct CellEdited
    {
        int row = 0;
        int column = 0;
    };

    // A child grid with the control id and the window text (the grid's name).
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, LPCTSTR windowText);
    using CGridCtrl::Create;

    int InsertRow(LPCTSTR heading, int before = -1);
    BOOL DeleteRow(int row);
    BOOL DeleteNonFixedRows();
    // The first row from `start` whose cell in the item's column reads the item's text: TRUE and
    // the row written into the item; FALSE when none does.
    BOOL FindItem(GV_ITEM* item, int start) const;
    // The same as a value: the row, or -1.
    [[nodiscard]] int FindRow(int column, const CString& text, int start = 1) const;
    // The row of the last click (or keyboard focus); -1 when none.
    [[nodiscard]] int GetCurrentRow() const { return GetFocusCell().row; }
    void RefreshGrid() { Invalidate(FALSE); }
    // Sizes every column to its contents (headers and cells).
    void AutoSizeColumns();
    // The cell's text-drawing flags (DT_*); 0 for a cell that does not exist.
    BOOL SetItemFormat(int row, int column, UINT format);
    [[nodiscard]] UINT GetItemFormat(int row, int column) const;
    // The cell's own text colour (CLR_DEFAULT when it has none or the cell does not exist).
    [[nodiscard]] COLORREF GetItemFgColour(int row, int column) const;

    void SetItemUserData(int row, int column, const tagGV_USERDATA& data);
    [[nodiscard]] bool IsClickableCell(int row, int column) const;
    void SetCellMouseMoveShowPic(int row, int column, BOOL show);
    [[nodiscard]] bool ShowsPictureUnderMouse(int row, int column) const;
    void SetItemMouseOnAndClickFrame(int row, int column, COLORREF colour);
    [[nodiscard]] std::optional<COLORREF> GetFrameColour(int row, int column) const;
    void SetCellProductStatusEnable(int row, int column, BOOL enabled);
    [[nodiscard]] int GetCellProductStatus(int row, int column) const;
    // The cell's pictures (the caller's, alive as long as the row): the product status picks the
    // one drawn at the cell's left, `left` while it is on, `right` while it is off; `third` is the
    // picture a cell that shows its picture under the mouse draws at its right while the mouse is
    // on it. Null draws nothing. Columns with pictures are sized with room for them.
    void SetCellTextLeftRightImage(int row, int column, CBitmap* left, CBitmap* right, CBitmap* third);
    // The picture the cell draws now (null when none).
    [[nodiscard]] CBitmap* GetShownCellImage(int row, int column) const;
    // A cell's picture of the grid's image list (a row's check box); -1 when none.
    BOOL SetItemImage(int row, int column, int image);
    [[nodiscard]] int GetItemImage(int row, int column) const;
    void AddCellTipRange(const CellTipRange& range);
    [[nodiscard]] const std::vector<CellTipRange>& CellTipRanges() const { return m_tipRanges; }
    // A new text for the range's cells, those there now and those to come.
    void SetCellTipRangeText(std::size_t index, const CString& text);
    // The cell under the mouse (row -1 when none).
    [[nodiscard]] CCellID HoverCell() const { return m_hover; }

    void OnDraw(CDC* pDC) override;
    void OnEndEditCell(int nRow, int nCol, CString str) override;

protected:
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    struct CellDecoration
    {
        bool clickable = false;
        bool pictureUnderMouse = false;
        std::optional<COLORREF> frame;
        int productStatus = 0;
        std::array<CBitmap*, 3> pictures{}; // left, right, under the mouse
    };
    using RowDecorations = std::map<int, CellDecoration>;

    [[nodiscard]] const CellDecoration* Decoration(int row, int column) const;
    CellDecoration& Decorate(int row, int column);
    void ApplyTipRanges(int row);
    void SetHover(const CCellID& cell);
    void DrawCellPictures(CDC& dc);
    void DrawRowPictures(CDC& dc, int gridRow);
    // The widest status picture of the column's cells (0 when none).
    [[nodiscard]] int PictureRoom(int column) const;

    std::vector<RowDecorations> m_decorations; // by row, kept in step with the rows
    std::vector<CellTipRange> m_tipRanges;
    CCellID m_hover{-1, -1};
};

} // namespace WgtDll
