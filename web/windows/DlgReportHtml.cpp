#include "web/windows/DlgReportHtml.h"

#include "foundation/BehaviorStats.h"
#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/DomainServiceLink.h"
#include "foundation/Md5.h"
#include "foundation/RunLog.h"
#include "marketdata/DayHelpers.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/gui/ControlLanguage.h"
#include "platform/gui/DesktopBrowser.h"
#include "platform/gui/WindowIcon.h"
#include "trading/TradeData.h"
#include "ui/LangPublic.h"
#include "web/PageHosts.h"
#include "web/ReportSignOn.h"

#include <array>
#include <utility>

namespace pxr9::web {
namespace {

constexpr UINT kWindowTitle = 10763;
constexpr UINT kTradeRecordTitle = 8496;
constexpr UINT kSignedPageTitle = 10759; // "客户中心"
constexpr UINT kInstantNewsRefreshTitle = 11665;
constexpr int kRealtimeTitleText = 5; // the client text "realtime-title"
constexpr int kVideoSwitch = 1;       // [FUNCCTL] cjvideo-enable
constexpr int kInstantBusySwitch = 2; // [FUNCCTL] realtimeurl-busy
constexpr CSize kStartSize{900, 320};
constexpr int kPageTop = 20; // below the skin's caption band
constexpr int kPortalStep = 100;
constexpr std::size_t kSignOnReplyBytes = 64 * 1024; // the most of a sign-on reply the window takes
// The failure page's reasons of a sign-on that did not succeed.
constexpr UINT kNoSignOnAnswerText = 90736;
constexpr UINT kSignOnRefusedText = 90737;
constexpr UINT kNoSignOnSettingsText = 90738;
constexpr UINT kNoPageAnswerText = 90739;
constexpr UINT kRefusedPageText = 90740;
// How long a web page may load before the window tells it never answered.
constexpr UINT_PTR kLoadLimitTimer = 1;
constexpr UINT kLoadLimitMs = 30'000;

// What a page kind opens: the configured page, its title and the window's size.
struct KindPage
{
    int kind;
    int page; // the domain service's address id; 0: the sign-on's page
    UINT title;
    CSize size;
};

constexpr std::array<KindPage, 7> kKindPages{{
    {kReportTradeRecord, 0, kTradeRecordTitle, {1242, 538}},
    {kReportSignedPage, 0, kSignedPageTitle, {1242, 538}},
    {kReportInstantNews, 5, kInstantNewsRefreshTitle, {1210, 628}},
    {kReportLiveCommentary, 6, 11729, {1210, 628}},
    {kReportCalendar, 7, 12902, {770, 628}},
    {kReportCommentary, 8, 11733, {1210, 628}},
    {kReportVideo, 9, 11737, {1210, 628}},
}};

const KindPage* FindKind(int kind)
{
    for (const KindPage& page : kKindPages)
        if (page.kind == kind)
            return &page;
    return nullptr;
}

bool IsFuncEnabled(int kind)
{
    return CClientConfig::GetInstance()->IsFuncEnabled(kind);
}

// The failure page's detail: the address without its query (a sign-on page carries its token there)
// and the reason.
CString FailureDetail(const CString& url, const CString& reason)
{
    const int query = url.FindOneOf(L"?#");
    CString detail;
    detail.Format(L"%s (%s)", (query < 0 ? url : url.Left(query)).GetString(), reason.GetString());
    return detail;
}

// Pages with a sign-on keep Enter and Esc for their forms.
bool IsSignedKind(int kind)
{
    return kind == kReportTradeRecord || kind == kReportSignedPage;
}

// The live commentary and the video pages: shown only while the brand's video switch is on.
bool IsVideoKind(int kind)
{
    return kind == kReportLiveCommentary || kind == kReportVideo;
}

// Whether the address is one of the program's local pages of the family ("busy": busy.html,
// busy_en_white.html, ...), in whichever language and theme.
bool IsLocalPageOf(const CString& url, const CString& family)
{
    if (url.Left(5).CompareNoCase(L"file:") != 0)
        return false;
    const CString name = url.Mid(url.ReverseFind(L'/') + 1);
    const int length = family.GetLength();
    return name.GetLength() > length && name.Left(length) == family && (name[length] == L'.' || name[length] == L'_');
}

// The run-log line of the pages whose address the log names when they open.
void LogNewsUrl(int kind, const CString& url)
{
    if (kind == kReportInstantNews)
        WriteRunLog(1, L"[instant news] url=%s", url.GetString());
    else if (kind == kReportCalendar)
        WriteRunLog(1, L"[cjrl news] url=%s", url.GetString());
}

std::pair<int, int> TimeHalves(std::int64_t seconds)
{
    return {static_cast<int>(seconds & 0xFFFFFFFF), static_cast<int>(seconds >> 32)};
}

constexpr int kReportIconPicture = 13;   // [PIC] html-logo
constexpr int kNewsIconPicture = 14;     // [PIC] html-news-logo
constexpr int kCalendarIconPicture = 15; // [PIC] html-calendar-logo
constexpr int kSizingCorner = 10;
constexpr int kSizingEdge = 1;

} // namespace

LRESULT ReportSizingHit(CPoint point, CSize client)
{
    const bool left = point.x < kSizingEdge;
    const bool right = point.x >= client.cx - kSizingEdge;
    const bool top = point.y < kSizingEdge;
    const bool bottom = point.y >= client.cy - kSizingEdge;
    const bool leftCorner = point.x < kSizingCorner;
    const bool rightCorner = point.x >= client.cx - kSizingCorner;
    const bool topCorner = point.y < kSizingCorner;
    const bool bottomCorner = point.y >= client.cy - kSizingCorner;
    if ((top && leftCorner) || (left && topCorner))
        return HTTOPLEFT;
    if ((top && rightCorner) || (right && topCorner))
        return HTTOPRIGHT;
    if ((bottom && leftCorner) || (left && bottomCorner))
        return HTBOTTOMLEFT;
    if ((bottom && rightCorner) || (right && bottomCorner))
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    return HTNOWHERE;
}

ReportWindowLinks ReportWindowLinks::FromProgram(std::function<void(int code)> openPortalPage)
{
    ReportWindowLinks links;
    links.signOn = [] { return WebSessionSettings::FromConfig(); };
    links.pageUrl = [](int page) { return foundation::ConfiguredPageUrl(page); };
    links.reportUrl = [] { return foundation::ConfiguredReportUrl(); };
    links.openPortalPage = std::move(openPortalPage);
    links.openInBrowser = [](const CString& url) {
        if (url.IsEmpty())
            gui::TellPageHasNoAddress();
        else
            gui::OpenWebAddress(url);
    };
    return links;
}

CDlgReportHtml::CDlgReportHtml(ReportWindowLinks links) : IBaseSkinDialog(kTemplateId), m_links(std::move(links))
{
    DialogTemplate layout;
    layout.size = kStartSize;
    layout.style = WS_POPUP | WS_CLIPCHILDREN;
    SetDialogTemplate(layout);
    m_view.SetPageFilter([this](const CString& url) { return IsAllowedPage(url); });
    m_view.SetFailureHandler([this](const CString& url, int error, const CString& text, bool certificate) {
        OnPageFailed(url, error, text, certificate);
    });
    // The window icons: the client settings' pictures; the report's falls back to the company's
    // html-logo.ico, the news and calendar icons exist only when set.
    const CClientConfig* client = CClientConfig::GetInstance();
    m_reportIcon = client->GetClientPicPath(kReportIconPicture);
    if (m_reportIcon.IsEmpty())
        m_reportIcon = GetCompanyDir() + L"img/html-logo.ico";
    m_newsIcon = client->GetClientPicPath(kNewsIconPicture);
    m_calendarIcon = client->GetClientPicPath(kCalendarIconPicture);
}

CDlgReportHtml::~CDlgReportHtml() = default;

BOOL CDlgReportHtml::OnInitDialog()
{
    IBaseSkinDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    m_view.m_bViewMode = 0;
    m_view.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                  CRect(1, kPageTop, client.right - 1, client.bottom - 1), this, kPageId);
    // Page messages keep the window's first title; later kinds change the window's title only.
    m_view.m_strTitle = LoadLangText(kWindowTitle);
    SetWindowText(m_view.m_strTitle);
    SetIcon(m_reportIcon);
    SetWindowPos(nullptr, 0, 0, kStartSize.cx, kStartSize.cy, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    OpenBusyPage();
    return TRUE;
}

CString CDlgReportHtml::BusyPage() const
{
    CString page = L"file://" + GetCompanyDir() + L"htmlpage/busy" + gui::LocalPageSuffix() +
                   (CColorManager::GetInstance()->IsLightTheme() ? L"_white.html" : L".html");
    return SingleBackslashes(page);
}

void CDlgReportHtml::ReshowLocalPage()
{
    const CString shown = m_view.GetLocationURL();
    if (IsLocalPageOf(shown, L"busy"))
        OpenBusyPage();
    else if (IsLocalPageOf(shown, L"cjrl"))
        OpenPage(CalendarPageFile());
}

bool CDlgReportHtml::IsAllowedPage(const CString& url) const
{
    std::vector<CString> configured;
    if (m_links.reportUrl)
        configured.push_back(m_links.reportUrl());
    if (m_links.signOn)
        configured.push_back(CString(m_links.signOn().loginApiBase));
    if (m_links.pageUrl)
        for (const KindPage& page : kKindPages)
            if (page.page != 0)
                configured.push_back(m_links.pageUrl(page.page));
    return PageHosts(configured, GetAppDir()).IsAllowed(url);
}

void CDlgReportHtml::OpenPage(const CString& url)
{
    if (m_view.GetSafeHwnd() == nullptr)
        return;
    if (!m_view.OpenUrl(url)) {
        // A web page the window refuses would leave the busy page shown before it for ever.
        if (url.Left(5).CompareNoCase(L"file:") != 0 && url.CompareNoCase(L"about:blank") != 0) {
            WriteRunLog(1, L"[report window] the page is not one of the broker's pages");
            ShowFailure(PageFailure::LoadFailed, FailureDetail(url, LoadLangText(kRefusedPageText)));
        }
        return;
    }
    m_lastOpened = url;
    // A web page that is still loading when the limit comes is one that never answers.
    if (url.Left(8).CompareNoCase(L"https://") == 0)
        SetTimer(kLoadLimitTimer, kLoadLimitMs, nullptr);
}

void CDlgReportHtml::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kLoadLimitTimer) {
        IBaseSkinDialog::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kLoadLimitTimer);
    // A web page opened last that is still loading, or that never replaced the local page shown
    // before it (a navigation the engine dropped), never answered.
    const bool stillLocal = m_view.GetLocationURL().Left(5).CompareNoCase(L"file:") == 0;
    const bool webPageLast = m_lastOpened.Left(8).CompareNoCase(L"https://") == 0;
    if (!webPageLast || m_view.ShowsFailurePage() || (!m_view.GetBusy() && !stillLocal))
        return;
    WriteRunLog(1, L"[report window] the page did not answer within %d s", kLoadLimitMs / 1000);
    ShowFailure(PageFailure::LoadFailed, FailureDetail(m_lastOpened, LoadLangText(kNoPageAnswerText)));
}

