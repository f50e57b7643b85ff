#pragma once
// The terminal's URL scheme "qkpxr9": a web page starts the terminal with a login link
//     qkpxr9://rgs[/...][?...]<query>
// whose query is plain ("login_name=...&pwd=...&lang=...&account_type=...&token=...") or the
// hexadecimal AES-128 (ECB) encryption of such a query under the application key. The parser reads
// one command-line argument at a time; a link that carries a login name and a password is a usable
// login link (bRgsLogin). Only an encrypted query may carry the password: the "pwd" of a plain
// query is ignored. A link only fills the login window; the user starts the login. The password and the token never
// reach the run log: the lines that show a link mask their values.

#include "platform/core/CString.h"

#include <string>

namespace pxr9::app {

inline constexpr const wchar_t* kUrlScheme = L"qkpxr9";
inline constexpr const wchar_t* kLoginLinkPrefix = L"qkpxr9://rgs";

class CWebProtocolCommandLineInfo
{
public:
    // The 16-byte application key of encrypted links (config/keys.ini "app-key"; an empty key
    // decrypts nothing).
    explicit CWebProtocolCommandLineInfo(std::string appKey);

    // One command-line argument (flag and last as the class library passes them).
    void ParseParam(const CString& param, bool flag, bool last);

    CString m_strPwd;
    CString m_strLoginName;
    CString m_strLang = L"zh_CN";
    CString m_strAccountType = L"real";
    CString m_strToken;
    int bRgsLogin = 0;

private:
    void ReadParameters(const CString& query);

    std::string m_appKey;
};

// The text with the values of "pwd=" and "token=" replaced by "***" (up to the next '&').
[[nodiscard]] CString MaskLoginSecrets(const CString& text);

} // namespace pxr9::app
