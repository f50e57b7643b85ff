#pragma once
// Routes the trade server's simple responses: the registered request of the response's number
// tells which window waits (order dialog, flash popup, close dialog, stop-loss/take-profit dialog);
// the message centre gets every answered result; an answered request is forgotten. Failed login
// and list requests end the login. Responses without a registered request fall back to the ids the
// windows hold, except a cancel's: no window sends one. UI thread.

#include "outside/qkconnect/AckRecords.h"
#include "trading/LoginLoadState.h"
#include "trading/RequestTable.h"
#include "trading/TradeDispatchPeers.h"

class CTradeData;

namespace pxr9::trading {

class SimpleResponseRouter final
{
public:
    SimpleResponseRouter(CTradeData& store, TradeDispatchPeers& peers, LoginLoadState& state)
        : m_store(store), m_peers(peers), m_state(state)
    {
    }

    void OnSimpleResponse(const qkconnect::SimpleResponseRecord& response);
    // A pending order the server dropped (CMD_ORDER_SYSTEM without a registered request).
    void OnOrderSystem(std::uint32_t orderId, int result, const CString& comment);

private:
    void RouteOrderAnswer(TradeRequestKind kind, int result);
    void WindowFallback(std::uint32_t orderId, int result);

    CTradeData& m_store;
    TradeDispatchPeers& m_peers;
    LoginLoadState& m_state;
};

} // namespace pxr9::trading
