/*
 * Shows one picture out of a strip according to the button's state and draws the window text over
 * it. SetImage stores the strip and its size; the mouse handlers feed m_mouse, from which
 * StateImage picks the index that OnPaint turns into an offset within the strip. A completed click
 * is posted to the parent.
 */
#include "ui/PngButton2.h"

#include "platform/gui/Font.h"
#include "platform/gui/PaintDC.h"
#include "ui/PngImage.h"

#include <algorithm>

BOOL CPngButton2::Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, pParentWnd, nID);
}

void CPngButton2::SetImage(const CString& path, int stateCount, int layout)
{
    m_path = path;
    // At least one state, because OnPaint divides by this count.
    m_stateCount = std::max(stateCount, 1);
    // A layout other than side by side counts as stacked.
    m_layout = layout == kSideBySide ? kSideBySide : kStacked;
    m_picture.DeleteObject();
    m_picture.LoadFromFile(path);
    m_imageSize = m_picture.GetSize();
    if (m_hWnd != nullptr) {
        Invalidate(TRUE);
    }
}

int CPngButton2::StateImage() const
{
    if (!IsWindowEnabled()) {
        // Being disabled outranks press and hover. A strip with fewer than four states shows its
        // normal picture instead.
        return m_stateCount >= 4 ? 3 : 0;
    }
    if (IsPressed()) {
        return 2;
    }
    return IsHover() ? 1 : 0;
}

BOOL CPngButton2::OnEraseBkgnd(CDC* pDC)
{
    return TRUE;
}

void CPngButton2::OnPaint()
{
    CPaintDC dc(this);
    const int state = StateImage();
    if (m_picture.GetSafeHandle() != nullptr) {
        if (m_layout == kStacked) {
            // A strip 80 pixels high with four states gives 20 each, so the pressed picture starts
            // at row 40.
            const int height = m_imageSize.cy / m_stateCount;
            DrawImageSourceRect(&dc, &m_picture, CRect(0, 0, m_imageSize.cx, height), state * height, m_imageSize.cx,
                                height);
        } else {
            const int width = m_imageSize.cx / m_stateCount;
            // The source rectangle starts at the state's column.
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            CBitmap* previous = memory.SelectObject(&m_picture);
            // A constant alpha of 255 leaves the blending to the picture's own alpha channel,
            // which Win32 expects to be premultiplied into the colours.
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            dc.AlphaBlend(0, 0, width, m_imageSize.cy, &memory, state * width, 0, width, m_imageSize.cy, blend);
            if (previous != nullptr) {
                // The picture must be out of the memory context before it can be selected again at
                // the next paint or deleted by SetImage.
                memory.SelectObject(previous);
            }
        }
    }
    pxr9::gui::PaintedCaption caption = GetPaintedCaption();
    if (caption.text.IsEmpty()) {
        return;
    }
    CFont* previousFont = caption.font != nullptr ? dc.SelectObject(caption.font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(IsWindowEnabled() ? m_crText : m_crTextDisabled);
    dc.DrawText(caption.text, &caption.box, caption.format);
    if (previousFont != nullptr) {
        dc.SelectObject(previousFont);
    }
}

pxr9::gui::PaintedCaption CPngButton2::GetPaintedCaption() const
{
    pxr9::gui::PaintedCaption caption;
    GetWindowText(caption.text);
    caption.font = m_pFont;
    GetClientRect(&caption.box);
    caption.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    return caption;
}

void CPngButton2::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_mouse.OnLButtonDown();
    CWnd::OnLButtonDown(nFlags, point);
}

void CPngButton2::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_mouse.OnLButtonUp(point) == pxr9::gui::ButtonMouse::Release::kClick) {
        if (CWnd* parent = GetParent()) {
            // Posted, not sent, so the parent acts only after this handler is done with the
            // window.
            parent->PostMessage(m_nClickMessage, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        }
    }
    CWnd::OnLButtonUp(nFlags, point);
}

BOOL CPngButton2::SetToolTipText(const CString& text, int delayMs)
{
    return m_toolTip.Init(*this, text, delayMs) ? TRUE : FALSE;
}

BOOL CPngButton2::PreTranslateMessage(MSG* pMsg)
{
    // Relayed before the base class sees the message, so the tool tip learns of it even if the
    // base class consumes it.
    m_toolTip.Relay(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CPngButton2::OnMouseMove(UINT nFlags, CPoint point)
{
    // While the button is hidden the move does not reach m_mouse.
    if (IsWindowVisible() && m_mouse.OnMouseMove(point)) {
        m_toolTip.RefreshText(*this);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CPngButton2::OnMouseLeave()
{
    m_mouse.OnMouseLeave();
    // Paints what is pending at once instead of waiting for the next WM_PAINT.
    UpdateWindow();
    CWnd::OnMouseLeave();
}
