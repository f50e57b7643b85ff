/*
 * Reports events through CBehaviorStats to a local HTTP server and checks the query strings that
 * arrive there. The fixture points the client settings at that server, and a fake link supplies
 * the account, environment and screen size. Reports finish asynchronously, so each test calls
 * WaitForReportsForTesting before it looks at the queries or the log. Two tests read the run log
 * instead, to tell a request that was never tried from one that failed.
 */
#include "foundation/BehaviorStats.h"

#include "testsupport/AppDirSandbox.h"
#include "testsupport/LocalHttpServer.h"
#include "foundation/BehaviorStatsLink.h"
#include "foundation/MachineGuid.h"
#include "foundation/Md5.h"
#include "foundation/RunLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

namespace {

using pxr9::foundation::testing::AppDirSandbox;
using pxr9::foundation::testing::LocalHttpServer;
namespace stats = pxr9::foundation::stats;

// The reporter is given a plain pointer to this object, so the link has to live as long as it is
// set. Its fields are public so that a test can change the session between two events.
class FakeLink final : public pxr9::foundation::IBehaviorStatsLink
{
public:
    bool IsDemoEnvironment() const override { return demo; }
    CString GetLoginAccount() const override { return account; }
    int GetWorkAreaWidth() const override { return 1920; }
    int GetWorkAreaHeight() const override { return 1040; }

    bool demo = true;
    CString account = L"8001234";
};

class BehaviorStatsFixture : public ::testing::Test
{
protected:
    BehaviorStatsFixture()
    {
        m_server.Server().Get("/stat", [this](const httplib::Request& request, httplib::Response& response) {
            // The server handles requests on its own threads while the test reads the list, so
            // both sides take the mutex.
            std::lock_guard lock(m_mutex);
            // Keeps what follows the first '?', still percent-encoded, so the tests can check the
            // encoding as sent.
            m_queries.push_back(request.target.substr(request.target.find('?') + 1));
            response.set_content("{\"code\":0}", "application/json");
        });
        m_server.Start();
        WriteClientIni("host=" + m_server.Url("/stat") + "\n");
        m_sandbox.Write("config/qksvr.ini", "[Version]\nMajor=2\nMinor=5\n");
    }

    void SetUp() override
    {
        if (GetMachineGuid().empty())
            GTEST_SKIP() << "this machine has no machine id, so every event is dropped";
    }

    void WriteClientIni(const std::string& riskEntries)
    {
        m_sandbox.Write("config/qkclt.ini", "[risk]\n" + riskEntries);
    }

    // Runs the reporter's events with the run log open at level 1; the log's text.
    std::string RunLogOf(const std::function<void(CBehaviorStats&)>& report)
    {
        // Writing this placeholder creates the log folder in the sandbox before the run log is
        // opened there.
        m_sandbox.Write("log/.keep", "");
        pxr9::foundation::ResetRunLogForTesting();
        OpenRunLog(L"run.txt");
        SetRunLogLevel(1);
        {
            CBehaviorStats reporter;
            report(reporter);
            // A transfer error is logged when the transfer ends, so the log may not be closed
            // before the reports are done.
            reporter.WaitForReportsForTesting();
        }
        pxr9::foundation::ResetRunLogForTesting();
        return m_sandbox.Read("log/run.txt");
    }

    std::vector<std::string> Queries()
    {
        std::lock_guard lock(m_mutex);
        return m_queries;
    }

