#pragma once
// What the login window asks of the program around it: the main frame (reset, show after a login,
// close), the trading module's neighbours, and the two windows that other parts of the terminal
// own: the server speed test, whose end posts WM_LOGIN_MARKET_CONNECT to the login window, and
// the login disclaimer, which continues the login once the user accepts it. The program sets one
// host before the login window is created. UI thread only.

#include "outside/barfetch/FeedServerList.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "trading/session/SessionNeighbours.h"

#include <functional>
#include <memory>
#include <vector>

namespace pxr9::login::windows {

// A market server the speed test found (kind 1 the quote feed, 2 the history feed).
struct MarketServerResult
{
    int kind = 0;
    CString host;
    int port = 0;
};

class ILoginWindowHost
{
public:
    [[nodiscard]] virtual HWND MainFrameWindow() const = 0;
    [[nodiscard]] virtual bool IsMainFrameVisible() const = 0;
    // Closes the feed and resets the market stores (a failed login).
    virtual void ResetData() = 0;
    // The trade side, the feed and the dictionary are ready: the main frame is shown (false when
    // it could not be).
    virtual bool ShowMainFrameAfterLogin() = 0;
    // The automatic re-login gave up: the main frame's network-break path takes over (the text id
    // of its notice).
    virtual void ReportNetBreak(UINT textId) = 0;
    // Asks the user with two buttons over the login window: 1 the first, 2 the second, anything
    // else when the user chose neither.
    virtual int AskWithButtons(const CString& text, const CString& caption, const CString& first,
                               const CString& second) = 0;
    // A login completes while the main frame is hidden: the first-run settings dialog runs (modal)
    // when the user's default modes were never saved and it has not run in this process; false when
    // it did not run.
    virtual bool RunFirstRunSettings() = 0;
    // The login is complete: the status bar shows the user's display time zone.
    virtual void UpdateTimeZone() = 0;
    // The user closed the login window: the program ends.
    virtual void RequestClose() = 0;
    [[nodiscard]] virtual pxr9::trading::session::SessionNeighbours TradeNeighbours() const = 0;

    // The server speed test (retry 0 the first test of a login, 1 the repeated market test); it
    // ends by posting WM_LOGIN_MARKET_CONNECT with wParam 2 to `loginWindow`.
    virtual void StartServerTest(HWND loginWindow, int retry) = 0;
    // The trade-server test after the login took a server list of the broker (list 1 the backup
    // list, 0 the account's own list): a server found becomes the chosen one and the login window
    // gets state 0; none found in the backup list gives it state 13.
    virtual void StartServerTestBackup(int list) = 0;
    // The market servers the last test found usable, best first; empty when none answered.
    [[nodiscard]] virtual std::vector<MarketServerResult> ServerTestResults() const = 0;
    // The user switched the market server: the feed restarts with these servers, whose hosts become
    // the main frame's first and second feed host.
    virtual void NoteFeedHosts(const FeedServerList& servers) = 0;
    // Shows the login disclaimer, which calls `accepted` when the user agrees; false when the
    // program has no disclaimer to show (the login then goes on at once).
    virtual bool ShowDisclaimer(std::function<void()> accepted) = 0;

protected:
    ~ILoginWindowHost() = default;
};

// The market servers of the configured list of the current environment, each as a quote and a
// history server: what a server test without measurements finds.
[[nodiscard]] std::vector<MarketServerResult> ConfiguredMarketServers();

// The feed servers after the user chose a market server: the chosen one first (as the quote feed),
// then every server the last test found, in its order, that differs from it in host (case
// included) or port.
[[nodiscard]] std::vector<MarketServerResult> FeedSwitchServers(const CString& host, int port,
                                                                const std::vector<MarketServerResult>& results);

// The feed's server list for the servers, in their order (hosts too long for the feed stay empty).
[[nodiscard]] std::unique_ptr<FeedServerList> MakeFeedServerList(const std::vector<MarketServerResult>& servers,
                                                                 bool demo);

} // namespace pxr9::login::windows
