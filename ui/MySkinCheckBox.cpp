#include "ui/MySkinCheckBox.h"

#include "platform/gui/Brush.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintDC.h"
#include "ui/MemDCLy.h"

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
}
