/*
 * Turns lists of named byte strings into ZIP archives with minizip, and makes Ed25519 keys and
 * signatures with OpenSSL. EntriesOfFolder produces the entry list that WritePackage stores, and
 * GenerateSigningKey produces the PEM text that SignBytes parses again on each call. Keys and
 * signatures travel as strings, so no OpenSSL handle leaves a function. A signature covers
 * finished bytes, so a package must be written and closed before it is read back and signed.
 */
#include "updater/packaging/PackageBuilder.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <zip.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace pxr9::updater::packaging {

namespace fs = std::filesystem;

namespace {

struct KeyDeleter
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
struct BioDeleter
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using BioPtr = std::unique_ptr<BIO, BioDeleter>;
struct DigestContextDeleter
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// EVP_EncodeBlock writes four characters for every three bytes begun, plus a closing NUL. For 44
// bytes that is 4 * (46 / 3) = 60 characters in a 61-byte buffer; the resize then drops the NUL.
std::string Base64(const unsigned char* data, int length)
{
    std::string text(static_cast<std::size_t>(4 * ((length + 2) / 3)) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data, length);
    text.resize(static_cast<std::size_t>(written));
    return text;
}

} // namespace

bool WritePackage(const fs::path& zip, const std::vector<PackageEntry>& entries)
{
    zipFile file = zipOpen64(zip.c_str(), APPEND_STATUS_CREATE);
    if (!file)
        return false;
    bool ok = true;
    for (const PackageEntry& entry : entries) {
        zip_fileinfo info{};
        // A fixed date keeps the clock out of the archive. tm_mon counts from 0, so this is
        // January.
        info.tmz_date.tm_year = 2026;
        info.tmz_date.tm_mon = 0;
        info.tmz_date.tm_mday = 2;
        info.tmz_date.tm_hour = 3;
        // Unix permissions live in the upper 16 bits of the external attributes: 0755 becomes
        // 0x01ED0000.
        info.external_fa = static_cast<uLong>(entry.mode) << 16;
        // The high byte 3 names Unix as the host system, which tells an extractor to read the
        // attributes as Unix modes; the low byte 20 stands for ZIP version 2.0.
        constexpr uLong kMadeOnUnix = (3 << 8) | 20;
        constexpr uLong kUtf8Names = 1 << 11;
        constexpr int kMemoryLevel = 8;
        // Empty entries, folders among them, are stored, because deflating nothing would still
        // produce bytes.
        const int method = entry.deflate && !entry.bytes.empty() ? Z_DEFLATED : 0;
        // The negative window size asks for raw deflate data without a zlib header, as ZIP
        // requires.
        if (zipOpenNewFileInZip4_64(file, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    kMadeOnUnix, kUtf8Names, 0) != ZIP_OK) {
            ok = false;
            break;
        }
        if (!entry.bytes.empty() &&
            zipWriteInFileInZip(file, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size())) != ZIP_OK)
            ok = false;
        zipCloseFileInZip(file);
        if (!ok)
            break;
    }
    // zipClose stands first so that the archive is closed even after a failed entry. A partial
    // file then stays on disk.
    return zipClose(file, nullptr) == ZIP_OK && ok;
}

std::vector<PackageEntry> EntriesOfFolder(const fs::path& folder)
{
    std::vector<PackageEntry> entries;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder)) {
        // Folders get no entry of their own, so an empty folder leaves no trace in the package.
        if (!item.is_regular_file())
            continue;
        struct stat status
        {};
        ::stat(item.path().c_str(), &status);
        entries.push_back(PackageEntry{item.path().lexically_relative(folder).generic_string(),
                                       ReadFileBytes(item.path()), static_cast<unsigned>(status.st_mode & 0777), true});
    }
    // Directory iteration has no defined order; sorting by name makes the entry order repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const PackageEntry& a, const PackageEntry& b) { return a.name < b.name; });
    return entries;
}

std::optional<SigningKeyPair> GenerateSigningKey()
{
    KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key)
        return std::nullopt;
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return std::nullopt;
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the text is copied before the BIO is freed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    SigningKeyPair pair;
    pair.privatePem.assign(data, static_cast<std::size_t>(length));
    unsigned char* der = nullptr;
    // With a null target, i2d_PUBKEY allocates the buffer itself, and the caller must release it.
    const int derLength = i2d_PUBKEY(key.get(), &der);
    if (derLength <= 0)
        return std::nullopt;
    pair.publicKeyBase64 = Base64(der, derLength);
    OPENSSL_free(der);
    return pair;
}

std::string SignBytes(const std::string& bytes, const std::string& privatePem)
{
    BioPtr bio(BIO_new_mem_buf(privatePem.data(), static_cast<int>(privatePem.size())));
    KeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key)
        return {};
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    std::string signature(64, '\0');
    std::size_t length = signature.size();
    // Ed25519 does its own hashing, so no digest is named and the whole message is signed in one
    // call.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
        return {};
    signature.resize(length);
    return signature;
}

// A file that cannot be opened gives an empty string, the same result as an empty file.
std::string ReadFileBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool WriteFileBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace pxr9::updater::packaging
