#include "outside/plinthkit/SkinCheckBox.h"

#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/PaintDC.h"

namespace {
constexpr int kTextGap = 4;
} // namespace

BOOL CSkinCheckBox::Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT message, BOOL flag)
{
    m_nMsg = message;
    return CWnd::Create(nullptr, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParentWnd, nID);
}

void CSkinCheckBox::DrawStateImage(CDC& dc, int index, int x, int y) const
{
    if (m_pImageList != nullptr && index < m_pImageList->GetImageCount()) {
        m_pImageList->Draw(&dc, index, CPoint(x, y), ILD_TRANSPARENT);
    }
}

BOOL CSkinCheckBox::OnEraseBkgnd(CDC* pDC)
{
    return TRUE;
}

void CSkinCheckBox::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_crBk);
    const CSize image = m_pImageList != nullptr ? m_pImageList->GetImageSize() : CSize();
    const int imageWidth = image.cx;
    const int imageHeight = image.cy;
    const int imageTop = (client.Height() - imageHeight) / 2;
    CRect text = client;
    if (m_bImageLeft) {
        DrawStateImage(dc, m_bChecked ? 1 : 0, 0, imageTop);
        text.left = imageWidth + kTextGap;
    } else {
        DrawStateImage(dc, m_bChecked ? 1 : 0, client.right - imageWidth, imageTop);
        text.right -= imageWidth + kTextGap;
    }
    CString caption;
    GetWindowText(caption);
    CFont* previous = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    dc.DrawText(caption, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (previous != nullptr) {
        dc.SelectObject(previous);
    }
}

void CSkinCheckBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_mouse.OnLButtonDown();
    CWnd::OnLButtonDown(nFlags, point);
}

void CSkinCheckBox::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_mouse.OnLButtonUp(point) == pxr9::gui::ButtonMouse::Release::kClick) {
        m_bChecked = !m_bChecked;
        Invalidate(FALSE);
        if (CWnd* parent = GetParent(); parent != nullptr && m_nMsg != 0) {
            parent->PostMessage(m_nMsg, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        }
    }
    CWnd::OnLButtonUp(nFlags, point);
}
