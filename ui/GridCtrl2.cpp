/*
 * Extends the base grid with extra per-cell state: pictures, a hover frame, a clickable flag and
 * tips applied to ranges of cells. The state sits beside the base grid in m_decorations, indexed
 * by row and then keyed by column, so inserting and deleting rows must shift it in step with the
 * base rows. Setters write through Decorate, which creates entries, while lookups go through
 * Decoration, which never does. Mouse handlers feed the hovered cell to SetHover, which
 * invalidates what changes, and OnDraw then paints pictures and the frame over the base grid's
 * output.
 */
#include "ui/GridCtrl2.h"

#include "ui/GridCell.h"

#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/core/Messages.h"
#include "ui/PngImage.h"

#include <algorithm>
#include <memory>

namespace WgtDll {

namespace {
// Room beside a cell's picture (half each side).
constexpr int kPictureGap = 6;
} // namespace

BOOL CGridCtrl2::Create(const RECT& rect, CWnd* parent, UINT id, LPCTSTR windowText)
{
    // Set before the base Create so that cells made from then on are of the type this control
    // expects.
    SetDefaultCellType<CGridCell>();
    if (!CGridCtrl::Create(rect, parent, id))
        return FALSE;
    SetWindowText(windowText != nullptr ? windowText : L"");
    return TRUE;
}

int CGridCtrl2::InsertRow(LPCTSTR heading, int before)
{
    const int row = CGridCtrl::InsertRow(heading, before);
    if (row < 0)
        return row;
    // The list may be shorter than the grid, since it grows only on demand. It is first filled up
    // to the row count before the insertion, so the new entry lands at the right index. With 5
    // rows and 2 entries, inserting at row 4 pads to 5 entries and then inserts at index 4, giving
    // 6.
    if (m_decorations.size() < static_cast<std::size_t>(GetRowCount() - 1))
        m_decorations.resize(static_cast<std::size_t>(GetRowCount() - 1));
    m_decorations.insert(m_decorations.begin() + std::min<std::ptrdiff_t>(row, std::ssize(m_decorations)),
                         RowDecorations{});
    // Stored tip ranges also cover rows that did not exist when the range was added.
    ApplyTipRanges(row);
    return row;
}

BOOL CGridCtrl2::DeleteRow(int row)
{
    if (!CGridCtrl::DeleteRow(row))
        return FALSE;
    // A row past the end of the list never had decorations, so there is nothing to shift.
    if (row >= 0 && row < std::ssize(m_decorations))
        m_decorations.erase(m_decorations.begin() + row);
    if (m_hover.row >= GetRowCount())
        m_hover = CCellID(-1, -1);
    return TRUE;
}

BOOL CGridCtrl2::DeleteNonFixedRows()
{
    const BOOL done = CGridCtrl::DeleteNonFixedRows();
    // Fixed rows survive the deletion, so their decorations are kept and only the entries after
    // them are dropped.
    if (m_decorations.size() > static_cast<std::size_t>(GetFixedRowCount()))
        m_decorations.resize(static_cast<std::size_t>(GetFixedRowCount()));
    m_hover = CCellID(-1, -1);
    return done;
}

// Takes the column and the text to look for from item and writes the matching row back into it; on
// failure item is left unchanged.
BOOL CGridCtrl2::FindItem(GV_ITEM* item, int start) const
{
    if (item == nullptr)
        return FALSE;
    const int row = FindRow(item->col, item->strText, start);
    if (row < 0)
        return FALSE;
    item->row = row;
    return TRUE;
}

int CGridCtrl2::FindRow(int column, const CString& text, int start) const
{
    if (column < 0 || column >= GetColumnCount())
        return -1;
    // The start row is itself examined, and a negative start means row 0, so fixed rows are
    // searched too. To continue after a match, pass that row plus one.
    for (int row = std::max(start, 0); row < GetRowCount(); ++row) {
        if (GetItemText(row, column) == text)
            return row;
    }
    return -1;
}

void CGridCtrl2::AutoSizeColumns()
{
    for (int column = 0; column < GetColumnCount(); ++column) {
        // Sizing gives the width without the pictures, so their room is added afterwards. Scroll
        // bars are reset once, after the last column.
        AutoSizeColumn(column, GVS_BOTH, FALSE);
        if (const int room = PictureRoom(column); room > 0)
            SetColumnWidth(column, GetColumnWidth(column) + room);
    }
    ResetScrollBars();
}

int CGridCtrl2::PictureRoom(int column) const
{
    int widest = 0;
    for (const RowDecorations& row : m_decorations) {
        const auto found = row.find(column);
        if (found == row.end())
            continue;
        // Both status pictures count, whichever is showing, so a status change needs no new column
        // width. Widths of 16 and 24 give 24 + 6 = 30. The third picture, shown only under the
        // mouse, reserves no room.
        for (std::size_t i = 0; i < 2; ++i)
            if (CBitmap* picture = found->second.pictures[i]; picture != nullptr && picture->GetSize().cx > 0)
                widest = std::max(widest, static_cast<int>(picture->GetSize().cx) + kPictureGap);
    }
    return widest;
}

BOOL CGridCtrl2::SetItemFormat(int row, int column, UINT format)
{
    CGridCellBase* cell = GetCell(row, column);
    if (cell == nullptr)
        return FALSE;
    cell->SetFormat(format);
    return TRUE;
}

// A missing cell yields 0, which callers cannot tell apart from a cell whose format is 0.
UINT CGridCtrl2::GetItemFormat(int row, int column) const
{
    const CGridCellBase* cell = GetCell(row, column);
    return cell != nullptr ? static_cast<UINT>(cell->GetFormat()) : 0;
}

COLORREF CGridCtrl2::GetItemFgColour(int row, int column) const
{
    const CGridCellBase* cell = GetCell(row, column);
    return cell != nullptr ? cell->GetTextClr() : CLR_DEFAULT;
}

// Returns null for a row outside the list, including the -1 used for "no hovered cell", so callers
// can pass m_hover unchecked. The pointer refers into m_decorations and must not be kept across
// changes to it.
const CGridCtrl2::CellDecoration* CGridCtrl2::Decoration(int row, int column) const
{
    if (row < 0 || row >= std::ssize(m_decorations))
        return nullptr;
    const auto found = m_decorations[static_cast<std::size_t>(row)].find(column);
    return found != m_decorations[static_cast<std::size_t>(row)].end() ? &found->second : nullptr;
}

// Creates the entry if needed. The row must not be negative, as the cast would turn it into a huge
// index; each setter checks the grid's bounds before calling.
CGridCtrl2::CellDecoration& CGridCtrl2::Decorate(int row, int column)
{
    if (m_decorations.size() <= static_cast<std::size_t>(row))
        m_decorations.resize(static_cast<std::size_t>(row) + 1);
    return m_decorations[static_cast<std::size_t>(row)][column];
}

void CGridCtrl2::SetItemUserData(int row, int column, const tagGV_USERDATA& data)
{
    // Only the comparison with kClickableKind is stored, so data of another kind clears an earlier
    // clickable flag.
    if (row >= 0 && row < GetRowCount() && column >= 0 && column < GetColumnCount())
        Decorate(row, column).clickable = data.kind == kClickableKind;
}

bool CGridCtrl2::IsClickableCell(int row, int column) const
{
    const CellDecoration* decoration = Decoration(row, column);
    return decoration != nullptr && decoration->clickable;
}

void CGridCtrl2::SetCellMouseMoveShowPic(int row, int column, BOOL show)
{
    if (row >= 0 && row < GetRowCount() && column >= 0 && column < GetColumnCount())
        Decorate(row, column).pictureUnderMouse = show != FALSE;
}

bool CGridCtrl2::ShowsPictureUnderMouse(int row, int column) const
{
    const CellDecoration* decoration = Decoration(row, column);
    return decoration != nullptr && decoration->pictureUnderMouse;
}

void CGridCtrl2::SetItemMouseOnAndClickFrame(int row, int column, COLORREF colour)
{
    if (row >= 0 && row < GetRowCount() && column >= 0 && column < GetColumnCount())
        Decorate(row, column).frame = colour;
}

std::optional<COLORREF> CGridCtrl2::GetFrameColour(int row, int column) const
{
    const CellDecoration* decoration = Decoration(row, column);
    return decoration != nullptr ? decoration->frame : std::nullopt;
}

void CGridCtrl2::SetCellProductStatusEnable(int row, int column, BOOL enabled)
{
    if (row >= 0 && row < GetRowCount() && column >= 0 && column < GetColumnCount())
        Decorate(row, column).productStatus = enabled != FALSE ? 1 : 0;
}

int CGridCtrl2::GetCellProductStatus(int row, int column) const
{
    const CellDecoration* decoration = Decoration(row, column);
    return decoration != nullptr ? decoration->productStatus : 0;
}

void CGridCtrl2::SetCellTextLeftRightImage(int row, int column, CBitmap* left, CBitmap* right, CBitmap* third)
{
    // Only the pointers are stored, so the bitmaps must outlive their use by the grid. All three
    // slots are replaced, and a null clears its slot.
    if (row >= 0 && row < GetRowCount() && column >= 0 && column < GetColumnCount())
        Decorate(row, column).pictures = {left, right, third};
}

CBitmap* CGridCtrl2::GetShownCellImage(int row, int column) const
{
    const CellDecoration* decoration = Decoration(row, column);
    if (decoration == nullptr)
        return nullptr;
    // A nonzero status picks the left picture and zero the right one. DrawRowPictures applies the
    // same rule, so the two must change together.
    return decoration->pictures[decoration->productStatus != 0 ? 0 : 1];
}

BOOL CGridCtrl2::SetItemImage(int row, int column, int image)
{
    CGridCellBase* cell = GetCell(row, column);
    if (cell == nullptr)
        return FALSE;
    cell->SetImage(image);
    return TRUE;
}

int CGridCtrl2::GetItemImage(int row, int column) const
{
    const CGridCellBase* cell = GetCell(row, column);
    return cell != nullptr ? cell->GetImage() : -1;
}

void CGridCtrl2::OnEndEditCell(int nRow, int nCol, CString str)
{
    CGridCtrl::OnEndEditCell(nRow, nCol, str);
    // The parent is told after the base class has handled the edit. The message carries just the
    // row and column, and ownership of the payload moves into PostPayload.
    if (CWnd* owner = GetParent(); owner != nullptr)
        pxr9::core::PostPayload(owner->GetSafeHwnd(), kCellEditedMessage, 0,
                                std::make_unique<CellEdited>(CellEdited{nRow, nCol}));
}

void CGridCtrl2::AddCellTipRange(const CellTipRange& range)
{
    // The range is kept as well as applied, so that InsertRow can use it for later rows and its
    // text can be changed by index, counted from 0 in the order of adding.
    m_tipRanges.push_back(range);
    for (int row = std::max(range.firstRow, 0); row < GetRowCount(); ++row)
        ApplyTipRanges(row);
}

void CGridCtrl2::SetCellTipRangeText(std::size_t index, const CString& text)
{
    if (index >= m_tipRanges.size())
        return;
    m_tipRanges[index].text = text;
    for (int row = std::max(m_tipRanges[index].firstRow, 0); row < GetRowCount(); ++row)
        ApplyTipRanges(row);
}

void CGridCtrl2::ApplyTipRanges(int row)
{
    for (const CellTipRange& range : m_tipRanges) {
        // A negative lastRow means "to the end of the grid", worked out afresh on each call: with
        // 10 rows, it becomes 9. Row and column bounds are both inclusive.
        const int lastRow = range.lastRow < 0 ? GetRowCount() - 1 : range.lastRow;
        if (row < range.firstRow || row > lastRow)
            continue;
        for (int column = range.firstColumn; column <= range.lastColumn && column < GetColumnCount(); ++column)
            SetCellTip(row, column, range.enabled, range.text, 500);
    }
}

void CGridCtrl2::SetHover(const CCellID& cell)
{
    // Mouse moves within one cell stop here, so they cause no repainting.
    if (cell.row == m_hover.row && cell.col == m_hover.col)
        return;
    const CCellID previous = m_hover;
    m_hover = cell;
    // Tells whether a cell looks different when hovered: it has a frame colour, or a third picture
    // that is enabled for hovering. Other cells are not invalidated, which spares repaints as the
    // mouse crosses the grid.
    const auto changesUnderMouse = [this](const CCellID& at) {
        const CellDecoration* decoration = Decoration(at.row, at.col);
        return decoration != nullptr &&
               (decoration->frame || (decoration->pictureUnderMouse && decoration->pictures[2] != nullptr));
    };
    if (changesUnderMouse(previous))
        InvalidateCellRect(previous.row, previous.col);
    if (changesUnderMouse(cell))
        InvalidateCellRect(cell.row, cell.col);
}

void CGridCtrl2::OnMouseMove(UINT nFlags, CPoint point)
{
    CGridCtrl::OnMouseMove(nFlags, point);
    SetHover(GetCellFromPt(point));
}

void CGridCtrl2::OnMouseLeave()
{
    CGridCtrl::OnMouseLeave();
    SetHover(CCellID(-1, -1));
}

void CGridCtrl2::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The cell is found before the base class handles the click, because that handling may change
    // the rows under the point.
    const CCellID cell = GetCellFromPt(point);
    CGridCtrl::OnLButtonUp(nFlags, point);
    // The click may have removed rows (an action that closed a position): ask again.
    if (IsClickableCell(cell.row, cell.col))
        SendMessageToParent(cell.row, cell.col, static_cast<int>(kCellActionCode));
}

