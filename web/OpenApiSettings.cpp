/*
 * Builds the base address of the open API and the filled-in bank-binding request from the client
 * settings, the account configuration and the key file; both addresses go through OnDomainInUse,
 * and nothing is sent here.
 */
#include "web/OpenApiSettings.h"

#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/KeySettings.h"
#include "foundation/TextConvert.h"

#include <cwchar>

namespace pxr9::web {

namespace {

// A client-settings address on the web domain in use.
std::string OnDomainInUse(const CString& address)
{
    // Without a domain service the configured address is used unchanged.
    const foundation::IDomainServiceLink* domain = CConfig::GetInstance()->GetLinks().domainService;
    return CStringToAnsi(domain != nullptr ? domain->RewriteUrl(address) : address);
}

} // namespace

std::string OpenApiServiceUrl()
{
    return OnDomainInUse(CClientConfig::GetInstance()->GetOpenApiUrl());
}

OpenApiRequest LoginOpenApiRequest(HWND window)
{
    const CConfig* config = CConfig::GetInstance();
    OpenApiRequest request;
    request.baseUrl = OnDomainInUse(CClientConfig::GetInstance()->GetBindBankUrl());
    // wcstol gives 0 for a text that does not begin with a number and stops at the first
    // non-digit: "12ab" gives 12.
    request.companyId = static_cast<int>(std::wcstol(config->GetCompanyId().GetString(), nullptr, 10));
    request.login = CStringToAnsi(config->GetUserName());
    request.signKey = foundation::KeySettings::Read(L"open-sign-key");
    request.window = window;
    return request;
}

} // namespace pxr9::web
