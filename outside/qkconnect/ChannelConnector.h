#pragma once
// One connection attempt of a session channel: name lookup, TCP connect (to the proxy when one is
// set), the proxy tunnel, and the TLS handshake with certificate and host checks when TLS is on.
// Ends with the ready byte stream or with the reason of the failure, reported once, unless
// cancelled first. Runs on the thread of its io_context.

#include "outside/qkconnect/ProxyTunnel.h"
#include "outside/qkconnect/TlsByteStream.h"
#include "platform/net/ByteStream.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pxr9::qkconnect {

struct ConnectTarget
{
    std::string host;
    std::uint16_t port = 0;
    bool tls = false;
    std::string caFile; // trusted CA file; empty: the system's trusted certificates
    ProxySettings proxy;
};

struct ConnectFailure
{
    int code = 0; // a QkErrorCode, or 0 for a plain network failure
    std::string text;
};

class ChannelConnector final : public std::enable_shared_from_this<ChannelConnector>
{
public:
    // stream is null exactly when the attempt failed.
    using Done = std::function<void(std::unique_ptr<net::ByteStream> stream, const ConnectFailure& failure)>;

    static std::shared_ptr<ChannelConnector> Start(asio::io_context& context, ConnectTarget target, Done done);

    ChannelConnector(asio::io_context& context, ConnectTarget target, Done done);
    // Abandons the attempt; done is not called any more.
    void Cancel();

private:
    void Resolve();
    void OnResolved(const asio::error_code& error, const asio::ip::tcp::resolver::results_type& endpoints);
    void OnConnected(const asio::error_code& error);
    void OnTunnel(const std::string& error);
    void StartTls();
    void OnTlsHandshake(const asio::error_code& error);
    void Succeed(std::unique_ptr<net::ByteStream> stream);
    void Fail(int code, std::string text);

    const ConnectTarget m_target;
    Done m_done;
    asio::ip::tcp::resolver m_resolver;
    asio::ip::tcp::socket m_socket;
    std::unique_ptr<TlsByteStream> m_tls;
};

} // namespace pxr9::qkconnect
