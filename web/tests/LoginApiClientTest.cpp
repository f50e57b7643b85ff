// The login-API client: the parameter text, the reply's fields, the session's reuse rule, and a
// session issued by the broker over verified TLS, reused while valid and asked for again after it
// expires (the platform clock driven by the test).

#include "web/LoginApiClient.h"

#include "foundation/HttpTrust.h"
#include "testsupport/LocalHttpServer.h"
#include "testsupport/RecordingWindow.h"
#include "platform/core/Clock.h"
#include "testsupport/TemporaryFolder.h"
#include "sim/lib/WebServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace pxr9::web {
namespace {

// The first three tests give plain values to the functions that build the parameter text, read a
// reply and judge a session's age. The last two drive CLoginApiClient with a recording window: a
// request's reply arrives there as WM_LOGINAPI_REPLY with the request's kind, and the test passes
// it to OnLoginApiReply, as the client changes its session only then. EnsureSession answers
// whether the held session can be used and, when it cannot, starts a new request.
TEST(LoginApiParam, NamesLanguageAndAccountKind)
{
    LoginApiCredentials credentials{"80001", "p&ss=1", 2, true, "1"};
    // The time goes in as seconds and is written as milliseconds, and the password's & and = are
    // escaped so they cannot split the parameters. Language 2 is zh_TW here, unlike the message
    // service, where 1 is.
    EXPECT_EQ(LoginApiParam(credentials, 1700000000),
              "userId=80001&password=p%26ss%3D1&lang=zh_TW&userType=demo&companyId=1&platTypeKey=pxtc"
              "&timeStamp=1700000000000");
    credentials.languageId = 0;
    credentials.demo = false;
    EXPECT_NE(LoginApiParam(credentials, 1).find("lang=zh_CN&userType=real"), std::string::npos);
}

TEST(LoginApiReply, SuccessTakesTheFieldsItCarriesAndFailureKeepsTheSession)
{
    LoginApiResult result;
    ParseLoginApiReply(R"({"code":"success","sid":"s1","token":"t1","systemTime":5,"expireTime":9})", result);
    EXPECT_EQ(result.ok, 1);
    EXPECT_EQ(result.sid, "s1");
    // The same result is passed again, because a reply is merged into what is already held.
    ParseLoginApiReply(R"({"code":"success","token":"t2"})", result);
    EXPECT_EQ(result.ok, 1);
    EXPECT_EQ(result.sid, "s1") << "a reply without sid keeps the previous one";
    EXPECT_EQ(result.token, "t2");
    // A refusal carrying a sid that must not be stored, a text that is not JSON, an empty reply,
    // and a code that is a number.
    for (const char* failed : {R"({"code":"fail","sid":"x"})", "<html>", "", R"({"code":1})"}) {
        ParseLoginApiReply(failed, result);
        EXPECT_EQ(result.ok, 0) << failed;
        EXPECT_EQ(result.sid, "s1") << failed;
    }
}

TEST(LoginApiSession, IsReusedUntilASecondBeforeItExpires)
{
    LoginApiResult result;
    result.ok = 1;
    result.systemTime = 1'000'000;
    result.expireTime = 1'010'000;
    // The lifetime is 1,010,000 - 1,000,000 = 10,000 ms; less the second of margin, ages up to
    // 8,999 are reusable and 9,000 is not.
    EXPECT_TRUE(IsSessionReusable(result, 8'999));
    EXPECT_FALSE(IsSessionReusable(result, 9'000));
    result.ok = 0;
    // Without a successful login even an age of zero is refused.
    EXPECT_FALSE(IsSessionReusable(result, 0));
}

TEST(LoginApiEndToEnd, IssuesASessionReusesItAndAsksAgainOnceExpired)
{
    // Declared first, so it outlives the services and the client that run on its time.
    core::ManualClock clock;
    core::testing::TemporaryFolder data("pxr9-loginapi");
    sim::WebServicesOptions options;
    options.dataFolder = data.Path();
    sim::WebServices services(options);
    std::string error;
    ASSERT_TRUE(services.Start(error)) << error;
    foundation::SetHttpCaFile(services.Certificates().caFile.string());

    const std::string redirect = "https://localhost:" + std::to_string(services.Port());
    const std::string keyFile = services.CentreKeys().publicKeyFile.string();
    const std::string url =
        LoginApiUrl(redirect, "pxr9", keyFile, LoginApiParam({"90001", "888888", 0, false, "1"}, 1));
    ASSERT_FALSE(url.empty());

    login::testing::RecordingWindow window;
    CLoginApiClient client;
    client.SetWindow(window.Handle());
    client.SetTimeout(std::chrono::milliseconds(2000));
    // False also means that a request is now under way; its reply is awaited below.
    EXPECT_FALSE(client.EnsureSession(url)) << "no session yet";
    WPARAM kind = 0;
    const auto reply = window.WaitFor<std::string>(WM_LOGINAPI_REPLY, &kind);
    ASSERT_TRUE(reply);
    client.OnLoginApiReply(static_cast<int>(kind), *reply);
    EXPECT_TRUE(client.IsLoggedIn());
    // The broker itself knows the sid as belonging to this account, so the session is more than a
    // well-formed reply.
    EXPECT_EQ(services.Sessions().Account(client.Result().sid, sim::WebClockMs()), "90001");

    clock.Advance(60'000);
    EXPECT_TRUE(client.EnsureSession(url)) << "a minute into an hour's session";
    clock.Advance(3'600'000);
    // 60,000 + 3,600,000 ms have passed, a minute more than the hour.
    EXPECT_FALSE(client.EnsureSession(url)) << "expired";
    // Takes the renewal's reply out of the queue, or the wait for the refusal below would receive
    // it instead.
    ASSERT_TRUE(window.WaitFor<std::string>(WM_LOGINAPI_REPLY));

    const std::string refused =
        LoginApiUrl(redirect, "pxr9", keyFile, LoginApiParam({"90001", "wrong", 0, false, "1"}, 1));
    client.LoginApi(refused);
    const auto refusal = window.WaitFor<std::string>(WM_LOGINAPI_REPLY);
    ASSERT_TRUE(refusal);
    client.OnLoginApiReply(CLoginApiClient::kKindSession, *refusal);
    EXPECT_FALSE(client.IsLoggedIn());
    foundation::SetHttpCaFile({});
}

TEST(LoginApiClient, ARequestOfAnotherKindLeavesTheOneInFlightToItsReply)
{
    foundation::testing::LocalHttpServer server(foundation::testing::LocalHttpServer::Scheme::Http);
    std::atomic<bool> answerLogin{false};
    // However the test ends, the held request answers before the server stops.
    const struct Release
    {
        std::atomic<bool>& flag;
        // A failed ASSERT leaves the test at once, and a destructor still runs then.
        ~Release() { flag = true; }
    } release{answerLogin};
    // The login's read-back waits at the service until the test lets it answer.
    server.Server().Get("/login", [&answerLogin](const httplib::Request&, httplib::Response& response) {
        while (!answerLogin.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        response.set_content("login", "text/plain");
    });
    server.Server().Get("/upload", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("upload", "text/plain");
    });
    server.Start();

    login::testing::RecordingWindow window;
    CLoginApiClient client;
    client.SetWindow(window.Handle());
    // Far longer than the test needs, so a timeout does not end the held request.
    client.SetTimeout(std::chrono::milliseconds(20000));
    constexpr int kLoginKind = 1;
    client.LoginApi(server.Url("/login"), kLoginKind);
    // Started while the login is held. If a new request cancelled one of another kind, the login's
    // reply would never come.
    client.LoginApi(server.Url("/upload"), CLoginApiClient::kKindSession);

    WPARAM kind = 0;
    const auto upload = window.WaitFor<std::string>(WM_LOGINAPI_REPLY, &kind);
    ASSERT_TRUE(upload);
    EXPECT_EQ(kind, static_cast<WPARAM>(CLoginApiClient::kKindSession));
    EXPECT_EQ(*upload, "upload");

    // Released only after the upload's reply was seen, so the second request is certain to have
    // finished first.
    answerLogin = true;
    const auto login = window.WaitFor<std::string>(WM_LOGINAPI_REPLY, &kind);
    ASSERT_TRUE(login) << "the login's request was cancelled";
    EXPECT_EQ(kind, static_cast<WPARAM>(kLoginKind));
    EXPECT_EQ(*login, "login");
}

} // namespace
} // namespace pxr9::web
