#pragma once
// The domain service's list and rewriting: the list (JSON) names reachable host names, host pairs
// for the trade and market servers and the version query, and an update entry. The domain taken is
// the first entry whose probe ("https://www." + entry) completes its transfer, whatever HTTP status
// it answers; a list that does not parse leaves the default list in force. URLs are rewritten from the configured
// source domain to the selected one. Every member is read and written under the object's lock, so worker threads and
// the UI thread may rewrite and select at the same time.

#include "login/VersionCheck.h"
#include "platform/core/CString.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::login {

struct DomainListContent
{
    std::optional<int> loopCount;
    std::vector<std::string> domains;
    std::string tradePair;    // "TDomainRP": source,replacement
    std::string marketPair;   // "MDomainRP"
    std::string updatePair;   // "UDomainRP"
    std::string source1;      // "Domainsrc1"
    std::string destination1; // "DomainDest1"
    std::optional<DomainUpdateEntry> update;
};

// Reads a list; nothing when the text is not a JSON object.
[[nodiscard]] std::optional<DomainListContent> ParseDomainList(std::string_view text);

// A "source,replacement" text split at its first ','; nothing when either part is empty.
[[nodiscard]] std::optional<std::pair<CString, CString>> SplitPair(const CString& text);

enum class DomainRunState : int
{
    Idle = 0,
    Running = 1,
    Answered = 2,
    NoListUrl = 3,
    ListFailed = 4,
    ListEmpty = 5,
    NoneAnswered = 6,
};

class DomainSelection final
{
public:
    // `defaultList` is used when the fetched list does not parse.
    DomainSelection(std::string listUrl, std::string defaultList, CString sourceDomain);

    // One run: fetch the list, parse it (the default when it does not parse), probe its entries and
    // select the first that answers 2xx. Runs on a worker; `timeout` bounds each request.
    DomainRunState Run(std::chrono::milliseconds timeout, std::stop_token stop = {});

    // The settings' domains: the domain in use until a list names one, and a second source domain
    // with its replacement. A blank text leaves its value as it was.
    void UseConfiguredDomains(const CString& selected, const CString& source1, const CString& destination1);
    // The source domain becomes the selected one; then the second source its replacement.
    [[nodiscard]] CString RewriteUrl(const CString& url) const;
    [[nodiscard]] CString RewriteTradeHost(const CString& host) const;
    [[nodiscard]] CString RewriteMarketHost(const CString& host) const;
    [[nodiscard]] CString RewriteUpdateUrl(const CString& url) const;
    [[nodiscard]] std::optional<std::pair<CString, CString>> TradePair() const;
    [[nodiscard]] std::optional<std::pair<CString, CString>> MarketPair() const;
    [[nodiscard]] CString SelectedDomain() const;
    void SetSelectedDomain(const CString& domain);
    [[nodiscard]] std::optional<DomainUpdateEntry> UpdateEntry() const;
    [[nodiscard]] DomainRunState State() const;
    [[nodiscard]] bool ShouldRun() const;
    // True once after a list brought the version query's pair (taken only while the first version
    // answer is still awaited): the version query starts again with it.
    [[nodiscard]] bool TakeUpdatePairArrival();

private:
    void Apply(const DomainListContent& content);

    const std::string m_listUrl;
    const std::string m_defaultList;

    mutable std::mutex m_mutex;
    CString m_source;
    CString m_selected;
    CString m_source1;
    CString m_destination1;
    std::optional<std::pair<CString, CString>> m_tradePair;
    std::optional<std::pair<CString, CString>> m_marketPair;
    std::optional<std::pair<CString, CString>> m_updatePair;
    bool m_versionPending = true; // no list has brought the version query's pair yet
    bool m_updatePairArrived = false;
    std::optional<DomainUpdateEntry> m_update;
    DomainRunState m_state = DomainRunState::Idle;
    int m_loopCount = 0;
    int m_remainingRuns = 1;
};

} // namespace pxr9::login
