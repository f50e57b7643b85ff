#pragma once
// The download libraries' implementation of IKDataInterface: one connection to the feed service,
// run by the client's own thread. The constructor starts the thread, the destructor detaches the
// callback (as Exit() does) and joins it.
//
// The connection: Init() connects to the servers of the list in turn, preferring those of the
// client's own kind, and reports state 1 (connected) through OnServerState; the terminal answers
// with Login(). A good login reports state 3, then OnLoginState. A dropped connection, a bad frame
// from the service, or silence longer than the idle time-out closes the connection, reports
// state 4 and connects again after the reconnect delay. Keep-alives (server-time requests) go out
// at the keep-alive interval.
//
// Requests for history data (K-lines, ticks, minute lines) made while the library is not logged in
// (not connected, or connected and waiting for its login's answer) are not lost: they are held
// (see HeldRequests) and sent once a login succeeds; so are those sent whose answer had not come
// when the connection closed. Other requests made while not connected are dropped.

#include "outside/barfetch/KDataInterface.h"
#include "outside/barfetch/FeedProtocol.h"
#include "outside/barfetch/HeldRequests.h"
#include "platform/net/FrameConnection.h"
#include "platform/net/IoThread.h"

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace pxr9::barfetch {

enum class LibraryRole
{
    History, // Barfetch: K-lines, minute data, ticks
    Market,  // Barfetch_market: quote lists, watch-list quotes, subscription
};

struct KDataClientOptions
{
    LibraryRole role = LibraryRole::History;
    std::chrono::milliseconds reconnectDelay{3000};
    std::chrono::milliseconds keepAliveInterval{20000};
    std::chrono::milliseconds idleTimeout{60000};
};

class KDataClient final : public IKDataInterface
{
public:
    explicit KDataClient(KDataClientOptions options);
    ~KDataClient();
    KDataClient(const KDataClient&) = delete;
    KDataClient& operator=(const KDataClient&) = delete;

    int Init(IKDataCallBack* pCallBack, const FeedServerList* pServers) override;
    int ReqMarket(const MarketListRequest* pRequest) override;
    int ReqZiXuan(const ZiXuanRequest* pRequest) override;
    int ReqUptrend(const UptrendRequest* pRequest) override;
    int ReqKLine(const KLineRequest* pRequest) override;
    int ReqTick(const TickRequest* pRequest) override;
    int ReqCancel(const CancelRequest* pRequest) override;
    int Login(const wchar_t* pUserName) override;
    int Exit() override;
    int ClearData(const ClearDataRequest* pRequest) override;
    int Subscribe(const SubscriptionRequest* pRequest) override;
    int GetConnectedServer(FeedServerEntry* pServer) override;

private:
    template <typename Record>
    int QueueRecord(FeedCommand command, const Record* pRecord);
    int Queue(FeedCommand command, std::vector<std::uint8_t> payload);
    // Queues a history request, to be held while the library is not logged in.
    template <typename Record>
    int QueueHistoryRequest(FeedCommand command, const Record* pRecord);

    // Everything below runs on the io thread.
    void Attach(IKDataCallBack* pCallBack, std::vector<FeedServerEntry> servers);
    void Detach();
    void Connect();
    void OnConnected(asio::ip::tcp::socket socket);
    void OnConnectFailed(const std::string& why);
    void OnFrame(const net::Frame& frame);
    void OnLoginState(const LoginStateRecord& state);
    void Drop(int logLevel, const std::string& why);
    void CloseConnection();
    void ScheduleReconnect();
    void ArmKeepAlive();
    void OnKeepAliveTick();
    void Send(FeedCommand command, const std::vector<std::uint8_t>& payload);
    void SendOrHold(HeldRequest request);
    // Sends a history request on the logged-in connection and keeps it until its answer comes.
    void SendHistoryRequest(HeldRequest request);
    // Forgets what a cancel asks to cancel, held or sent, then sends it.
    void Cancel(const std::vector<std::uint8_t>& payload);
    void SendHeldRequests();
    void ReportServerState(std::int32_t state);
    [[nodiscard]] std::string CurrentServerText() const;
    [[nodiscard]] std::int32_t LibraryKind() const;

    const KDataClientOptions m_options;
    net::IoThread m_io; // declared before every member that uses its context
    std::atomic<bool> m_attached{false};

    // io thread state
    IKDataCallBack* m_callBack = nullptr;
    std::vector<FeedServerEntry> m_servers;
    std::size_t m_serverIndex = 0;
    std::uint64_t m_epoch = 0; // bumped by every Init and Exit; older completions are ignored
    asio::ip::tcp::resolver m_resolver;
    std::unique_ptr<asio::ip::tcp::socket> m_connectingSocket;
    std::shared_ptr<net::FrameConnection> m_connection;
    asio::steady_timer m_reconnectTimer;
    asio::steady_timer m_keepAliveTimer;
    std::chrono::steady_clock::time_point m_lastReceived;
    bool m_loggedIn = false;   // the open connection's login succeeded
    HeldRequests m_held;       // history requests to send once logged in
    HeldRequests m_unanswered; // history requests sent on the open connection, not answered yet
};

} // namespace pxr9::barfetch
