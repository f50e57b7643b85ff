/*
 * Runs speed tests for a window and keeps the last finished results of each kind. Starting a test
 * copies the settings and asks the list reader on the caller's thread, then posts the work to the
 * io thread, which alone touches the table of running rounds. A finished round is sorted, stored
 * under the results mutex and announced with a posted message, after which the window reads a
 * copy. Init has to come before the first start, and the setters belong to the same thread as the
 * calls that start tests.
 */
#include "outside/pingbench/Pingbench.h"

#include "outside/pingbench/ServerLists.h"
#include "outside/pingbench/SpeedTestRound.h"
#include "platform/core/Messages.h"
#include "platform/net/IoThread.h"

#include <asio/post.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace pxr9::pingbench {
namespace {

// Answered servers first, fastest first; the rest keep their list order.
void OrderBySpeed(std::vector<SpeedTestResult>& results)
{
    std::stable_sort(results.begin(), results.end(), [](const SpeedTestResult& a, const SpeedTestResult& b) {
        if (a.status != b.status) {
            return a.status == 1;
        }
        // Two unanswered servers compare false both ways, so they count as equal and the stable
        // sort keeps their list order. For example, 40 ms, no answer A, 12 ms, no answer B becomes
        // 12, 40, A, B.
        return a.status == 1 && a.delay < b.delay;
    });
}

class Pingbench final : public IPingbench
{
public:
    ~Pingbench() { Shutdown(); }

    void Init() override
    {
        // A repeated Init keeps the running thread and its tests; after Shutdown it makes a new
        // one.
        if (!m_io) {
            m_io = std::make_unique<net::IoThread>("pingbench");
        }
    }

    void Shutdown() override
    {
        if (!m_io) {
            return;
        }
        m_io->Stop();
        m_io.reset();
        m_rounds.clear(); // the io thread is gone: nothing else touches them
    }

    void SetServerListReader(ServerListReader reader) override { m_readServers = std::move(reader); }
    void SetServerInUseReader(ServerInUseReader reader) override { m_readServerInUse = std::move(reader); }
    void SetResultWindow(HWND hWnd, UINT message) override
    {
        m_resultWindow = hWnd;
        m_resultMessage = message;
    }
    void SetDemo(int demo) override { m_query.demo = demo != 0; }
    // Exactly 1 selects the backup list; 0 or another value such as 2 selects the environment's
    // lists.
    void SetMode(int mode) override { m_query.backup = mode == 1; }
    void SetOwnListUser(const CString& user) override { m_query.ownListUser = user; }
    void SetCompanyId(const CString& companyId) override { m_query.companyId = companyId; }
    void SetDomainPair(const CString& from, const CString& to) override { m_query.tradeRewrite = {from, to}; }
    void SetDomainPair2(const CString& from, const CString& to) override { m_query.marketRewrite = {from, to}; }
    void SetOption(int /*option*/) override {}
    void SetTestKind(int kind) override { m_testKind = kind; }
    void SetConnectTimeout(std::chrono::milliseconds timeout) override { m_probe.timeout = timeout; }
    void SetAttempts(int attempts) override { m_probe.attempts = std::max(attempts, 1); }

    bool Test(int action, int kind, std::list<SpeedTestResult>* results) override
    {
        switch (action) {
        case 1:
            return StartTest(kind, m_query.backup);
        case 0:
            return ReadResults(kind, results);
        default:
            return false;
        }
    }

    // The flag changes meaning with the operation: for a start, 0 asks for the backup list; for a
    // read, it is the kind. A backup mode set earlier wins, so flag 1 after SetMode(1) still tests
    // the backup list.
    bool RunTest(int operation, int flag, std::list<SpeedTestResult>* results) override
    {
        switch (operation) {
        case 1:
            return StartTest(m_testKind, flag == 0 || m_query.backup);
        case 0:
            return ReadResults(flag, results);
        default:
            return false;
        }
    }

