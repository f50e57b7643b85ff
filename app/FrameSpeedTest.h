#pragma once
// FrameSpeedTest: the main frame's side of the server speed test. It starts tests of the market
// servers (kind 1) or the trade servers (kind 0) through the program's speed-test interface, keeps
// what the last test found, and reads a finished test's results into a decision the frame carries
// out (connect the market feed with the servers found, retry later, fail the login, take a trade
// server). It owns no window and no timer: the frame does. UI thread only.
//
// A test forgotten by ResetTestResults (the session was reset while it ran) is ignored when its
// result still arrives, so a failed login never gets a feed started after it.
//
// Market results: the servers that answered, fastest first; when none answered, every tested
// server in the order reported, so the feed still has a list to try. A retry test (the feed lost
// its data source) only reconnects the feed when the feed was started before and is still down.

#include "outside/barfetch/FeedServerList.h"
#include "outside/pingbench/Pingbench.h"
#include "platform/core/CString.h"

#include <array>
#include <vector>

namespace pxr9::app {

// One server the login window may connect the market feed to.
struct ServerTestRecord
{
    int kind = 0; // 1 the quote feed
    CString host;
    int port = 0;
};

// What the frame does with a finished test.
enum class SpeedTestOutcome
{
    Ignored,             // not a test the frame waits for
    ConnectMarketFeed,   // post WM_LOGIN_MARKET_CONNECT 2 to the login window
    RetryLater,          // a retry found no server: start the 20 s retry timer
    RetryNotNeeded,      // a retry found servers, but the feed is back or was never started
    ReconnectMarketFeed, // a retry found servers for a feed that is down: restart it with them
    NoMarketServer,      // the login's market connection fails (login state 6); stop the flush
    TradeServerChosen,   // the fastest answering trade server becomes the current one (login state 0)
    BackupListExhausted, // no trade server of the backup list answered either (login state 13)
    OwnListDropped,      // the user's own trade list had no server: it is not used any more
};

class FrameSpeedTest
{
public:
    // The interface is the program's (may be null: no test is then started); it must outlive this.
    void SetInterface(IPingbench* pingbench) { m_pingbench = pingbench; }
    [[nodiscard]] IPingbench* Interface() const { return m_pingbench; }

    // Starts a test of the environment's list of `kind` (kPingbenchTradeServers or
    // kPingbenchMarketServers), which becomes the kind a retry tests.
    void Start(int kind);
    // Starts a test of `kind` of a list the broker gave the login: `list` 1 the backup list
    // (config/qksvrback.ini), even while the account's own list is in use too; 0 the account's own
    // list while the login uses it, else the environment's list. The retry kind stays.
    void StartBackup(int kind, int list);
    // Forgets the last test's servers and the interface's results.
    void ResetTestResults();

    // Reads the results of the finished test of `kind` and decides what follows; Ignored when no
    // test of that kind was started since the last reset.
    [[nodiscard]] SpeedTestOutcome OnResult(int kind);

    // The market servers the last test found, in the order the feed tries them.
    [[nodiscard]] const std::vector<ServerTestRecord>& Servers() const { return m_vecServers; }
    // Notes the hosts the login window hands the feed from this test's servers, or the servers it
    // handed the feed when the user switched the market server: the last host of kind 1 and of
    // kind 2 the feed's list could take (too long a host is not taken).
    void NoteFeedHosts();
    void NoteFeedHosts(const FeedServerList& servers);
    [[nodiscard]] const CString& MarketHost1() const { return m_strMarketHost1; }
    [[nodiscard]] const CString& MarketHost2() const { return m_strMarketHost2; }

    // Set while a test runs as a retry after the feed lost its data source.
    void SetRetry(bool retry) { m_bSpeedRetry = retry; }
    [[nodiscard]] bool IsRetry() const { return m_bSpeedRetry; }
    [[nodiscard]] int LastTestKind() const { return m_nLastTestKind; }
    [[nodiscard]] int ResultCount() const { return m_nTestMsgCount; }

private:
    void PrepareListOwner();
    [[nodiscard]] SpeedTestOutcome OnMarketResult(const std::list<SpeedTestResult>& results);
    [[nodiscard]] static SpeedTestOutcome OnTradeResult(const std::list<SpeedTestResult>& results);

    void NoteStarted(int kind);
    void NoteFeedHost(int kind, const CString& host);

    IPingbench* m_pingbench = nullptr;
    std::array<bool, 2> m_running{}; // by kind: a test was started and its result not read yet
    std::vector<ServerTestRecord> m_vecServers;
    int m_nTestMsgCount = 0;
    bool m_bSpeedRetry = false;
    int m_nLastTestKind = kPingbenchMarketServers;
    CString m_strMarketHost1;
    CString m_strMarketHost2;
};

} // namespace pxr9::app
