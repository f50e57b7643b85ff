/*
 * Forwards requests to a trade and a market channel, and turns what the channels report into
 * handler calls and trade store commands. Public calls pack their arguments on the caller's thread
 * and leave the channel work to the io thread, where m_closed is also set and tested. Incoming
 * frames are split by channel: login answers and push messages go straight to the handler, while
 * other trade commands are queued in the store and then announced. A frame that cannot be decoded
 * costs its channel the connection. Once Close() has run, requests are dropped and channel events
 * are no longer passed on.
 */
#include "outside/qkconnect/QkConSession.h"

#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/CommandDecoder.h"
#include "outside/qkconnect/GatewaySchemas.h"
#include "outside/qkconnect/FixedText.h"
#include "outside/qkconnect/PayloadReader.h"
#include "outside/qkconnect/PayloadWriter.h"
#include "outside/qkconnect/RequestRecords.h"

#include <asio/post.hpp>

#include <string>

using pxr9::qkconnect::SessionChannel;
namespace qk = pxr9::qkconnect;

namespace {

std::string ChannelText(int channel)
{
    return "channel " + std::to_string(channel) + ": ";
}

} // namespace

std::unique_ptr<CQkConSession> CQkConSession::Open(IQkConSessionHandler* handler)
{
    return std::unique_ptr<CQkConSession>(new CQkConSession(handler));
}

CQkConSession::CQkConSession(IQkConSessionHandler* handler) : m_handler(handler), m_io("qkconnect")
{
    SessionChannel::Listener& listener = *this;
    // Close() and DropChannel() use these slots without a null check, so they must be filled
    // before either can run.
    m_channels[kTradeChannel] =
        std::make_unique<SessionChannel>(m_io.Context(), kTradeChannel, qk::TradeClientBoundSchema(), listener);
    m_channels[kMarketChannel] =
        std::make_unique<SessionChannel>(m_io.Context(), kMarketChannel, qk::MarketClientBoundSchema(), listener);
}

CQkConSession::~CQkConSession()
{
    // Close() needs the io thread to run its work, so it comes before Stop(). The thread must have
    // stopped before the members are destroyed, because posted work holds a plain this.
    Close();
    m_io.Stop();
}

void CQkConSession::SetTradeData(CTradeDataBase* tradeData)
{
    // The session does not own the store, which must stay alive while it is set. With null, trade
    // commands are dropped with an error and the values of a login answer are not handed over.
    m_tradeData = tradeData;
}

void CQkConSession::SetSSL(int channel, int enable, const CString& certificatePath)
{
    // The path is converted before posting, because the caller's string may be gone when the
    // lambda runs. The lambda is mutable so that it can move its own copy on.
    asio::post(m_io.Context(), [this, channel, enable, caFile = certificatePath.ToUtf8()]() mutable {
        if (SessionChannel* target = Channel(channel))
            target->SetTls(enable != 0, std::move(caFile));
    });
}

void CQkConSession::Connect(int channel, const CString& host, WORD port, PROXY_TYPE proxyType, const CString& proxyHost,
                            WORD proxyPort, const CString& proxyUser, const CString& proxyPassword)
{
    qk::ProxySettings proxy{proxyType, proxyHost.ToUtf8(), proxyPort, proxyUser.ToUtf8(), proxyPassword.ToUtf8()};
    asio::post(m_io.Context(), [this, channel, host = host.ToUtf8(), port, proxy = std::move(proxy)]() mutable {
        if (SessionChannel* target = Channel(channel))
            target->Connect(std::move(host), port, std::move(proxy));
    });
}

void CQkConSession::Disconnect(int channel)
{
    // Waits for the io thread, so frames of the old connection that are read meanwhile can no longer
    // reach the store after a reset; the io thread never blocks, so the wait is short.
    m_io.RunAndWait([this, channel] {
        if (SessionChannel* target = Channel(channel))
            target->Disconnect();
    });
}

void CQkConSession::Close()
{
    m_io.RunAndWait([this] {
        // Set before the channels are disconnected, so that a close event arriving from then on
        // does not reach the handler. Nothing here resets it, so a closed session cannot connect
        // again.
        m_closed = true;
        for (const auto& channel : m_channels)
            channel->Disconnect();
    });
}

