// The configured CA file: relative to the program folder, applied whether or not it exists yet, so a
// terminal started before the local broker wrote its authority verifies against it once it is there.

#include "foundation/HttpTrustSetting.h"

#include "foundation/HttpTrust.h"
#include "foundation/WebCall.h"
#include "testsupport/LocalHttpServer.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace pxr9::foundation {
namespace {

TEST(HttpTrustSetting, AppliesTheConfiguredAuthorityEvenBeforeItExists)
{
    core::testing::TempProgramFolder folder("pxr9-trust");
    SetHttpCaFile({});
    EXPECT_FALSE(ApplyConfiguredHttpTrust()) << "no settings";
    EXPECT_EQ(GetHttpCaFile(), "");
    folder.Write("config/qkclt.ini", "[trust]\r\nca-file=sim-data/ca.pem\r\n");
    ASSERT_TRUE(ApplyConfiguredHttpTrust()) << "the file does not exist yet";
    EXPECT_EQ(GetHttpCaFile(), folder.Path("sim-data/ca.pem").string());
    folder.Write("config/qkclt.ini", "[trust]\r\nca-file=/etc/pxr9/ca.pem\r\n");
    ASSERT_TRUE(ApplyConfiguredHttpTrust());
    EXPECT_EQ(GetHttpCaFile(), "/etc/pxr9/ca.pem") << "an absolute path as it stands";
    SetHttpCaFile({});
}

// Seen in a first run: the terminal started before the broker had written its authority, trusted
// the system's store for the whole run, and every request to the broker failed.
TEST(HttpTrustSetting, ABrokerAuthorityWrittenAfterTheStartIsTrusted)
{
    core::testing::TempProgramFolder folder("pxr9-trust");
    folder.Write("config/qkclt.ini", "[trust]\r\nca-file=sim-data/ca.pem\r\n");
    ASSERT_TRUE(ApplyConfiguredHttpTrust());

    testing::LocalHttpServer server(testing::LocalHttpServer::Scheme::Https);
    server.Server().Get("/ping", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("pong", "text/plain");
    });
    server.Start();
    WebCallOptions options;
    options.timeout = std::chrono::milliseconds(5000);
    EXPECT_FALSE(WebCall(server.Url("/ping"), options).Ok()) << "no authority yet: refused, never trusted";

    std::filesystem::create_directories(folder.Path("sim-data"));
    std::filesystem::copy_file(server.CaFile(), folder.Path("sim-data/ca.pem"));
    const WebCallResult call = WebCall(server.Url("/ping"), options);
    EXPECT_TRUE(call.Ok()) << call.FailureCode();
    EXPECT_EQ(call.body, "pong");
    SetHttpCaFile({});
}

TEST(HttpTrustSetting, TheShippedSettingsTrustTheLocalBrokersAuthority)
{
    const std::filesystem::path shipped = pxr9::testing::SourceDir();
    core::testing::TempProgramFolder folder("pxr9-trust");
    std::filesystem::create_directories(folder.Path("config"));
    std::filesystem::copy_file(shipped / "resources/config/qkclt.ini", folder.Path("config/qkclt.ini"));
    folder.Write("sim-data/ca.pem", "x");
    EXPECT_EQ(ConfiguredCaFile(), CString(folder.Path("sim-data/ca.pem").string().c_str()));
}

} // namespace
} // namespace pxr9::foundation
