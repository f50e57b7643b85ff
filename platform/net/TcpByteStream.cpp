/*
 * Carries out the ByteStream operations on an asio TCP socket and formats the address of its peer.
 */
#include "platform/net/TcpByteStream.h"

#include <asio/write.hpp>

namespace pxr9::net {

TcpByteStream::TcpByteStream(asio::ip::tcp::socket socket) : m_socket(std::move(socket))
{
    // A socket that refuses the option is still usable, so the error is dropped.
    asio::error_code ignored;
    m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
}

void TcpByteStream::AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler)
{
    m_socket.async_read_some(buffer, std::move(handler));
}

void TcpByteStream::AsyncWrite(asio::const_buffer buffer, IoHandler handler)
{
    // async_write continues after partial writes, so the handler runs once, after the whole buffer
    // or an error; the buffer's memory must last until then.
    asio::async_write(m_socket, buffer, std::move(handler));
}

void TcpByteStream::Close()
{
    asio::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    // Closes the socket even when the shutdown failed.
    m_socket.close(ignored);
}

std::string TcpByteStream::RemoteAddress() const
{
    return RemoteAddressOf(m_socket);
}

std::string RemoteAddressOf(const asio::ip::tcp::socket& socket)
{
    asio::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    if (error)
        return "(not connected)";
    return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

} // namespace pxr9::net
