// The gateway session against small servers of the test's own: a gateway that answers keep-alives
// and HTTP and SOCKS5 proxies in front of it.

#include "outside/qkconnect/QkConSession.h"

#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/GatewayCommands.h"
#include "outside/qkconnect/GatewaySchemas.h"
#include "outside/qkconnect/PayloadReader.h"
#include "outside/qkconnect/PayloadWriter.h"
#include "testsupport/RecordingSession.h"
#include "testsupport/TestProxy.h"
#include "platform/net/FrameConnection.h"
#include "platform/net/IoThread.h"

#include <asio/read.hpp>
#include <asio/write.hpp>
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace pxr9::qkconnect {
namespace {

using testing::RecordingSession;
using testing::SessionEvent;
using testing::SessionEventKind;
using testing::TestProxy;

// A gateway that answers keep-alives with a heartbeat and records the client data it receives.
class TinyGateway
{
public:
    // Port 0 lets the system pick a free port, which the tests then read through Port(). Accepting
    // starts on the io thread, where the list of connections is used from then on.
    TinyGateway() : m_acceptor(m_io.Context(), asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0))
    {
        m_io.RunAndWait([this] { Accept(); });
    }
    ~TinyGateway()
    {
        // The sockets are closed on the io thread, where their handlers run. The thread is stopped
        // before the members go away, because the handlers hold a pointer to this object.
        m_io.RunAndWait([this] {
            m_acceptor.close();
            for (const auto& connection : m_connections)
                connection->Close();
        });
        m_io.Stop();
    }

    [[nodiscard]] std::uint16_t Port() const { return m_acceptor.local_endpoint().port(); }
    [[nodiscard]] std::string ClientData()
    {
        // The text is copied under the lock, since the io thread may be appending to it at the
        // same time.
        std::lock_guard lock(m_mutex);
        return m_clientData;
    }
    // Waits until a client's connection has been accepted (the client may report its connect first).
    bool WaitForClient()
    {
        // The predicate also covers a client that was accepted before the wait began: the counter
        // is above 0 already and no notification is needed. After the default wait without a
        // client the result is false.
        std::unique_lock lock(m_mutex);
        return m_accepted.wait_for(lock, testing::kDefaultWait, [this] { return m_clients > 0; });
    }
    void SendToClients(std::uint16_t code, const std::vector<std::uint8_t>& payload)
    {
        m_io.RunAndWait([&] {
            for (const auto& connection : m_connections)
                connection->Send(code, payload);
        });
    }

private:
    // Takes one client and then calls itself again for the next. An error, such as the one that
    // follows when the destructor closes the acceptor, ends the chain.
    void Accept()
    {
        m_acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
            if (error)
                return;
            // The gateway is the server side, so it checks incoming frames against the schema of
            // what clients send.
            auto connection = std::make_shared<net::FrameConnection>(std::move(socket), TradeServerBoundSchema());
            // The connection is stored before the client is counted, so whoever returns from
            // WaitForClient finds it in the list. SendToClients runs on the io thread as well and
            // therefore comes after the Start below.
            m_connections.push_back(connection);
            {
                std::lock_guard lock(m_mutex);
                ++m_clients;
            }
            m_accepted.notify_all();
            // The handler gets a plain pointer because the connection keeps the handler: a shared
            // pointer in it would make the connection own itself and never be freed. The list is
            // the owner.
            net::FrameConnection* raw = connection.get();
            connection->Start([this, raw](const net::Frame& frame) { OnFrame(*raw, frame); },
                              [](const net::CloseReason&) {});
            Accept();
        });
    }
    void OnFrame(net::FrameConnection& connection, const net::Frame& frame)
    {
        if (frame.command == CMD_SERVER_HEARTBEAT) {
            connection.Send(CMD_SERVER_HEARTBEAT, EncodePayload(CommandEnvelope{}));
        } else if (frame.command == CMD_CLIENT_DATA) {
            // Client data has no envelope, so the head size is 0 and the tail is the whole
            // payload. The bytes are recorded only when the payload was read to its end.
            PayloadReader reader(frame.payload, 0);
            std::string bytes;
            if (reader.TailBytes(reader.TailRemaining(), bytes) && reader.Finish()) {
                std::lock_guard lock(m_mutex);
                m_clientData += bytes;
            }
        }
    }

    // Declared first and so destroyed last: the acceptor is built on its context and must not
    // outlive it.
    net::IoThread m_io{"tiny-gateway"};
    asio::ip::tcp::acceptor m_acceptor;
    std::vector<std::shared_ptr<net::FrameConnection>> m_connections;
    std::mutex m_mutex;
    std::condition_variable m_accepted;
    int m_clients = 0;
    std::string m_clientData;
};

