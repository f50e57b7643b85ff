/*
 * A child window drawn as a button, with one hover flag that mouse moves hand to TrackHover and a
 * mouse leave clears before repainting.
 */
#include "ui/HoverButton.h"

#include "ui/ButtonFace.h"

namespace pxr9::ui {

HoverButton::HoverButton()
{
    CreateButtonFont(m_font);
}

HoverButton::~HoverButton() = default;

bool HoverButton::CreateButton(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    m_hover = false;
    if (!CWnd::Create(nullptr, caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd,
                      nID)) {
        return false;
    }
    Invalidate(FALSE);
    return true;
}

BOOL HoverButton::OnEraseBkgnd(CDC* pDC)
{
    // Reporting the erase as done keeps the background from being cleared before each paint, which
    // would flicker.
    return TRUE;
}

void HoverButton::OnMouseMove(UINT nFlags, CPoint point)
{
    TrackHover(*this, m_hover, point);
    CWnd::OnMouseMove(nFlags, point);
}

void HoverButton::OnMouseLeave()
{
    m_hover = false;
    Invalidate(FALSE);
    CWnd::OnMouseLeave();
}

} // namespace pxr9::ui