void CDlgReportHtml::OpenBusyPage()
{
    OpenPage(BusyPage());
}

void CDlgReportHtml::OpenOrTellNoAddress(const CString& url)
{
    if (url.IsEmpty())
        ShowFailure(PageFailure::NoAddress, CString());
    else
        OpenPage(url);
}

void CDlgReportHtml::ShowFailure(PageFailure failure, const CString& detail)
{
    if (m_view.GetSafeHwnd() == nullptr)
        return;
    FailurePageTexts texts;
    texts.title = LoadLangText(FailureTitleTextId(failure));
    texts.detail = detail;
    texts.retry = LoadLangText(kRetryTextId);
    const CString page = FailurePageUrl(GetAppDir(), texts, CColorManager::GetInstance()->IsLightTheme());
    const int kind = m_nPageKind;
    if (m_view.ShowFailurePage(page, [this, kind] { Reopen(kind); }))
        m_lastOpened = page;
}

void CDlgReportHtml::Reopen(int kind)
{
    if (kind == kReportTradeRecord)
        ShowTradeRecord();
    else if (kind == kReportSignedPage)
        ReopenSignedPage();
    else
        OpenNewsPage(kind);
}

void CDlgReportHtml::ReopenSignedPage()
{
    SetTitleText(kSignedPageTitle);
    if (m_signedCode == 0) {
        OpenPage(m_signedUrl);
        return;
    }
    OpenBusyPage();
    GenerateUrl(m_signedCode);
}

