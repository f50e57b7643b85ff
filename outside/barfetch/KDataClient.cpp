/*
 * Runs one connection to the feed service on an io thread: public calls check and copy their
 * arguments, then post the work there, so the connection state needs no lock. Init leads through
 * resolving and connecting to the frame handler, which passes deliveries to the callback and
 * settles the requests they answer. History requests move between two queues: held until a login
 * succeeds, then unanswered until their data comes, and back to held when the connection closes. A
 * failed or dropped connection ends in the reconnect timer, and an epoch number makes completions
 * from before a later Init or Exit harmless.
 */
#include "outside/barfetch/KDataClient.h"

#include "outside/barfetch/DeliveryDispatch.h"
#include "outside/barfetch/Log.h"
#include "outside/barfetch/Utf16Field.h"
#include "platform/core/Utf8.h"

#include <asio/connect.hpp>
#include <asio/post.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pxr9::barfetch {
namespace {

// The server kind each library prefers in the server list.
constexpr std::int32_t kQuoteServerEntryKind = 1;
constexpr std::int32_t kHistoryServerEntryKind = 2;

// The posted work runs after the public call may have returned, so it needs its own copy of the
// caller's record.
std::vector<std::uint8_t> CopyBytes(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return {bytes, bytes + size};
}

} // namespace

KDataClient::KDataClient(KDataClientOptions options)
    : m_options(options), m_io(options.role == LibraryRole::Market ? "barfetch-market" : "barfetch"),
      m_resolver(m_io.Context()), m_reconnectTimer(m_io.Context()), m_keepAliveTimer(m_io.Context())
{
}

// The callback is detached and the thread stopped before the members are destroyed, because
// pending handlers use them through this.
KDataClient::~KDataClient()
{
    Exit();
    m_io.Stop();
}

// A result of 1 means that the connection attempt was queued, not that a server was reached; that
// is reported later through OnServerState.
int KDataClient::Init(IKDataCallBack* pCallBack, const FeedServerList* pServers)
{
    if (pCallBack == nullptr || pServers == nullptr || pServers->servers.empty())
        return 0;
    // The caller may free its list after this call, so the io thread gets a copy.
    std::vector<FeedServerEntry> servers = pServers->servers;
    const std::int32_t preferred =
        m_options.role == LibraryRole::Market ? kQuoteServerEntryKind : kHistoryServerEntryKind;
    // Servers of the preferred kind come first and the others remain as fallback, each group in
    // its given order. For the market library, kinds 2, 1, 2, 1 become 1, 1, 2, 2.
    std::stable_partition(servers.begin(), servers.end(),
                          [preferred](const FeedServerEntry& entry) { return entry.nKind == preferred; });
    // Set before Attach has run, so that requests made right after Init are accepted and queue up
    // behind it.
    m_attached = true;
    asio::post(m_io.Context(),
               [this, pCallBack, servers = std::move(servers)]() mutable { Attach(pCallBack, std::move(servers)); });
    return 1;
}

int KDataClient::ReqMarket(const MarketListRequest* pRequest)
{
    return QueueRecord(FeedCommand::MarketList, pRequest);
}

int KDataClient::ReqZiXuan(const ZiXuanRequest* pRequest)
{
    if (pRequest == nullptr)
        return 0;
    // The code pairs follow the header directly in the caller's memory, so nCount must match the
    // number of pairs really there.
    return Queue(FeedCommand::ZiXuan,
                 CopyBytes(pRequest, sizeof *pRequest + pRequest->nCount * sizeof(ZiXuanCodePair)));
}

int KDataClient::ReqUptrend(const UptrendRequest* pRequest)
{
    return QueueHistoryRequest(FeedCommand::Uptrend, pRequest);
}

int KDataClient::ReqKLine(const KLineRequest* pRequest)
{
    return QueueHistoryRequest(FeedCommand::KLine, pRequest);
}

int KDataClient::ReqTick(const TickRequest* pRequest)
{
    return QueueHistoryRequest(FeedCommand::Tick, pRequest);
}

// Posted to Cancel() rather than through Queue(), because a cancel must also remove the request
// from the client's own queues. It runs in posting order, so it finds a request made just before
// it.
int KDataClient::ReqCancel(const CancelRequest* pRequest)
{
    if (pRequest == nullptr || !m_attached)
        return 0;
    asio::post(m_io.Context(), [this, payload = CopyBytes(pRequest, sizeof *pRequest)] { Cancel(payload); });
    return 1;
}

int KDataClient::Login(const wchar_t* pUserName)
{
    if (pUserName == nullptr)
        return 0;
    FeedLoginRequest request{};
    request.nLibraryKind = LibraryKind();
    WriteUtf16Field(pUserName, request.szUserName, sizeof request.szUserName);
    return QueueRecord(FeedCommand::Login, &request);
}

