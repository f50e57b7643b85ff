#pragma once
// Window messages of the trading session that the trade store's dispatch posts.

#include "platform/core/Messages.h"

// Posted to the main trading dialog itself when the trade server's heartbeat arrives (wParam 0:
// channel 0, lParam 0); the dialog stamps the channel's receive time. UI thread.
inline constexpr UINT WM_TRADE_RECEIVED = WM_USER + 402;
// Posted by the gateway session's commands-queued callback (gateway thread) to the main trading
// dialog, which drains the trade store's command queue (wParam 0, lParam 0).
inline constexpr UINT WM_TRADE_COMMAND = WM_USER + 455;
// Sent by the trade message centre to its subscribers (UI thread): wParam points at the new
// TradeMsgInfo, valid only while the message is handled; lParam 0.
inline constexpr UINT WM_TRADE_MSG = WM_USER + 3201;
