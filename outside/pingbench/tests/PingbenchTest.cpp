// The speed test against real loopback listeners: an open port, a closed port and a listener whose
// accept queue is full (its connects hang until the short time-out), with the server lists handed
// over by the test's own reader.

#include "outside/pingbench/Pingbench.h"

#include "platform/core/Messages.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;
using pxr9::pingbench::ServerAddress;
using pxr9::pingbench::ServerListQuery;

constexpr UINT kResultMessage = WM_USER + 5005;

// Stands in for the window that receives result messages: it registers itself to obtain a handle
// and records the kind carried in each message's lParam.
class ResultWindow final : public pxr9::core::IMessageTarget
{
public:
    ResultWindow() : m_hWnd(pxr9::core::RegisterWindow(this)) {}
    ~ResultWindow() { pxr9::core::UnregisterWindow(m_hWnd); }
    // A copy would hold the same handle and unregister it a second time.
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
        // The count is the total since the window was made, because kinds is not emptied between
        // tests. A test that waits for a second result has to pass 2.
        while (kinds.size() < count && std::chrono::steady_clock::now() < giveUp) {
            if (pxr9::core::PumpMessages() == 0) {
                // Sleeps only when nothing was pumped, so waiting messages are handled without
                // delay.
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
    // Port 0 lets the system choose a free port. No accept is ever called on the open listener:
    // the kernel completes the handshake from the listen queue, which is all that a connect needs
    // to succeed.
    Listeners() : m_open(m_context, tcp::endpoint(asio::ip::address_v4::loopback(), 0)), m_full(m_context)
    {
        // Binding and then closing yields a port number with no listener behind it, so a connect
        // there is refused at once instead of hanging.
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
            // Set on the native handle, because the connect below is the plain system call and not
            // asio's.
            filler.native_non_blocking(true);
            const tcp::endpoint target = m_full.local_endpoint();
            (void)::connect(filler.native_handle(), target.data(), static_cast<socklen_t>(target.size()));
            // The sockets move into a member so that they are still open for the poll below and
            // for as long as the listener is used.
            m_fillers.push_back(std::move(filler));
        }
        // The queue is full once a filler's handshake has landed in it: that filler is connected.
        std::vector<pollfd> fillers;
        for (tcp::socket& filler : m_fillers)
            fillers.push_back({filler.native_handle(), POLLOUT, 0});
        // One writable filler is enough. A result of 0 means that 10 seconds passed without a
        // handshake and a negative one that the poll failed; both fail the expectation.
        EXPECT_GT(::poll(fillers.data(), fillers.size(), 10'000), 0) << "no filler's handshake landed";
    }

    [[nodiscard]] std::uint16_t OpenPort() const { return m_open.local_endpoint().port(); }
    [[nodiscard]] std::uint16_t ClosedPort() const { return m_closedPort; }
    [[nodiscard]] std::uint16_t FullPort() const { return m_full.local_endpoint().port(); }

private:
    // Declared before the acceptors and sockets that use it, so it is destroyed after them. It is
    // never run, since the calls made on them here are synchronous.
    asio::io_context m_context;
    tcp::acceptor m_open;
    tcp::acceptor m_full;
    std::vector<tcp::socket> m_fillers;
    std::uint16_t m_closedPort = 0;
};

// Gives each test its own listeners, window and started interface, with short limits so that
// silent ports finish quickly. Tests set the server list first and start afterwards, as the reader
// is asked during the start.
class PingbenchTest : public ::testing::Test
{
protected:
    PingbenchTest()
    {
        m_pingbench->Init();
        // The reader hands back a copy of the list as it stands at that moment, so a test can
        // change it between two starts. It runs on the test's own thread, so neither vector needs
        // a lock.
        m_pingbench->SetServerListReader([this](const ServerListQuery& query) {
            queries.push_back(query);
            return servers;
        });
        m_pingbench->SetResultWindow(m_window.Handle(), kResultMessage);
        m_pingbench->SetCompanyId(L"7");
        // With 2 attempts of 300 ms each, the full listener takes about 600 ms to be given up, far
        // below the 20 seconds that WaitForResults allows.
        m_pingbench->SetConnectTimeout(300ms);
        m_pingbench->SetAttempts(2);
    }
    ~PingbenchTest() override
    {
        // Released by hand before the other members go: the list and query vectors are declared
        // after the handle and would be destroyed first. It also ends the io thread before the
        // message system is reset.
        m_pingbench.reset();
        pxr9::core::ResetMessageSystemForTesting();
    }

    static ServerAddress Loopback(std::uint16_t port) { return {L"127.0.0.1", port}; }

    std::list<SpeedTestResult> Results(int kind) const
    {
        std::list<SpeedTestResult> results;
        EXPECT_TRUE(m_pingbench->Test(0, kind, &results));
        return results;
    }

    // The port alone identifies a server, as each listener has its own. The pointer refers into
    // the caller's list and is valid only as long as that list; it is null when no port matches.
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
    // What the reader hands over, and the queries it was asked.
    std::vector<ServerAddress> servers;
    std::vector<ServerListQuery> queries;
};

TEST_F(PingbenchTest, MeasuresOpenClosedAndSilentTradeServersAndPostsTheKind)
{
    // The open port is listed last on purpose, so finding it first in the results shows that they
    // were sorted.
    servers = {Loopback(m_listeners.FullPort()), Loopback(m_listeners.ClosedPort()), Loopback(m_listeners.OpenPort())};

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
    // Both attempts set by the fixture connect, so 2 of 2 are counted.
    EXPECT_EQ(open->countA, 2u);
    EXPECT_EQ(open->countB, 2u);
    EXPECT_LT(open->delay, kPingbenchNoAnswerDelayMs);
    EXPECT_EQ(open->host, L"127.0.0.1");

    // A refused connect and one that times out must look the same to a caller: no status, 0 of 2
    // attempts connected and the fixed delay of 10000 ms.
    for (const std::uint16_t port : {m_listeners.ClosedPort(), m_listeners.FullPort()}) {
        const SpeedTestResult* silent = Find(results, port);
        EXPECT_EQ(silent->status, 0) << port;
        EXPECT_EQ(silent->countA, 0u) << port;
        EXPECT_EQ(silent->countB, 2u) << port;
        EXPECT_EQ(silent->delay, kPingbenchNoAnswerDelayMs) << port;
    }
}

TEST_F(PingbenchTest, ResultsAreKeptByKind)
{
    servers = {Loopback(m_listeners.OpenPort())};
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchMarketServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));
    EXPECT_EQ(m_window.kinds.front(), kPingbenchMarketServers);

    const std::list<SpeedTestResult> results = Results(kPingbenchMarketServers);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().port, m_listeners.OpenPort());
    EXPECT_EQ(results.front().status, 1);
    // Reading a kind that was not tested succeeds with an empty list; it is not an error.
    EXPECT_TRUE(Results(kPingbenchTradeServers).empty());
}

