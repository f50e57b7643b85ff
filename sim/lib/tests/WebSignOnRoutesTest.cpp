// The broker's report sign-on under hostile clients: the trade-record page writes each value once
// and never expands a placeholder found in one, and every grant of the sign-on (register tokens,
// report sessions, the record of steps) ends with its lifetime and stays within a bound, on the
// clock the test drives.

#include "sim/lib/WebServices.h"

#include "platform/core/Clock.h"
#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <string>

namespace pxr9::sim {
namespace {

constexpr std::int64_t kHourMs = 3'600'000;

TEST(TradeRecordPage, EachValueIsWrittenOnceAndAPlaceholderInAValueStaysText)
{
    TradeAccount account;
    account.login = "80001";
    account.name = "Demo";
    const std::string plain = TradeRecordPage(account, "GMT+8");
    ASSERT_NE(plain.find("GMT+8"), std::string::npos);

    // 8 KB of placeholders in the time zone: the page grows by the value itself, never by the
    // page's rows once for each placeholder.
    std::string hostile;
    while (hostile.size() < 8192)
        hostile += "{{rows}}{{account}}";
    const std::string page = TradeRecordPage(account, hostile);
    EXPECT_LE(page.size(), plain.size() + hostile.size()) << "grew " << page.size() / plain.size() << " times";
    EXPECT_NE(page.find(hostile), std::string::npos) << "the value is shown as it came";
}

// A client of the sign-on over plain HTTP, on a clock the test drives.
class WebSignOnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WebServicesOptions options;
        options.dataFolder = m_folder.Path() / "data";
        options.plainHttp = true;
        m_services = std::make_unique<WebServices>(options);
        std::string error;
        ASSERT_TRUE(m_services->Start(error)) << error;
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_services->Port());
    }

    std::string LoginSession() { return m_services->Sessions().Issue("80001", WebClockMs(), WebClockMs() + kHourMs); }

    // A register token of the session; empty when refused.
    std::string Register(const std::string& sid)
    {
        const auto reply = m_client->Post("/sso/register", "_sid=" + sid + "&weblinkId=PXTC_REPORT",
                                          "application/x-www-form-urlencoded");
        const std::string marker = R"("data":")";
        const std::size_t at = reply ? reply->body.find(marker) : std::string::npos;
        return at == std::string::npos ? std::string() : reply->body.substr(at + marker.size(), 32);
    }

    // The report cookie a token opens for the service (URL-encoded); empty when refused. The
    // page it moves on to goes into `location`.
    std::string
    OpenReport(const std::string& token,
               const std::string& service = "https%3A%2F%2Flocalhost%2Freport%2FtradeRecord.do%3FtimeZones%3DGMT",
               std::string* location = nullptr, const std::string& lang = "zh_CN")
    {
        const auto reply =
            m_client->Get("/report/rgsLogin.rgs?token=" + token + "&lang=" + lang + "&service=" + service);
        if (!reply || reply->status != 302)
            return {};
        if (location != nullptr)
            *location = reply->get_header_value("Location");
        const std::string cookie = reply->get_header_value("Set-Cookie");
        return cookie.substr(0, cookie.find(';'));
    }

    int TradeRecordStatus(const std::string& cookie)
    {
        const auto reply = m_client->Get("/report/tradeRecord.do?timeZones=GMT", {{"Cookie", cookie}});
        return reply ? reply->status : -1;
    }

    long Steps(SignOnStep step) const
    {
        const std::vector<SignOnEvent> record = m_services->SignOn().Record();
        return std::count_if(record.begin(), record.end(), [step](const SignOnEvent& e) { return e.step == step; });
    }

    core::ManualClock m_clock;
    core::testing::TemporaryFolder m_folder{"pxr9-sign-on"};
    std::unique_ptr<WebServices> m_services;
    std::unique_ptr<httplib::Client> m_client;
};

TEST_F(WebSignOnTest, ARegisterTokenEndsSpentOrAfterItsLifetimeAndASessionHoldsFew)
{
    const std::string sid = LoginSession();
    const std::string spent = Register(sid);
    ASSERT_FALSE(OpenReport(spent).empty());
    EXPECT_TRUE(OpenReport(spent).empty()) << "a token opens one report";

    const std::string unused = Register(sid);
    m_clock.Advance(WebSignOnRoutes::kRegisterTokenMs);
    EXPECT_TRUE(OpenReport(unused).empty()) << "a token left unused ends";

    // A client that registers without end holds a few tokens: the newest work, the oldest ended.
    std::vector<std::string> tokens;
    for (int i = 0; i < 200; ++i) {
        tokens.push_back(Register(sid));
        m_clock.Advance(1);
    }
    EXPECT_LE(m_services->SignOn().GrantCount(), 2 * WebSignOnRoutes::kMaxGrantsPerSession);
    EXPECT_TRUE(OpenReport(tokens.front()).empty());
    EXPECT_FALSE(OpenReport(tokens.back()).empty());
}

