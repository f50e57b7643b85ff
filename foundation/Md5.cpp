/*
 * Computes digests with OpenSSL and renders them as text; the wide-string variant converts to ANSI
 * bytes, hashes those and widens the result.
 */
#include "foundation/Md5.h"

#include "foundation/HexText.h"
#include "foundation/TextConvert.h"

#include <openssl/evp.h>

#include <cstdio>

void Md5Digest(const void* data, std::size_t length, unsigned char digest[kMd5DigestSize])
{
    unsigned int digestLength = 0;
    EVP_Digest(data, length, digest, &digestLength, EVP_md5(), nullptr);
}

std::string Md5DigestToHex(const unsigned char digest[kMd5DigestSize])
{
    return pxr9::foundation::detail::BytesToHex(std::string_view(reinterpret_cast<const char*>(digest), kMd5DigestSize),
                                                pxr9::foundation::detail::HexCase::Lower);
}

void Md5Hex(const void* data, std::size_t length, char* out)
{
    unsigned char digest[kMd5DigestSize];
    Md5Digest(data, length, digest);
    for (int index = 0; index < kMd5DigestSize; ++index) {
        char decimal[4];
        // At most three digits and the zero fill the buffer, and only the first two digits are
        // kept: 200 and 209 both give "20", so the digest cannot be recovered from this text.
        std::snprintf(decimal, sizeof decimal, "%02d", digest[index]);
        out[2 * index] = decimal[0];
        out[2 * index + 1] = decimal[1];
    }
    out[2 * kMd5DigestSize] = '\0';
}

CString Md5HexW(const CString& text)
{
    // The digest depends on the bytes hashed, so another encoding of the same text would give a
    // different result for non-ASCII characters.
    const std::string ansi = CStringToAnsi(text);
    char hex[kMd5HexBufferSize];
    Md5Hex(ansi.data(), ansi.size(), hex);
    return CString(hex);
}
