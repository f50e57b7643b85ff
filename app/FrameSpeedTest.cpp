#include "app/FrameSpeedTest.h"

#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "login/DomainService.h"
#include "marketdata/State.h"

#include <algorithm>
#include <utility>

namespace pxr9::app {
namespace {

constexpr int kQuoteFeedKind = 1;
constexpr int kHistoryFeedKind = 2;
// RunTest's operations and flags.
constexpr int kOperationRead = 0;
constexpr int kOperationStart = 1;
constexpr int kEnvironmentLists = 1;
constexpr int kBackupList = 0;

} // namespace

void FrameSpeedTest::Start(int kind)
{
    if (m_pingbench == nullptr)
        return;
    ResetTestResults();
    m_pingbench->SetTestKind(kind);
    m_nLastTestKind = kind;
    const CConfig* config = CConfig::GetInstance();
    m_pingbench->SetEnvironment(config->IsDemo() ? 1 : 0);
    // The servers are measured under the host names the domain list gives them.
    const pxr9::login::DomainService& domain = pxr9::login::DomainService::GetInstance();
    if (const auto pair = domain.TradePair())
        m_pingbench->SetDomainPair(pair->first, pair->second);
    if (const auto pair = domain.MarketPair())
        m_pingbench->SetDomainPair2(pair->first, pair->second);
    // A backup test before leaves the interface on the backup list: this test is of the environment's.
    m_pingbench->SetBackupList(0);
    PrepareListOwner();
    std::list<SpeedTestResult> none;
    if (m_pingbench->RunTest(kOperationStart, kEnvironmentLists, &none))
        NoteStarted(kind);
}

void FrameSpeedTest::StartBackup(int kind, int list)
{
    if (m_pingbench == nullptr)
        return;
    ResetTestResults();
    m_pingbench->SetTestKind(kind);
    const bool backup = list == 1;
    m_pingbench->SetBackupList(backup ? 1 : 0);
    if (!backup)
        m_pingbench->SetEnvironment(CConfig::GetInstance()->IsDemo() ? 1 : 0);
    PrepareListOwner();
    std::list<SpeedTestResult> none;
    if (m_pingbench->RunTest(kOperationStart, backup ? kBackupList : kEnvironmentLists, &none))
        NoteStarted(kind);
}

void FrameSpeedTest::NoteStarted(int kind)
{
    if (kind == kPingbenchTradeServers || kind == kPingbenchMarketServers)
        m_running[static_cast<std::size_t>(kind)] = true;
}

void FrameSpeedTest::PrepareListOwner()
{
    const CConfig* config = CConfig::GetInstance();
    m_pingbench->SetCompanyId(config->GetCompanyId());
    // The account's own trade list is tested only while the login uses it.
    const bool ownList = config->m_nSessionValues[CConfig::kAccountServerListSession] != 0;
    m_pingbench->SetUserName(ownList ? config->GetUserName() : CString());
}

void FrameSpeedTest::ResetTestResults()
{
    m_nTestMsgCount = 0;
    m_vecServers.clear();
    m_running.fill(false);
    if (m_pingbench != nullptr)
        m_pingbench->ClearResults();
}

SpeedTestOutcome FrameSpeedTest::OnResult(int kind)
{
    if (kind != kPingbenchTradeServers && kind != kPingbenchMarketServers)
        return SpeedTestOutcome::Ignored;
    if (!std::exchange(m_running[static_cast<std::size_t>(kind)], false))
        return SpeedTestOutcome::Ignored;
    ++m_nTestMsgCount;
    std::list<SpeedTestResult> results;
    if (m_pingbench != nullptr)
        m_pingbench->RunTest(kOperationRead, kind, &results);
    WriteRunLog(3, L"OnPingbench lParam(%d) size(%d).", kind, static_cast<int>(results.size()));
    return kind == kPingbenchMarketServers ? OnMarketResult(results) : OnTradeResult(results);
}

SpeedTestOutcome FrameSpeedTest::OnMarketResult(const std::list<SpeedTestResult>& results)
{
    if (results.empty() && m_bSpeedRetry)
        return SpeedTestOutcome::RetryLater;
    std::vector<ServerTestRecord> unanswered;
    for (const SpeedTestResult& result : results) {
        const ServerTestRecord record{kQuoteFeedKind, result.host, result.port};
        if (result.status == 1) {
            m_vecServers.push_back(record);
        } else {
            unanswered.push_back(record);
            WriteRunLog(3, L"ERR: DataSource ip(%s) port(%d).", result.host.GetString(), static_cast<int>(result.port));
        }
    }
    // With no server answering, the feed still tries them all in the reported order.
    if (m_vecServers.empty())
        m_vecServers = std::move(unanswered);
    if (m_bSpeedRetry) {
        if (CState::GetInstance()->IsDataSourceConnected() || m_strMarketHost1.IsEmpty())
            return SpeedTestOutcome::RetryNotNeeded;
        return SpeedTestOutcome::ReconnectMarketFeed;
    }
    return results.empty() ? SpeedTestOutcome::NoMarketServer : SpeedTestOutcome::ConnectMarketFeed;
}

SpeedTestOutcome FrameSpeedTest::OnTradeResult(const std::list<SpeedTestResult>& results)
{
    CConfig* config = CConfig::GetInstance();
    // Silent servers are reported too (after the answering ones): only a server that answered is
    // taken, and a list without one counts as a list without servers.
    const auto answered =
        std::find_if(results.begin(), results.end(), [](const SpeedTestResult& result) { return result.status == 1; });
    if (answered != results.end()) {
        // The fastest server becomes the one the trade side connects to.
        config->m_nServerChosen = 1;
        config->m_strLastTradeHost = answered->host;
        config->m_nTradeServerPort = answered->port;
        return SpeedTestOutcome::TradeServerChosen;
    }
    int& backupInUse = config->m_nSessionValues[CConfig::kServerFileListSession];
    if (backupInUse != 0) {
        backupInUse = 0;
        return SpeedTestOutcome::BackupListExhausted;
    }
    config->m_nSessionValues[CConfig::kAccountServerListSession] = 0;
    return SpeedTestOutcome::OwnListDropped;
}

void FrameSpeedTest::NoteFeedHosts()
{
    for (const ServerTestRecord& server : m_vecServers)
        NoteFeedHost(server.kind, server.host);
}

void FrameSpeedTest::NoteFeedHosts(const FeedServerList& servers)
{
    for (const FeedServerEntry& server : servers.servers)
        NoteFeedHost(server.nKind, CString(server.strHost.c_str()));
}

void FrameSpeedTest::NoteFeedHost(int kind, const CString& host)
{
    // The feed's list keeps no host that long (its entry stays empty), so none is noted.
    if (host.IsEmpty() || static_cast<std::size_t>(host.GetLength()) >= FeedServerList::kMaxHostLength)
        return;
    if (kind == kQuoteFeedKind)
        m_strMarketHost1 = host;
    else if (kind == kHistoryFeedKind)
        m_strMarketHost2 = host;
}

} // namespace pxr9::app
