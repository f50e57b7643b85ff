/*
 * Runs one connection attempt as a chain of asynchronous steps, from name lookup through TCP
 * connect and an optional proxy tunnel to an optional TLS handshake. m_done also serves as the
 * sign that the attempt is alive: success, failure and Cancel empty it, and the completion
 * handlers return at once when they find it empty. Each pending handler holds a shared pointer to
 * the connector, which keeps it alive until the chain ends.
 */
#include "outside/qkconnect/ChannelConnector.h"

#include "outside/qkconnect/QkConSessionHandler.h"
#include "outside/qkconnect/TlsContexts.h"
#include "platform/net/TcpByteStream.h"

#include <asio/connect.hpp>
#include <asio/post.hpp>

#include <utility>

namespace pxr9::qkconnect {

std::shared_ptr<ChannelConnector> ChannelConnector::Start(asio::io_context& context, ConnectTarget target, Done done)
{
    auto connector = std::make_shared<ChannelConnector>(context, std::move(target), std::move(done));
    // Even a failure found at once is reported later, never from inside Start().
    asio::post(context, [connector] { connector->Resolve(); });
    return connector;
}

ChannelConnector::ChannelConnector(asio::io_context& context, ConnectTarget target, Done done)
    : m_target(std::move(target)), m_done(std::move(done)), m_resolver(context), m_socket(context)
{
}

void ChannelConnector::Cancel()
{
    // Cleared before anything is closed, because the aborted operations still call their handlers,
    // which must then find nothing to report.
    m_done = nullptr;
    m_resolver.cancel();
    asio::error_code ignored;
    m_socket.close(ignored);
    // Once StartTls has moved the socket into the TLS stream, closing m_socket no longer reaches
    // the connection.
    if (m_tls)
        m_tls->Close();
}

void ChannelConnector::Resolve()
{
    // Cancel may have been called between the post in Start and this call.
    if (!m_done)
        return;
    const PROXY_TYPE proxyType = m_target.proxy.type;
    if (proxyType != PROXY_TYPE_NONE && proxyType != PROXY_TYPE_HTTP && proxyType != PROXY_TYPE_SOCKS5) {
        Fail(kErrorProxyNotSupported, "proxy kind " + std::to_string(proxyType) + " is not supported");
        return;
    }
    // With a proxy, only the proxy's name is looked up here; the target's host and port go to
    // ProxyTunnel::Open as they are.
    const bool viaProxy = proxyType != PROXY_TYPE_NONE;
    const std::string& host = viaProxy ? m_target.proxy.host : m_target.host;
    const std::uint16_t port = viaProxy ? m_target.proxy.port : m_target.port;
    m_resolver.async_resolve(host, std::to_string(port),
                             [self = shared_from_this()](const asio::error_code& error,
                                                         const asio::ip::tcp::resolver::results_type& endpoints) {
                                 self->OnResolved(error, endpoints);
                             });
}

void ChannelConnector::OnResolved(const asio::error_code& error, const asio::ip::tcp::resolver::results_type& endpoints)
{
    if (!m_done)
        return;
    if (error) {
        Fail(0, "cannot resolve the host: " + error.message());
        return;
    }
    // Tries the resolved endpoints in turn, so an error means that none of them accepted.
    asio::async_connect(
        m_socket, endpoints,
        [self = shared_from_this()](const asio::error_code& connectError, const asio::ip::tcp::endpoint&) {
            self->OnConnected(connectError);
        });
}

void ChannelConnector::OnConnected(const asio::error_code& error)
{
    if (!m_done)
        return;
    if (error) {
        Fail(0, "cannot connect: " + error.message());
        return;
    }
    if (m_target.proxy.type == PROXY_TYPE_NONE) {
        // A direct connection joins the common path as a tunnel that opened without error.
        OnTunnel({});
        return;
    }
    ProxyTunnel::Open(m_socket, m_target.proxy, m_target.host, m_target.port,
                      [self = shared_from_this()](const std::string& tunnelError) { self->OnTunnel(tunnelError); });
}

void ChannelConnector::OnTunnel(const std::string& error)
{
    if (!m_done)
        return;
    if (!error.empty()) {
        Fail(kErrorProxy, error);
        return;
    }
    if (m_target.tls)
        StartTls();
    else
        Succeed(std::make_unique<net::TcpByteStream>(std::move(m_socket)));
}

void ChannelConnector::StartTls()
{
    std::string error;
    auto context = MakeTlsClientContext(m_target.caFile, error);
    if (!context) {
        Fail(kErrorTlsSetup, error);
        return;
    }
    m_tls = std::make_unique<TlsByteStream>(std::move(context), std::move(m_socket));
    // The name checked is the target's even behind a proxy, and it must be set before the
    // handshake, in which the certificate is verified.
    if (!m_tls->SetVerifiedHostName(m_target.host, error)) {
        Fail(kErrorTlsSetup, error);
        return;
    }
    m_tls->AsyncHandshake(
        asio::ssl::stream_base::client,
        [self = shared_from_this()](const asio::error_code& handshakeError) { self->OnTlsHandshake(handshakeError); });
}

void ChannelConnector::OnTlsHandshake(const asio::error_code& error)
{
    if (!m_done)
        return;
    if (error) {
        Fail(kErrorTlsHandshake, "TLS handshake failed: " + error.message());
        return;
    }
    // The move leaves m_tls empty, so a later Cancel does not close the stream its new owner
    // holds.
    Succeed(std::move(m_tls));
}

void ChannelConnector::Succeed(std::unique_ptr<net::ByteStream> stream)
{
    // m_done is emptied before the call, so the callback runs once at most and may itself call
    // Cancel without destroying the function being run.
    std::exchange(m_done, nullptr)(std::move(stream), {});
}

void ChannelConnector::Fail(int code, std::string text)
{
    if (m_tls)
        m_tls->Close();
    asio::error_code ignored;
    m_socket.close(ignored);
    std::exchange(m_done, nullptr)(nullptr, ConnectFailure{code, std::move(text)});
}

} // namespace pxr9::qkconnect