// New calls are turned away first, then the detach runs on the io thread, where it cannot overlap
// with a handler that is using the callback.
int KDataClient::Exit()
{
    m_attached = false;
    m_io.RunAndWait([this] { Detach(); });
    return 1;
}

// Reads the io thread's state on that thread. The lambda captures locals by reference, which works
// because the call waits for it. The caller's entry is written only when a connection is open.
int KDataClient::GetConnectedServer(FeedServerEntry* pServer)
{
    if (pServer == nullptr)
        return 0;
    int connected = 0;
    m_io.RunAndWait([&] {
        if (m_connection && m_connection->IsOpen() && m_serverIndex < m_servers.size()) {
            *pServer = m_servers[m_serverIndex];
            connected = 1;
        }
    });
    return connected;
}

int KDataClient::ClearData(const ClearDataRequest* pRequest)
{
    return QueueRecord(FeedCommand::ClearData, pRequest);
}

int KDataClient::Subscribe(const SubscriptionRequest* pRequest)
{
    if (pRequest == nullptr || pRequest->nCount < 0 || (pRequest->nCount > 0 && pRequest->pCodeIds == nullptr))
        return 0;
    if (!m_attached)
        return 0;
    // Becomes 0 if one of the records could not be queued, for instance because Exit came in
    // between. The records are posted in order, as the later ones continue the set begun by the
    // first.
    int result = 1;
    const std::span<const std::int32_t> codes(pRequest->pCodeIds, static_cast<std::size_t>(pRequest->nCount));
    for (auto& record : EncodeSubscription(codes))
        result = std::min(result, Queue(FeedCommand::Subscribe, std::move(record)));
    return result;
}

template <typename Record>
int KDataClient::QueueRecord(FeedCommand command, const Record* pRecord)
{
    if (pRecord == nullptr)
        return 0;
    return Queue(command, CopyBytes(pRecord, sizeof *pRecord));
}

// Record must have an nRequestId field: it is the key by which the request is later replaced,
// cancelled or refused. A result of 1 covers both outcomes, sent at once or held until a login.
template <typename Record>
int KDataClient::QueueHistoryRequest(FeedCommand command, const Record* pRecord)
{
    if (pRecord == nullptr || !m_attached)
        return 0;
    asio::post(m_io.Context(), [this, request = HeldRequest{command, pRecord->nRequestId,
                                                            CopyBytes(pRecord, sizeof *pRecord)}]() mutable {
        SendOrHold(std::move(request));
    });
    return 1;
}

int KDataClient::Queue(FeedCommand command, std::vector<std::uint8_t> payload)
{
    if (!m_attached)
        return 0;
    asio::post(m_io.Context(), [this, command, payload = std::move(payload)] { Send(command, payload); });
    return 1;
}

// A second Init first takes down the connection of the one before. Requests held at that time stay
// held and go out after the next login. The list is not empty here, as Init checks it, and Connect
// relies on that.
void KDataClient::Attach(IKDataCallBack* pCallBack, std::vector<FeedServerEntry> servers)
{
    Detach();
    m_callBack = pCallBack;
    m_servers = std::move(servers);
    m_serverIndex = 0;
    Connect();
}

void KDataClient::Detach()
{
    // Cancelling does not recall a completion that is already queued to run. Such a handler still
    // carries the old epoch, sees that it differs and returns without touching the new state.
    ++m_epoch;
    m_callBack = nullptr;
    m_resolver.cancel();
    m_connectingSocket.reset();
    CloseConnection();
    m_reconnectTimer.cancel();
    m_keepAliveTimer.cancel();
}

void KDataClient::Connect()
{
    const FeedServerEntry& server = m_servers[m_serverIndex];
    Log(4, "connecting to " + CurrentServerText());
    m_resolver.async_resolve(
        core::WideToUtf8(server.strHost), std::to_string(server.nPort),
        [this, epoch = m_epoch](const asio::error_code& error, asio::ip::tcp::resolver::results_type endpoints) {
            if (epoch != m_epoch)
                return;
            if (error) {
                OnConnectFailed("cannot resolve: " + error.message());
                return;
            }
            // Kept in a member so that Detach can destroy it, which aborts a connect in progress.
            m_connectingSocket = std::make_unique<asio::ip::tcp::socket>(m_io.Context());
            asio::async_connect(*m_connectingSocket, endpoints,
                                [this, epoch](const asio::error_code& connectError, const asio::ip::tcp::endpoint&) {
                                    if (epoch != m_epoch)
                                        return;
                                    if (connectError) {
                                        OnConnectFailed(connectError.message());
                                        return;
                                    }
                                    asio::ip::tcp::socket socket = std::move(*m_connectingSocket);
                                    m_connectingSocket.reset();
                                    OnConnected(std::move(socket));
                                });
        });
}

