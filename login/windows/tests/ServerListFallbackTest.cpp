// The login window and the broker's server lists, against the broker in this process: when the
// trade side reaches no server of the configured list, the window asks the broker's server-list
// service for the account's own list, stores it, has it tested and logs in on the server the test
// chose; a second failure asks for the backup list. Failed answers of the service, replies of an
// earlier login and the backup market list's reply are covered too.

#include "login/windows/tests/LoginWindowFixture.h"
#include "login/windows/tests/LoginWindowsTestSupport.h"

#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "foundation/WebCall.h"
#include "login/LoginMessages.h"
#include "platform/core/Paths.h"
#include "sim/lib/TradeService.h"
#include "trading/session/TradeModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace pxr9::login::windows::testing {
namespace {

constexpr UINT kTextTradeServerUnreachable = 7016;
constexpr UINT kTextMarketFailed = 23520;

class ServerListFallback : public LoginWindowFixture
{
protected:
    void SetUp() override
    {
        LoginWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The configured trade server never answers.
        WriteServerLists(login::testing::ClosedPort());
        std::string client = folder.Read("company/1/config/qkclt.ini");
        const std::string shipped = "url=https://localhost:18443/serverlist";
        const std::size_t at = client.find(shipped);
        ASSERT_NE(at, std::string::npos);
        client.replace(at, shipped.size(), "url=" + WebBase() + "/serverlist");
        folder.Write("company/1/config/qkclt.ini", client);
    }

    [[nodiscard]] static int SessionValue(int index) { return CConfig::GetInstance()->m_nSessionValues[index]; }
    [[nodiscard]] std::string TradeServerLines() const
    {
        return "host1=127.0.0.1\r\nport1=" + std::to_string(broker->TradePort()) + "\r\n";
    }
    // The trade side gave up on the configured list and the window is idle with its text.
    bool UntilTradeSideGaveUp()
    {
        return Until(
            [this] { return !window->IsBusy() && window->GetStatusText() == LangText(kTextTradeServerUnreachable); });
    }
    // Run-log lines go to log/run.txt of the program folder (from level 1 once the login set its
    // level); the log is closed again when the test ends.
    void WriteRunLogHere()
    {
        folder.Write("log/.keep", "");
        foundation::ResetRunLogForTesting();
        OpenRunLog(L"run.txt");
    }
    [[nodiscard]] std::string RunLog() const { return folder.Read("log/run.txt"); }
    void TearDown() override
    {
        foundation::ResetRunLogForTesting();
        LoginWindowFixture::TearDown();
    }