void CDlgReportHtml::OnPageFailed(const CString& url, int error, const CString& text, bool certificate)
{
    // The failure page itself, or a local page that failed, has nothing to try again.
    if (m_view.ShowsFailurePage() || url.Left(5).CompareNoCase(L"file:") == 0)
        return;
    WriteRunLog(1, L"[report window] the page could not be shown: error %d %s", error, text.GetString());
    ShowFailure(certificate ? PageFailure::CertificateRefused : PageFailure::LoadFailed, FailureDetail(url, text));
}

void CDlgReportHtml::OnSignOnFailed(int code, UINT reasonText)
{
    m_bSigningOn = false;
    if (code < kPortalStep) {
        if (m_nPageKind == kReportTradeRecord)
            ShowFailure(PageFailure::SignOnFailed, LoadLangText(reasonText));
        return;
    }
    // A portal page's sign-on (its code or the register step's code + 1): the window tells, and
    // its link signs on for the page again.
    m_nPageKind = kReportSignedPage;
    m_bTradeRecordShown = false;
    m_signedCode = code / kPortalStep * kPortalStep;
    m_signedUrl.Empty();
    SetTitleText(kSignedPageTitle);
    ShowFailure(PageFailure::PageSignOnFailed, LoadLangText(reasonText));
    ShowKind(kReportSignedPage);
}

