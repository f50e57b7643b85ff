#pragma once
// The part of the terminal's configuration (CConfig) that names the current login: the account,
// the environment (real or demo) and the company, with the company's folders. Code that needs
// nothing else of the configuration reads it through CurrentLogin().

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace pxr9::foundation {

class ConfigLogin
{
public:
    [[nodiscard]] CString GetUserName() const { return m_strUserName; }
    [[nodiscard]] CString GetCompanyId() const { return m_strCompanyId; }
    [[nodiscard]] bool IsDemo() const { return m_byEnvironment == 1; }

    // Folders of the current company id (company/<id>/; paths with '/').
    [[nodiscard]] CString GetCompanyPath() const;
    [[nodiscard]] CString GetCompanyConfigDir() const;
    [[nodiscard]] CString GetEnvConfigDir() const;
    [[nodiscard]] CString GetServerIniPath() const;

    CString m_strUserName;    // current login account
    BYTE m_byEnvironment = 0; // 0 real, 1 demo

protected:
    ConfigLogin() = default;
    ~ConfigLogin() = default;
    ConfigLogin(const ConfigLogin&) = delete;
    ConfigLogin& operator=(const ConfigLogin&) = delete;

    CString m_strCompanyId = L"0";
};

// The configuration's login part.
[[nodiscard]] ConfigLogin& CurrentLogin();

} // namespace pxr9::foundation