// The receive time is set before the keep-alive starts, so silence is counted from the connect and
// not from an earlier connection. The connected state is reported last, when a Login from the
// terminal can already be sent.
void KDataClient::OnConnected(asio::ip::tcp::socket socket)
{
    Log(4, "connected to " + CurrentServerText());
    m_connection = std::make_shared<net::FrameConnection>(std::move(socket), ClientBoundSchema(), kMaxFeedFrameSize);
    m_connection->Start([this](const net::Frame& frame) { OnFrame(frame); },
                        [this](const net::CloseReason& reason) {
                            // A close by the peer is logged at level 2, other reasons at level 1;
                            // both lead to a reconnect.
                            Drop(reason.kind == net::CloseReason::Kind::PeerClosed ? 2 : 1, reason.text);
                        });
    m_lastReceived = std::chrono::steady_clock::now();
    ArmKeepAlive();
    ReportServerState(kServerStateConnected);
}

// Moves on to the next server and wraps round at the end: with 3 servers, index 2 is followed by
// 0. A connection that was established and then dropped does not come through here, so the same
// server is tried again first.
void KDataClient::OnConnectFailed(const std::string& why)
{
    Log(2, "cannot connect to " + CurrentServerText() + ": " + why);
    m_connectingSocket.reset();
    m_serverIndex = (m_serverIndex + 1) % m_servers.size();
    ScheduleReconnect();
}

void KDataClient::OnFrame(const net::Frame& frame)
{
    // A frame of whatever command counts as a sign of life for the idle check.
    m_lastReceived = std::chrono::steady_clock::now();
    if (m_callBack == nullptr)
        return;
    switch (static_cast<FeedCommand>(frame.command)) {
    case FeedCommand::LoginState: {
        LoginStateRecord state;
        // The schema has already checked the payload size for this command, so the copy stays
        // within the payload.
        std::memcpy(&state, frame.payload.data(), sizeof state);
        OnLoginState(state);
        return;
    }
    case FeedCommand::Error: {
        FeedErrorRecord error;
        std::memcpy(&error, frame.payload.data(), sizeof error);
        // The text comes from the connection and may fill the whole field; ending it here keeps
        // the string building below inside the record.
        error.szText[sizeof error.szText - 1] = '\0';
        Log(2, "the feed service refused request " + std::to_string(error.nRequestId) + " (error " +
                   std::to_string(error.nCode) + "): " + error.szText);
        // A refused request is settled too; otherwise it would be asked again after the next
        // login.
        m_unanswered.ForgetRequest(error.nRequestId);
        return;
    }
    default:
        // One delivery settles all unanswered requests it matches, so two requests for the same
        // code and period under different ids are both forgotten. Commands that are not history
        // data match none.
        m_unanswered.ForgetAnswered(static_cast<FeedCommand>(frame.command), frame.payload);
        DispatchDelivery(*m_callBack, frame);
        return;
    }
}

// States of 0 and above are a good login; a refusal such as kLoginRejectedUser (-4116) leaves the
// connection open but not logged in. Held requests go out after the terminal has been told of the
// login.
void KDataClient::OnLoginState(const LoginStateRecord& state)
{
    m_loggedIn = state.nState >= 0;
    if (m_loggedIn)
        ReportServerState(kServerStateLoggedIn);
    else
        Log(1, "login refused by " + CurrentServerText() + ", state " + std::to_string(state.nState));
    if (m_callBack != nullptr)
        m_callBack->OnLoginState(&state);
    if (m_loggedIn)
        SendHeldRequests();
}

// The epoch stays the same, since the client is still attached and the reconnect timer set here
// must remain valid. The keep-alive is armed again by the next OnConnected.
void KDataClient::Drop(int logLevel, const std::string& why)
{
    Log(logLevel, "connection to " + CurrentServerText() + " closed: " + why + "; reconnecting");
    CloseConnection();
    m_keepAliveTimer.cancel();
    ReportServerState(kServerStateDisconnected);
    ScheduleReconnect();
}

void KDataClient::CloseConnection()
{
    if (m_connection) {
        m_connection->Close();
        m_connection.reset();
    }
    // Cleared with the connection, so that history requests made from now on are held.
    m_loggedIn = false;
    // An answer still to come is lost with the connection: the request is asked again after the
    // next login, unless the window has asked again meanwhile.
    std::vector<HeldRequest> unanswered = m_unanswered.TakeAll();
    if (!unanswered.empty())
        Log(4, std::to_string(unanswered.size()) + " requests unanswered at the close, held to be asked again");
    // The unanswered requests were made before those now held, so they go in front, and a newer
    // request with the same id replaces its older one.
    m_held.HoldOlder(std::move(unanswered));
}

