#pragma once
// The server speed test: measures how fast each market or trade server of the terminal's server
// lists accepts a TCP connection. A window takes an interface of its own, hands it the reader of
// its server lists, tells it where results go, starts a test of one kind of server and, when the
// posted result message arrives, reads the results back on its own thread.
//
// Model. An interface owns one io thread (started by Init, ended by Shutdown or the release), on
// which every server of a test is probed at once: a few connect attempts in a row, each bounded by
// the connect time-out. When every server of the test has answered or timed out, the results are
// stored and the result message is posted with lParam = the test's kind. A new test of a kind
// replaces a running one of that kind, whose results are never posted.
//
// Callers name the operations in two ways (the speed-test dialog one way, the main frame another);
// both sets are here and lead to the same behaviour.

#include "outside/pingbench/ServerLists.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <chrono>
#include <cstdint>
#include <list>
#include <memory>

// Kinds of server lists.
inline constexpr int kPingbenchTradeServers = 0;
inline constexpr int kPingbenchMarketServers = 1;

// The delay reported for a server that accepted no connection; the rating of the speed-test
// dialog treats 10000 ms and more as unusable.
inline constexpr std::uint32_t kPingbenchNoAnswerDelayMs = 10000;

// One tested server.
struct SpeedTestResult
{
    CString host; // as listed, after the domain rewrite
    std::uint16_t port = 0;
    std::uint32_t delay = 0;  // mean connect time of the answered attempts, in ms
    std::uint32_t countA = 0; // attempts that connected
    std::uint32_t countB = 0; // attempts made
    int current = 0;          // non-zero on the server the terminal uses at present
    int status = 0;           // 1 when at least one attempt connected
};

class IPingbench
{
public:
    // Starts the io thread. Tests started before Init are refused.
    virtual void Init() = 0;
    // Abandons running tests (their results are never posted) and stops the io thread.
    virtual void Shutdown() = 0;

    // Where the servers of a test come from, asked on the calling thread when the test starts.
    // Until set, every test measures an empty list.
    virtual void SetServerListReader(pxr9::pingbench::ServerListReader reader) = 0;
    // Who knows the server the terminal uses, asked on the calling thread whenever results are
    // read: the result with that host (case included) and port carries the current mark. Until set,
    // no result carries it.
    virtual void SetServerInUseReader(pxr9::pingbench::ServerInUseReader reader) = 0;

    // Where the result message goes; lParam = the kind of the finished test, wParam 0.
    virtual void SetResultWindow(HWND hWnd, UINT message) = 0;
    void SetNotifyWindow(HWND hWnd, UINT message) { SetResultWindow(hWnd, message); }

    // 1 tests the demo environment's lists, 0 the real one's.
    virtual void SetDemo(int demo) = 0;
    void SetEnvironment(int demo) { SetDemo(demo); }

    // 1 tests the backup server list, 0 the environment's lists.
    virtual void SetMode(int mode) = 0;
    void SetBackupList(int backup) { SetMode(backup); }

    // The account whose own trade list is tested when it has one; "" none.
    virtual void SetOwnListUser(const CString& user) = 0;
    void SetUserName(const CString& user) { SetOwnListUser(user); }

    // The company whose lists are tested; until set, the reader's choice (the configured company).
    virtual void SetCompanyId(const CString& companyId) = 0;
    // Host rewrites of the domain service: trade hosts (first pair) and market hosts (second pair).
    // Every occurrence of `from` becomes `to`; an empty text in a pair switches it off.
    virtual void SetDomainPair(const CString& from, const CString& to) = 0;
    virtual void SetDomainPair2(const CString& from, const CString& to) = 0;

    // Accepted for the callers that pass options; this library has none.
    virtual void SetOption(int option) = 0;

    // Action 1 starts the test of `kind` (kPingbenchMarketServers or kPingbenchTradeServers);
    // action 0 fills `results` (appending) with the last finished results of `kind`, fastest
    // first, servers that never answered last in list order, the server in use marked. False when
    // nothing was started or the action is unknown.
    virtual bool Test(int action, int kind, std::list<SpeedTestResult>* results) = 0;

    // The main frame's form: the kind of the next RunTest start, then operation 1 starts it with
    // `flag` 1 for the environment's lists or 0 for the backup list; operation 0 fills `results`
    // with the results of kind `flag` as Test does.
    virtual void SetTestKind(int kind) = 0;
    virtual bool RunTest(int operation, int flag, std::list<SpeedTestResult>* results) = 0;

    // Forgets every stored result.
    virtual void ClearResults() = 0;
    void NotifyRegistered() { ClearResults(); }

    // Tuning: the time-out of one connect attempt (default 3000 ms) and the attempts per server
    // (default 3, at least 1). They apply to tests started afterwards.
    virtual void SetConnectTimeout(std::chrono::milliseconds timeout) = 0;
    virtual void SetAttempts(int attempts) = 0;

protected:
    ~IPingbench() = default;
};

// A new interface, owned by the caller until ReleasePingbenchInterface.
[[nodiscard]] IPingbench* GetPingbenchInterface();
// Shuts the interface down (when still running) and frees it; null is ignored.
void ReleasePingbenchInterface(IPingbench* pingbench);

// Owns an interface and releases it, for callers that keep one in a member.
struct PingbenchReleaser
{
    void operator()(IPingbench* pingbench) const { ReleasePingbenchInterface(pingbench); }
};
using PingbenchHandle = std::unique_ptr<IPingbench, PingbenchReleaser>;
