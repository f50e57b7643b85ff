/*
 * Turns a page's script calls, print requests and link clicks into actions of this window or a
 * message to its parent.
 */
#include "platform/browser/CjrlView.h"

#include "platform/core/Messages.h"

CCjrlView::CCjrlView()
{
    SetContextMenuMode(0);
    // A page's print request arrives as this command.
    MapCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
}

void CCjrlView::OnExternalCall(const CString& method)
{
    if (method == L"GetMoreNews")
        ShowMoreNews();
}

void CCjrlView::OnOpenLink(const std::string& address)
{
    CWnd* parent = GetParent();
    if (parent == nullptr || !address.starts_with("http"))
        return;
    pxr9::core::PostPayload(parent->GetSafeHwnd(), WM_VIEW_OPENURL, 0, std::make_unique<std::string>(address));
}
