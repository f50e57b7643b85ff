/*
 * Looks up each key by name in the ini file on every call, and rebuilds PEM text from the one-line
 * body that an ini value can hold.
 */
#include "foundation/KeySettings.h"

#include "foundation/RunLog.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"

namespace pxr9::foundation {

namespace {

constexpr std::size_t kPemLineLength = 64;

std::string WrapPem(const std::string& body)
{
    std::string pem = "-----BEGIN PUBLIC KEY-----\n";
    // The last line takes what is left: a body of 150 characters becomes lines of 64, 64 and 22.
    for (std::size_t at = 0; at < body.size(); at += kPemLineLength)
        pem += body.substr(at, kPemLineLength) + "\n";
    pem += "-----END PUBLIC KEY-----\n";
    return pem;
}

} // namespace

CString KeySettings::FilePath()
{
    return GetAppDir() + L"config/keys.ini";
}

std::string KeySettings::Read(const wchar_t* name)
{
    const CString value = pxr9::core::ReadProfileString(FilePath(), kSection, name);
    // The log line carries the key's name only, so no key material reaches the log.
    if (value.IsEmpty())
        WriteRunLog(1, L"KeySettings::Read missing key %s in config/keys.ini", name);
    return value.ToUtf8();
}

std::string KeySettings::DesKey()
{
    return Read(L"des-key");
}

std::string KeySettings::RsaPublicKeyPem()
{
    const std::string body = Read(L"rsa-public-key");
    // A missing key stays empty instead of becoming marker lines with nothing between them, so
    // callers can test for it.
    return body.empty() ? std::string() : WrapPem(body);
}

} // namespace pxr9::foundation
