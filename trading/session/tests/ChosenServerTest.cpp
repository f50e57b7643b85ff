// A trade server chosen in the speed test: the logged-in trade side drops its session and connects
// to the chosen entry of the server list, whichever host it used before, and logs in again there.

#include "testsupport/SessionTestSupport.h"

#include "foundation/Config.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/SpeedTestServerLists.h"
#include "trading/session/TradeModule.h"

namespace pxr9::trading::session::testing {
namespace {

class ChosenTradeServer : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        // Two entries reaching the same broker under different names.
        WriteServerLists({{"localhost", TradePort()}, {"127.0.0.1", 0}});
        LoginAndLoad();
    }

    static void Choose(const wchar_t* host, int port)
    {
        CConfig* config = CConfig::GetInstance();
        config->m_nServerChosen = 1;
        config->m_strLastTradeHost = host;
        config->m_nTradeServerPort = static_cast<USHORT>(port);
    }
};

TEST_F(ChosenTradeServer, TheTradeChannelReconnectsToTheChosenEntryAndLogsInThere)
{
    struct Case
    {
        const wchar_t* host;
        UINT entry;
    };
    for (const Case& c : {Case{L"localhost", 1}, Case{L"127.0.0.1", 2}, Case{L"localhost", 1}}) {
        const std::size_t logins = Count(sim::CountedRequest::TradeLogin);
        Choose(c.host, TradePort());

        ReconnectToChosenServer();

        EXPECT_EQ(kChannelConnecting, Dialog().Channels().State(kTradeChannel)) << CString(c.host).ToUtf8();
        EXPECT_EQ(c.entry, Dialog().Channels().HostIndex(kTradeChannel)) << CString(c.host).ToUtf8();
        ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(kTradeChannel) == kChannelLoggedIn; }))
            << CString(c.host).ToUtf8();
        EXPECT_EQ(c.entry, Dialog().Channels().HostIndex(kTradeChannel));
        // The broker counts the login once it has answered it.
        EXPECT_TRUE(PumpUntil([&] { return Count(sim::CountedRequest::TradeLogin) == logins + 1; }));
        // The new session loads its lists before the user switches again.
        ASSERT_TRUE(PumpUntil([&] {
            const LoginLoadState& load = Dialog().Dispatcher()->LoadState();
            return load.symbolsLoaded && load.positionsLoaded && load.ordersLoaded;
        }));
    }
}

// The speed test's server in use among the trade servers is the one the trade channel is connected
// to, as the channel dialled it; none while it is still connecting.
TEST_F(ChosenTradeServer, TheTradeServerInUseIsTheOneTheTradeChannelIsConnectedTo)
{
    for (const wchar_t* host : {L"127.0.0.1", L"localhost"}) {
        SCOPED_TRACE(CString(host).ToUtf8());
        Choose(host, TradePort());

        ReconnectToChosenServer();

        EXPECT_FALSE(ServerInUse(kPingbenchTradeServers));
        ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(kTradeChannel) == kChannelLoggedIn; }));
        const std::optional<pingbench::ServerAddress> inUse = ServerInUse(kPingbenchTradeServers);
        ASSERT_TRUE(inUse);
        EXPECT_EQ(inUse->host, CString(host));
        EXPECT_EQ(static_cast<int>(inUse->port), TradePort());
        ASSERT_TRUE(PumpUntil([&] {
            const LoginLoadState& load = Dialog().Dispatcher()->LoadState();
            return load.symbolsLoaded && load.positionsLoaded && load.ordersLoaded;
        }));
    }
}

