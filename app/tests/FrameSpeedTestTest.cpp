// The main frame's server speed test against pxr9-sim as a process: its feed and trade ports
// answer, a closed loopback port never does. What the frame makes of a finished test (the feed's
// server list, the login's next state, the trade server chosen) and the 20 s retry after the feed
// lost its data source.

#include "app/AppMessages.h"
#include "app/tests/MainFrameFixture.h"

#include "platform/core/Clock.h"
#include "platform/core/MessageSystemLoad.h"
#include "testsupport/Deadline.h"
#include "trading/session/SpeedTestServerLists.h"
#include "sim/lib/SimProcess.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <list>
#include <string>
#include <thread>

namespace pxr9::app {
namespace {

using namespace std::chrono_literals;

std::uint16_t ClosedPort()
{
    asio::io_context context;
    asio::ip::tcp::acceptor acceptor(context, {asio::ip::address_v4::loopback(), 0});
    return acceptor.local_endpoint().port();
}

std::string ServerSection(const char* section, const char* hostKey, const std::vector<std::uint16_t>& ports)
{
    std::string text = std::string("[") + section + "]\ncount=" + std::to_string(ports.size()) + "\n";
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        text += hostKey + n + "=127.0.0.1\nport" + n + "=" + std::to_string(ports[i]) + "\n";
    }
    return text;
}

// The frame's first and second feed host follow the feed's list after a market-server switch: the
// last host of each kind the list could take.
TEST(FrameSpeedTestFeedHosts, TheFeedsServersGiveTheFirstAndSecondFeedHost)
{
    FrameSpeedTest test;
    FeedServerList servers;
    servers.AddServer(1, L"10.0.0.1", 9000);
    servers.AddServer(2, L"10.0.0.2", 9000);
    servers.AddServer(1, L"10.0.0.3", 9001);
    servers.AddServer(2, std::wstring(FeedServerList::kMaxHostLength, L'a'), 9002);
    servers.AddServer(3, L"10.0.0.4", 9003);

    test.NoteFeedHosts(servers);

    EXPECT_EQ("10.0.0.3", test.MarketHost1().ToUtf8());
    EXPECT_EQ("10.0.0.2", test.MarketHost2().ToUtf8()) << "a host the list could not take is not noted";
}

class FrameSpeedTestTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        const std::string program =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pxr9-sim").string();
        std::string error;
        sim = sim::SimProcess::Start(program, {"--feed-port", "0", "--trade-port", "0", "--market-port", "0"}, error);
        ASSERT_NE(sim, nullptr) << error;
        pingbench = pxr9::trading::session::OpenConfiguredPingbench();
        pingbench->SetConnectTimeout(1500ms);
        pingbench->SetAttempts(1);
        pingbench->Init();
        MainFrameTest::SetUp();
        CConfig::GetInstance()->m_byEnvironment = 1; // demo: company 1's demo lists
    }

    void TearDown() override
    {
        MainFrameTest::TearDown();
        pingbench.reset();
    }

    IPingbench* FramePingbench() override { return pingbench.get(); }

    void WriteMarketList(const std::vector<std::uint16_t>& ports)
    {
        folder_.Write("company/1/config/demo/Barfetch.ini", ServerSection("stocksvr", "IP", ports));
    }

    void WriteBackupTradeList(const std::vector<std::uint16_t>& ports)
    {
        folder_.Write("config/qksvrback.ini", ServerSection("QKGAMESVR", "host", ports));
    }

    // The account's own trade list (config/<account>/qksvr.ini) of the account logging in.
    void WriteOwnTradeList(const std::vector<std::uint16_t>& ports)
    {
        CConfig::GetInstance()->m_strUserName = kAccount;
        folder_.Write("config/" + CString(kAccount).ToUtf8() + "/qksvr.ini", ServerSection("QKGAMESVR", "host", ports));
    }

    static constexpr const wchar_t* kAccount = L"80001";

    // Waits until the frame has handled `count` results since the last test started.
    bool UntilResults(int count)
    {
        return PumpUntil([&] { return frame->SpeedTest().ResultCount() >= count; });
    }

    [[nodiscard]] std::vector<int> ServerPorts() const
    {
        std::vector<int> ports;
        for (const ServerTestRecord& server : frame->SpeedTest().Servers())
            ports.push_back(server.port);
        return ports;
    }

    std::unique_ptr<sim::SimProcess> sim;
    PingbenchHandle pingbench;
};

