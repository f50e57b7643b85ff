/*
 * Creates and fills the preview band, at an opacity of 50 out of 255, and remembers the frame that
 * CDragWnd::Reposition places both bands by.
 */
#include "workspace/DragShadowWnd.h"

#include "platform/gui/PaintDC.h"

BOOL CDragShadowWnd::CreateBand(CWnd* frame)
{
    m_pFrame = frame;
    if (!CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 200, 200), frame, 0))
        return FALSE;
    ModifyStyleEx(0, WS_EX_LAYERED);
    SetLayeredWindowAttributes(0, kAlpha, LWA_ALPHA);
    return TRUE;
}

void CDragShadowWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kColour);
}
