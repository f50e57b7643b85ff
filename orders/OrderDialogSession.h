#pragma once
// What the order dialog asks of the trading session: the gateway link its requests go out
// through, whether the trade channel is logged in (not while it reconnects), the reload of every
// trade list after a time-out, the positions panel's tab, and raising the trade dialog that waits
// for its answer. The default answers from the one main trading dialog (GetTradeDialog); tests and
// hosts may replace any of them. UI thread.

#include "trading/session/EmbeddedTradeWindows.h"

#include <functional>

namespace pxr9::trading::session {
class IGatewayLink;
}

namespace pxr9::orders {

struct OrderDialogSession
{
    std::function<pxr9::trading::session::IGatewayLink*()> link;
    std::function<bool()> tradeLoggedIn;
    std::function<void()> reloadAllLists;
    std::function<void(pxr9::trading::session::PanelTab)> showPanelTab;
    std::function<bool()> raiseWaitingTradeDialog;

    // The main trading dialog's link, channel state, reload and raise; no panel tab.
    [[nodiscard]] static OrderDialogSession FromTradeModule();
};

} // namespace pxr9::orders
