#pragma once
// The login window against the broker in this process: the broker's trade, market, feed and web
// services on free loopback ports, a program folder with the resources and server lists naming
// those ports, the login logic pointed at the broker's web side, and the login window as a real
// (offscreen) window with a host that records what the window asks of the program.

#include "login/LoginLogic.h"
#include "login/windows/DlgLogin.h"
#include "login/windows/LoginWindowHost.h"

#include "testsupport/QuietNeighbours.h"
#include "testsupport/TempProgramFolder.h"
#include "testsupport/TemporaryFolder.h"
#include "sim/lib/SimServer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pxr9::login::windows::testing {

class RecordingHost final : public ILoginWindowHost
{
public:
    [[nodiscard]] HWND MainFrameWindow() const override { return mainFrame; }
    [[nodiscard]] bool IsMainFrameVisible() const override { return mainShown; }
    void ResetData() override;
    bool ShowMainFrameAfterLogin() override
    {
        mainShown = true;
        return true;
    }
    void ReportNetBreak(UINT textId) override { netBreaks.push_back(textId); }
    void RequestClose() override { ++closeRequests; }
    int AskWithButtons(const CString& text, const CString&, const CString& first, const CString& second) override
    {
        questions.push_back(text);
        buttons = {first, second};
        return answer;
    }
    bool RunFirstRunSettings() override
    {
        ++firstRunSettings;
        if (duringFirstRunSettings)
            duringFirstRunSettings();
        return false;
    }
    void UpdateTimeZone() override { ++timeZoneUpdates; }
    [[nodiscard]] trading::session::SessionNeighbours TradeNeighbours() const override;
    void StartServerTest(HWND loginWindow, int retry) override;
    void StartServerTestBackup(int list) override { tradeTests.push_back(list); }
    [[nodiscard]] std::vector<MarketServerResult> ServerTestResults() const override { return results; }
    void NoteFeedHosts(const FeedServerList& servers) override { notedFeedHosts.push_back(servers.servers); }
    bool ShowDisclaimer(std::function<void()> accepted) override
    {
        ++disclaimers;
        accepted();
        return true;
    }

    HWND mainFrame = nullptr; // none by default
    bool mainShown = false;
    int resets = 0;
    int closeRequests = 0;
    int disclaimers = 0;
    std::vector<UINT> netBreaks;
    // The questions asked with two buttons, the last pair of button texts, and the "user's" answer.
    std::vector<CString> questions;
    std::vector<CString> buttons;
    int answer = 0;
    int timeZoneUpdates = 0;
    int firstRunSettings = 0;
    // What happens while the first-run settings are open (the program's frame may end the login).
    std::function<void()> duringFirstRunSettings;
    // The trade-server tests of the broker's lists (1 backup, 0 the account's own list).
    std::vector<int> tradeTests;
    std::vector<MarketServerResult> results;
    // The feed servers of each market-server switch the main frame was told of.
    std::vector<std::vector<FeedServerEntry>> notedFeedHosts;
    // Set: the server test finds nothing.
    bool noMarketServers = false;
    // Cleared: the server test never answers (the test tells the feed's states itself).
    bool serverTestAnswers = true;
    // The neighbours the trading session gets (the login window hands itself in).
    mutable trading::testing::QuietProgramNeighbours tradeNeighbours;
};

class LoginWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the server lists; a trade port of 0 names the broker's.
    void WriteServerLists(int tradePort = 0);
    // Creates and shows the login window.
    void ShowWindow();
    // Fills the two boxes and presses the login button as the user does.
    void LogIn(const wchar_t* account, const wchar_t* password);
    // Delivers messages and timers until the condition holds (bounded, real sockets).
    bool Until(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(30));
    // Until the window leaves the busy state or the main frame shows.
    bool UntilLoginEnds();
    [[nodiscard]] CString LangText(UINT id) const;
    // The broker's web address.
    [[nodiscard]] std::string WebBase() const;

    // Control commands the broker runs once it listens (set before SetUp).
    std::vector<std::string> brokerFaults;

    core::testing::TempProgramFolder folder{"pxr9-login-window"};
    core::testing::TemporaryFolder brokerData{"pxr9-login-broker"};
    std::unique_ptr<sim::SimServer> broker;
    std::unique_ptr<CLoginLogic> logic;
    RecordingHost host;
    std::unique_ptr<CDlgLogin> window;
};

} // namespace pxr9::login::windows::testing
