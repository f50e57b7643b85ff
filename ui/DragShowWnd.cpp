/*
 * Moves the picture of a dragged cell with the mouse, leaving the threshold test to Advance in the
 * base class. SetWindowRect must come before the drag, since each move uses its stored size again.
 */
#include "ui/DragShowWnd.h"

void CDragShowWnd::SetWindowRect(const RECT& screenRect)
{
    m_rcPicture = screenRect;
    SetWindowPos(&wndTopMost, m_rcPicture.left, m_rcPicture.top, m_rcPicture.Width(), m_rcPicture.Height(),
                 SWP_HIDEWINDOW);
}

bool CDragShowWnd::OnDragMove(CPoint screenPoint)
{
    switch (Advance(screenPoint)) {
    case DragStep::NotArmed:
    case DragStep::BelowThreshold:
        return false;
    // Nothing is shown yet; the next move places the window.
    case DragStep::Started:
        return true;
    case DragStep::Following:
        SetWindowPos(&wndTopMost, screenPoint.x - m_ptGrab.x, screenPoint.y - m_ptGrab.y, m_rcPicture.Width(),
                     m_rcPicture.Height(), SWP_SHOWWINDOW);
        return true;
    }
    return false;
}

void CDragShowWnd::Hide()
{
    ShowWindow(SW_HIDE);
    ResetDrag();
}
