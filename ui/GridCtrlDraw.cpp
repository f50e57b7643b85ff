// CGridCtrl: painting and the geometry of rows and columns against the scroll position.

#include "ui/GridCtrl.h"

#include "ui/GridPaging.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/XCMemDC.h"

#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"

#include <algorithm>

namespace {

// Paints the grid and works out where rows and columns lie for the present scroll position.
// OnPaint gives OnDraw a memory context or the window's own; OnDraw recalculates the top-left
// cell, derives the visible range from it and passes that range to the drawing steps. The geometry
// methods share the cached m_idTopLeftCell, so it has to be recalculated after a scroll before
// their answers fit the screen. Rows and columns with a size of zero or less are hidden and take
// no room. RedrawCell and InvalidateCellRect update single cells without a full pass.
constexpr int kOwnBarWidth = 16;

void FillPart(CDC* pDC, const CRect& clip, CRect part, COLORREF colour)
{
    // A part outside the clip box, or one without width or height, has an empty intersection and
    // is not filled, so callers may pass such parts unchecked.
    if (part.IntersectRect(part, clip)) {
        pDC->FillSolidRect(&part, colour);
    }
}

} // namespace

void CGridCtrl::OnPaint()
{
    // Made even when OnDraw will draw nothing: beginning the paint validates the update region,
    // and without that Windows would go on sending WM_PAINT.
    CPaintDC dc(this);
    if (m_bDoubleBuffer) {
        XCMemDC memDC(&dc);
        OnDraw(memDC.GetDC());
    } else {
        OnDraw(&dc);
    }
}

BOOL CGridCtrl::OnEraseBkgnd(CDC* /*pDC*/)
{
    // Reports the background as erased, so Windows does not fill it before the paint; EraseBkgnd
    // fills it as part of OnDraw.
    return TRUE;
}

void CGridCtrl::OnDraw(CDC* pDC)
{
    CRect clipRect;
    if (!m_bAllowDraw || pDC == nullptr || pDC->GetClipBox(&clipRect) == ERROR_REGION) {
        return;
    }
    const int fixedRowHeight = GetFixedRowHeight();
    const int fixedColWidth = GetFixedColumnWidth();
    // Forced, so that the cached cell fits the scroll position before the visible range and the
    // rows and columns are derived from it.
    GetTopLeftNonFixedCell(TRUE);
    CRect visRect;
    const CGridCellRange visRange = GetVisibleNonFixedCellRange(&visRect, TRUE);
    if (m_bVirtualMode) {
        SendCacheHint(visRange);
    }
    // The background goes first because the cells and lines are drawn over it. DrawCells follows
    // DrawFixedColumns, since its band for the spare row runs across the fixed columns too, and
    // the grid lines come last.
    EraseBkgnd(pDC, clipRect, visRect, fixedColWidth, fixedRowHeight);
    DrawFixedCorner(pDC);
    DrawFixedColumns(pDC, visRange, fixedRowHeight, m_bPagedMode != FALSE);
    DrawMergedHeaderRows(pDC, clipRect);
    DrawFixedRows(pDC, visRange, clipRect, fixedColWidth);
    DrawCells(pDC, visRange, clipRect, fixedRowHeight, fixedColWidth);
    DrawGridLines(pDC, visRange, visRect, fixedRowHeight, fixedColWidth);
    if (m_bVirtualMode) {
        SendCacheHint(CGridCellRange());
    }
}