TEST_F(ChosenTradeServer, WithTheAccountsOwnListTheRoundConnectsTheChosenHostOfThatList)
{
    // The configured list names only a port nobody listens on; the account's own list names the
    // broker first, so a position taken from one list and read in the other would miss it.
    WriteServerLists({{"127.0.0.1", 1}});
    sandbox.Write("config/80001/qksvr.ini", "[QKGAMESVR]\ncount=2\nhost1=localhost\nport1=" +
                                                std::to_string(TradePort()) + "\ntype1=1\nhost2=127.0.0.1\nport2=1\n");
    CConfig* config = CConfig::GetInstance();
    config->m_strUserName = L"80001";
    config->m_nSessionValues[CConfig::kAccountServerListSession] = 1;
    const std::size_t logins = Count(sim::CountedRequest::TradeLogin);
    Choose(L"localhost", TradePort());

    ReconnectToChosenServer();

    EXPECT_EQ(1u, Dialog().Channels().HostIndex(kTradeChannel));
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(kTradeChannel) == kChannelLoggedIn; }));
    EXPECT_TRUE(PumpUntil([&] { return Count(sim::CountedRequest::TradeLogin) == logins + 1; }));
}

// The chosen server takes the place of the list even where the list does not name it as the speed
// test showed it: a server of another list, or a listed host under the domain service's rewrite.
// A chosen server outside the list that does not answer still leaves every listed host to try.
TEST_F(ChosenTradeServer, TheChosenServerIsDialledWhereverTheListNamesItOrNot)
{
    const std::string dead = "127.0.0.1";
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, int>> list; // port 0: the broker's trade port
        std::pair<CString, CString> rewrite;
        int chosenPort;  // 0: the broker's trade port
        UINT firstEntry; // the list position dialled first, 0 for the chosen server itself
        UINT loggedInEntry;
    };
    const std::vector<Case> cases{
        {"not listed", {{dead, 1}, {dead, 2}, {dead, 3}}, {}, 0, 0, 0},
        {"listed under its rewrite", {{dead, 1}, {dead, 2}, {"trade.old", 0}}, {L"trade.old", L"localhost"}, 0, 3, 3},
        {"not listed and silent", {{dead, 1}, {dead, 2}, {"localhost", 0}}, {}, 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, int>> list = c.list;
        for (auto& entry : list)
            entry.second = entry.second == 0 ? TradePort() : entry.second;
        WriteServerLists(list);
        neighbours.tradeHostRewrite = c.rewrite;
        const std::size_t logins = Count(sim::CountedRequest::TradeLogin);
        const int chosenPort = c.chosenPort == 0 ? TradePort() : c.chosenPort;
        Choose(c.chosenPort == 0 ? L"localhost" : L"127.0.0.1", chosenPort);

        ReconnectToChosenServer();

        EXPECT_EQ(c.firstEntry, Dialog().Channels().HostIndex(kTradeChannel));
        ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(kTradeChannel) == kChannelLoggedIn; }));
        EXPECT_EQ(c.loggedInEntry, Dialog().Channels().HostIndex(kTradeChannel));
        const std::optional<pingbench::ServerAddress> inUse = ServerInUse(kPingbenchTradeServers);
        ASSERT_TRUE(inUse);
        EXPECT_EQ(inUse->host.ToUtf8(), "localhost");
        EXPECT_TRUE(PumpUntil([&] { return Count(sim::CountedRequest::TradeLogin) == logins + 1; }));
        ASSERT_TRUE(PumpUntil([&] {
            const LoginLoadState& load = Dialog().Dispatcher()->LoadState();
            return load.symbolsLoaded && load.positionsLoaded && load.ordersLoaded;
        }));
    }
}

TEST_F(ChosenTradeServer, WithoutAChoiceTheLoggedInSessionStays)
{
    const std::size_t logins = Count(sim::CountedRequest::TradeLogin);
    CConfig::GetInstance()->m_nServerChosen = 0;

    ReconnectToChosenServer();
    Settle();

    EXPECT_EQ(kChannelLoggedIn, Dialog().Channels().State(kTradeChannel));
    EXPECT_EQ(logins, Count(sim::CountedRequest::TradeLogin));
}

} // namespace
} // namespace pxr9::trading::session::testing