void CDlgReportHtml::SetIcon(const CString& pictureFile)
{
    if (!pictureFile.IsEmpty() && gui::SetWindowIconFile(*this, pictureFile))
        m_shownIcon = pictureFile;
}

void CDlgReportHtml::SetTitleText(UINT textId)
{
    SetWindowText(LoadLangText(textId));
}

void CDlgReportHtml::ShowKind(int kind)
{
    const KindPage* page = FindKind(kind);
    const CSize size = page != nullptr ? page->size : kStartSize;
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

void CDlgReportHtml::OpenNewsPage(int kind)
{
    m_nPageKind = kind;
    m_bTradeRecordShown = false; // whatever opens now replaces the page
    const KindPage* page = FindKind(kind);
    const CString url = page != nullptr && page->page != 0 && m_links.pageUrl ? m_links.pageUrl(page->page) : CString();
    switch (kind) {
    case kReportTradeRecord:
        SetTitleText(kTradeRecordTitle);
        SetIcon(m_reportIcon);
        OpenBusyPage();
        GenerateUrl(0);
        CBehaviorStats::GetInstance().ReportEvent("RiskControl", "ClickTradeReport", "1", "");
        break;
    case kReportInstantNews:
        SetWindowText(CClientConfig::GetInstance()->GetClientText(kRealtimeTitleText));
        SetIcon(m_newsIcon);
        LogNewsUrl(kind, url);
        if (IsFuncEnabled(kInstantBusySwitch))
            OpenBusyPage();
        OpenOrTellNoAddress(url);
        break;
    case kReportLiveCommentary:
    case kReportVideo:
        SetTitleText(page->title);
        if (!IsFuncEnabled(kVideoSwitch))
            return;
        if (!url.IsEmpty())
            OpenBusyPage();
        OpenOrTellNoAddress(url);
        break;
    case kReportCalendar: {
        const int mode = CClientConfig::GetInstance()->GetClientIniInt(L"CONFIGVALUE", L"calendar-shellopen", 0);
        if (mode == 0) {
            if (m_links.openInBrowser)
                m_links.openInBrowser(url);
            return;
        }
        if (mode == 1) {
            SetIcon(m_calendarIcon);
            SetTitleText(page->title);
            LogNewsUrl(kind, url);
            OpenBusyPage();
            OpenOrTellNoAddress(url);
        }
        break;
    }
    case kReportCommentary:
        SetTitleText(page->title);
        OpenOrTellNoAddress(url);
        break;
    default:
        break;
    }
    ShowKind(kind);
}

void CDlgReportHtml::ShowTradeRecord()
{
    // Another account's record is never shown again: a new login signs on anew.
    if (m_bTradeRecordShown && m_tradeRecordAccount == CTradeData::GetInstance()->GetLoginAccount())
        ShowKind(kReportTradeRecord);
    else
        OpenNewsPage(kReportTradeRecord);
}

void CDlgReportHtml::RefreshPage()
{
    ReshowLocalPage();
    if (m_nPageKind == kReportSignedPage) {
        // A closed window's signed page stays closed: it would sign on and show itself again.
        if (IsWindowVisible())
            ReopenSignedPage();
        else
            SetTitleText(kSignedPageTitle);
        Invalidate();
        return;
    }
    const KindPage* page = FindKind(m_nPageKind);
    if (page != nullptr) {
        // The title follows the language even where the video pages are switched off.
        SetTitleText(page->title);
        if (IsVideoKind(page->kind) && !IsFuncEnabled(kVideoSwitch))
            return;
        if (page->kind == kReportTradeRecord) {
            GenerateUrl(0);
        } else if (m_links.pageUrl) {
            const CString url = m_links.pageUrl(page->page);
            LogNewsUrl(page->kind, url);
            OpenPage(url);
        }
    }
    Invalidate();
}

CString CDlgReportHtml::GenerateUrl(int code)
{
    CConfig::GetInstance()->ClearWebSession();
    if (!m_links.signOn)
        return {};
    m_signOn = m_links.signOn();
    const std::optional<SignOnPost> post = SignOnLoginPost(m_signOn.loginApiBase, m_signOn.apiUser, m_signOn.keyFile,
                                                           LoginApiParam(m_signOn.credentials, core::WallNow()));
    if (!post) {
        WriteRunLog(1, L"[GenerateUrl] no sign-on: no login-API address or no usable key");
        OnSignOnFailed(code, kNoSignOnSettingsText);
        return {};
    }
    // The address only: the encrypted account and password are in the body.
    WriteRunLog(1, L"[GenerateUrl], url: %s", CString(post->url).GetString());
    Post(post->url, post->body, code);
    return {};
}

void CDlgReportHtml::Post(const std::string& url, const std::string& body, int code)
{
    // The sign-on's values never cross the network in the clear.
    if (!url.starts_with("https://")) {
        WriteRunLog(1, L"[GenerateUrl] refused: the sign-on needs an https address");
        OnSignOnFailed(code, kNoSignOnSettingsText);
        return;
    }
    if (!m_pWebTask)
        m_pWebTask = std::make_unique<CHttpTask>();
    // The replies come back in memory (no reply file holds a session id or token), bounded in
    // time and size.
    m_pWebTask->SetSaveFlag(0);
    m_pWebTask->SetLimits({m_signOn.timeout, kSignOnReplyBytes});
    m_pWebTask->StartPostJsonWithBody(CString(url), CString(), code, CString(body), GetSafeHwnd());
    m_bSigningOn = true;
}

void CDlgReportHtml::ShowSignedPage(const CString& url)
{
    const int portalCode = std::exchange(m_portalCode, 0);
    if (!IsAllowedPage(url)) {
        // The end of this window's sign-on for a page the trader waits for: the window tells.
        if (portalCode != 0) {
            m_nPageKind = kReportSignedPage;
            m_signedCode = portalCode;
            SetTitleText(kSignedPageTitle);
            ShowFailure(PageFailure::LoadFailed, FailureDetail(url, LoadLangText(kRefusedPageText)));
            ShowKind(kReportSignedPage);
        }
        return;
    }
    m_nPageKind = kReportSignedPage;
    m_bTradeRecordShown = false;
    m_signedCode = portalCode;
    m_signedUrl = url;
    SetTitleText(kSignedPageTitle);
    SetIcon(m_reportIcon);
    OpenPage(url);
    ShowKind(kReportSignedPage);
}

LRESULT CDlgReportHtml::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DOWNLOAD_DONE) {
        OnSignOnReply(wParam, lParam);
        return 0;
    }
    return IBaseSkinDialog::WindowProc(message, wParam, lParam);
}