class QkConSessionTest : public ::testing::Test
{
protected:
    // The recorder plays two parts: it is the handler given to Open and, from here on, the trade
    // store that receives the commands.
    QkConSessionTest() { m_session->SetTradeData(&m_recorder); }

    void Connect(std::uint16_t port, PROXY_TYPE proxy = PROXY_TYPE_NONE, std::uint16_t proxyPort = 0)
    {
        // Channel 0 is the trade channel. The proxy's address, user and password are passed along
        // even when no proxy is asked for.
        m_session->Connect(0, L"127.0.0.1", port, proxy, L"127.0.0.1", proxyPort, L"user", L"secret");
    }
    // The first error code reported, or 0.
    [[nodiscard]] int FirstError() const
    {
        for (const SessionEvent& event : m_recorder.Events()) {
            if (event.kind == SessionEventKind::Error)
                return event.code;
        }
        return 0;
    }

    // The order of these members matters. The session is destroyed first, while the recorder it
    // reports to and the gateway it talks to still exist.
    TinyGateway m_gateway;
    RecordingSession m_recorder;
    std::unique_ptr<CQkConSession> m_session = CQkConSession::Open(&m_recorder);
};

TEST_F(QkConSessionTest, ConnectsThroughAnHttpProxyWithBasicAuthentication)
{
    TestProxy proxy(PROXY_TYPE_HTTP, m_gateway.Port());
    Connect(m_gateway.Port(), PROXY_TYPE_HTTP, proxy.Port());
    ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Connected, 0));
    // An answered keep-alive shows that the tunnel carries frames in both directions, which the
    // Connected event alone would not prove.
    m_session->KeepLive(1);
    EXPECT_TRUE(m_recorder.WaitForCommand(CMD_SERVER_HEARTBEAT));
    const std::string target = "127.0.0.1:" + std::to_string(m_gateway.Port());
    EXPECT_TRUE(proxy.Request().starts_with("CONNECT " + target + " HTTP/1.1\r\n"));
    EXPECT_NE(std::string::npos, proxy.Request().find("Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n"));
}

TEST_F(QkConSessionTest, ConnectsThroughASocks5ProxyWithUserAndPassword)
{
    TestProxy proxy(PROXY_TYPE_SOCKS5, m_gateway.Port());
    Connect(m_gateway.Port(), PROXY_TYPE_SOCKS5, proxy.Port());
    ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Connected, 0));
    m_session->KeepLive(1);
    EXPECT_TRUE(m_recorder.WaitForCommand(CMD_SERVER_HEARTBEAT));
    // SOCKS5 is a binary protocol, so the test proxy gives what it received as text: user and
    // password, then the target it was asked for.
    EXPECT_EQ("user:secret 127.0.0.1:" + std::to_string(m_gateway.Port()), proxy.Request());
}

TEST_F(QkConSessionTest, ReportsFailedConnectionsWithTheirReason)
{
    // The probe binds to a port picked by the system, notes its number and closes at the end of
    // the block. With no listener left there, the connection is refused.
    std::uint16_t closedPort = 0;
    {
        asio::io_context context;
        asio::ip::tcp::acceptor probe(context, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        closedPort = probe.local_endpoint().port();
    }
    Connect(closedPort);
    ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::ConnectFailed, 0));
    EXPECT_EQ(0, FirstError()) << "a refused connection is no error of the library";

    TestProxy refusing(PROXY_TYPE_HTTP, m_gateway.Port(), TestProxy::Answer::Refuse);
    // The event count is taken before connecting, so the wait skips the ConnectFailed of the first
    // attempt and finds only the new one.
    const std::size_t before = m_recorder.EventCount();
    Connect(m_gateway.Port(), PROXY_TYPE_HTTP, refusing.Port());
    ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::ConnectFailed, 0, before));
    EXPECT_EQ(kErrorProxy, FirstError());

    const std::size_t beforeUnknown = m_recorder.EventCount();
    Connect(m_gateway.Port(), static_cast<PROXY_TYPE>(3), 1080);
    ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::ConnectFailed, 0, beforeUnknown));
    // FirstError would still give the proxy error of the second attempt, so this error is looked
    // for by its code among the events after the last mark.
    EXPECT_TRUE(m_recorder.WaitForEvent(
        [](const SessionEvent& event) {
            return event.kind == SessionEventKind::Error && event.code == kErrorProxyNotSupported;
        },
        beforeUnknown));
}

