/*
 * Downloads the domain list, picks the first listed host that can be reached and rewrites the
 * program's addresses to match. Run does the slow work on its caller's thread: it fetches and
 * parses the list, stores its contents through Apply, then probes the hosts in order. The
 * rewriting methods and getters read what Run has stored so far, and may be called while it is
 * still working. They share one lock, which is held for short reads and writes but not during a
 * transfer.
 */
#include "login/DomainList.h"

#include "foundation/JsonParse.h"
#include "foundation/RunLog.h"
#include "foundation/WebCall.h"

#include <json/value.h>

#include <utility>

namespace pxr9::login {
namespace {

// A missing key and a value of another type both give an empty text; a number is not converted.
std::string StringOf(const Json::Value& object, const char* key)
{
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

// Without a pair the text comes back unchanged, so hosts keep their original form until a list has
// brought one.
CString Replace(CString text, const std::optional<std::pair<CString, CString>>& pair)
{
    if (pair)
        text.Replace(pair->first, pair->second);
    return text;
}

} // namespace

// Only text that is not a JSON object fails. Fields of the wrong type are left empty, and unusable
// hosts are skipped: ["a", "", 5] yields the single host "a".
std::optional<DomainListContent> ParseDomainList(std::string_view text)
{
    Json::Value root;
    if (!ParseJson(text, root) || !root.isObject())
        return std::nullopt;
    DomainListContent content;
    // Left unset when missing, which lets Apply tell "no count given" from a count of 0.
    if (root["LoopDomainCount"].isInt())
        content.loopCount = root["LoopDomainCount"].asInt();
    content.marketPair = StringOf(root, "MDomainRP");
    content.tradePair = StringOf(root, "TDomainRP");
    content.updatePair = StringOf(root, "UDomainRP");
    content.source1 = StringOf(root, "Domainsrc1");
    content.destination1 = StringOf(root, "DomainDest1");
    if (root["listDomain"].isArray()) {
        for (const Json::Value& entry : root["listDomain"]) {
            if (entry.isString() && !entry.asString().empty())
                content.domains.push_back(entry.asString());
        }
    }
    const Json::Value& update = root["update"];
    if (update.isObject())
        content.update =
            DomainUpdateEntry{CString(StringOf(update, "version").c_str()), CString(StringOf(update, "url").c_str())};
    return content;
}

// Splits at the first comma without trimming: "a,b" gives a and b, "a,b,c" gives a and "b,c". Text
// with no comma or an empty side gives nothing, so a pair never has an empty search text or
// replacement.
std::optional<std::pair<CString, CString>> SplitPair(const CString& text)
{
    const std::wstring_view whole = text.GetString();
    const std::size_t comma = whole.find(L',');
    if (comma == std::wstring_view::npos || comma == 0 || comma + 1 == whole.size())
        return std::nullopt;
    // A part of a view has no terminating null of its own, so each half is copied into a string
    // before c_str() is used.
    return std::pair{CString(std::wstring(whole.substr(0, comma)).c_str()),
                     CString(std::wstring(whole.substr(comma + 1)).c_str())};
}

DomainSelection::DomainSelection(std::string listUrl, std::string defaultList, CString sourceDomain)
    : m_listUrl(std::move(listUrl)), m_defaultList(std::move(defaultList)), m_source(std::move(sourceDomain))
{
}

DomainRunState DomainSelection::Run(std::chrono::milliseconds timeout, std::stop_token stop)
{
    // Takes the lock itself, so it must be called with the lock released.
    const auto finish = [this](DomainRunState state) {
        const std::lock_guard lock(m_mutex);
        m_state = state;
        return state;
    };
    {
        const std::lock_guard lock(m_mutex);
        m_state = DomainRunState::Running;
    }
    // A run without a list address uses up no run: the periodic runs keep trying.
    if (m_listUrl.empty()) {
        WriteRunLog(1, L"[domain]  request url is EMPTY");
        return finish(DomainRunState::NoListUrl);
    }
    {
        const std::lock_guard lock(m_mutex);
        // Stops at 0 and leaves the endless count of -1 untouched.
        if (m_remainingRuns > 0)
            --m_remainingRuns;
    }
    foundation::WebCallOptions options;
    options.timeout = timeout;
    options.stop = stop;
    const foundation::WebCallResult list = foundation::WebCall(m_listUrl, options);
    // A failed transfer ends the run before Apply, so the earlier domain, pairs and count stay in
    // force and the default list is not tried.
    if (!list.Ok()) {
        WriteRunLog(1, L"[domain] post url error. code=%d", list.FailureCode());
        return finish(DomainRunState::ListFailed);
    }
    // The list actually fetched is used; the default list only when it does not parse.
    std::optional<DomainListContent> content = ParseDomainList(list.body);
    if (!content)
        content = ParseDomainList(m_defaultList);
    // A list without hosts still brings its pairs, loop count and update entry.
    if (content)
        Apply(*content);
    if (!content || content->domains.empty()) {
        WriteRunLog(1, L"[domain] parse domain list is empty");
        return finish(DomainRunState::ListEmpty);
    }
    // Hosts are probed one after another, so the order of the list decides, not the speed of the
    // answer. A stop request ends the loop before the next probe.
    for (std::size_t i = 0; i < content->domains.size() && !stop.stop_requested(); ++i) {
        const std::string probe = "https://www." + content->domains[i] + "/";
        const foundation::WebCallResult answer = foundation::WebCall(probe, options);
        WriteRunLog(1, L"[domain] [%d/%d] host=%S, ret=%d", static_cast<int>(i),
                    static_cast<int>(content->domains.size()), probe.c_str(), answer.FailureCode());
        // A domain whose transfer completed is reachable, whatever status its page answers.
        if (answer.transport == 0) {
            SetSelectedDomain(CString(content->domains[i].c_str()));
            return finish(DomainRunState::Answered);
        }
    }
    // Also reached after a stop request. The selected domain is then still the first entry, which
    // Apply set.
    WriteRunLog(1, L"[domain] dest is null");
    return finish(DomainRunState::NoneAnswered);
}

// Everything changes under one lock, so readers never see half a list. Values the list lacks keep
// their earlier state.
void DomainSelection::Apply(const DomainListContent& content)
{
    const std::lock_guard lock(m_mutex);
    if (content.loopCount) {
        m_loopCount = *content.loopCount;
        // Each list with a count starts the countdown anew: with a count of 3, the next run lowers
        // it to 2 and its list sets it back to 3. It only falls across runs that bring no count.
        m_remainingRuns = *content.loopCount;
    }
    // Until a probe answers, the first entry is the selected domain.
    if (!content.domains.empty())
        m_selected = CString(content.domains.front().c_str());
    if (const auto pair = SplitPair(CString(content.tradePair.c_str())))
        m_tradePair = pair;
    if (const auto pair = SplitPair(CString(content.marketPair.c_str())))
        m_marketPair = pair;
    // The update pair is accepted only while m_versionPending is set; clearing the flag here keeps
    // that pair, whatever later lists say. The arrival mark stays until TakeUpdatePairArrival
    // collects it.
    if (const auto pair = SplitPair(CString(content.updatePair.c_str())); pair && m_versionPending) {
        m_updatePair = pair;
        m_versionPending = false;
        m_updatePairArrived = true;
    }
    if (content.update)
        m_update = content.update;
}

// A blank setting, spaces included, keeps the current value. Trimming serves the test only; the
// text is stored as given.
void DomainSelection::UseConfiguredDomains(const CString& selected, const CString& source1, const CString& destination1)
{
    const auto isBlank = [](const CString& text) {
        CString trimmed = text;
        trimmed.Trim();
        return trimmed.IsEmpty();
    };
    const std::lock_guard lock(m_mutex);
    if (!isBlank(selected))
        m_selected = selected;
    if (!isBlank(source1))
        m_source1 = source1;
    if (!isBlank(destination1))
        m_destination1 = destination1;
}

// Two replacements in a fixed order, the second working on the result of the first. Each needs
// both of its texts, as an empty replacement would cut the domain out of the address.
CString DomainSelection::RewriteUrl(const CString& url) const
{
    const std::lock_guard lock(m_mutex);
    CString rewritten = url;
    if (!m_selected.IsEmpty() && !m_source.IsEmpty())
        rewritten.Replace(m_source, m_selected);
    if (!m_destination1.IsEmpty() && !m_source1.IsEmpty())
        rewritten.Replace(m_source1, m_destination1);
    return rewritten;
}

CString DomainSelection::RewriteTradeHost(const CString& host) const
{
    const std::lock_guard lock(m_mutex);
    return Replace(host, m_tradePair);
}

CString DomainSelection::RewriteMarketHost(const CString& host) const
{
    const std::lock_guard lock(m_mutex);
    return Replace(host, m_marketPair);
}

CString DomainSelection::RewriteUpdateUrl(const CString& url) const
{
    const std::lock_guard lock(m_mutex);
    return Replace(url, m_updatePair);
}

CString DomainSelection::SelectedDomain() const
{
    const std::lock_guard lock(m_mutex);
    return m_selected;
}

void DomainSelection::SetSelectedDomain(const CString& domain)
{
    const std::lock_guard lock(m_mutex);
    m_selected = domain;
}

// Holds the entry of the latest list that had one; nothing before that.
std::optional<DomainUpdateEntry> DomainSelection::UpdateEntry() const
{
    const std::lock_guard lock(m_mutex);
    return m_update;
}

DomainRunState DomainSelection::State() const
{
    const std::lock_guard lock(m_mutex);
    return m_state;
}

std::optional<std::pair<CString, CString>> DomainSelection::TradePair() const
{
    const std::lock_guard lock(m_mutex);
    return m_tradePair;
}

std::optional<std::pair<CString, CString>> DomainSelection::MarketPair() const
{
    const std::lock_guard lock(m_mutex);
    return m_marketPair;
}

// Reads and clears the mark under one lock, so an arrival is reported to one caller only.
bool DomainSelection::TakeUpdatePairArrival()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_updatePairArrived, false);
}

// A loop count of -1 means runs without end. Otherwise runs must remain: with 2 left and two
// failed downloads the count goes 2, 1, 0 and the periodic runs cease.
bool DomainSelection::ShouldRun() const
{
    const std::lock_guard lock(m_mutex);
    return m_loopCount == -1 || m_remainingRuns > 0;
}

} // namespace pxr9::login
