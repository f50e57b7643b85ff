#pragma once
// Everything outside the trade store that the command dispatch talks to. The main trading dialog
// fills it with itself, its embedded windows and its gateway session; tests fill it with recorders.

#include "platform/core/WinTypes.h"
#include "trading/OrderWindows.h"
#include "trading/PositionsPanel.h"
#include "trading/TradeLines.h"
#include "trading/TradeListRequests.h"
#include "trading/TradeMessageSink.h"
#include "trading/TradeSessionHost.h"

namespace pxr9::trading {

struct TradeDispatchPeers
{
    ITradeListRequests& requests;
    ITradeSessionHost& host;
    IOrderWindows& orders;
    IPositionsPanel& panel;
    ITradeMessageSink& messages;
    ITradeLines& lines;
    HWND dialog = nullptr; // receives WM_TRADE_RECEIVED for the trade server's heartbeat
};

} // namespace pxr9::trading
