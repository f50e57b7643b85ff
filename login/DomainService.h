#pragma once
// DomainService: the terminal's one domain service. It reads [domain] of the program's
// config/qkclt.ini, rewrites every configured web address from the source domain to the reachable
// one (DomainSelection, thread-safe), runs the domain list on a worker and asks the message service
// through its download task which client version the broker offers. Workers reach the UI thread
// only by messages posted to the window the caller names (the hidden update window); the destructor
// stops and joins them. The version query waits on a worker until the login window is up (at most
// `versionWait`), so the question about an update never comes before the terminal shows its first
// window; the answer lands in config/MsgVersion.txt (TakeVersionReply) and the window is told with
// WM_DOWNLOAD_DONE, param kVersionQueryKind.

#include "foundation/DomainServiceLink.h"
#include "foundation/HttpTask.h"
#include "login/DomainList.h"
#include "platform/core/Messages.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace pxr9::login {

// Posted to the update window when a list run ends (wParam the DomainRunState, lParam 1 when the
// list brought the version query's pair, else 0).
inline constexpr UINT WM_DOMAIN_LIST_DONE = WM_USER + 1796;
// The version query's request code on the download task.
inline constexpr int kVersionQueryKind = 102;

struct DomainServiceSettings
{
    std::string listUrl;     // [domain] list-url
    std::string defaultList; // the list in force when the fetched one does not parse
    CString sourceDomain;    // domain-src: the domain every configured address is written with
    CString selectedDomain;  // domain-dec: the domain in use until a list names one
    CString source1;         // domain-src1
    CString destination1;    // domain-dec1
    CString webIndexUrl;     // web-index
    std::chrono::milliseconds timeout{15000};
    std::chrono::milliseconds versionWait{3000};

    // From [domain] of config/qkclt.ini beside the program. The default list names the one host of
    // "default-domain" (a deployment value) and keeps the runs going.
    [[nodiscard]] static DomainServiceSettings FromConfig();
};

// "<base>/queryVersion?plat_type_key=pxtc2&company_id=<id>"; the base and the id as they are.
[[nodiscard]] std::string VersionQueryUrl(const CString& base, const CString& companyId);
// The version query's reply file, config/MsgVersion.txt under the program folder.
[[nodiscard]] CString VersionReplyFile();
// The answer of a completed version query (wParam of its completion message), read from its reply
// file, which is deleted; nothing when the query failed or the file is missing or too large.
[[nodiscard]] std::optional<std::string> TakeVersionReply(WPARAM outcome);

class DomainService final : public foundation::IDomainServiceLink
{
public:
    // The program's instance, made from the configuration on first use.
    [[nodiscard]] static DomainService& GetInstance();

    explicit DomainService(DomainServiceSettings settings);
    ~DomainService();
    DomainService(const DomainService&) = delete;
    DomainService& operator=(const DomainService&) = delete;

    [[nodiscard]] CString RewriteUrl(const CString& url) const override;
    [[nodiscard]] CString GetPageUrl(int page) const override;
    [[nodiscard]] CString RewriteTradeHost(const CString& host) const override
    {
        return m_selection.RewriteTradeHost(host);
    }
    [[nodiscard]] CString RewriteMarketHost(const CString& host) const override
    {
        return m_selection.RewriteMarketHost(host);
    }
    // The list's replacement pairs of the trade and market server hosts (source, replacement).
    [[nodiscard]] std::optional<std::pair<CString, CString>> TradePair() const { return m_selection.TradePair(); }
    [[nodiscard]] std::optional<std::pair<CString, CString>> MarketPair() const { return m_selection.MarketPair(); }
    [[nodiscard]] CString RewriteUpdateUrl(const CString& url) const { return m_selection.RewriteUpdateUrl(url); }
    [[nodiscard]] CString GetWebIndexUrl() const { return RewriteUrl(m_settings.webIndexUrl); }
    [[nodiscard]] CString SelectedDomain() const { return m_selection.SelectedDomain(); }
    [[nodiscard]] std::optional<DomainUpdateEntry> UpdateEntry() const { return m_selection.UpdateEntry(); }
    [[nodiscard]] DomainRunState State() const { return m_selection.State(); }
    // The periodic runs go on while the list asks for more (a loop count of -1 or runs left).
    [[nodiscard]] bool ShouldRun() const { return m_selection.ShouldRun(); }

    // One list run on a worker (an earlier run still going is stopped first).
    void StartRequest(HWND window);
    // The version query through the download task, started from a worker once the login window is
    // up: the message-service address is rewritten to the selected domain, then by the list's update
    // pair. A new query supersedes a running one.
    void StartVersionCheck(HWND window, const CString& newsUrl, const CString& companyId);
    // The login window is up: a waiting version query goes ahead.
    void OnLoginWindowReady();

private:
    const DomainServiceSettings m_settings;
    DomainSelection m_selection;
    std::mutex m_readyMutex;
    std::condition_variable_any m_readyChanged;
    bool m_loginWindowReady = false;
    CHttpTask m_versionTask; // used by one version worker at a time; outlives them
    std::jthread m_listWorker;
    std::jthread m_versionWorker;
};

} // namespace pxr9::login