TEST_F(FrameSpeedTestTest, AMarketTestGivesTheFeedItsServersOrFailsTheLogin)
{
    enum class Listed
    {
        Feed,
        Closed1,
        Closed2
    };
    struct Case
    {
        const char* name;
        std::vector<Listed> listed;
        std::vector<Listed> servers; // what the feed gets, in order
        int connects;
        std::vector<int> loginStates;
    };
    const std::uint16_t closed1 = ClosedPort();
    const std::uint16_t closed2 = ClosedPort();
    const auto port = [&](Listed listed) -> int {
        return listed == Listed::Feed ? sim->FeedPort() : listed == Listed::Closed1 ? closed1 : closed2;
    };
    const std::vector<Case> cases = {
        {"the answering server only, silent ones left out", {Listed::Closed1, Listed::Feed}, {Listed::Feed}, 1, {}},
        {"no server answers: all of them in list order",
         {Listed::Closed2, Listed::Closed1},
         {Listed::Closed2, Listed::Closed1},
         1,
         {}},
        {"no server listed: the login's market connection fails", {}, {}, 0, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.marketFeedConnects = 0;
        host.loginStates.clear();
        std::vector<std::uint16_t> listed;
        for (Listed entry : c.listed)
            listed.push_back(static_cast<std::uint16_t>(port(entry)));
        WriteMarketList(listed);

        frame->StartServerTest(kPingbenchMarketServers);
        ASSERT_TRUE(UntilResults(1));

        std::vector<int> expected;
        for (Listed entry : c.servers)
            expected.push_back(port(entry));
        EXPECT_EQ(expected, ServerPorts());
        for (const ServerTestRecord& server : frame->SpeedTest().Servers()) {
            EXPECT_EQ(1, server.kind) << "every server is offered as a quote feed";
            EXPECT_EQ(CString(L"127.0.0.1"), server.host);
        }
        EXPECT_EQ(c.connects, host.marketFeedConnects);
        EXPECT_EQ(c.loginStates, host.loginStates);
        EXPECT_EQ(kPingbenchMarketServers, frame->SpeedTest().LastTestKind());
    }
}

TEST_F(FrameSpeedTestTest, ALostDataSourceRetriesEveryTwentySecondsAndRestartsTheFeedOnceServersAnswer)
{
    pxr9::core::ManualClock clock;
    // The login's test started the feed on the simulator.
    WriteMarketList({sim->FeedPort()});
    frame->StartServerTest(kPingbenchMarketServers);
    ASSERT_TRUE(UntilResults(1));
    ASSERT_EQ(1, host.marketFeedConnects);
    EXPECT_EQ(CString(L"127.0.0.1"), frame->SpeedTest().MarketHost1());

    // The data source is lost while no server is listed: the retry finds nothing and waits.
    WriteMarketList({});
    CState::GetInstance()->SetDataSourceState(false);
    ASSERT_TRUE(UntilResults(1));
    EXPECT_TRUE(frame->SpeedTest().IsRetry());
    EXPECT_EQ(1, host.marketFeedConnects);
    EXPECT_TRUE(host.loginStates.empty()) << "a retry that finds nothing does not fail the login";

    // Twenty seconds later the next retry finds the simulator again: the feed restarts on it.
    WriteMarketList({sim->FeedPort()});
    clock.Advance(19'000);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(1, frame->SpeedTest().ResultCount()) << "no retry before twenty seconds";
    clock.Advance(1'000);
    ASSERT_TRUE(UntilResults(1));
    EXPECT_EQ(std::vector<int>{sim->FeedPort()}, ServerPorts());
    EXPECT_EQ(2, host.marketFeedConnects);
    EXPECT_EQ(5, CState::GetInstance()->GetQuoteServerState()) << "the feed is marked as restarting";

    // The retry timer stopped with the servers found: no further test comes.
    clock.Advance(40'000);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(1, frame->SpeedTest().ResultCount());
}

TEST_F(FrameSpeedTestTest, ARetryLeavesTheFeedAloneWhenItsDataSourceIsBackOrItWasNeverStarted)
{
    WriteMarketList({sim->FeedPort()});
    // Never started: no host was handed to the feed.
    frame->SpeedTest().SetRetry(true);
    frame->StartServerTest(kPingbenchMarketServers);
    ASSERT_TRUE(UntilResults(1));
    EXPECT_EQ(0, host.marketFeedConnects);

    // Started, then the data source came back before the retry's result.
    frame->SpeedTest().SetRetry(false);
    frame->StartServerTest(kPingbenchMarketServers);
    ASSERT_TRUE(UntilResults(1));
    ASSERT_EQ(1, host.marketFeedConnects);
    CState::GetInstance()->SetDataSourceState(true);
    frame->SpeedTest().SetRetry(true);
    frame->StartServerTest(kPingbenchMarketServers);
    ASSERT_TRUE(UntilResults(1));
    EXPECT_EQ(1, host.marketFeedConnects);
}

TEST_F(FrameSpeedTestTest, ResetDataStopsTheRetryAndForgetsTheServers)
{
    pxr9::core::ManualClock clock;
    WriteMarketList({});
    CState::GetInstance()->SetDataSourceState(false);
    ASSERT_TRUE(UntilResults(1));
    frame->ResetData();
    EXPECT_EQ(0, frame->SpeedTest().ResultCount());
    EXPECT_TRUE(frame->SpeedTest().Servers().empty());
    WriteMarketList({sim->FeedPort()});
    clock.Advance(60'000);
    pxr9::gui::MessagePump::ProcessPending();
    // A retry timer still running would have come due above and would run on; killing it here
    // finds none.
    EXPECT_FALSE(::KillTimer(frame->GetSafeHwnd(), kTimerSpeedRetry)) << "no retry after the session was reset";
    EXPECT_EQ(0, frame->SpeedTest().ResultCount());
}

TEST_F(FrameSpeedTestTest, ATestOfASessionResetWhileItRanStartsNoFeed)
{
    WriteMarketList({sim->FeedPort()});
    const std::size_t queuedBefore = pxr9::core::GetMessageSystemLoad().queued;
    frame->StartServerTest(kPingbenchMarketServers);
    // The login failed on the trade side before the measurement's result was handled.
    frame->ResetData();
    // Nothing is handled until the measurement has ended: its results are stored after the reset
    // forgot the earlier ones, or it ended before and its result message already waits.
    const auto resultWaits = [&] {
        std::list<SpeedTestResult> results;
        return (pingbench->Test(0, kPingbenchMarketServers, &results) && !results.empty()) ||
               pxr9::core::GetMessageSystemLoad().queued > queuedBefore;
    };
    const pxr9::testing::Deadline deadline(10s);
    while (!resultWaits() && !deadline.Passed())
        std::this_thread::yield();
    ASSERT_TRUE(resultWaits());
    // The interface posts the result as it stores it; the frame has handled it when the queue is empty.
    while (pxr9::core::GetMessageSystemLoad().queued == queuedBefore && !deadline.Passed())
        std::this_thread::yield();
    ASSERT_TRUE(PumpUntil([] { return pxr9::core::GetMessageSystemLoad().queued == 0; }));
    EXPECT_EQ(0, host.marketFeedConnects);
    EXPECT_TRUE(host.loginStates.empty());
    EXPECT_EQ(0, frame->SpeedTest().ResultCount());
    EXPECT_TRUE(frame->SpeedTest().Servers().empty());

    // The next login's test is heard again.
    frame->StartServerTest(kPingbenchMarketServers);
    ASSERT_TRUE(UntilResults(1));
    EXPECT_EQ(1, host.marketFeedConnects);
}

TEST_F(FrameSpeedTestTest, ABackupTradeTestMakesTheFastestAnsweringServerTheTradeServer)
{
    const std::uint16_t trade = sim->Port("trade");
    WriteBackupTradeList({ClosedPort(), trade});
    frame->StartServerTestBackup(kPingbenchTradeServers, 1);
    ASSERT_TRUE(UntilResults(1));

    const CConfig* config = CConfig::GetInstance();
    EXPECT_EQ(1, config->m_nServerChosen);
    EXPECT_EQ(CString(L"127.0.0.1"), config->m_strLastTradeHost);
    EXPECT_EQ(trade, config->m_nTradeServerPort);
    EXPECT_EQ(std::vector<int>{0}, host.loginStates) << "the login starts again with that server";
    EXPECT_EQ(kPingbenchMarketServers, frame->SpeedTest().LastTestKind()) << "a retry still tests the market";
    EXPECT_EQ(0, host.marketFeedConnects);
}

TEST_F(FrameSpeedTestTest, ATradeTestWithoutServersEndsTheBackupListOrTheOwnList)
{
    struct Case
    {
        const char* name;
        bool backupInUse;
        std::vector<std::uint16_t> listed; // servers none of which answers
        std::vector<int> loginStates;
    };
    const std::vector<Case> cases = {
        {"the backup list was in use: the login hears no trade server answered", true, {}, {13}},
        {"the account's own list was in use: it is dropped", false, {}, {}},
        // Servers that never answered are reported too, slowest last: none of them is taken.
        {"the backup list's servers are all silent", true, {ClosedPort(), ClosedPort()}, {13}},
        {"the account's own list's servers are all silent", false, {ClosedPort()}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.loginStates.clear();
        CConfig* config = CConfig::GetInstance();
        config->m_nSessionValues[CConfig::kServerFileListSession] = c.backupInUse ? 1 : 0;
        config->m_nSessionValues[CConfig::kAccountServerListSession] = 1;
        config->m_nServerChosen = 0;
        // The other list names the broker: only the list under test is measured.
        WriteBackupTradeList(c.backupInUse ? c.listed : std::vector<std::uint16_t>{sim->Port("trade")});
        WriteOwnTradeList(c.backupInUse ? std::vector<std::uint16_t>{sim->Port("trade")} : c.listed);

        frame->StartServerTestBackup(kPingbenchTradeServers, c.backupInUse ? 1 : 0);
        ASSERT_TRUE(UntilResults(1));

        EXPECT_EQ(c.loginStates, host.loginStates);
        EXPECT_EQ(0, config->m_nSessionValues[CConfig::kServerFileListSession]);
        EXPECT_EQ(c.backupInUse ? 1 : 0, config->m_nSessionValues[CConfig::kAccountServerListSession]);
        EXPECT_EQ(0, config->m_nServerChosen) << "no server to choose";
    }
}

// A list the broker gave the login is measured as the trade side connects with it: the backup list
// while it is in use, even with the account's own list in use too; the own list otherwise, and the
// environment's list when the login does not use an own list.
TEST_F(FrameSpeedTestTest, ATradeTestOfTheBrokersListsMeasuresTheListTheTradeSideUses)
{
    struct Case
    {
        const char* name;
        int list; // 1 the backup list, 0 the account's own list
        bool ownListInUse;
        std::vector<bool> answering; // backup, own, environment list: names the broker
    };
    const std::vector<Case> cases = {
        {"backup test while the own list is in use too", 1, true, {true, false, false}},
        {"own list test", 0, true, {false, true, false}},
        {"own list test while the login uses no own list", 0, false, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.loginStates.clear();
        CConfig* config = CConfig::GetInstance();
        config->m_nSessionValues[CConfig::kServerFileListSession] = c.list;
        config->m_nSessionValues[CConfig::kAccountServerListSession] = c.ownListInUse ? 1 : 0;
        config->m_nServerChosen = 0;
        const std::uint16_t trade = sim->Port("trade");
        const auto port = [&](bool answering) { return answering ? trade : ClosedPort(); };
        WriteBackupTradeList({port(c.answering[0])});
        WriteOwnTradeList({port(c.answering[1])});
        folder_.Write("company/1/config/qksvrdemo.ini", ServerSection("QKGAMESVR", "host", {port(c.answering[2])}));

        frame->StartServerTestBackup(kPingbenchTradeServers, c.list);
        ASSERT_TRUE(UntilResults(1));

        EXPECT_EQ(std::vector<int>{0}, host.loginStates);
        EXPECT_EQ(1, config->m_nServerChosen);
        EXPECT_EQ(trade, config->m_nTradeServerPort);
    }
}

} // namespace
} // namespace pxr9::app