void CGridCtrl::EraseBkgnd(CDC* pDC, const CRect& clipRect, const CRect& visRect, int nFixedColWidth,
                           int nFixedRowHeight)
{
    const COLORREF corner = GetDefaultCell(TRUE, TRUE)->GetBackClr();
    const COLORREF fixedRow = GetDefaultCell(TRUE, FALSE)->GetBackClr();
    const COLORREF fixedColumn = GetDefaultCell(FALSE, TRUE)->GetBackClr();
    const COLORREF normal = GetDefaultCell(FALSE, FALSE)->GetBackClr();
    FillPart(pDC, clipRect, CRect(clipRect.left, clipRect.top, nFixedColWidth, nFixedRowHeight), corner);
    FillPart(pDC, clipRect, CRect(clipRect.left, nFixedRowHeight, nFixedColWidth, visRect.bottom), fixedColumn);
    // Starts one pixel inside the corner, so the corner's last pixel column takes the fixed rows'
    // colour.
    FillPart(pDC, clipRect, CRect(nFixedColWidth - 1, clipRect.top, visRect.right, nFixedRowHeight), fixedRow);
    FillPart(pDC, clipRect, CRect(nFixedColWidth, nFixedRowHeight, visRect.right, visRect.bottom), normal);
    // The last two parts cover what the cells leave free. The right strip has the full height and
    // the bottom strip ends at visRect.right, so they do not overlap.
    FillPart(pDC, clipRect, CRect(visRect.right, clipRect.top, clipRect.right, clipRect.bottom), m_crGridBkColour);
    FillPart(pDC, clipRect, CRect(clipRect.left, visRect.bottom, visRect.right, clipRect.bottom), m_crGridBkColour);
}

void CGridCtrl::DrawFixedCorner(CDC* pDC)
{
    int top = 0;
    for (int row = 0; row < m_nFixedRows; ++row) {
        const int height = GetRowHeight(row);
        if (height <= 0) {
            continue;
        }
        // Without fixed columns the last column is -1 and DrawRowCells draws nothing.
        DrawRowCells(pDC, row, top, height, 0, 0, m_nFixedCols - 1, nullptr);
        top += height;
    }
}

void CGridCtrl::DrawFixedColumns(CDC* pDC, const CGridCellRange& visRange, int nFixedRowHeight, bool bSkipSpareRow)
{
    int top = nFixedRowHeight;
    for (int row = visRange.GetMinRow(); row <= visRange.GetMaxRow(); ++row) {
        const int height = GetRowHeight(row);
        if (height <= 0) {
            continue;
        }
        // The spare row gets no fixed cells; DrawCells paints its whole width in the background
        // colour.
        if (bSkipSpareRow && row == visRange.GetMaxRow() && IsSpareRow(row)) {
            break;
        }
        DrawRowCells(pDC, row, top, height, 0, 0, m_nFixedCols - 1, nullptr);
        top += height;
    }
}

int CGridCtrl::VisibleColumnsWidth(int nFromCol, int nToCol) const
{
    int width = 0;
    // Both ends are included. A negative start counts as 0, columns past the last are left out,
    // and an end before the start gives 0.
    for (int col = std::max(nFromCol, 0); col <= nToCol && col < m_nCols; ++col) {
        width += std::max(GetColumnWidth(col), 0);
    }
    return width;
}

void CGridCtrl::DrawMergedHeaderRows(CDC* pDC, const CRect& clipRect)
{
    int top = 0;
    for (int row = 0; row < m_nKeyRow && row < m_nRows; ++row) {
        const int height = GetRowHeight(row);
        int left = 0;
        for (int col = 0; col < m_nCols; ++col) {
            CGridCellBase* pCell = GetCell(row, col);
            if (pCell == nullptr) {
                break;
            }
            const auto lastColumn = static_cast<int>(pCell->GetData());
            if (lastColumn <= 0) {
                continue;
            }
            // A heading cell's data is the last column of its group, and the cells of a group
            // carry the same number. The width is the sum up to that column less the sum up to the
            // previous cell's. Four columns 50 wide with data 1, 1, 3, 3 and no offset give 100,
            // then 100 - 100 = 0, which is skipped, then 200 - 100 = 100. Counting from
            // m_nColumnOffset makes a group shrink as its columns scroll away.
            int width = VisibleColumnsWidth(m_nColumnOffset, lastColumn);
            if (col > 0) {
                const CGridCellBase* pPrevious = GetCell(row, col - 1);
                const int previousLast = pPrevious != nullptr ? static_cast<int>(pPrevious->GetData()) : -1;
                width -= pPrevious != nullptr ? VisibleColumnsWidth(m_nColumnOffset, previousLast) : 0;
            }
            if (width <= 0) {
                continue;
            }
            if (left > clipRect.right) {
                break;
            }
            if (left + width >= clipRect.left) {
                pCell->Draw(pDC, row, col, CRect(left, top, left + width - 1, top + height - 1), FALSE);
            }
            // Also advanced for a heading left of the clip box that was not drawn; otherwise the
            // following ones would shift to the left.
            left += width;
        }
        top += std::max(height, 0);
    }
}