void CDlgReportHtml::OnSignOnReply(WPARAM outcome, LPARAM result)
{
    const std::unique_ptr<foundation::HttpTaskResult> reply = core::TakePayload<foundation::HttpTaskResult>(result);
    m_bSigningOn = false;
    if (!reply)
        return;
    if (outcome != foundation::kHttpTaskReplied) {
        WriteRunLog(1, L"[GenerateUrl] step %d brought no reply", reply->param);
        OnSignOnFailed(reply->param, kNoSignOnAnswerText);
        return;
    }
    if (IsSignOnLoginCode(reply->param))
        OnLoginReply(reply->param, reply->reply);
    else if (IsSignOnRegisterCode(reply->param))
        OnRegisterReply(reply->param, reply->reply);
}

void CDlgReportHtml::OnLoginReply(int code, std::string_view reply)
{
    const std::optional<SignOnSession> session = ParseSignOnLoginReply(reply);
    if (!session) {
        WriteRunLog(1, L"[GenerateUrl] the login API refused the sign-on");
        OnSignOnFailed(code, kSignOnRefusedText);
        return;
    }
    const auto [low, high] = TimeHalves(core::WallNow());
    CConfig* config = CConfig::GetInstance();
    config->SetWebSid(CString(session->sid), low, high);
    config->SetWebToken(CString(session->token), low, high);
    const std::string report = m_links.reportUrl ? m_links.reportUrl().ToUtf8() : std::string();
    const SignOnPost post = SignOnRegisterPost(m_signOn.loginApiBase, *session, report);
    Post(post.url, post.body, SignOnRegisterCode(code));
}

