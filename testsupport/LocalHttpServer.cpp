/*
 * Runs an HTTP or HTTPS server on the loopback address for one test. The constructor makes a
 * temporary folder, writes a fresh CA and server certificate there when HTTPS is asked for, and
 * binds a free port, so the URL is known before serving begins. Start() runs the accept loop on
 * its own thread; the destructor ends that loop, joins the thread and deletes the folder.
 */
#include "testsupport/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>

namespace pxr9::foundation::testing {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertificatePtr = std::unique_ptr<X509, decltype(&X509_free)>;

KeyPtr NewKey()
{
    return KeyPtr(EVP_EC_gen("P-256"), &EVP_PKEY_free);
}

// The value uses OpenSSL's configuration syntax. The context names issuer and subject because some
// values are computed from them: "hash" from the subject's key, "keyid" from the issuer's key
// identifier. X509_add_ext stores a copy, so the extension is freed here.
void AddExtension(X509* certificate, X509* issuer, int id, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Leaves the certificate without issuer, extensions and signature; the caller adds these, signing
// last. The key stays the caller's.
CertificatePtr NewCertificate(EVP_PKEY* key, const char* commonName, long serial)
{
    CertificatePtr certificate(X509_new(), &X509_free);
    // Version numbers count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    // Valid from an hour ago, so a small clock difference does not make it "not yet valid", and
    // for seven days from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return certificate;
}

// Writes whichever of the two is not null; the key goes out unencrypted. A failed open records a
// fatal test failure but returns only from this function, so the caller carries on.
void WritePem(const std::filesystem::path& path, X509* certificate, EVP_PKEY* key)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    if (certificate)
        PEM_write_X509(file, certificate);
    if (key)
        PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(file);
}

// A CA and a server certificate for 127.0.0.1 signed by it: ca.pem, server.pem, server.key.
void WriteTestCertificates(const std::filesystem::path& folder, LocalHttpServer::Naming naming)
{
    const KeyPtr caKey = NewKey();
    const CertificatePtr ca = NewCertificate(caKey.get(), "PXR9 Test CA", 1);
    // The CA is its own issuer, which makes it a self-signed root.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // Must be set before the server certificate is made, whose "keyid" extension is read from this
    // one.
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    X509_sign(ca.get(), caKey.get(), EVP_sha256());

    const KeyPtr serverKey = NewKey();
    const CertificatePtr server = NewCertificate(serverKey.get(), "127.0.0.1", 2);
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    if (naming == LocalHttpServer::Naming::SubjectAltName)
        AddExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid");
    // The signature covers the whole content, so every extension has to be added before it.
    X509_sign(server.get(), caKey.get(), EVP_sha256());

    WritePem(folder / "ca.pem", ca.get(), nullptr);
    WritePem(folder / "server.pem", server.get(), nullptr);
    WritePem(folder / "server.key", nullptr, serverKey.get());
}

std::filesystem::path MakeTemporaryFolder()
{
    // mkdtemp replaces the X's in this string in place, so the string itself becomes the folder's
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "pxr9-http-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        ADD_FAILURE() << "cannot create a temporary folder";
    return pattern;
}

} // namespace

LocalHttpServer::LocalHttpServer(Scheme scheme, Naming naming) : m_folder(MakeTemporaryFolder()), m_scheme(scheme)
{
    if (scheme == Scheme::Https) {
        // The files must exist before the SSL server is constructed, because it loads them there.
        WriteTestCertificates(m_folder, naming);
        m_server =
            std::make_unique<httplib::SSLServer>((m_folder / "server.pem").c_str(), (m_folder / "server.key").c_str());
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    m_port = m_server->bind_to_any_port("127.0.0.1");
    EXPECT_GT(m_port, 0);
}

LocalHttpServer::~LocalHttpServer()
{
    if (m_thread.joinable()) {
        while (!m_server->is_running())
            std::this_thread::yield(); // stop() only ends a loop that has begun
        m_server->stop();
        m_thread.join();
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

// Call it once at most: assigning to a thread that is still joinable terminates the process.
void LocalHttpServer::Start()
{
    // The socket already listens, so requests made before the loop begins wait in its backlog.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return (m_scheme == Scheme::Https ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port) + path;
}

} // namespace pxr9::foundation::testing
