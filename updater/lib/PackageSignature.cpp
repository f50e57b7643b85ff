/*
 * Decides whether a package file matches a detached signature under a given public key.
 * VerifyPackageSignature decodes the key, checks the signature's length, maps the file and hands
 * all three to OpenSSL, stopping at the first step that fails, so the result names the earliest
 * problem. Key, mapping and digest context are held by owners that release them on every return
 * path.
 */
#include "updater/lib/PackageSignature.h"

#include "foundation/KeySettings.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace pxr9::updater {

namespace {

constexpr std::size_t kSignatureBytes = 64;

struct KeyDeleter
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestContextDeleter
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::unique_ptr<EVP_PKEY, KeyDeleter> DecodePublicKey(std::string_view base64)
{
    // Padded Base64 comes in groups of four characters. The upper limit also keeps the casts to
    // int and long below in range.
    if (base64.empty() || base64.size() > 4096 || base64.size() % 4 != 0)
        return nullptr;
    std::vector<unsigned char> der(base64.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(der.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                        static_cast<int>(base64.size()));
    if (decoded <= 0)
        return nullptr;
    // Padding must be taken off to get the true DER length. An Ed25519 key of 44 bytes is 60
    // characters ending in one "=": the decoder reports 45, and the loop brings it to 44.
    std::size_t length = static_cast<std::size_t>(decoded);
    // EVP_DecodeBlock counts the padding as zero bytes.
    for (auto it = base64.rbegin(); it != base64.rend() && *it == '='; ++it)
        --length;
    // d2i_PUBKEY advances the pointer it is given, so it gets a copy and the vector keeps its
    // start.
    const unsigned char* cursor = der.data();
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(length)));
    // A well-formed key of another type, such as RSA, is refused here and ends as NoKey.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

// A read-only mapping of a whole file; Ed25519 signs the message in one piece.
class MappedFile final
{
public:
    explicit MappedFile(const std::filesystem::path& path)
    {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        struct stat status
        {};
        // Folders, pipes and devices stay unreadable, as does a file whose status cannot be read.
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
            m_size = static_cast<std::size_t>(status.st_size);
            m_readable = true;
            // mmap rejects a length of zero, so an empty file counts as readable without a
            // mapping.
            if (m_size > 0) {
                m_data = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, descriptor, 0);
                if (m_data == MAP_FAILED) {
                    // MAP_FAILED is not null; resetting the pointer keeps the destructor from
                    // unmapping it.
                    m_data = nullptr;
                    m_readable = false;
                }
            }
        }
        ::close(descriptor);
    }
    ~MappedFile()
    {
        if (m_data)
            ::munmap(m_data, m_size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    [[nodiscard]] bool IsReadable() const { return m_readable; }
    [[nodiscard]] const unsigned char* Data() const
    {
        // Gives an empty file a valid address to go with its size of 0.
        static const unsigned char kEmpty = 0;
        return m_data ? static_cast<const unsigned char*>(m_data) : &kEmpty;
    }
    [[nodiscard]] std::size_t Size() const { return m_size; }

private:
    void* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_readable = false;
};

} // namespace

SignatureCheck VerifyPackageSignature(const std::filesystem::path& package, std::string_view signature,
                                      std::string_view publicKeyBase64)
{
    const auto key = DecodePublicKey(publicKeyBase64);
    if (!key)
        return SignatureCheck::NoKey;
    if (signature.size() != kSignatureBytes)
        return SignatureCheck::Malformed;
    const MappedFile file(package);
    if (!file.IsReadable())
        return SignatureCheck::Unreadable;
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing. A failed setup is
    // reported as Mismatch, so it can never pass as Valid.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return SignatureCheck::Mismatch;
    const int verified = EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                          signature.size(), file.Data(), file.Size());
    // OpenSSL answers 1 for a match, 0 for a mismatch and possibly a negative value for other
    // errors, so a plain test for non-zero would accept errors.
    return verified == 1 ? SignatureCheck::Valid : SignatureCheck::Mismatch;
}

std::string ConfiguredPublicKey()
{
    return foundation::KeySettings::Read(kPublicKeySetting);
}

const char* SignatureCheckText(SignatureCheck check)
{
    switch (check) {
    case SignatureCheck::Valid:
        return "signature valid";
    case SignatureCheck::NoKey:
        return "no update public key configured";
    case SignatureCheck::Malformed:
        return "malformed package signature";
    case SignatureCheck::Unreadable:
        return "package unreadable";
    case SignatureCheck::Mismatch:
        return "package signature does not match";
    }
    return "";
}

} // namespace pxr9::updater
