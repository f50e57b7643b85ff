// The login window's server switches after the speed test: the feed's server list with the chosen
// market server first, the chosen trade server kept in the configuration, and both switches against
// the broker in this process after a real login.

#include "login/windows/tests/LoginWindowFixture.h"

#include "foundation/Config.h"
#include "sim/lib/TradeService.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/ChannelController.h"
#include "trading/session/TradeModule.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pxr9::login::windows::testing {
namespace {

std::string Describe(const std::vector<MarketServerResult>& servers)
{
    std::string text;
    for (const MarketServerResult& server : servers)
        text += std::to_string(server.kind) + " " + server.host.ToUtf8() + ":" + std::to_string(server.port) + "; ";
    return text;
}

TEST(FeedSwitchServers, TheChosenServerLeadsAndOnlyResultsWithItsHostAndPortAreDropped)
{
    const std::vector<MarketServerResult> results{
        {1, L"10.0.0.1", 9000}, {2, L"10.0.0.1", 9000},     {1, L"10.0.0.1", 9001},
        {2, L"10.0.0.2", 9000}, {1, L"HOST.example", 9000},
    };
    struct Case
    {
        const wchar_t* host;
        int port;
        std::string expected;
    };
    const std::vector<Case> cases{
        // Both kinds of the chosen server go; its host with another port and its port on
        // another host stay, in the test's order.
        {L"10.0.0.1", 9000, "1 10.0.0.1:9000; 1 10.0.0.1:9001; 2 10.0.0.2:9000; 1 HOST.example:9000; "},
        // Hosts are compared with their case.
        {L"host.example", 9000,
         "1 host.example:9000; 1 10.0.0.1:9000; 2 10.0.0.1:9000; 1 10.0.0.1:9001; 2 10.0.0.2:9000; "
         "1 HOST.example:9000; "},
        {L"HOST.example", 9000,
         "1 HOST.example:9000; 1 10.0.0.1:9000; 2 10.0.0.1:9000; 1 10.0.0.1:9001; "
         "2 10.0.0.2:9000; "},
        // A server the test did not list still comes first.
        {L"10.0.0.9", 7000,
         "1 10.0.0.9:7000; 1 10.0.0.1:9000; 2 10.0.0.1:9000; 1 10.0.0.1:9001; "
         "2 10.0.0.2:9000; 1 HOST.example:9000; "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Describe(FeedSwitchServers(c.host, c.port, results))) << CString(c.host).ToUtf8();
    EXPECT_EQ("1 10.0.0.1:9000; ", Describe(FeedSwitchServers(L"10.0.0.1", 9000, {})));
}

TEST(FeedSwitchServers, AHostOf1024CharactersOrMoreIsNotCopiedIntoTheFeedList)
{
    for (const std::size_t length : {std::size_t{1}, std::size_t{1023}, std::size_t{1024}, std::size_t{70000}}) {
        const CString host(std::wstring(length, L'a').c_str());
        const std::unique_ptr<FeedServerList> list =
            MakeFeedServerList(FeedSwitchServers(host, 9000, {{2, L"10.0.0.2", 9100}}), true);
        ASSERT_EQ(2u, list->servers.size()) << length;
        EXPECT_EQ(FeedServerList::kVersion, list->nVersion);
        EXPECT_EQ(1, list->nDemo);
        EXPECT_EQ(1, list->servers[0].nKind);
        EXPECT_EQ(9000, list->servers[0].nPort);
        EXPECT_EQ(length < 1024 ? length : 0u, list->servers[0].strHost.size()) << length;
        EXPECT_EQ(L"10.0.0.2", list->servers[1].strHost);
    }
}

class TradeSwitchWithoutTradingWindow : public ::testing::Test
{
protected:
    void TearDown() override { CConfig::ReleaseInstance(); }
};

TEST_F(TradeSwitchWithoutTradingWindow, TheChoiceIsKeptWithThePortsLow16Bits)
{
    struct Case
    {
        const wchar_t* host;
        int port;
        int storedPort;
    };
    for (const Case& c : {Case{L"trade.example", 18001, 18001}, Case{L"10.1.2.3", 65536 + 18001, 18001},
                          Case{L"10.1.2.4", -1, 65535}, Case{L"", 0, 0}}) {
        CConfig::ReleaseInstance();
        CDlgLogin::SwitchTradeServer(c.host, c.port);
        const CConfig* config = CConfig::GetInstance();
        EXPECT_EQ(1, config->m_nServerChosen);
        EXPECT_EQ(CString(c.host), config->GetLastTradeHost());
        EXPECT_EQ(c.storedPort, static_cast<int>(config->m_nTradeServerPort)) << c.port;
    }
}

class ServerSwitchEndToEnd : public LoginWindowFixture
{
protected:
    void LogInToTheMainFrame()
    {
        ShowWindow();
        LogIn(L"80001", L"123456");
        ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    }
    // The trade logins the broker received.
    std::size_t TradeLogins()
    {
        std::size_t count = 0;
        broker->WithTradeService(
            [&count](sim::TradeService& trade) { count = trade.Count(sim::CountedRequest::TradeLogin); });
        return count;
    }
};

TEST_F(ServerSwitchEndToEnd, TheFeedRestartsOnTheChosenServerBeforeTheTestedOnes)
{
    LogInToTheMainFrame();
    // The chosen server: a listener of this test. The tested servers: the broker's working feed,
    // which the feed would stay with had it been tried first.
    asio::io_context context;
    asio::ip::tcp::acceptor chosen(context, {asio::ip::address_v4::loopback(), 0});
    bool reached = false;
    asio::ip::tcp::socket peer(context);
    chosen.async_accept(peer, [&](const asio::error_code& error) { reached = !error; });
    host.results = ConfiguredMarketServers();
    ASSERT_FALSE(host.results.empty());
    host.mainFrame = window->GetSafeHwnd();

    window->SwitchFeedServer(L"127.0.0.1", chosen.local_endpoint().port());

    EXPECT_TRUE(Until([&] {
        context.poll();
        return reached;
    }));
    // The main frame hears of the servers the feed restarted with, the chosen one first.
    ASSERT_EQ(1u, host.notedFeedHosts.size());
    ASSERT_EQ(host.results.size() + 1, host.notedFeedHosts[0].size());
    EXPECT_EQ(1, host.notedFeedHosts[0][0].nKind);
    EXPECT_EQ(L"127.0.0.1", host.notedFeedHosts[0][0].strHost);
    EXPECT_EQ(chosen.local_endpoint().port(), host.notedFeedHosts[0][0].nPort);
}

TEST_F(ServerSwitchEndToEnd, TheTradeSideReconnectsToTheChosenServerAndLogsInAgain)
{
    LogInToTheMainFrame();
    CBrasswickerDlg* dialog = GetTradeDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Until([&] {
        return dialog->Channels().State(pxr9::trading::session::kTradeChannel) ==
               pxr9::trading::session::kChannelLoggedIn;
    }));

    // The list names the broker as 127.0.0.1 only; the speed test may show it under another name
    // (another list, a rewritten host), which is the server the trader then reaches.
    for (const wchar_t* chosen : {L"127.0.0.1", L"localhost"}) {
        SCOPED_TRACE(CString(chosen).ToUtf8());
        CDlgLogin::SwitchTradeServer(chosen, broker->TradePort());

        // The old session is gone at once and the chosen server takes it up again.
        EXPECT_EQ(pxr9::trading::session::kChannelConnecting,
                  dialog->Channels().State(pxr9::trading::session::kTradeChannel));
        EXPECT_TRUE(Until([&] {
            return dialog->Channels().State(pxr9::trading::session::kTradeChannel) ==
                   pxr9::trading::session::kChannelLoggedIn;
        }));
        const auto inUse = dialog->Channels().ServerInUse(pxr9::trading::session::kTradeChannel);
        ASSERT_TRUE(inUse);
        EXPECT_EQ(CString(chosen).ToUtf8(), inUse->host.ToUtf8());
        EXPECT_EQ(1, CConfig::GetInstance()->m_nServerChosen);
        EXPECT_EQ(broker->TradePort(), CConfig::GetInstance()->m_nTradeServerPort);
    }
}

TEST_F(ServerSwitchEndToEnd, ASwitchWhileTheListsStillLoadEndsWithTheNewSessionLoadedAndKept)
{
    using pxr9::trading::LoginLoadState;
    using pxr9::trading::session::kChannelLoggedIn;
    using pxr9::trading::session::kTradeChannel;
    // A book of several list pages, so the old session's pages are still on their way.
    broker->WithTradeService([](sim::TradeService& trade) { trade.SeedBook(80001, 400, 400); });
    ShowWindow();
    LogIn(L"80001", L"123456");
    ASSERT_TRUE(Until([] { return GetTradeDialog() != nullptr; }));
    CBrasswickerDlg* dialog = GetTradeDialog();
    const auto loggedIn = [&] { return dialog->Channels().State(kTradeChannel) == kChannelLoggedIn; };
    const auto state = [&]() -> const LoginLoadState& { return dialog->Dispatcher()->LoadState(); };
    ASSERT_TRUE(Until(loggedIn));

    // The moments of a login's loading at which the user applies the speed test's choice.
    struct Moment
    {
        const char* name;
        std::function<bool()> reached;
    };
    const std::vector<Moment> moments{
        {"login answered", loggedIn},
        {"login info in", [&] { return loggedIn() && state().accountId != 0; }},
        {"list versions in", [&] { return loggedIn() && state().listVersionsReceived; }},
        {"orders in", [&] { return loggedIn() && state().ordersLoaded; }},
    };
    std::size_t switches = 0;
    for (const Moment& moment : moments) {
        ASSERT_TRUE(Until(moment.reached)) << moment.name;
        // The UI thread is busy a moment (a paint, say) while the old session's answers queue up: the
        // stall of the UI thread is what is tried, and its length is the time the answers have.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        CDlgLogin::SwitchTradeServer(L"127.0.0.1", broker->TradePort());
        ++switches;
        ASSERT_FALSE(dialog->IsMainWindowShown()) << moment.name;
    }
    ASSERT_TRUE(Until([&] { return dialog->IsMainWindowShown(); }));
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    const std::size_t loginsAfterSwitches = TradeLogins();

    // Nothing of the old sessions closes the new one afterwards: no reset, no new login, over a
    // window of three seconds (the old sessions' answers come within milliseconds).
    EXPECT_FALSE(Until([&] { return !loggedIn() || !dialog->IsMainWindowShown(); }, std::chrono::seconds(3)));
    EXPECT_EQ(loginsAfterSwitches, TradeLogins());
    EXPECT_EQ(switches + 1, loginsAfterSwitches);
    const pxr9::trading::PositionBook& book = CTradeData::GetInstance()->Book();
    EXPECT_EQ(400u, book.GetPositions().size());
    EXPECT_EQ(400u, book.GetOrders().size());
}

} // namespace
} // namespace pxr9::login::windows::testing
