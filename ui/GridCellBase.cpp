/*
 * Gives grid cells the behaviour that does not depend on how their text, colours and fonts are
 * stored: mouse states, the toggle, copying, resetting and measuring. Mouse handlers record a
 * state, and some invalidate the cell; a later Draw reads that state through a GridCellPainter
 * made for that one call. The painter calls back into GetTextRect and DrawMark, so overrides of
 * these take part in painting. GetCellExtent builds on GetTextExtent, and both drawing and
 * measuring ask GridCellPainter::ImageSize whether there is an image to make room for.
 */
#include "ui/GridCellBase.h"

#include "ui/GridCellPainter.h"
#include "ui/GridCtrl.h"
#include "foundation/ReadableColour.h"

#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"

#include <algorithm>

namespace {

// LOGFONT escapements count tenths of a degree, so 900 is a quarter turn.
constexpr int kVerticalEscapement = 900;

} // namespace

CGridCellBase::CGridCellBase() = default;

CGridCellBase::~CGridCellBase() = default;

void CGridCellBase::SetStateFlag(DWORD nFlags, BOOL bOn)
{
    // Goes through the virtual GetState and SetState rather than m_nState, so a cell that
    // overrides them sees the change.
    SetState(bOn ? (GetState() | nFlags) : (GetState() & ~nFlags));
}

void CGridCellBase::SetToggleImage(int nValue, CBitmap* pStrip, int nFrames, BOOL bVertical)
{
    m_nToggleValue = nValue;
    // Just the pointer is kept and the painter uses it later, so the strip must outlive its use
    // here or be replaced first.
    m_pToggleStrip = pStrip;
    m_nToggleFrames = nFrames;
    m_bToggleVertical = bVertical;
}

void CGridCellBase::SetSplitText(const CString& strSeparator, COLORREF clrLeft, COLORREF clrRight, UINT nLeftFormat,
                                 UINT nRightFormat)
{
    m_strSplitSeparator = strSeparator;
    m_clrSplitLeft = clrLeft;
    m_clrSplitRight = clrRight;
    m_nSplitLeftFormat = nLeftFormat;
    m_nSplitRightFormat = nRightFormat;
    // The setters here offer no way to turn splitting off again; Reset does.
    m_bSplitText = TRUE;
}

void CGridCellBase::GetSplitColours(COLORREF* pLeft, COLORREF* pRight) const
{
    if (pLeft != nullptr) {
        *pLeft = m_clrSplitLeft;
    }
    if (pRight != nullptr) {
        *pRight = m_clrSplitRight;
    }
}

void CGridCellBase::GetSplitFormats(UINT* pLeft, UINT* pRight) const
{
    if (pLeft != nullptr) {
        *pLeft = m_nSplitLeftFormat;
    }
    if (pRight != nullptr) {
        *pRight = m_nSplitRightFormat;
    }
}

void CGridCellBase::SetCellBitmap(CBitmap* pBitmap, BOOL bCentred)
{
    m_pCellBitmap = pBitmap;
    m_bCellBitmapCentred = bCentred;
}

