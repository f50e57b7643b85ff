/*
 * Default web pages for a program without web windows: addresses come from the configuration and
 * open in the desktop browser. Callers are expected to test an address with IsWebAddress before
 * handing it to OpenInBrowser, which passes it on unchecked here.
 */
#include "trading/session/WebPages.h"

#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/DomainServiceLink.h"
#include "platform/core/Profile.h"
#include "platform/gui/DesktopBrowser.h"

namespace pxr9::trading::session {

bool IsWebAddress(const CString& url)
{
    return gui::IsHttpAddress(url);
}

CString DesktopWebPages::GetPageUrl(int page) const
{
    return foundation::ConfiguredPageUrl(page);
}

CString DesktopWebPages::GetWebIndexUrl() const
{
    return RewriteUrl(core::ReadProfileString(foundation::AppConfigFile(L"qkclt.ini"), L"domain", L"web-index"));
}

CString DesktopWebPages::RewriteUrl(const CString& url) const
{
    // The domain service is optional; without a link the address is returned unchanged.
    const foundation::IDomainServiceLink* domain = CConfig::GetInstance()->GetLinks().domainService;
    return domain != nullptr ? domain->RewriteUrl(url) : url;
}

CString DesktopWebPages::GetRedirectReportUrl() const
{
    return foundation::ConfiguredReportUrl();
}

void DesktopWebPages::OpenInBrowser(const CString& url)
{
    gui::OpenWebAddress(url);
}

} // namespace pxr9::trading::session
