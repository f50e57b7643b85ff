/*
 * Shows a cell's full text in a small window when the cell is too narrow for it. Show stores the
 * text, font and colours, measures the text and opens the window only on overflow; OnPaint draws
 * from the stored values. TipFont selects the same font for both, so the measured width matches
 * the drawn text.
 */
#include "ui/GridTitleTip.h"

#include "platform/gui/ClientDC.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintDC.h"

namespace {

// Selects the tip's font into the DC for the lifetime of the object.
class TipFont final
{
public:
    TipFont(CDC& dc, const std::optional<LOGFONT>& font, CWnd* pParent) : m_dc(dc)
    {
        CFont* pFont = pParent != nullptr ? pParent->GetFont() : nullptr;
        if (font) {
            m_temporary.CreateFontIndirect(&*font);
            pFont = &m_temporary;
        }
        if (pFont != nullptr) {
            m_pOld = m_dc.SelectObject(pFont);
        }
    }
    ~TipFont()
    {
        if (m_pOld != nullptr) {
            // Runs before m_temporary is destroyed, so the font is out of the DC when it is
            // deleted.
            m_dc.SelectObject(m_pOld);
        }
    }
    TipFont(const TipFont&) = delete;
    TipFont& operator=(const TipFont&) = delete;

private:
    CDC& m_dc;
    CFont m_temporary;
    CFont* m_pOld = nullptr;
};

} // namespace

void CTitleTip::Show(CRect rectTitle, LPCTSTR lpszTitleText, int /*xoffset*/, LPRECT lpHoverRect,
                     const LOGFONT* lpLogFont, COLORREF crTextClr, COLORREF crBackClr)
{
    CWnd* pParent = GetParentWindow();
    if (!IsCreated() && !Create(pParent)) {
        return;
    }
    // A tip already on screen is left as it is, so it must be hidden before it can show another
    // text.
    if (rectTitle.IsRectEmpty() || IsWindowVisible()) {
        return;
    }
    CRect hover = lpHoverRect != nullptr ? CRect(*lpHoverRect) : rectTitle;
    hover.right += 1;
    hover.bottom += 1;
    if (pParent != nullptr) {
        pParent->ClientToScreen(&hover);
    }
    ScreenToClient(&hover);
    SetHoverRect(hover);
    if (CWnd::GetFocus() == nullptr) {
        return;
    }
    if (pParent != nullptr) {
        pParent->ClientToScreen(&rectTitle);
    }
    m_strShown = CString(L" ") + (lpszTitleText != nullptr ? lpszTitleText : L"") + L" ";
    // Copied, so that painting does not depend on the caller's pointer.
    m_font = lpLogFont != nullptr ? std::optional<LOGFONT>(*lpLogFont) : std::nullopt;
    m_crText = crTextClr;
    m_crBack = crBackClr;
    CClientDC dc(this);
    int width = 0;
    {
        const TipFont font(dc, m_font, pParent);
        width = dc.GetTextExtent(m_strShown).cx;
    }
    // A cell from 100 to 180 holds a width of 80, and 81 opens the tip; the added spaces count.
    if (rectTitle.left + width <= rectTitle.right) {
        return;
    }
    SetWindowPos(&wndTopMost, rectTitle.left, rectTitle.top, width, rectTitle.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
    UpdateWindow();
    // With the capture the tip also gets mouse moves over the thread's other windows.
    SetCapture();
}

void CTitleTip::OnPaint()
{
    CPaintDC dc(this);
    if (m_crBack != CLR_DEFAULT) {
        CRect clip;
        dc.GetClipBox(&clip);
        dc.FillSolidRect(&clip, m_crBack);
    }
    if (m_crText != CLR_DEFAULT) {
        dc.SetTextColor(m_crText);
    }
    dc.SetBkMode(TRANSPARENT);
    // Declared after dc and so destroyed before it, while the DC can still take its old font back.
    const TipFont font(dc, m_font, GetParentWindow());
    dc.TextOut(0, 0, m_strShown);
}
