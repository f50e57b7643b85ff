// The embedded pages' extra authority: a host's chain is accepted only when it verifies against the
// configured CA file for that very host name; another authority, another name, no file or a
// broken certificate are refused.

#include "platform/browser/BrowserTrust.h"

#include "testsupport/TestCertificates.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace pxr9::browser {
namespace {

// The DER form of the first certificate of a PEM file.
std::string DerOf(const std::string& pemFile)
{
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(pemFile.c_str(), "r"), &std::fclose);
    if (!file)
        return {};
    std::unique_ptr<X509, decltype(&X509_free)> certificate(PEM_read_X509(file.get(), nullptr, nullptr, nullptr),
                                                            &X509_free);
    unsigned char* der = nullptr;
    const int length = certificate ? i2d_X509(certificate.get(), &der) : 0;
    std::string bytes(reinterpret_cast<const char*>(der), length > 0 ? static_cast<std::size_t>(length) : 0);
    OPENSSL_free(der);
    return bytes;
}

TEST(BrowserTrust, OnlyAChainOfTheConfiguredAuthorityForItsOwnHostIsAccepted)
{
    const qkconnect::testing::TestCertificates certificates;
    const std::vector<std::string> chain{DerOf(certificates.ServerCertificateFile())};
    ASSERT_FALSE(chain.front().empty());

    EXPECT_TRUE(IsChainTrustedByCaFile(chain, "localhost", certificates.CaFile()));
    EXPECT_FALSE(IsChainTrustedByCaFile(chain, "evil.example", certificates.CaFile())) << "another host name";
    EXPECT_FALSE(IsChainTrustedByCaFile(chain, "127.0.0.1", certificates.CaFile())) << "the name is localhost only";
    EXPECT_FALSE(IsChainTrustedByCaFile(chain, "localhost", certificates.OtherCaFile())) << "another authority";
    EXPECT_FALSE(IsChainTrustedByCaFile(chain, "localhost", "")) << "no authority configured";
    EXPECT_FALSE(IsChainTrustedByCaFile(chain, "localhost", certificates.CaFile() + ".missing"));
    EXPECT_FALSE(IsChainTrustedByCaFile({}, "localhost", certificates.CaFile())) << "no chain";
    EXPECT_FALSE(IsChainTrustedByCaFile({"not a certificate"}, "localhost", certificates.CaFile()));
    // The authority's own certificate presented as the host's is no certificate for the host.
    EXPECT_FALSE(IsChainTrustedByCaFile({DerOf(certificates.CaFile())}, "localhost", certificates.CaFile()));

    SetTrustedCaFile(certificates.CaFile());
    EXPECT_EQ(TrustedCaFile(), certificates.CaFile());
    SetTrustedCaFile({});
    EXPECT_TRUE(TrustedCaFile().empty());
}

} // namespace
} // namespace pxr9::browser
