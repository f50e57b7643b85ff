#pragma once
// CQkConSession: the gateway session of the terminal, two channels to the broker's servers
// (0 the trade server, 1 the market/message server). The constructor starts the session's own
// thread; every public operation only hands its work to that thread and returns, so none reports
// failure: outcomes arrive through the IQkConSessionHandler (on the session's thread) and, for the
// trade server's commands, through the trade store set by SetTradeData. An order request (order,
// modify, cancel, position update) that finds the trade channel not connected is answered at once
// through the store, as the server answers a refusal: a simple response for the request's code,
// order id and request number with result kResultNotLoggedIn.
//
// Wire: frames of platform/net ({u32 length, u16 code, u32 sequence, payload}); payloads and codes
// in GatewaySchemas.h and CommandCodes.h. Every received frame is checked by the schema, and every
// command decoded completely, before anything is handed on; a bad frame or command is reported
// through OnError and closes its channel (then OnDisconnected).
//
// Close() (or the destructor) ends both channels; no handler call follows it. Neither may be called
// from inside a handler call.

#include "outside/qkconnect/AccountRecords.h"
#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/ProxyTunnel.h"
#include "outside/qkconnect/QkConSessionHandler.h"
#include "outside/qkconnect/SessionChannel.h"
#include "outside/qkconnect/TradeDataBase.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "platform/net/IoThread.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CQkConSession final : private pxr9::qkconnect::SessionChannel::Listener
{
public:
    static constexpr int kTradeChannel = 0;
    static constexpr int kMarketChannel = 1;

    // A session reporting to the handler, which must outlive it.
    [[nodiscard]] static std::unique_ptr<CQkConSession> Open(IQkConSessionHandler* handler);
    ~CQkConSession();
    CQkConSession(const CQkConSession&) = delete;
    CQkConSession& operator=(const CQkConSession&) = delete;

    // The store that receives the trade server's commands; it must outlive the session.
    void SetTradeData(CTradeDataBase* tradeData);
    // TLS for the next Connect of the channel; certificatePath is the trusted CA file (empty: the
    // system's trusted certificates).
    void SetSSL(int channel, int enable, const CString& certificatePath);
    void Connect(int channel, const CString& host, WORD port, PROXY_TYPE proxyType, const CString& proxyHost,
                 WORD proxyPort, const CString& proxyUser, const CString& proxyPassword);
    // Closes the channel and returns once it is closed: nothing of the closed connection is handed
    // on after the call (what it already handed on, queued commands and posted events, stays for the
    // caller to discard).
    void Disconnect(int channel);
    void Close();

    // Trade channel.
    void Login2(const PXR9_USERLOGIN& login);
    void KeepLive(DWORD userId);
    void GetServerTime(int flag);
    void InitLoginInfo();
    void LogOut2(DWORD accountId, int companyId);
    void GetOrderList(int flag, DWORD accountId, DWORD offset);
    void GetPositionList(int flag, DWORD accountId, DWORD offset);
    void GetGroupSymbolList(int flag, DWORD groupId, DWORD offset);
    void GetGroupTradeTimeList(int flag, DWORD groupId, DWORD offset);
    void GetMarginLevelList(int flag, DWORD groupId, DWORD offset);
    void GetMarginLevelBatchUpdateList(int flag, DWORD symbolId, DWORD offset);
    void GetDealTodayList(DWORD accountId, DWORD offset);
    // flag: always 0.
    void PendOrder(int flag, const PXR9_DATA_ORDER& order);
    void UpdateOrder(const PXR9_DATA_ORDER& order);
    void CancelOrder(DWORD orderId, DWORD accountId, DWORD requestId, DWORD groupId);
    void UpdatePosition(const _st_Data2_Pos& position, DWORD requestId);

    // Bytes as they are, on either channel (the market channel's login line).
    void SendData(int channel, const char* data, int length);

private:
    explicit CQkConSession(IQkConSessionHandler* handler);

    void Send(int channel, std::uint16_t code, std::vector<std::uint8_t> payload);
    // Sends an order request, or refuses it when the trade channel is not connected.
    void SendOrderRequest(std::uint16_t code, std::vector<std::uint8_t> payload, DWORD id, DWORD requestNumber);
    void SendList(std::uint16_t code, int flag, DWORD key, DWORD offset);
    [[nodiscard]] pxr9::qkconnect::SessionChannel* Channel(int channel);

    // SessionChannel::Listener, on the io thread.
    void OnChannelConnected(int channel) override;
    void OnChannelConnectFailed(int channel, const pxr9::qkconnect::ConnectFailure& failure) override;
    void OnChannelClosed(int channel, const std::string& badFrame) override;
    void OnChannelFrame(int channel, const pxr9::net::Frame& frame) override;

    void OnTradeFrame(const pxr9::net::Frame& frame);
    // Hands the trade store the session values the trade login answer carries.
    void HandSessionValues(const PXR9_USERLOGININFO& info);
    void OnMarketFrame(const pxr9::net::Frame& frame);
    // Closes a channel that carried something undecodable and reports it.
    void DropChannel(int channel, int code, const std::string& why);

    IQkConSessionHandler* const m_handler;
    std::atomic<CTradeDataBase*> m_tradeData{nullptr};
    pxr9::net::IoThread m_io; // before the channels, which use its context

    // io thread state
    std::array<std::unique_ptr<pxr9::qkconnect::SessionChannel>, 2> m_channels;
    bool m_closed = false;
};
