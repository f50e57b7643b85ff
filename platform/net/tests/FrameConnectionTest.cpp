/*
 * Tests FrameConnection in two ways. The loopback tests join real sockets on an IoThread, hand
 * every call on a connection to that thread, and let an Observer collect frames and close reasons
 * for the test thread to wait on. The last test instead uses a stream whose writes end on demand,
 * so that it can see exactly how queued frames are grouped into writes. The schema has frames of
 * 10 bytes (kPing, no payload) and 14 bytes (kData, 4 bytes of payload).
 */
#include "platform/net/FrameConnection.h"

#include "platform/core/Event.h"
#include "platform/net/IoThread.h"

#include <asio/write.hpp>
#include <gtest/gtest.h>

#include <mutex>
#include <utility>

namespace pxr9::net {
namespace {

// Bounds each wait, so that a missing frame or close fails the test and does not hang it.
constexpr std::int64_t kTimeoutMs = 10'000;
constexpr std::uint16_t kPing = 7;
constexpr std::uint16_t kData = 8;

const FrameSchema& Schema()
{
    // Static, so the schema outlives the connections built on it.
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
    // Guards frames and closed, which the callbacks write on the io thread while the test reads
    // them on its own.
    std::mutex mutex;
    std::vector<Frame> frames;
    std::optional<CloseReason> closed;
    core::Event closedEvent{core::Event::Mode::ManualReset};
    // Several frames may arrive before the waiter wakes and leave only one signal, so a wake-up
    // says that something came, not how much.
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
    // Counts before the first wait, so frames that came before the call are included, and counts
    // again after each signal. The timeout starts anew with every wait: it limits the gap between
    // signals, not the total time.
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
        // Port 0 lets the system choose a free port, so test runs side by side do not collide.
        asio::ip::tcp::acceptor acceptor(m_io.Context(), {asio::ip::make_address("127.0.0.1"), 0});
        asio::ip::tcp::socket clientSocket(m_io.Context());
        // The blocking connect completes against the listening socket's backlog, so this thread
        // can connect first and accept afterwards.
        clientSocket.connect(acceptor.local_endpoint());
        asio::ip::tcp::socket serverSocket = acceptor.accept();
        m_client = std::make_shared<FrameConnection>(std::move(clientSocket), Schema());
        m_server = std::make_shared<FrameConnection>(std::move(serverSocket), Schema());
        // Both ends start in one task on the io thread, so no handler of either can run between
        // the two calls.
        m_io.RunAndWait([this] {
            m_clientSeen.Start(*m_client);
            m_serverSeen.Start(*m_server);
        });
    }
    void TearDown() override
    {
        // Closing must come before Stop(), since RunAndWait() runs nothing once the thread has
        // been joined.
        m_io.RunAndWait([this] {
            m_client->Close();
            m_server->Close();
        });
        m_io.Stop();
    }

    // Declared first and so destroyed last: the io_context must outlive the sockets that belong to
    // it.
    IoThread m_io{"net-test"};
    std::shared_ptr<FrameConnection> m_client;
    std::shared_ptr<FrameConnection> m_server;
    Observer m_clientSeen;
    Observer m_serverSeen;
};

TEST_F(FrameConnectionLoopback, DeliversFramesInOrderWithRunningSequenceNumbers)
{
    constexpr int kFrames = 200;
    // The whole task occupies the io thread, so all 200 sends are made before any write's
    // completion handler can run, which exercises the queue.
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
        // Numbering starts at 1, so the frame at index 0 carries sequence 1 and the last one 200.
        EXPECT_EQ(m_serverSeen.frames[i].sequence, static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(m_serverSeen.frames[i].payload[0], static_cast<std::uint8_t>(i));
    }
}

TEST_F(FrameConnectionLoopback, FramesSentInPiecesArriveWholeAndKeepTheSequence)
{
    m_io.RunAndWait([this] {
        // Against a 14-byte frame these are the smallest piece, a size that does not divide the
        // frame (3), zero, and a size larger than the frame. The first payload byte records the
        // piece size to tell the frames apart.
        for (std::size_t pieceBytes : {std::size_t{1}, std::size_t{3}, std::size_t{0}, std::size_t{1000}}) {
            const std::uint8_t payload[4] = {static_cast<std::uint8_t>(pieceBytes), 1, 2, 3};
            m_client->SendInPieces(kData, payload, pieceBytes);
        }
    });
    ASSERT_TRUE(m_serverSeen.WaitForFrames(4));
    std::lock_guard lock(m_serverSeen.mutex);
    // The cast to one byte keeps 1000 % 256 = 232 of the last piece size.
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
        // The encoded length of 13 is consistent and the command is known, so only the record
        // check can refuse this frame: kData needs 4 bytes of payload.
        m_client->SendRaw(EncodeFrame(kData, 2, std::vector<std::uint8_t>(3))); // record too short
    });
    ASSERT_TRUE(m_serverSeen.closedEvent.Wait(kTimeoutMs));
    ASSERT_TRUE(m_clientSeen.closedEvent.Wait(kTimeoutMs));
    // Takes both mutexes together, without a fixed order that could deadlock.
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
    // Leaves 12 of the frame's 14 bytes: a complete header, but a payload two bytes short. The
    // close text must quote that 12.
    bytes.resize(bytes.size() - 2);
    asio::write(peer, asio::buffer(bytes));
    peer.close();

    ASSERT_TRUE(seen.closedEvent.Wait(kTimeoutMs));
    // Closed here because seen is destroyed before io, whose destructor is what ends the thread.
    io.RunAndWait([&] { connection->Close(); });
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.closed->kind, CloseReason::Kind::BadFrame);
    EXPECT_NE(seen.closed->text.find("truncated"), std::string::npos);
    EXPECT_NE(seen.closed->text.find("12 bytes"), std::string::npos);
}

