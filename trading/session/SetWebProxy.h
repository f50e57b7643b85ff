#pragma once
// The proxy the gateway connections go through: section "SetWeb" of the current environment's
// server-list file (the configuration's server-list path). The proxy settings dialog writes it
// and every connect reads it. Keys: "nWebType" (the dialog's mode), "nType" (0 no proxy, 1 HTTP,
// 2 SOCKS5), "Addr", "Port", "Name" and "Password". The password is never written in the clear:
// it is sealed as the remembered passwords are (foundation/RememberedPasswords.h); a clear text
// that an older file holds is still read and is sealed at the next save. UI thread.

#include "trading/session/ProxySettings.h"

namespace pxr9::trading::session {

// The address used when the file names none (only a proxy kind other than 0 uses it).
inline constexpr const wchar_t* kDefaultProxyAddress = L"127.0.0.1";

// What the dialog saves: the texts of its fields as the user left them.
struct SetWebFields
{
    int mode = 1;  // 1 own settings (the only mode the dialog offers)
    int kind = -1; // the type list's selection; -1 none
    CString address;
    CString port;
    CString user;
    CString password;
};

class SetWebProxySettings final : public IProxySettings
{
public:
    [[nodiscard]] ProxySetting ReadProxySetting() const override;

    // Writes every field into the section, in the dialog's order; false when a write failed.
    static bool Save(const SetWebFields& fields);
};

} // namespace pxr9::trading::session
