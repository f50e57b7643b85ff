// The speed test against real loopback listeners: an open port, a closed port and a listener whose
// accept queue is full (its connects hang until the short time-out), with server lists written
// into a temporary program folder.

#include "outside/pingbench/Pingbench.h"

#include "platform/core/Messages.h"
#include "platform/core/Paths.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;

constexpr UINT kResultMessage = WM_USER + 5005;

class ResultWindow final : public pxr9::core::IMessageTarget
{
public:
    ResultWindow() : m_hWnd(pxr9::core::RegisterWindow(this)) {}
    ~ResultWindow() { pxr9::core::UnregisterWindow(m_hWnd); }
    ResultWindow(const ResultWindow&) = delete;
    ResultWindow& operator=(const ResultWindow&) = delete;

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kResultMessage) {
            kinds.push_back(static_cast<int>(lParam));
        }
        return 0;
    }
    [[nodiscard]] HWND Handle() const { return m_hWnd; }

    // Pumps until `count` results have arrived; the sockets bound the wait, this only guards
    // against a hang.
    bool WaitForResults(std::size_t count)
    {
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (kinds.size() < count && std::chrono::steady_clock::now() < giveUp) {
            if (pxr9::core::PumpMessages() == 0) {
                std::this_thread::sleep_for(2ms);
            }
        }
        return kinds.size() >= count;
    }

    std::vector<int> kinds;

private:
    HWND m_hWnd;
};

// Loopback ports in three states.
class Listeners final
{
public:
    Listeners() : m_open(m_context, tcp::endpoint(asio::ip::address_v4::loopback(), 0)), m_full(m_context)
    {
        tcp::acceptor closed(m_context, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        m_closedPort = closed.local_endpoint().port();
        closed.close();

        // A listener with no room in its accept queue: once one connection waits in it, the
        // kernel drops further connection requests, so their connects neither succeed nor fail.
        m_full.open(tcp::v4());
        m_full.bind(tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        m_full.listen(0);
        // The fillers connect without waiting: a filler that finds the queue full would hang.
        for (int i = 0; i < 2; ++i) {
            tcp::socket filler(m_context);
            filler.open(tcp::v4());
            filler.native_non_blocking(true);
            const tcp::endpoint target = m_full.local_endpoint();
            (void)::connect(filler.native_handle(), target.data(), static_cast<socklen_t>(target.size()));
            m_fillers.push_back(std::move(filler));
        }
        std::this_thread::sleep_for(50ms); // let the first filler's handshake land in the queue
    }

    [[nodiscard]] std::uint16_t OpenPort() const { return m_open.local_endpoint().port(); }
    [[nodiscard]] std::uint16_t ClosedPort() const { return m_closedPort; }
    [[nodiscard]] std::uint16_t FullPort() const { return m_full.local_endpoint().port(); }

private:
    asio::io_context m_context;
    tcp::acceptor m_open;
    tcp::acceptor m_full;
    std::vector<tcp::socket> m_fillers;
    std::uint16_t m_closedPort = 0;
};

class PingbenchTest : public ::testing::Test
{
protected:
    PingbenchTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pxr9-pingbench-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        m_appDir.emplace(CString(m_root.string()));
        m_pingbench->Init();
        m_pingbench->SetResultWindow(m_window.Handle(), kResultMessage);
        m_pingbench->SetCompanyId(L"7");
        m_pingbench->SetConnectTimeout(300ms);
        m_pingbench->SetAttempts(2);
    }
    ~PingbenchTest() override
    {
        m_pingbench.reset();
        m_appDir.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
        pxr9::core::ResetMessageSystemForTesting();
    }

    void Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path file = m_root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    static std::string ServerSection(const char* section, const char* hostKey,
                                     const std::vector<std::pair<std::string, int>>& servers)
    {
        std::string text = "[" + std::string(section) + "]\ncount=" + std::to_string(servers.size()) + "\n";
        for (std::size_t i = 0; i < servers.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            text +=
                hostKey + n + "=" + servers[i].first + "\nport" + n + "=" + std::to_string(servers[i].second) + "\n";
        }
        return text;
    }

    std::list<SpeedTestResult> Results(int kind) const
    {
        std::list<SpeedTestResult> results;
        EXPECT_TRUE(m_pingbench->Test(0, kind, &results));
        return results;
    }

    static const SpeedTestResult* Find(const std::list<SpeedTestResult>& results, std::uint16_t port)
    {
        for (const SpeedTestResult& result : results) {
            if (result.port == port) {
                return &result;
            }
        }
        return nullptr;
    }

    Listeners m_listeners;
    ResultWindow m_window;
    PingbenchHandle m_pingbench{GetPingbenchInterface()};

private:
    std::filesystem::path m_root;
    std::optional<pxr9::core::ScopedAppDir> m_appDir;
};

TEST_F(PingbenchTest, MeasuresOpenClosedAndSilentTradeServersAndPostsTheKind)
{
    Write("company/7/config/qksvrreal.ini", ServerSection("QKGAMESVR", "host",
                                                          {{"127.0.0.1", m_listeners.FullPort()},
                                                           {"127.0.0.1", m_listeners.ClosedPort()},
                                                           {"127.0.0.1", m_listeners.OpenPort()}}));

    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));
    EXPECT_EQ(m_window.kinds, std::vector<int>{kPingbenchTradeServers});

    const std::list<SpeedTestResult> results = Results(kPingbenchTradeServers);
    ASSERT_EQ(results.size(), 3u);
    // The server that answered comes first; the others keep their list order.
    EXPECT_EQ(results.front().port, m_listeners.OpenPort());
    EXPECT_EQ(std::next(results.begin())->port, m_listeners.FullPort());

    const SpeedTestResult* open = Find(results, m_listeners.OpenPort());
    EXPECT_EQ(open->status, 1);
    EXPECT_EQ(open->countA, 2u);
    EXPECT_EQ(open->countB, 2u);
    EXPECT_LT(open->delay, kPingbenchNoAnswerDelayMs);
    EXPECT_EQ(open->host, L"127.0.0.1");

    for (const std::uint16_t port : {m_listeners.ClosedPort(), m_listeners.FullPort()}) {
        const SpeedTestResult* silent = Find(results, port);
        EXPECT_EQ(silent->status, 0) << port;
        EXPECT_EQ(silent->countA, 0u) << port;
        EXPECT_EQ(silent->countB, 2u) << port;
        EXPECT_EQ(silent->delay, kPingbenchNoAnswerDelayMs) << port;
    }
}

