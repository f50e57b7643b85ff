#pragma once
// Owning handles for the OpenSSL objects the cipher helpers use, and the one-time loading of the
// providers DES needs. Internal to the foundation library.

#include <openssl/bio.h>
#include <openssl/evp.h>

#include <memory>
#include <string>

namespace pxr9::foundation::detail {

struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct KeyDeleter
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct KeyContextDeleter
{
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct CipherDeleter
{
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};

using CipherContextPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using KeyContextPtr = std::unique_ptr<EVP_PKEY_CTX, KeyContextDeleter>;
using CipherPtr = std::unique_ptr<EVP_CIPHER, CipherDeleter>;

// Runs a whole-buffer cipher operation (key and mode already set on `context`) over `input`;
// false when OpenSSL refuses. Output replaces `output`.
bool RunCipher(EVP_CIPHER_CTX* context, const std::string& input, std::string& output);

// Loads OpenSSL's legacy provider (where DES lives in OpenSSL 3) together with the default provider,
// once per process; true when both are available.
bool LoadLegacyProviders();

// Parses a PEM public key (SubjectPublicKeyInfo); null when it does not parse.
KeyPtr ParsePublicKeyPem(const std::string& pem);

} // namespace pxr9::foundation::detail