TEST_F(FrameConnectionLoopback, ClosingLocallyReportsNothingHereButThePeerSeesTheClose)
{
    // Returns once Close() has run, so the server side is already closed when the wait for the
    // client begins.
    m_io.RunAndWait([this] { m_server->Close(); });
    ASSERT_TRUE(m_clientSeen.closedEvent.Wait(kTimeoutMs));
    m_io.RunAndWait([] {}); // let any late handler of the closed side run
    EXPECT_FALSE(m_serverSeen.closedEvent.IsSet());
    std::lock_guard lock(m_clientSeen.mutex);
    EXPECT_EQ(m_clientSeen.closed->kind, CloseReason::Kind::PeerClosed);
}

// A byte stream whose writes end when the test says so; reads never end.
class HeldWritesStream final : public ByteStream
{
public:
    // The handler is kept but not called, so the connection sees a read that stays pending.
    void AsyncReadSome(asio::mutable_buffer, IoHandler handler) override { m_read = std::move(handler); }
    void AsyncWrite(asio::const_buffer buffer, IoHandler handler) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer.data());
        // Copied, since the buffer belongs to the caller and need not keep its content after the
        // write ends.
        writes.emplace_back(bytes, bytes + buffer.size());
        m_write = std::move(handler);
    }
    void Close() override {}
    [[nodiscard]] std::string RemoteAddress() const override { return "(held)"; }

    // Ends the write under way; false when none is.
    bool EndWrite()
    {
        if (!m_write)
            return false;
        // Taken out before the call: the handler may start the next write, which stores a new
        // m_write that clearing it afterwards would lose.
        IoHandler handler = std::exchange(m_write, nullptr);
        // Reports success for the full size of the latest write, the one under way.
        handler({}, writes.back().size());
        return true;
    }

    std::vector<std::vector<std::uint8_t>> writes;

private:
    IoHandler m_read;
    IoHandler m_write;
};

std::vector<std::uint8_t> Joined(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// A busy sender queues frames faster than the socket takes them: what was queued while a write was
// under way goes out in the next single write, in order, while a frame sent in pieces still goes
// out a piece a write, never joined with its neighbours.
TEST(FrameConnection, FramesQueuedDuringAWriteGoOutInOneWriteAndPiecesEachAlone)
{
    auto owned = std::make_unique<HeldWritesStream>();
    // Ownership moves into the connection below; the reference stays usable as long as the
    // connection holds the stream.
    HeldWritesStream& stream = *owned;
    const auto connection = std::make_shared<FrameConnection>(std::move(owned), Schema());
    // No io thread is needed, as the stream completes nothing by itself and the test thread drives
    // every step.
    connection->Start([](const Frame&) {}, [](const CloseReason&) {});
    const auto frame = [](std::uint32_t sequence, std::uint8_t first) {
        return EncodeFrame(kData, sequence, std::vector<std::uint8_t>{first, 0, 0, 0});
    };
    const auto send = [&](std::uint8_t first) { connection->Send(kData, std::vector<std::uint8_t>{first, 0, 0, 0}); };

    // The first frame starts a write at once; all that follows queues up behind it until
    // EndWrite() is called.
    send(1);
    send(2);
    send(3);
    connection->SendInPieces(kData, std::vector<std::uint8_t>{4, 0, 0, 0}, 7);
    send(5);
    send(6);
    // Six frames of 14 bytes make 84, so the frame whose write is still under way counts as
    // queued.
    EXPECT_EQ(connection->QueuedBytes(), 6 * frame(1, 1).size());
    // Ending one write lets the connection start the next, so the loop runs until nothing is left
    // to send.
    while (stream.EndWrite()) {
    }

    const std::vector<std::uint8_t> pieced = frame(4, 4);
    // Five writes of 14, 28, 7, 7 and 28 bytes, 84 in all. Frames 2 and 3 share a write, as do 5
    // and 6, but the pieces of frame 4 join neither each other nor their neighbours.
    const std::vector<std::vector<std::uint8_t>> expected = {
        frame(1, 1),
        Joined({frame(2, 2), frame(3, 3)}),
        std::vector<std::uint8_t>(pieced.begin(), pieced.begin() + 7),
        std::vector<std::uint8_t>(pieced.begin() + 7, pieced.end()),
        Joined({frame(5, 5), frame(6, 6)}),
    };
    EXPECT_EQ(stream.writes, expected);
    EXPECT_EQ(connection->QueuedBytes(), 0u);
    connection->Close();
}

} // namespace
} // namespace pxr9::net
