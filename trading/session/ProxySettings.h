#pragma once
// The proxy the gateway connects through, read before every connect (the proxy settings dialog's
// section "SetWeb", read by SetWebProxySettings).

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace pxr9::trading::session {

struct ProxySetting
{
    int kind = 0; // 0 none, 1 HTTP, 2 SOCKS5; anything else counts as none
    CString host;
    WORD port = 8080;
    CString user;
    CString password;
};

class IProxySettings
{
public:
    [[nodiscard]] virtual ProxySetting ReadProxySetting() const = 0;

protected:
    ~IProxySettings() = default;
};

} // namespace pxr9::trading::session
