#pragma once
// The gateway session as the trading dialog uses it: the operations of CQkConSession that the
// channels, the login loading and the order actions call. QkGatewayLink carries them over a real
// session; tests may record them. Every operation only hands its work on and returns; outcomes
// arrive as window messages (SessionEventPoster). UI thread.

#include "outside/qkconnect/AccountRecords.h"
#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/ProxyTunnel.h"
#include "platform/core/CString.h"
#include "trading/TradeListRequests.h"

#include <cstdint>

class CTradeDataBase;

namespace pxr9::trading::session {

// The session's two channels, numbered as the gateway session numbers them.
inline constexpr int kTradeChannel = 0;  // to a trade server
inline constexpr int kMarketChannel = 1; // to a market and message server

class IGatewayLink
{
public:
    virtual ~IGatewayLink() = default;

    // The paged list requests of a login's loading.
    [[nodiscard]] virtual ITradeListRequests& ListRequests() = 0;

    virtual void SetTradeData(CTradeDataBase* tradeData) = 0;
    virtual void SetSSL(int channel, bool enable, const CString& certificatePath) = 0;
    virtual void Connect(int channel, const CString& host, WORD port, PROXY_TYPE proxyType, const CString& proxyHost,
                         WORD proxyPort, const CString& proxyUser, const CString& proxyPassword) = 0;
    // Closes the channel; once it returns nothing more of the closed connection arrives.
    virtual void Disconnect(int channel) = 0;
    // Ends both channels; no event follows.
    virtual void Close() = 0;

    virtual void Login2(const PXR9_USERLOGIN& login) = 0;
    virtual void KeepLive(std::uint32_t userId) = 0;
    virtual void GetServerTime() = 0;
    virtual void InitLoginInfo() = 0;
    virtual void LogOut2(std::uint32_t accountId, int companyId) = 0;
    virtual void SendData(int channel, const std::string& bytes) = 0;

    virtual void PendOrder(const PXR9_DATA_ORDER& order) = 0;
    // The modification of a pending order.
    virtual void UpdateOrder(const PXR9_DATA_ORDER& order) = 0;
    virtual void CancelOrder(std::uint32_t orderId, std::uint32_t accountId, std::uint32_t requestId,
                             std::uint32_t groupId) = 0;
    // New stop-loss and take-profit prices of one position.
    virtual void UpdatePosition(const _st_Data2_Pos& position, std::uint32_t requestId) = 0;
};

} // namespace pxr9::trading::session