void CDlgReportHtml::OnRegisterReply(int code, std::string_view reply)
{
    const std::optional<std::string> data = ParseSignOnRegisterReply(reply);
    if (!data) {
        WriteRunLog(1, L"[GenerateUrl] the register step was refused");
        OnSignOnFailed(code, kSignOnRefusedText);
        return;
    }
    CConfig::GetInstance()->SetWebRegisterData(CString(*data));
    if (code > kPortalStep) {
        m_portalCode = code / kPortalStep * kPortalStep;
        if (m_links.openPortalPage)
            m_links.openPortalPage(code);
        return;
    }
    if (m_nPageKind == kReportTradeRecord && m_view.GetSafeHwnd() != nullptr) {
        OpenTradeRecordPage();
        m_bTradeRecordShown = true;
        m_tradeRecordAccount = CTradeData::GetInstance()->GetLoginAccount();
    }
}

void CDlgReportHtml::OpenTradeRecordPage()
{
    TradeRecordPageValues values;
    values.reportUrl = m_links.reportUrl ? m_links.reportUrl().ToUtf8() : std::string();
    values.timeZoneHours = marketdata::GetDisplayTimeZone();
    if (const CString session = CTradeData::GetInstance()->GetSessionText(); !session.IsEmpty())
        values.accountSessionId = Md5HexW(session).ToUtf8();
    values.registerData = CConfig::GetInstance()->GetWebRegisterData().ToUtf8();
    values.languageType = CTextRes::GetInstance()->GetLangType();
    OpenPage(CString(TradeRecordPageUrl(values)));
}

void CDlgReportHtml::OnOK()
{
    if (!IsSignedKind(m_nPageKind))
        IBaseSkinDialog::OnOK();
}

void CDlgReportHtml::OnCancel()
{
    if (!IsSignedKind(m_nPageKind))
        IBaseSkinDialog::OnCancel();
}

void CDlgReportHtml::OnClose()
{
    // The page goes with the window.
    ResetPage();
}

void CDlgReportHtml::ResetPage()
{
    // The next opening signs on again instead of showing the busy page the window is parked on.
    m_bTradeRecordShown = false;
    OpenPage(L"about:blank");
    OpenBusyPage();
    ShowWindow(SW_HIDE);
}

LRESULT CDlgReportHtml::OnNcHitTest(CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    CRect area;
    GetClientRect(&area);
    const LRESULT sizing = ReportSizingHit(client, area.Size());
    return sizing != HTNOWHERE ? sizing : IBaseSkinDialog::OnNcHitTest(point);
}

void CDlgReportHtml::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    lpMMI->ptMinTrackSize.x = kMinimumSize.cx;
    lpMMI->ptMinTrackSize.y = kMinimumSize.cy;
}

void CDlgReportHtml::OnSize(UINT nType, int cx, int cy)
{
    IBaseSkinDialog::OnSize(nType, cx, cy);
    if (m_view.GetSafeHwnd() != nullptr)
        m_view.MoveWindow(1, kPageTop, cx - 2, cy - kPageTop - 1);
}

} // namespace pxr9::web