void CGridCtrl2::DrawCellPictures(CDC& dc)
{
    // Only the fixed rows and the rows in view can show a picture: a long list's other rows are
    // not looked at.
    const int rows = static_cast<int>(m_decorations.size());
    const CGridCellRange inView = GetVisibleNonFixedCellRange();
    for (int row = 0; row < std::min(GetFixedRowCount(), rows); ++row)
        DrawRowPictures(dc, row);
    // Starting no earlier than the first scrollable row avoids drawing fixed rows twice. With 1
    // fixed row, rows 20 to 35 in view and 30 entries, this loop draws rows 20 to 29.
    for (int row = std::max(inView.GetMinRow(), GetFixedRowCount()); row <= std::min(inView.GetMaxRow(), rows - 1);
         ++row)
        DrawRowPictures(dc, row);
}

// The row must be a valid index into m_decorations; DrawCellPictures caps both its loops to ensure
// that.
void CGridCtrl2::DrawRowPictures(CDC& dc, int gridRow)
{
    for (const auto& [column, decoration] : m_decorations[static_cast<std::size_t>(gridRow)]) {
        CRect cell;
        if (!IsCellVisible(gridRow, column) || !GetCellRect(gridRow, column, &cell))
            continue;
        if (CBitmap* shown = decoration.pictures[decoration.productStatus != 0 ? 0 : 1]; shown != nullptr) {
            const CSize size = shown->GetSize();
            // The picture sits half the gap in from the left edge and is centred vertically: a
            // 16-high picture in a 20-high cell starts 2 below the top.
            DrawPngImage(&dc, shown, cell.left + kPictureGap / 2, cell.top + (cell.Height() - size.cy) / 2);
        }
        CBitmap* third = decoration.pictures[2];
        if (third != nullptr && decoration.pictureUnderMouse && m_hover.row == gridRow && m_hover.col == column) {
            const CSize size = third->GetSize();
            // Aligned to the right edge: with the edge at 200 and a width of 16, drawing starts at
            // 200 - 16 - 3 = 181.
            DrawPngImage(&dc, third, cell.right - size.cx - kPictureGap / 2, cell.top + (cell.Height() - size.cy) / 2);
        }
    }
}

void CGridCtrl2::OnDraw(CDC* pDC)
{
    // The base grid paints first, as it would otherwise cover the pictures. The hover frame comes
    // last so that it lies over both.
    CGridCtrl::OnDraw(pDC);
    if (pDC != nullptr)
        DrawCellPictures(*pDC);
    const std::optional<COLORREF> frame = GetFrameColour(m_hover.row, m_hover.col);
    CRect cell;
    if (!frame || pDC == nullptr || !GetCellRect(m_hover.row, m_hover.col, &cell))
        return;
    CBrush brush(*frame);
    pDC->FrameRect(&cell, &brush);
}

} // namespace WgtDll
