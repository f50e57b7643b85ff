/*
 * Lets OpenSSL encode the bytes into a narrow buffer and widens the characters one by one into the
 * caller's buffer.
 */
#include "foundation/Base64.h"

#include <openssl/evp.h>

#include <string>

int Base64Encode(const unsigned char* data, int length, wchar_t* out)
{
    if (!data || length < 0)
        return -1;
    // Adding 2 rounds up to whole groups of three: 4 bytes give 4 * (6 / 3) = 8.
    const int encodedLength = 4 * ((length + 2) / 3);
    if (!out)
        return encodedLength;
    std::string encoded(static_cast<std::size_t>(encodedLength) + 1, '\0'); // EVP_EncodeBlock adds a zero
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), data, length);
    for (int at = 0; at < encodedLength; ++at)
        out[at] = static_cast<wchar_t>(static_cast<unsigned char>(encoded[static_cast<std::size_t>(at)]));
    return encodedLength;
}
