// The speed test's server lists read from the terminal's configuration files in a temporary
// program folder: which file a query reads, what a damaged file reads as, and the interface the
// trading windows open measuring those lists.

#include "trading/session/SpeedTestServerLists.h"

#include "foundation/Config.h"
#include "testsupport/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pxr9::trading::session {
namespace {

using pingbench::ServerAddress;
using pingbench::ServerListQuery;

// Checks which server list a query reads, and how damaged lists read, using configuration files
// written to a temporary program folder. This helper builds one section with a count and entries
// numbered from 1; the fixture writes such a section for each source, and Query fills a request
// for company 7. A test changes the query or overwrites a file, then reads and compares hosts and
// ports. The last test goes through the Pingbench handle instead: it sets the company and
// attempts, starts a run, then polls until results arrive.
std::string ServerSection(const char* section, const char* hostKey,
                          const std::vector<std::pair<std::string, int>>& servers)
{
    std::string text = "[" + std::string(section) + "]\ncount=" + std::to_string(servers.size()) + "\n";
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        text += hostKey + n + "=" + servers[i].first + "\nport" + n + "=" + std::to_string(servers[i].second) + "\n";
    }
    return text;
}

// Every list file names one host of its own, so the host read tells the file.
class SpeedTestServerListsTest : public ::testing::Test
{
protected:
    // Trade lists use the key "host" and market lists "IP". The backup file holds both sections,
    // so there the section alone separates the two kinds. The own list lies in a folder named
    // after the user, outside any company's folder.
    SpeedTestServerListsTest()
    {
        m_folder.Write("company/7/config/qksvrreal.ini", ServerSection("QKGAMESVR", "host", {{"trade-real", 1}}));
        m_folder.Write("company/7/config/qksvrdemo.ini", ServerSection("QKGAMESVR", "host", {{"trade-demo", 2}}));
        m_folder.Write("company/7/config/real/Barfetch.ini", ServerSection("stocksvr", "IP", {{"market-real", 3}}));
        m_folder.Write("company/7/config/demo/Barfetch.ini", ServerSection("stocksvr", "IP", {{"market-demo", 4}}));
        m_folder.Write("config/qksvrback.ini", ServerSection("QKGAMESVR", "host", {{"trade-backup", 5}}) +
                                                   ServerSection("stocksvr", "IP", {{"market-backup", 6}}));
        m_folder.Write("config/8800123/qksvr.ini", ServerSection("QKGAMESVR", "host", {{"trade-own", 7}}));
    }

    // The company is fixed to 7 to match the folders written by the constructor; a test that needs
    // another company changes the returned query.
    static ServerListQuery Query(int kind, bool demo, bool backup, const wchar_t* ownListUser = L"")
    {
        ServerListQuery query;
        query.kind = kind;
        query.demo = demo;
        query.backup = backup;
        query.companyId = CString(L"7");
        query.ownListUser = ownListUser;
        return query;
    }

    // Initialised before the constructor body runs, so the folder is there when the body writes
    // the lists.
    core::testing::TempProgramFolder m_folder{"pxr9-speedlists"};
};

TEST_F(SpeedTestServerListsTest, QueryChoosesTheListFile)
{
    // The rows fix the precedence: backup beats the user's own list, which beats the real or demo
    // list of the company. With backup set, the demo flag makes no difference to the file, and an
    // own list counts for trade servers only.
    const struct
    {
        const char* what;
        ServerListQuery query;
        const wchar_t* host;
    } cases[] = {
        {"real trade", Query(kPingbenchTradeServers, false, false), L"trade-real"},
        {"demo trade", Query(kPingbenchTradeServers, true, false), L"trade-demo"},
        {"real market", Query(kPingbenchMarketServers, false, false), L"market-real"},
        {"demo market", Query(kPingbenchMarketServers, true, false), L"market-demo"},
        {"backup trade", Query(kPingbenchTradeServers, true, true), L"trade-backup"},
        {"backup market", Query(kPingbenchMarketServers, false, true), L"market-backup"},
        {"own trade list wins", Query(kPingbenchTradeServers, false, false, L"8800123"), L"trade-own"},
        {"backup wins over the own list", Query(kPingbenchTradeServers, false, true, L"8800123"), L"trade-backup"},
        {"own list is for trade servers", Query(kPingbenchMarketServers, false, false, L"8800123"), L"market-real"},
        {"user without own list", Query(kPingbenchTradeServers, false, false, L"8800999"), L"trade-real"},
        {"user that is no folder name", Query(kPingbenchTradeServers, false, false, L"../8800123"), L"trade-real"},
    };
    for (const auto& c : cases) {
        const std::vector<ServerAddress> servers = ReadConfiguredServerList(c.query);
        // Stops the test on a wrong size, because front() on an empty vector is undefined.
        ASSERT_EQ(servers.size(), 1u) << c.what;
        EXPECT_EQ(servers.front().host, c.host) << c.what;
    }
}