TEST_F(WebSignOnTest, AReportSessionEndsWithItsLoginSessionAndNotesItsFirstPageViewOnly)
{
    const std::string sid = LoginSession();
    const std::string cookie = OpenReport(Register(sid));
    ASSERT_FALSE(cookie.empty());
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(TradeRecordStatus(cookie), 200);
    EXPECT_EQ(Steps(SignOnStep::TradeRecordShown), 1) << "one page view noted per report session";

    m_clock.Advance(kHourMs);
    EXPECT_EQ(TradeRecordStatus(cookie), 403) << "the report ends with the login session";
    EXPECT_EQ(m_services->SignOn().GrantCount(), 0u);
    EXPECT_EQ(m_services->Sessions().Count(), 0u) << "the ended login session is erased";

    // Sessions that never log out: new report sessions replace the oldest, the record keeps the newest.
    const std::string again = LoginSession();
    std::string first;
    for (int i = 0; i < 300; ++i) {
        const std::string report = OpenReport(Register(again));
        ASSERT_FALSE(report.empty()) << i;
        if (first.empty())
            first = report;
        m_clock.Advance(1);
    }
    EXPECT_LE(m_services->SignOn().GrantCount(), WebSignOnRoutes::kMaxGrantsPerSession);
    EXPECT_EQ(TradeRecordStatus(first), 403);
    EXPECT_LE(m_services->SignOn().Record().size(), WebSignOnRoutes::kMaxRecord);
}

// A portal sign-on moves on to the customer-centre page its service address names (the terminal
// follows the path with the client settings' page), which shows the session's account in the
// language the service address's query names, else in the sign-on's; without a report session, or for a page the broker
// has not (the page's path exactly, with or without a query), it refuses.
TEST_F(WebSignOnTest, APortalSignOnOpensTheCustomerCentrePageItsServiceNames)
{
    const struct
    {
        const char* service; // URL-encoded
        const char* lang;
        const char* location;
        const char* title;
    } cases[] = {
        {"https%3A%2F%2Flocalhost%2Freport%2FfundDepositOnline.do%3Flang%3Den%26AccountSessionID%3Dab12", "zh_TW",
         "/report/fundDepositOnline.do?lang=en", "<title>Deposit</title>"},
        {"https%3A%2F%2Flocalhost%2Freport%2Findex.do", "zh_CN", "/report/index.do?lang=zh-CN",
         "<title>客户中心</title>"},
        {"https%3A%2F%2Flocalhost%2Freport%2Findex.do%3FAccountSessionID%3Dab12", "zh_TW",
         "/report/index.do?lang=zh-TW", "<title>客戶中心</title>"},
        {"https%3A%2F%2Flocalhost%2Freport%2FfundDrawings.do%3Flang%3Den", "zh_CN", "/report/fundDrawings.do?lang=en",
         "<title>Withdraw</title>"},
        {"https%3A%2F%2Flocalhost%2Freport%2FfundDrawings.do%3Flang%3Dzh-TW", "zh_CN",
         "/report/fundDrawings.do?lang=zh-TW", "<title>取款</title>"},
        // A language the pages have not, or a value that would run on into the redirect's header.
        {"https%3A%2F%2Flocalhost%2Freport%2FupdatePassWord.do%3Flang%3Dfr", "zh_TW",
         "/report/updatePassWord.do?lang=zh-TW", "<title>更改密碼</title>"},
        {"https%3A%2F%2Flocalhost%2Freport%2FupdatePassWord.do%3Flang%3Den%250D%250ASet-Cookie%3A%2Bx", "zh_CN",
         "/report/updatePassWord.do?lang=zh-CN", "<title>更改密码</title>"},
    };
    const std::string sid = LoginSession();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        std::string location;
        const std::string cookie = OpenReport(Register(sid), c.service, &location, c.lang);
        ASSERT_FALSE(cookie.empty());
        EXPECT_EQ(location, c.location);
        const auto page = m_client->Get(location, {{"Cookie", cookie}});
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find(c.title), std::string::npos) << page->body;
        EXPECT_NE(page->body.find(": 80001</p>"), std::string::npos) << "the page names the account";
        EXPECT_EQ(m_client->Get(location)->status, 403) << "no report session";
    }
    // Another page, or a page path run on into a full address (a setting that names an address where
    // a query belongs), is no page of the broker's.
    for (const char* service :
         {"https%3A%2F%2Flocalhost%2Freport%2FsomethingElse.do",
          "https%3A%2F%2Flocalhost%2Freport%2FfundDrawings.dohttps%3A%2F%2Flocalhost%2Fpages%2Fwithdraw%3Flang%3Den",
          "https%3A%2F%2Flocalhost%2Freport%2FtradeRecord.doX"})
        EXPECT_TRUE(OpenReport(Register(sid), service).empty()) << service;
}

} // namespace
} // namespace pxr9::sim
