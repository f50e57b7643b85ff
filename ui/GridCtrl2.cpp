#include "ui/GridCtrl2.h"

#include "ui/GridCell.h"

#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"

namespace WgtDll {

BOOL CGridCtrl2::Create(const RECT& rect, CWnd* parent, UINT id, LPCTSTR windowText)
{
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
    if (m_decorations.size() < static_cast<std::size_t>(GetRowCount() - 1))
        m_decorations.resize(static_cast<std::size_t>(GetRowCount() - 1));
    m_decorations.insert(m_decorations.begin() + std::min<std::ptrdiff_t>(row, std::ssize(m_decorations)),
                         RowDecorations{});
    ApplyTipRanges(row);
    return row;
}

BOOL CGridCtrl2::DeleteRow(int row)
{
    if (!CGridCtrl::DeleteRow(row))
        return FALSE;
    if (row >= 0 && row < std::ssize(m_decorations))
        m_decorations.erase(m_decorations.begin() + row);
    if (m_hover.row >= GetRowCount())
        m_hover = CCellID(-1, -1);
    return TRUE;
}

BOOL CGridCtrl2::DeleteNonFixedRows()
{
    const BOOL done = CGridCtrl::DeleteNonFixedRows();
    if (m_decorations.size() > static_cast<std::size_t>(GetFixedRowCount()))
        m_decorations.resize(static_cast<std::size_t>(GetFixedRowCount()));
    m_hover = CCellID(-1, -1);
    return done;
}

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
    for (int row = std::max(start, 0); row < GetRowCount(); ++row) {
        if (GetItemText(row, column) == text)
            return row;
    }
    return -1;
}

void CGridCtrl2::AutoSizeColumns()
{
    for (int column = 0; column < GetColumnCount(); ++column)
        AutoSizeColumn(column, GVS_BOTH, FALSE);
    ResetScrollBars();
}

BOOL CGridCtrl2::SetItemFormat(int row, int column, UINT format)
{
    CGridCellBase* cell = GetCell(row, column);
    if (cell == nullptr)
        return FALSE;
    cell->SetFormat(format);
    return TRUE;
}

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

const CGridCtrl2::CellDecoration* CGridCtrl2::Decoration(int row, int column) const
{
    if (row < 0 || row >= std::ssize(m_decorations))
        return nullptr;
    const auto found = m_decorations[static_cast<std::size_t>(row)].find(column);
    return found != m_decorations[static_cast<std::size_t>(row)].end() ? &found->second : nullptr;
}

CGridCtrl2::CellDecoration& CGridCtrl2::Decorate(int row, int column)
{
    if (m_decorations.size() <= static_cast<std::size_t>(row))
        m_decorations.resize(static_cast<std::size_t>(row) + 1);
    return m_decorations[static_cast<std::size_t>(row)][column];
}

void CGridCtrl2::SetItemUserData(int row, int column, const tagGV_USERDATA& data)
{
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

void CGridCtrl2::AddCellTipRange(const CellTipRange& range)
{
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
        const int lastRow = range.lastRow < 0 ? GetRowCount() - 1 : range.lastRow;
        if (row < range.firstRow || row > lastRow)
            continue;
        for (int column = range.firstColumn; column <= range.lastColumn && column < GetColumnCount(); ++column)
            SetCellTip(row, column, range.enabled, range.text, 500);
    }
}

void CGridCtrl2::SetHover(const CCellID& cell)
{
    if (cell.row == m_hover.row && cell.col == m_hover.col)
        return;
    const CCellID previous = m_hover;
    m_hover = cell;
    if (GetFrameColour(previous.row, previous.col))
        InvalidateCellRect(previous.row, previous.col);
    if (GetFrameColour(cell.row, cell.col))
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
    const CCellID cell = GetCellFromPt(point);
    CGridCtrl::OnLButtonUp(nFlags, point);
    // The click may have removed rows (an action that closed a position): ask again.
    if (IsClickableCell(cell.row, cell.col))
        SendMessageToParent(cell.row, cell.col, static_cast<int>(kCellActionCode));
}

void CGridCtrl2::OnDraw(CDC* pDC)
{
    CGridCtrl::OnDraw(pDC);
    const std::optional<COLORREF> frame = GetFrameColour(m_hover.row, m_hover.col);
    CRect cell;
    if (!frame || pDC == nullptr || !GetCellRect(m_hover.row, m_hover.col, &cell))
        return;
    CBrush brush(*frame);
    pDC->FrameRect(&cell, &brush);
}

} // namespace WgtDll
