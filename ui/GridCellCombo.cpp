/*
 * Opens a CInPlaceList over the cell to edit its value and paints a drop button while the cell
 * could be edited but is not. Edit hands the options, the current text and the numeric limits to a
 * new list, which the cell then owns through m_pEditWnd; EndEdit and GetEditWnd reach the list
 * through that pointer. Draw depends on the editing state: it leaves out the button and hides the
 * cell's own text while editing is on.
 */
#include "ui/GridCellCombo.h"

#include "ui/GridCtrl.h"
#include "ui/InPlaceList.h"

#include "platform/gui/DC.h"

#include <algorithm>

namespace {

constexpr COLORREF kButtonFace = 0x2B2A2A;
constexpr COLORREF kArrowFill = 0xCDCDCD;
constexpr COLORREF kArrowFrame = 0x9B9B9B;
constexpr int kArrowRightInset = 4;
constexpr int kArrowWidth = 8;
constexpr int kArrowHeight = 4;

} // namespace

CGridCellCombo::CGridCellCombo() : m_dwStyle(CBS_DROPDOWN) {}

void CGridCellCombo::SetOptions(const std::vector<CString>& options)
{
    m_options = options;
}

BOOL CGridCellCombo::Edit(int nRow, int nCol, CRect rect, CPoint /*point*/, UINT nID, UINT nChar, UINT /*nSpinID*/)
{
    // Set before the list is built, so code that runs during its construction already finds the
    // flag on.
    m_bEditing = TRUE;
    auto list = std::make_unique<CInPlaceList>(m_pGrid, rect, m_dwStyle, nID, nRow, nCol, GetTextClr(), GetBackClr(),
                                               m_options, CString(GetText()), nChar);
    // Taken before the move, which leaves the smart pointer empty. It is valid as long as the
    // attached editor lives.
    CInPlaceList* pList = list.get();
    AttachEditor(std::move(list));
    // Without a window or without limits the list keeps the rules it started with.
    if (pList->GetSafeHwnd() != nullptr && m_pLimits != nullptr) {
        pList->m_rules.maximum = m_pLimits->dMax;
        pList->m_rules.minimum = m_pLimits->dMin;
    }
    return TRUE;
}

void CGridCellCombo::EndEdit()
{
    // The cast gives null both for no editor and for an editor of another kind, so the call then
    // does nothing.
    if (auto* pList = dynamic_cast<CInPlaceList*>(m_pEditWnd.get()); pList != nullptr) {
        pList->EndEdit();
    }
}

CWnd* CGridCellCombo::GetEditWnd() const
{
    auto* pList = dynamic_cast<CInPlaceList*>(m_pEditWnd.get());
    // The two lowest style bits hold the combo box kind, so they are compared apart from the other
    // flags: CBS_DROPDOWNLIST | CBS_SORT still counts as pick-only.
    if (pList == nullptr || (m_dwStyle & 0x3) == CBS_DROPDOWNLIST) {
        return nullptr;
    }
    return pList->GetEditPart();
}

CSize CGridCellCombo::GetCellExtent(CDC* pDC)
{
    CSize size = CGridCell::GetCellExtent(pDC);
    size.cx += GetSystemMetrics(SM_CXVSCROLL);
    // The height is raised only when it is less than a scroll bar's: with 17, a height of 12
    // becomes 17 and 20 stays.
    size.cy = std::max<LONG>(size.cy, GetSystemMetrics(SM_CYHSCROLL));
    return size;
}

bool CGridCellCombo::ShowsDropButton(const CRect& rect) const
{
    const CGridCtrl* pGrid = GetGrid();
    const CGridCellBase* pPlaced = pGrid != nullptr ? pGrid->GetCell(m_nRow, m_nCol) : nullptr;
    const int scrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    // A non-null pPlaced implies a non-null grid, so testing it first protects the later pGrid
    // call. The size test is strict: with a scroll bar height of 17 the cell needs at least 18
    // pixels each way.
    return pPlaced != nullptr && pPlaced->IsNumericEdit() && pGrid->IsNumericEditing() && !IsReadOnly() &&
           !IsEditing() && scrollHeight < rect.Width() && scrollHeight < rect.Height();
}

BOOL CGridCellCombo::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
    if (pDC != nullptr && ShowsDropButton(rect)) {
        const CRect button(rect.right - GetSystemMetrics(SM_CXVSCROLL), rect.top, rect.right, rect.bottom);
        pDC->FillSolidRect(&button, kButtonFace);
        // In a cell with top 100, height 20 and right edge 200, the arrow spans 188 to 196 across
        // and 108 to 112 down.
        const int arrowTop = rect.top + (rect.Height() - kArrowHeight) / 2;
        const CRect arrow(rect.right - kArrowRightInset - kArrowWidth, arrowTop, rect.right - kArrowRightInset,
                          arrowTop + kArrowHeight);
        CTradeCombobox::DrawArrow(*pDC, arrow, kArrowFill, kArrowFrame);
        // The base class lays out the cell in what is left, so right-aligned text ends before the
        // button.
        rect.right = button.left;
    }
    if (!IsEditing()) {
        return CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
    }
    const CString text = m_strText;
    // The painter reads the text from the cell, so emptying it paints the background alone beneath
    // the open list. Nothing may return before the text is put back, or the value would be lost.
    m_strText.Empty();
    const BOOL drawn = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
    m_strText = text;
    return drawn;
}
