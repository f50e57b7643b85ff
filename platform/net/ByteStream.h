#pragma once
// The byte stream under a FrameConnection: a plain TCP socket (TcpByteStream) or an encrypted
// stream over one (the gateway stand-in's TLS stream). Used only on the thread of its io_context.
// A FrameConnection keeps at most one read and one write outstanding at a time.

#include <asio/buffer.hpp>
#include <asio/error_code.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace pxr9::net {

class ByteStream
{
public:
    using IoHandler = std::function<void(const asio::error_code&, std::size_t)>;

    virtual ~ByteStream() = default;

    // Reads what has arrived, at least one byte.
    virtual void AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) = 0;
    // Writes the whole buffer.
    virtual void AsyncWrite(asio::const_buffer buffer, IoHandler handler) = 0;
    // Closes at once; outstanding operations complete with an error.
    virtual void Close() = 0;
    // "host:port" of the peer, or "(not connected)".
    [[nodiscard]] virtual std::string RemoteAddress() const = 0;
};

} // namespace pxr9::net