void CQkConSession::Login2(const PXR9_USERLOGIN& login)
{
    Send(kTradeChannel, pxr9::CMD_USER_LOGIN2, qk::EncodePayload(login));
}

void CQkConSession::KeepLive(DWORD userId)
{
    Send(kTradeChannel, pxr9::CMD_SERVER_HEARTBEAT, qk::EncodePayload(qk::KeepAliveRequest{userId}));
}

void CQkConSession::GetServerTime(int flag)
{
    Send(kTradeChannel, pxr9::CMD_SERVER_GET_TIME, qk::EncodePayload(qk::ServerTimeRequest{flag}));
}

void CQkConSession::InitLoginInfo()
{
    // This command carries no records, but an empty writer still yields four bytes: a tail length
    // of 0.
    Send(kTradeChannel, pxr9::CMD_USER_LOGIN_INFO, qk::PayloadWriter().Finish());
}

void CQkConSession::LogOut2(DWORD accountId, int companyId)
{
    Send(kTradeChannel, pxr9::CMD_USER_LOGOUT2, qk::EncodePayload(qk::LogoutRequest{accountId, companyId}));
}

void CQkConSession::GetOrderList(int flag, DWORD accountId, DWORD offset)
{
    SendList(pxr9::CMD_ORDER_LIST, flag, accountId, offset);
}

void CQkConSession::GetPositionList(int flag, DWORD accountId, DWORD offset)
{
    SendList(pxr9::CMD_POSITION_LIST, flag, accountId, offset);
}

void CQkConSession::GetGroupSymbolList(int flag, DWORD groupId, DWORD offset)
{
    SendList(pxr9::CMD_GROUP_SYMBOL_LIST, flag, groupId, offset);
}

void CQkConSession::GetGroupTradeTimeList(int flag, DWORD groupId, DWORD offset)
{
    SendList(pxr9::CMD_GROUP_TRADETIME_LIST, flag, groupId, offset);
}

void CQkConSession::GetMarginLevelList(int flag, DWORD groupId, DWORD offset)
{
    SendList(pxr9::CMD_SYMBOL_MARGIN_LEVEL_LIST, flag, groupId, offset);
}

void CQkConSession::GetMarginLevelBatchUpdateList(int flag, DWORD symbolId, DWORD offset)
{
    SendList(pxr9::CMD_SYMBOL_MARGIN_LEVEL_BATCH_UPDATE, flag, symbolId, offset);
}

void CQkConSession::GetDealTodayList(DWORD accountId, DWORD offset)
{
    Send(kTradeChannel, pxr9::CMD_DEAL_TODAY_LIST, qk::EncodePayload(qk::DealListRequest{accountId, offset}));
}

void CQkConSession::PendOrder(int, const PXR9_DATA_ORDER& order)
{
    // The id and request number are already inside the payload; they are passed again so that a
    // refusal can name the order without decoding it.
    SendOrderRequest(pxr9::CMD_ORDER_ADD, qk::EncodePayload(order), order.id, order.requestid);
}

void CQkConSession::UpdateOrder(const PXR9_DATA_ORDER& order)
{
    SendOrderRequest(pxr9::CMD_ORDER_UPDATE, qk::EncodePayload(order), order.id, order.requestid);
}

void CQkConSession::CancelOrder(DWORD orderId, DWORD accountId, DWORD requestId, DWORD groupId)
{
    SendOrderRequest(pxr9::CMD_ORDER_CANCEL,
                     qk::EncodePayload(qk::CancelOrderRequest{orderId, accountId, requestId, groupId}), orderId,
                     requestId);
}

void CQkConSession::UpdatePosition(const _st_Data2_Pos& position, DWORD requestId)
{
    qk::PositionUpdateRequest request;
    request.requestid = requestId;
    request.position = position;
    SendOrderRequest(pxr9::CMD_POSITION_UPDATE, qk::EncodePayload(request), position.posid, requestId);
}

