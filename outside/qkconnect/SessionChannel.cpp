/*
 * Runs one channel through its stages: Connect starts an attempt, OnConnectorDone turns the
 * resulting stream into a frame connection, and the frames and the close are passed to the
 * listener with the channel's index. Connect begins with Disconnect, so a new attempt never runs
 * beside an older one.
 */
#include "outside/qkconnect/SessionChannel.h"

#include "outside/qkconnect/GatewaySchemas.h"

namespace pxr9::qkconnect {

SessionChannel::SessionChannel(asio::io_context& context, int index, const net::FrameSchema& schema, Listener& listener)
    : m_context(context), m_index(index), m_schema(schema), m_listener(listener)
{
}

SessionChannel::~SessionChannel()
{
    Disconnect();
}

void SessionChannel::SetTls(bool enable, std::string caFile)
{
    // Connect reads these when it builds its target, so a change affects the next Connect and not
    // a running attempt or an open connection.
    m_tls = enable;
    m_caFile = std::move(caFile);
}

void SessionChannel::Connect(std::string host, std::uint16_t port, ProxySettings proxy)
{
    Disconnect();
    ConnectTarget target{std::move(host), port, m_tls, m_caFile, std::move(proxy)};
    m_connector = ChannelConnector::Start(
        m_context, std::move(target), [this](std::unique_ptr<net::ByteStream> stream, const ConnectFailure& failure) {
            OnConnectorDone(std::move(stream), failure);
        });
}

void SessionChannel::Send(std::uint16_t code, std::span<const std::uint8_t> payload)
{
    if (IsConnected())
        m_connection->Send(code, payload);
}

void SessionChannel::Disconnect()
{
    if (m_connector) {
        m_connector->Cancel();
        m_connector.reset();
    }
    if (m_connection) {
        m_connection->Close();
        m_connection.reset();
    }
}

void SessionChannel::OnConnectorDone(std::unique_ptr<net::ByteStream> stream, const ConnectFailure& failure)
{
    // Released before either outcome is reported, so a listener that calls Connect from its
    // callback has no finished attempt to cancel.
    m_connector.reset();
    if (!stream) {
        m_listener.OnChannelConnectFailed(m_index, failure);
        return;
    }
    m_connection = std::make_shared<net::FrameConnection>(std::move(stream), m_schema, kMaxGatewayFrameSize);
    // The handlers run only while the connection is open, and Disconnect (also run by the
    // destructor) closes it, so they never outlive this channel.
    m_connection->Start([this](const net::Frame& frame) { m_listener.OnChannelFrame(m_index, frame); },
                        [this](const net::CloseReason& reason) {
                            // Dropped before the report, so IsConnected() is already false inside
                            // OnChannelClosed.
                            m_connection.reset();
                            m_listener.OnChannelClosed(
                                m_index, reason.kind == net::CloseReason::Kind::BadFrame ? reason.text : std::string());
                        });
    // Reported last, so a Send from this callback finds the connection stored and started.
    m_listener.OnChannelConnected(m_index);
}

} // namespace pxr9::qkconnect
