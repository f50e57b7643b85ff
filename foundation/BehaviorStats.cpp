/*
 * Turns each usage event into one URL-encoded query and sends it on a worker thread of its own.
 * The constructor reads the host and the values that stay the same for the whole run; ReportEvent
 * adds the session figures, taken from the link or from the copy that KeepSessionFigures made.
 * Transfers are held in m_reports, and each new event first removes those that have finished.
 * KeepSessionFigures has to run while the link can still answer, because later events use the copy
 * and no longer ask it.
 */
#include "foundation/BehaviorStats.h"

#include "foundation/BehaviorStatsLink.h"
#include "foundation/MachineGuid.h"
#include "foundation/Md5.h"
#include "foundation/PostJson.h"
#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Thread.h"

#include <atomic>
#include <cstdio>

using pxr9::core::ReadProfileInt;
using pxr9::core::ReadProfileString;

// One transfer. Members are destroyed in reverse order, so the thread is joined before the flag it
// sets goes away; keep the thread last.
struct CBehaviorStats::Report
{
    std::atomic<bool> finished{false};
    pxr9::core::WorkerThread thread;
};

namespace {

std::string Encoded(const std::string& utf8)
{
    std::string encoded;
    UrlEncodeUtf8(CString(utf8), encoded);
    return encoded;
}

// Appends "&name=value" (no '&' before the first pair) with the value URL-encoded.
void AppendPair(std::string& query, const char* name, const std::string& value)
{
    if (!query.empty())
        query += '&';
    query += name;
    query += '=';
    query += Encoded(value);
}

} // namespace

CBehaviorStats& CBehaviorStats::GetInstance()
{
    static CBehaviorStats instance;
    return instance;
}

CBehaviorStats::CBehaviorStats()
{
    const CString configDir = GetAppDir() + L"config/";
    const CString clientIni = configDir + L"qkclt.ini";
    m_host = CStringToAnsi(ReadProfileString(clientIni, L"risk", L"host"));
    m_deviceId = GetMachineGuid();
    // An empty setting leaves the default of the member in place: "default" for the channel, "9"
    // for the business platform.
    if (const CString channel = ReadProfileString(configDir + L"custom.ini", L"packet", L"channel"); !channel.IsEmpty())
        m_channel = channel.ToUtf8();
    if (const CString platform = ReadProfileString(clientIni, L"risk", L"BusinessPlatform"); !platform.IsEmpty())
        m_businessPlatform = platform.ToUtf8();
    const CString versionIni = configDir + L"qksvr.ini";
    char version[64];
    std::snprintf(version, sizeof version, "%d.%d.%d", ReadProfileInt(versionIni, L"Version", L"Major", 1),
                  ReadProfileInt(versionIni, L"Version", L"Minor", 1),
                  ReadProfileInt(versionIni, L"Version", L"ThirdVer", 1));
    m_platformVersion = version;
}

CBehaviorStats::~CBehaviorStats() = default; // each Report's WorkerThread stops and joins its transfer

void CBehaviorStats::ReportEvent(const std::string& category, const std::string& action, const std::string& value,
                                 const std::string& label)
{
    if (m_host.empty())
        return;
    // The identifier may have been missing at construction, so each event asks again until there
    // is one.
    if (m_deviceId.empty())
        m_deviceId = GetMachineGuid();
    if (m_deviceId.empty())
        return;

    const bool isStart = category == pxr9::foundation::stats::kMain && action == pxr9::foundation::stats::kStart;
    const SessionFigures figures = FiguresOf(isStart);
    const std::string& userType = figures.userType;
    const std::string& account = figures.account;
    char resolution[32];
    std::snprintf(resolution, sizeof resolution, "%d*%d", figures.width, figures.height);

    std::string query;
    AppendPair(query, "logType", m_logType);
    AppendPair(query, "deviceId", m_deviceId);
    AppendPair(query, "deviceType", m_deviceType);
    AppendPair(query, "userType", userType);
    AppendPair(query, "platformType", m_platformType);
    AppendPair(query, "platformName", m_platformName);
    AppendPair(query, "accountType", "1");
    AppendPair(query, "account", account);
    AppendPair(query, "channel", m_channel);
    AppendPair(query, "businessPlatform", m_businessPlatform);
    AppendPair(query, "platformVersion", m_platformVersion);
    AppendPair(query, "deviceResolution", resolution);
    AppendPair(query, "eventCategory", category);
    AppendPair(query, "eventAction", action);
    AppendPair(query, "eventValue", value);
    AppendPair(query, "eventLabel", label);
    AppendPair(query, "AccountSessionID", m_accountSessionDigest);

    JoinFinishedReports();
    auto report = std::make_unique<Report>();
    // The worker marks its report through this raw pointer. It stays valid when the unique_ptr
    // moves into the list, because the Report itself keeps its heap address.
    Report* const running = report.get();
    // The query is captured by copy since it outlives this call. The captured `this` stays usable
    // because m_reports is the last member and so is destroyed, with its threads joined, before
    // the strings that Send reads.
    report->thread.Start(
        [this, query, running](std::stop_token stop) {
            Send(query, stop);
            running->finished = true;
        },
        "usage-event");
    m_reports.push_back(std::move(report));
}

CBehaviorStats::SessionFigures CBehaviorStats::FiguresOf(bool startEvent) const
{
    // Kept figures win even for a start event, which would otherwise carry user type 1 and no
    // account.
    if (m_keptFigures)
        return *m_keptFigures;
    SessionFigures figures;
    if (m_link == nullptr)
        return figures;
    if (!startEvent) {
        figures.userType = m_link->IsDemoEnvironment() ? "2" : "3";
        figures.account = m_link->GetLoginAccount().ToUtf8();
    }
    figures.width = m_link->GetWorkAreaWidth();
    figures.height = m_link->GetWorkAreaHeight();
    return figures;
}

void CBehaviorStats::KeepSessionFigures()
{
    // Once figures are kept, FiguresOf returns them, so a second call changes nothing.
    if (m_link != nullptr)
        m_keptFigures = FiguresOf(false);
}

void CBehaviorStats::SetAccountSession(const std::string& session)
{
    char digest[kMd5HexBufferSize];
    Md5Hex(session.data(), session.size(), digest);
    m_accountSessionDigest = digest;
}

// Runs on the worker thread and reads only m_host of the members, which nothing writes after
// construction.
void CBehaviorStats::Send(const std::string& query, std::stop_token stop) const
{
    const std::string url = m_host + "?" + query;
    std::string reply;
    int replyLength = 0;
    const int result = PostJson(nullptr, url.c_str(), nullptr, reply, replyLength, 0, 1, stop);
    // A transfer aborted because the program is closing is no network failure (and the run log
    // may already be gone).
    if (result != 0 && !stop.stop_requested())
        WriteRunLog(1, L"CBehaviorStats curl error(%d)", result);
}

void CBehaviorStats::WaitForReportsForTesting()
{
    // Joining first lets the transfers complete; clearing the list alone would stop those still
    // running.
    for (const auto& report : m_reports)
        report->thread.Join();
    m_reports.clear();
}

void CBehaviorStats::JoinFinishedReports()
{
    // Erasing a report joins its thread, so only those with the flag set go; a running one would
    // hold up the caller.
    std::erase_if(m_reports, [](const std::unique_ptr<Report>& report) { return report->finished.load(); });
}
