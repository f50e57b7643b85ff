// The broker as a server under hostile clients: while one client floods it with history requests
// it never reads, sits silent, opens more connections than served, or leaves a TLS handshake
// unfinished, a well-behaved client connected beside it keeps getting its answers.

#include "outside/barfetch/FeedProtocol.h"
#include "outside/barfetch/KDataInterface.h"
#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/GatewaySchemas.h"
#include "outside/qkconnect/PayloadWriter.h"
#include "outside/qkconnect/RequestRecords.h"
#include "testsupport/TestCertificates.h"
#include "platform/core/Event.h"
#include "platform/net/Frame.h"
#include "platform/net/FrameDecoder.h"
#include "sim/lib/SimProcess.h"
#include "sim/lib/SimServer.h"
#include "sim/lib/tests/ProcessLimits.h"
#include "testsupport/InProcessTradeService.h"

#include <gtest/gtest.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace pxr9::sim {
namespace {

using barfetch::CommandCode;
using barfetch::FeedCommand;
using std::chrono::milliseconds;

constexpr milliseconds kAnswerWait{10'000};
const std::int32_t kXauUsd = SymbolCatalog::MakeCodeId("101");

// A client of the broker on a plain blocking socket: sends what it is told, reads only when asked.
// The frames it reads are the feed's, or those of the schema given.
class RawClient
{
public:
    explicit RawClient(std::uint16_t port, const net::FrameSchema& schema = barfetch::ClientBoundSchema(),
                       std::size_t maxFrameSize = barfetch::kMaxFeedFrameSize)
        : m_socket(m_io), m_decoder(schema, maxFrameSize)
    {
        m_socket.connect({asio::ip::make_address("127.0.0.1"), port});
    }

    // False once the connection is gone (the broker closed it).
    bool SendBytes(std::span<const std::uint8_t> bytes)
    {
        asio::error_code error;
        asio::write(m_socket, asio::buffer(bytes.data(), bytes.size()), error);
        return !error;
    }

    template <typename Record>
    bool Send(FeedCommand command, const Record& record)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
        return SendBytes(net::EncodeFrame(CommandCode(command), 0, std::span(bytes, sizeof record)));
    }

    // True once the server has closed the connection (within the wait).
    bool WaitForClose(milliseconds wait = kAnswerWait)
    {
        std::array<std::uint8_t, 64 * 1024> buffer{};
        for (;;) {
            if (!Readable(wait))
                return false;
            asio::error_code error;
            m_socket.read_some(asio::buffer(buffer), error);
            if (error)
                return true;
        }
    }

    // Reads frames until one of the command arrives; false when none comes within the wait.
    bool WaitForFrame(FeedCommand command) { return WaitForFrame(CommandCode(command)); }
    bool WaitForFrame(std::uint16_t command)
    {
        net::Frame frame;
        std::array<std::uint8_t, 64 * 1024> buffer{};
        for (;;) {
            while (m_decoder.Next(frame) == net::FrameDecoder::Status::Frame) {
                if (frame.command == command)
                    return true;
            }
            if (!Readable(kAnswerWait))
                return false;
            asio::error_code error;
            const std::size_t read = m_socket.read_some(asio::buffer(buffer), error);
            if (error)
                return false;
            m_decoder.Append(std::span<const std::uint8_t>(buffer.data(), read));
        }
    }

    // The next line the broker sends, without its end; empty when none comes within the wait.
    std::string ReadLine()
    {
        std::string line;
        char next = 0;
        while (Readable(kAnswerWait) && m_socket.read_some(asio::buffer(&next, 1), m_lineError) == 1 && next != '\n')
            line += next;
        return line;
    }

    void LogIn()
    {
        barfetch::FeedLoginRequest login{};
        login.nLibraryKind = barfetch::kHistoryLibraryKind;
        const std::u16string name = u"demo.8001";
        std::copy(name.begin(), name.end(), login.szUserName);
        Send(FeedCommand::Login, login);
    }

private:
    bool Readable(milliseconds wait)
    {
        pollfd descriptor{m_socket.native_handle(), POLLIN, 0};
        return ::poll(&descriptor, 1, static_cast<int>(wait.count())) == 1;
    }

    asio::io_context m_io;
    asio::ip::tcp::socket m_socket;
    asio::error_code m_lineError;
    net::FrameDecoder m_decoder;
};

// The client that behaves: logs in and asks the server time whenever told.
class WellBehavedClient
{
public:
    explicit WellBehavedClient(std::uint16_t port) : m_client(port)
    {
        m_client.LogIn();
        EXPECT_TRUE(m_client.WaitForFrame(FeedCommand::LoginState));
    }
    // True when the server answers the time request.
    bool IsServed()
    {
        return m_client.SendBytes(net::EncodeFrame(CommandCode(FeedCommand::ServerTimeRequest), 0, {})) &&
               m_client.WaitForFrame(FeedCommand::ServerTime);
    }

private:
    RawClient m_client;
};

class HostileClients : public ::testing::Test
{
protected:
    void StartBroker(ConnectionLimits limits, std::optional<std::uint16_t> controlPort = std::nullopt)
    {
        SimOptions options;
        options.feedPort = 0;
        options.controlPort = controlPort;
        options.limits = limits;
        m_server = std::make_unique<SimServer>(options);
        std::string error;
        ASSERT_TRUE(m_server->Start(error)) << error;
    }