// The server in use is asked for whenever results are read, for the kind read, and marks the one
// result with its host (case included) and port; results read again follow a changed answer.
TEST_F(PingbenchTest, MarksTheServerInUseWhenResultsAreRead)
{
    // The two entries differ in host text as well as port, which lets the cases below vary one
    // without the other. If localhost also resolves to an address where nothing listens, the
    // attempt moves on to the next address.
    servers = {{L"localhost", m_listeners.OpenPort()}, Loopback(m_listeners.ClosedPort())};
    std::optional<ServerAddress> inUse;
    std::vector<int> askedKinds;
    // The lambda refers to locals of this test, so results may be read only inside its body.
    m_pingbench->SetServerInUseReader([&](int kind) {
        askedKinds.push_back(kind);
        return inUse;
    });
    // One measurement serves every case, because the mark is worked out when results are read and
    // not when they are stored.
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchMarketServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));

    struct Case
    {
        const char* name;
        std::optional<ServerAddress> inUse;
        std::vector<std::uint16_t> marked; // ports of the results with the mark
    };
    const Case cases[] = {
        {"connected to none", std::nullopt, {}},
        {"the answering server", ServerAddress{L"localhost", m_listeners.OpenPort()}, {m_listeners.OpenPort()}},
        {"the silent server", Loopback(m_listeners.ClosedPort()), {m_listeners.ClosedPort()}},
        {"an unlisted port", Loopback(m_listeners.FullPort()), {}},
        {"the host in other letters", ServerAddress{L"LocalHost", m_listeners.OpenPort()}, {}},
        {"another name of the host", Loopback(m_listeners.OpenPort()), {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        inUse = test.inUse;
        askedKinds.clear();
        std::vector<std::uint16_t> marked;
        for (const SpeedTestResult& result : Results(kPingbenchMarketServers)) {
            if (result.current != 0) {
                marked.push_back(result.port);
            }
        }
        EXPECT_EQ(marked, test.marked);
        // The reader is asked once per read, however many results there are.
        EXPECT_EQ(askedKinds, std::vector<int>{kPingbenchMarketServers});
    }
}

// Both ways of starting a test ask the reader for the list the settings name.
TEST_F(PingbenchTest, AsksTheReaderForTheListTheSettingsName)
{
    struct Case
    {
        const char* what;
        std::function<bool(IPingbench&)> start;
        int kind;
        bool demo;
        bool backup;
    };
    // Each row gives the calls that start a test and the query they must lead to. In the last row
    // flag 1 asks for the environment's lists, yet backup stays true because SetBackupList(1) came
    // before.
    const Case cases[] = {
        {"dialog form, real", [](IPingbench& p) { return p.Test(1, kPingbenchTradeServers, nullptr); },
         kPingbenchTradeServers, false, false},
        {"dialog form, demo market",
         [](IPingbench& p) {
             p.SetDemo(1);
             return p.Test(1, kPingbenchMarketServers, nullptr);
         },
         kPingbenchMarketServers, true, false},
        {"dialog form, backup mode",
         [](IPingbench& p) {
             p.SetMode(1);
             return p.Test(1, kPingbenchTradeServers, nullptr);
         },
         kPingbenchTradeServers, false, true},
        {"frame form, environment lists",
         [](IPingbench& p) {
             p.SetTestKind(kPingbenchMarketServers);
             return p.RunTest(1, 1, nullptr);
         },
         kPingbenchMarketServers, false, false},
        {"frame form, flag zero tests the backup list",
         [](IPingbench& p) {
             p.SetTestKind(kPingbenchTradeServers);
             return p.RunTest(1, 0, nullptr);
         },
         kPingbenchTradeServers, false, true},
        {"frame form, backup set before",
         [](IPingbench& p) {
             p.SetEnvironment(1);
             p.SetBackupList(1);
             p.SetTestKind(kPingbenchTradeServers);
             return p.RunTest(1, 1, nullptr);
         },
         kPingbenchTradeServers, true, true},
    };
    for (const Case& c : cases) {
        // A fresh interface for every row keeps demo, backup and kind settings from leaking into
        // the next one.
        PingbenchHandle pingbench{GetPingbenchInterface()};
        pingbench->Init();
        std::vector<ServerListQuery> asked;
        pingbench->SetServerListReader([&asked](const ServerListQuery& query) {
            asked.push_back(query);
            return std::vector<ServerAddress>();
        });
        ASSERT_TRUE(c.start(*pingbench)) << c.what;
        // No wait is needed: the reader is called before the start returns, so the query is
        // already recorded.
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_EQ(asked.front().kind, c.kind) << c.what;
        EXPECT_EQ(asked.front().demo, c.demo) << c.what;
        EXPECT_EQ(asked.front().backup, c.backup) << c.what;
        // An unset company differs from an empty text: it leaves the choice to the reader.
        EXPECT_FALSE(asked.front().companyId.has_value()) << c.what << ": no company was set";
    }
}

TEST_F(PingbenchTest, HandsTheReaderTheCompanyOwnListUserAndHostRewrites)
{
    m_pingbench->SetUserName(L"8800123");
    m_pingbench->SetDomainPair(L"old.invalid", L"127.0.0.1");
    m_pingbench->SetDomainPair2(L"feed.invalid", L"10.0.0.1");
    // The list is empty and no result is awaited, since the query alone is under test. It carries
    // both rewrites, whatever kind is started.
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));

    ASSERT_EQ(queries.size(), 1u);
    const ServerListQuery& query = queries.front();
    // The company comes from the fixture's constructor.
    EXPECT_EQ(query.companyId, CString(L"7"));
    EXPECT_EQ(query.ownListUser, L"8800123");
    EXPECT_EQ(query.tradeRewrite.Apply(L"old.invalid"), L"127.0.0.1");
    EXPECT_EQ(query.marketRewrite.Apply(L"feed.invalid"), L"10.0.0.1");
}

