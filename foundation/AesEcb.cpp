#include "foundation/AesEcb.h"

#include "foundation/HexText.h"
#include "foundation/OpenSslHandles.h"

namespace {
constexpr std::size_t kAes128KeySize = 16;
}

std::string CAesEcb::EncryptToHex(const char* text, bool upperCase) const
{
    using namespace pxr9::foundation::detail;
    if (!text || m_key.size() < kAes128KeySize)
        return {};
    CipherContextPtr context(EVP_CIPHER_CTX_new());
    // Padding stays on: OpenSSL pads with PKCS#7, a whole block when the text fills its last one.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr,
                                       reinterpret_cast<const unsigned char*>(m_key.data()), nullptr) != 1)
        return {};
    std::string cipherText;
    if (!RunCipher(context.get(), text, cipherText))
        return {};
    return BytesToHex(cipherText, upperCase ? HexCase::Upper : HexCase::Lower);
}
