/*
 * Paints the whole control in one pass: background, state picture, caption and, for a disabled
 * window, a translucent layer over all of it. OnPaint reads the enabled state afresh, so OnEnable
 * only has to ask for a repaint.
 */
#include "ui/MySkinCheckBox.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"

void CMySkinCheckBox::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    dc.FillSolidRect(&client, m_crBk);
    CBrush frame(m_crBk);
    dc.FrameRect(&client, &frame);
    dc.SetBkMode(TRANSPARENT);
    CRect text = client;
    const int image = m_bChecked ? 1 : 0;
    if (m_bImageLeft) {
        // Centres a height of 18, then moves 2 down: a client height of 24 gives y = 5.
        DrawStateImage(dc, image, 2, (client.Height() - 18) / 2 + 2);
        text.left = 19;
    } else {
        text.right = client.Width() - 14;
        DrawStateImage(dc, image, client.Width() - 12, 2);
    }
    CString caption;
    GetWindowText(caption);
    CFont* previous = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
    dc.SetTextColor(m_crText);
    dc.DrawText(caption, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (previous != nullptr) {
        dc.SelectObject(previous);
    }
    if (!IsWindowEnabled()) {
        VeilWithBackground(dc, client);
    }
}

void CMySkinCheckBox::OnEnable(BOOL bEnable)
{
    CSkinCheckBox::OnEnable(bEnable);
    Invalidate(FALSE);
}

void CMySkinCheckBox::VeilWithBackground(CDC& dc, const CRect& client) const
{
    CDC veil;
    veil.CreateCompatibleDC(&dc);
    CBitmap colour;
    // Made compatible with `dc`, because a new memory DC such as `veil` starts out monochrome. One
    // pixel is enough, as AlphaBlend stretches it over the client area.
    colour.CreateCompatibleBitmap(&dc, 1, 1);
    CBitmap* previous = veil.SelectObject(&colour);
    veil.FillSolidRect(0, 0, 1, 1, m_crBk);
    // 150 of 255 lets the background colour make up about 59% of the result.
    const BLENDFUNCTION half{AC_SRC_OVER, 0, 150, 0};
    dc.AlphaBlend(0, 0, client.Width(), client.Height(), &veil, 0, 0, 1, 1, half);
    if (previous != nullptr) {
        // A bitmap cannot be deleted while selected, and `colour` is destroyed before `veil`.
        veil.SelectObject(previous);
    }
}