    [[nodiscard]] std::uint16_t FeedPort() const { return m_server->FeedPort(); }
    void WithoutDescriptorsForOneAccept(const std::function<void()>& connect, const std::function<void()>& meanwhile);

    std::unique_ptr<SimServer> m_server;
};

TEST_F(HostileClients, AClientThatAsksForLongHistoriesAndNeverReadsStallsNoOne)
{
    StartBroker(ConnectionLimits{});
    WellBehavedClient polite(FeedPort());
    StderrCapture log;
    RawClient greedy(FeedPort());
    greedy.LogIn();
    KLineRequest request{};
    request.nCodeId = kXauUsd;
    request.nCount = -barfetch::kMaxBarsPerDelivery;
    request.nKLineType = 35;
    // Each answer is over a megabyte; the client reads none of them.
    for (int i = 0; i < 400; ++i) {
        request.nRequestId = i + 1;
        // On a busy machine the broker may drop the client before it has sent all of them.
        if (!greedy.Send(FeedCommand::KLine, request))
            break;
        if (i % 50 == 0) {
            EXPECT_TRUE(polite.IsServed()) << "after " << i << " requests";
        }
    }
    EXPECT_TRUE(polite.IsServed());
    // More unanswered requests than a client may have waiting: it is dropped, long before its
    // answers could fill the connection's send queue.
    EXPECT_TRUE(greedy.WaitForClose());
    EXPECT_TRUE(polite.IsServed());
    log.Restore();
    EXPECT_EQ(1, log.CountLines("history requests wait unanswered"));
    EXPECT_EQ(0, log.CountLines("send queue full"));
}

// A client that reads long histories as fast as it can, beside a trader on the trade channel, which
// shares the broker's network thread. Building one of these answers takes the broker hundreds of
// times longer than a keep-alive's round trip: when the network thread built them, a keep-alive
// waited for a build to end, and about ten round trips fitted in the time of one answer (the
// longest of them 0.3 to 0.5 s here). Built off the network thread, round trips go on while the
// answers are made (over ten thousand per answer here). The test counts them against the answers
// the greedy client got in the same time, so the check holds however fast or loaded the machine
// is; the round trips' times are printed for the record.
TEST_F(HostileClients, AGreedyHistoryReaderHoldsUpNoTradeKeepAlive)
{
    constexpr int kAnswers = 4;
    constexpr int kAsked = 2; // requests the greedy client keeps open, well below the waiting limit
    constexpr int kRoundTripsPerAnswer = 100;
    StartBroker(ConnectionLimits{});
    RawClient trader(m_server->TradePort(), qkconnect::TradeClientBoundSchema(), qkconnect::kMaxGatewayFrameSize);
    const std::vector<std::uint8_t> keepAliveFrame =
        net::EncodeFrame(pxr9::CMD_SERVER_HEARTBEAT, 1, qkconnect::EncodePayload(qkconnect::KeepAliveRequest{80001}));
    const auto roundTrip = [&] {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(trader.SendBytes(keepAliveFrame) && trader.WaitForFrame(pxr9::CMD_SERVER_HEARTBEAT));
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    roundTrip();

    std::atomic<int> answers{0};
    std::thread greedy([&] {
        RawClient client(FeedPort());
        client.LogIn();
        ASSERT_TRUE(client.WaitForFrame(FeedCommand::LoginState));
        KLineRequest request{};
        request.nCodeId = kXauUsd;
        request.nCount = -barfetch::kMaxBarsPerDelivery;
        request.nKLineType = 3; // half-hour bars: 30 samples a bar
        for (int asked = 0; asked < kAnswers; ++asked) {
            request.nRequestId = asked + 1;
            ASSERT_TRUE(client.Send(FeedCommand::KLine, request));
            if (asked + 1 >= kAsked) {
                ASSERT_TRUE(client.WaitForFrame(FeedCommand::KLineData));
                ++answers;
            }
        }
        while (answers < kAnswers && client.WaitForFrame(FeedCommand::KLineData))
            ++answers;
    });
    // Counted from the first answer on, while the broker is busy with the next ones.
    std::vector<double> times;
    while (answers < kAnswers && !::testing::Test::HasFailure()) {
        const bool counted = answers > 0;
        const double time = roundTrip();
        if (counted)
            times.push_back(time);
    }
    greedy.join();

    ASSERT_EQ(answers, kAnswers);
    ASSERT_FALSE(times.empty());
    std::sort(times.begin(), times.end());
    std::printf("%zu keep-alive round trips while %d history answers were read: median %.2f ms, longest %.2f ms\n",
                times.size(), kAnswers - 1, times[times.size() / 2], times.back());
    EXPECT_GE(times.size(), static_cast<std::size_t>(kRoundTripsPerAnswer * (kAnswers - 1)))
        << "median " << times[times.size() / 2] << " ms, longest " << times.back() << " ms";
}

TEST_F(HostileClients, SilentConnectionsAreClosedAfterTheIdleTimeOut)
{
    ConnectionLimits limits;
    limits.idleTimeout = milliseconds(300);
    StartBroker(limits);
    RawClient silent(FeedPort());
    EXPECT_TRUE(silent.WaitForClose());
    // A client that keeps talking stays.
    WellBehavedClient polite(FeedPort());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(polite.IsServed());
}

// The idle rule counts whole frames: a byte of a frame well within every idle time-out did keep a
// connection open for ever.
TEST_F(HostileClients, AClientTricklingAFrameThatNeverEndsIsClosedAfterTheIdleTimeOut)
{
    ConnectionLimits limits;
    limits.idleTimeout = milliseconds(300);
    StartBroker(limits);
    RawClient trickler(FeedPort());
    KLineRequest request{};
    request.nCodeId = kXauUsd;
    const std::vector<std::uint8_t> frame = net::EncodeFrame(
        CommandCode(FeedCommand::KLine), 0, std::span(reinterpret_cast<const std::uint8_t*>(&request), sizeof request));
    // One byte every 100 ms: the frame would be whole only after several seconds.
    bool closed = false;
    for (std::size_t sent = 0; !closed && sent + 1 < frame.size(); ++sent) {
        trickler.SendBytes(std::span(frame.data() + sent, 1));
        closed = trickler.WaitForClose(milliseconds(100));
    }
    EXPECT_TRUE(closed) << "closed while the frame still trickled in";
    EXPECT_TRUE(WellBehavedClient(FeedPort()).IsServed());
}

TEST_F(HostileClients, ConnectionsBeyondTheCapAreRefusedAtOnce)
{
    ConnectionLimits limits;
    limits.maxConnections = 3;
    StartBroker(limits);
    WellBehavedClient polite(FeedPort());
    WellBehavedClient second(FeedPort());
    WellBehavedClient third(FeedPort());
    RawClient beyond(FeedPort());
    EXPECT_TRUE(beyond.WaitForClose());
    EXPECT_TRUE(polite.IsServed());
}

// Holds the broker's thread while `connect` puts a client into a port's backlog and this process
// takes every descriptor left, so the broker's accept of that client is the call that fails; runs
// `meanwhile` while no descriptor is free, then frees them all.
void HostileClients::WithoutDescriptorsForOneAccept(const std::function<void()>& connect,
                                                    const std::function<void()>& meanwhile)
{
    core::Event entered(core::Event::Mode::ManualReset);
    core::Event release(core::Event::Mode::ManualReset);
    std::thread holder([&] {
        m_server->WithTradeService([&](TradeService&) {
            entered.Set();
            release.Wait(60'000);
        });
    });
    ASSERT_TRUE(entered.Wait(10'000));
    connect();
    const DescriptorDrought drought;
    release.Set();
    holder.join();
    meanwhile();
}

TEST_F(HostileClients, RunningOutOfDescriptorsPausesAcceptingWithOneLogLine)
{
    StartBroker(ConnectionLimits{});
    WellBehavedClient polite(FeedPort());
    StderrCapture log;
    std::unique_ptr<RawClient> waiting;
    // The broker keeps serving while it cannot accept; a loop that retried at once would log the
    // failure thousands of times meanwhile.
    WithoutDescriptorsForOneAccept([&] { waiting = std::make_unique<RawClient>(FeedPort()); },
                                   [&] {
                                       EXPECT_TRUE(polite.IsServed());
                                       EXPECT_TRUE(polite.IsServed());
                                   });

    // The waiting client is accepted once descriptors are free again.
    waiting->LogIn();
    EXPECT_TRUE(waiting->WaitForFrame(FeedCommand::LoginState));
    log.Restore();
    EXPECT_EQ(1, log.CountLines("feed: accept failed"));
    EXPECT_EQ(1, log.CountLines("feed: accepting again"));
    EXPECT_TRUE(polite.IsServed());
}

// The control port accepted again at once after a failure: out of descriptors it spun a core and
// logged nothing.
TEST_F(HostileClients, RunningOutOfDescriptorsPausesTheControlPortWithOneLogLine)
{
    StartBroker(ConnectionLimits{}, 0);
    // A client of the port needs no descriptor of its own to be answered.
    RawClient control(m_server->ControlPort());
    const auto answersClear = [](RawClient& client) {
        const std::string clear = "clear\n";
        return client.SendBytes(std::span(reinterpret_cast<const std::uint8_t*>(clear.data()), clear.size())) &&
               client.ReadLine() == "ok";
    };
    ASSERT_TRUE(answersClear(control));
    StderrCapture log;
    std::unique_ptr<RawClient> waiting;
    WithoutDescriptorsForOneAccept([&] { waiting = std::make_unique<RawClient>(m_server->ControlPort()); },
                                   [&] {
                                       EXPECT_TRUE(answersClear(control));
                                       EXPECT_TRUE(answersClear(control));
                                   });

    EXPECT_TRUE(answersClear(*waiting)) << "accepted once descriptors are free again";
    log.Restore();
    EXPECT_EQ(1, log.CountLines("control: accept failed"));
    EXPECT_EQ(1, log.CountLines("control: accepting again"));
}

TEST(HostileTlsClients, AHandshakeNeverFinishedIsDropped)
{
    qkconnect::testing::TestCertificates certificates;
    TradeServiceOptions options = testing::InProcessTradeService::TestOptions();
    options.tlsCertificateFile = certificates.ServerCertificateFile();
    options.tlsKeyFile = certificates.ServerKeyFile();
    options.limits.handshakeTimeout = milliseconds(300);
    testing::InProcessTradeService broker(std::move(options));
    RawClient stalled(broker.Port(0));
    EXPECT_TRUE(stalled.WaitForClose());
}

TEST(HostileClientsOfTheProgram, TheFirstSigtermStopsTheBrokerWhileAClientFloodsIt)
{
    std::string error;
    const std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pxr9-sim").string();
    auto process = SimProcess::Start(program, {"--feed-port", "0", "--trade-port", "0", "--market-port", "0"}, error);
    ASSERT_NE(process, nullptr) << error;
    RawClient greedy(process->FeedPort());
    greedy.LogIn();
    KLineRequest request{};
    request.nCodeId = kXauUsd;
    request.nCount = -barfetch::kMaxBarsPerDelivery;
    request.nKLineType = 35;
    for (int i = 0; i < 200; ++i) {
        request.nRequestId = i + 1;
        ASSERT_TRUE(greedy.Send(FeedCommand::KLine, request));
    }
    // One SIGTERM: the exit status of a clean stop, not of a kill after the wait.
    EXPECT_EQ(0, process->Stop());
}

} // namespace
} // namespace pxr9::sim
