/*
 * Feeds window messages to the two helpers a self-painted button relies on: m_mouse, which tracks
 * hover, and m_toolTip. Subclasses read the resulting state when they paint.
 */
#include "ui/skinned/HoverButton.h"

#include "ui/skinned/ButtonFace.h"

namespace pxr9::ui {

HoverButton::HoverButton(pxr9::gui::ButtonMouse::Options mouseOptions) : m_mouse(*this, mouseOptions)
{
    CreateButtonFont(m_font);
}

HoverButton::~HoverButton() = default;

bool HoverButton::CreateButton(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Creating the window again must not inherit a hover or press from the one before.
    m_mouse.Reset();
    if (!CWnd::Create(nullptr, caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd,
                      nID)) {
        return false;
    }
    Invalidate(FALSE);
    return true;
}

BOOL HoverButton::OnEraseBkgnd(CDC* pDC)
{
    // Reports the background as erased, which avoids a flash before the face is painted.
    return TRUE;
}

void HoverButton::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    Invalidate(FALSE);
}

BOOL HoverButton::SetToolTipText(const CString& text, int delayMs)
{
    return m_toolTip.Init(*this, text, delayMs) ? TRUE : FALSE;
}

BOOL HoverButton::PreTranslateMessage(MSG* pMsg)
{
    // The tip only observes the message; the base class still decides whether it is consumed.
    m_toolTip.Relay(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void HoverButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_mouse.OnMouseMove(point)) {
        // Entering: a tip that shows follows a text changed since.
        m_toolTip.RefreshText(*this);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void HoverButton::OnMouseLeave()
{
    m_mouse.OnMouseLeave();
    CWnd::OnMouseLeave();
}

} // namespace pxr9::ui
