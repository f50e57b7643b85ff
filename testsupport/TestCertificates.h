/*
 * Makes the keys and certificates a TLS test needs, all in the constructor: a self-signed
 * authority, a server certificate signed with that authority's key, and another self-signed
 * authority. Each certificate has its own fresh key, and the results go out as four PEM files
 * whose paths the accessors build from one folder name. Only the server's private key is written;
 * the authorities' keys are gone when the constructor returns, so nothing more can be signed with
 * them later. The destructor removes the folder, so the object must outlive whatever still has to
 * open the files.
 */
#pragma once
// A certificate authority made for one test run with OpenSSL, and a server certificate it signs
// for the name "localhost" only (so 127.0.0.1 does not match it), written as PEM files into a temporary folder that
// goes away with the object. A second, unrelated authority shows that a certificate is checked against the trusted file
// and not merely accepted.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace pxr9::qkconnect::testing {

class TestCertificates final
{
public:
    // Where the server certificate names "localhost": in its subjectAltName, as a client requires,
    // or only in its subject's common name, which a client must refuse.
    enum class Naming
    {
        SubjectAltName,
        CommonNameOnly,
    };

    // The naming is stored before the body runs because NewCertificate reads it while making the
    // server certificate. Failures throw, so a finished object has its certificates signed.
    explicit TestCertificates(Naming naming = Naming::SubjectAltName) : m_naming(naming)
    {
        // A writable array, since mkdtemp replaces the X's in place with the name it chose.
        char pattern[] = "/tmp/pxr9-tls-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_folder = pattern;
        const Key caKey = NewKey();
        const Certificate ca = NewCertificate(caKey.get(), "PXR9 Test CA", nullptr, caKey.get(), true);
        const Key serverKey = NewKey();
        // The issuer comes from ca but the signature from caKey; the two must belong together or
        // the chain does not verify.
        const Certificate server = NewCertificate(serverKey.get(), "localhost", ca.get(), caKey.get(), false);
        const Key otherKey = NewKey();
        const Certificate other = NewCertificate(otherKey.get(), "Other Test CA", nullptr, otherKey.get(), true);
        WriteCertificate(ca.get(), CaFile());
        WriteCertificate(server.get(), ServerCertificateFile());
        WriteKey(serverKey.get(), ServerKeyFile());
        WriteCertificate(other.get(), OtherCaFile());
    }
    ~TestCertificates()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // Not copyable: two objects with one folder name would each remove it, the first while the
    // other still hands out its paths.
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    [[nodiscard]] std::string CaFile() const { return m_folder + "/ca.pem"; }
    [[nodiscard]] std::string OtherCaFile() const { return m_folder + "/other-ca.pem"; }
    [[nodiscard]] std::string ServerCertificateFile() const { return m_folder + "/server.pem"; }
    [[nodiscard]] std::string ServerKeyFile() const { return m_folder + "/server.key"; }

private:
    using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
    using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

    static Key NewKey()
    {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        if (key == nullptr)
            throw std::runtime_error("cannot make a key");
        return Key(key, &EVP_PKEY_free);
    }

    // The context gives OpenSSL the issuer and subject certificates, which values computed from a
    // certificate need: "hash" is worked out from the subject's public key, so the key must be set
    // before this is called.
    static void AddExtension(X509* certificate, X509* issuer, int nid, const char* value)
    {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (extension == nullptr)
            throw std::runtime_error("cannot make an extension");
        // Position -1 appends. The certificate takes a copy, so the extension is still freed here.
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }

    // A certificate for key named commonName, signed by issuerKey (self-signed without issuer).
    Certificate NewCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool authority)
    {
        // Shared by all objects in the process, so serial numbers do not repeat: the first object
        // uses 1, 2 and 3, the next starts at 4.
        static long serial = 1;
        Certificate certificate(X509_new(), &X509_free);
        X509* cert = certificate.get();
        // The field counts from zero, so 2 means X.509 version 3, the version that allows
        // extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
        // Valid from a day ago, so a slightly slow clock does not reject it, until 365 days from
        // now.
        X509_gmtime_adj(X509_getm_notBefore(cert), -24L * 3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 365L * 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                                   0);
        // Self-signed certificates reuse their own subject as issuer, so the subject name has to
        // be filled in first.
        X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name);
        X509* signer = issuer != nullptr ? issuer : cert;
        if (authority) {
            AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
            AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
            AddExtension(cert, signer, NID_subject_key_identifier, "hash");
        } else {
            AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
            AddExtension(cert, signer, NID_key_usage, "critical,digitalSignature");
            AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
            if (m_naming == Naming::SubjectAltName)
                AddExtension(cert, signer, NID_subject_alt_name, "DNS:localhost");
        }
        // Signing comes last because the signature covers the names, dates, key and extensions set
        // above; a later change would invalidate it. The result is the signature's length, zero on
        // failure.
        if (X509_sign(cert, issuerKey, EVP_sha256()) == 0)
            throw std::runtime_error("cannot sign a certificate");
        return certificate;
    }

    static void WriteCertificate(X509* certificate, const std::string& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (file == nullptr || PEM_write_X509(file, certificate) != 1)
            throw std::runtime_error("cannot write " + path);
        std::fclose(file);
    }

    static void WriteKey(EVP_PKEY* key, const std::string& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "w");
        // No cipher and no passphrase: the key is stored unencrypted, so a server can load it
        // without a prompt.
        if (file == nullptr || PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
            throw std::runtime_error("cannot write " + path);
        std::fclose(file);
    }

    Naming m_naming;
    std::string m_folder;
};

} // namespace pxr9::qkconnect::testing
