#pragma once
// The RSA key pair of the broker's config centre and login API: the terminal encrypts its request
// parameters with the public key (RSA-1024, PKCS#1 v1.5, 117-byte pieces, 128-byte blocks joined and
// Base64-encoded, as the peer's format requires); the broker decrypts them with the private key. The
// demo run keeps the pair in its data folder; tests make one per run.

#include <openssl/evp.h>

#include <filesystem>
#include <memory>
#include <string>

namespace pxr9::sim {

struct CentreKeyFiles
{
    std::filesystem::path privateKeyFile; // 0600
    std::filesystem::path publicKeyFile;  // the PEM the terminal encrypts with
};

// Makes centre-private.pem and centre-public.pem in `folder`, or keeps them when both exist.
[[nodiscard]] bool EnsureCentreKeyPair(const std::filesystem::path& folder, CentreKeyFiles& files, std::string& error);

// Copies the public key to `target` (replaced in one step, so a terminal never reads half a key).
[[nodiscard]] bool PublishCentreKey(const CentreKeyFiles& files, const std::filesystem::path& target,
                                    std::string& error);

class CentreDecryptor final
{
public:
    // An unreadable key leaves the decryptor invalid: every Decrypt then fails.
    explicit CentreDecryptor(const std::filesystem::path& privateKeyFile);

    [[nodiscard]] bool IsValid() const { return m_key != nullptr; }
    // Base64 text of joined 128-byte blocks to the plain parameter text; false when the text is not
    // Base64, not whole blocks, or a block does not decrypt.
    [[nodiscard]] bool Decrypt(const std::string& base64, std::string& plain) const;

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

} // namespace pxr9::sim
