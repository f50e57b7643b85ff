#include "foundation/PostJson.h"

#include "testsupport/AppDirSandbox.h"
#include "testsupport/LocalHttpServer.h"
#include "foundation/HttpTrust.h"
#include "platform/core/Event.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <thread>

namespace {

using pxr9::core::Event;
using pxr9::foundation::testing::AppDirSandbox;
using pxr9::foundation::testing::LocalHttpServer;

// What the server saw of the last request.
struct Seen
{
    std::mutex mutex;
    std::string method;
    std::string contentType;
    std::string body;
    std::string cookie;
    std::string testHeader;
};

class PostJsonFixture : public ::testing::Test
{
protected:
    PostJsonFixture()
    {
        for (LocalHttpServer* server : {&m_http, &m_https}) {
            server->Server().Get("/echo", [this](const httplib::Request& request, httplib::Response& response) {
                Record(request);
                response.set_content("hello " + request.method, "text/plain");
            });
            server->Server().Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
                Record(request);
                response.set_content("posted " + request.body, "text/plain");
            });
            server->Server().Get(
                "/moved", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/echo"); });
            server->Server().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
                m_entered.Set();
                m_release.Wait(20000);
                response.set_content("late", "text/plain");
            });
            server->Server().Get("/login", [](const httplib::Request&, httplib::Response& response) {
                response.set_header("Set-Cookie", "session=s1; Path=/");
                response.set_content("ok", "text/plain");
            });
            server->Start();
        }
    }
    ~PostJsonFixture() override
    {
        m_release.Set();
        pxr9::foundation::SetHttpCaFile({});
    }

    void Record(const httplib::Request& request)
    {
        std::lock_guard lock(m_seen.mutex);
        m_seen.method = request.method;
        m_seen.contentType = request.get_header_value("Content-Type");
        m_seen.body = request.body;
        m_seen.cookie = request.get_header_value("Cookie");
        m_seen.testHeader = request.get_header_value("X-Test");
    }

    AppDirSandbox m_sandbox;
    Seen m_seen;
    Event m_entered{Event::Mode::ManualReset};
    Event m_release{Event::Mode::ManualReset};
    LocalHttpServer m_http{LocalHttpServer::Scheme::Http};
    LocalHttpServer m_https{LocalHttpServer::Scheme::Https};
};

TEST_F(PostJsonFixture, GetReturnsTheReplyAndItsLength)
{
    std::string reply;
    int length = 0;
    ASSERT_EQ(PostJson(nullptr, m_http.Url("/echo").c_str(), nullptr, reply, length, 0, 1), CURLE_OK);
    EXPECT_EQ(reply, "hello GET");
    EXPECT_EQ(length, 9);
}

TEST_F(PostJsonFixture, JsonBodyGetsTheJsonContentType)
{
    struct Case
    {
        std::string body;
        bool json;
    } const cases[] = {{"{\"a\":1}", true},
                       {"[1,2]", true},
                       {"a=1", false},
                       {"", false},
                       // Nesting past what the parser takes is sent as a plain body, never an abort.
                       {std::string(2000, '[') + std::string(2000, ']'), false}};
    for (const Case& c : cases) {
        std::string reply;
        int length = 0;
        ASSERT_EQ(PostJson(nullptr, m_http.Url("/echo").c_str(), c.body.c_str(), reply, length, 1, 1), CURLE_OK)
            << c.body;
        EXPECT_EQ(reply, "posted " + c.body);
        std::lock_guard lock(m_seen.mutex);
        EXPECT_EQ(m_seen.contentType == "application/json", c.json) << c.body << " sent " << m_seen.contentType;
        EXPECT_EQ(m_seen.method, "POST");
    }
}

TEST_F(PostJsonFixture, ExtraHeaderLineIsSentOnlyWhenItIsAHeader)
{
    std::string reply;
    int length = 0;
    ASSERT_EQ(PostJson("X-Test: yes", m_http.Url("/echo").c_str(), nullptr, reply, length, 0, 1), CURLE_OK);
    EXPECT_EQ(m_seen.testHeader, "yes");
    // Callers used to pass the URL itself here; it is not a header line and is left out.
    const std::string url = m_http.Url("/echo");
    ASSERT_EQ(PostJson(url.c_str(), url.c_str(), nullptr, reply, length, 0, 1), CURLE_OK);
    EXPECT_EQ(reply, "hello GET");
}

