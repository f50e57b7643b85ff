#pragma once
// Window messages and timer ids of the main trading dialog. The gateway session's callbacks post
// the channel messages from the session's thread; everything else is posted on the UI thread.
// Channel 0 owns the message range WM_USER+403..+439, channel 1 +440..+453: closing a channel
// removes what is still queued in its range.

#include "outside/widgetry/BrasswickWnd.h"
#include "platform/core/Messages.h"
#include "trading/TradeMessages.h"

// The trade window strip's request to open the order window, sent (UI thread): lParam points at
// the strip's TradeWindowItem, valid while the message is handled, or is 0.
inline constexpr UINT WM_TRADE_OPENORDER = CBrasswickWnd::kOpenOrderMessage;
// The live schedule file was written again (lParam 201; UI thread).
inline constexpr UINT WM_LIVE_LIST = WM_USER + 200;
// The reconnect button was clicked (UI thread; wParam, lParam 0).
inline constexpr UINT WM_TRADE_RECONNECT = WM_USER + 398;
// A text for the message dialog: lParam a CString payload owned by the message (PostPayload).
inline constexpr UINT WM_TRADE_SHOWTEXT = WM_USER + 399;
// The main trading window may be shown (posted by the hand-over; nothing to do while hosted).
inline constexpr UINT WM_TRADE_SHOWMAIN = WM_USER + 400;
// wParam 0: connect channel 0; 1: cancel the connection attempt.
inline constexpr UINT WM_TRADE_CONNECT = WM_USER + 401;
// Channel 0 events (session thread): wParam 0; ONCONNECT lParam 0 connected / 1 failed.
inline constexpr UINT WM_TRADE_ONCONNECT = WM_USER + 404;
inline constexpr UINT WM_TRADE_ONDISCONNECT = WM_USER + 405;
// The trade login answer: lParam a PXR9_USERLOGININFO payload owned by the message.
inline constexpr UINT WM_TRADE_ONLOGIN = WM_USER + 406;
// The server forced the account out (lParam: the reason code).
inline constexpr UINT WM_TRADE_KICKOUT = WM_USER + 407;
inline constexpr UINT kTradeChannelFirstMessage = WM_USER + 403;
inline constexpr UINT kTradeChannelLastMessage = WM_USER + 439;
// Channel 1 events (session thread): wParam 1; ONCONNECT lParam 0 / 1; ONLOGIN lParam result << 8.
inline constexpr UINT WM_MARKET_ONCONNECT = WM_USER + 441;
inline constexpr UINT WM_MARKET_ONDISCONNECT = WM_USER + 442;
inline constexpr UINT WM_MARKET_ONLOGIN = WM_USER + 443;
inline constexpr UINT kMarketChannelFirstMessage = WM_USER + 440;
inline constexpr UINT kMarketChannelLastMessage = WM_USER + 453;
// A push message of the market/message channel (session thread): wParam its kind, lParam a
// std::string payload (the JSON text) owned by the message.
inline constexpr UINT WM_TRADE_PUSHMSG = WM_USER + 456;
// A closing notice pop-up tells its parent (UI thread): wParam the pop-up's window handle.
inline constexpr UINT WM_PUSH_CLOSE = WM_USER + 500;
// To the main frame's trade pane: float (1), dock (2) or close (3) the positions panel (lParam).
inline constexpr UINT WM_TRADEWND_SHOW = WM_USER + 620;
// Sent by the shell when the main window is shown after a login (wParam 0, lParam 0): the dialog
// places the positions panel in the trade pane.
inline constexpr UINT WM_TRADE_PLACE_PANEL = WM_USER + 799;

namespace pxr9::trading::session {

// An item of the trade window strip under the dialog's caption.
using TradeWindowItem = CBrasswickWnd::Item;

// Timers of the main trading dialog.
enum SessionTimer : UINT_PTR
{
    kTimerServerClock = 100,       // 500 ms: the trade window's server clock
    kTimerServerTimeRequest = 101, // 30 s: asks the trade server's time
    kTimerTradeServerTime = 103,   // 500 ms: the process-wide trade-server time
    kTimerTradeLoginTimeout = 200, // 15 s after channel 0 connected (200 + channel)
    kTimerMarketLoginTimeout = 201,
    kTimerReconnectCountdown = 203, // 1 s steps of channel 0's reconnection countdown
    kTimerTradeKeepAlive = 204,     // 23 s (204 + channel)
    kTimerMarketKeepAlive = 205,    // 20 s
    kTimerMarketCountdown = 206,    // 1 s steps of channel 1's reconnection countdown
    kTimerOwnerVisible = 401,       // 1 s until the owner window is visible
    kTimerPositionRequest = 501,    // 3 s after the login info: asks the positions again
};

// The mini mode's data kind for changed trade symbols, names or account.
inline constexpr int kMiniModeTradeChanged = 13;

// The popup's countdown timer (on the trading login popup).
inline constexpr UINT_PTR kTimerPopupCountdown = 100;

inline constexpr UINT kLoginTimeoutMs = 15'000;
inline constexpr UINT kTradeKeepAliveMs = 23'000;
inline constexpr UINT kMarketKeepAliveMs = 20'000;
inline constexpr std::int64_t kSilentChannelMs = 60'000;
inline constexpr UINT kCountdownStepMs = 1'000;

} // namespace pxr9::trading::session
