#include "sim/lib/WebSignOnRoutes.h"

#include "sim/lib/SimLog.h"
#include "sim/lib/WebDemoPages.h"
#include "sim/lib/WebPageFiles.h"
#include "sim/lib/WebReportRoutes.h"

#include <algorithm>
#include <cstdio>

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
    return "";
}

// Form values of a body, whatever content type the client named.
httplib::Params BodyParams(const httplib::Request& request)
{
    httplib::Params params = request.params;
    httplib::detail::parse_query_text(request.body, params);
    return params;
}

std::string Value(const httplib::Params& params, const std::string& name)
{
    const auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

void ReplaceAll(std::string& text, const std::string& key, const std::string& value)
{
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

// The query of the service address when it names this host's trade-record page, else nothing.
std::optional<std::string> TradeRecordQuery(const std::string& service)
{
    const std::size_t scheme = service.find("://");
    const std::size_t path = service.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (path == std::string::npos || service.compare(path, std::string(kTradeRecordPath).size(), kTradeRecordPath) != 0)
        return std::nullopt;
    const std::size_t query = service.find('?', path);
    return query == std::string::npos ? std::string() : service.substr(query);
}

std::string CookieValue(const httplib::Request& request, const std::string& name)
{
    const std::string cookies = request.get_header_value("Cookie");
    const std::string key = name + "=";
    for (std::size_t at = cookies.find(key); at != std::string::npos; at = cookies.find(key, at + 1)) {
        if (at != 0 && cookies[at - 1] != ' ' && cookies[at - 1] != ';')
            continue;
        const std::size_t end = cookies.find(';', at);
        return cookies.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
    }
    return {};
}

} // namespace

std::string TradeRecordPage(const TradeAccount& account, const std::string& timeZone)
{
    std::string page(*WebPageFile("trade-record"));
    char balance[32];
    std::snprintf(balance, sizeof balance, "%.2f", account.balance);
    const std::int64_t today = WebClockMs() / kDayMs;
    std::string rows;
    for (const SwapRecord& record : SwapRecordsBetween(today - kRecordDays, today))
        rows += "<tr><td>" + EscapeHtml(record.time) + "</td><td>" + EscapeHtml(record.code) +
                "</td><td class=\"num\">" + EscapeHtml(record.swapLong) + "</td><td class=\"num\">" +
                EscapeHtml(record.swapShort) + "</td></tr>\n";
    ReplaceAll(page, "{{account}}", EscapeHtml(account.login));
    ReplaceAll(page, "{{name}}", EscapeHtml(account.name));
    ReplaceAll(page, "{{balance}}", balance);
    ReplaceAll(page, "{{timezone}}", EscapeHtml(timeZone));
    ReplaceAll(page, "{{rows}}", rows);
    return page;
}

WebSignOnRoutes::WebSignOnRoutes(const WebSessionBook& sessions, const TradeAccounts& accounts)
    : m_sessions(sessions), m_accounts(accounts)
{
}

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
    server.Get(R"(/pages/([a-z-]+)\.html)", [](const httplib::Request& request, httplib::Response& response) {
        const std::optional<std::string_view> page = WebPageFile(request.matches[1].str());
        if (!page || request.matches[1].str() == "trade-record") {
            response.status = 404;
            return;
        }
        response.set_content(std::string(*page), "text/html; charset=utf-8");
    });
}

std::vector<SignOnEvent> WebSignOnRoutes::Record() const
{
    std::lock_guard lock(m_mutex);
    return m_record;
}

void WebSignOnRoutes::Note(const std::string& account, SignOnStep step)
{
    m_record.push_back({account, step});
    SimLog("web sign-on: account " + account + " " + StepName(step));
}

void WebSignOnRoutes::AnswerRegister(const httplib::Request& request, httplib::Response& response)
{
    const httplib::Params params = BodyParams(request);
    const std::optional<std::string> account = m_sessions.Account(Value(params, "_sid"), WebClockMs());
    if (!account || Value(params, "weblinkId") != "PXTC_REPORT") {
        response.set_content(R"({"code":"fail","message":"no session"})", "application/json");
        return;
    }
    const std::string token = RandomWebKey();
    {
        std::lock_guard lock(m_mutex);
        m_registered[token] = *account;
        Note(*account, SignOnStep::Registered);
    }
    response.set_content(R"({"code":"success","data":")" + token + R"("})", "application/json");
}

void WebSignOnRoutes::AnswerRgsLogin(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<std::string> query = TradeRecordQuery(request.get_param_value("service"));
    std::string cookie;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_registered.find(request.get_param_value("token"));
        if (found == m_registered.end() || !query) {
            response.status = 403;
            response.set_content("<html><body><h1>403</h1></body></html>", "text/html");
            return;
        }
        cookie = RandomWebKey();
        m_reports[cookie] = found->second;
        Note(found->second, SignOnStep::ReportOpened);
        m_registered.erase(found); // a register token opens one report session
    }
    response.set_header("Set-Cookie", std::string(kReportCookie) + "=" + cookie + "; Path=/report; HttpOnly; Secure");
    response.set_redirect(std::string(kTradeRecordPath) + *query);
}

void WebSignOnRoutes::AnswerTradeRecord(const httplib::Request& request, httplib::Response& response)
{
    std::string login;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_reports.find(CookieValue(request, kReportCookie));
        if (found != m_reports.end())
            login = found->second;
    }
    const TradeAccount* account = m_accounts.FindByLogin(login);
    if (account == nullptr) {
        response.status = 403;
        response.set_content("<html><body><h1>403</h1></body></html>", "text/html");
        return;
    }
    // The service address carries its time zone unencoded ("GMT+8"): its '+' arrives as a space.
    std::string timeZone = request.get_param_value("timeZones");
    std::replace(timeZone.begin(), timeZone.end(), ' ', '+');
    response.set_content(TradeRecordPage(*account, timeZone), "text/html; charset=utf-8");
    std::lock_guard lock(m_mutex);
    Note(login, SignOnStep::TradeRecordShown);
}

} // namespace pxr9::sim
