#include "sim/lib/DemoUpdate.h"

#include "testsupport/TemporaryFolder.h"
#include "updater/lib/PackageReader.h"
#include "updater/lib/PackageSignature.h"
#include "updater/packaging/PackageBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pxr9::sim {
namespace {

namespace packaging = updater::packaging;
using core::testing::TemporaryFolder;

TEST(TerminalVersion, ReadsOnlyVersionsTheTerminalCanPack)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"1.0.1", true},    {"255.65535.99", true}, {"0.0.0", true},    {"1.0", false},    {"1.0.1.2", false},
        {"1..1", false},    {"1.x.1", false},       {"-1.0.0", false},  {" 1.0.0", false}, {"", false},
        {"256.0.0", false}, {"1.65536.0", false},   {"1.0.100", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTerminalVersion(c.text).has_value(), c.valid) << c.text;
    const std::optional<TerminalVersion> version = ParseTerminalVersion("2.10.3");
    ASSERT_TRUE(version);
    EXPECT_EQ(VersionText(*version), "2.10.3");
}

class DemoUpdateTest : public ::testing::Test
{
protected:
    TemporaryFolder folder{"pxr9-demo-update"};
    const std::filesystem::path keyFile = folder.Path() / "demo-signing.pem";
};

TEST_F(DemoUpdateTest, ThePackageInstallsTheVersionAndItsSignatureHoldsForTheDemoKeysPublicHalf)
{
    const auto key = packaging::GenerateSigningKey();
    ASSERT_TRUE(key);
    ASSERT_TRUE(packaging::WriteFileBytes(keyFile, key->privatePem));
    std::string error;
    const std::optional<SignedPackage> update = MakeDemoUpdate({1, 2, 3}, keyFile, folder.Path() / "work", error);
    ASSERT_TRUE(update) << error;

    const std::filesystem::path zip = folder.Path() / "received.zip";
    ASSERT_TRUE(packaging::WriteFileBytes(zip, update->package));
    EXPECT_EQ(updater::VerifyPackageSignature(zip, update->signature, key->publicKeyBase64),
              updater::SignatureCheck::Valid);
    const auto other = packaging::GenerateSigningKey();
    ASSERT_TRUE(other);
    EXPECT_EQ(updater::VerifyPackageSignature(zip, update->signature, other->publicKeyBase64),
              updater::SignatureCheck::Mismatch);

    const updater::ExtractResult unpacked = updater::ExtractPackage(folder.Path() / "staging", zip);
    ASSERT_TRUE(unpacked.ok) << unpacked.message;
    EXPECT_EQ(unpacked.files, 1u);
    EXPECT_EQ(packaging::ReadFileBytes(folder.Path() / "staging/config/qksvr.ini"),
              "; The installed terminal's version.\r\n[Version]\r\nMajor=1\r\nMinor=2\r\nThirdVer=3\r\n");
    // The work file is gone: only the served bytes remain.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "work"));
}

TEST_F(DemoUpdateTest, NoPackageWithoutAUsableSigningKey)
{
    std::string error;
    EXPECT_FALSE(MakeDemoUpdate({1, 0, 1}, keyFile, folder.Path(), error));
    EXPECT_NE(error.find(keyFile.string()), std::string::npos) << error;

    ASSERT_TRUE(
        packaging::WriteFileBytes(keyFile, "-----BEGIN PRIVATE KEY-----\nnot a key\n-----END PRIVATE KEY-----\n"));
    error.clear();
    EXPECT_FALSE(MakeDemoUpdate({1, 0, 1}, keyFile, folder.Path(), error));
    EXPECT_NE(error.find("unusable"), std::string::npos) << error;
}

} // namespace
} // namespace pxr9::sim
