/*
 * Adapts an asio TLS stream to the ByteStream interface: reads and writes go through the TLS
 * layer, while closing and the address lookup act on the TCP socket below. A client's host
 * settings must be in place before AsyncHandshake, because the handshake uses them.
 */
#include "outside/qkconnect/TlsByteStream.h"

#include "platform/net/TcpByteStream.h"
#include "platform/net/TlsHostCheck.h"

#include <asio/ip/address.hpp>
#include <asio/write.hpp>

#include <openssl/ssl.h>

namespace pxr9::qkconnect {

TlsByteStream::TlsByteStream(std::shared_ptr<asio::ssl::context> context, asio::ip::tcp::socket socket)
    : m_context(std::move(context)), m_stream(std::move(socket), *m_context)
{
    // Small frames leave at once instead of waiting to be merged; a failure costs only latency, so
    // it is ignored.
    asio::error_code ignored;
    m_stream.lowest_layer().set_option(asio::ip::tcp::no_delay(true), ignored);
}

bool TlsByteStream::SetVerifiedHostName(const std::string& host, std::string& error)
{
    asio::error_code notAnAddress;
    asio::ip::make_address(host, notAnAddress);
    // SNI carries names only, never addresses.
    if (notAnAddress && SSL_set_tlsext_host_name(m_stream.native_handle(), host.c_str()) != 1) {
        error = "cannot set the server name";
        return false;
    }
    if (!net::RequireHostInSubjectAltName(SSL_get0_param(m_stream.native_handle()), host)) {
        error = "cannot set the host check for " + host;
        return false;
    }
    return true;
}

void TlsByteStream::AsyncHandshake(asio::ssl::stream_base::handshake_type type, HandshakeHandler handler)
{
    m_stream.async_handshake(type, std::move(handler));
}

void TlsByteStream::AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler)
{
    m_stream.async_read_some(buffer, std::move(handler));
}

void TlsByteStream::AsyncWrite(asio::const_buffer buffer, IoHandler handler)
{
    // Completes after the whole buffer is written or an error occurs; the bytes are not copied, so
    // the caller keeps them alive until then.
    asio::async_write(m_stream, buffer, std::move(handler));
}

void TlsByteStream::Close()
{
    // An orderly TLS shutdown would wait for the peer; the connection ends at once instead.
    asio::error_code ignored;
    m_stream.lowest_layer().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_stream.lowest_layer().close(ignored);
}

std::string TlsByteStream::RemoteAddress() const
{
    return net::RemoteAddressOf(m_stream.next_layer());
}

} // namespace pxr9::qkconnect
