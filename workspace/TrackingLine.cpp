/*
 * Uses one small child window as the drag marker: Track creates it on first use, then moves and
 * raises it, and Hide keeps it for the next drag.
 */
#include "workspace/TrackingLine.h"

#include "workspace/WorkspaceColors.h"

#include "platform/gui/PaintDC.h"

void CTrackingLine::Track(CWnd& host, const CRect& span, int position, bool sideBySide)
{
    // Three pixels centred on the position: 100 covers pixels 99 to 101.
    const CRect line = sideBySide ? CRect(position - 1, span.top, position - 1 + kThickness, span.bottom)
                                  : CRect(span.left, position - 1, span.right, position - 1 + kThickness);
    if (GetSafeHwnd() == nullptr && !Create(nullptr, nullptr, WS_CHILD, line, &host, 0xFFFF))
        return;
    MoveWindow(&line);
    // The window is created without WS_VISIBLE, so this call also shows it.
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CTrackingLine::Hide()
{
    if (GetSafeHwnd() != nullptr)
        ShowWindow(SW_HIDE);
}

void CTrackingLine::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, pxr9::workspace::GetWorkspaceColor(pxr9::workspace::WorkspaceColor::ActiveFrame));
}