void CGridCtrl::DrawRowCells(CDC* pDC, int nRow, int nTop, int nHeight, int nLeft, int nFirstCol, int nLastCol,
                             const CRect* pClipRect)
{
    int left = nLeft;
    for (int col = nFirstCol; col <= nLastCol; ++col) {
        const int width = GetColumnWidth(col);
        if (width <= 0) {
            continue;
        }
        // Columns run from left to right, so nothing after the first one beyond the clip box can
        // be in it. Without a clip rectangle the whole range is drawn.
        if (pClipRect != nullptr && left > pClipRect->right) {
            break;
        }
        if (pClipRect == nullptr || left + width >= pClipRect->left) {
            if (CGridCellBase* pCell = GetCell(nRow, col); pCell != nullptr) {
                // The rectangle ends one pixel short on the right and at the bottom to leave room
                // for the grid line. A cell at 100 with width 50 gets 100 to 149 with the right
                // edge excluded, and DrawGridLines puts its line at 149.
                pCell->Draw(pDC, nRow, col, CRect(left, nTop, left + width - 1, nTop + nHeight - 1), FALSE);
            }
        }
        left += width;
    }
}

void CGridCtrl::DrawFixedRows(CDC* pDC, const CGridCellRange& visRange, const CRect& clipRect, int nFixedColWidth)
{
    int top = GetHeaderRowsHeight();
    // The rows above m_nKeyRow are drawn by DrawMergedHeaderRows, so this pass begins below them.
    for (int row = std::max(m_nKeyRow, 0); row < m_nFixedRows; ++row) {
        const int height = GetRowHeight(row);
        if (height <= 0) {
            continue;
        }
        // A row outside the clip box is not drawn, but its height still counts for the position of
        // the rows after it.
        if (top > clipRect.bottom || top + height < clipRect.top) {
            top += height;
            continue;
        }
        DrawRowCells(pDC, row, top, height, nFixedColWidth, visRange.GetMinCol(), visRange.GetMaxCol(), &clipRect);
        top += height;
    }
}

void CGridCtrl::DrawCells(CDC* pDC, const CGridCellRange& visRange, const CRect& clipRect, int nFixedRowHeight,
                          int nFixedColWidth)
{
    int top = nFixedRowHeight;
    for (int row = visRange.GetMinRow(); row <= visRange.GetMaxRow(); ++row) {
        const int height = GetRowHeight(row);
        if (height <= 0) {
            continue;
        }
        if (top > clipRect.bottom) {
            break;
        }
        if (top + height < clipRect.top) {
            top += height;
            continue;
        }
        // The spare row is the grid's last, so the loop can end here. The band starts at 0 and not
        // at the fixed columns' edge, which blanks the row from its left end.
        if (m_bPagedMode && row == visRange.GetMaxRow() && IsSpareRow(row)) {
            const CRect band(0, top, GetVirtualWidth(), top + height);
            pDC->FillSolidRect(&band, m_crGridBkColour);
            break;
        }
        DrawRowCells(pDC, row, top, height, nFixedColWidth, visRange.GetMinCol(), visRange.GetMaxCol(), &clipRect);
        top += height;
    }
}

