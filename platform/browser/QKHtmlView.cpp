/*
 * Adds to the plain browser view the handling of links, messages, context menu and print key that
 * the terminal's pages share. A clicked link takes two steps: OnLinkClick posts it to the view's
 * own window, then WindowProc takes it from the message and calls the virtual OnOpenLink, where a
 * derived view can decide otherwise.
 */
#include "platform/browser/QKHtmlView.h"

#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/gui/ControlLanguage.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MainWindow.h"
#include "platform/gui/VirtualKeys.h"

namespace {

// Shorter addresses than "https://x" are no web address.
constexpr std::size_t kShortestWebAddress = 8;

} // namespace

CString CalendarPageFile()
{
    return GetAppDir() + L"htmlpage/cjrl" + pxr9::gui::LocalPageSuffix() + L".html";
}

CQKHtmlView::CQKHtmlView()
{
    // Create must find the sink already enabled, so the constructor sets it.
    EnableClickSink();
}

int CQKHtmlView::CreateFromControl(UINT nID, CWnd* pParent)
{
    CWnd* placeholder = pParent != nullptr ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
    if (placeholder == nullptr)
        return 0;
    CRect place;
    placeholder->GetWindowRect(&place);
    pParent->ScreenToClient(&place);
    // The rectangle has to be read before this; afterwards the id is free for the view created
    // below.
    placeholder->DestroyWindow();
    m_bViewMode = 0;
    if (!Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, place, pParent, nID))
        return 0;
    return 1;
}

void CQKHtmlView::SetContextMenuMode(int mode)
{
    m_nContextMenuMode = mode;
    ShowContextMenu(mode != 0);
}

void CQKHtmlView::OnOpenLink(const std::string& address)
{
    if (m_bOpenLinksInBrowser != 0 && address.size() >= kShortestWebAddress && address.starts_with("http"))
        OnOpenLinkOutside(CString(address));
}

int CQKHtmlView::OnShowMessage(const CString& text, UINT type)
{
    return ShowPageMessage(text, m_strTitle, type);
}

void CQKHtmlView::ShowMoreNews()
{
    if (AfxGetMainWnd() == nullptr)
        return;
    ++m_nPageCounter;
    Navigate2(CalendarPageFile());
}

void CQKHtmlView::OnLinkClick(LPCTSTR href)
{
    pxr9::core::PostPayload(GetSafeHwnd(), WM_VIEW_OPENURL, 0, std::make_unique<std::string>(CString(href).ToUtf8()));
}

LRESULT CQKHtmlView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_VIEW_OPENURL)
        return CHtmlView::WindowProc(message, wParam, lParam);
    // Taking the payload makes this block its owner; a null one is ignored.
    if (const std::unique_ptr<std::string> address = pxr9::core::TakePayload<std::string>(lParam))
        OnOpenLink(*address);
    return 0;
}

BOOL CQKHtmlView::PreTranslateMessage(MSG* pMsg)
{
    // The key is swallowed only when a handler takes the print command; otherwise the base view
    // gets it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'P' && GetKeyState(VK_CONTROL) < 0 &&
        OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, nullptr, nullptr))
        return TRUE;
    return CHtmlView::PreTranslateMessage(pMsg);
}
