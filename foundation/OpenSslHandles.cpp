/*
 * Shared OpenSSL steps for the cipher helpers: a one-shot cipher run, provider loading and public
 * key parsing. Failures come back as false or null, without an exception of their own.
 */
#include "foundation/OpenSslHandles.h"

#include <openssl/pem.h>
#include <openssl/provider.h>

namespace pxr9::foundation::detail {

bool RunCipher(EVP_CIPHER_CTX* context, const std::string& input, std::string& output)
{
    // Padding can make the output longer than the input, so there is room for one extra block: 16
    // bytes under padded DES become 24, and the resize below trims the rest.
    std::string result(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(result.data());
    if (EVP_CipherUpdate(context, out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return false;
    // The final step appends after the bytes already written; when decrypting with padding, it is
    // also where bad padding is detected.
    if (EVP_CipherFinal_ex(context, out + written, &finalWritten) != 1)
        return false;
    result.resize(static_cast<std::size_t>(written + finalWritten));
    // Assigned only on success, so a failed run leaves the caller's output unchanged; the separate
    // buffer also lets input and output be the same string.
    output = std::move(result);
    return true;
}

bool LoadLegacyProviders()
{
    // Loaded explicitly, the default provider is no longer loaded implicitly, so both are loaded.
    // They stay loaded for the life of the process.
    static const bool loaded =
        OSSL_PROVIDER_load(nullptr, "legacy") != nullptr && OSSL_PROVIDER_load(nullptr, "default") != nullptr;
    // The static is initialised once even when threads race here, and a failed load is remembered,
    // not retried.
    return loaded;
}

KeyPtr ParsePublicKeyPem(const std::string& pem)
{
    // The BIO reads the string's memory without copying it, so the text must stay alive until the
    // key is parsed.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    if (!bio)
        return nullptr;
    return KeyPtr(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
}

} // namespace pxr9::foundation::detail
