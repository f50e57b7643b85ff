#pragma once
// The web content the trading dialog opens: the three web report windows and the message centre of
// the web-content module, the domain service's configured pages and addresses, and the desktop
// browser. The web-content and login modules plug their implementation in; the default has no
// windows and no pages, and opens addresses in the desktop browser. UI thread.
//
// Callers hand OpenInBrowser only http and https addresses (IsWebAddress); nothing else is opened.

#include "platform/core/CString.h"

namespace pxr9::trading::session {

// The trading dialog's three web report windows and the positions panel's.
enum ReportWindow : int
{
    kReportFirst = 0,
    kReportSecond = 1,
    kReportThird = 2,
    kReportPanel = 3,
};

class IWebPages
{
public:
    // Opens the page through the web sign-on page builder (GenerateUrl) in the report window.
    virtual void OpenSignOnPage(ReportWindow window, int pageCode) = 0;
    // Opens a news page in the report window.
    virtual void OpenNewsPage(ReportWindow window, int pageCode) = 0;
    // The positions panel's report window: the trade record through the sign-on, or only the window
    // again while it shows the logged-in account's trade record.
    virtual void OpenPanelTradeRecord() {}
    // Marks the report window and opens its default page.
    virtual void OpenDefaultPage(ReportWindow window) = 0;
    // The first report window: visible with its loading flag clear (it may reload its news page).
    [[nodiscard]] virtual bool CanReloadFirstNews() const = 0;
    virtual void ReloadFirstNews() = 0;
    // Resets the first report window when it shows a page and hides the message centre's notices.
    virtual void ClearWebMessages() = 0;
    // The session ended (a reset, a forced logout): the report windows forget their pages and hide,
    // and the live room hides, so no page of the account before stays on the screen.
    virtual void CloseSessionWindows() {}
    // The message centre page of the id (when the dialog holds a notice window).
    virtual void ShowMessageCenter(int pageId) = 0;
    // At every login, after the message reply files were deleted: the latest notices are fetched.
    virtual void RequestLatestNotices() {}
    // At every login: the live-room schedule is fetched, and WM_LIVE_LIST told to the dialog.
    virtual void RequestLiveList(HWND /*dialog*/) {}
    // After a language change: the notice windows take the new language.
    virtual void RefreshLanguage() {}
    // The trade windows float above other windows or stop to: the first and second report windows
    // and the live room follow, the third report window never floats.
    virtual void SetWebWindowsTopMost(bool /*on*/) {}

    // The domain service: a configured page (language dependent, rewritten) by its number, the web
    // index, the report redirect with the current domain, and any address rewritten.
    [[nodiscard]] virtual CString GetPageUrl(int page) const = 0;
    [[nodiscard]] virtual CString GetWebIndexUrl() const = 0;
    [[nodiscard]] virtual CString GetRedirectReportUrl() const = 0;
    [[nodiscard]] virtual CString RewriteUrl(const CString& url) const = 0;

    // Opens the address in the desktop browser.
    virtual void OpenInBrowser(const CString& url) = 0;
    // Shows an address that carries a sign-on token in the program's own web report window; without
    // windows nothing opens (the desktop's browser would show the token).
    virtual void OpenSignedPage(const CString& /*url*/) {}

protected:
    ~IWebPages() = default;
};

// True for an http or https address; the only addresses the trading dialog opens.
[[nodiscard]] bool IsWebAddress(const CString& url);

class DesktopWebPages final : public IWebPages
{
public:
    void OpenSignOnPage(ReportWindow, int) override {}
    void OpenNewsPage(ReportWindow, int) override {}
    void OpenDefaultPage(ReportWindow) override {}
    [[nodiscard]] bool CanReloadFirstNews() const override { return false; }
    void ReloadFirstNews() override {}
    void ClearWebMessages() override {}
    void ShowMessageCenter(int) override {}
    // Through the domain service the configuration links (the page as configured without one).
    [[nodiscard]] CString GetPageUrl(int page) const override;
    [[nodiscard]] CString GetWebIndexUrl() const override;
    [[nodiscard]] CString GetRedirectReportUrl() const override;
    // Through the domain service the configuration links (the address as it is without one).
    [[nodiscard]] CString RewriteUrl(const CString& url) const override;
    void OpenInBrowser(const CString& url) override;
};

} // namespace pxr9::trading::session
