#pragma once
// Usage events (start and end of the terminal, logins, trade actions, clicks on reports, pushes,
// advisory chats) reported to the broker's statistics service: one HTTP GET per event, sent on a
// worker thread of its own; nothing waits for it or reads its reply. Events are dropped silently
// when no statistics host is configured or the machine has no identifier. Every query value is
// URL-encoded. Reports come from the UI thread.
//
// The object owns its worker threads: destroying it aborts transfers still running and joins them.

#include "platform/core/CString.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace pxr9::foundation {

class IBehaviorStatsLink;

// The event names every reporter shares: the categories "Main", "Trade" and "Advisory", the rest
// actions and values.
namespace stats {
inline constexpr const char* kMain = "Main";
inline constexpr const char* kTrade = "Trade";
inline constexpr const char* kAdvisory = "Advisory";
inline constexpr const char* kStart = "Start";
inline constexpr const char* kClickPush = "ClickPush";
inline constexpr const char* kQuit = "Quit";
inline constexpr const char* kLogin = "Login";
inline constexpr const char* kLogout = "Logout";
inline constexpr const char* kBuy = "Buy";
inline constexpr const char* kSell = "Sell";
inline constexpr const char* kBegin = "Begin";
inline constexpr const char* kRiskControl = "RiskControl";
inline constexpr const char* kClickTradeReport = "ClickTradeReport";
inline constexpr const char* kClickTradeReport1 = "ClickTradeReport1";
inline constexpr const char* kClickTradeReport2 = "ClickTradeReport2";
inline constexpr const char* kClickTradeReport3 = "ClickTradeReport3";
inline constexpr const char* kClickTradeReport4 = "ClickTradeReport4";
inline constexpr const char* kClickIncomeMoney = "ClickIncomeMoney";
inline constexpr const char* kQQ = "QQ";
inline constexpr const char* kLive800 = "Live800";
} // namespace stats

} // namespace pxr9::foundation

class CBehaviorStats
{
public:
    // The process-wide object, created (reading its settings) on the first call.
    static CBehaviorStats& GetInstance();

    // Reads the host, channel, business platform and version from the program folder's config/
    // files and the machine identifier. Tests make their own instances; the terminal uses
    // GetInstance.
    CBehaviorStats();
    ~CBehaviorStats();
    CBehaviorStats(const CBehaviorStats&) = delete;
    CBehaviorStats& operator=(const CBehaviorStats&) = delete;

    // The link to the configuration, the trade store and the screen (not owned; may be null, then
    // events carry user type 1, no account and a 0*0 resolution).
    void SetLink(pxr9::foundation::IBehaviorStatsLink* link) { m_link = link; }
    // Reads the session's figures (user type, account, resolution) from the link now and keeps them
    // for every later event: the program's end calls it before the trade store goes, so that the
    // quit event still names the session. Nothing without a link.
    void KeepSessionFigures();

    // Builds the query of one event (UTF-8 texts; value and label may be empty) and sends it on a
    // worker thread.
    void ReportEvent(const std::string& category, const std::string& action, const std::string& value,
                     const std::string& label);
    // Keeps the Md5Hex digest of the trade login's session text for the "AccountSessionID" value.
    void SetAccountSession(const std::string& session);

    // Sends one query to the host (worker thread); a transfer error goes to the run log.
    void Send(const std::string& query, std::stop_token stop) const;

    // Waits for every report started so far to finish. For tests only.
    void WaitForReportsForTesting();

private:
    struct Report;
    // What an event says of the session besides the event itself.
    struct SessionFigures
    {
        std::string userType = "1";
        std::string account;
        int width = 0;
        int height = 0;
    };

    // The figures of an event: the kept ones, else the link's (the start event names no user).
    [[nodiscard]] SessionFigures FiguresOf(bool startEvent) const;

    void JoinFinishedReports();

    std::string m_host;
    const std::string m_logType = "3";
    std::string m_deviceId;
    const std::string m_deviceType = "PXTC";
    const std::string m_platformType = "PXR9";
    const std::string m_platformName = "pxr9";
    std::string m_channel = "default";
    std::string m_businessPlatform = "9";
    std::string m_platformVersion;
    std::string m_accountSessionDigest;
    pxr9::foundation::IBehaviorStatsLink* m_link = nullptr;
    std::optional<SessionFigures> m_keptFigures;
    std::vector<std::unique_ptr<Report>> m_reports; // running and finished-but-not-joined events
};
