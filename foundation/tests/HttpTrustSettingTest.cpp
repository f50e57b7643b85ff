// The configured CA file: relative to the program folder, applied only when it exists.

#include "foundation/HttpTrustSetting.h"

#include "foundation/HttpTrust.h"
#include "testsupport/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace pxr9::foundation {
namespace {

TEST(HttpTrustSetting, AppliesAnExistingConfiguredAuthorityOnly)
{
    core::testing::TempProgramFolder folder("pxr9-trust");
    SetHttpCaFile({});
    EXPECT_FALSE(ApplyConfiguredHttpTrust()) << "no settings";
    folder.Write("config/qkclt.ini", "[trust]\r\nca-file=sim-data/ca.pem\r\n");
    EXPECT_FALSE(ApplyConfiguredHttpTrust()) << "the file does not exist yet";
    EXPECT_EQ(GetHttpCaFile(), "");
    folder.Write("sim-data/ca.pem", "-----BEGIN CERTIFICATE-----\n");
    ASSERT_TRUE(ApplyConfiguredHttpTrust());
    EXPECT_EQ(GetHttpCaFile(), folder.Path("sim-data/ca.pem").string());
    SetHttpCaFile({});
}

TEST(HttpTrustSetting, TheShippedSettingsTrustTheLocalBrokersAuthority)
{
    const std::string shipped = std::string(std::getenv("PXR9_SOURCE_DIR") ? std::getenv("PXR9_SOURCE_DIR") : "");
    if (shipped.empty())
        GTEST_SKIP() << "PXR9_SOURCE_DIR is not set";
    core::testing::TempProgramFolder folder("pxr9-trust");
    std::filesystem::create_directories(folder.Path("config"));
    std::filesystem::copy_file(std::filesystem::path(shipped) / "resources/config/qkclt.ini",
                               folder.Path("config/qkclt.ini"));
    folder.Write("sim-data/ca.pem", "x");
    EXPECT_EQ(ConfiguredCaFile(), CString(folder.Path("sim-data/ca.pem").string().c_str()));
}

} // namespace
} // namespace pxr9::foundation
