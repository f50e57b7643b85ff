#pragma once
// CReportHtmlView: the page of the web report window (and the live room), which navigates itself.
// Every page opens through OpenUrl (local addresses have their doubled backslashes made single);
// a clicked web link opens in the same view when the page filter allows its address and otherwise
// goes to the desktop's browser (http and https only); other links are dropped. The filter also
// stops any navigation of the view (a page's own script or redirect included) to an address it
// refuses. No context menu. UI thread.

#include "platform/browser/QKHtmlView.h"

#include <functional>

class CReportHtmlView final : public CQKHtmlView
{
public:
    // True for an address the view may show.
    using PageFilter = std::function<bool(const CString& url)>;

    CReportHtmlView() { SetContextMenuMode(0); }

    // Unset: every address the browser layer allows.
    void SetPageFilter(PageFilter filter) { m_filter = std::move(filter); }
    // Opens the address in this view; FALSE when it is refused.
    BOOL OpenUrl(const CString& url);

protected:
    void OnOpenLink(const std::string& address) override;
    void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, BOOL* pbCancel) override;

private:
    [[nodiscard]] bool Allows(const CString& url) const { return !m_filter || m_filter(url); }

    PageFilter m_filter;
};

// The address with its doubled backslashes made single when it is local (a "file:///" address or a
// drive path); a web address unchanged.
[[nodiscard]] CString SingleBackslashes(const CString& url);
