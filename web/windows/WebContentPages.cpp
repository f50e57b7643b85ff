/*
 * Makes the web windows on first use and passes each page request to the window that shows it.
 * Report windows come from Report(), the notice dialogs from Dialogs(), and the push client from
 * PushClient(), which the notice dialogs reach through a callback. The top-most choice is
 * remembered here, so that a report window made later still gets it. Several callbacks capture
 * this object, so the windows must not outlive it.
 */
#include "web/windows/WebContentPages.h"

#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/KeySettings.h"
#include "foundation/TextConvert.h"
#include "marketdata/DayHelpers.h"
#include "platform/core/Paths.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/WebPageActions.h"
#include "web/OpenApiSettings.h"

#include <cwchar>

namespace pxr9::web {
namespace {

// Decides whether the present push client can be kept. A field added to PushSettings must be
// compared here too, or a change in it leaves the old client in use.
bool SameSettings(const PushSettings& a, const PushSettings& b)
{
    return a.baseUrl == b.baseUrl && a.login == b.login && a.companyId == b.companyId && a.signKey == b.signKey &&
           a.appKey == b.appKey && a.openApiStatus == b.openApiStatus &&
           a.displayOffsetSeconds == b.displayOffsetSeconds;
}

// The configured page of the live room.
constexpr int kLiveRoomPage = 11;
// WM_LIVE_LIST's lParam: the schedule file was written again.
constexpr LPARAM kLiveListWritten = 201;

} // namespace

std::string PushSignKey()
{
    // The company's push key replaces the built-in one (the open API's) once it is configured.
    const CString configured = CClientConfig::GetInstance()->GetIssListKeyUrl();
    return configured.IsEmpty() ? foundation::KeySettings::Read(L"open-sign-key") : configured.ToUtf8();
}

PushSettings CurrentPushSettings()
{
    const CConfig* config = CConfig::GetInstance();
    PushSettings settings;
    settings.baseUrl = OpenApiServiceUrl();
    settings.login = CStringToAnsi(config->GetUserName());
    // An empty company id, or one that does not start with a number, gives 0.
    settings.companyId = static_cast<int>(std::wcstol(config->GetCompanyId().GetString(), nullptr, 10));
    settings.signKey = PushSignKey();
    settings.appKey = foundation::KeySettings::Read(L"app-key");
    // The push tag follows the account's bank-binding status of the last check.
    settings.openApiStatus = COpenApiInterface::GetInstance().Status();
    // Turns hours into seconds: a setting of 8 gives 28800, and -5 gives -18000.
    settings.displayOffsetSeconds = static_cast<std::int64_t>(GetTimeZoneSetting()) * 3600;
    return settings;
}

// The callbacks read the members when they are called, not here. Until the notice dialogs are
// made, the latest-notices window counts as not visible.
WebContentPages::WebContentPages()
    : m_popups([this] { return m_dialogs != nullptr && m_dialogs->LatestNotices().IsWindowVisible(); },
               [this](int noticeId) { ShowMessageCenter(noticeId); }),
      m_liveRoom([this] { return GetPageUrl(kLiveRoomPage); })
{
}

WebContentPages::~WebContentPages()
{
    // The windows go before the client whose answers they take.
    m_popups.CloseAllPopups();
    m_liveList.Wait();
    for (std::unique_ptr<CDlgReportHtml>& report : m_reports)
        report.reset();
    m_dialogs.reset();
    m_push.reset();
}

NoticeDialogs& WebContentPages::Dialogs()
{
    // The dialogs get a callback instead of a pointer because PushClient() may replace the client;
    // each call fetches the current one.
    if (m_dialogs == nullptr)
        m_dialogs = std::make_unique<NoticeDialogs>([this] { return PushClient(); });
    return *m_dialogs;
}

// Callers should fetch the pointer anew for each use: a call that finds changed settings destroys
// the client returned earlier.
CPushSystem* WebContentPages::PushClient()
{
    PushSettings settings = CurrentPushSettings();
    // Without a login or a service address the caller gets null, but a client made before stays
    // held and is used again if the same settings return.
    if (settings.login.empty() || settings.baseUrl.empty())
        return nullptr;
    if (m_push == nullptr || !m_pushSettings || !SameSettings(*m_pushSettings, settings)) {
        // The copy for later comparison has to be taken first, as the next line moves the settings
        // into the client.
        m_pushSettings = settings;
        m_push = std::make_unique<CPushSystem>(std::move(settings));
    }
    return m_push.get();
}

CDlgReportHtml& WebContentPages::Report(trading::session::ReportWindow window)
{
    // A reference into the array, so filling it below also makes the window visible to
    // PlaceReport; at() throws for a value outside the four slots.
    std::unique_ptr<CDlgReportHtml>& report = m_reports.at(static_cast<std::size_t>(window));
    if (report == nullptr) {
        report = std::make_unique<CDlgReportHtml>(ReportWindowLinks::FromProgram(
            [this](int code) { trading::session::WebPageActions(*this, nullptr).OpenPortalPage(code); }));
        report->Create(CDlgReportHtml::kTemplateId, nullptr);
        if (m_webWindowsTopMost)
            PlaceReport(window);
    }
    return *report;
}

void WebContentPages::OpenSignOnPage(trading::session::ReportWindow window, int pageCode)
{
    if (pageCode == 0)
        Report(window).OpenNewsPage(kReportTradeRecord);
    else
        Report(window).GenerateUrl(pageCode);
}

// Looks in m_reports directly, because Report() would create the window merely to answer the
// question.
bool WebContentPages::CanReloadFirstNews() const
{
    const CDlgReportHtml* first = m_reports[trading::session::kReportFirst].get();
    return first != nullptr && first->IsWindowVisible();
}

void WebContentPages::OpenSignedPage(const CString& url)
{
    Report(trading::session::kReportFirst).ShowSignedPage(url);
}

void WebContentPages::RefreshLanguage()
{
    RefreshNoticeDialogs();
    for (const std::unique_ptr<CDlgReportHtml>& report : m_reports)
        if (report != nullptr)
            report->RefreshPage();
}

void WebContentPages::SetWebWindowsTopMost(bool on)
{
    // Windows made later (a report or the live room opened in the mini mode) follow the choice.
    m_webWindowsTopMost = on;
    for (const auto window :
         {trading::session::kReportFirst, trading::session::kReportSecond, trading::session::kReportThird})
        PlaceReport(window);
    m_liveRoom.SetTopMost(on);
}

void WebContentPages::PlaceReport(trading::session::ReportWindow window)
{
    CDlgReportHtml* report = m_reports.at(static_cast<std::size_t>(window)).get();
    // A window not made yet needs nothing here: Report() applies the remembered choice when it
    // makes one.
    if (report == nullptr || report->GetSafeHwnd() == nullptr)
        return;
    // The third report window stays an ordinary window even while the mode is on; the first and
    // second go on top.
    const bool topMost = m_webWindowsTopMost && window != trading::session::kReportThird;
    // The zeros for position and size are ignored because of the flags, and the window is
    // restacked without taking the focus from the one in use.
    report->SetWindowPos(topMost ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WebContentPages::ClearWebMessages()
{
    m_desktop.ClearWebMessages();
    // A page of the account before (its trade record, a signed customer-centre page) goes.
    if (CDlgReportHtml* first = m_reports[trading::session::kReportFirst].get();
        first != nullptr && first->GetSafeHwnd() != nullptr)
        first->ResetPage();
    if (m_dialogs != nullptr)
        m_dialogs->LatestNotices().ShowWindow(SW_HIDE);
}

void WebContentPages::CloseSessionWindows()
{
    // Only the pages are reset; the windows stay in m_reports and the next Report() call returns
    // the same ones.
    for (const std::unique_ptr<CDlgReportHtml>& report : m_reports)
        if (report != nullptr && report->GetSafeHwnd() != nullptr)
            report->ResetPage();
    m_liveRoom.Hide();
}

void WebContentPages::ShowMessageCenter(int pageId)
{
    (void)Dialogs();
    // Works through the dialog table and would return false before a NoticeDialogs exists, which
    // is why Dialogs() is called first.
    ShowMessageCenterDlg(pageId, TRUE);
}

void WebContentPages::RequestLatestNotices()
{
    CWebPageDlg& latest = Dialogs().LatestNotices();
    // Sets the service address that the request below sends to, so it has to come first; reading
    // it each time also picks up a changed domain.
    latest.LoadNewsSettings();
    latest.RequestLatestNotices();
}

void WebContentPages::RequestLiveList(HWND dialog)
{
    // The download is given the same configured address that the live room receives through its
    // callback.
    m_liveList.Start(GetPageUrl(kLiveRoomPage).ToUtf8(), GetAppDir() + L"livelist", dialog, WM_LIVE_LIST,
                     kLiveListWritten);
}

} // namespace pxr9::web
