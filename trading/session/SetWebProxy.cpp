/*
 * Keeps the proxy settings in one section of the server-list file and turns them into the setting
 * a connect uses. Reading and saving both ask the configuration for the file path on every call
 * and hold nothing in between, so a read follows whatever file is current. The password is sealed
 * on its way out and opened on its way in under one owner name, which both directions must share.
 */
#include "trading/session/SetWebProxy.h"

#include "foundation/Config.h"
#include "foundation/RememberedPasswords.h"
#include "platform/core/Profile.h"

namespace pxr9::trading::session {
namespace {

constexpr const wchar_t* kSection = L"SetWeb";
// The name the proxy password is sealed under (no account is named so).
constexpr const wchar_t* kPasswordOwner = L"SetWeb proxy";
constexpr int kTextLimit = 260;
constexpr int kDefaultPort = 8080;

CString SettingsFile()
{
    return CConfig::GetInstance()->GetServerIniPath();
}

CString Limited(const CString& text)
{
    return text.GetLength() > kTextLimit ? text.Left(kTextLimit) : text;
}

bool IsSealed(const CString& field)
{
    return field.Left(5) == L"key1:" || field.Left(7) == L"secret:";
}

// A sealed field that does not open gives an empty password, so the sealed text itself is never
// passed on as if it were the password.
CString OpenPassword(const CString& field)
{
    if (field.IsEmpty() || !IsSealed(field))
        return field; // empty, or the clear text of an older file
    const auto opened = foundation::OpenRememberedPassword(kPasswordOwner, field);
    return opened ? opened->password : CString();
}

} // namespace

ProxySetting SetWebProxySettings::ReadProxySetting() const
{
    const CString file = SettingsFile();
    ProxySetting setting;
    setting.kind = core::ReadProfileInt(file, kSection, L"nType", 0);
    setting.host = Limited(core::ReadProfileString(file, kSection, L"Addr", kDefaultProxyAddress));
    // The mask keeps the low 16 bits, so the result fits a WORD: 65537 becomes 1 and -1 becomes
    // 65535.
    setting.port = static_cast<WORD>(core::ReadProfileInt(file, kSection, L"Port", kDefaultPort) & 0xFFFF);
    setting.user = Limited(core::ReadProfileString(file, kSection, L"Name", CString()));
    setting.password = Limited(OpenPassword(core::ReadProfileString(file, kSection, L"Password", CString())));
    return setting;
}

bool SetWebProxySettings::Save(const SetWebFields& fields)
{
    const CString file = SettingsFile();
    CString number;
    bool written = true;
    number.Format(L"%d", fields.mode);
    // The results are joined with &= and not &&, so a failed write does not keep the later keys
    // from being written.
    written &= core::WriteProfileString(file, kSection, L"nWebType", number);
    number.Format(L"%d", fields.kind);
    written &= core::WriteProfileString(file, kSection, L"nType", number);
    written &= core::WriteProfileString(file, kSection, L"Addr", fields.address);
    written &= core::WriteProfileString(file, kSection, L"Port", fields.port);
    written &= core::WriteProfileString(file, kSection, L"Name", fields.user);
    const CString sealed =
        fields.password.IsEmpty() ? CString() : foundation::SealRememberedPassword(kPasswordOwner, fields.password);
    // A password that cannot be sealed is not kept rather than kept in the clear.
    written &= core::WriteProfileString(file, kSection, L"Password", sealed);
    // An empty password is a valid save, but a password that gave no sealed text makes the result
    // false even when all the writes succeeded.
    return written && (fields.password.IsEmpty() || !sealed.IsEmpty());
}

} // namespace pxr9::trading::session