TEST_F(PostJsonFixture, HttpsVerifiesTheServerAgainstTheConfiguredCa)
{
    std::string reply = "untouched";
    int length = -1;
    // The system store does not know the test CA: the transfer fails and the outputs stay.
    EXPECT_EQ(PostJson(nullptr, m_https.Url("/echo").c_str(), nullptr, reply, length, 0, 1),
              CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(reply, "untouched");
    EXPECT_EQ(length, -1);

    pxr9::foundation::SetHttpCaFile(m_https.CaFile());
    ASSERT_EQ(PostJson(nullptr, m_https.Url("/echo").c_str(), nullptr, reply, length, 0, 1), CURLE_OK);
    EXPECT_EQ(reply, "hello GET");
}

TEST_F(PostJsonFixture, HttpsRefusesACertificateThatNamesTheHostOnlyInItsCommonName)
{
    LocalHttpServer commonNameOnly{LocalHttpServer::Scheme::Https, LocalHttpServer::Naming::CommonNameOnly};
    commonNameOnly.Server().Get("/echo", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello", "text/plain");
    });
    commonNameOnly.Start();
    pxr9::foundation::SetHttpCaFile(commonNameOnly.CaFile());
    std::string reply = "untouched";
    int length = -1;
    EXPECT_NE(PostJson(nullptr, commonNameOnly.Url("/echo").c_str(), nullptr, reply, length, 0, 1), CURLE_OK);
    EXPECT_EQ(reply, "untouched");
}

TEST_F(PostJsonFixture, FollowsRedirects)
{
    std::string reply;
    int length = 0;
    ASSERT_EQ(PostJson(nullptr, m_http.Url("/moved").c_str(), nullptr, reply, length, 0, 1), CURLE_OK);
    EXPECT_EQ(reply, "hello GET");
}

TEST_F(PostJsonFixture, CookieModeOneKeepsCookiesBesideTheProgramAndModeZeroSendsThem)
{
    std::string reply;
    int length = 0;
    ASSERT_EQ(PostJson(nullptr, m_http.Url("/login").c_str(), nullptr, reply, length, 0, 1), CURLE_OK);
    EXPECT_NE(m_sandbox.Read("cookie.txt").find("session"), std::string::npos);
    // The jar holds a session: readable by the user only.
    EXPECT_EQ(std::filesystem::status(m_sandbox.Path("cookie.txt")).permissions(), std::filesystem::perms(0600));
    ASSERT_EQ(PostJson(nullptr, m_http.Url("/echo").c_str(), nullptr, reply, length, 0, 0), CURLE_OK);
    EXPECT_EQ(m_seen.cookie, "session=s1");
}

TEST_F(PostJsonFixture, FailureReturnsTheCurlCodeAndLeavesTheOutputs)
{
    const std::string url = "http://127.0.0.1:1/echo"; // nothing listens on port 1
    std::string reply = "untouched";
    int length = -1;
    EXPECT_EQ(PostJson(nullptr, url.c_str(), nullptr, reply, length, 0, 1), CURLE_COULDNT_CONNECT);
    EXPECT_EQ(reply, "untouched");
    EXPECT_EQ(length, -1);
}

TEST_F(PostJsonFixture, StopRequestAbortsATransferInFlight)
{
    std::stop_source stop;
    int result = -1;
    std::thread caller([&] {
        std::string reply;
        int length = 0;
        result = PostJson(nullptr, m_http.Url("/slow").c_str(), nullptr, reply, length, 0, 1, stop.get_token());
    });
    ASSERT_TRUE(m_entered.Wait(20000));
    stop.request_stop();
    caller.join(); // returns without waiting for the server's answer, which comes only after
    m_release.Set();
    EXPECT_EQ(result, CURLE_ABORTED_BY_CALLBACK);
}

} // namespace
