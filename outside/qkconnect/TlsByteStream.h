#pragma once
// A TLS stream over a TCP socket as the byte stream of a FrameConnection. Handshake first (client:
// after SetVerifiedHostName), then hand the stream to the connection. Used only on the thread of
// its io_context.

#include "platform/net/ByteStream.h"

#include <asio/ip/tcp.hpp>
#include <asio/ssl/context.hpp>
#include <asio/ssl/stream.hpp>

#include <functional>
#include <memory>
#include <string>

namespace pxr9::qkconnect {

class TlsByteStream final : public net::ByteStream
{
public:
    using HandshakeHandler = std::function<void(const asio::error_code&)>;

    TlsByteStream(std::shared_ptr<asio::ssl::context> context, asio::ip::tcp::socket socket);

    // Client side: sends the name as SNI and accepts only a certificate valid for it (a DNS name,
    // or an IP address given as text).
    bool SetVerifiedHostName(const std::string& host, std::string& error);
    void AsyncHandshake(asio::ssl::stream_base::handshake_type type, HandshakeHandler handler);

    void AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) override;
    void AsyncWrite(asio::const_buffer buffer, IoHandler handler) override;
    void Close() override;
    [[nodiscard]] std::string RemoteAddress() const override;

private:
    std::shared_ptr<asio::ssl::context> m_context; // outlives m_stream, which refers to it
    asio::ssl::stream<asio::ip::tcp::socket> m_stream;
};

} // namespace pxr9::qkconnect