void CGridCtrl::DrawGridLines(CDC* pDC, const CGridCellRange& visRange, const CRect& visRect, int nFixedRowHeight,
                              int nFixedColWidth)
{
    CPen penA(PS_SOLID, 1, m_crGridLineColour);
    CPen penB(PS_SOLID, 1, m_crGridLineColour2);
    CPen* pOldPen = pDC->SelectObject(&penA);
    const bool spareRow = m_bPagedMode && IsSpareRow(visRange.GetMaxRow()) && visRange.GetMaxRow() == m_nRows - 1;
    if ((m_nGridLines & GVL_VERT) != 0) {
        // With a spare row the vertical lines end at the last real row. This takes all non-fixed
        // rows to be as high as the first: 12 rows, 2 of them fixed, 20 high below 30 of fixed
        // rows give 30 + 9 * 20 = 210. Paged mode shows rows from the first non-fixed one, so no
        // scroll offset enters the sum.
        const int bottom =
            spareRow ? nFixedRowHeight + (m_nRows - m_nFixedRows - 1) * FirstNonFixedRowHeight() : visRect.bottom;
        pDC->MoveTo(0, 0);
        pDC->LineTo(0, bottom);
        int right = 0;
        const auto verticalLine = [&](int col) {
            const int width = GetColumnWidth(col);
            if (width <= 0) {
                return;
            }
            right += width;
            // The line takes the last pixel of the column, which the cell's rectangle leaves free,
            // and begins below the fixed rows.
            pDC->MoveTo(right - 1, nFixedRowHeight);
            pDC->LineTo(right - 1, bottom);
        };
        for (int col = 0; col < m_nFixedCols; ++col) {
            verticalLine(col);
        }
        for (int col = visRange.GetMinCol(); col <= visRange.GetMaxCol(); ++col) {
            verticalLine(col);
        }
    }
    if ((m_nGridLines & GVL_FIXEDHORZ) != 0) {
        pDC->SelectObject(&penB);
        int bottom = 0;
        for (int row = 0; row < m_nFixedRows; ++row) {
            bottom += std::max(GetRowHeight(row), 0);
            pDC->MoveTo(0, bottom - 1);
            pDC->LineTo(visRect.right, bottom - 1);
        }
        // Back to the first pen, because the horizontal lines of the non-fixed rows below are
        // drawn with it.
        pDC->SelectObject(&penA);
    }
    if ((m_nGridLines & GVL_HORZ) != 0) {
        int bottom = nFixedRowHeight;
        for (int row = visRange.GetMinRow(); row <= visRange.GetMaxRow(); ++row) {
            const int height = GetRowHeight(row);
            if (height <= 0 || (spareRow && row == visRange.GetMaxRow())) {
                continue;
            }
            bottom += height;
            pDC->MoveTo(nFixedColWidth, bottom - 1);
            pDC->LineTo(visRect.right, bottom - 1);
        }
    }
    // Both pens are destroyed at the end of the method, and GDI does not allow a pen to be deleted
    // while it is selected into a context.
    pDC->SelectObject(pOldPen);
}

bool CGridCtrl::IsSpareRow(int nRow) const
{
    // A spare row can be the last row of a paged grid and no other; whether there is one follows
    // from the row counts.
    if (!m_bPagedMode || nRow != m_nRows - 1) {
        return false;
    }
    return pxr9::ui::HasSpareRow({m_nRows, m_nFixedRows, m_nTotalRowCount, m_nFirstRowNumber});
}

int CGridCtrl::FirstNonFixedRowHeight() const
{
    return std::max(GetRowHeight(m_nFixedRows), 0);
}

BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC)
{
    // The spare row shows background and no cells, so drawing a cell there would undo what
    // DrawCells painted.
    if (IsSpareRow(nRow)) {
        return FALSE;
    }
    CRect rect;
    if (!m_bAllowDraw || !IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, &rect)) {
        return FALSE;
    }
    CGridCellBase* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr) {
        return FALSE;
    }
    CDC* pOwnDC = nullptr;
    if (pDC == nullptr) {
        pOwnDC = GetDC();
        // Without a context the cell is left to the next paint. The extra pixel on the right and
        // at the bottom takes in the grid lines, which lie outside the cell's rectangle.
        if (pOwnDC == nullptr) {
            const CRect invalid(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
            InvalidateRect(&invalid, TRUE);
            return TRUE;
        }
        pDC = pOwnDC;
    }
    pCell->Draw(pDC, nRow, nCol, rect, TRUE);
    if (!pCell->IsFixed()) {
        // The cell's own lines are drawn again on the pixels just past its rectangle. LineTo
        // leaves out its end point, hence the + 1 that closes the corner.
        CPen pen(PS_SOLID, 0, m_crGridLineColour);
        CPen* pOldPen = pDC->SelectObject(&pen);
        if ((m_nGridLines & GVL_HORZ) != 0) {
            pDC->MoveTo(rect.left, rect.bottom);
            pDC->LineTo(rect.right + 1, rect.bottom);
        }
        if ((m_nGridLines & GVL_VERT) != 0) {
            pDC->MoveTo(rect.right, rect.top);
            pDC->LineTo(rect.right, rect.bottom + 1);
        }
        pDC->SelectObject(pOldPen);
    }
    // A context passed in remains the caller's; the one got here is released here.
    if (pOwnDC != nullptr) {
        ReleaseDC(pOwnDC);
    }
    return TRUE;
}

