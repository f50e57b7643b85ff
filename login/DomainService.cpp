/*
 * Reads the domain settings from the program's ini file and runs two kinds of background work: a
 * list run that picks the reachable domain, and a version query sent to a rewritten address. Both
 * report to a window by posted message, after which TakeVersionReply collects the version answer
 * from its file. The rewriting calls go straight to the shared DomainSelection, which does its own
 * locking. The login-window flag is guarded here by m_readyMutex and holds back the version query.
 */
#include "login/DomainService.h"

#include "foundation/ClientConfig.h"
#include "foundation/IniValue.h"
#include "foundation/RunLog.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Paths.h"

#include <filesystem>

namespace pxr9::login {
namespace {

constexpr const wchar_t* kSection = L"domain";
constexpr std::size_t kMaxVersionReplyBytes = 1u << 20; // the answer is a few hundred bytes

} // namespace

DomainServiceSettings DomainServiceSettings::FromConfig()
{
    const CString ini = GetAppDir() + L"config/qkclt.ini";
    DomainServiceSettings settings;
    settings.listUrl = foundation::ReadIniString(ini, kSection, L"list-url").ToUtf8();
    settings.sourceDomain = foundation::ReadIniString(ini, kSection, L"domain-src");
    settings.selectedDomain = foundation::ReadIniString(ini, kSection, L"domain-dec");
    settings.source1 = foundation::ReadIniString(ini, kSection, L"domain-src1");
    settings.destination1 = foundation::ReadIniString(ini, kSection, L"domain-dec1");
    settings.webIndexUrl = foundation::ReadIniString(ini, kSection, L"web-index");
    const std::string host = foundation::ReadIniString(ini, kSection, L"default-domain").ToUtf8();
    // The host is pasted into JSON text without escaping, so a quote or backslash would break the
    // string; such a host, like an empty one, leaves defaultList empty. Host "h1" gives
    // {"LoopDomainCount":-1,"listDomain":["h1"]}.
    if (!host.empty() && host.find_first_of("\"\\") == std::string::npos)
        settings.defaultList = R"({"LoopDomainCount":-1,"listDomain":[")" + host + R"("]})";
    return settings;
}

std::string VersionQueryUrl(const CString& base, const CString& companyId)
{
    return base.ToUtf8() + "/queryVersion?plat_type_key=pxtc2&company_id=" + companyId.ToUtf8();
}

CString VersionReplyFile()
{
    return GetAppDir() + L"config/MsgVersion.txt";
}

std::optional<std::string> TakeVersionReply(WPARAM outcome)
{
    const std::filesystem::path path(VersionReplyFile().ToUtf8());
    std::optional<std::string> reply;
    if (outcome == foundation::kHttpTaskSaved)
        reply = core::ReadFileBytes(VersionReplyFile(), kMaxVersionReplyBytes);
    // The file goes whatever the outcome was, so one answer is not taken twice; a removal that
    // fails is ignored and does not cost the caller the reply already read.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return reply;
}

DomainService& DomainService::GetInstance()
{
    static DomainService instance(DomainServiceSettings::FromConfig());
    return instance;
}

// The parameter has been moved from by the time m_selection is built, so its arguments come from
// m_settings; this relies on m_settings being declared first.
DomainService::DomainService(DomainServiceSettings settings)
    : m_settings(std::move(settings)), m_selection(m_settings.listUrl, m_settings.defaultList, m_settings.sourceDomain)
{
    m_selection.UseConfiguredDomains(m_settings.selectedDomain, m_settings.source1, m_settings.destination1);
}

DomainService::~DomainService()
{
    // Stop both workers before either is joined, so a waiting version query does not hold the list.
    m_listWorker.request_stop();
    // The members then go in reverse order of declaration: both jthreads join before the task, the
    // condition variable and the selection that their lambdas use are destroyed.
    m_versionWorker.request_stop();
}

CString DomainService::RewriteUrl(const CString& url) const
{
    return m_selection.RewriteUrl(url);
}

CString DomainService::GetPageUrl(int page) const
{
    return RewriteUrl(CClientConfig::GetInstance()->GetWebUrl(page));
}

void DomainService::StartRequest(HWND window)
{
    WriteRunLog(1, L"StartDomainCheck: start domain request");
    // Assigning the new jthread also asks an earlier one to stop and joins it, so the calling
    // thread may wait here for that run to return.
    m_listWorker = std::jthread([this, window](std::stop_token stop) {
        const DomainRunState state = m_selection.Run(m_settings.timeout, stop);
        const bool updatePair = m_selection.TakeUpdatePairArrival();
        if (!stop.stop_requested() && IsWindow(window))
            PostMessage(window, WM_DOMAIN_LIST_DONE, static_cast<WPARAM>(state), updatePair ? 1 : 0);
    });
}

void DomainService::StartVersionCheck(HWND window, const CString& newsUrl, const CString& companyId)
{
    // Built on the calling thread before the wait, so the query uses the selection as it stands
    // now; a domain chosen while the worker waits does not change this address.
    const CString url(VersionQueryUrl(RewriteUpdateUrl(RewriteUrl(newsUrl)), companyId).c_str());
    // The earlier worker ends before the next one starts, so only one of them uses the task.
    m_versionWorker = {};
    m_versionWorker = std::jthread([this, window, url](std::stop_token stop) {
        {
            std::unique_lock lock(m_readyMutex);
            // The wait ends when the window is up, when versionWait runs out or on a stop request.
            // Its result is not used: after a timeout the query goes ahead without the window. The
            // predicate also covers a window that came up before the wait began.
            m_readyChanged.wait_for(lock, stop, m_settings.versionWait, [this] { return m_loginWindowReady; });
        }
        if (stop.stop_requested() || !IsWindow(window))
            return;
        WriteRunLog(3, L"queryVersion sUrl=%s", url.GetString());
        // A reply file left by an earlier start is never taken for this query's answer.
        const CString file = VersionReplyFile();
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(file.ToUtf8()).parent_path(), ignored);
        std::filesystem::remove(std::filesystem::path(file.ToUtf8()), ignored);
        m_versionTask.SetLimits({m_settings.timeout, kMaxVersionReplyBytes});
        m_versionTask.StartGet(url, file, kVersionQueryKind, window);
    });
}

void DomainService::OnLoginWindowReady()
{
    {
        // Set under the mutex the waiting worker checks it under, so the notification cannot fall
        // between its check and its sleep. The flag stays true, so later queries do not wait.
        const std::lock_guard lock(m_readyMutex);
        m_loginWindowReady = true;
    }
    m_readyChanged.notify_all();
}

} // namespace pxr9::login
