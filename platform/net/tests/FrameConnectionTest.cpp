#include "platform/net/FrameConnection.h"

#include "platform/core/Event.h"
#include "platform/net/IoThread.h"

#include <asio/write.hpp>
#include <gtest/gtest.h>

#include <mutex>

namespace pxr9::net {
namespace {

constexpr std::int64_t kTimeoutMs = 10'000;
constexpr std::uint16_t kPing = 7;
constexpr std::uint16_t kData = 8;

const FrameSchema& Schema()
{
    static const FrameSchema schema = [] {
        FrameSchema s;
        s.Add(kPing, RecordShape::Fixed(0));
        s.Add(kData, RecordShape::Fixed(4));
        return s;
    }();
    return schema;
}

// What one end of the connection saw.
struct Observer
{
    std::mutex mutex;
    std::vector<Frame> frames;
    std::optional<CloseReason> closed;
    core::Event closedEvent{core::Event::Mode::ManualReset};
    core::Event framesEvent{core::Event::Mode::AutoReset};

    void Start(FrameConnection& connection)
    {
        connection.Start(
            [this](const Frame& frame) {
                std::lock_guard lock(mutex);
                frames.push_back(frame);
                framesEvent.Set();
            },
            [this](const CloseReason& reason) {
                std::lock_guard lock(mutex);
                closed = reason;
                closedEvent.Set();
            });
    }
    bool WaitForFrames(std::size_t count)
    {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (frames.size() >= count)
                    return true;
            }
            if (!framesEvent.Wait(kTimeoutMs))
                return false;
        }
    }
};

// Two FrameConnections joined over loopback, each reporting to its observer.
class FrameConnectionLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        asio::ip::tcp::acceptor acceptor(m_io.Context(), {asio::ip::make_address("127.0.0.1"), 0});
        asio::ip::tcp::socket clientSocket(m_io.Context());
        clientSocket.connect(acceptor.local_endpoint());
        asio::ip::tcp::socket serverSocket = acceptor.accept();
        m_client = std::make_shared<FrameConnection>(std::move(clientSocket), Schema());
        m_server = std::make_shared<FrameConnection>(std::move(serverSocket), Schema());
        m_io.RunAndWait([this] {
            m_clientSeen.Start(*m_client);
            m_serverSeen.Start(*m_server);
        });
    }
    void TearDown() override
    {
        m_io.RunAndWait([this] {
            m_client->Close();
            m_server->Close();
        });
        m_io.Stop();
    }

    IoThread m_io{"net-test"};
    std::shared_ptr<FrameConnection> m_client;
    std::shared_ptr<FrameConnection> m_server;
    Observer m_clientSeen;
    Observer m_serverSeen;
};

TEST_F(FrameConnectionLoopback, DeliversFramesInOrderWithRunningSequenceNumbers)
{
    constexpr int kFrames = 200;
    m_io.RunAndWait([this] {
        for (int i = 0; i < kFrames; ++i) {
            const std::uint8_t payload[4] = {static_cast<std::uint8_t>(i), 0, 0, 0};
            m_client->Send(kData, payload);
        }
        m_server->Send(kPing, {});
    });
    ASSERT_TRUE(m_serverSeen.WaitForFrames(kFrames));
    ASSERT_TRUE(m_clientSeen.WaitForFrames(1));
    std::lock_guard lock(m_serverSeen.mutex);
    for (int i = 0; i < kFrames; ++i) {
        EXPECT_EQ(m_serverSeen.frames[i].sequence, static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(m_serverSeen.frames[i].payload[0], static_cast<std::uint8_t>(i));
    }
}

TEST_F(FrameConnectionLoopback, FramesSentInPiecesArriveWholeAndKeepTheSequence)
{
    m_io.RunAndWait([this] {
        for (std::size_t pieceBytes : {std::size_t{1}, std::size_t{3}, std::size_t{0}, std::size_t{1000}}) {
            const std::uint8_t payload[4] = {static_cast<std::uint8_t>(pieceBytes), 1, 2, 3};
            m_client->SendInPieces(kData, payload, pieceBytes);
        }
    });
    ASSERT_TRUE(m_serverSeen.WaitForFrames(4));
    std::lock_guard lock(m_serverSeen.mutex);
    const std::uint8_t firstBytes[4] = {1, 3, 0, static_cast<std::uint8_t>(1000 % 256)};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m_serverSeen.frames[i].sequence, static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(m_serverSeen.frames[i].payload, (std::vector<std::uint8_t>{firstBytes[i], 1, 2, 3}));
    }
    EXPECT_FALSE(m_serverSeen.closed.has_value());
}

TEST_F(FrameConnectionLoopback, ABadFrameClosesTheReceiverWithTheReasonAndThePeerSeesTheClose)
{
    m_io.RunAndWait([this] {
        m_client->Send(kPing, {});
        m_client->SendRaw(EncodeFrame(kData, 2, std::vector<std::uint8_t>(3))); // record too short
    });
    ASSERT_TRUE(m_serverSeen.closedEvent.Wait(kTimeoutMs));
    ASSERT_TRUE(m_clientSeen.closedEvent.Wait(kTimeoutMs));
    std::scoped_lock lock(m_serverSeen.mutex, m_clientSeen.mutex);
    EXPECT_EQ(m_serverSeen.frames.size(), 1u); // the good frame before the bad one
    EXPECT_EQ(m_serverSeen.closed->kind, CloseReason::Kind::BadFrame);
    EXPECT_NE(m_serverSeen.closed->text.find("wrong size"), std::string::npos);
    EXPECT_EQ(m_clientSeen.closed->kind, CloseReason::Kind::PeerClosed);
}

TEST(FrameConnection, APeerClosingInTheMiddleOfAFrameIsReportedAsATruncatedFrame)
{
    IoThread io("net-test");
    asio::ip::tcp::acceptor acceptor(io.Context(), {asio::ip::make_address("127.0.0.1"), 0});
    asio::ip::tcp::socket peer(io.Context());
    peer.connect(acceptor.local_endpoint());
    auto connection = std::make_shared<FrameConnection>(acceptor.accept(), Schema());
    Observer seen;
    io.RunAndWait([&] { seen.Start(*connection); });

    auto bytes = EncodeFrame(kData, 1, std::vector<std::uint8_t>(4));
    bytes.resize(bytes.size() - 2);
    asio::write(peer, asio::buffer(bytes));
    peer.close();

    ASSERT_TRUE(seen.closedEvent.Wait(kTimeoutMs));
    io.RunAndWait([&] { connection->Close(); });
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.closed->kind, CloseReason::Kind::BadFrame);
    EXPECT_NE(seen.closed->text.find("truncated"), std::string::npos);
    EXPECT_NE(seen.closed->text.find("12 bytes"), std::string::npos);
}

TEST_F(FrameConnectionLoopback, ClosingLocallyReportsNothingHereButThePeerSeesTheClose)
{
    m_io.RunAndWait([this] { m_server->Close(); });
    ASSERT_TRUE(m_clientSeen.closedEvent.Wait(kTimeoutMs));
    m_io.RunAndWait([] {}); // let any late handler of the closed side run
    EXPECT_FALSE(m_serverSeen.closedEvent.IsSet());
    std::lock_guard lock(m_clientSeen.mutex);
    EXPECT_EQ(m_clientSeen.closed->kind, CloseReason::Kind::PeerClosed);
}

} // namespace
} // namespace pxr9::net