    AppDirSandbox m_sandbox;
    std::mutex m_mutex;
    std::vector<std::string> m_queries;
    // Declared last and so destroyed first: the handler uses the mutex and the list, which must
    // still exist while the server can run it.
    LocalHttpServer m_server{LocalHttpServer::Scheme::Http};
};

TEST_F(BehaviorStatsFixture, StartEventCarriesNoAccount)
{
    CBehaviorStats reporter;
    FakeLink link;
    reporter.SetLink(&link);
    reporter.ReportEvent(stats::kMain, stats::kStart, "", "");
    reporter.WaitForReportsForTesting();

    ASSERT_EQ(Queries().size(), 1u);
    // The full string pins the order of the fields and the presence of empty ones. The start event
    // has userType 1 and no account although the link would offer both a demo environment and an
    // account. The dots and the '*' arrive as %2E and %2A.
    EXPECT_EQ(Queries()[0],
              "logType=3&deviceId=" + GetMachineGuid() +
                  "&deviceType=PXTC&userType=1&platformType=PXR9&platformName=pxr9&accountType=1&account="
                  "&channel=default&businessPlatform=9&platformVersion=2%2E5%2E1&deviceResolution=1920%2A1040"
                  "&eventCategory=Main&eventAction=Start&eventValue=&eventLabel=&AccountSessionID=");
}

TEST_F(BehaviorStatsFixture, LaterEventsCarryEnvironmentAccountAndSessionDigest)
{
    CBehaviorStats reporter;
    FakeLink link;
    reporter.SetLink(&link);
    reporter.SetAccountSession("token-1");
    reporter.ReportEvent(stats::kAdvisory, stats::kBegin, stats::kLive800, "");
    reporter.WaitForReportsForTesting();
    // The first report is complete by now, so it cannot pick up the changed environment. The demo
    // event shows userType 2, the later one 3.
    link.demo = false;
    reporter.ReportEvent(stats::kTrade, stats::kBuy, "", "");
    reporter.WaitForReportsForTesting();

    char digest[kMd5HexBufferSize];
    Md5Hex("token-1", 7, digest);
    const std::vector<std::string> queries = Queries();
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_NE(queries[0].find("&userType=2&"), std::string::npos);
    EXPECT_NE(queries[0].find("&account=8001234&"), std::string::npos);
    EXPECT_NE(queries[0].find("&eventCategory=Advisory&eventAction=Begin&eventValue=Live800&eventLabel=&"),
              std::string::npos);
    // The token itself is not sent: the last field holds the MD5 digest of its 7 characters.
    EXPECT_TRUE(queries[0].ends_with(std::string("&AccountSessionID=") + digest));
    EXPECT_NE(queries[1].find("&userType=3&"), std::string::npos);
}

// The program's end keeps the session's figures before the trade store goes and the link is
// detached: the quit event still names the user type, the account and the screen.
TEST_F(BehaviorStatsFixture, KeptFiguresNameTheSessionAfterTheLinkIsGone)
{
    CBehaviorStats reporter;
    {
        FakeLink link;
        reporter.SetLink(&link);
        reporter.KeepSessionFigures();
        // Changes made after KeepSessionFigures must not show: reading the link again would give
        // userType 3 and account 9009.
        link.demo = false;
        link.account = L"9009";
    }
    // The link object has already been destroyed, so the pointer has to be cleared before the next
    // event is reported.
    reporter.SetLink(nullptr);
    reporter.ReportEvent(stats::kMain, stats::kQuit, "", "");
    reporter.WaitForReportsForTesting();

    ASSERT_EQ(Queries().size(), 1u);
    EXPECT_NE(Queries()[0].find("&userType=2&"), std::string::npos) << Queries()[0];
    EXPECT_NE(Queries()[0].find("&account=8001234&"), std::string::npos) << Queries()[0];
    EXPECT_NE(Queries()[0].find("&deviceResolution=1920%2A1040&"), std::string::npos) << Queries()[0];
}

TEST_F(BehaviorStatsFixture, ValuesAreUrlEncodedSoALabelCannotSplitTheQuery)
{
    CBehaviorStats reporter;
    reporter.ReportEvent(stats::kTrade, stats::kSell, "a b", "x&account=evil");
    reporter.WaitForReportsForTesting();
    ASSERT_EQ(Queries().size(), 1u);
    EXPECT_NE(Queries()[0].find("&eventValue=a+b&eventLabel=x%26account%3Devil&"), std::string::npos);
    // No link is set here, so the real account field is empty, and the one smuggled into the label
    // stays part of the label's value.
    EXPECT_NE(Queries()[0].find("&account=&"), std::string::npos);
}

TEST_F(BehaviorStatsFixture, ConfiguredChannelAndBusinessPlatformReplaceTheDefaults)
{
    // The helper replaces the whole file, so the host has to be written again next to the new
    // entry.
    WriteClientIni("host=" + m_server.Url("/stat") + "\nBusinessPlatform=12\n");
    m_sandbox.Write("config/custom.ini", "[packet]\nchannel=web\n");
    CBehaviorStats reporter;
    reporter.ReportEvent(stats::kMain, stats::kQuit, "", "");
    reporter.WaitForReportsForTesting();
    ASSERT_EQ(Queries().size(), 1u);
    EXPECT_NE(Queries()[0].find("&channel=web&businessPlatform=12&"), std::string::npos);
}

TEST_F(BehaviorStatsFixture, EmptyBusinessPlatformSendsNine)
{
    // The key is present with an empty value, which gives the same 9 as a missing key.
    WriteClientIni("host=" + m_server.Url("/stat") + "\nBusinessPlatform=\n");
    CBehaviorStats reporter;
    reporter.ReportEvent(stats::kMain, stats::kQuit, "", "");
    reporter.WaitForReportsForTesting();
    ASSERT_EQ(Queries().size(), 1u);
    EXPECT_NE(Queries()[0].find("&businessPlatform=9&"), std::string::npos);
}

// Without a host nothing is sent anywhere: no transfer is tried (a tried one would fail on the
// address made of the query alone and log its error).
TEST_F(BehaviorStatsFixture, WithoutHostNoRequestIsMade)
{
    WriteClientIni("BusinessPlatform=3\n");
    const std::string log =
        RunLogOf([](CBehaviorStats& reporter) { reporter.ReportEvent(stats::kMain, stats::kStart, "", ""); });
    EXPECT_TRUE(Queries().empty());
    EXPECT_EQ(log.find("CBehaviorStats curl error"), std::string::npos) << log;
}

TEST_F(BehaviorStatsFixture, TransferErrorIsWrittenToTheRunLog)
{
    // Nothing is expected to listen on port 1, so the connection is refused, which libcurl reports
    // as error 7.
    WriteClientIni("host=http://127.0.0.1:1/stat\n");
    const std::string log =
        RunLogOf([](CBehaviorStats& reporter) { reporter.ReportEvent(stats::kMain, stats::kStart, "", ""); });
    EXPECT_NE(log.find("CBehaviorStats curl error(7)"), std::string::npos) << log;
}

} // namespace
