/*
 * Covers the answers of VerifyPackageSignature: Valid, Mismatch, NoKey, Malformed and Unreadable.
 * The fixture writes a package file and signs the same bytes, and each check then varies the file,
 * the signature or the key while the other two stay good, so the answer points to one cause.
 */
#include "updater/lib/PackageSignature.h"

#include "UpdaterTestSupport.h"

#include <gtest/gtest.h>

namespace pxr9::updater {
namespace {

namespace fs = std::filesystem;
using testing::TestKey;

class PackageSignatureTest : public ::testing::Test
{
protected:
    PackageSignatureTest()
    {
        testing::WriteFile(m_package, m_bytes);
        m_signature = packaging::SignBytes(m_bytes, TestKey().privatePem);
    }

    // The order matters: members are initialised as declared, so the folder must come before the
    // path built from it.
    core::testing::TemporaryFolder m_folder{"pxr9-signature"};
    fs::path m_package = m_folder.Path() / "package.zip";
    std::string m_bytes = std::string(100000, 'p') + "end";
    std::string m_signature;
};

TEST_F(PackageSignatureTest, AcceptsOnlyTheSignedBytesUnderTheRightKey)
{
    // An Ed25519 signature is 64 raw bytes. The malformed cases in the next test rely on this
    // length.
    ASSERT_EQ(m_signature.size(), 64u);
    EXPECT_EQ(VerifyPackageSignature(m_package, m_signature, TestKey().publicKeyBase64), SignatureCheck::Valid);

    // This key is well formed, so the answer must be Mismatch and not NoKey.
    const auto otherKey = packaging::GenerateSigningKey();
    ASSERT_TRUE(otherKey);
    EXPECT_EQ(VerifyPackageSignature(m_package, m_signature, otherKey->publicKeyBase64), SignatureCheck::Mismatch);

    // One byte differs and the length stays 100003, so a check of the size alone would miss it.
    std::string tampered = m_bytes;
    tampered[5000] = 'q';
    testing::WriteFile(m_package, tampered);
    EXPECT_EQ(VerifyPackageSignature(m_package, m_signature, TestKey().publicKeyBase64), SignatureCheck::Mismatch);

    // The other way round: the 50001 bytes that remain are all as signed, but the rest is gone.
    testing::WriteFile(m_package, m_bytes.substr(0, m_bytes.size() / 2));
    EXPECT_EQ(VerifyPackageSignature(m_package, m_signature, TestKey().publicKeyBase64), SignatureCheck::Mismatch);
}

TEST_F(PackageSignatureTest, RefusesMissingKeysAndMalformedSignatures)
{
    const std::string key = TestKey().publicKeyBase64;
    EXPECT_EQ(VerifyPackageSignature(m_package, m_signature, ""), SignatureCheck::NoKey);
    EXPECT_EQ(VerifyPackageSignature(m_package, m_signature, "not base64!"), SignatureCheck::NoKey);
    // An RSA key is no Ed25519 key.
    EXPECT_EQ(VerifyPackageSignature(m_package, m_signature,
                                     "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQDjRjW34zobEu3WYHuVhW741dE8HJYL9ID9dPYPvlp7"
                                     "Jc+3Lx2nKAwAE28db0W2/4UrCtvPW/+54uQ3eEVj24ZwjNLNvp/EJcZKHHIr8FBbyE4TlWy2JfY6Oao"
                                     "VuE9vUi4VX9/P9mtWauQkDlHeDmGNTiRRT6w2Ydi5TUv2cLMogwIDAQAB"),
              SignatureCheck::NoKey);
    // Lengths 0 and 65 are refused as Malformed, apart from a signature of the right length that
    // does not match.
    EXPECT_EQ(VerifyPackageSignature(m_package, "", key), SignatureCheck::Malformed);
    EXPECT_EQ(VerifyPackageSignature(m_package, m_signature + "x", key), SignatureCheck::Malformed);
    // Key and signature are good here, so only the missing file can explain the answer.
    EXPECT_EQ(VerifyPackageSignature(m_folder.Path() / "missing.zip", m_signature, key), SignatureCheck::Unreadable);
}

TEST_F(PackageSignatureTest, TheShippedKeyIsAnEd25519Key)
{
    // The shipped key is no test key: the test package does not verify under it, but it parses.
    const std::string shipped = ConfiguredPublicKey();
    // Asserted because an empty key would give NoKey below and hide the real cause.
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(VerifyPackageSignature(m_package, m_signature, shipped), SignatureCheck::Mismatch);
}

} // namespace
} // namespace pxr9::updater
