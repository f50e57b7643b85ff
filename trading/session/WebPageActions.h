#pragma once
// The web pages the trading module opens for other windows: the pages of the trading dialog's
// report windows by code, the web index, and the customer-centre pages (deposit, withdrawal,
// password, profile, friends, coupons, live room) at the end of the report window's sign-on,
// signed with its register data. Only http and https addresses reach the browser. UI thread.

#include "platform/core/CString.h"
#include "trading/session/WebPages.h"

#include <functional>
#include <string>

namespace pxr9::trading::session {

class WebPageActions final
{
public:
    // Reports a usage event (category, action, value, label).
    using UsageReporter =
        std::function<void(const std::string&, const std::string&, const std::string&, const std::string&)>;

    WebPageActions(IWebPages& web, UsageReporter report) : m_web(web), m_report(std::move(report)) {}

    // A page of the report windows by its code (see the .cpp for the codes).
    void OpenWebPage(int code);
    // The domain service's web index, when one is configured.
    void OpenWebIndexUrl();
    // The first report window's page of kind 0: the trade record.
    void OpenTradeRecord() { m_web.OpenNewsPage(kReportFirst, 0); }
    // The customer-centre page of a sign-on code (101 deposit, 201 withdrawal, ... 801 live room)
    // signed on with the configuration's register data, in the program's web window; without
    // register data the report address, in the desktop's browser. The report window calls it when
    // the sign-on a menu caption started (OpenCustomerPageByCaption) has registered.
    void OpenPortalPage(int code);
    // The page of a menu caption; unknown captions open nothing.
    void OpenCustomerPageByCaption(const CString& caption);
    // The positions panel's trade record in its own report window (shown again while it holds it).
    void OpenPanelTradeRecord() { m_web.OpenPanelTradeRecord(); }
    // The message centre's page of the id.
    void ShowNoticePage(int pageId) { m_web.ShowMessageCenter(pageId); }
    // The web windows that float with the trade windows.
    void SetWebWindowsTopMost(bool on) { m_web.SetWebWindowsTopMost(on); }
    // The address OpenPortalPage opens (no register data: the report address itself).
    [[nodiscard]] CString PortalPageUrl(int code) const;

private:
    void OpenSigned(const CString& url, bool carriesToken);
    void OpenPageUrl(int page);
    // Opens a web address in the desktop's browser; for none (no page configured) the trader is told.
    void Open(const CString& url);

    IWebPages& m_web;
    UsageReporter m_report;
};

} // namespace pxr9::trading::session
