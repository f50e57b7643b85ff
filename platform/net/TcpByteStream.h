#pragma once
// A plain TCP socket as the byte stream of a FrameConnection (Nagle's delay switched off, since
// frames are small and answered at once).

#include "platform/net/ByteStream.h"

#include <asio/ip/tcp.hpp>

namespace pxr9::net {

class TcpByteStream final : public ByteStream
{
public:
    explicit TcpByteStream(asio::ip::tcp::socket socket);

    void AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) override;
    void AsyncWrite(asio::const_buffer buffer, IoHandler handler) override;
    void Close() override;
    [[nodiscard]] std::string RemoteAddress() const override;

private:
    asio::ip::tcp::socket m_socket;
};

// "host:port" of a socket's peer, or "(not connected)".
[[nodiscard]] std::string RemoteAddressOf(const asio::ip::tcp::socket& socket);

} // namespace pxr9::net
