/*
 * Decodes hexadecimal text into bytes and decrypts them with OpenSSL, giving an empty optional for
 * malformed text, a short key or a failed cipher call.
 */
#include "sim/lib/AesEcbHex.h"

#include <openssl/evp.h>

#include <memory>

namespace pxr9::sim {
namespace {

std::optional<std::string> HexBytes(const std::string& hex)
{
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const std::string pair = hex.substr(i, 2);
        // Checked before std::stoi, which would throw on "zz" and accept a sign or a space, as in
        // "+1".
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        bytes.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
    }
    return bytes;
}

} // namespace

std::optional<std::string> AesEcbDecryptHex(const std::string& key, const std::string& hex)
{
    const std::optional<std::string> cipher = HexBytes(hex);
    // AES-128 reads exactly 16 key bytes through the bare pointer, so a shorter key must stop
    // here; bytes beyond the sixteenth are ignored.
    if (key.size() < 16 || !cipher || cipher->size() % 16 != 0)
        return std::nullopt;
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // OpenSSL may write up to one block more than the input length, hence the 16 spare bytes.
    std::string plain(cipher->size() + 16, '\0');
    int length = 0;
    int last = 0;
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                          reinterpret_cast<const unsigned char*>(cipher->data()),
                          static_cast<int>(cipher->size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &last) != 1)
        return std::nullopt;
    // Drops padding and spare room: one block holding "hello" gives length 0, last 5.
    plain.resize(static_cast<std::size_t>(length + last));
    return plain;
}

} // namespace pxr9::sim
