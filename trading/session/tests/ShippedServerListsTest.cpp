// The server lists installed with the program: with them, and only the broker's ports changed, a
// login brings both gateway channels up; without the program's list the market/message channel
// says which file it misses and keeps trying every 30 seconds.

#include "testsupport/SessionTestSupport.h"

#include "trading/session/BrasswickerDlg.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace pxr9::trading::session::testing {
namespace {

using sim::CountedRequest;

std::string ReadShipped(const std::string& relative)
{
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::ifstream in(program / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class ShippedServerLists : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        // The installed files, pointed at this broker's ports instead of pxr9-sim's defaults.
        for (const std::string file : {"config/qksvrreal.ini", "config/qksvrdemo.ini", "company/1/config/qksvrreal.ini",
                                       "company/1/config/qksvrdemo.ini"}) {
            ASSERT_NE(std::string::npos, ReadShipped(file).find("[QKMARKETSVR]")) << file << " is not installed";
            InstallPointedAtBroker(file);
        }
    }

    void InstallPointedAtBroker(const std::string& file)
    {
        const std::string shipped = ReadShipped(file);
        sandbox.Write(file, Replaced(Replaced(shipped, "=18001", "=" + std::to_string(TradePort())), "=18002",
                                     "=" + std::to_string(MarketPort())));
    }

    [[nodiscard]] int MissingListReports(const std::string& file) const
    {
        int count = 0;
        for (const std::string& call : neighbours.calls)
            count += call.rfind("StatusBar ", 0) == 0 && call.find(file) != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(ShippedServerLists, BringTheMarketChannelUpAndTheBrokerCountsItsLogin)
{
    LoginAndLoad();

    EXPECT_EQ(kChannelLoggedIn, Dialog().Channels().State(0));
    const std::size_t logins = Count(CountedRequest::MarketKeepAlive);
    Advance(20'000, 1'000); // one keep-alive period: the login line goes again
    EXPECT_TRUE(PumpUntil([&] { return Count(CountedRequest::MarketKeepAlive) > logins; }));
    EXPECT_EQ(kChannelLoggedIn, Dialog().Channels().State(1));
    EXPECT_EQ(0, MissingListReports("qksvr"));
}

TEST_F(ShippedServerLists, AMissingMarketListIsNamedOnEveryTryAndTriedAgainEvery30Seconds)
{
    std::filesystem::remove(sandbox.Path("config/qksvrreal.ini"));
    StartModule();
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return MissingListReports("config/qksvrreal.ini") == 1; }));
    EXPECT_EQ(kChannelLoggedIn, Dialog().Channels().State(0)); // the trade side is not touched

    // Each countdown ends in another try, which names the file again: it never gives up.
    for (int round = 2; round <= 4; ++round) {
        Advance(31'000, 1'000);
        EXPECT_TRUE(PumpUntil([&] { return MissingListReports("config/qksvrreal.ini") == round; })) << "try " << round;
    }

    // Once the file is back, the next try logs in.
    InstallPointedAtBroker("config/qksvrreal.ini");
    Advance(31'000, 1'000);
    EXPECT_TRUE(PumpUntil([&] { return Dialog().Channels().State(1) == kChannelLoggedIn; }));
}

// The customer-centre pages' settings follow the page's path in the sign-on's address: each is a
// query (or nothing) in every language section, never an address of its own.
TEST(ShippedWebPages, TheCustomerCentrePagesSettingsAreQueriesAfterThePagesPath)
{
    for (const std::string file : {"company/1/config/qksvrreal.ini", "company/1/config/qksvrdemo.ini"}) {
        std::istringstream text(ReadShipped(file));
        ASSERT_FALSE(text.str().empty()) << file;
        std::string section;
        int checked = 0;
        for (std::string line; std::getline(text, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.starts_with('['))
                section = line;
            const std::size_t equals = line.find('=');
            const std::string key = line.substr(0, equals);
            if (equals == std::string::npos || !section.starts_with("[URL") ||
                (!key.starts_with("Front") && key != "Friend"))
                continue;
            const std::string value = line.substr(equals + 1);
            EXPECT_TRUE(value.empty() || value.starts_with('?')) << file << " " << section << " " << line;
            ++checked;
        }
        EXPECT_GT(checked, 0) << file;
    }
}

} // namespace
} // namespace pxr9::trading::session::testing