TEST_F(SpeedTestServerListsTest, HostsAreRewrittenByTheirKindsPair)
{
    // Both pairs are filled so that using the wrong one shows. "trade-real" becomes
    // "trade.example" through the trade pair; the market pair would put "wrong" into the name.
    ServerListQuery trade = Query(kPingbenchTradeServers, false, false);
    trade.tradeRewrite = {L"-real", L".example"};
    trade.marketRewrite = {L"trade", L"wrong"};
    EXPECT_EQ(ReadConfiguredServerList(trade).front().host, L"trade.example");

    // The same check the other way round: "market-real" becomes "feed-real", and the trade pair
    // would have given "wrong-real".
    ServerListQuery market = Query(kPingbenchMarketServers, false, false);
    market.tradeRewrite = {L"market", L"wrong"};
    market.marketRewrite = {L"market", L"feed"};
    EXPECT_EQ(ReadConfiguredServerList(market).front().host, L"feed-real");
}

TEST_F(SpeedTestServerListsTest, AQueryWithoutCompanyReadsTheConfiguredCompany)
{
    // The company is asked from the configuration, not assumed, so the file lands wherever the
    // fallback will look.
    const std::string company = CConfig::GetInstance()->GetCompanyId().ToUtf8();
    m_folder.Write("company/" + company + "/config/qksvrreal.ini",
                   ServerSection("QKGAMESVR", "host", {{"trade-configured", 8}}));
    ServerListQuery query = Query(kPingbenchTradeServers, false, false);
    // Clears the optional altogether; the 7 set by Query would otherwise still choose the folder.
    query.companyId.reset();

    const std::vector<ServerAddress> servers = ReadConfiguredServerList(query);
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers.front().host, L"trade-configured");
    EXPECT_EQ(servers.front().port, 8);
}

TEST_F(SpeedTestServerListsTest, MissingAndDamagedEntriesReadAsUnusableServers)
{
    const struct
    {
        const char* what;
        std::string file;
        std::vector<ServerAddress> expected;
    } cases[] = {
        {"missing second entry", "[QKGAMESVR]\ncount=2\nhost1=a\nport1=10\n", {{L"a", 10}, {L"0.0.0.0", 0}}},
        {"no count", "[QKGAMESVR]\nhost1=a\nport1=10\n", {}},
        {"negative count", "[QKGAMESVR]\ncount=-3\nhost1=a\nport1=10\n", {}},
        {"ports out of range",
         "[QKGAMESVR]\ncount=2\nhost1=a\nport1=70000\nhost2=b\nport2=-1\n",
         {{L"a", 65535}, {L"b", 0}}},
        {"no file section", "", {}},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so the list has to be read afresh on every call for
        // the loop to pass.
        m_folder.Write("company/7/config/qksvrreal.ini", c.file);
        const std::vector<ServerAddress> servers =
            ReadConfiguredServerList(Query(kPingbenchTradeServers, false, false));
        // The sizes must agree before the loop below indexes the expected list.
        ASSERT_EQ(servers.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < servers.size(); ++i) {
            EXPECT_EQ(servers[i].host, c.expected[i].host) << c.what;
            EXPECT_EQ(servers[i].port, c.expected[i].port) << c.what;
        }
    }
}

TEST_F(SpeedTestServerListsTest, AHugeCountIsReadAsDamageNotAsAList)
{
    m_folder.Write("company/7/config/qksvrreal.ini", "[QKGAMESVR]\ncount=2000000000\nhost1=a\nport1=10\n");
    const std::vector<ServerAddress> servers = ReadConfiguredServerList(Query(kPingbenchTradeServers, false, false));
    ASSERT_FALSE(servers.empty());
    // Two billion counted entries must not turn into two billion placeholders; the result is
    // capped, yet the one real entry still comes first.
    EXPECT_LE(servers.size(), 256u);
    EXPECT_EQ(servers.front().host, L"a");
}

TEST_F(SpeedTestServerListsTest, TheOpenedInterfaceMeasuresTheConfiguredLists)
{
    // A loopback port nothing listens on: the probe is refused at once.
    m_folder.Write("company/7/config/real/Barfetch.ini", ServerSection("stocksvr", "IP", {{"127.0.0.1", 1}}));
    PingbenchHandle pingbench = OpenConfiguredPingbench();
    ASSERT_NE(pingbench, nullptr);
    pingbench->Init();
    pingbench->SetCompanyId(L"7");
    // One attempt is enough for a refused connection and keeps the run short.
    pingbench->SetAttempts(1);
    // A first argument of 1 starts the run without collecting anything; the loop below passes 0
    // and a list to fetch what is stored.
    ASSERT_TRUE(pingbench->Test(1, kPingbenchMarketServers, nullptr));

    // The results are stored when the probe ends; the socket bounds the wait, the limit only
    // guards against a hang.
    std::list<SpeedTestResult> results;
    // The steady clock cannot jump when the system time is changed, so the limit stays 20 seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (results.empty() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pingbench->Test(0, kPingbenchMarketServers, &results);
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().host, L"127.0.0.1");
    EXPECT_EQ(results.front().port, 1);
    // A refused server is still reported, with status 0, instead of being left out; otherwise the
    // loop above would run to its limit.
    EXPECT_EQ(results.front().status, 0);
}

} // namespace
} // namespace pxr9::trading::session