BOOL CGridCtrl::RedrawRow(int nRow)
{
    return RedrawCellsIn(CGridCellRange(nRow, 0, nRow, m_nCols - 1));
}

BOOL CGridCtrl::RedrawColumn(int nCol)
{
    return RedrawCellsIn(CGridCellRange(0, nCol, m_nRows - 1, nCol));
}

BOOL CGridCtrl::RedrawCellsIn(const CGridCellRange& range)
{
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    CDC* pDC = GetDC();
    BOOL result = TRUE;
    for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
        for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
            // RedrawCell stands before the && so that it still runs after an earlier cell has
            // failed. The result is TRUE when all cells were redrawn, so a row that is partly
            // scrolled away gives FALSE.
            result = RedrawCell(row, col, pDC) && result;
        }
    }
    if (pDC != nullptr) {
        ReleaseDC(pDC);
    }
    return result;
}

BOOL CGridCtrl::InvalidateCellRect(int nRow, int nCol)
{
    if (m_hWnd == nullptr || !m_bAllowDraw || !IsValidCell(nRow, nCol) || !IsCellVisible(nRow, nCol)) {
        return FALSE;
    }
    CRect rect;
    if (!GetCellRect(nRow, nCol, &rect)) {
        return FALSE;
    }
    // GetCellRect leaves out the pixel of the grid line on both sides; it is added so the lines
    // are repainted too.
    rect.right += 1;
    rect.bottom += 1;
    // The part of a cell under the grid's own scroll bar is hidden by it: the bar is not redrawn.
    if (m_ownVertBar.GetSafeHwnd() != nullptr && m_ownVertBar.IsWindowVisible()) {
        CRect bar;
        m_ownVertBar.GetWindowRect(&bar);
        ScreenToClient(&bar);
        rect.right = std::min(rect.right, bar.left);
        if (rect.right <= rect.left) {
            // The cell lies wholly under the bar. There is nothing to repaint, and this still
            // counts as success.
            return TRUE;
        }
    }
    InvalidateRect(&rect, TRUE);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Geometry

CCellID CGridCtrl::GetTopLeftNonFixedCell(BOOL bForceRecalculation)
{
    if (m_idTopLeftCell.IsValid() && !bForceRecalculation) {
        return m_idTopLeftCell;
    }
    if (m_bPagedMode) {
        // In paged mode the rows start at the first non-fixed one, and the horizontal position is
        // counted in columns, not in pixels.
        m_idTopLeftCell = CCellID(m_nFixedRows, m_nFixedCols + m_nColumnOffset);
        return m_idTopLeftCell;
    }
    const int vertPos = GetScrollPos32(SB_VERT);
    int row = m_nFixedRows;
    // A row that is partly scrolled away is passed over: with rows 20 high and position 50, top
    // goes 20, 40, 60 and the result is the third row after the first non-fixed one.
    for (int top = 0; top < vertPos && row < m_nRows; ++row) {
        top += std::max(GetRowHeight(row), 0);
    }
    // Scrolled past the end, the last row stays on top. If there are only fixed rows, row keeps
    // m_nFixedRows, which is one past the last row.
    if (row >= m_nRows && m_nRows > m_nFixedRows) {
        row = m_nRows - 1;
    }
    const int horzPos = m_bUseWindowHorzBar ? GetScrollPos32(SB_HORZ) : m_nOwnerHorzOffset;
    int col = m_nFixedCols;
    for (int left = 0; left < horzPos && col < m_nCols; ++col) {
        left += std::max(GetColumnWidth(col), 0);
    }
    // With the owner's offset a partly scrolled column counts as visible, so the walk goes one
    // back: columns 40 wide and offset 50 end the loop two columns on, and the result is one
    // column on.
    if (!m_bUseWindowHorzBar && horzPos > 0) {
        col = std::max(col - 1, 0);
    }
    m_idTopLeftCell = CCellID(row, col);
    return m_idTopLeftCell;
}

CGridCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT pRect, BOOL bForceRecalculation)
{
    const CCellID topLeft = GetTopLeftNonFixedCell(bForceRecalculation);
    CRect client;
    GetClientRect(&client);
    int bottom = GetFixedRowHeight();
    int maxRow = m_nRows - 1;
    for (int row = topLeft.row; row < m_nRows; ++row) {
        bottom += std::max(GetRowHeight(row), 0);
        // The row that reaches the client's bottom is the last one, even if it is cut off. With
        // the bottom at 100, fixed rows of 20 and rows 30 high, the sums are 50, 80, 110, so the
        // third row is last and bottom becomes 100. If the rows end earlier, bottom stays at their
        // end.
        if (bottom >= client.bottom) {
            bottom = client.bottom;
            maxRow = row;
            break;
        }
    }
    int right = GetFixedColumnWidth();
    int maxCol = m_nCols - 1;
    for (int col = topLeft.col; col < m_nCols; ++col) {
        right += std::max(GetColumnWidth(col), 0);
        if (right >= client.right) {
            right = client.right;
            maxCol = col;
            break;
        }
    }
    if (pRect != nullptr) {
        *pRect = CRect(0, 0, right, bottom);
    }
    return {topLeft.row, topLeft.col, maxRow, maxCol};
}

