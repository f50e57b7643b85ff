/*
 * Draws a button from a stacked state bitmap and a caption, and turns mouse events into a click.
 * The mouse handlers set the pressed and hover flags and invalidate the button on its screen;
 * OnPaint later reads the flags through StateBitmapRow to choose the row. Until OnCreate has
 * supplied the screen, a repaint request does nothing.
 */
#include "charts/intraday/PriceButton.h"

#include "charts/intraday/PanelColours.h"
#include "charts/intraday/PriceButtonStates.h"
#include "foundation/ConfigLook.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "ui/VirtualScreen.h"

namespace {

constexpr COLORREF kColourKey = RGB(255, 0, 255);

} // namespace

void CPriceButton::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_nWidth = width;
    m_nHeight = height;
    m_bPressed = 0;
    m_bHover = 0;
}

void CPriceButton::OnSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
}

void CPriceButton::LoadStateBitmap(UINT resourceId)
{
    // The old handle is freed first because loading attaches a new one to the same object.
    m_stateBitmap.DeleteObject();
    m_stateBitmap.LoadBitmap(resourceId);
}

void CPriceButton::OnPaint(int layerId, CDC* pDC)
{
    if (layerId != 0) {
        return;
    }
    if (m_stateBitmap.GetSafeHandle() != nullptr) {
        CDC memory;
        memory.CreateCompatibleDC(pDC);
        CBitmap* previous = memory.SelectObject(&m_stateBitmap);
        const int row = pxr9::intraday::StateBitmapRow(m_bPressed != 0, m_bHover != 0);
        // Source and target have the same size, so nothing is scaled and each row must be exactly
        // as tall as the button. At a height of 20, the pressed and hovered row 2 starts at y =
        // 40.
        pDC->TransparentBlt(0, 0, m_nWidth, m_nHeight, &memory, 0, row * m_nHeight, m_nWidth, m_nHeight, kColourKey);
        if (previous != nullptr) {
            // GDI lets a bitmap be selected into only one DC at a time, so it is released here for
            // the next paint.
            memory.SelectObject(previous);
        }
    }
    if (m_strText.IsEmpty()) {
        return;
    }
    const pxr9::foundation::ConfigLook& look = pxr9::foundation::CurrentLook();
    CFont font;
    font.CreateFontIndirect(&look.m_fonts.at(static_cast<std::size_t>(m_nFontSlot)));
    CFont* previousFont = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pxr9::intraday::ConfigColour(m_nColourSlot));
    CRect whole(0, 0, m_nWidth, m_nHeight);
    pDC->DrawText(m_strText, &whole, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font is local and must leave the DC before it is destroyed at the end of this method.
    pDC->SelectObject(previousFont);
}

BOOL CPriceButton::OnSetCursor(int, int)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return TRUE;
}

void CPriceButton::OnMouseEnter()
{
    m_bHover = 1;
    Repaint();
}

void CPriceButton::OnMouseLeave()
{
    m_bHover = 0;
    Repaint();
}

void CPriceButton::OnLButtonDown(int, int)
{
    m_bPressed = 1;
    Repaint();
}

void CPriceButton::OnLButtonUp(int x, int y)
{
    m_bPressed = 0;
    Repaint();
    // The handler runs last, when the flag is already cleared and the repaint requested, so the
    // button shows as released whatever the handler does.
    if (m_bHover != 0 && !IsLostMouseRelease(x, y) && m_pHandler != nullptr) {
        m_pHandler->OnPriceButtonClick(m_nId);
    }
}

void CPriceButton::Repaint()
{
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
    }
}
