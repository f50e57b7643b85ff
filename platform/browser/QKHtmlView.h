#pragma once
// CQKHtmlView: the view of every embedded page of the terminal (the web report window, the live room,
// the hot-key help page). Over the plain browser view it decides the context menu (none or the
// browser's), shows a page's alerts and confirms in the terminal's message dialog under the
// view's own caption, and takes the user's link clicks from the page: the click sink posts each
// clicked address to the view as WM_VIEW_OPENURL, and the view hands it to OnOpenLink, which
// opens it in the desktop's browser when the switch says so (http and https only). Derived views
// decide otherwise. It is created as a child view or in place of a dialog's placeholder control.
// UI thread.

#include "platform/browser/HtmlView.h"

#include <functional>
#include <string>

// A link the user clicked in a page: posted by the view's click sink to the view, and by a view
// that hands links on to its parent. lParam: the address, a pxr9::core payload std::string (UTF-8;
// take it with TakePayload<std::string>), freed by the message when it is never delivered;
// wParam 0.
inline constexpr UINT WM_VIEW_OPENURL = 9880;

// The calendar page file of the interface language: htmlpage/cjrl.html in the program folder, or
// its traditional or English form (cjrl_tr.html, cjrl_en.html; LocalPageSuffix).
[[nodiscard]] CString CalendarPageFile();

class CQKHtmlView : public CHtmlView
{
public:
    CQKHtmlView();

    // Creates the view in place of the parent's control `nID`: the control's place, the same id,
    // the placeholder destroyed. 0 when there is no such control or the view could not be created.
    int CreateFromControl(UINT nID, CWnd* pParent);

    // 0: no context menu; 1: the browser's own.
    void SetContextMenuMode(int mode);

    // Caption of every message box a page raises.
    CString m_strTitle = L"QK_View";
    // 1: a view in a frame; 0: created over a dialog's placeholder.
    int m_bViewMode = 1;
    // 1: clicked web links open in the desktop's browser.
    int m_bOpenLinksInBrowser = 0;

protected:
    // A link the user clicked (the address as the page wrote it): with the switch on, a web address
    // goes to OnOpenLinkOutside (the desktop's browser).
    virtual void OnOpenLink(const std::string& address);
    int OnShowMessage(const CString& text, UINT type) override;
    void OnLinkClick(LPCTSTR href) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Ctrl+P in the page is the view's print command, where the view has one (the browser's own
    // key).
    BOOL PreTranslateMessage(MSG* pMsg) override;

    [[nodiscard]] int ContextMenuMode() const { return m_nContextMenuMode; }
    // The page scripts' GetMoreNews of the report and calendar views: while the program has its main
    // window, the page counter goes up and the view shows the calendar page file again.
    void ShowMoreNews();

    // Raised by ShowMoreNews; 1 at creation.
    int m_nPageCounter = 1;

private:
    int m_nContextMenuMode = 1;
};
