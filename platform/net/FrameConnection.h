#pragma once
// One connection that carries frames over a byte stream (a TCP socket, or a TLS stream over one):
// reads and decodes them as they arrive, and writes the frames queued meanwhile in one go. Used only on the
// thread of its io_context; async operations keep it alive through shared_from_this, so the owner
// may drop its reference at any time after Close().
//
// Closing: a peer close, an I/O error, a bad frame (a peer closing in the middle of a frame counts
// as one: the frame is truncated) or an overflowing send queue closes the socket and reports the
// reason once through the close handler. Close() by the owner reports nothing.
// The handlers must not own the connection's owner (capture a plain or weak reference), or the
// two would keep each other alive.

#include "platform/net/ByteStream.h"
#include "platform/net/FrameDecoder.h"
#include "platform/net/FrameSchema.h"

#include <asio/ip/tcp.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pxr9::net {

struct CloseReason
{
    enum class Kind
    {
        PeerClosed,
        IoError,
        BadFrame,
        SendQueueFull,
    };
    Kind kind = Kind::PeerClosed;
    std::string text;
};

class FrameConnection final : public std::enable_shared_from_this<FrameConnection>
{
public:
    using FrameHandler = std::function<void(const Frame&)>;
    using CloseHandler = std::function<void(const CloseReason&)>;

    static constexpr std::size_t kDefaultMaxFrameSize = 4u << 20;
    static constexpr std::size_t kDefaultMaxQueuedBytes = 64u << 20;

    // The schema must outlive the connection.
    FrameConnection(asio::ip::tcp::socket socket, const FrameSchema& schema,
                    std::size_t maxFrameSize = kDefaultMaxFrameSize,
                    std::size_t maxQueuedBytes = kDefaultMaxQueuedBytes);
    FrameConnection(std::unique_ptr<ByteStream> stream, const FrameSchema& schema,
                    std::size_t maxFrameSize = kDefaultMaxFrameSize,
                    std::size_t maxQueuedBytes = kDefaultMaxQueuedBytes);
    FrameConnection(const FrameConnection&) = delete;
    FrameConnection& operator=(const FrameConnection&) = delete;

    // Starts reading. The handlers run on the io thread; a frame handler may call Close().
    void Start(FrameHandler onFrame, CloseHandler onClose);
    // Queues one frame with the next sequence number.
    void Send(std::uint16_t command, std::span<const std::uint8_t> payload);
    // Queues one frame cut into pieces of at most pieceBytes, each written on its own (never joined
    // with the bytes around it), so the peer
    // reads the frame in parts (the broker's fault mode).
    void SendInPieces(std::uint16_t command, std::span<const std::uint8_t> payload, std::size_t pieceBytes);
    // Queues bytes as they are, outside the framing (the broker's fault mode sends broken frames).
    void SendRaw(std::vector<std::uint8_t> bytes);
    // Closes the socket at once; queued frames are dropped and no handler is called any more.
    void Close();

    [[nodiscard]] bool IsOpen() const { return m_open; }
    // Bytes queued and not yet written (a server paces large answers by it).
    [[nodiscard]] std::size_t QueuedBytes() const { return m_queuedBytes; }
    // How long ago the peer last completed a frame (since Start() when it never did). Bytes of a
    // frame not yet whole do not count: a peer trickling them in is as silent as one sending nothing.
    [[nodiscard]] std::chrono::steady_clock::duration SilentFor() const
    {
        return std::chrono::steady_clock::now() - m_lastReceived;
    }
    [[nodiscard]] std::string RemoteAddress() const;

private:
    void DoRead();
    void OnRead(const asio::error_code& error, std::size_t bytesRead);
    // Bytes queued by one call: a piece of a frame sent in pieces is written alone.
    struct Outgoing
    {
        std::vector<std::uint8_t> bytes;
        bool writtenAlone = false;
    };
    // One write takes at most this many bytes of frames queued together.
    static constexpr std::size_t kMaxWriteBytes = 256 * 1024;

    void Queue(Outgoing outgoing);
    void DoWrite();
    void Fail(CloseReason reason);

    std::unique_ptr<ByteStream> m_stream;
    FrameDecoder m_decoder;
    const std::size_t m_maxQueuedBytes;
    FrameHandler m_onFrame;
    CloseHandler m_onClose;
    std::array<std::uint8_t, 64 * 1024> m_readBuffer{};
    std::deque<Outgoing> m_sendQueue;    // waiting for the write under way to end
    std::vector<std::uint8_t> m_writing; // the bytes of the write under way
    bool m_writeUnderWay = false;
    std::size_t m_queuedBytes = 0; // waiting and under way
    std::uint32_t m_nextSequence = 1;
    std::chrono::steady_clock::time_point m_lastReceived = std::chrono::steady_clock::now(); // last whole frame
    bool m_open = true;
};

} // namespace pxr9::net
