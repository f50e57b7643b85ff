#pragma once
// The market change kinds carried in wParam of WM_DATA_NOTIFY. Each kind goes to the window list of
// one store (named beside it); lParam is as noted. Windows never receive data in the message: they
// copy what they need out of the store under its lock.

#include "platform/core/WinTypes.h"

enum DataNotifyKind : WPARAM
{
    DN_MARKET = 1,                // quote store: the 500 ms flush found the code changed; lParam code id
    DN_MARKET_LIST = 2,           // quote store: a market page was stored; lParam list key or code id
    DN_SNAPSHOT = 5,              // quote store: a snapshot quote arrived; lParam code id
    DN_KLINE = 6,                 // K-line store: requested bars arrived; lParam code id
    DN_KLINE_UPDATE = 7,          // K-line store: the live bar moved with a quote; lParam code id
    DN_UPTREND = 8,               // minute store: requested minutes arrived; lParam code id
    DN_UPTREND_UPDATE = 9,        // minute store: the minute line moved with a quote; lParam code id
    DN_TICK = 10,                 // tick store: requested ticks arrived; lParam code id
    DN_TICK_UPDATE = 11,          // quote store (with every DN_MARKET), tick store (live tick); code id
    DN_BUYSELL = 12,              // buy/sell store: a record was stored; lParam code id
    DN_ZIXUAN_CODES = 13,         // watch list: the codes of a block changed; lParam 0
    DN_ZIXUAN_ORDER = 14,         // watch list: a code moved inside a block; lParam 0
    DN_ZIXUAN_BLOCKS = 15,        // watch list: a block was added, removed or renamed; lParam 0
    DN_NET_STATE = 18,            // state store: a server connection state changed; lParam 0
    DN_NET_FLOW = 19,             // hub: traffic totals arrived; lParam 0
    DN_PACKAGE_NUM = 20,          // hub: the package count arrived; lParam 0
    DN_TRADE_RECONNECT = 21,      // state store: the trade reconnect state was set; lParam 0
    DN_LOGIN_ERROR = 22,          // state store: a feed login failed; lParam the negative state
    DN_LANGUAGE_CHANGED = 23,     // language object and trade windows: language or account switched; 0
    DN_DICT_CHANGED = 25,         // dictionary: applied (after DN_DICT_APPLIED and the first requests); 0
    DN_DICT_APPLIED = 26,         // dictionary: every record was applied; lParam 0
    DN_DICT_LOADED = 27,          // dictionary: the symbols are loaded (lets the login finish); lParam 0
    DN_REQUEST_AGAIN = 29,        // quote store: quote windows should request again; lParam 0
    DN_ALL = 30,                  // quote store: many quotes changed, receivers refresh every code; -1
    DN_DATA_SOURCE = 33,          // state store: the data source is not connected; lParam 0
    DN_KLINE_LOADING = 34,        // K-line store: a chart read starts loading; lParam owned KLineLoadingInfo
    DN_TRADE_SYMBOLS = 36,        // depth-report store: trade symbols or trade times changed; lParam 0
    DN_TRADE_SYMBOL_DELETED = 37, // K-line store: a trade symbol was deleted; lParam code id
    DN_FEED_STATE = 39,           // state store: after every server-state record not suppressed; 0
    DN_DETAIL_TIMEOUT = 40,       // hub: ticks timed out and were cleared, or the time zone was set; 0
    DN_MARKET_PAGE_END = 41,      // quote store: after every market page but a one-quote reply; 0
};
