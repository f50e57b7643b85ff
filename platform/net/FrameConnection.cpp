/*
 * Runs one connection as two independent loops on the io thread. Reading passes received bytes to
 * the decoder, hands each whole frame to the frame handler and then reads again. Writing drains
 * the send queue, one write at a time, and each completion starts the next while anything is
 * queued. Both loops check m_open after every wait, since the connection may have closed
 * meanwhile. Start() must come before any frame can be delivered, and the object must already be
 * held by a shared_ptr.
 */
#include "platform/net/FrameConnection.h"

#include "platform/net/TcpByteStream.h"

#include <asio/buffer.hpp>

#include <algorithm>

namespace pxr9::net {

FrameConnection::FrameConnection(asio::ip::tcp::socket socket, const FrameSchema& schema, std::size_t maxFrameSize,
                                 std::size_t maxQueuedBytes)
    : FrameConnection(std::make_unique<TcpByteStream>(std::move(socket)), schema, maxFrameSize, maxQueuedBytes)
{
}

FrameConnection::FrameConnection(std::unique_ptr<ByteStream> stream, const FrameSchema& schema,
                                 std::size_t maxFrameSize, std::size_t maxQueuedBytes)
    : m_stream(std::move(stream)), m_decoder(schema, maxFrameSize), m_maxQueuedBytes(maxQueuedBytes)
{
}

void FrameConnection::Start(FrameHandler onFrame, CloseHandler onClose)
{
    // Both handlers are stored before the first read because OnRead() calls m_onFrame without
    // checking that it is set.
    m_onFrame = std::move(onFrame);
    m_onClose = std::move(onClose);
    m_lastReceived = std::chrono::steady_clock::now();
    DoRead();
}

void FrameConnection::Send(std::uint16_t command, std::span<const std::uint8_t> payload)
{
    SendRaw(EncodeFrame(command, m_nextSequence++, payload));
}

void FrameConnection::SendInPieces(std::uint16_t command, std::span<const std::uint8_t> payload, std::size_t pieceBytes)
{
    const std::vector<std::uint8_t> frame = EncodeFrame(command, m_nextSequence++, payload);
    // The minimum of 1 keeps the loop advancing when pieceBytes is 0. A 25-byte frame with
    // pieceBytes 10 is queued as 10, 10 and 5 bytes, all under one sequence number.
    const std::size_t step = std::max<std::size_t>(pieceBytes, 1);
    for (std::size_t first = 0; first < frame.size(); first += step) {
        const auto begin = frame.begin() + static_cast<std::ptrdiff_t>(first);
        Queue({std::vector<std::uint8_t>(begin,
                                         begin + static_cast<std::ptrdiff_t>(std::min(step, frame.size() - first))),
               true});
    }
}

void FrameConnection::SendRaw(std::vector<std::uint8_t> bytes)
{
    Queue({std::move(bytes), false});
}

void FrameConnection::Queue(Outgoing outgoing)
{
    if (!m_open)
        return;
    // The sum includes bytes of the write under way, so a stalled peer reaches the limit even when
    // the queue itself is short. Exactly the limit is still accepted.
    if (m_queuedBytes + outgoing.bytes.size() > m_maxQueuedBytes) {
        Fail({CloseReason::Kind::SendQueueFull, "send queue full: the peer does not read"});
        return;
    }
    m_queuedBytes += outgoing.bytes.size();
    m_sendQueue.push_back(std::move(outgoing));
    if (!m_writeUnderWay)
        DoWrite();
}

void FrameConnection::Close()
{
    if (!m_open)
        return;
    // The handlers stay until the connection is destroyed: Close() may be called from inside the
    // frame handler, which must not be destroyed while it runs. m_open keeps them from being called.
    m_open = false;
    // m_writing is left alone here: a write under way may still refer to its bytes until its
    // handler has run.
    m_sendQueue.clear();
    m_queuedBytes = 0;
    m_stream->Close();
}

std::string FrameConnection::RemoteAddress() const
{
    return m_stream->RemoteAddress();
}

void FrameConnection::DoRead()
{
    m_stream->AsyncReadSome(asio::buffer(m_readBuffer),
                            [self = shared_from_this()](const asio::error_code& error, std::size_t bytesRead) {
                                self->OnRead(error, bytesRead);
                            });
}

void FrameConnection::OnRead(const asio::error_code& error, std::size_t bytesRead)
{
    if (!m_open)
        return;
    if (error) {
        const bool closedByPeer = error == asio::error::eof || error == asio::error::connection_reset;
        // Buffered bytes at this point are the start of a frame that can no longer be completed.
        if (closedByPeer && m_decoder.BufferedBytes() > 0)
            Fail({CloseReason::Kind::BadFrame, "bad frame: truncated, the peer closed the connection " +
                                                   std::to_string(m_decoder.BufferedBytes()) + " bytes into a frame"});
        else if (closedByPeer)
            Fail({CloseReason::Kind::PeerClosed, "connection closed by the peer"});
        else
            Fail({CloseReason::Kind::IoError, "read failed: " + error.message()});
        return;
    }
    m_decoder.Append(std::span<const std::uint8_t>(m_readBuffer.data(), bytesRead));
    Frame frame;
    // One read may end several frames or none, so decoding goes on until the decoder needs more;
    // the remainder waits there for the next read.
    for (;;) {
        const FrameDecoder::Status status = m_decoder.Next(frame);
        if (status == FrameDecoder::Status::NeedMore)
            break;
        if (status == FrameDecoder::Status::Error) {
            Fail({CloseReason::Kind::BadFrame, "bad frame: " + std::string(FrameErrorText(m_decoder.GetError()))});
            return;
        }
        m_lastReceived = std::chrono::steady_clock::now();
        m_onFrame(frame);
        // The handler may have closed the connection, directly or by overflowing the send queue,
        // so the frames still buffered are not delivered.
        if (!m_open)
            return;
    }
    DoRead();
}

// A busy sender queues thousands of small frames while one write is under way: the next write
// takes all of them (up to kMaxWriteBytes) instead of one system call each.
void FrameConnection::DoWrite()
{
    m_writing.clear();
    if (m_sendQueue.front().writtenAlone) {
        m_writing.swap(m_sendQueue.front().bytes);
        m_sendQueue.pop_front();
    } else {
        // The empty check lets a frame larger than the limit go out by itself. With 200 KiB and
        // 100 KiB frames queued, the first is written alone, as together they exceed 256 KiB. A
        // piece marked writtenAlone ends the batch.
        while (!m_sendQueue.empty() && !m_sendQueue.front().writtenAlone &&
               (m_writing.empty() || m_writing.size() + m_sendQueue.front().bytes.size() <= kMaxWriteBytes)) {
            const std::vector<std::uint8_t>& bytes = m_sendQueue.front().bytes;
            m_writing.insert(m_writing.end(), bytes.begin(), bytes.end());
            m_sendQueue.pop_front();
        }
    }
    m_writeUnderWay = true;
    m_stream->AsyncWrite(asio::buffer(m_writing),
                         [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                             self->m_writeUnderWay = false;
                             if (!self->m_open)
                                 return;
                             if (error) {
                                 self->Fail({CloseReason::Kind::IoError, "write failed: " + error.message()});
                                 return;
                             }
                             // Bytes stop counting only once written; m_writing still holds
                             // exactly this write's bytes, as the next DoWrite() is what replaces
                             // them.
                             self->m_queuedBytes -= self->m_writing.size();
                             if (!self->m_sendQueue.empty())
                                 self->DoWrite();
                         });
}

void FrameConnection::Fail(CloseReason reason)
{
    // Closing first means a Send() from the close handler is dropped and cannot fail again, so the
    // reason is reported once.
    Close();
    if (m_onClose)
        m_onClose(reason);
}

} // namespace pxr9::net