// Looked up afresh on each call, so changing the fixed-row or fixed-column bit also changes which
// default cell supplies the fallback values. Callers must cope with null, which a cell without a
// grid returns.
CGridDefaultCell* CGridCellBase::GetDefaultCell() const
{
    const CGridCtrl* pGrid = GetGrid();
    if (pGrid == nullptr) {
        return nullptr;
    }
    return pGrid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

BOOL CGridCellBase::IsPressed(int* pExtra) const
{
    if (pExtra != nullptr) {
        *pExtra = 0;
    }
    return m_nMouseState == kMousePressed ? TRUE : FALSE;
}

// The state is set before the invalidation because the repaint picks the image from it. Without a
// rectangle the state still changes, but no repaint is requested.
void CGridCellBase::OnMouseOver(HWND hWnd, const RECT* pRect, const POINT* /*pPoint*/)
{
    m_nMouseState = kMouseHover;
    if (pRect != nullptr) {
        ::InvalidateRect(hWnd, pRect, TRUE);
    }
}

void CGridCellBase::OnMouseLeave(HWND hWnd, const RECT* pRect, const POINT* /*pPoint*/)
{
    m_nMouseState = kMouseNormal;
    if (pRect != nullptr) {
        ::InvalidateRect(hWnd, pRect, TRUE);
    }
}

void CGridCellBase::OnClick(CPoint /*point*/, HWND hWnd, const RECT* pRect)
{
    m_nMouseState = kMouseNormal;
    // A bitmap-button cell goes back to its normal image and stops here, so a click never flips a
    // toggle in it.
    if (IsBitmapBack()) {
        if (pRect != nullptr) {
            ::InvalidateRect(hWnd, pRect, TRUE);
        }
        return;
    }
    if (m_pToggleStrip == nullptr) {
        return;
    }
    // The flip comes before the message, so the owner receives the new state: 0 becomes 1 and 1 is
    // reported. Row and column are those of the grid's focus cell.
    m_nToggleState = m_nToggleState == 0 ? 1 : 0;
    if (CGridCtrl* pGrid = GetGrid(); pGrid != nullptr) {
        const CCellID focus = pGrid->GetFocusCell();
        pGrid->SendMessageToParent(focus.row, focus.col, static_cast<int>(GVN_TOGGLE_CLICKED), m_nToggleState);
    }
}

void CGridCellBase::OnClickDown(CPoint /*point*/, HWND /*hWnd*/, const RECT* /*pRect*/)
{
    // OnClick, OnMouseOver, OnMouseLeave and Reset each replace this state, which ends IsPressed.
    m_nMouseState = kMousePressed;
}

BOOL CGridCellBase::OnSetCursor()
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CGridCellBase::CopyFrom(const CGridCellBase& other)
{
    // Copying a cell onto itself would change it: the resolved format and margin would be stored
    // as its own values.
    if (&other == this) {
        return;
    }
    SetGrid(other.GetGrid());
    SetText(other.GetText());
    SetImage(other.GetImage());
    SetData(other.GetData());
    // Replaces the whole state word, so focus, selection and fixed bits come along too.
    SetState(other.GetState());
    SetFormat(other.GetFormat());
    SetTextClr(other.GetTextClr());
    SetBackClr(other.GetBackClr());
    SetSelectedBackClr(other.GetSelectedBackClr());
    // GetFont falls back to the default cell's font. Passing that on would give this cell an own
    // font, so null is passed to keep it following the default.
    SetFont(other.IsDefaultFont() ? nullptr : other.GetFont());
    SetMargin(other.GetMargin());
}

// Must be kept in step with the initialisers in the class: a new owner value that is not reset
// here survives into the cell's next use. Bitmaps are let go, not deleted, because the cell does
// not own them.
void CGridCellBase::Reset()
{
    // Written directly, so an overridden SetState does not run.
    m_nState = 0;
    m_nMouseState = kMouseNormal;
    m_bCheckBox = FALSE;
    m_bCheckDisabled = FALSE;
    m_bHandCursor = FALSE;
    m_nMarkColour = kMarkNone;
    m_pCellBitmap = nullptr;
    m_bShowSelection = TRUE;
    m_bCellBitmapCentred = FALSE;
    m_pSideBitmap = nullptr;
    m_bSideBitmapFirst = true;
    m_pStateBitmap = nullptr;
    m_strTipText.Empty();
    m_nToggleValue = 0;
    m_pToggleStrip = nullptr;
    m_nToggleFrames = 0;
    m_bToggleVertical = TRUE;
    m_nToggleState = 0;
    m_bSplitText = FALSE;
    m_strSplitSeparator.Empty();
    m_clrSplitLeft = 0;
    m_clrSplitRight = 0;
    m_nSplitLeftFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    m_nSplitRightFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
}

BOOL CGridCellBase::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
    return pxr9::ui::GridCellPainter(*this, pDC, nRow, nCol, rect, bEraseBkgnd != FALSE).Paint() ? TRUE : FALSE;
}

BOOL CGridCellBase::GetTextRect(LPRECT pRect)
{
    if (const std::optional<CSize> image = pxr9::ui::GridCellPainter::ImageSize(*this)) {
        // With margin 3 and an image 16 wide, the left edge moves by 3 + 16 + 1 = 20. The right
        // edge stays.
        pRect->left += static_cast<int>(GetMargin()) + image->cx + 1;
    }
    return TRUE;
}

