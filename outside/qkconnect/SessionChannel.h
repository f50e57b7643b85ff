#pragma once
// One channel of a CQkConSession: its TLS setting, the connection attempt and then the frame
// connection. Used only on the session's io thread. Events go to the Listener (the session), which
// turns them into IQkConSessionHandler calls.

#include "outside/qkconnect/ChannelConnector.h"
#include "platform/net/FrameConnection.h"
#include "platform/net/FrameSchema.h"

#include <asio/io_context.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace pxr9::qkconnect {

class SessionChannel final
{
public:
    class Listener
    {
    public:
        virtual void OnChannelConnected(int channel) = 0;
        virtual void OnChannelConnectFailed(int channel, const ConnectFailure& failure) = 0;
        // The connection closed by itself; badFrame holds the reason when a bad frame closed it.
        virtual void OnChannelClosed(int channel, const std::string& badFrame) = 0;
        virtual void OnChannelFrame(int channel, const net::Frame& frame) = 0;

    protected:
        ~Listener() = default;
    };

    // The schema must outlive the channel.
    SessionChannel(asio::io_context& context, int index, const net::FrameSchema& schema, Listener& listener);
    ~SessionChannel();
    SessionChannel(const SessionChannel&) = delete;
    SessionChannel& operator=(const SessionChannel&) = delete;

    void SetTls(bool enable, std::string caFile);
    // Drops any current connection or attempt (silently) and starts a new attempt.
    void Connect(std::string host, std::uint16_t port, ProxySettings proxy);
    // Queues a frame; dropped when the channel is not connected.
    void Send(std::uint16_t code, std::span<const std::uint8_t> payload);
    // Closes the connection or abandons the attempt; reports nothing.
    void Disconnect();

    [[nodiscard]] bool IsConnected() const { return m_connection && m_connection->IsOpen(); }

private:
    void OnConnectorDone(std::unique_ptr<net::ByteStream> stream, const ConnectFailure& failure);

    asio::io_context& m_context;
    const int m_index;
    const net::FrameSchema& m_schema;
    Listener& m_listener;
    bool m_tls = false;
    std::string m_caFile;
    std::shared_ptr<ChannelConnector> m_connector;
    std::shared_ptr<net::FrameConnection> m_connection;
};

} // namespace pxr9::qkconnect