TEST_F(PingbenchTest, AnEmptyListOrNoReaderStillReportsAnEmptyResult)
{
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchMarketServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));
    EXPECT_EQ(m_window.kinds.front(), kPingbenchMarketServers);
    EXPECT_TRUE(Results(kPingbenchMarketServers).empty());

    // The list is filled again before the reader is removed, so an empty result shows that the
    // list was not consulted.
    servers = {Loopback(m_listeners.OpenPort())};
    m_pingbench->SetServerListReader(nullptr);
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));
    // Waits for 2 because the first test's message is still counted.
    ASSERT_TRUE(m_window.WaitForResults(2));
    EXPECT_EQ(m_window.kinds.back(), kPingbenchTradeServers);
    EXPECT_TRUE(Results(kPingbenchTradeServers).empty());
}

TEST_F(PingbenchTest, DefaultHostAndPortOfAMissingEntryAreNotDialled)
{
    // What a list with a missing entry reads as: 0.0.0.0 port 0.
    servers = {Loopback(m_listeners.OpenPort()), {L"0.0.0.0", 0}};
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));

    const std::list<SpeedTestResult> results = Results(kPingbenchTradeServers);
    ASSERT_EQ(results.size(), 2u);
    // The entry that was not dialled sorts behind the open port, since it has no connected
    // attempt.
    EXPECT_EQ(results.back().host, L"0.0.0.0");
    EXPECT_EQ(results.back().countA, 0u);
    EXPECT_EQ(results.back().status, 0);
}

