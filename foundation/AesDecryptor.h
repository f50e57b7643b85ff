#pragma once
// AES-128 decryption in electronic code book mode of hexadecimal text (QR-code login replies and
// the encrypted parameters of the terminal's URL scheme). One decryptor serves one decryption.

#include <memory>
#include <string>

struct evp_cipher_ctx_st;

class AesDecryptor final
{
public:
    // Builds the decryption context from the first 16 bytes of `key` (a shorter key gives a
    // decryptor that decrypts nothing).
    explicit AesDecryptor(const std::string& key);
    ~AesDecryptor();
    AesDecryptor(const AesDecryptor&) = delete;
    AesDecryptor& operator=(const AesDecryptor&) = delete;

    // Decrypts whole 16-byte blocks in place; false when the decryptor has no key or the length is
    // not a whole number of blocks.
    bool DecryptBlocks(std::string& bytes) const;

private:
    struct ContextDeleter
    {
        void operator()(evp_cipher_ctx_st* context) const;
    };
    std::unique_ptr<evp_cipher_ctx_st, ContextDeleter> m_context;
};

// Decrypts hexadecimal digits (either case) and removes trailing line feeds only (no other padding
// is removed). Empty when the digits are malformed or not a whole number of 16-byte blocks.
[[nodiscard]] std::string AesDecryptHex(const AesDecryptor& decryptor, const std::string& hex);
