#include "web/OpenApiSettings.h"

#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/KeySettings.h"
#include "foundation/TextConvert.h"

#include <cwchar>

namespace pxr9::web {

std::string OpenApiServiceUrl()
{
    const foundation::IDomainServiceLink* domain = CConfig::GetInstance()->GetLinks().domainService;
    const CString openApi = CClientConfig::GetInstance()->GetOpenApiUrl();
    return CStringToAnsi(domain != nullptr ? domain->RewriteUrl(openApi) : openApi);
}

OpenApiRequest LoginOpenApiRequest(HWND window)
{
    const CConfig* config = CConfig::GetInstance();
    OpenApiRequest request;
    request.baseUrl = OpenApiServiceUrl() + "/open";
    request.companyId = static_cast<int>(std::wcstol(config->GetCompanyId().GetString(), nullptr, 10));
    request.login = CStringToAnsi(config->GetUserName());
    request.signKey = foundation::KeySettings::Read(L"open-sign-key");
    request.window = window;
    return request;
}

} // namespace pxr9::web
