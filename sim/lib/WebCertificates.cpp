/*
 * Keeps a small certificate set in a folder: an authority, a server certificate signed by it, and
 * their keys. EnsureWebCertificates takes the folder lock, tests the files on disk and makes a
 * whole new set when one is absent or the set no longer fits together. Making a set runs from keys
 * to unsigned certificates, extensions, signatures and finally files, and that order matters
 * because a signature covers what was put in before it. The two write helpers also serve callers
 * outside the certificate code.
 */
#include "sim/lib/WebCertificates.h"

#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <ctime>
#include <memory>

namespace pxr9::sim {
namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertificatePtr = std::unique_ptr<X509, decltype(&X509_free)>;
using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;

// Three years of 365 days, 1095 days counted from the moment of making.
constexpr long kValidSeconds = 3L * 365 * 24 * 3600;

// The context tells OpenSSL which certificates to derive values from: "hash" is computed from the
// subject's public key, so the key must be set before this is called. X509_add_ext stores a copy,
// which is why the extension is freed here whether or not it was added.
bool AddExtension(X509* certificate, X509* issuer, int id, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
    if (!extension)
        return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// Returns a certificate without issuer, extensions or signature; the caller adds these in that
// order. The serial must differ between certificates of one issuer, hence 1 for the authority and
// 2 for the server.
CertificatePtr NewCertificate(EVP_PKEY* key, const char* commonName, long serial)
{
    CertificatePtr certificate(X509_new(), &X509_free);
    X509* cert = certificate.get();
    // The field counts from zero, so 2 means X.509 version 3, the version that may carry
    // extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Starting a day in the past lets a client whose clock runs somewhat behind accept the
    // certificate at once.
    X509_gmtime_adj(X509_getm_notBefore(cert), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), kValidSeconds);
    X509_set_pubkey(cert, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return certificate;
}

// The pointer leads into the BIO's own memory, so the text is copied out before the BIO is freed.
std::string BioText(BIO* bio)
{
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

std::string CertificatePem(X509* certificate)
{
    BioPtr bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(bio.get(), certificate);
    return BioText(bio.get());
}

std::string PrivateKeyPem(EVP_PKEY* key)
{
    BioPtr bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    return BioText(bio.get());
}

bool MakeCertificates(const WebCertificateFiles& files, const std::filesystem::path& caKeyFile, std::string& error)
{
    const KeyPtr caKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    const KeyPtr serverKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!caKey || !serverKey) {
        error = "cannot make the web service keys";
        return false;
    }
    const CertificatePtr ca = NewCertificate(caKey.get(), "PXR9 Broker Web CA", 1);
    // The authority is its own issuer, which makes it a self-signed root.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    const CertificatePtr server = NewCertificate(serverKey.get(), "localhost", 2);
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    const bool extended =
        AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE") &&
        AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") &&
        AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash") &&
        AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") &&
        AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature") &&
        AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth") &&
        AddExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost,DNS:www.localhost");
    // Signing comes after the last extension, since a later change would no longer match the
    // signature. Both certificates are signed with the authority's key; X509_sign returns the
    // signature's size, so 0 is failure.
    if (!extended || X509_sign(ca.get(), caKey.get(), EVP_sha256()) == 0 ||
        X509_sign(server.get(), caKey.get(), EVP_sha256()) == 0) {
        error = "cannot sign the web service certificates";
        return false;
    }
    // A run that breaks off while replacing an older set is noticed later: a new server.key does
    // not match the old server.pem, and a new server.pem is not signed by the old ca.pem.
    // IsUsableSet refuses both mixtures.
    if (!WritePrivateFile(caKeyFile, PrivateKeyPem(caKey.get())) ||
        !WritePrivateFile(files.keyFile, PrivateKeyPem(serverKey.get())) ||
        !WritePublicFile(files.certificateFile, CertificatePem(server.get())) ||
        !WritePublicFile(files.caFile, CertificatePem(ca.get()))) {
        error = "cannot write the web service certificates";
        return false;
    }
    return true;
}

// Carries the free function in the type, so these pointers can be built from a raw pointer alone,
// without passing a deleter each time.
template <class T, void (*Free)(T*)>
struct OpenSslFree
{
    void operator()(T* object) const { Free(object); }
};
using LoadedCertificate = std::unique_ptr<X509, OpenSslFree<X509, X509_free>>;
using LoadedKey = std::unique_ptr<EVP_PKEY, OpenSslFree<EVP_PKEY, EVP_PKEY_free>>;

// Null when the file cannot be opened or holds no readable certificate; IsUsableSet takes either
// as a reason to make a new set.
LoadedCertificate ReadCertificate(const std::filesystem::path& path)
{
    BioPtr bio(BIO_new_file(path.c_str(), "r"), &BIO_free);
    return LoadedCertificate(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

LoadedKey ReadPrivateKey(const std::filesystem::path& path)
{
    BioPtr bio(BIO_new_file(path.c_str(), "r"), &BIO_free);
    return LoadedKey(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

// True when the kept files are one set a client can trust: the server certificate is signed by the
// authority of ca.pem, belongs to server.key, names localhost and 127.0.0.1, and is valid now and
// for the next day. A set mixed by two brokers that made theirs at once, or one past its time, is
// made again.
bool IsUsableSet(const WebCertificateFiles& files)
{
    const LoadedCertificate ca = ReadCertificate(files.caFile);
    const LoadedCertificate server = ReadCertificate(files.certificateFile);
    const LoadedKey key = ReadPrivateKey(files.keyFile);
    if (!ca || !server || !key)
        return false;
    // Borrowed from the certificate, so it is not freed here and is valid only while `ca` lives.
    EVP_PKEY* caKey = X509_get0_pubkey(ca.get());
    const time_t tomorrow = std::time(nullptr) + 24L * 3600;
    // X509_verify checks the signature alone, so names and dates are tested separately. The verify
    // calls must equal 1 because errors come back as 0 or below, and the time comparisons return 0
    // on error, which fails here too. A certificate that ends in 20 hours lies before `tomorrow`
    // and is refused.
    return caKey != nullptr && X509_verify(server.get(), caKey) == 1 &&
           X509_check_private_key(server.get(), key.get()) == 1 &&
           X509_check_host(server.get(), "localhost", 0, 0, nullptr) == 1 &&
           X509_check_ip_asc(server.get(), "127.0.0.1", 0) == 1 &&
           X509_cmp_current_time(X509_get0_notBefore(server.get())) < 0 &&
           X509_cmp_time(X509_get0_notAfter(server.get()), const_cast<time_t*>(&tomorrow)) > 0 &&
           X509_cmp_time(X509_get0_notAfter(ca.get()), const_cast<time_t*>(&tomorrow)) > 0;
}

// Holds an exclusive lock on a file of the folder while it lives: brokers started at once make and
// check their set one after the other.
class FolderLock final
{
public:
    // Waits until another holder lets go. O_CLOEXEC keeps a program started meanwhile from
    // inheriting the descriptor and holding the lock on.
    explicit FolderLock(const std::filesystem::path& file)
        : m_descriptor(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_descriptor >= 0)
            ::flock(m_descriptor, LOCK_EX);
    }
    ~FolderLock()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor); // closing releases the lock
    }
    // A copy would close the same descriptor a second time.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_descriptor;
};

} // namespace

bool WritePrivateFile(const std::filesystem::path& path, const std::string& text)
{
    // An empty file readable by the owner only, then replaced whole (the replacement keeps its
    // permission bits).
    std::error_code ignored;
    // The error can be ignored: if the old file is still there, O_EXCL makes the open below fail.
    std::filesystem::remove(path, ignored);
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0 || ::close(descriptor) != 0)
        return false;
    return core::WriteFileAtomically(CString(path.string().c_str()), text);
}

bool WritePublicFile(const std::filesystem::path& path, const std::string& text)
{
    return core::WriteFileAtomically(CString(path.string().c_str()), text);
}

bool EnsureWebCertificates(const std::filesystem::path& folder, WebCertificateFiles& files, std::string& error)
{
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot create " + folder.string() + ": " + failure.message();
        return false;
    }
    files = {folder / "ca.pem", folder / "server.pem", folder / "server.key"};
    const std::filesystem::path caKeyFile = folder / "ca.key";
    // Taken before the files are looked at and held until the function returns, so a broker that
    // had to wait finds the finished set of the one before it and keeps that.
    const FolderLock lock(folder / "certificates.lock");
    const bool complete = std::filesystem::exists(files.caFile) && std::filesystem::exists(files.certificateFile) &&
                          std::filesystem::exists(files.keyFile) && std::filesystem::exists(caKeyFile);
    // A remade set has a new authority as well, so clients that loaded the earlier ca.pem have to
    // load the new one.
    return (complete && IsUsableSet(files)) || MakeCertificates(files, caKeyFile, error);
}

} // namespace pxr9::sim
