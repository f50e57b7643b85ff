#pragma once
// The broker's web report pages and the single sign-on that opens its trade record:
// - POST "/sso/register" (form body: _sid, loginname, weblinkId, fromURL, toURL): a live session
//   id of the login API gets a one-time register token, {"code":"success","data":"<token>"};
//   anything else {"code":"fail"};
// - GET "/report/rgsLogin.rgs?token=&lang=&platform=&service=": a register token, used once, opens
//   a report session (a cookie of this service) and moves on to the trade-record page the service
//   address names, on this host only; an unknown or spent token answers 403;
// - GET "/report/tradeRecord.do?...": the trade record of the report session's account (403 without
//   a session);
// - GET "/pages/<name>.html": the news, commentary, calendar and video pages (sim/pages).
// The record of sign-ons names the account and the step, never a session id or token; each step
// is also a line of the broker's log. Thread-safe (the web server answers on several threads).

#include "sim/lib/TradeAccounts.h"
#include "sim/lib/WebServer.h"
#include "sim/lib/WebSessionBook.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pxr9::sim {

enum class SignOnStep
{
    Registered,       // a login-API session was registered for the report
    ReportOpened,     // a register token opened the report session
    TradeRecordShown, // the trade-record page was served to the session's account
};

struct SignOnEvent
{
    std::string account;
    SignOnStep step = SignOnStep::Registered;
};

class WebSignOnRoutes final : public IWebRoutes
{
public:
    // The sessions and accounts must outlive the routes.
    WebSignOnRoutes(const WebSessionBook& sessions, const TradeAccounts& accounts);

    void Mount(httplib::Server& server) override;

    [[nodiscard]] std::vector<SignOnEvent> Record() const;

private:
    void AnswerRegister(const httplib::Request& request, httplib::Response& response);
    void AnswerRgsLogin(const httplib::Request& request, httplib::Response& response);
    void AnswerTradeRecord(const httplib::Request& request, httplib::Response& response);
    void Note(const std::string& account, SignOnStep step);

    const WebSessionBook& m_sessions;
    const TradeAccounts& m_accounts;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_registered; // register token -> account (until used)
    std::map<std::string, std::string> m_reports;    // report session cookie -> account
    std::vector<SignOnEvent> m_record;
};

// The trade-record page of an account (its values escaped for HTML).
[[nodiscard]] std::string TradeRecordPage(const TradeAccount& account, const std::string& timeZone);

} // namespace pxr9::sim