    // The main frame's test chose a trade server: it becomes the chosen one and the login starts
    // again (state 0).
    void RestartOnChosenServer(int port)
    {
        CConfig* config = CConfig::GetInstance();
        config->m_nServerChosen = 1;
        config->m_strLastTradeHost = L"127.0.0.1";
        config->m_nTradeServerPort = static_cast<USHORT>(port);
        window->OnTypeStates(0);
    }
    // The account's own list names a server that no longer answers.
    void OwnListGoesDown(int port)
    {
        folder.Write("config/80001/qksvr.ini",
                     "[QKGAMESVR]\r\ncount=1\r\nhost1=127.0.0.1\r\nport1=" + std::to_string(port) + "\r\n");
    }
    std::size_t TradeLogins()
    {
        std::size_t count = 0;
        broker->WithTradeService(
            [&count](sim::TradeService& trade) { count = trade.Count(sim::CountedRequest::TradeLogin); });
        return count;
    }
};

TEST_F(ServerListFallback, TheAccountsOwnListIsStoredTestedAndTheChosenServerLogsIn)
{
    WriteRunLogHere();
    ShowWindow();
    LogIn(L"80001", L"123456");
    SetRunLogLevel(1);
    ASSERT_TRUE(Until([this] { return !host.tradeTests.empty(); })) << window->GetStatusText().ToUtf8();
    EXPECT_EQ(std::vector<int>{0}, host.tradeTests);
    EXPECT_EQ(1, SessionValue(CConfig::kAccountServerListSession));
    EXPECT_EQ(0, SessionValue(CConfig::kServerFileListSession));
    const std::string own = folder.Read("config/80001/qksvr.ini");
    EXPECT_NE(own.find("[QKGAMESVR]\r\ncount=1\r\n" + TradeServerLines()), std::string::npos) << own;
    EXPECT_NE(own.find("[LastDownTime]\r\nTime="), std::string::npos) << own;
    EXPECT_FALSE(core::FileExists(::GetAppDir() + L"config/qksvrback.ini"));
    EXPECT_EQ(0u, TradeLogins());

    // The main frame's test found the broker's gateway: it becomes the chosen server and the login
    // starts again (state 0), now on the account's own list.
    ASSERT_TRUE(UntilTradeSideGaveUp());
    RestartOnChosenServer(broker->TradePort());
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_EQ(1u, TradeLogins());

    // Once the login is done, a connection the trade side loses is its own to restore: the window
    // (hidden, idle) asks for no list.
    const std::string asked = "ask for the server lists of 80001";
    EXPECT_NE(std::string::npos, RunLog().find(asked));
    window->TradeServersUnreachable();
    const std::string log = RunLog();
    EXPECT_EQ(log.find(asked), log.rfind(asked));
}

TEST_F(ServerListFallback, WithoutAUsableAnswerNoOwnListIsUsedAndTheWindowStaysIdleWithItsText)
{
    struct Case
    {
        sim::WebFault fault;
        const wchar_t* account;
        const char* what;
    };
    const Case cases[] = {
        {sim::WebFault::ServerError, L"80001", "HTTP 500"},
        {sim::WebFault::EmptyBody, L"80001", "empty body"},
        {sim::WebFault::NotJson, L"80001", "an HTML page"},
        {sim::WebFault::DropConnection, L"80001", "connection dropped"},
        {sim::WebFault::None, L"80999", "unknown user"},
    };
    ShowWindow();
    for (const Case& c : cases) {
        broker->Web()->Server().SetFault("/serverlist", c.fault);
        const std::size_t tests = host.tradeTests.size();
        LogIn(c.account, L"123456");
        ASSERT_TRUE(Until([&] { return host.tradeTests.size() == tests + 1; })) << c.what;
        EXPECT_EQ(0, host.tradeTests.back()) << c.what;
        EXPECT_EQ(0, SessionValue(CConfig::kAccountServerListSession)) << c.what;
        EXPECT_FALSE(core::FileExists(::GetAppDir() + L"config/" + c.account + L"/qksvr.ini")) << c.what;
        EXPECT_TRUE(UntilTradeSideGaveUp()) << c.what;
        EXPECT_EQ(0u, TradeLogins()) << c.what;
    }
}

TEST_F(ServerListFallback, ASecondFailureAsksForTheBackupListWhoseChosenServerLogsIn)
{
    ShowWindow();
    LogIn(L"80001", L"123456");
    ASSERT_TRUE(Until([this] { return host.tradeTests.size() == 1; }));
    ASSERT_TRUE(UntilTradeSideGaveUp());

    // The account's own list fails too: the trade side tells the window once more, which asks
    // for the backup list.
    const int closed = login::testing::ClosedPort();
    OwnListGoesDown(closed);
    RestartOnChosenServer(closed);
    ASSERT_TRUE(Until([this] { return host.tradeTests.size() == 2; })) << window->GetStatusText().ToUtf8();
    EXPECT_EQ(1, host.tradeTests.back());
    EXPECT_EQ(1, SessionValue(CConfig::kServerFileListSession));
    const std::string backup = folder.Read("config/qksvrback.ini");
    EXPECT_NE(backup.find("[QKGAMESVR]\r\ncount=1\r\n" + TradeServerLines()), std::string::npos) << backup;
    EXPECT_NE(backup.find("[stocksvr]\r\ncount=1\r\nIP1=127.0.0.1\r\nport1=" + std::to_string(broker->FeedPort())),
              std::string::npos)
        << backup;
    ASSERT_TRUE(UntilTradeSideGaveUp());
    EXPECT_EQ(0u, TradeLogins());

    // The test of the backup list chose the broker's gateway: the login goes on on it.
    RestartOnChosenServer(broker->TradePort());
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_EQ(1u, TradeLogins());
}

TEST_F(ServerListFallback, AFailedBackupAnswerStartsNoTestAndWithdrawsAnOfferedList)
{
    // The service fails: no own list, and when the configured list fails again the backup list
    // is asked for; its failed answer starts no test and the window stays idle with its text. The
    // run log tells the answers apart.
    broker->Web()->Server().SetFault("/serverlist", sim::WebFault::ServerError);
    WriteRunLogHere();
    ShowWindow();
    LogIn(L"80001", L"123456");
    SetRunLogLevel(1);
    const auto failedAnswers = [this] {
        const std::string log = RunLog();
        int count = 0;
        for (std::size_t at = log.find("server list request result=500"); at != std::string::npos;
             at = log.find("server list request result=500", at + 1))
            ++count;
        return count;
    };
    ASSERT_TRUE(Until([this] { return host.tradeTests.size() == 1; }));
    EXPECT_EQ(1, failedAnswers());
    EXPECT_EQ(0, SessionValue(CConfig::kAccountServerListSession));
    ASSERT_TRUE(UntilTradeSideGaveUp());
    RestartOnChosenServer(login::testing::ClosedPort());
    EXPECT_TRUE(Until([&] { return failedAnswers() == 2; }));
    EXPECT_TRUE(UntilTradeSideGaveUp());
    EXPECT_EQ(1u, host.tradeTests.size());
    EXPECT_EQ(0, SessionValue(CConfig::kServerFileListSession));
    EXPECT_FALSE(core::FileExists(::GetAppDir() + L"config/qksvrback.ini"));

    // A failed backup answer withdraws a backup list offered meanwhile (this is the first login).
    folder.Write("config/qksvrback.ini", "[QKGAMESVR]\r\ncount=1\r\nhost1=127.0.0.1\r\nport1=1\r\n");
    window->SendMessage(WM_SERVERLIST_BACKUP, 1, reinterpret_cast<LPARAM>(new std::string()));
    EXPECT_FALSE(core::FileExists(::GetAppDir() + L"config/qksvrback.ini"));
    EXPECT_EQ(1u, host.tradeTests.size());
    EXPECT_EQ(0u, TradeLogins());
}

TEST_F(ServerListFallback, AReplyOfAnEarlierLoginIsDroppedAndTheBackupMarketListConnectsOrFails)
{
    ShowWindow();
    LogIn(L"80001", L"123456");
    ASSERT_TRUE(Until([this] { return host.tradeTests.size() == 1; }));
    ASSERT_TRUE(UntilTradeSideGaveUp());
    const foundation::WebCallResult call = foundation::WebCall(WebBase() + "/serverlist?user=80001");
    ASSERT_TRUE(call.Ok()) << call.FailureCode();
    const std::string reply = call.body;

    // Round 0 is before the first login: its reply is dropped (and freed).
    const auto send = [this](UINT message, WPARAM round, const std::string& text) {
        return window->SendMessage(message, round, reinterpret_cast<LPARAM>(new std::string(text)));
    };
    send(WM_SERVERLIST_BACKUP, 0, reply);
    EXPECT_EQ(1u, host.tradeTests.size());
    EXPECT_FALSE(core::FileExists(::GetAppDir() + L"config/qksvrback.ini"));

    // The backup market list of this login: stored, the feed starts from the test's servers.
    EXPECT_EQ(1, send(WM_SERVERLIST_MARKET, 1, reply));
    EXPECT_NE(folder.Read("config/qksvrback.ini").find("[stocksvr]\r\ncount=1\r\n"), std::string::npos);
    // A reply without market servers fails the market connection (state 6).
    const std::string noMarket = R"(<Result Code="AMS_OK"><Server Ip="127.0.0.1" Port="1" Type="QKGAMESVR"/></Result>)";
    const int resets = host.resets;
    EXPECT_EQ(0, send(WM_SERVERLIST_MARKET, 1, noMarket));
    EXPECT_EQ(LangText(kTextMarketFailed), window->GetStatusText());
    EXPECT_EQ(1, window->GetStatusKind());
    EXPECT_EQ(resets + 1, host.resets);
}

} // namespace
} // namespace pxr9::login::windows::testing
