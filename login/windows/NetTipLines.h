#pragma once
// What the network tip says, apart from its window: the three lines (first feed server, second
// feed server, trade server) for the links' states, and the dot counters that animate a line
// while its link is being re-established.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>

namespace pxr9::login::windows {

// The connection states the tip reads.
struct NetTipLinks
{
    int firstFeed = 0;                // state of the first feed server (1 or 3: connected)
    int secondFeed = 0;               // state of the second feed server
    bool tradeLink = false;           // the trade server's reconnect flag is set (link up)
    bool tradeDialogWindow = false;   // the main trading dialog exists with a window
    bool tradeDialogLoggedIn = false; // its trade channel is logged in
};

[[nodiscard]] bool IsFeedServerConnected(int state);
// The trade link is up, and so are both feed servers.
[[nodiscard]] bool AreAllLinksUp(const NetTipLinks& links);

// One counter per line: 0 while the line is not animated, else cycling 1, 2, 3, 4.
using NetTipCounters = std::array<int, 3>;

// After a connection change: a counter stops on a link that is up and starts at 1 on one that
// is down (a running counter keeps its value).
void RestartCounters(NetTipCounters& counters, const NetTipLinks& links);
// One animation step: every running counter advances, from 4 back to 1.
void AdvanceCounters(NetTipCounters& counters);

// One line: its language text and how many full stops follow it.
struct NetTipLine
{
    UINT textId = 0;
    int dots = 0;

    bool operator==(const NetTipLine&) const = default;
};

[[nodiscard]] std::array<NetTipLine, 3> NetTipLinesFor(const NetTipLinks& links, const NetTipCounters& counters);
// The line's text followed by its dots.
[[nodiscard]] CString NetTipLineText(const CString& text, int dots);

} // namespace pxr9::login::windows
