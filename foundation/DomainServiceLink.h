#pragma once
// What the configuration asks of the domain service (DomainService of the login subsystem): the
// configured source domain of an address replaced by the currently selected domain, the configured
// web pages rewritten so, and the host names of the trade and market servers with the list's
// replacement pairs applied.

#include "platform/core/CString.h"

namespace pxr9::foundation {

class IDomainServiceLink
{
public:
    [[nodiscard]] virtual CString RewriteUrl(const CString& url) const = 0;
    // The configured page of the id (CClientConfig::GetWebUrl, 1 to 24), rewritten.
    [[nodiscard]] virtual CString GetPageUrl(int page) const = 0;
    [[nodiscard]] virtual CString RewriteTradeHost(const CString& host) const = 0;
    [[nodiscard]] virtual CString RewriteMarketHost(const CString& host) const = 0;

protected:
    ~IDomainServiceLink() = default;
};

// The same through the configuration's domain service; without one, the page address as
// configured and the host unchanged.
[[nodiscard]] CString ConfiguredPageUrl(int page);
[[nodiscard]] CString ConfiguredTradeHost(const CString& host);
// The environment's report address ([NEWS] redirectReport) on the selected domain: the trade
// record and the customer pages move with it when the configured domain does not answer.
[[nodiscard]] CString ConfiguredReportUrl();

} // namespace pxr9::foundation
