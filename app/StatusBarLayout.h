#pragma once
// The status bar's arithmetic, apart from its window: where each part goes for a bar size, whether
// the network counts as connected, the clock's text and the page names that follow the language.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

#include <cstdint>

namespace pxr9::app {

struct StatusBarLayout
{
    // Panes from the left: 0 message and tip, 1 network icon, 2 clock, 3 time-zone list.
    static constexpr int kNetworkPaneWidth = 20;
    static constexpr int kTimeZonePaneWidth = 132;
    static constexpr int kNetworkIconWidth = 18;
    static constexpr int kLinkIconWidth = 18;
    static constexpr int kTimeZoneListHeight = 24;
    static constexpr int kGripWidth = 10; // the corner grip right of the time-zone list

    CRect messageArea;
    CRect messageIcon;
    CRect messageTime;
    CRect messageText;
    CRect tipText;
    CRect disclaimerLink;
    CRect networkIcon;
    CRect clock;
    CRect timeZoneList;
    CRect cornerGrip;

    // The parts of a bar of the client size with a clock pane as wide as `clockWidth` and a
    // time-zone pane as wide as `timeZoneWidth` (never narrower than kTimeZonePaneWidth).
    [[nodiscard]] static StatusBarLayout Make(CSize client, int clockWidth, int timeZoneWidth = kTimeZonePaneWidth);
};

// The connection states the network icon reads.
struct NetworkStates
{
    int quoteFeed = 0;          // the main quote feed's state (1 connected, 3 logged in)
    bool tradeDialog = false;   // the main trading dialog has a window
    bool tradeLoggedIn = false; // its trade channel is logged in
    bool tradeLink = false;     // the trade server's reconnect flag is set (0 while reconnecting)
    // Its trade channel is on its way back by itself: automatic reconnection is on, or a connection
    // it started is under way.
    bool tradeReconnecting = false;
};

// The trade link and the quote feed are up: the icon's tool tip says the servers are connected.
[[nodiscard]] bool AreServersConnected(const NetworkStates& states);
// The icon shows "connected" when the servers are connected and the trade channel is logged in (or
// there is no trading dialog yet).
[[nodiscard]] bool IsNetworkConnected(const NetworkStates& states);

// The trading dialog is there, its trade channel is not logged in and it is not coming back by itself
// (the channel gave up, was kicked out or its login was refused): the trader must log in again
// before the trade side's windows can act.
[[nodiscard]] bool IsTradeLoginDue(const NetworkStates& states);

// "YYYY-MM-DD hh:mm:ss" of a UTC time in the display time zone.
[[nodiscard]] CString FormatStatusClock(std::int64_t utcSeconds);

// The stored form of a page name: the latest page's name in either Chinese becomes `latestText`.
[[nodiscard]] CString StatusPageName(const CString& name, const CString& latestText);
// A page name after a language switch: the two system pages take the new language's names.
[[nodiscard]] CString RelocalizedPageName(const CString& name, const CString& verticalText,
                                          const CString& horizontalText);

// A trade message names its symbol first, in the language it was written in. The languages
// (0 simplified, 1 traditional Chinese, 2 English) whose names are swapped: with an English
// interface the Chinese name of the text library's type becomes the English one, with a Chinese
// interface the English name becomes the Chinese one of that type.
struct SymbolNameSwap
{
    int from = 0;
    int to = 0;
};
[[nodiscard]] SymbolNameSwap TradeMessageNameSwap(int interfaceLanguage, int textLanguageType);
// Replaces `oldName` at the very start of `text` by `newName`; false (text unchanged) when the text
// does not begin with it, either is empty or both are the same.
bool ReplaceLeadingName(CString& text, const CString& oldName, const CString& newName);

} // namespace pxr9::app