void CQkConSession::SendData(int channel, const char* data, int length)
{
    // This also keeps a negative length from turning into a huge size in the cast below.
    if (data == nullptr || length <= 0)
        return;
    qk::PayloadWriter writer;
    // There are no head records, so the data is the whole tail: 5 bytes of data make a payload of
    // 9.
    writer.TailBytes(std::string_view(data, static_cast<std::size_t>(length)));
    Send(channel, pxr9::CMD_CLIENT_DATA, writer.Finish());
}

// The channel is looked up inside the posted work, because m_closed may change before it runs. A
// request for a closed session or an unknown channel is dropped without telling the caller; order
// requests use SendOrderRequest(), which answers when the trade channel is not connected.
void CQkConSession::Send(int channel, std::uint16_t code, std::vector<std::uint8_t> payload)
{
    asio::post(m_io.Context(), [this, channel, code, payload = std::move(payload)] {
        if (SessionChannel* target = Channel(channel))
            target->Send(code, payload);
    });
}

void CQkConSession::SendOrderRequest(std::uint16_t code, std::vector<std::uint8_t> payload, DWORD id,
                                     DWORD requestNumber)
{
    asio::post(m_io.Context(), [this, code, payload = std::move(payload), id, requestNumber] {
        if (m_closed)
            return;
        // Tested on the io thread right before sending, not when the caller made the request,
        // since the connection may be lost in between.
        if (SessionChannel* trade = Channel(kTradeChannel); trade != nullptr && trade->IsConnected()) {
            trade->Send(code, payload);
            return;
        }
        // Nothing was sent, so no answer will come: the waiting window hears of it now instead of
        // after its own time-out.
        qk::SimpleResponseRecord refusal;
        // Command, id and request number repeat those of the request, so that the refusal can be
        // matched to it like a server's answer.
        refusal.command = code;
        refusal.id = id;
        refusal.result = qk::kResultNotLoggedIn;
        refusal.comment.Set(L"not connected");
        refusal.messageid = requestNumber;
        // The refusal is encoded and decoded like a frame from the gateway, so it reaches the
        // store by the usual route. OnTradeFrame() is called directly because OnChannelFrame()
        // would also report received data.
        OnTradeFrame(pxr9::net::Frame{pxr9::CMD_SIMPLE_RESPONSE, 0,
                                      qk::EncodePayload(qk::CommandEnvelope{requestNumber}, refusal)});
    });
}

// The key is an account, group or symbol id, depending on the code; the request record is the same
// for all of them.
void CQkConSession::SendList(std::uint16_t code, int flag, DWORD key, DWORD offset)
{
    Send(kTradeChannel, code, qk::EncodePayload(qk::ListRequest{flag, key, offset}));
}

SessionChannel* CQkConSession::Channel(int channel)
{
    // The range is tested while the number is still signed, so -1 gives null and not a huge index.
    // Callers treat null as nothing to do.
    if (m_closed || channel < 0 || channel >= static_cast<int>(m_channels.size()))
        return nullptr;
    return m_channels[static_cast<std::size_t>(channel)].get();
}

void CQkConSession::OnChannelConnected(int channel)
{
    if (!m_closed)
        m_handler->OnConnected(channel);
}

void CQkConSession::OnChannelConnectFailed(int channel, const qk::ConnectFailure& failure)
{
    if (m_closed)
        return;
    // With code 0 the handler gets OnConnectFailed() alone, without an error text.
    if (failure.code != 0)
        m_handler->OnError(failure.code, ChannelText(channel) + failure.text);
    m_handler->OnConnectFailed(channel);
}

void CQkConSession::OnChannelClosed(int channel, const std::string& badFrame)
{
    if (m_closed)
        return;
    // An empty badFrame means that no bad frame caused the close. Otherwise the error goes first,
    // so the handler knows the reason when it hears of the disconnection.
    if (!badFrame.empty())
        m_handler->OnError(qk::kErrorBadFrame, ChannelText(channel) + badFrame);
    m_handler->OnDisconnected(channel);
}

void CQkConSession::OnChannelFrame(int channel, const pxr9::net::Frame& frame)
{
    if (m_closed)
        return;
    // Comes before decoding, so a frame that turns out to be malformed is reported as received
    // data too.
    m_handler->OnDataReceived(channel);
    if (channel == kTradeChannel)
        OnTradeFrame(frame);
    else
        OnMarketFrame(frame);
}