    void ClearResults() override
    {
        // A test that is still running is not cancelled here and stores its results later as
        // usual.
        const std::lock_guard lock(m_resultsMutex);
        m_results.clear();
    }

private:
    bool StartTest(int kind, bool backup)
    {
        if (!m_io || (kind != kPingbenchTradeServers && kind != kPingbenchMarketServers)) {
            return false;
        }
        // The query is changed in a copy, so the backup choice of one RunTest does not stick to
        // the settings.
        ServerListQuery query = m_query;
        query.kind = kind;
        query.backup = backup;
        std::vector<ServerAddress> servers = m_readServers ? m_readServers(query) : std::vector<ServerAddress>();
        // Window and message are copied on the calling thread, because the io thread must not read
        // the settings. A later SetResultWindow therefore does not redirect a test already
        // started.
        const HWND window = m_resultWindow;
        const UINT message = m_resultMessage;
        asio::post(m_io->Context(), [this, kind, servers = std::move(servers), settings = m_probe, window, message] {
            if (auto running = m_rounds.find(kind); running != m_rounds.end()) {
                // Cancelling drops the old round's callback, which would otherwise store stale
                // results and erase the new round's entry under the same kind.
                running->second->Cancel();
            }
            m_rounds[kind] = SpeedTestRound::Start(m_io->Context(), servers, settings,
                                                   [this, kind, window, message](std::vector<SpeedTestResult> results) {
                                                       // Results are stored before the message is posted,
                                                       // so a window that reads on its arrival finds them.
                                                       StoreResults(kind, std::move(results));
                                                       m_rounds.erase(kind);
                                                       ::PostMessage(window, message, 0, kind);
                                                   });
        });
        return true;
    }

    // Runs on the io thread.
    void StoreResults(int kind, std::vector<SpeedTestResult> results)
    {
        // Sorting happens before the lock is taken, so a reader waits for no more than the move.
        OrderBySpeed(results);
        const std::lock_guard lock(m_resultsMutex);
        m_results[kind] = std::move(results);
    }

    bool ReadResults(int kind, std::list<SpeedTestResult>* results) const
    {
        if (results == nullptr) {
            return false;
        }
        // Marks the start of what this call appends. When the kind has no stored results it stays
        // at the end, so the loop below leaves the caller's earlier entries alone.
        auto read = results->end();
        {
            const std::lock_guard lock(m_resultsMutex);
            if (const auto found = m_results.find(kind); found != m_results.end()) {
                read = results->insert(results->end(), found->second.begin(), found->second.end());
            }
        }
        // Asked outside the lock: the answer may wait for the connection's own thread.
        const std::optional<ServerAddress> inUse = m_readServerInUse ? m_readServerInUse(kind) : std::nullopt;
        for (auto result = read; result != results->end(); ++result) {
            // The mark goes into the caller's copies, so each read follows the present answer and
            // the stored results stay unmarked.
            result->current = inUse && result->host == inUse->host && result->port == inUse->port ? 1 : 0;
        }
        return true;
    }

    // Settings: UI thread only.
    HWND m_resultWindow = nullptr;
    UINT m_resultMessage = 0;
    ServerListReader m_readServers;
    ServerInUseReader m_readServerInUse;
    ServerListQuery m_query;
    int m_testKind = kPingbenchTradeServers;
    ProbeSettings m_probe;

    std::unique_ptr<net::IoThread> m_io;
    std::map<int, std::shared_ptr<SpeedTestRound>> m_rounds; // running test by kind; io thread only

    mutable std::mutex m_resultsMutex;
    std::map<int, std::vector<SpeedTestResult>> m_results; // last finished test by kind
};

} // namespace
} // namespace pxr9::pingbench

IPingbench* GetPingbenchInterface()
{
    return new pxr9::pingbench::Pingbench();
}

void ReleasePingbenchInterface(IPingbench* pingbench)
{
    // The interface's destructor is protected and not virtual, so the delete has to go through the
    // concrete class.
    delete static_cast<pxr9::pingbench::Pingbench*>(pingbench);
}