CGridCellRange CGridCtrl::GetVisibleFixedCellRange(LPRECT pRect, BOOL bForceRecalculation)
{
    CRect nonFixed;
    // The fixed cells beside the visible rows: the rows and the lower edge come from the non-fixed
    // range, and just the columns are worked out here.
    const CGridCellRange rows = GetVisibleNonFixedCellRange(&nonFixed, bForceRecalculation);
    CRect client;
    GetClientRect(&client);
    int right = 0;
    int maxCol = m_nFixedCols - 1;
    for (int col = 0; col < m_nFixedCols; ++col) {
        right += std::max(GetColumnWidth(col), 0);
        if (right >= client.right) {
            right = client.right;
            maxCol = col;
            break;
        }
    }
    if (pRect != nullptr) {
        *pRect = CRect(0, 0, right, nonFixed.bottom);
    }
    return {rows.GetMinRow(), 0, rows.GetMaxRow(), maxCol};
}

BOOL CGridCtrl::IsCellVisible(int nRow, int nCol)
{
    if (!IsValidCell(nRow, nCol)) {
        return FALSE;
    }
    CRect client;
    GetClientRect(&client);
    // Not forced, so the answer rests on the top-left cell cached last.
    const CCellID topLeft = GetTopLeftNonFixedCell();
    // The walks stop as soon as they leave the client area, so a cell far below or right of the
    // view costs no more than the view itself.
    const bool fixedColumn = nCol < m_nFixedCols;
    if (!fixedColumn && nCol < topLeft.col) {
        return FALSE;
    }
    int x = fixedColumn ? 0 : GetFixedColumnWidth();
    for (int col = fixedColumn ? 0 : topLeft.col; col < nCol && x < client.right; ++col) {
        x += std::max(GetColumnWidth(col), 0);
    }
    if (x >= client.right) {
        return FALSE;
    }
    const bool fixedRow = nRow < m_nFixedRows;
    if (!fixedRow && nRow < topLeft.row) {
        return FALSE;
    }
    int y = fixedRow ? 0 : GetFixedRowHeight();
    for (int row = fixedRow ? 0 : topLeft.row; row < nRow && y < client.bottom; ++row) {
        y += std::max(GetRowHeight(row), 0);
    }
    return y < client.bottom ? TRUE : FALSE;
}

BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT pPoint)
{
    if (!IsValidCell(nRow, nCol) || pPoint == nullptr) {
        return FALSE;
    }
    const CCellID topLeft = GetTopLeftNonFixedCell();
    // A cell scrolled off above or to the left has no origin. One beyond the right or lower edge
    // still gets an origin outside the client area; IsCellVisible tells the two apart.
    if ((nRow >= m_nFixedRows && nRow < topLeft.row) || (nCol >= m_nFixedCols && nCol < topLeft.col)) {
        return FALSE;
    }
    int x = 0;
    if (nCol < m_nFixedCols) {
        for (int col = 0; col < nCol; ++col) {
            x += std::max(GetColumnWidth(col), 0);
        }
    } else {
        x = GetFixedColumnWidth();
        for (int col = topLeft.col; col < nCol; ++col) {
            x += std::max(GetColumnWidth(col), 0);
        }
    }
    int y = 0;
    if (nRow < m_nFixedRows) {
        for (int row = 0; row < nRow; ++row) {
            y += std::max(GetRowHeight(row), 0);
        }
    } else {
        y = GetFixedRowHeight();
        for (int row = topLeft.row; row < nRow; ++row) {
            y += std::max(GetRowHeight(row), 0);
        }
    }
    pPoint->x = x;
    pPoint->y = y;
    return TRUE;
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect)
{
    CPoint origin;
    if (pRect == nullptr || !GetCellOrigin(nRow, nCol, &origin)) {
        return FALSE;
    }
    pRect->left = origin.x;
    pRect->top = origin.y;
    // The right and bottom edges leave out the pixel of the grid line, as the drawing passes do: x
    // 100 and width 50 give 149.
    pRect->right = origin.x + GetColumnWidth(nCol) - 1;
    pRect->bottom = origin.y + GetRowHeight(nRow) - 1;
    return TRUE;
}

int CGridCtrl::GetLastVisibleRow()
{
    CRect client;
    GetClientRect(&client);
    return pxr9::ui::LastVisibleGridRow({m_nRows, m_nFixedRows, m_nTotalRowCount, m_nFirstRowNumber}, client.Height(),
                                        GetFixedRowHeight(), FirstNonFixedRowHeight(), std::max(GetRowHeight(0), 0));
}

CRect CGridCtrl::GetContentRect()
{
    const CGridCellRange selected = GetSelectedCellRange();
    CRect visRect;
    const CGridCellRange visible = GetVisibleNonFixedCellRange(&visRect);
    if (!selected.IsValid() || !visible.IsValid()) {
        return {};
    }
    CRect rect;
    GetClientRect(&rect);
    const int height = std::max(GetRowHeight(selected.GetMinRow()), 0);
    // Covers the first selected row and the line above it. With fixed rows of 30, rows 20 high,
    // row 5 selected and row 2 on top, top is 30 + 3 * 20 - 1 = 89 and bottom is 110. The rows
    // between are taken to be as high as the selected one.
    rect.top = GetFixedRowHeight() + (selected.GetMinRow() - visible.GetMinRow()) * height - 1;
    rect.bottom = rect.top + 1 + height;
    // Columns narrower than the window end the rectangle at their edge; otherwise a visible scroll
    // bar of the grid's own is cut off.
    if (visRect.right < rect.Width()) {
        rect.right = visRect.right;
    } else if (m_ownVertBar.GetSafeHwnd() != nullptr && m_ownVertBar.IsWindowVisible()) {
        rect.right -= kOwnBarWidth;
    }
    return rect;
}

void CGridCtrl::DrawToDC(CDC* pDC)
{
    if (pDC == nullptr) {
        return;
    }
    const CRect content = GetContentRect();
    CRect area;
    GetClientRect(&area);
    // The selected row may reach below the client area; the memory context's area is extended to
    // hold it.
    area.bottom = std::max(area.bottom, content.bottom);
    CDC* pWindowDC = GetDC();
    if (pWindowDC == nullptr) {
        return;
    }
    {
        // The block ends memDC's life before the window context it was made from is released.
        CMemDCLy memDC(pWindowDC, area);
        OnDraw(&memDC);
        pDC->StretchBlt(0, 0, content.Width(), content.Height(), &memDC, content.left, content.top, content.Width(),
                        content.Height(), SRCCOPY);
    }
    ReleaseDC(pWindowDC);
}
