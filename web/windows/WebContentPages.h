#pragma once
// WebContentPages: the web pages the trading dialog opens, with the notice dialogs of the web
// content: the message centre (ShowMessageCenter), the latest notices fetched at every login and
// the pop-up of pushed notices (Popups), whose button opens a notice's page in the message centre.
// The live room shows the live schedule's programmes; its schedule is fetched at every login.
// The web report windows (the trading dialog's three and the positions panel's, made on first use) show the news pages,
// the trade record and the pages signed on with a token. The other pages open as the desktop pages do. The notice
// dialogs are made at the first login or the first showing of the message centre; the push-message client is made for
// the logged-in account (and made again when the account or its settings change). UI thread only.

#include "trading/session/WebPages.h"
#include "web/LiveListDownload.h"
#include "web/PushSystem.h"
#include "web/windows/DlgReportHtml.h"
#include "web/windows/NoticeDialogTable.h"
#include "web/windows/LiveRoomWindow.h"
#include "web/windows/NoticePopups.h"

#include <array>
#include <memory>
#include <optional>

namespace pxr9::web {

// The push requests' signing key: the bootstrap client settings' [issListKey] "url", else the
// built-in open-API key of config/keys.ini.
[[nodiscard]] std::string PushSignKey();
// The push-message client's settings of the logged-in account: the open-API address with the
// current domain, the login, the company, the signing key, the application key of config/keys.ini
// and the display time zone.
[[nodiscard]] PushSettings CurrentPushSettings();

class WebContentPages final : public trading::session::IWebPages
{
public:
    WebContentPages();
    ~WebContentPages();
    WebContentPages(const WebContentPages&) = delete;
    WebContentPages& operator=(const WebContentPages&) = delete;

    // Code 0: the trade record after the sign-on; a portal code: the sign-on, then its portal page.
    void OpenSignOnPage(trading::session::ReportWindow window, int pageCode) override;
    void OpenNewsPage(trading::session::ReportWindow window, int pageCode) override
    {
        Report(window).OpenNewsPage(pageCode);
    }
    void OpenPanelTradeRecord() override { Report(trading::session::kReportPanel).ShowTradeRecord(); }
    // The window at its start size on the busy page.
    void OpenDefaultPage(trading::session::ReportWindow window) override { Report(window).OpenNewsPage(kReportNone); }
    [[nodiscard]] bool CanReloadFirstNews() const override;
    void ReloadFirstNews() override { Report(trading::session::kReportFirst).RefreshPage(); }
    // Hides the latest-notices dialog.
    void ClearWebMessages() override;
    void CloseSessionWindows() override;
    void ShowMessageCenter(int pageId) override;
    void RequestLatestNotices() override;
    // Fetches the live-room schedule into the program folder's "livelist" and tells the dialog.
    void RequestLiveList(HWND dialog) override;
    // The notice dialogs and the report windows take the new language.
    void RefreshLanguage() override;
    // The report windows made so far and the live room, once shown.
    void SetWebWindowsTopMost(bool on) override;
    [[nodiscard]] CString GetPageUrl(int page) const override { return m_desktop.GetPageUrl(page); }
    [[nodiscard]] CString GetWebIndexUrl() const override { return m_desktop.GetWebIndexUrl(); }
    [[nodiscard]] CString GetRedirectReportUrl() const override { return m_desktop.GetRedirectReportUrl(); }
    [[nodiscard]] CString RewriteUrl(const CString& url) const override { return m_desktop.RewriteUrl(url); }
    void OpenInBrowser(const CString& url) override { m_desktop.OpenInBrowser(url); }
    // In the first report window, under the window's title.
    void OpenSignedPage(const CString& url) override;

    // A web report window, made and created (hidden) on first use.
    [[nodiscard]] CDlgReportHtml& Report(trading::session::ReportWindow window);

    // The notice dialogs, made on first use.
    [[nodiscard]] NoticeDialogs& Dialogs();
    // Where the trading session's pushed notices show.
    [[nodiscard]] NoticePopups& Popups() { return m_popups; }
    // Where the trading session's live schedule shows its programmes.
    [[nodiscard]] LiveRoomWindow& LiveRoom() { return m_liveRoom; }

private:
    [[nodiscard]] CPushSystem* PushClient();
    // Places a report window above every other window while the mini mode asks for it (windows 1
    // and 2), else not.
    void PlaceReport(trading::session::ReportWindow window);

    trading::session::DesktopWebPages m_desktop;
    std::unique_ptr<CPushSystem> m_push;
    std::optional<PushSettings> m_pushSettings;
    std::unique_ptr<NoticeDialogs> m_dialogs;
    std::array<std::unique_ptr<CDlgReportHtml>, 4> m_reports; // by ReportWindow
    // The mini mode keeps report windows 1 and 2 and the live room above every other window.
    bool m_webWindowsTopMost = false;
    NoticePopups m_popups;
    LiveRoomWindow m_liveRoom;
    LiveListDownload m_liveList;
};

} // namespace pxr9::web
