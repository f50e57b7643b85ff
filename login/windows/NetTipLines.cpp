/*
 * Turns link states into the tip's three lines and runs the counters behind their dots. A
 * connection change goes through RestartCounters, each animation step through AdvanceCounters, and
 * NetTipLinesFor then reads both links and counters. Index 0 is the first feed, 1 the second and 2
 * the trade link, in the counters as in the lines.
 */
#include "login/windows/NetTipLines.h"

namespace pxr9::login::windows {
namespace {

constexpr UINT kTextFirstFeedUp = 26516;
constexpr UINT kTextFirstFeedDown = 26520;
constexpr UINT kTextSecondFeedUp = 26524;
constexpr UINT kTextSecondFeedDown = 26528;
constexpr UINT kTextTradeUp = 26296;
constexpr UINT kTextTradeDown = 26512;
constexpr int kLastDotStep = 4;

// Counter - 1 dots once the counter is above 1: none, then one, two, three.
int DotsOf(int counter)
{
    return counter > 1 ? counter - 1 : 0;
}

void Restart(int& counter, bool linkUp)
{
    // A link that is still down keeps its running counter, so repeated change notices do not set
    // the animation back to its start.
    if (linkUp)
        counter = 0;
    else if (counter == 0)
        counter = 1;
}

} // namespace

bool IsFeedServerConnected(int state)
{
    return state == 1 || state == 3;
}

bool AreAllLinksUp(const NetTipLinks& links)
{
    return links.tradeLink && IsFeedServerConnected(links.firstFeed) && IsFeedServerConnected(links.secondFeed);
}

void RestartCounters(NetTipCounters& counters, const NetTipLinks& links)
{
    Restart(counters[0], IsFeedServerConnected(links.firstFeed));
    Restart(counters[1], IsFeedServerConnected(links.secondFeed));
    Restart(counters[2], links.tradeLink);
}

void AdvanceCounters(NetTipCounters& counters)
{
    for (int& counter : counters) {
        // Zero means stopped and must stay zero. A running counter goes 1, 2, 3, 4, 1, which
        // DotsOf shows as 0, 1, 2, 3, 0 dots.
        if (counter != 0)
            counter = counter >= kLastDotStep ? 1 : counter + 1;
    }
}

std::array<NetTipLine, 3> NetTipLinesFor(const NetTipLinks& links, const NetTipCounters& counters)
{
    // The dialog's login counts only while its window exists. This is stricter than AreAllLinksUp,
    // which looks at the link alone, so the trade line can say down while that function answers
    // true.
    const bool tradeUp = links.tradeLink && (!links.tradeDialogWindow || links.tradeDialogLoggedIn);
    return {IsFeedServerConnected(links.firstFeed) ? NetTipLine{kTextFirstFeedUp, 0}
                                                   : NetTipLine{kTextFirstFeedDown, DotsOf(counters[0])},
            IsFeedServerConnected(links.secondFeed) ? NetTipLine{kTextSecondFeedUp, 0}
                                                    : NetTipLine{kTextSecondFeedDown, DotsOf(counters[1])},
            NetTipLine{tradeUp ? kTextTradeUp : kTextTradeDown, 0}};
}

CString NetTipLineText(const CString& text, int dots)
{
    CString line = text;
    for (int dot = 0; dot < dots; ++dot)
        line += L'.';
    return line;
}

} // namespace pxr9::login::windows
