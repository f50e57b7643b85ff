/*
 * Each function asks the configuration for its domain service on every call and keeps no copy of
 * the pointer. A null pointer selects the plain configured value.
 */
#include "foundation/DomainServiceLink.h"

#include "foundation/ClientConfig.h"
#include "foundation/Config.h"

namespace pxr9::foundation {
namespace {

const IDomainServiceLink* Domain()
{
    return CConfig::GetInstance()->GetLinks().domainService;
}

} // namespace

CString ConfiguredPageUrl(int page)
{
    const IDomainServiceLink* domain = Domain();
    return domain != nullptr ? domain->GetPageUrl(page) : CClientConfig::GetInstance()->GetWebUrl(page);
}

CString ConfiguredTradeHost(const CString& host)
{
    const IDomainServiceLink* domain = Domain();
    return domain != nullptr ? domain->RewriteTradeHost(host) : host;
}

CString ConfiguredReportUrl()
{
    // Read before the service is asked for, since it is both the input of the rewrite and the
    // fallback.
    const CString configured = CConfig::GetInstance()->GetReportRedirectUrl();
    const IDomainServiceLink* domain = Domain();
    return domain != nullptr ? domain->RewriteUrl(configured) : configured;
}

} // namespace pxr9::foundation
