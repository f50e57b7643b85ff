/*
 * Hashes the text exactly as given, so the caller must already have ordered the values and
 * appended the key.
 */
#include "web/RequestSign.h"

#include "foundation/KeySettings.h"
#include "foundation/Md5.h"

namespace pxr9::web {

std::string RequestSign(const std::string& signedText)
{
    unsigned char digest[kMd5DigestSize];
    Md5Digest(signedText.data(), signedText.size(), digest);
    return Md5DigestToHex(digest);
}

std::string SigningKey()
{
    return foundation::KeySettings::Read(L"open-sign-key");
}

} // namespace pxr9::web