TEST_F(PingbenchTest, TestsTheMarketListOfTheChosenEnvironment)
{
    Write("company/7/config/real/Barfetch.ini",
          ServerSection("stocksvr", "IP", {{"127.0.0.1", m_listeners.ClosedPort()}}));
    Write("company/7/config/demo/Barfetch.ini",
          ServerSection("stocksvr", "IP", {{"127.0.0.1", m_listeners.OpenPort()}}));

    m_pingbench->SetDemo(1);
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchMarketServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));
    EXPECT_EQ(m_window.kinds.front(), kPingbenchMarketServers);

    const std::list<SpeedTestResult> results = Results(kPingbenchMarketServers);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().port, m_listeners.OpenPort());
    EXPECT_EQ(results.front().status, 1);
    EXPECT_TRUE(Results(kPingbenchTradeServers).empty());
}

TEST_F(PingbenchTest, MainFrameFormTestsTheKindSetBeforeAndTheBackupListOnFlagZero)
{
    Write("company/7/config/qksvrreal.ini",
          ServerSection("QKGAMESVR", "host", {{"127.0.0.1", m_listeners.ClosedPort()}}));
    Write("config/qksvrback.ini", ServerSection("QKGAMESVR", "host", {{"127.0.0.1", m_listeners.OpenPort()}}));

    m_pingbench->SetTestKind(kPingbenchTradeServers);
    ASSERT_TRUE(m_pingbench->RunTest(1, 0, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));

    std::list<SpeedTestResult> results;
    ASSERT_TRUE(m_pingbench->RunTest(0, kPingbenchTradeServers, &results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().port, m_listeners.OpenPort());
}

TEST_F(PingbenchTest, OwnListOfTheUserWinsAndHostsAreRewritten)
{
    Write("company/7/config/qksvrreal.ini",
          ServerSection("QKGAMESVR", "host", {{"127.0.0.1", m_listeners.ClosedPort()}}));
    Write("config/8800123/qksvr.ini", ServerSection("QKGAMESVR", "host", {{"old.invalid", m_listeners.OpenPort()}}));

    m_pingbench->SetOwnListUser(L"8800123");
    m_pingbench->SetDomainPair(L"old.invalid", L"127.0.0.1");
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));

    const std::list<SpeedTestResult> results = Results(kPingbenchTradeServers);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().host, L"127.0.0.1");
    EXPECT_EQ(results.front().status, 1);
}