TEST_F(PingbenchTest, ANewTestReplacesTheRunningOneOfItsKind)
{
    servers = {Loopback(m_listeners.FullPort())};
    // Two attempts of 5 seconds would keep the first test busy for about 10 seconds, so it is
    // still running when the second one starts.
    m_pingbench->SetConnectTimeout(5000ms);
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));

    servers = {Loopback(m_listeners.OpenPort())};
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));

    const std::list<SpeedTestResult> results = Results(kPingbenchTradeServers);
    // One result with the open port shows that the second test's list was stored, and one message
    // shows that the replaced test had not reported.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().port, m_listeners.OpenPort());
    EXPECT_EQ(m_window.kinds.size(), 1u);
}

TEST_F(PingbenchTest, ShutdownAbandonsARunningTestAndRefusesNewOnes)
{
    servers = {Loopback(m_listeners.FullPort())};
    m_pingbench->SetConnectTimeout(5000ms);
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));

    m_pingbench->Shutdown();
    // Delivers whatever was posted up to now, so the empty list below means that no result message
    // was waiting.
    pxr9::core::PumpMessages();
    EXPECT_TRUE(m_window.kinds.empty());
    // Refused because Shutdown has dropped the io thread; a new Init would be needed first.
    EXPECT_FALSE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));
}

TEST_F(PingbenchTest, ClearResultsForgetsEarlierResults)
{
    servers = {Loopback(m_listeners.OpenPort())};
    ASSERT_TRUE(m_pingbench->Test(1, kPingbenchTradeServers, nullptr));
    ASSERT_TRUE(m_window.WaitForResults(1));
    // Makes sure that there is something to forget; without it the last check could pass on a test
    // that stored nothing.
    ASSERT_EQ(Results(kPingbenchTradeServers).size(), 1u);

    m_pingbench->NotifyRegistered();
    EXPECT_TRUE(Results(kPingbenchTradeServers).empty());
}

TEST(PingbenchInterface, RefusesUnknownActionsKindsAndTestsBeforeInit)
{
    PingbenchHandle pingbench{GetPingbenchInterface()};
    // A start does not use the result list, so the null pointer is not the reason here: there is
    // no io thread yet.
    EXPECT_FALSE(pingbench->Test(1, kPingbenchTradeServers, nullptr));
    pingbench->Init();
    EXPECT_FALSE(pingbench->Test(2, kPingbenchTradeServers, nullptr));
    EXPECT_FALSE(pingbench->Test(1, 5, nullptr));
    // Here the null list is the reason for the refusal, as a read has nowhere to put its results.
    EXPECT_FALSE(pingbench->Test(0, kPingbenchTradeServers, nullptr));
    ReleasePingbenchInterface(nullptr);
}

TEST(HostRewrite, ReplacesEveryOccurrenceAndIsOffWhileEitherTextIsEmpty)
{
    // The last two rows guard the off switch. Were an empty `to` applied as a plain replacement,
    // old.example would lose its first part and become .example.
    const struct
    {
        const char* what;
        pxr9::pingbench::HostRewrite rewrite;
        const wchar_t* host;
        const wchar_t* expected;
    } cases[] = {
        {"every occurrence", {L"old", L"new"}, L"old.old.example", L"new.new.example"},
        {"no occurrence", {L"old", L"new"}, L"other.example", L"other.example"},
        {"no from", {L"", L"new"}, L"old.example", L"old.example"},
        {"no to", {L"old", L""}, L"old.example", L"old.example"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rewrite.Apply(c.host), c.expected) << c.what;
    }
}

} // namespace
