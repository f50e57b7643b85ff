#include "ui/PngCheckBox.h"

#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"

int CPngCheckBox::StateImage() const
{
    if (!IsWindowEnabled()) {
        return 3;
    }
    return m_bChecked ? 1 : 0;
}

BOOL CPngCheckBox::OnEraseBkgnd(CDC* pDC)
{
    return CWnd::OnEraseBkgnd(pDC);
}

void CPngCheckBox::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    dc.FillSolidRect(&client, m_crBk);
    // The picture takes the whole box; a caption band lies over its lower part (the artwork leaves
    // room for it, and a checked picture frames picture and caption together).
    m_image.DrawPng(&dc, client, StateImage());
    CString caption;
    GetWindowText(caption);
    if (caption.IsEmpty()) {
        return;
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    CFont* previous = dc.SelectObject(m_pFont);
    const bool band = m_nTextTop >= 0 && m_nTextTop < client.Height();
    CRect box = band ? CRect(1, m_nTextTop, client.right - 1, m_nTextTop + kBandHeight) : client;
    dc.DrawText(caption, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SelectObject(previous);
}

void CPngCheckBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bChecked = !m_bChecked;
    m_mouse.OnLButtonDown();
    CWnd::OnLButtonDown(nFlags, point);
}

void CPngCheckBox::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
}
