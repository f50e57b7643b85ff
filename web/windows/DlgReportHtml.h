#pragma once
// CDlgReportHtml: the web report window, a skinned pop-up that shows one web page: the account's
// trade record (through the web single sign-on), the instant news, the live commentary, the
// economic calendar, the market commentary or the videos. The program's web pages own three of
// them for the trading dialog and one for the positions panel; closing only hides a window and
// parks it on the busy page.
//
// The sign-on (GenerateUrl) runs as a chain of requests on the window's one web task (CHttpTask) (see
// web/ReportSignOn.h): the login API, the register step, then the trade-record page in this window,
// or, for a portal code, the portal page the links open. The session values go to the
// configuration (CConfig::SetWebSid, SetWebToken, SetWebRegisterData) for the other web clients.
// Replies come back to the window in memory (WM_DOWNLOAD_DONE): no reply file is written, so no
// session id or token lands on the disk; the secrets travel in request bodies, and only the final
// page address (handed to the embedded browser, which shows no address) carries the register data.
//
// A page is shown only when it comes from the broker's configured https hosts or the program's own
// folder; other links go to the desktop's browser. A page that has no address, that the window
// refuses (not one of those hosts), cannot be loaded or whose certificate is refused, and a sign-on
// that does not succeed (of the trade record or of a portal page), leave the failure page in the
// window (web/ReportFailurePage.h) in place of the busy page: what failed and a link that opens the
// kind again; so does a web page still loading after 30 s. UI thread only.

#include "foundation/HttpTask.h"
#include "platform/browser/ReportHtmlView.h"
#include "ui/BaseSkinDialog.h"
#include "web/ReportFailurePage.h"
#include "web/WebLoginSession.h"

#include <functional>
#include <memory>

namespace pxr9::web {

// What the window takes from the rest of the program.
struct ReportWindowLinks
{
    // The sign-on's account, password, language, key file and login-API address.
    std::function<WebSessionSettings()> signOn;
    // A configured page by its address id (the domain service's page, with the current domain).
    std::function<CString(int page)> pageUrl;
    // The report service's address.
    std::function<CString()> reportUrl;
    // After the register step of a portal code: the portal page of that code.
    std::function<void(int code)> openPortalPage;
    // The desktop's browser (the calendar when the client settings want it there).
    std::function<void(const CString& url)> openInBrowser;

    // The program's: the configuration, the domain service and the trading session's pages.
    [[nodiscard]] static ReportWindowLinks FromProgram(std::function<void(int code)> openPortalPage);
};

// The page kinds of the window.
enum ReportPageKind : int
{
    kReportTradeRecord = 0,
    kReportNone = 1,
    kReportInstantNews = 2,
    kReportLiveCommentary = 3,
    kReportCalendar = 4,
    kReportCommentary = 5,
    kReportVideo = 6,
    kReportSignedPage = 7, // a customer-centre or portal page behind the web sign-on
};

// Where a point of the window's client area (of the size) sizes it: the 10 x 10 corners and the
// 1-pixel edges answer the sizing codes (HTTOPLEFT ... HTBOTTOM), everything else HTNOWHERE.
[[nodiscard]] LRESULT ReportSizingHit(CPoint point, CSize client);

class CDlgReportHtml final : public IBaseSkinDialog
{
public:
    static constexpr UINT kTemplateId = 493;
    static constexpr UINT kPageId = 4057;
    // The smallest size the user can give the window.
    static constexpr CSize kMinimumSize{300, 200};

    explicit CDlgReportHtml(ReportWindowLinks links);
    ~CDlgReportHtml() override;
    CDlgReportHtml(const CDlgReportHtml&) = delete;
    CDlgReportHtml& operator=(const CDlgReportHtml&) = delete;

    BOOL OnInitDialog() override;