CSize CGridCellBase::GetTextExtent(LPCTSTR szText, CDC* pDC)
{
    CGridDefaultCell* pDefaultCell = GetDefaultCell();
    CGridCtrl* pGrid = GetGrid();
    CDC* pOwnDC = nullptr;
    // Borrows the grid's DC when the caller has none; it is released after measuring.
    if (pDC == nullptr && szText != nullptr && pGrid != nullptr && pGrid->GetSafeHwnd() != nullptr) {
        pOwnDC = pGrid->GetDC();
        pDC = pOwnDC;
    }
    // No borrowed DC can be left behind here: one is requested only when there is text, and if
    // that request fails there is nothing to release.
    if (pDC == nullptr || szText == nullptr) {
        return pDefaultCell != nullptr ? CSize(pDefaultCell->GetWidth(), pDefaultCell->GetHeight()) : CSize();
    }
    CFont* pOldFont = nullptr;
    // The text must be measured in the font it is drawn with. The old font goes back before the DC
    // is released or returned to the caller.
    if (CFont* pFont = GetFontObject(); pFont != nullptr) {
        pOldFont = pDC->SelectObject(pFont);
    }
    CSize size;
    const DWORD nFormat = GetFormat();
    const CString text(szText);
    if ((nFormat & DT_WORDBREAK) != 0 && (nFormat & DT_SINGLELINE) == 0) {
        int widest = 0;
        int start = 0;
        // The <= lets a last, empty line through and still ends: for "ab\ncd" start runs 0, 3, 6,
        // and 6 is past the length 5.
        while (start <= text.GetLength()) {
            int end = text.Find(L'\n', start);
            if (end < 0) {
                end = text.GetLength();
            }
            widest = std::max(widest, static_cast<int>(pDC->GetTextExtent(text.Mid(start, end - start)).cx));
            start = end + 1;
        }
        // As wide as the widest line plus one pixel, so the lines break just at their own
        // newlines. DT_CALCRECT then finds the height without drawing.
        CRect rect(0, 0, widest + 1, 0);
        pDC->DrawText(text, &rect, nFormat | DT_CALCRECT);
        size = rect.Size();
    } else {
        size = pDC->GetTextExtent(text);
    }
    if (pOldFont != nullptr) {
        pDC->SelectObject(pOldFont);
    }
    if (pOwnDC != nullptr) {
        pGrid->ReleaseDC(pOwnDC);
    }
    const int margin = static_cast<int>(GetMargin());
    size.cx += 2 * margin;
    // With margin 3, a text of 40 x 16 becomes 46 x 19, or 46 x 22 in a fixed row.
    size.cy += IsFixedRow() ? 2 * margin : margin;
    const LOGFONT* plf = GetFont();
    // The text was measured as if horizontal, so for a quarter turn width and height change
    // places: 46 x 19 with margin 3 becomes 19 wide and 46 + 12 = 58 high.
    if (plf != nullptr && (plf->lfEscapement == kVerticalEscapement || plf->lfEscapement == -kVerticalEscapement)) {
        return {size.cy, size.cx + 4 * margin};
    }
    return size;
}

CSize CGridCellBase::GetCellExtent(CDC* pDC)
{
    CSize size = GetTextExtent(GetText(), pDC);
    CSize imageSize(0, 0);
    const int margin = static_cast<int>(GetMargin());
    if (const std::optional<CSize> image = pxr9::ui::GridCellPainter::ImageSize(*this)) {
        // An empty text still measures two margins, so anything wider means there is text, which
        // needs a gap to the image. With margin 3 and an image 16 wide, 46 grows to 65 but an
        // empty 6 to 22.
        size.cx += size.cx > 2 * margin ? image->cx + margin : image->cx;
        imageSize.cy = image->cy + 2 * margin;
    }
    size.cx += 1;
    // The taller of text and image decides: a text height of 19 against 16 + 6 = 22 gives 23, and
    // 24 in a fixed cell.
    size.cy = std::max(size.cy, imageSize.cy) + 1;
    if (IsFixed()) {
        size.cx += 1;
        size.cy += 1;
    }
    return size;
}

BOOL CGridCellBase::Edit(int /*nRow*/, int /*nCol*/, CRect /*rect*/, CPoint /*point*/, UINT /*nID*/, UINT /*nChar*/,
                         UINT /*nSpinID*/)
{
    // The plain cell has no editor; cells that can be edited override this, as CGridCellCombo
    // does.
    return FALSE;
}

BOOL CGridCellBase::PrintCell(CDC* pDC, int /*nRow*/, int /*nCol*/, CRect rect)
{
    return pxr9::ui::GridCellPainter::Print(*this, pDC, rect) ? TRUE : FALSE;
}

void CGridCellBase::DrawMark(CDC* pDC, const RECT* pTextRect)
{
    if (pDC == nullptr || pTextRect == nullptr) {
        return;
    }
    if (m_nMarkColour < 0) {
        return;
    }
    CRect rect(*pTextRect);
    // Measures with the font now selected in the DC, which must be the one the text was drawn in;
    // Paint sees to that. With a text 40 wide starting at 10, the mark starts at 56.
    rect.left += pDC->GetTextExtent(CString(GetText())).cx + 6;
    // A long text can push the left edge past the right one; then there is no room and the mark is
    // left out.
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    COLORREF colour = RGB(255, 255, 255);
    switch (m_nMarkColour) {
    case kMarkGreen:
        // A COLORREF holds blue, green, red from high byte to low, so 0x0000FF is red and 0x00FFFF
        // yellow.
        colour = 0x00FF00;
        break;
    case kMarkRed:
        colour = 0x0000FF;
        break;
    case kMarkYellow:
        colour = 0x00FFFF;
        break;
    default:
        break;
    }
    // The DC's background colour is the fill behind the text: the mark stays readable on it.
    const COLORREF oldColour = pDC->SetTextColor(pxr9::foundation::ReadableOn(colour, pDC->GetBkColor()));
    pDC->DrawText(CString(L"#"), &rect, DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(oldColour);
}
