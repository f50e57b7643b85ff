#pragma once
// Which addresses the web report window may show: https pages of the broker's configured hosts
// (scheme, host and port as the configuration names them) and local pages inside the program's
// own folder. Anything else (another host, plain http, an address with a user name, a local file
// elsewhere or a path that climbs out with "..") is not shown in the window. Plain logic.

#include "platform/core/CString.h"

#include <string>
#include <vector>

namespace pxr9::web {

class PageHosts final
{
public:
    // The configured addresses (their https origins are allowed; others are ignored) and the
    // program folder (ending with '/').
    PageHosts(const std::vector<CString>& configuredAddresses, const CString& programFolder);

    [[nodiscard]] bool IsAllowed(const CString& url) const;

private:
    std::vector<std::string> m_origins; // "host:port" in lower case, https only
    std::string m_folder;
};

// The "host:port" of an https address in lower case (port 443 when none is named); empty for any
// other address or one with a user part.
[[nodiscard]] std::string HttpsOrigin(const std::string& url);

} // namespace pxr9::web
