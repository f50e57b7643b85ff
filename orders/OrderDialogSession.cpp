/*
 * Fills an OrderDialogSession with callbacks that look the trading dialog up on every call, so no
 * dialog pointer is kept between calls and a missing dialog gives a null link or false.
 */
#include "orders/OrderDialogSession.h"

#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"

namespace pxr9::orders {

OrderDialogSession OrderDialogSession::FromTradeModule()
{
    OrderDialogSession session;
    session.link = []() -> pxr9::trading::session::IGatewayLink* {
        CBrasswickerDlg* dialog = GetTradeDialog();
        return dialog != nullptr ? dialog->Link() : nullptr;
    };
    session.tradeLoggedIn = [] { return GetTradeDialog() != nullptr && IsTradeLoggedOut() == 0; };
    session.reloadAllLists = [] { RequestAllIndentList(); };
    session.raiseWaitingTradeDialog = [] {
        CBrasswickerDlg* dialog = GetTradeDialog();
        return dialog != nullptr && dialog->BringTradeDialogToFront();
    };
    // showPanelTab is still empty here; calling it unset throws std::bad_function_call.
    return session;
}

} // namespace pxr9::orders