TEST_F(QkConSessionTest, FramesTheBytesOfSendData)
{
    Connect(m_gateway.Port());
    ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Connected, 0));
    const std::string line = "{\"login\":\"80001\"}\n";
    m_session->SendData(0, line.data(), static_cast<int>(line.size()));
    // The keep-alive goes out behind the data on the same connection. Once its answer is here, the
    // gateway has handled the data, and ClientData can be read without a further wait.
    m_session->KeepLive(1);
    ASSERT_TRUE(m_recorder.WaitForCommand(CMD_SERVER_HEARTBEAT));
    EXPECT_EQ(line, m_gateway.ClientData());
}

TEST_F(QkConSessionTest, HandsTheMarketLoginResultToTheTradeStoreBeforeReportingIt)
{
    m_session->Connect(1, L"127.0.0.1", m_gateway.Port(), PROXY_TYPE_NONE, L"", 0, L"", L"");
    ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Connected, 1));
    // Connected may be reported before the gateway has accepted; without this wait the login
    // result could go out to an empty list of clients.
    ASSERT_TRUE(m_gateway.WaitForClient());
    m_gateway.SendToClients(CMD_MARKET_LOGIN, EncodePayload(MarketLoginResult{3}));
    ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::LoginResult, 1));
    // There is no wait here on purpose: when LoginResult is reported, the store must have the flag
    // already. The optional tells a flag that was never set from one with a value.
    EXPECT_EQ(std::optional<std::uint8_t>(3), m_recorder.SessionFlagB());
}

TEST_F(QkConSessionTest, ReportsCommandsThatFindNoTradeStore)
{
    // This handler is never passed to SetTradeData, so the answer to the keep-alive has no store
    // to go to. It has to end in an error and must not be queued.
    RecordingSession handler;
    auto session = CQkConSession::Open(&handler);
    session->Connect(0, L"127.0.0.1", m_gateway.Port(), PROXY_TYPE_NONE, L"", 0, L"", L"");
    ASSERT_TRUE(handler.WaitForEvent(SessionEventKind::Connected, 0));
    session->KeepLive(1);
    EXPECT_TRUE(handler.WaitForEvent(SessionEventKind::Error));
    EXPECT_EQ(kErrorNoTradeStore, handler.Events().back().code);
    EXPECT_TRUE(handler.PendingCodes().empty());
}

TEST_F(QkConSessionTest, AnOrderRequestWithoutAConnectedTradeChannelIsRefusedAtOnce)
{
    PXR9_DATA_ORDER order{};
    order.id = 41;
    order.requestid = 300;
    _st_Data2_Pos position{};
    position.posid = 43;
    struct Case
    {
        const char* name;
        std::function<void()> send;
        std::uint16_t code;
        std::uint32_t id;
        std::uint32_t number;
    };
    // The refusal has to name the request it belongs to. Id and number come from the order for the
    // first two cases, from the arguments for the cancel, and from posid and the last argument for
    // the stops. The number comes back as messageid, and differing values show a mix-up.
    const Case cases[] = {
        {"order", [&] { m_session->PendOrder(0, order); }, CMD_ORDER_ADD, 41, 300},
        {"modify", [&] { m_session->UpdateOrder(order); }, CMD_ORDER_UPDATE, 41, 300},
        {"cancel", [&] { m_session->CancelOrder(42, 80001, 301, 1); }, CMD_ORDER_CANCEL, 42, 301},
        {"stops", [&] { m_session->UpdatePosition(position, 302); }, CMD_POSITION_UPDATE, 43, 302},
    };
    for (const Case& c : cases) {
        c.send();
        const auto refusal = m_recorder.WaitForCommand<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE);
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(c.code, refusal->Data().command) << c.name;
        EXPECT_EQ(c.id, refusal->Data().id) << c.name;
        EXPECT_EQ(kResultNotLoggedIn, refusal->Data().result) << c.name;
        EXPECT_EQ(c.number, refusal->Data().messageid) << c.name;
    }
    // Once connected, the same request goes to the server instead.
    Connect(m_gateway.Port());
    ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Connected, 0));
    m_session->PendOrder(0, order);
    // The keep-alive marks the end of the wait: a local refusal of the order would be in the queue
    // by the time the heartbeat arrives. The gateway does not answer orders, so the queue has to
    // be empty.
    m_session->KeepLive(1);
    ASSERT_TRUE(m_recorder.WaitForCommand(CMD_SERVER_HEARTBEAT));
    EXPECT_TRUE(m_recorder.PendingCodes().empty());
}

} // namespace
} // namespace pxr9::qkconnect
