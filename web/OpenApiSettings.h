#pragma once
// The open API of the logged-in account's broker as the configuration names it: the addresses
// ([openApiLM] url of the client settings for the push services, [isBindBank] url for the
// bank-binding check, each on the domain in use), the account, its company and the signing key of
// config/keys.ini. UI thread (it reads the configuration).

#include "web/OpenApiClient.h"

#include <string>

namespace pxr9::web {

// The open API's base address; the push and bank-binding services lie below it.
[[nodiscard]] std::string OpenApiServiceUrl();
// The bank-binding check of the logged-in account at the [isBindBank] address, answered to `window`.
[[nodiscard]] OpenApiRequest LoginOpenApiRequest(HWND window);

} // namespace pxr9::web
