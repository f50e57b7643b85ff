/*
 * Forwards Navigate to Navigate2 and ends right-button messages by answering TRUE; other messages
 * go on to CHtmlView.
 */
#include "platform/browser/Explorer.h"

BOOL CExplorer::Navigate(LPCTSTR URL, const void* /*Flags*/, const void* /*TargetFrameName*/, const void* /*PostData*/,
                         const void* /*Headers*/)
{
    return Navigate2(URL);
}

BOOL CExplorer::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONUP) {
        return TRUE;
    }
    return CHtmlView::PreTranslateMessage(pMsg);
}
