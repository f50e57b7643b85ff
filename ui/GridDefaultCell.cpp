/*
 * Gives a default cell its font and the sizes that follow from it. The constructor passes the
 * stock GUI font to SetFont, which rebuilds the font object and measures the margin and default
 * size with it, so these change together.
 */
#include "ui/GridDefaultCell.h"

#include "platform/gui/DC.h"
#include "platform/gui/GdiObject.h"

CGridDefaultCell::CGridDefaultCell()
{
    m_nFormat = kStartFormat;
    LOGFONT messageFont{};
    if (::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &messageFont) != 0) {
        CGridDefaultCell::SetFont(&messageFont);
    }
}

CGridDefaultCell::~CGridDefaultCell() = default;

void CGridDefaultCell::SetFont(const LOGFONT* plf)
{
    if (plf == nullptr) {
        return;
    }
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(plf);
    CGridCell::SetFont(plf);

    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CFont* pOldFont = screen.SelectObject(&m_Font);
    m_nMargin = static_cast<UINT>(screen.GetTextExtent(CString(L" ")).cx);
    const CSize sample = screen.GetTextExtent(CString(L" XXXXXXXXXXXX "));
    m_Size = CSize(sample.cx, sample.cy * 3 / 2);
    // The old font goes back in because a font still selected into a DC can't be deleted.
    screen.SelectObject(pOldFont);
}

const LOGFONT* CGridDefaultCell::GetFont() const
{
    return m_plfFont.get();
}

CFont* CGridDefaultCell::GetFontObject() const
{
    return m_Font.GetSafeHandle() != nullptr ? &m_Font : nullptr;
}
