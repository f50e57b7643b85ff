/*
 * Carries a login session over to the report and customer-centre pages in the browser. Registering
 * trades a live session id for a short-lived token; opening the report uses that token up, sets a
 * cookie for a report grant and redirects to the page the service address names; the pages then
 * look the account up by that cookie. Tokens and report grants sit in two maps under one mutex,
 * and both kinds fall away once their login session ends. The news pages are served here too,
 * without any session.
 */
#include "sim/lib/WebSignOnRoutes.h"

#include "sim/lib/SimLog.h"
#include "sim/lib/WebDemoPages.h"
#include "sim/lib/WebPageFiles.h"
#include "sim/lib/WebPageMark.h"
#include "sim/lib/WebReportRoutes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

namespace pxr9::sim {
namespace {

constexpr const char* kReportCookie = "pxr9report";
constexpr const char* kTradeRecordPath = "/report/tradeRecord.do";
constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kRecordDays = 7;

const char* StepName(SignOnStep step)
{
    switch (step) {
    case SignOnStep::Registered:
        return "registered";
    case SignOnStep::ReportOpened:
        return "report opened";
    case SignOnStep::TradeRecordShown:
        return "trade record shown";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new step lacks its name.
    return "";
}

// Form values of a body, whatever content type the client named.
httplib::Params BodyParams(const httplib::Request& request)
{
    // Starts from the values httplib has already parsed. A body sent as a form may thus be parsed
    // twice, which does no harm because Value takes a single entry.
    httplib::Params params = request.params;
    httplib::detail::parse_query_text(request.body, params);
    return params;
}

std::string Value(const httplib::Params& params, const std::string& name)
{
    // Callers cannot tell a missing name from an empty value; both come back as an empty string.
    const auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

// The page with each "{{key}}" of the template replaced by its value, in one pass over the
// template: a value is written as it stands and never searched again, so a value that holds a
// placeholder ("{{rows}}" in a time zone) cannot make the page grow by the size of another value.
std::string FillTemplate(std::string_view page, const std::map<std::string_view, std::string>& values)
{
    std::string filled;
    filled.reserve(page.size());
    // "from" marks the first template character not yet copied; all text before it is already in
    // "filled".
    std::size_t from = 0;
    for (std::size_t open = page.find("{{"); open != std::string_view::npos; open = page.find("{{", from)) {
        const std::size_t close = page.find("}}", open + 2);
        // An opening without a closing is plain text, and the append after the loop copies it with
        // the rest.
        if (close == std::string_view::npos)
            break;
        const auto value = values.find(page.substr(open + 2, close - open - 2));
        if (value == values.end()) {
            // An unknown key keeps its braces, and the search resumes right behind them, so a
            // placeholder further in is still found: in "{{a {{lang}}" the key "a {{lang" is
            // unknown, "{{" is copied, and the next search finds "{{lang}}".
            filled.append(page.substr(from, open + 2 - from));
            from = open + 2;
            continue;
        }
        filled.append(page.substr(from, open - from));
        filled += value->second;
        from = close + 2;
    }
    filled.append(page.substr(from));
    return filled;
}

// The customer centre's pages a portal sign-on opens (the service address's path, which the
// terminal follows with the client settings' page, a query), and the demo page each shows.
struct CustomerPage
{
    std::string_view path;
    std::string_view demoPage;
};

// Both the mounted routes and the accepted service addresses come from this table, so a page added
// here gets its route and can be a sign-on's target.
constexpr std::array<CustomerPage, 6> kCustomerPages{{
    {"/report/index.do", "customer-centre"},
    {"/report/fundDepositOnline.do", "deposit"},
    {"/report/fundDrawings.do", "withdraw"},
    {"/report/updatePassWord.do", "change-password"},
    {"/report/personaInfo.do", "change-profile"},
    {"/report/recommendActivity.do", "referral"},
}};

// The page the report session moves on to: the trade record with the service address's query, or
// a customer-centre page in the language the service address's query names (else the sign-on's).
struct ReportTarget
{
    std::string path;
    // Either empty or starting with its '?', so the redirect can simply join it to the path.
    std::string query;
};

// The customer-centre page's language, as a portal page reads it: the "lang" value of the service
// address's own query when it names a language the pages have, else the sign-on's language.
std::string CustomerPageLanguage(std::string_view query, const std::string& signOnLang)
{
    httplib::Params params;
    // The query still has its '?', which must go or it would become part of the first name.
    if (!query.empty())
        httplib::detail::parse_query_text(std::string(query.substr(1)), params);
    const std::string named = Value(params, "lang");
    for (const std::string_view known : {"zh-CN", "zh-TW", "en"})
        if (named == known)
            return named;
    // The sign-on spells its language with an underscore, the pages with a hyphen. Only "zh_TW"
    // gives traditional Chinese; any other value gives "zh-CN". With sign-on "zh_TW", "?lang=en"
    // gives "en", while "?lang=fr" falls back to "zh-TW".
    return signOnLang == "zh_TW" ? "zh-TW" : "zh-CN";
}

// The target of a service address that names this host's trade-record page or one of its
// customer-centre pages, else nothing.
std::optional<ReportTarget> ServiceTarget(const std::string& service, const std::string& lang)
{
    const std::size_t scheme = service.find("://");
    const std::size_t path = service.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (path == std::string::npos)
        return std::nullopt;
    // The page exactly, with or without a query: a broker's server knows no other document.
    const std::string_view rest = std::string_view(service).substr(path);
    const std::size_t query = rest.find('?');
    const std::string_view document = rest.substr(0, query);
    // The trade record keeps the whole query, because its page reads the time zone from it; a
    // customer page below gets only a "lang" value.
    if (document == kTradeRecordPath)
        return ReportTarget{kTradeRecordPath,
                            query == std::string_view::npos ? std::string() : std::string(rest.substr(query))};
    for (const CustomerPage& page : kCustomerPages)
        if (document == page.path)
            return ReportTarget{std::string(page.path),
                                "?lang=" + CustomerPageLanguage(query == std::string_view::npos ? std::string_view()
                                                                                                : rest.substr(query),
                                                                lang)};
    return std::nullopt;
}

// The titles of the news, commentary, calendar and video pages in simplified Chinese, traditional
// Chinese and English.
struct FilePageTitles
{
    std::string_view name;
    // In the order of the index PageLanguage returns, which NewsPage uses directly.
    std::array<std::string_view, 3> titles;
};

constexpr std::array<FilePageTitles, 5> kFilePageTitles{{
    {"news-instant", {"即时新闻", "即時新聞", "Instant news"}},
    {"news-comment", {"市场评论", "市場評論", "Market commentary"}},
    {"news-comment-live", {"实时解盘", "實時解盤", "Live commentary"}},
    {"calendar", {"财经日历", "財經日曆", "Economic calendar"}},
    {"news-video", {"财经视频", "財經視頻", "Finance videos"}},
}};

// The news page of the name in the language of the "lang" query value; nothing for another name.
std::optional<std::string> NewsPage(const std::string& name, std::string_view lang)
{
    const std::optional<std::string_view> page = WebPageFile(name);
    const auto titles = std::find_if(kFilePageTitles.begin(), kFilePageTitles.end(),
                                     [&name](const FilePageTitles& entry) { return entry.name == name; });
    // Having a page file is not enough: "trade-record" has one too, and without the title test it
    // would be served here with its account placeholders unfilled.
    if (!page || titles == kFilePageTitles.end())
        return std::nullopt;
    const std::size_t language = PageLanguage(lang);
    return FillTemplate(*page,
                        {{"lang", std::string(HtmlLang(language))}, {"title", std::string(titles->titles[language])}});
}

std::string CookieValue(const httplib::Request& request, const std::string& name)
{
    const std::string cookies = request.get_header_value("Cookie");
    const std::string key = name + "=";
    for (std::size_t at = cookies.find(key); at != std::string::npos; at = cookies.find(key, at + 1)) {
        // The name must start the header or follow a separator. In "xpxr9report=1; pxr9report=2"
        // the first match follows an 'x' and is passed over, and the value returned is "2".
        if (at != 0 && cookies[at - 1] != ' ' && cookies[at - 1] != ';')
            continue;
        const std::size_t end = cookies.find(';', at);
        return cookies.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
    }
    return {};
}

} // namespace

// Texts from the account, the swap records and the request are escaped before they go in, because
// FillTemplate writes values as they stand. The rows are escaped cell by cell, since their own
// tags must survive.
std::string TradeRecordPage(const TradeAccount& account, const std::string& timeZone)
{
    char balance[32];
    std::snprintf(balance, sizeof balance, "%.2f", account.balance);
    // Whole days since 1970 in UTC: 172,800,001 ms divided by 86,400,000 is day 2.
    const std::int64_t today = WebClockMs() / kDayMs;
    std::string rows;
    for (const SwapRecord& record : SwapRecordsBetween(today - kRecordDays, today))
        rows += "<tr><td>" + EscapeHtml(record.time) + "</td><td>" + EscapeHtml(record.code) +
                "</td><td class=\"num\">" + EscapeHtml(record.swapLong) + "</td><td class=\"num\">" +
                EscapeHtml(record.swapShort) + "</td></tr>\n";
    return FillTemplate(*WebPageFile("trade-record"), {{"account", EscapeHtml(account.login)},
                                                       {"name", EscapeHtml(account.name)},
                                                       {"balance", balance},
                                                       {"timezone", EscapeHtml(timeZone)},
                                                       {"rows", rows}});
}

WebSignOnRoutes::WebSignOnRoutes(WebSessionBook& sessions, const TradeAccounts& accounts)
    : m_sessions(sessions), m_accounts(accounts)
{
}

// The handlers keep "this", so the object must outlive the server.
void WebSignOnRoutes::Mount(httplib::Server& server)
{
    server.Post("/sso/register", [this](const httplib::Request& request, httplib::Response& response) {
        AnswerRegister(request, response);
    });
    server.Get("/report/rgsLogin.rgs", [this](const httplib::Request& request, httplib::Response& response) {
        AnswerRgsLogin(request, response);
    });
    server.Get(kTradeRecordPath, [this](const httplib::Request& request, httplib::Response& response) {
        AnswerTradeRecord(request, response);
    });
    for (const CustomerPage& page : kCustomerPages)
        server.Get(std::string(page.path), [this, page](const httplib::Request& request, httplib::Response& response) {
            AnswerCustomerPage(request, response, page.demoPage);
        });
    // The pattern admits only lower-case letters and hyphens, so a name with a dot, slash or digit
    // never reaches NewsPage.
    server.Get(R"(/pages/([a-z-]+)\.html)", [](const httplib::Request& request, httplib::Response& response) {
        std::optional<std::string> page = NewsPage(request.matches[1].str(), request.get_param_value("lang"));
        if (!page) {
            response.status = 404;
            return;
        }
        ServeMarkedPage(request, response, std::move(*page));
    });
}

std::vector<SignOnEvent> WebSignOnRoutes::Record() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, which the caller can read after the lock is released.
    return {m_record.begin(), m_record.end()};
}

std::size_t WebSignOnRoutes::GrantCount() const
{
    std::lock_guard lock(m_mutex);
    // Counts what the maps hold now; nothing is swept here, so ended grants may still be included.
    return m_registered.size() + m_reports.size();
}

// The caller holds m_mutex. The oldest event makes room once kMaxRecord is reached.
void WebSignOnRoutes::Note(const std::string& account, SignOnStep step)
{
    if (m_record.size() >= kMaxRecord)
        m_record.pop_front();
    m_record.push_back({account, step});
    SimLog("web sign-on: account " + account + " " + StepName(step));
}

// A grant ends at its own time or with its login session, whichever comes first. This takes the
// session book's lock while m_mutex is held; the book never calls back here, so the two locks are
// always taken in that order.
void WebSignOnRoutes::EraseEnded(Grants& grants, std::int64_t nowMs)
{
    std::erase_if(grants, [&](const auto& entry) {
        return entry.second.endMs <= nowMs || !m_sessions.Account(entry.second.sid, nowMs);
    });
}

// The pointer leads into the map: use it only under m_mutex and not after the entry is erased.
WebSignOnRoutes::Grant* WebSignOnRoutes::LiveGrant(Grants& grants, const std::string& key, std::int64_t nowMs)
{
    EraseEnded(grants, nowMs);
    const auto found = grants.find(key);
    return found == grants.end() ? nullptr : &found->second;
}

// Stores the grant under a new random key and returns the key; the caller holds m_mutex. The limit
// applies to one login session within one map, so tokens and report grants are counted apart.
std::string WebSignOnRoutes::AddGrant(Grants& grants, Grant grant, std::int64_t nowMs)
{
    EraseEnded(grants, nowMs);
    std::vector<Grants::iterator> ofSession;
    for (auto entry = grants.begin(); entry != grants.end(); ++entry) {
        if (entry->second.sid == grant.sid)
            ofSession.push_back(entry);
    }
    // At the limit the session's oldest grant gives way, so a client that keeps registering loses
    // its earliest token instead of being refused.
    if (ofSession.size() >= kMaxGrantsPerSession)
        grants.erase(*std::min_element(ofSession.begin(), ofSession.end(), [](const auto& a, const auto& b) {
            return a->second.issuedMs < b->second.issuedMs;
        }));
    std::string key = RandomWebKey();
    grants[key] = std::move(grant);
    return key;
}

void WebSignOnRoutes::AnswerRegister(const httplib::Request& request, httplib::Response& response)
{
    const httplib::Params params = BodyParams(request);
    const std::string sid = Value(params, "_sid");
    const std::int64_t nowMs = WebClockMs();
    const std::optional<std::string> account = m_sessions.Account(sid, nowMs);
    // The refusal is told by the "code" in the JSON; the HTTP status is left alone.
    if (!account || Value(params, "weblinkId") != "PXTC_REPORT") {
        response.set_content(R"({"code":"fail","message":"no session"})", "application/json");
        return;
    }
    std::string token;
    {
        std::lock_guard lock(m_mutex);
        token = AddGrant(m_registered, {*account, sid, nowMs, nowMs + kRegisterTokenMs}, nowMs);
        Note(*account, SignOnStep::Registered);
    }
    // The token is made of hex digits only, so it needs no JSON escaping.
    response.set_content(R"({"code":"success","data":")" + token + R"("})", "application/json");
}

void WebSignOnRoutes::AnswerRgsLogin(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<ReportTarget> target =
        ServiceTarget(request.get_param_value("service"), request.get_param_value("lang"));
    const std::int64_t nowMs = WebClockMs();
    std::string cookie;
    {
        std::lock_guard lock(m_mutex);
        const Grant* token = LiveGrant(m_registered, request.get_param_value("token"), nowMs);
        // Both are tested before the token is used up: a service address that names no known page
        // gives 403 and leaves the token valid until it ends.
        if (token == nullptr || !target) {
            response.status = 403;
            response.set_content("<html><body><h1>403</h1></body></html>", "text/html");
            return;
        }
        // A register token opens one report session, which ends with the login session.
        Grant report{token->account, token->sid, nowMs, std::numeric_limits<std::int64_t>::max()};
        // "token" points into this map and dangles after the erase, which is why its account and
        // session id were copied into "report" first.
        m_registered.erase(request.get_param_value("token"));
        Note(report.account, SignOnStep::ReportOpened);
        cookie = AddGrant(m_reports, std::move(report), nowMs);
    }
    // The path limits the cookie to addresses under /report, and Secure makes browsers return it
    // only over HTTPS.
    response.set_header("Set-Cookie", std::string(kReportCookie) + "=" + cookie + "; Path=/report; HttpOnly; Secure");
    response.set_redirect(target->path + target->query);
}

// Gives the login behind the request's cookie, or an empty string when no live report grant
// matches; firstView is then left as the caller set it.
std::string WebSignOnRoutes::ReportAccount(const httplib::Request& request, bool& firstView)
{
    std::lock_guard lock(m_mutex);
    Grant* report = LiveGrant(m_reports, CookieValue(request, kReportCookie), WebClockMs());
    if (report == nullptr)
        return {};
    // The flag belongs to the report grant, not to a page: the first page shown, of whichever
    // kind, uses it up.
    firstView = !report->pageShown;
    report->pageShown = true;
    return report->account;
}

void WebSignOnRoutes::AnswerCustomerPage(const httplib::Request& request, httplib::Response& response,
                                         std::string_view demoPage)
{
    bool firstView = false;
    const std::string login = ReportAccount(request, firstView);
    if (login.empty()) {
        response.status = 403;
        response.set_content("<html><body><h1>403</h1></body></html>", "text/html");
        return;
    }
    ServeMarkedPage(request, response, WebDemoPages::Page(demoPage, {request.get_param_value("lang"), login}));
}

void WebSignOnRoutes::AnswerTradeRecord(const httplib::Request& request, httplib::Response& response)
{
    bool firstView = false;
    const std::string login = ReportAccount(request, firstView);
    const TradeAccount* account = m_accounts.FindByLogin(login);
    if (account == nullptr) {
        response.status = 403;
        response.set_content("<html><body><h1>403</h1></body></html>", "text/html");
        return;
    }
    // The service address carries its time zone unencoded ("GMT+8"): its '+' arrives as a space.
    std::string timeZone = request.get_param_value("timeZones");
    // Every space becomes '+', so "GMT 8" reads "GMT+8" again, while "GMT-5" stays as it is.
    std::replace(timeZone.begin(), timeZone.end(), ' ', '+');
    ServeMarkedPage(request, response, TradeRecordPage(*account, timeZone));
    if (firstView) {
        // ReportAccount has released the mutex by now, and Note needs it held. It is taken only
        // here, so building the page does not block other sign-ons.
        std::lock_guard lock(m_mutex);
        Note(login, SignOnStep::TradeRecordShown);
    }
}

} // namespace pxr9::sim