void CQkConSession::OnTradeFrame(const pxr9::net::Frame& frame)
{
    std::string error;
    if (frame.command == pxr9::CMD_USER_LOGIN2) {
        qk::CommandEnvelope envelope;
        PXR9_USERLOGININFO info;
        if (!qk::DecodePayload(frame.payload, error, envelope, info)) {
            DropChannel(kTradeChannel, qk::kErrorBadCommand, "malformed login answer: " + error);
            return;
        }
        // The store gets its values before the handler hears of the login, so they are in place if
        // the handler uses the store at once. This happens for a refused login as well.
        HandSessionValues(info);
        m_handler->OnLoginInfo(info.result == 0, info);
        return;
    }
    std::unique_ptr<pxr9::CCommand> command = qk::DecodeCommand(frame.command, frame.payload, error);
    if (!command) {
        DropChannel(kTradeChannel, qk::kErrorBadCommand, error);
        return;
    }
    // Copied once, so that the null test and the later use refer to the same store. Without a
    // store the connection is kept, unlike after a malformed frame.
    CTradeDataBase* tradeData = m_tradeData;
    if (tradeData == nullptr) {
        m_handler->OnError(qk::kErrorNoTradeStore, ChannelText(kTradeChannel) + "command dropped: no trade store");
        return;
    }
    // The command is queued before it is announced, so a handler that looks at once can find it.
    tradeData->PushCommand(std::move(command));
    m_handler->OnCommandsQueued();
}

void CQkConSession::HandSessionValues(const PXR9_USERLOGININFO& info)
{
    CTradeDataBase* tradeData = m_tradeData;
    if (tradeData == nullptr)
        return;
    tradeData->SetSessionText1(CString(qk::ReadFixedText(info.szToken, sizeof info.szToken)));
    tradeData->SetSessionText4(CString(qk::ReadFixedText(info.szComment, sizeof info.szComment)));
    tradeData->SetSessionValue(static_cast<std::int32_t>(info.id));
    tradeData->SetSessionFlagA(info.result);
}

void CQkConSession::OnMarketFrame(const pxr9::net::Frame& frame)
{
    std::string error;
    if (frame.command == pxr9::CMD_MARKET_LOGIN) {
        qk::MarketLoginResult result;
        if (!qk::DecodePayload(frame.payload, error, result)) {
            DropChannel(kMarketChannel, qk::kErrorBadCommand, "malformed login answer: " + error);
            return;
        }
        if (CTradeDataBase* tradeData = m_tradeData)
            tradeData->SetSessionFlagB(static_cast<std::uint8_t>(result.result));
        m_handler->OnLoginResult(kMarketChannel, static_cast<BYTE>(result.result));
        return;
    }
    if (frame.command == pxr9::CMD_PUSH_MESSAGE) {
        qk::PayloadReader reader(frame.payload, sizeof(qk::PushMessageHead));
        qk::PushMessageHead head;
        std::string json;
        // The text has no length of its own: it is whatever the tail still holds. Head() must
        // therefore run first, as it takes the head's values from the tail, and the order of the
        // || operands ensures that.
        if (!reader.Head(head) || !reader.TailBytes(reader.TailRemaining(), json) || !reader.Finish()) {
            DropChannel(kMarketChannel, qk::kErrorBadCommand, "malformed push message: " + reader.Error());
            return;
        }
        m_handler->OnPushMessage(head.kind, std::move(json));
        return;
    }
    // Any other market command is read as a heartbeat holding just an envelope. A well-formed one
    // needs no further action, since OnChannelFrame() has already reported the data.
    qk::CommandEnvelope heartbeat;
    if (!qk::DecodePayload(frame.payload, error, heartbeat))
        DropChannel(kMarketChannel, qk::kErrorBadCommand, "malformed heartbeat: " + error);
}

void CQkConSession::DropChannel(int channel, int code, const std::string& why)
{
    // The channel is indexed without the checks of Channel(), so callers must pass one of the two
    // channel constants. Disconnecting first means the handler is called when the channel has
    // already been told to stop.
    m_channels[static_cast<std::size_t>(channel)]->Disconnect();
    m_handler->OnError(code, ChannelText(channel) + why);
    m_handler->OnDisconnected(channel);
}
