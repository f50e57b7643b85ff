/*
 * Hashes the text with OpenSSL's MD5 and writes each digest byte as two lower-case hex digits, so
 * 16 bytes become 32 characters.
 */
#include "sim/lib/WebSign.h"

#include <openssl/evp.h>

#include <cstdio>

namespace pxr9::sim {

std::string Md5Hex(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

} // namespace pxr9::sim
