#pragma once
// CReportHtmlView: the page of the web report window (and the live room), which navigates itself.
// Every page opens through OpenUrl (local addresses have their doubled backslashes made single);
// a clicked web link opens in the same view when the page filter and the browser layer allow its
// address (a plain http address never loads in the view) and otherwise goes to the desktop's
// browser (http and https only); other links are dropped. The filter also
// stops any navigation of the view (a page's own script or redirect included) to an address it
// refuses. A page that could not be loaded is reported to the window (SetFailureHandler), which
// shows its failure page in the view (ShowFailurePage): what failed and a link that tries again.
// No context menu. UI thread.

#include "platform/browser/QKHtmlView.h"

#include <functional>

class CReportHtmlView final : public CQKHtmlView
{
public:
    // True for an address the view may show.
    using PageFilter = std::function<bool(const CString& url)>;
    // A page that could not be loaded: its address, the engine's error code and text, and whether
    // its certificate was refused.
    using FailureHandler = std::function<void(const CString& url, int error, const CString& text, bool certificate)>;

    CReportHtmlView();

    // Creates the view, which opens the calendar page file first.
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    [[nodiscard]] int PageCounter() const { return m_nPageCounter; }

    // Unset: every address the browser layer allows.
    void SetPageFilter(PageFilter filter) { m_filter = std::move(filter); }
    // Opens the address in this view; FALSE when it is refused.
    BOOL OpenUrl(const CString& url);
    void SetFailureHandler(FailureHandler handler) { m_failureHandler = std::move(handler); }
    // Shows the local failure page `pageUrl`; a link clicked on it calls `retry` (once the view
    // shows another page, its links are links again).
    BOOL ShowFailurePage(const CString& pageUrl, std::function<void()> retry);
    // True while the failure page is the page shown (or being opened).
    [[nodiscard]] bool ShowsFailurePage() const;

protected:
    void OnOpenLink(const std::string& address) override;
    void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, BOOL* pbCancel) override;
    void OnNavigateError(LPCTSTR lpszURL, int nError, const CString& strError, BOOL bCertificate) override;
    // GetMoreNews shows more news (ShowMoreNews); ClickItem does nothing.
    void OnExternalCall(const CString& method) override;

private:
    [[nodiscard]] bool Allows(const CString& url) const { return !m_filter || m_filter(url); }

    PageFilter m_filter;
    FailureHandler m_failureHandler;
    // The failure page shown last (its address without the query) and what its link does.
    CString m_failurePage;
    std::function<void()> m_retry;
};

// The address with its doubled backslashes made single when it is local (a "file:///" address or a
// drive path); a web address unchanged.
[[nodiscard]] CString SingleBackslashes(const CString& url);
