/*
 * Encrypts text with an RSA public key read from a PEM file or taken from the key settings.
 * RsaPublicEncrypt splits long text into chunks and joins their blocks, while
 * RsaEncryptWithKeyFile makes a single block. The padding is random, so the same text encrypts
 * differently each time.
 */
#include "foundation/RsaCipher.h"

#include "foundation/KeySettings.h"
#include "foundation/OpenSslHandles.h"
#include "platform/core/FileBytes.h"

#include <openssl/rsa.h>

#include <algorithm>
#include <optional>

namespace {

using pxr9::foundation::detail::KeyContextPtr;
using pxr9::foundation::detail::KeyPtr;

// PKCS#1 v1.5 padding leaves 117 bytes of a 1024-bit block for the text.
constexpr std::size_t kMaxChunk = 117;

KeyPtr LoadKeyFile(const std::string& path)
{
    const std::optional<std::string> pem = pxr9::core::ReadFileBytes(CString(path));
    // Null when the file cannot be read, which callers test like a key that fails to parse.
    return pem ? pxr9::foundation::detail::ParsePublicKeyPem(*pem) : nullptr;
}

// One PKCS#1 v1.5 block of the key's size; empty when the encryption fails.
std::string EncryptBlock(EVP_PKEY* key, const char* data, std::size_t length)
{
    KeyContextPtr context(EVP_PKEY_CTX_new(key, nullptr));
    if (!context || EVP_PKEY_encrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1)
        return {};
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    std::size_t outLength = 0;
    // With a null output this call only reports the space needed.
    if (EVP_PKEY_encrypt(context.get(), nullptr, &outLength, in, length) != 1)
        return {};
    std::string block(outLength, '\0');
    if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(block.data()), &outLength, in, length) != 1)
        return {};
    block.resize(outLength);
    return block;
}

} // namespace

std::string RsaPublicEncrypt(const std::string& text, const char* keyFile)
{
    if (text.empty())
        return {};
    KeyPtr key = keyFile ? LoadKeyFile(keyFile) : nullptr;
    // Covers both a null path and a file that yields no key.
    if (!key)
        key = pxr9::foundation::detail::ParsePublicKeyPem(pxr9::foundation::KeySettings::RsaPublicKeyPem());
    if (!key)
        return {};

    // k nearly equal chunks, none longer than the padding allows; the last takes the rest.
    const std::size_t chunkCount = (text.size() + kMaxChunk - 1) / kMaxChunk;
    // For 250 bytes, 3 chunks of at most 84 are needed: 84, 84 and 82.
    const std::size_t chunkSize = (text.size() + chunkCount - 1) / chunkCount;
    std::string result;
    for (std::size_t at = 0; at < text.size(); at += chunkSize)
        result += EncryptBlock(key.get(), text.data() + at, std::min(chunkSize, text.size() - at));
    return result;
}

std::string RsaEncryptWithKeyFile(const std::string& keyFile, const std::string& text)
{
    if (keyFile.empty() || text.empty())
        return {};
    const KeyPtr key = LoadKeyFile(keyFile);
    if (!key)
        return {};
    // There is no splitting and no fallback key here: text too long for one padded block fails and
    // gives an empty result.
    return EncryptBlock(key.get(), text.data(), text.size());
}
