/*
 * Paints a check box as a state picture with a caption beside it, and flips the state when a click
 * completes. OnPaint and GetPaintedCaption both take the caption's place from CaptionBox and share
 * one format, so the reported layout matches the drawn one. The mouse handlers pass each press and
 * release to m_mouse, which decides what counts as a click.
 */
#include "outside/plinthkit/SkinCheckBox.h"

#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/PaintDC.h"

namespace {
constexpr int kTextGap = 4;
constexpr UINT kCaptionFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
} // namespace

BOOL CSkinCheckBox::Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT message, BOOL flag)
{
    m_nMsg = message;
    return CWnd::Create(nullptr, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParentWnd, nID);
}

void CSkinCheckBox::DrawStateImage(CDC& dc, int index, int x, int y) const
{
    // An index past the end of the list draws nothing, so a list holding only the unchecked
    // picture shows none once the box is checked.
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
    DrawStateImage(dc, m_bChecked ? 1 : 0, m_bImageLeft ? 0 : client.right - imageWidth, imageTop);
    CRect text = CaptionBox(client);
    CString caption;
    GetWindowText(caption);
    // Without an owner's font the DC keeps the one it has; GetPaintedCaption then reports a null
    // font.
    CFont* previous = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    dc.DrawText(caption, &text, kCaptionFormat);
    if (previous != nullptr) {
        dc.SelectObject(previous);
    }
}

CRect CSkinCheckBox::CaptionBox(const CRect& client) const
{
    const int imageWidth = m_pImageList != nullptr ? m_pImageList->GetImageSize().cx : 0;
    CRect text = client;
    // With a picture 14 wide in a client 150 wide, the caption spans 18 to 150 beside a left
    // picture and 0 to 132 beside a right one. The gap stays even without an image list.
    if (m_bImageLeft)
        text.left = imageWidth + kTextGap;
    else
        text.right -= imageWidth + kTextGap;
    return text;
}

pxr9::gui::PaintedCaption CSkinCheckBox::GetPaintedCaption() const
{
    pxr9::gui::PaintedCaption caption;
    GetWindowText(caption.text);
    caption.font = m_pFont;
    CRect client;
    GetClientRect(&client);
    caption.box = CaptionBox(client);
    caption.format = kCaptionFormat;
    return caption;
}

void CSkinCheckBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_mouse.OnLButtonDown();
    CWnd::OnLButtonDown(nFlags, point);
}

void CSkinCheckBox::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_mouse.OnLButtonUp(point) == pxr9::gui::ButtonMouse::Release::kClick) {
        // Flipped before the message is posted, so the parent finds the new state in m_bChecked
        // when it handles the click.
        m_bChecked = !m_bChecked;
        Invalidate(FALSE);
        if (CWnd* parent = GetParent(); parent != nullptr && m_nMsg != 0) {
            parent->PostMessage(m_nMsg, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        }
    }
    CWnd::OnLButtonUp(nFlags, point);
}
