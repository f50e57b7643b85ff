/*
 * Turns hexadecimal text into plain text in two steps: the digits become bytes, then whole blocks
 * are decrypted in place. A failed setup leaves the context null, which DecryptBlocks later
 * reports as false. AesDecryptHex turns each failure into an empty string, so its caller can't
 * tell one from an empty text.
 */
#include "foundation/AesDecryptor.h"

#include "foundation/HexText.h"
#include "foundation/OpenSslHandles.h"

namespace {
constexpr std::size_t kAes128KeySize = 16;
constexpr std::size_t kAesBlockSize = 16;
} // namespace

void AesDecryptor::ContextDeleter::operator()(evp_cipher_ctx_st* context) const
{
    EVP_CIPHER_CTX_free(context);
}

AesDecryptor::AesDecryptor(const std::string& key)
{
    if (key.size() < kAes128KeySize)
        return;
    // Padding is switched off below, so the final block keeps its line feeds for AesDecryptHex to
    // remove.
    m_context.reset(EVP_CIPHER_CTX_new());
    if (!m_context ||
        EVP_DecryptInit_ex(m_context.get(), EVP_aes_128_ecb(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(m_context.get(), 0) != 1)
        m_context.reset();
}

AesDecryptor::~AesDecryptor() = default;

bool AesDecryptor::DecryptBlocks(std::string& bytes) const
{
    if (!m_context || bytes.size() % kAesBlockSize != 0)
        return false;
    // Re-arms the context with its key, so one decryptor may decrypt more than once.
    if (EVP_DecryptInit_ex(m_context.get(), nullptr, nullptr, nullptr, nullptr) != 1)
        return false;
    return pxr9::foundation::detail::RunCipher(m_context.get(), bytes, bytes);
}

std::string AesDecryptHex(const AesDecryptor& decryptor, const std::string& hex)
{
    std::optional<std::string> bytes = pxr9::foundation::detail::ParseHex(hex);
    if (!bytes || !decryptor.DecryptBlocks(*bytes))
        return {};
    // The senders fill their last block with line feeds; nothing else is stripped.
    const std::size_t end = bytes->find_last_not_of('\n');
    // "ab\n\n" has its last other character at 1 and is cut to 2; a text of line feeds alone
    // becomes empty.
    bytes->resize(end == std::string::npos ? 0 : end + 1);
    return *bytes;
}
