#pragma once
// The broker's web report pages and the single sign-on that opens its trade record:
// - POST "/sso/register" (form body: _sid, loginname, weblinkId, fromURL, toURL): a live session
//   id of the login API gets a one-time register token, {"code":"success","data":"<token>"};
//   anything else {"code":"fail"};
// - GET "/report/rgsLogin.rgs?token=&lang=&platform=&service=": a register token, used once, opens
//   a report session (a cookie of this service) and moves on to the trade-record page or the
//   customer-centre page the service address names, on this host only; an unknown or spent token
//   answers 403;
// - GET "/report/tradeRecord.do?...": the trade record of the report session's account (403 without
//   a session);
// - GET "/report/<page>.do?lang=" for the customer centre's pages (index, deposit, withdrawal,
//   password, profile, referral): the demo page of each (WebDemoPages.h) naming the report
//   session's account, in the sign-on's language (403 without a session);
// - GET "/pages/<name>.html": the news, commentary, calendar and video pages (sim/pages).
// The record of sign-ons names the account and the step, never a session id or token; each step
// is also a line of the broker's log. A report session notes its first page view only, and the
// record keeps the newest kMaxRecord steps.
//
// Every grant lives no longer than the login session it came from: a register token until it is
// spent or kRegisterTokenMs have passed, a report session (its cookie) until the login session
// ends. Ended grants are erased, and a login session holds at most kMaxGrantsPerSession of each
// kind (a new one beyond them replaces the oldest), so hostile clients cannot make the broker keep
// more than a bound. Thread-safe (the web server answers on several threads).

#include "sim/lib/TradeAccounts.h"
#include "sim/lib/WebServer.h"
#include "sim/lib/WebSessionBook.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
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
    static constexpr std::int64_t kRegisterTokenMs = 120'000;
    static constexpr std::size_t kMaxGrantsPerSession = 4;
    static constexpr std::size_t kMaxRecord = 256;

    // The sessions and accounts must outlive the routes.
    WebSignOnRoutes(WebSessionBook& sessions, const TradeAccounts& accounts);

    void Mount(httplib::Server& server) override;

    [[nodiscard]] std::vector<SignOnEvent> Record() const;
    // The register tokens and report sessions held, ended ones not yet erased included.
    [[nodiscard]] std::size_t GrantCount() const;

private:
    // What a register token or a report cookie grants: the account of a login session, until the
    // session ends or `endMs`, whichever comes first.
    struct Grant
    {
        std::string account;
        std::string sid;
        std::int64_t issuedMs = 0;
        std::int64_t endMs = 0;
        bool pageShown = false; // report sessions: the trade record was noted
    };
    using Grants = std::map<std::string, Grant>; // token or cookie -> grant

    // Erases the grants that have ended, with their login session or by their own end; the caller
    // holds the lock.
    void EraseEnded(Grants& grants, std::int64_t nowMs);
    // The live grant of the key, after erasing every grant that has ended; the caller holds the lock.
    Grant* LiveGrant(Grants& grants, const std::string& key, std::int64_t nowMs);
    // Adds a grant under a new key, making room among its session's grants; the caller holds the lock.
    std::string AddGrant(Grants& grants, Grant grant, std::int64_t nowMs);

    void AnswerRegister(const httplib::Request& request, httplib::Response& response);
    void AnswerRgsLogin(const httplib::Request& request, httplib::Response& response);
    void AnswerTradeRecord(const httplib::Request& request, httplib::Response& response);
    void AnswerCustomerPage(const httplib::Request& request, httplib::Response& response, std::string_view demoPage);
    // The account of the request's live report session (empty: none); `firstView` tells whether
    // this is the session's first page view.
    [[nodiscard]] std::string ReportAccount(const httplib::Request& request, bool& firstView);
    void Note(const std::string& account, SignOnStep step);

    WebSessionBook& m_sessions;
    const TradeAccounts& m_accounts;
    mutable std::mutex m_mutex;
    Grants m_registered; // register tokens not yet spent
    Grants m_reports;    // report sessions by cookie
    std::deque<SignOnEvent> m_record;
};

// The trade-record page of an account (its values escaped for HTML).
[[nodiscard]] std::string TradeRecordPage(const TradeAccount& account, const std::string& timeZone);

} // namespace pxr9::sim
