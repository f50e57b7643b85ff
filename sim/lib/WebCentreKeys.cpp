/*
 * Makes an RSA key pair as PEM files, copies out its public half, and decrypts text that was
 * encrypted with it. EnsureCentreKeyPair fills in the file names that PublishCentreKey copies from
 * and that a CentreDecryptor can load, so it comes first. Decryption goes from Base64 text to
 * joined blocks to one plain text, and the caller's output string changes only when the whole
 * input succeeded.
 */
#include "sim/lib/WebCentreKeys.h"

#include "sim/lib/WebCertificates.h"

#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdio>

namespace pxr9::sim {
namespace {

constexpr int kKeyBits = 1024;
constexpr std::size_t kBlockSize = kKeyBits / 8;

using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;
using ContextPtr = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

std::string BioText(BIO* bio)
{
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

// Four characters decode to three bytes with '=' counted as data, so the padding has to come off
// or the block check in Decrypt would refuse good input. One 128-byte block is 172 characters
// ending in one '=': they decode to 129 bytes, cut to 128.
bool DecodeBase64(const std::string& text, std::string& bytes)
{
    if (text.empty() || text.size() % 4 != 0)
        return false;
    std::string decoded(text.size() / 4 * 3, '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0)
        return false;
    // EVP_DecodeBlock counts the bytes that the '=' padding stands for.
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '=' && padding < 2; ++it)
        ++padding;
    decoded.resize(static_cast<std::size_t>(length) - padding);
    bytes = std::move(decoded);
    return true;
}

} // namespace

bool EnsureCentreKeyPair(const std::filesystem::path& folder, CentreKeyFiles& files, std::string& error)
{
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // Set before the early return, so the caller gets the names of a kept pair too.
    files = {folder / "centre-private.pem", folder / "centre-public.pem"};
    if (std::filesystem::exists(files.privateKeyFile) && std::filesystem::exists(files.publicKeyFile))
        return true;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(kKeyBits), &EVP_PKEY_free);
    if (!key) {
        error = "cannot make the config centre key pair";
        return false;
    }
    const BioPtr privateBio(BIO_new(BIO_s_mem()), &BIO_free);
    const BioPtr publicBio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PrivateKey(privateBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    PEM_write_bio_PUBKEY(publicBio.get(), key.get());
    // The public file goes first, and a failed write ends the chain before the private file is
    // touched.
    if (!WritePublicFile(files.publicKeyFile, BioText(publicBio.get())) ||
        !WritePrivateFile(files.privateKeyFile, BioText(privateBio.get()))) {
        error = "cannot write the config centre key pair into " + folder.string();
        return false;
    }
    return true;
}

bool PublishCentreKey(const CentreKeyFiles& files, const std::filesystem::path& target, std::string& error)
{
    std::error_code failure;
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), failure);
    // The copy is built beside the target, in the same directory, so that the rename can replace
    // the target in one step.
    std::filesystem::path partial = target;
    partial += ".partial";
    std::filesystem::copy_file(files.publicKeyFile, partial, std::filesystem::copy_options::overwrite_existing,
                               failure);
    if (!failure)
        std::filesystem::rename(partial, target, failure);
    if (failure) {
        std::filesystem::remove(partial, failure);
        error = "cannot copy the config centre's public key to " + target.string();
        return false;
    }
    return true;
}

// The deleter is a function pointer, so it must be given even while there is no key; m_key stays
// null when the file cannot be opened or parsed.
CentreDecryptor::CentreDecryptor(const std::filesystem::path& privateKeyFile) : m_key(nullptr, &EVP_PKEY_free)
{
    std::FILE* file = std::fopen(privateKeyFile.c_str(), "r");
    if (!file)
        return;
    m_key.reset(PEM_read_PrivateKey(file, nullptr, nullptr, nullptr));
    std::fclose(file);
}

bool CentreDecryptor::Decrypt(const std::string& base64, std::string& plain) const
{
    std::string blocks;
    if (!m_key || !DecodeBase64(base64, blocks) || blocks.empty() || blocks.size() % kBlockSize != 0)
        return false;
    std::string result;
    // Each block holds its own piece of the text, so the pieces are appended in order: 300 plain
    // bytes arrive as pieces of 117, 117 and 66, which makes 384 bytes and three rounds.
    for (std::size_t offset = 0; offset < blocks.size(); offset += kBlockSize) {
        const ContextPtr context(EVP_PKEY_CTX_new(m_key.get(), nullptr), &EVP_PKEY_CTX_free);
        if (!context || EVP_PKEY_decrypt_init(context.get()) <= 0 ||
            EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0)
            return false;
        unsigned char out[kBlockSize];
        // Holds the room in `out` before the call and the length of the decrypted piece after it.
        std::size_t outLength = sizeof(out);
        if (EVP_PKEY_decrypt(context.get(), out, &outLength,
                             reinterpret_cast<const unsigned char*>(blocks.data() + offset), kBlockSize) <= 0)
            return false;
        result.append(reinterpret_cast<const char*>(out), outLength);
    }
    plain = std::move(result);
    return true;
}

} // namespace pxr9::sim
