/*
 * Turns raw mouse messages into hover, press and click for a button that paints itself. A press
 * runs from OnLButtonDown to OnLButtonUp, and EndPress is the shared way out for release, cancel
 * and reset. The two flags are independent, so a press dragged outside may stay alive while hover
 * goes off.
 */
#include "platform/gui/ButtonMouse.h"

#include "platform/gui/Wnd.h"

namespace pxr9::gui {

ButtonMouse::ButtonMouse(CWnd& button) : ButtonMouse(button, Options{}) {}

ButtonMouse::ButtonMouse(CWnd& button, Options options) : m_button(button), m_options(options) {}

bool ButtonMouse::OnMouseMove(CPoint point)
{
    const bool inside = IsInside(point);
    if (m_pressed && !inside && m_options.exitCancelsPress) {
        EndPress();
    }
    if (inside && !m_hover) {
        if (m_options.hoverNeedsEnabled && !m_button.IsWindowEnabled()) {
            return false;
        }
        m_button.TrackMouseEvent(TME_LEAVE);
        SetHover(true);
        return true;
    }
    if (!inside && m_hover) {
        SetHover(false);
    }
    return false;
}

void ButtonMouse::OnMouseLeave()
{
    if (m_pressed && m_options.exitCancelsPress) {
        EndPress();
    }
    SetHover(false);
}

bool ButtonMouse::OnLButtonDown()
{
    if (!m_button.IsWindowEnabled()) {
        return false;
    }
    if (m_options.focusOnPress) {
        m_button.SetFocus();
    }
    m_pressed = true;
    // A press may arrive without a preceding move, so hover is set here as well.
    m_hover = true;
    m_button.Invalidate(FALSE);
    m_button.UpdateWindow();
    m_button.SetCapture();
    return true;
}

ButtonMouse::Release ButtonMouse::OnLButtonUp(CPoint point)
{
    if (!m_pressed) {
        return Release::kNone;
    }
    // Runs before the position is judged, so the capture is given back whatever the result.
    EndPress();
    if (!IsInside(point)) {
        SetHover(false); // released away from the button: the mouse is no longer over it
        return Release::kOutside;
    }
    return m_button.IsWindowEnabled() ? Release::kClick : Release::kOutside;
}

void ButtonMouse::Reset()
{
    if (m_pressed) {
        EndPress();
    }
    SetHover(false);
}

void ButtonMouse::SetHover(bool hover)
{
    if (m_hover != hover) {
        m_hover = hover;
        m_button.Invalidate(FALSE);
    }
}

void ButtonMouse::EndPress()
{
    m_pressed = false;
    // Another window may have taken the capture meanwhile; releasing it then would break that
    // window's drag.
    if (::GetCapture() == m_button.GetSafeHwnd()) {
        ReleaseCapture();
    }
    m_button.Invalidate(FALSE);
}

bool ButtonMouse::IsInside(CPoint point) const
{
    CRect client;
    m_button.GetClientRect(&client);
    return client.PtInRect(point) != FALSE;
}

} // namespace pxr9::gui