    // Opens a page of the kind and shows the window (some kinds only when the settings allow).
    void OpenNewsPage(int kind);
    // Reloads the current kind's page after a language change (a signed page only while shown); a
    // busy or calendar page on show is shown in the new language.
    void RefreshPage();
    // The positions panel's trade record: while this window shows the logged-in account's trade
    // record, only the window comes back; otherwise it opens through the sign-on (kind 0).
    void ShowTradeRecord();
    // Starts the sign-on with the code (0: the trade record; a multiple of 100: a portal page);
    // the result comes later. Returns an empty text.
    CString GenerateUrl(int code);
    // Shows an address that carries a sign-on token (a customer-centre or portal page) in this
    // window as the signed page kind, titled in the current language; nothing when the address is
    // not one of the broker's pages. The page's retry and a language change open it again: a portal
    // page through a new sign-on of its code, any other by its address.
    void ShowSignedPage(const CString& url);
    // Forgets the page (the next opening signs on again), parks on the busy page and hides.
    void ResetPage();

    [[nodiscard]] int PageKind() const { return m_nPageKind; }
    // True from a sign-on request until its reply was handled (the chain's next request, if any,
    // sets it again).
    [[nodiscard]] bool IsSigningOn() const { return m_bSigningOn; }
    [[nodiscard]] bool IsTradeRecordShown() const { return m_bTradeRecordShown; }
    [[nodiscard]] CReportHtmlView& View() { return m_view; }
    // The address the window last opened in its view (empty before the first).
    [[nodiscard]] const CString& LastOpened() const { return m_lastOpened; }
    // The picture file of the icon the window shows (empty before the first).
    [[nodiscard]] const CString& ShownIcon() const { return m_shownIcon; }

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnSignOnReply(WPARAM outcome, LPARAM result);
    void OnLoginReply(int code, std::string_view reply);
    void OnRegisterReply(int code, std::string_view reply);
    void OpenTradeRecordPage();
    void Post(const std::string& url, const std::string& body, int code);
    void OpenPage(const CString& url);
    void OpenBusyPage();
    // A busy or calendar page on show is in the language chosen before: it is opened again in the
    // interface language.
    void ReshowLocalPage();
    // Opens the page, or shows the failure page when the settings name no address for it.
    void OpenOrTellNoAddress(const CString& url);
    // Shows the failure page for the page kind shown; its link opens the kind again.
    void ShowFailure(PageFailure failure, const CString& detail);
    // Opens the page kind again (the failure page's link).
    void Reopen(int kind);
    // Opens the signed page again: a new sign-on of its portal code, else its address.
    void ReopenSignedPage();
    void OnPageFailed(const CString& url, int error, const CString& text, bool certificate);
    // A step of the sign-on with the code did not succeed, for the reason's text.
    void OnSignOnFailed(int code, UINT reasonText);
    void SetTitleText(UINT textId);
    // Gives the window the icon of the picture file, when there is one.
    void SetIcon(const CString& pictureFile);
    void ShowKind(int kind);
    [[nodiscard]] bool IsAllowedPage(const CString& url) const;
    [[nodiscard]] CString BusyPage() const;

    ReportWindowLinks m_links;
    CReportHtmlView m_view;
    int m_nPageKind = -1;
    std::unique_ptr<CHttpTask> m_pWebTask; // made on first use, for every request of the window
    bool m_bTradeRecordShown = false;
    CString m_tradeRecordAccount; // whose trade record the window shows while m_bTradeRecordShown
    bool m_bSigningOn = false;
    WebSessionSettings m_signOn; // of the chain running now
    CString m_lastOpened;
    // The signed page: the portal code whose sign-on brought it (0: none) and its address.
    int m_portalCode = 0;
    int m_signedCode = 0;
    CString m_signedUrl;
    // The icons' picture files: the report's (always), the news' and the calendar's (when set).
    CString m_reportIcon;
    CString m_newsIcon;
    CString m_calendarIcon;
    CString m_shownIcon;
};

} // namespace pxr9::web