TEST_F(PingbenchTest, MissingListStillReportsAnEmptyResult)
{
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchMarketServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));
    EXPECT_EQ(m_window.kinds.front(), kPingbenchMarketServers);
    EXPECT_TRUE(Results(kPingbenchMarketServers).empty());
}

TEST_F(PingbenchTest, DefaultHostAndPortOfAMissingEntryAreNotDialled)
{
    // count=2 with only the first entry: the second reads as 0.0.0.0 port 0.
    Write("company/7/config/qksvrreal.ini",
          "[QKGAMESVR]\ncount=2\nhost1=127.0.0.1\nport1=" + std::to_string(m_listeners.OpenPort()) + "\n");
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));

    const std::list<SpeedTestResult> results = Results(kPingbenchTradeServers);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results.back().host, L"0.0.0.0");
    EXPECT_EQ(results.back().countA, 0u);
    EXPECT_EQ(results.back().status, 0);
}

TEST_F(PingbenchTest, ANewTestReplacesTheRunningOneOfItsKind)
{
    Write("company/7/config/qksvrreal.ini",
          ServerSection("QKGAMESVR", "host", {{"127.0.0.1", m_listeners.FullPort()}}));
    m_pingbench->SetConnectTimeout(5000ms);
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));

    Write("company/7/config/qksvrreal.ini",
          ServerSection("QKGAMESVR", "host", {{"127.0.0.1", m_listeners.OpenPort()}}));
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));

    const std::list<SpeedTestResult> results = Results(kPingbenchTradeServers);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().port, m_listeners.OpenPort());
    EXPECT_EQ(m_window.kinds.size(), 1u);
}

TEST_F(PingbenchTest, ShutdownAbandonsARunningTestAndRefusesNewOnes)
{
    Write("company/7/config/qksvrreal.ini",
          ServerSection("QKGAMESVR", "host", {{"127.0.0.1", m_listeners.FullPort()}}));
    m_pingbench->SetConnectTimeout(5000ms);
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));

    m_pingbench->Shutdown();
    pxr9::core::PumpMessages();
    EXPECT_TRUE(m_window.kinds.empty());
    EXPECT_FALSE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));
}

TEST_F(PingbenchTest, ClearResultsForgetsEarlierResults)
{
    Write("company/7/config/qksvrreal.ini",
          ServerSection("QKGAMESVR", "host", {{"127.0.0.1", m_listeners.OpenPort()}}));
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));
    ASSERT_EQ(Results(kPingbenchTradeServers).size(), 1u);

    m_pingbench->NotifyRegistered();
    EXPECT_TRUE(Results(kPingbenchTradeServers).empty());
}

TEST(PingbenchInterface, RefusesUnknownActionsKindsAndTestsBeforeInit)
{
    PingbenchHandle pingbench{GetPingbenchInterface()};
    EXPECT_FALSE(pingbench->Test(1, kPingbenchTradeServers, nullptr));
    pingbench->Init();
    EXPECT_FALSE(pingbench->Test(2, kPingbenchTradeServers, nullptr));
    EXPECT_FALSE(pingbench->Test(1, 5, nullptr));
    EXPECT_FALSE(pingbench->Test(0, kPingbenchTradeServers, nullptr));
    ReleasePingbenchInterface(nullptr);
}

} // namespace
