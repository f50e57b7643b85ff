/*
 * Computes the status bar's rectangles, connection verdicts and texts from the arguments alone,
 * with no window and no state kept between calls. Make works from the right edge to the left: time
 * zone, clock and network panes take their widths, and what remains is pane 0, which the message,
 * tip and link share. The other functions judge a NetworkStates snapshot, format the clock, or
 * match names exactly and pass unknown ones through.
 */
#include "app/StatusBarLayout.h"

#include "marketdata/DayHelpers.h"

#include <algorithm>

namespace pxr9::app {
namespace {

constexpr int kTipWidth = 200;
constexpr int kMessageAreaGap = 267;

bool IsFeedUp(int state)
{
    return state == 1 || state == 3;
}

} // namespace

StatusBarLayout StatusBarLayout::Make(CSize client, int clockWidth, int timeZoneWidth)
{
    const int width = client.cx;
    const int height = client.cy;
    StatusBarLayout layout;
    // For a bar 1000 wide and 30 high with a clock of 150 and the default zone width, the zone
    // pane starts at 868, the clock at 718 and the network pane at 698, which is also the width of
    // pane 0.
    const int timeZoneLeft = width - std::max(kTimeZonePaneWidth, timeZoneWidth);
    const int clockLeft = timeZoneLeft - clockWidth;
    const int networkLeft = clockLeft - kNetworkPaneWidth;
    // On a bar too narrow for the right-hand panes networkLeft is negative; pane 0 then counts as
    // empty.
    const int paneZeroWidth = std::max(0, networkLeft);

    layout.networkIcon = CRect(networkLeft, 0, networkLeft + kNetworkIconWidth, height);
    // With pane 0 at 698 the link spans 628 to 688 and the tip 498 to 608.
    layout.disclaimerLink = CRect(paneZeroWidth - 70, 0, paneZeroWidth - 10, std::min(height, 30));
    // The tip ends where the link's icon begins, so the two never overlap.
    layout.tipText = CRect(paneZeroWidth - kTipWidth, 0, layout.disclaimerLink.left - kLinkIconWidth - 2, height);
    // The lower bounds here and in messageText keep the right edge from falling left of the left
    // one: 698 gives 2 to 431, a pane 0 of 100 gives an empty area at 2.
    layout.messageArea = CRect(2, 0, std::max(2, paneZeroWidth - kMessageAreaGap), height);
    layout.messageTime = CRect(layout.messageArea.left + 40, 0, layout.messageArea.left + 170, height);
    layout.messageText =
        CRect(layout.messageTime.right, 0, std::max(layout.messageTime.right, layout.messageArea.right), height);
    layout.messageIcon = CRect(layout.messageTime.left - 28, layout.messageArea.top + 9, layout.messageTime.left - 16,
                               layout.messageArea.top + 21);
    layout.clock = CRect(clockLeft, 0, timeZoneLeft, height);
    // Centred, then 2 pixels lower: a height of 30 gives a top of 5.
    const int listTop = (height - kTimeZoneListHeight) / 2 + 2;
    layout.timeZoneList = CRect(timeZoneLeft, listTop, width - kGripWidth, listTop + kTimeZoneListHeight);
    layout.cornerGrip = CRect(width - kGripWidth, 0, width, height);
    return layout;
}

bool AreServersConnected(const NetworkStates& states)
{
    return states.tradeLink && IsFeedUp(states.quoteFeed);
}

bool IsNetworkConnected(const NetworkStates& states)
{
    return AreServersConnected(states) && (!states.tradeDialog || states.tradeLoggedIn);
}

bool IsTradeLoginDue(const NetworkStates& states)
{
    // Looks at the trade channel only, so it can be true whether or not the servers are connected.
    return states.tradeDialog && !states.tradeLoggedIn && !states.tradeReconnecting;
}

CString FormatStatusClock(std::int64_t utcSeconds)
{
    TimeParts parts;
    SplitLocalTime(utcSeconds, parts);
    CString text;
    text.Format(L"%04u-%02u-%02u %02u:%02u:%02u", static_cast<unsigned>(parts.year), static_cast<unsigned>(parts.month),
                static_cast<unsigned>(parts.day), static_cast<unsigned>(parts.hour),
                static_cast<unsigned>(parts.minute), static_cast<unsigned>(parts.second));
    return text;
}

CString StatusPageName(const CString& name, const CString& latestText)
{
    // Both Chinese spellings are tested because the name may have been written under either one.
    if (name == L"最新页面" || name == L"最新頁面")
        return latestText;
    return name;
}

CString RelocalizedPageName(const CString& name, const CString& verticalText, const CString& horizontalText)
{
    if (name == L"系统页面（竖）" || name == L"系統頁面（豎）")
        return verticalText;
    if (name == L"系统页面（横）" || name == L"系統頁面（橫）")
        return horizontalText;
    return name;
}

SymbolNameSwap TradeMessageNameSwap(int interfaceLanguage, int textLanguageType)
{
    constexpr int kEnglish = 2;
    // Any type other than 1 counts as simplified. An English interface with type 1 gives {1, 2}, a
    // Chinese one with type 0 gives {2, 0}.
    const int chinese = textLanguageType == 1 ? 1 : 0;
    if (interfaceLanguage == kEnglish)
        return {chinese, kEnglish};
    return {kEnglish, chinese};
}

bool ReplaceLeadingName(CString& text, const CString& oldName, const CString& newName)
{
    // Left returns the whole text when it is shorter than oldName, so the comparison then fails as
    // it should.
    if (text.IsEmpty() || oldName.IsEmpty() || oldName == newName || text.Left(oldName.GetLength()) != oldName)
        return false;
    text = newName + text.Mid(oldName.GetLength());
    return true;
}

} // namespace pxr9::app
