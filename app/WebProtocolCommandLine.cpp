/*
 * Turns a login link from the command line into the fields of the login window. ParseParam strips
 * the link's prefix, decrypts the query if needed, lets ReadParameters fill the fields and then
 * decides whether they suffice for a login. The fields outlive a call, so a later argument
 * overwrites only those it names.
 */
#include "app/WebProtocolCommandLine.h"

#include "foundation/AesDecryptor.h"
#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"

namespace pxr9::app {
namespace {

// A new secret parameter must be added here too, or the log lines would show its value.
constexpr const wchar_t* kSecretKeys[] = {L"pwd=", L"token="};

// The query with every "&amp;" turned into "&" after decryption.
CString DecryptQuery(const std::string& appKey, const CString& hex)
{
    const AesDecryptor decryptor(appKey);
    CString plain = AnsiToCString(AesDecryptHex(decryptor, hex.ToUtf8()));
    plain.Replace(L"&amp;", L"&");
    return plain;
}

// Matches the key only at the parameter's start and leaves the field alone otherwise. "token=a=b"
// gives "a=b", and "token=" empties the field.
bool TakeValue(const CString& parameter, const wchar_t* key, CString& field)
{
    const int keyLength = static_cast<int>(std::wcslen(key));
    if (parameter.Left(keyLength) != key)
        return false;
    field = parameter.Mid(keyLength);
    return true;
}

} // namespace

CWebProtocolCommandLineInfo::CWebProtocolCommandLineInfo(std::string appKey) : m_appKey(std::move(appKey)) {}

void CWebProtocolCommandLineInfo::ParseParam(const CString& param, bool flag, bool last)
{
    WriteRunLog(1, L"ParseParam...param=%s,flag=%d,last=%d", MaskLoginSecrets(param).GetString(), flag ? 1 : 0,
                last ? 1 : 0);
    if (param.IsEmpty())
        return;
    const CString prefix = kLoginLinkPrefix;
    if (param.Left(prefix.GetLength()) != prefix)
        return;
    WriteRunLog(1, L"ParseParam... bRgsLogin");
    bRgsLogin = 1;
    CString query = param.Mid(prefix.GetLength());
    query.TrimLeft(L'/');
    query.TrimLeft(L'?');
    // Hexadecimal digits hold no '&', so its absence marks encryption; a readable query with a
    // single parameter is therefore taken as encrypted too.
    const bool encrypted = query.Find(L'&') < 0;
    if (encrypted) {
        // The encrypted query opens with the key of config/keys.ini: only its length is logged.
        WriteRunLog(1, L"ParseParam... before decrypt src=<%d hex digits>", query.GetLength());
        query = DecryptQuery(m_appKey, query);
        WriteRunLog(1, L"ParseParam... after decrypt dst=%s", MaskLoginSecrets(query).GetString());
    }
    // ReadParameters writes straight into the member, so the old value is kept to undo a readable
    // password.
    const CString earlierPassword = m_strPwd;
    ReadParameters(query);
    if (!encrypted && m_strPwd != earlierPassword) {
        // A password in a readable link has passed through browsers and logs: it is not used.
        WriteRunLog(1, L"ParseParam... the plain password of the link is ignored");
        m_strPwd = earlierPassword;
    }
    // Replaces the provisional 1 set above: a readable link as the first argument ends with 0, as
    // its password was dropped.
    bRgsLogin = !m_strLoginName.IsEmpty() && !m_strPwd.IsEmpty() ? 1 : 0;
}

void CWebProtocolCommandLineInfo::ReadParameters(const CString& query)
{
    // No parameter without a '&', or when the query begins with one; reading stops at the first
    // empty parameter.
    if (query.Find(L'&') <= 0)
        return;
    int start = 0;
    while (start <= query.GetLength()) {
        int end = query.Find(L'&', start);
        if (end < 0)
            end = query.GetLength();
        const CString parameter = query.Mid(start, end - start);
        if (parameter.IsEmpty())
            break;
        // The first matching key ends the chain, unknown names are skipped, and a repeated name
        // keeps its last value.
        TakeValue(parameter, L"login_name=", m_strLoginName) || TakeValue(parameter, L"lang=", m_strLang) ||
            TakeValue(parameter, L"account_type=", m_strAccountType) || TakeValue(parameter, L"token=", m_strToken) ||
            TakeValue(parameter, L"pwd=", m_strPwd);
        start = end + 1;
    }
}

CString MaskLoginSecrets(const CString& text)
{
    CString masked = text;
    for (const wchar_t* key : kSecretKeys) {
        const int keyLength = static_cast<int>(std::wcslen(key));
        int at = masked.Find(key);
        while (at >= 0) {
            const int valueStart = at + keyLength;
            int valueEnd = masked.Find(L'&', valueStart);
            if (valueEnd < 0)
                valueEnd = masked.GetLength();
            masked = masked.Left(valueStart) + L"***" + masked.Mid(valueEnd);
            // The search resumes behind the three asterisks: "pwd=ab&token=c" becomes
            // "pwd=***&token=c" and goes on from index 7, so the loop ends.
            at = masked.Find(key, valueStart + 3);
        }
    }
    return masked;
}

} // namespace pxr9::app
