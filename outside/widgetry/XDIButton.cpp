/*
 * Turns the parent's mouse messages into a button state and a click message. RelayEvent tracks the
 * press and the look, Draw picks the picture from that look, and SetRect has to come first, since
 * both work on the rectangle.
 */
#include "outside/widgetry/XDIButton.h"

#include "platform/gui/DC.h"
#include "platform/gui/Wnd.h"

namespace {

CPoint PointOf(LPARAM lParam)
{
    // Read as signed, so a point just left of the client area gives -1 and not 65535.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace

void CXDIButton::Create(CWnd* parent, UINT id)
{
    m_pParent = parent;
    m_id = id;
}

BOOL CXDIButton::SetImage(const CString& path, int stateCount)
{
    return m_image.SetImage(path, stateCount, CImageObj::kSideBySide, L"png");
}

void CXDIButton::SetToolTipInfo(const CString& text, int delay)
{
    m_toolTip = text;
    m_toolTipDelay = delay;
}

void CXDIButton::Draw(CDC* pDC) const
{
    if (pDC == nullptr || m_rect.IsRectEmpty()) {
        return;
    }
    // The picture's states: 0 normal, 1 hover, 2 pressed.
    const int picture = m_state == kPressed ? 2 : (m_state == kHover ? 1 : 0);
    m_image.DrawPng(pDC, m_rect, picture);
}

BOOL CXDIButton::RelayEvent(UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    const int before = m_state;
    switch (message) {
    case WM_MOUSEMOVE: {
        const bool inside = m_rect.PtInRect(PointOf(lParam)) != FALSE;
        // The press outlives a move outside, so coming back with the button held shows the pressed
        // look again.
        m_state = inside ? (m_pressed ? kPressed : kHover) : kNormal;
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        m_pressed = m_rect.PtInRect(PointOf(lParam)) != FALSE;
        if (m_pressed) {
            m_state = kPressed;
        }
        break;
    case WM_LBUTTONUP: {
        // Worked out before m_pressed is cleared; a press that began elsewhere is no click.
        const bool click = m_pressed && m_rect.PtInRect(PointOf(lParam)) != FALSE;
        m_pressed = false;
        m_state = click ? kHover : kNormal;
        if (click && m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr) {
            // Posted, so the parent handles the click after RelayEvent has returned.
            m_pParent->PostMessage(kClickMessage, m_id, 0);
        }
        break;
    }
    case WM_MOUSELEAVE:
        m_pressed = false;
        m_state = kNormal;
        break;
    default:
        break;
    }
    return m_state != before ? TRUE : FALSE;
}