void KDataClient::ScheduleReconnect()
{
    m_reconnectTimer.expires_after(m_options.reconnectDelay);
    // A cancelled wait completes with an error, and one queued before a Detach has an old epoch;
    // neither connects.
    m_reconnectTimer.async_wait([this, epoch = m_epoch](const asio::error_code& error) {
        if (!error && epoch == m_epoch)
            Connect();
    });
}

void KDataClient::ArmKeepAlive()
{
    m_keepAliveTimer.expires_after(m_options.keepAliveInterval);
    m_keepAliveTimer.async_wait([this, epoch = m_epoch](const asio::error_code& error) {
        // Drop does not change the epoch, so a tick already queued when the connection closed is
        // stopped by the test for a connection.
        if (!error && epoch == m_epoch && m_connection)
            OnKeepAliveTick();
    });
}

// Silence is checked at ticks, so a drop can come later than the time-out itself. With the default
// 20 s interval and 60 s time-out, if the last frame came 5 s after the connect, the tick at 60 s
// sees 55 s and goes on, and the one at 80 s sees 75 s and drops.
void KDataClient::OnKeepAliveTick()
{
    const auto silence = std::chrono::steady_clock::now() - m_lastReceived;
    if (silence > m_options.idleTimeout) {
        Drop(1, "no data for " +
                    std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(silence).count()) + " ms");
        return;
    }
    // The service's answer to this request renews the receive time, which keeps a quiet but
    // working connection open.
    Send(FeedCommand::ServerTimeRequest, {});
    ArmKeepAlive();
}

// Asks for a connection but not for a login, since Login itself is sent this way. Without a
// connection the request is logged and lost; history requests avoid that by going through
// SendOrHold.
void KDataClient::Send(FeedCommand command, const std::vector<std::uint8_t>& payload)
{
    if (!m_connection) {
        char text[64];
        std::snprintf(text, sizeof text, "not connected: request 0x%04x dropped", CommandCode(command));
        Log(4, text);
        return;
    }
    m_connection->Send(CommandCode(command), payload);
}

void KDataClient::SendOrHold(HeldRequest request)
{
    if (m_loggedIn && m_connection) {
        SendHistoryRequest(std::move(request));
        return;
    }
    char text[80];
    std::snprintf(text, sizeof text, "not logged in: request 0x%04x (id %d) held", CommandCode(request.command),
                  request.requestId);
    Log(4, text);
    m_held.Hold(std::move(request));
}

// TakeAll empties the queue before the first send. Each request then enters the unanswered queue,
// oldest first, so the order survives another close.
void KDataClient::SendHeldRequests()
{
    for (HeldRequest& request : m_held.TakeAll())
        SendHistoryRequest(std::move(request));
}

void KDataClient::SendHistoryRequest(HeldRequest request)
{
    // Sent before it is stored, because the move below takes the payload away.
    Send(request.command, request.payload);
    m_unanswered.Hold(std::move(request));
}

void KDataClient::Cancel(const std::vector<std::uint8_t>& payload)
{
    CancelRequest cancel{};
    std::memcpy(&cancel, payload.data(), sizeof cancel);
    // An id of 0 forgets nothing here, but the cancel is still sent. For other ids both queues are
    // searched, as the request may be waiting for a login or for its answer.
    if (cancel.nRequestId != 0) {
        for (HeldRequests* requests : {&m_held, &m_unanswered})
            requests->ForgetRequest(cancel.nRequestId);
    }
    Send(FeedCommand::Cancel, payload);
}

void KDataClient::ReportServerState(std::int32_t state)
{
    if (m_callBack == nullptr)
        return;
    // The record lives on this stack frame, so the callback may use the pointer only during the
    // call.
    const ServerStateRecord record{state, kQuoteServerType, LibraryKind()};
    m_callBack->OnServerState(&record);
}

std::string KDataClient::CurrentServerText() const
{
    // There is no list before the first Attach, and indexing an empty one would be out of bounds.
    if (m_servers.empty())
        return "(no server)";
    const FeedServerEntry& server = m_servers[m_serverIndex];
    return core::WideToUtf8(server.strHost) + ":" + std::to_string(server.nPort);
}

std::int32_t KDataClient::LibraryKind() const
{
    return m_options.role == LibraryRole::Market ? kMarketLibraryKind : kHistoryLibraryKind;
}

} // namespace pxr9::barfetch
