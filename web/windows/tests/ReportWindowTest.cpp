// The web report window against the broker's web services over verified TLS, under the offscreen
// platform with the real browser engine: the trade record opens after the sign-on chain with the
// account's session (and the broker's record shows the sign-on), a portal code ends in its portal
// page, every news kind opens its configured page at its size and title, hostile answers of either
// step end the chain with nothing kept, pages of other hosts are never shown, and the window's
// picture per page kind in both themes and languages shows its title and the page.

#include "web/windows/BrowserEngineNotice.h"
#include "web/windows/DlgReportHtml.h"
#include "web/windows/WebContentPages.h"

#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/HttpTrust.h"
#include "foundation/RunLog.h"
#include "login/DomainService.h"
#include "login/windows/tests/LoginWindowsTestSupport.h"
#include "platform/browser/BrowserTrust.h"
#include "platform/browser/EngineModule.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Profile.h"
#include "platform/gui/Screenshot.h"
#include "sim/lib/WebServices.h"
#include "testsupport/TemporaryFolder.h"
#include "trading/TradeData.h"
#include "ui/LangPublic.h"

#include <QImage>
#include <QLabel>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

namespace pxr9::web {
namespace {

using login::testing::PumpUntil;

// Answers of the sign-on's two steps under "/hostile": a success of the login step (so the chain
// reaches the register step) or the body a test sets, per step.
class HostileSignOn final : public sim::IWebRoutes
{
public:
    void Mount(httplib::Server& server) override
    {
        for (const std::string step : {"loginApi", "sso/register"})
            server.Post("/hostile/" + step, [this, step](const httplib::Request&, httplib::Response& response) {
                std::lock_guard lock(m_mutex);
                response.set_content(m_bodies[step], "application/json");
            });
    }
    void Set(const std::string& step, std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_bodies[step] = std::move(body);
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_bodies;
};

struct KindCase
{
    int kind;
    const char* name;
    const char* page; // the page the kind shows
    CSize size;
};

const KindCase kKinds[] = {
    {kReportTradeRecord, "trade-record", "/report/tradeRecord.do", {1242, 538}},
    {kReportInstantNews, "instant-news", "/pages/news-instant.html", {1210, 628}},
    {kReportLiveCommentary, "live-commentary", "/pages/news-comment-live.html", {1210, 628}},
    {kReportCalendar, "calendar", "/pages/calendar.html", {770, 628}},
    {kReportCommentary, "commentary", "/pages/news-comment.html", {1210, 628}},
    {kReportVideo, "video", "/pages/news-video.html", {1210, 628}},
};

class ReportWindowTest : public ::testing::Test, public login::testing::LoginWindowsFixture
{
protected:
    void SetUp() override
    {
        UseLanguageAndTheme(0, 0);
        CConfig::GetInstance()->Init();
        CConfig::GetInstance()->ClearWebSession();
        CTradeData::GetInstance()->SetSessionToken(L"gateway-session-1");
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path();
        // A broker keeping a large customer record for 80002: its login reply runs past 2 KiB.
        options.accounts.customerRecordBytes = {{"80002", 4096}};
        m_services = std::make_unique<sim::WebServices>(options);
        m_services->Mount(m_hostile);
        std::string error;
        ASSERT_TRUE(m_services->Start(error)) << error;
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());
        browser::SetTrustedCaFile(m_services->Certificates().caFile.string());
        m_signOn.loginApiBase = Base();
        m_signOn.apiUser = "pxr9";
        m_signOn.keyFile = m_services->CentreKeys().publicKeyFile.string();
        // Ample on a loaded machine: a test that wants the time-out holds its step (WebFault::Held).
        m_signOn.timeout = std::chrono::seconds(60);
        m_signOn.credentials = {"80001", "123456", 0, true, "1"};
    }
    void TearDown() override
    {
        m_window.reset();
        CConfig::GetInstance()->ClearWebSession();
        CTradeData::GetInstance()->SetSessionToken(CString());
        foundation::SetHttpCaFile({});
        browser::SetTrustedCaFile({});
    }

    [[nodiscard]] std::string Base() const { return "https://localhost:" + std::to_string(m_services->Port()); }

    CDlgReportHtml& Window()
    {
        if (m_window == nullptr) {
            ReportWindowLinks links;
            links.signOn = [this] { return m_signOn; };
            links.pageUrl = [this](int page) {
                if (m_pageAddress)
                    return m_pageAddress();
                for (const KindCase& c : kKinds)
                    if (c.kind == page - 3 && c.kind != kReportTradeRecord)
                        return CString(Base() + c.page);
                return CString();
            };
            links.reportUrl = [this] { return CString(Base() + "/report"); };
            links.openPortalPage = [this](int code) {
                m_portalCodes.push_back(code);
                if (m_openSigned)
                    m_openSigned();
            };
            links.openInBrowser = [this](const CString& url) { m_browserOpened.push_back(url.ToUtf8()); };
            m_window = std::make_unique<CDlgReportHtml>(std::move(links));
            m_window->Create(CDlgReportHtml::kTemplateId, nullptr);
        }
        return *m_window;
    }

    [[nodiscard]] bool Recorded(const std::string& account, sim::SignOnStep step) const
    {
        const std::vector<sim::SignOnEvent> record = m_services->SignOn().Record();
        return std::any_of(record.begin(), record.end(),
                           [&](const sim::SignOnEvent& e) { return e.account == account && e.step == step; });
    }

    // Pumps until the view shows a page of the path and has loaded it.
    bool PageShown(const std::string& path)
    {
        return PumpUntil([&] {
            CReportHtmlView& view = Window().View();
            return view.GetLocationURL().ToUtf8().find(path) != std::string::npos && !view.GetBusy();
        });
    }

    [[nodiscard]] static CString WebSid()
    {
        int low = 0;
        int high = 0;
        return CConfig::GetInstance()->GetWebSid(low, high);
    }
    [[nodiscard]] static CString WebToken()
    {
        int low = 0;
        int high = 0;
        return CConfig::GetInstance()->GetWebToken(low, high);
    }

    core::testing::TemporaryFolder m_data{"pxr9-report-window"};
    HostileSignOn m_hostile;
    std::unique_ptr<sim::WebServices> m_services;
    WebSessionSettings m_signOn;
    std::vector<int> m_portalCodes;
    std::vector<std::string> m_browserOpened;
    std::unique_ptr<CDlgReportHtml> m_window;
    // Set: the address every configured page has.
    std::function<CString()> m_pageAddress;
    // Set: what the portal page link shows at the end of a portal sign-on.
    std::function<void()> m_openSigned;
};

TEST_F(ReportWindowTest, TheTradeRecordOpensAfterTheSignOnChainWithTheAccountsSession)
{
    Window().OpenNewsPage(kReportTradeRecord);
    EXPECT_TRUE(Window().IsWindowVisible());
    CString title;
    Window().GetWindowText(title);
    EXPECT_EQ(title, LoadLangText(8496));
    ASSERT_TRUE(PumpUntil([&] { return Window().IsTradeRecordShown(); })) << "the chain reaches the page";

    // The session of the account, kept for the other web clients.
    EXPECT_FALSE(WebSid().IsEmpty());
    EXPECT_FALSE(WebToken().IsEmpty());
    EXPECT_EQ(m_services->Sessions().Account(WebSid().ToUtf8(), sim::WebClockMs()), "80001");
    EXPECT_FALSE(CConfig::GetInstance()->GetWebRegisterData().IsEmpty());

    // The page itself, served to the account's report session.
    ASSERT_TRUE(PageShown("/report/tradeRecord.do"));
    EXPECT_TRUE(Recorded("80001", sim::SignOnStep::Registered));
    EXPECT_TRUE(Recorded("80001", sim::SignOnStep::ReportOpened));
    EXPECT_TRUE(Recorded("80001", sim::SignOnStep::TradeRecordShown));
    const std::string shown = Window().View().GetLocationURL().ToUtf8();
    EXPECT_NE(shown.find("timeZones=GMT"), std::string::npos) << shown;
    EXPECT_NE(shown.find("AccountSessionID="), std::string::npos) << "the gateway session's digest";
    EXPECT_EQ(shown.find(CConfig::GetInstance()->GetWebRegisterData().ToUtf8()), std::string::npos)
        << "the register token is spent on the way and not in the page's address";

    // Enter and Esc leave the trade record open.
    Window().SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(Window().IsWindowVisible());
}

// The login reply of an account whose customer record is large is read whole: the sign-on goes on
// and the trade record opens.
TEST_F(ReportWindowTest, ALoginReplyCarryingALargeCustomerRecordSignsOn)
{
    m_signOn.credentials = {"80002", "123456", 0, true, "1"};
    Window().OpenNewsPage(kReportTradeRecord);
    ASSERT_TRUE(PumpUntil([&] { return !Window().IsSigningOn(); })) << "the chain ends";
    EXPECT_TRUE(Window().IsTradeRecordShown());
    EXPECT_EQ(m_services->Sessions().Account(WebSid().ToUtf8(), sim::WebClockMs()), "80002");
    EXPECT_TRUE(PageShown("/report/tradeRecord.do")) << Window().LastOpened().ToUtf8();
    EXPECT_TRUE(Recorded("80002", sim::SignOnStep::TradeRecordShown));
}

// A sign-on that takes its time: the busy page has long loaded when the sign-on page opens over it
// and redirects to the trade record. Neither the local page shown before nor the redirect keeps the
// window on its busy page (the trader's case: the page stayed "Loading" for ever).
TEST_F(ReportWindowTest, TheTradeRecordShowsWhenItsPageOpensOverTheLoadedBusyPage)
{
    // The register step answers only once the busy page has loaded, however long the engine takes.
    m_services->Server().SetFault("/sso/register", sim::WebFault::Held);
    Window().OpenNewsPage(kReportTradeRecord);
    ASSERT_TRUE(PageShown("htmlpage/busy")) << "the busy page first";
    EXPECT_TRUE(Window().IsSigningOn());
    m_services->Server().SetFault("/sso/register", sim::WebFault::None);
    ASSERT_TRUE(PumpUntil([&] { return Window().IsTradeRecordShown(); })) << "the chain reaches the page";
    EXPECT_TRUE(PageShown("/report/tradeRecord.do")) << Window().View().GetLocationURL().ToUtf8();
    EXPECT_TRUE(Recorded("80001", sim::SignOnStep::TradeRecordShown));
    EXPECT_FALSE(Window().View().ShowsFailurePage());
    m_services->Server().ClearFaults();
}

// The text the trader reads in the page on show (empty when the page gave none in time).
std::string PageText(CReportHtmlView& view)
{
    auto* web = qobject_cast<QWebEngineView*>(view.GetWidget());
    if (web == nullptr)
        return {};
    auto text = std::make_shared<std::optional<std::string>>();
    web->page()->runJavaScript(QStringLiteral("document.body.innerText.trim()"),
                               [text](const QVariant& result) { *text = result.toString().toStdString(); });
    PumpUntil([&] { return text->has_value(); });
    return text->value_or(std::string());
}

// The busy page of a sign-on under way and the calendar page speak the interface language, and a
// language switch while one shows brings it in the new language.
TEST_F(ReportWindowTest, TheBusyAndCalendarPagesSpeakTheLanguageAndFollowASwitch)
{
    struct PageCase
    {
        int language;
        int theme;
        const char* file;
        const char* text;
    };
    // The register step answers only once released: the busy page stays for the whole test.
    m_services->Server().SetFault("/sso/register", sim::WebFault::Held);
    Window().OpenNewsPage(kReportTradeRecord);
    ASSERT_TRUE(PageShown("htmlpage/busy.html"));
    EXPECT_EQ(PageText(Window().View()), "\u6B63\u5728\u52A0\u8F7D\uFF0C\u8BF7\u7A0D\u5019\u2026"); // 正在加载，请稍候…
    const PageCase busy[] = {
        {1, 0, "htmlpage/busy_tr.html", "\u6B63\u5728\u8F09\u5165\uFF0C\u8ACB\u7A0D\u5019\u2026"}, // 正在載入，請稍候…
        {2, 0, "htmlpage/busy_en.html", "Loading, please wait\u2026"},
        {2, 1, "htmlpage/busy_en_white.html", "Loading, please wait\u2026"},
        {0, 0, "htmlpage/busy.html", "\u6B63\u5728\u52A0\u8F7D\uFF0C\u8BF7\u7A0D\u5019\u2026"},
    };
    for (const PageCase& c : busy) {
        SCOPED_TRACE(c.file);
        UseLanguageAndTheme(c.language, c.theme);
        Window().RefreshPage();
        ASSERT_TRUE(PageShown(c.file)) << Window().View().GetLocationURL().ToUtf8();
        EXPECT_EQ(PageText(Window().View()), c.text);
    }
    m_services->Server().ClearFaults();

    // The calendar page that a page's "more news" shows, in a window of no kind.
    m_window.reset();
    const PageCase calendar[] = {
        {1, 0, "htmlpage/cjrl_tr.html", "\u8CA1\u7D93\u65E5\u66C6"}, // 財經日曆
        {2, 0, "htmlpage/cjrl_en.html", "Economic calendar"},
        {0, 0, "htmlpage/cjrl.html", "\u8D22\u7ECF\u65E5\u5386"}, // 财经日历
    };
    Window().View().OpenUrl(CalendarPageFile());
    ASSERT_TRUE(PageShown("htmlpage/cjrl.html"));
    for (const PageCase& c : calendar) {
        SCOPED_TRACE(c.file);
        UseLanguageAndTheme(c.language, c.theme);
        Window().RefreshPage();
        ASSERT_TRUE(PageShown(c.file)) << Window().View().GetLocationURL().ToUtf8();
        EXPECT_EQ(PageText(Window().View()), c.text) << "the page only names the calendar, with no button";
    }
}

// The notice text the program installs at start, for the test's life.
class InstalledEngineNotice
{
public:
    InstalledEngineNotice() { InstallBrowserEngineNotice(); }
    ~InstalledEngineNotice() { CHtmlView::SetMissingEngineText({}); }
    InstalledEngineNotice(const InstalledEngineNotice&) = delete;
    InstalledEngineNotice& operator=(const InstalledEngineNotice&) = delete;
};

// Without the browser engine the window tells the trader so in the interface language, and in
// the new one after a language switch.
TEST_F(ReportWindowTest, WithoutTheBrowserEngineTheWindowSaysSoInTheLanguage)
{
    const InstalledEngineNotice installed;
    const core::testing::TemporaryFolder noEngine("pxr9-no-engine");
    const browser::detail::ScopedEngineFolder engineFolder(noEngine.Path().string());
    UseLanguageAndTheme(2, 0);
    Window().OpenNewsPage(kReportCommentary);
    const auto* notice = qobject_cast<const QLabel*>(Window().View().GetWidget());
    ASSERT_NE(notice, nullptr) << "a page view without the engine";
    const struct
    {
        int language;
        const char* start;
    } cases[] = {{2, "Web pages cannot be shown"},
                 {1, "無法顯示網頁"},  // 無法顯示網頁
                 {0, "无法显示网页"}}; // 无法显示网页
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguageAndTheme(c.language, 0);
        const std::string text = notice->text().toStdString();
        EXPECT_TRUE(text.starts_with(c.start)) << text;
        EXPECT_NE(text.find(noEngine.Path().string()), std::string::npos) << "why: " << text;
    }
}

// The positions panel's button: while the window shows the account's trade record it only comes
// back; once closed, or for another account, the record opens through a new sign-on.
TEST_F(ReportWindowTest, ThePanelsTradeRecordComesBackWithoutASecondSignOnUntilClosedOrAnotherAccount)
{
    const auto registrations = [&] {
        const std::vector<sim::SignOnEvent> record = m_services->SignOn().Record();
        return std::count_if(record.begin(), record.end(),
                             [](const sim::SignOnEvent& e) { return e.step == sim::SignOnStep::Registered; });
    };
    CTradeData::GetInstance()->SetLoginAccount(L"80001");
    Window().ShowTradeRecord();
    ASSERT_TRUE(PumpUntil([&] { return Window().IsTradeRecordShown(); }));
    ASSERT_TRUE(PageShown("/report/tradeRecord.do"));
    EXPECT_EQ(registrations(), 1);

    Window().ShowTradeRecord();
    EXPECT_FALSE(Window().IsSigningOn()) << "the window only comes back";
    EXPECT_TRUE(Window().IsWindowVisible());
    EXPECT_TRUE(Window().IsTradeRecordShown());
    EXPECT_NE(Window().View().GetLocationURL().ToUtf8().find("/report/tradeRecord.do"), std::string::npos);

    // Closed, the window is parked on the busy page: the next press signs on again.
    Window().SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(Window().IsWindowVisible());
    EXPECT_FALSE(Window().IsTradeRecordShown());
    Window().ShowTradeRecord();
    EXPECT_TRUE(Window().IsSigningOn());
    ASSERT_TRUE(PumpUntil([&] { return Window().IsTradeRecordShown(); }));
    EXPECT_EQ(registrations(), 2);

    // Another account logged in: its own sign-on, never the first account's page.
    CTradeData::GetInstance()->SetLoginAccount(L"80002");
    Window().ShowTradeRecord();
    EXPECT_TRUE(Window().IsSigningOn());
    CTradeData::GetInstance()->SetLoginAccount(CString());
}

// The session ends (a reset, a forced logout): every report window of the program forgets its page,
// a trade record signed for the account before among them, and leaves the screen; the web-message
// reset of an account switch does the same to the first window.
TEST_F(ReportWindowTest, TheEndOfTheSessionTakesEveryReportWindowsPageOffTheScreen)
{
    WebContentPages pages;
    const auto showAll = [&pages] {
        for (const trading::session::ReportWindow window :
             {trading::session::kReportFirst, trading::session::kReportSecond, trading::session::kReportPanel})
            pages.Report(window).ShowWindow(SW_SHOW);
    };
    showAll();
    pages.CloseSessionWindows();
    for (const trading::session::ReportWindow window :
         {trading::session::kReportFirst, trading::session::kReportSecond, trading::session::kReportPanel}) {
        EXPECT_FALSE(pages.Report(window).IsWindowVisible()) << window;
        EXPECT_FALSE(pages.Report(window).IsTradeRecordShown()) << window;
        EXPECT_NE(pages.Report(window).LastOpened().ToUtf8().find("busy"), std::string::npos) << window;
    }

    showAll();
    pages.ClearWebMessages();
    EXPECT_FALSE(pages.Report(trading::session::kReportFirst).IsWindowVisible());
    EXPECT_TRUE(pages.Report(trading::session::kReportSecond).IsWindowVisible()) << "only the first";
}

// The broker's domain list names a domain that does not answer first: the trade record and the
// customer pages leave the configured domain for the first entry that answers, in the report
// window and in the trading session's page actions alike.
TEST_F(ReportWindowTest, ADomainListWhoseFirstEntryIsDeadMovesTheTradeRecordsAddress)
{
    Program().Write("company/0/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=12\n");
    Program().Write("company/12/config/qksvrreal.ini", "[NEWS]\nredirectReport=https://pxr9.example/report\n");
    CConfig* config = CConfig::GetInstance();
    config->Init();
    config->m_byEnvironment = 0;
    config->SetLoginAccount(L"80001", L"", 0);
    const std::string reachable = "localhost:" + std::to_string(m_services->Port());
    m_services->Version().SetDomainList(R"({"LoopDomainCount":0,"listDomain":["pxr9-nowhere.invalid",")" + reachable +
                                        R"("]})");
    login::DomainServiceSettings settings;
    settings.listUrl = Base() + "/domain/list";
    settings.sourceDomain = L"pxr9.example";
    settings.timeout = std::chrono::milliseconds(3000);
    login::DomainService domain(settings);
    const foundation::ConfigLinks saved = config->GetLinks();
    foundation::ConfigLinks links = saved;
    links.domainService = &domain;
    config->SetLinks(links);
    WebContentPages pages;
    const auto addresses = [&pages] {
        return std::vector<std::string>{
            ReportWindowLinks::FromProgram([](int) {}).reportUrl().ToUtf8(),
            pages.GetRedirectReportUrl().ToUtf8(),
        };
    };
    const std::vector<std::string> configured(2, "https://pxr9.example/report");
    EXPECT_EQ(addresses(), configured) << "nothing selected yet";

    domain.StartRequest(nullptr);
    const bool settled = PumpUntil([&domain] {
        return domain.State() != login::DomainRunState::Running && domain.State() != login::DomainRunState::Idle;
    });
    const std::vector<std::string> moved = addresses();
    config->SetLinks(saved);
    ASSERT_TRUE(settled);
    EXPECT_EQ(domain.State(), login::DomainRunState::Answered);
    EXPECT_EQ(moved, std::vector<std::string>(2, "https://" + reachable + "/report"));
}

// The mini mode keeps report windows 1 and 2 above every other window, also those first made while
// it is on; the third never is. Leaving the mode lets them go.
TEST_F(ReportWindowTest, ReportWindowsMadeInTheMiniModeStayAboveTheOtherWindows)
{
    using trading::session::ReportWindow;
    WebContentPages pages;
    const auto topMost = [&pages](ReportWindow window) {
        return (pages.Report(window).GetExStyle() & WS_EX_TOPMOST) != 0;
    };
    pages.SetWebWindowsTopMost(true);
    EXPECT_TRUE(topMost(trading::session::kReportFirst));
    EXPECT_TRUE(topMost(trading::session::kReportSecond));
    EXPECT_FALSE(topMost(trading::session::kReportThird));
    pages.SetWebWindowsTopMost(false);
    EXPECT_FALSE(topMost(trading::session::kReportFirst));
    EXPECT_FALSE(topMost(trading::session::kReportSecond));
}

TEST_F(ReportWindowTest, APortalCodeRegistersOnTheNextCodeAndEndsInThePortalPage)
{
    Window().GenerateUrl(300);
    ASSERT_TRUE(PumpUntil([&] { return !m_portalCodes.empty(); }));
    EXPECT_EQ(m_portalCodes, std::vector<int>{301});
    EXPECT_FALSE(Window().IsWindowVisible()) << "the window itself opens nothing";
    EXPECT_FALSE(Window().IsTradeRecordShown());
    EXPECT_FALSE(CConfig::GetInstance()->GetWebRegisterData().IsEmpty());
    EXPECT_TRUE(Recorded("80001", sim::SignOnStep::Registered));
}

TEST_F(ReportWindowTest, EachNewsKindOpensItsConfiguredPageAtItsSize)
{
    for (const KindCase& c : kKinds) {
        if (c.kind == kReportTradeRecord)
            continue;
        Window().OpenNewsPage(c.kind);
        EXPECT_TRUE(Window().IsWindowVisible()) << c.name;
        EXPECT_EQ(Window().PageKind(), c.kind);
        CRect place;
        Window().GetWindowRect(&place);
        EXPECT_EQ(place.Size(), c.size) << c.name;
        ASSERT_TRUE(PageShown(c.page)) << c.name;
        Window().SendMessage(WM_COMMAND, IDCANCEL, 0);
        EXPECT_FALSE(Window().IsWindowVisible()) << c.name << ": Esc hides a news page";
    }
    EXPECT_TRUE(m_browserOpened.empty());
}

TEST_F(ReportWindowTest, HostileAnswersOfEitherStepEndTheChainWithNothingKept)
{
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string huge = R"({"code":"success","sid":"S","token":"T","data":")" + std::string(200000, 'x') + "\"}";
    const struct
    {
        const char* name;
        const char* step; // the hostile step, or none: a fault of the broker's own login API
        std::string body;
        sim::WebFault fault;
    } cases[] = {
        {"login: not JSON", "loginApi", "<html>busy</html>", sim::WebFault::None},
        {"login: deep nesting", "loginApi", deep, sim::WebFault::None},
        {"login: huge", "loginApi", huge, sim::WebFault::None},
        {"login: empty", "loginApi", "", sim::WebFault::None},
        {"login: no token", "loginApi", R"({"code":"success","sid":"S"})", sim::WebFault::None},
        {"login: HTTP 500", nullptr, {}, sim::WebFault::ServerError},
        {"login: an HTML page", nullptr, {}, sim::WebFault::NotJson},
        {"login: past the time-out", nullptr, {}, sim::WebFault::Held},
        {"login: dropped", nullptr, {}, sim::WebFault::DropConnection},
        {"register: not JSON", "sso/register", "<html>busy</html>", sim::WebFault::None},
        {"register: deep nesting", "sso/register", deep, sim::WebFault::None},
        {"register: huge", "sso/register", huge, sim::WebFault::None},
        {"register: empty", "sso/register", "", sim::WebFault::None},
        {"register: refused", "sso/register", R"({"code":"fail","data":"D"})", sim::WebFault::None},
        {"register: data not a text", "sso/register", R"({"code":"success","data":{"d":1}})", sim::WebFault::None},
    };
    for (const auto& c : cases) {
        m_hostile.Set("loginApi", R"({"code":"success","sid":"S1","token":"T1"})");
        m_hostile.Set("sso/register", R"({"code":"success","data":"D1"})");
        if (c.step != nullptr)
            m_hostile.Set(c.step, c.body);
        m_signOn.loginApiBase = c.step != nullptr ? Base() + "/hostile" : Base();
        // A held step ends only by the chain's time-out.
        m_signOn.timeout = c.fault == sim::WebFault::Held ? std::chrono::milliseconds(1000) : std::chrono::seconds(60);
        m_services->Server().SetFault("/loginApi", c.fault);
        Window().OpenNewsPage(kReportTradeRecord);
        ASSERT_TRUE(PumpUntil([&] { return !Window().IsSigningOn(); })) << c.name << ": the chain ends";
        EXPECT_FALSE(Window().IsTradeRecordShown()) << c.name;
        EXPECT_TRUE(CConfig::GetInstance()->GetWebRegisterData().IsEmpty()) << c.name;
        const bool loginStep = std::string(c.name).starts_with("login");
        EXPECT_EQ(WebSid().IsEmpty(), loginStep) << c.name << ": only a login reply keeps a session";
        EXPECT_NE(Window().LastOpened().ToUtf8().find("htmlpage/loadfailed.html"), std::string::npos)
            << c.name << ": the window tells the sign-on failed, not the busy page for ever";
        EXPECT_TRUE(PumpUntil([&] { return Window().View().ShowsFailurePage(); })) << c.name;
        m_services->Server().ClearFaults();
    }
    EXPECT_TRUE(m_portalCodes.empty());
}

// A page without an address, a host nothing answers on and a certificate the terminal does not trust
// each leave the failure page in the window, naming what failed, in place of the busy page; its link
// opens the kind again, which shows the page once the fault is gone.
TEST_F(ReportWindowTest, APageThatCannotBeShownLeavesTheFailurePageWhoseLinkTriesAgain)
{
    // A broker with an authority of its own the terminal does not trust yet (the engine remembers a
    // certificate it once accepted, so this one was never seen).
    core::testing::TemporaryFolder otherData{"pxr9-report-window-other"};
    sim::WebServicesOptions otherOptions;
    otherOptions.dataFolder = otherData.Path();
    sim::WebServices other(otherOptions);
    std::string error;
    ASSERT_TRUE(other.Start(error)) << error;
    const std::string trusted = m_services->Certificates().caFile.string();
    const std::string page = Base() + "/pages/news-comment.html";
    const std::string otherPage = "https://localhost:" + std::to_string(other.Port()) + "/pages/news-comment.html";
    const std::string notLoaded = "title=%E9%A1%B5%E9%9D%A2%E6%97%A0%E6%B3%95%E5%8A%A0%E8%BD%BD";
    // The reason of a refused address, "该地址不是经纪商的安全页面".
    const std::string refused = "%E8%AF%A5%E5%9C%B0%E5%9D%80%E4%B8%8D%E6%98%AF";
    const struct
    {
        const char* name;
        int kind;
        std::string address; // empty: none configured
        std::string told;    // in the failure page's address
        std::string mended;  // the address once the fault is mended
        std::string mendedTrust;
    } cases[] = {
        // The titles "该页面没有…", "页面无法加载" and "该页面的证书…".
        {"no address", kReportCommentary, "", "title=%E8%AF%A5%E9%A1%B5%E9%9D%A2%E6%B2%A1%E6%9C%89", page, trusted},
        {"nothing answers", kReportCommentary, "https://localhost:1/pages/news-comment.html", notLoaded, page, trusted},
        {"certificate refused", kReportCommentary, otherPage,
         "title=%E8%AF%A5%E9%A1%B5%E9%9D%A2%E7%9A%84%E8%AF%81%E4%B9%A6", otherPage,
         other.Certificates().caFile.string()},
        // Kinds that show the busy page first, with an address the window refuses to show.
        {"a plain http page", kReportLiveCommentary,
         "http://localhost:" + std::to_string(m_services->Port()) + "/pages/news-comment.html", refused, page, trusted},
        {"not a web address", kReportVideo, "ftp://localhost/pages/news-comment.html", refused, page, trusted},
    };
    for (const auto& c : cases) {
        std::string address = c.address;
        browser::SetTrustedCaFile(trusted);
        m_window.reset();
        m_pageAddress = [&address] { return CString(address); };
        Window().OpenNewsPage(c.kind);
        ASSERT_TRUE(PumpUntil([&] { return Window().View().ShowsFailurePage() && !Window().View().GetBusy(); }))
            << c.name << ": " << Window().View().GetLocationURL().ToUtf8();
        EXPECT_NE(Window().LastOpened().ToUtf8().find(c.told), std::string::npos)
            << c.name << ": " << Window().LastOpened().ToUtf8();
        EXPECT_TRUE(Window().IsWindowVisible()) << c.name;

        // The fault mended, the page's link shows the page.
        browser::SetTrustedCaFile(c.mendedTrust);
        address = c.mended;
        core::PostPayload(Window().View().GetSafeHwnd(), WM_VIEW_OPENURL, 0, std::make_unique<std::string>("#retry"));
        EXPECT_TRUE(PageShown("/pages/news-comment.html")) << c.name;
        EXPECT_FALSE(Window().View().ShowsFailurePage()) << c.name;
    }
    m_pageAddress = nullptr;
}

// A portal page whose sign-on fails leaves the failure page in the window, under the window's own
// title in the current language; its link signs on for the page again.
TEST_F(ReportWindowTest, APortalPagesFailedSignOnIsToldAndItsLinkSignsOnAgain)
{
    UseLanguageAndTheme(2, 0);
    m_services->Server().SetFault("/loginApi", sim::WebFault::ServerError);
    Window().OpenNewsPage(kReportCommentary);
    ASSERT_TRUE(PageShown("/pages/news-comment.html"));
    Window().GenerateUrl(100);
    ASSERT_TRUE(PumpUntil([&] { return !Window().IsSigningOn() && Window().View().ShowsFailurePage(); }))
        << Window().LastOpened().ToUtf8();
    EXPECT_TRUE(Window().IsWindowVisible());
    EXPECT_EQ(Window().PageKind(), kReportSignedPage);
    CString title;
    Window().GetWindowText(title);
    EXPECT_EQ(title.ToUtf8(), "Customer centre");
    // "The web sign-on did not succeed, so the page cannot be shown."
    EXPECT_NE(Window().LastOpened().ToUtf8().find("title=The+web+sign%2Don+did+not+succeed%2C+so+the+page"),
              std::string::npos)
        << Window().LastOpened().ToUtf8();
    EXPECT_TRUE(m_portalCodes.empty());

    m_services->Server().ClearFaults();
    core::PostPayload(Window().View().GetSafeHwnd(), WM_VIEW_OPENURL, 0, std::make_unique<std::string>("#retry"));
    ASSERT_TRUE(PumpUntil([&] { return !m_portalCodes.empty(); }));
    EXPECT_EQ(m_portalCodes, std::vector<int>{101}) << "the deposit page's sign-on again";
    UseLanguageAndTheme(0, 0);
}

// The signed page is a kind of its own: its title is the window's in the current language, Enter
// and Esc keep it, and its link and a language change open it again (a portal page through a new
// sign-on), never the page shown before it.
TEST_F(ReportWindowTest, TheSignedPageKeepsItsKindThroughRetryAndLanguageChange)
{
    m_openSigned = [this] { Window().ShowSignedPage(CString(Base() + "/pages/news-video.html?token=T")); };
    Window().OpenNewsPage(kReportCommentary);
    ASSERT_TRUE(PageShown("/pages/news-comment.html"));
    Window().GenerateUrl(100);
    ASSERT_TRUE(PageShown("/pages/news-video.html"));
    EXPECT_EQ(m_portalCodes, std::vector<int>{101});
    EXPECT_EQ(Window().PageKind(), kReportSignedPage);
    CString title;
    Window().GetWindowText(title);
    EXPECT_EQ(title.ToUtf8(), "\u5ba2\u6237\u4e2d\u5fc3"); // 客户中心
    Window().SendMessage(WM_COMMAND, IDCANCEL, 0);
    Window().SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(Window().IsWindowVisible()) << "Enter and Esc stay with the page's forms";

    UseLanguageAndTheme(2, 0);
    Window().RefreshPage();
    Window().GetWindowText(title);
    EXPECT_EQ(title.ToUtf8(), "Customer centre");
    ASSERT_TRUE(PumpUntil([this] { return m_portalCodes.size() == 2; })) << "a new sign-on for the page";
    ASSERT_TRUE(PageShown("/pages/news-video.html"));
    EXPECT_EQ(Window().PageKind(), kReportSignedPage);

    // The sign-on ends in an address the window refuses: the failure page, whose link signs on for
    // the signed page again, not for the commentary shown before it.
    m_openSigned = [this] { Window().ShowSignedPage(L"https://evil.example/pages/news-video.html?token=T"); };
    Window().RefreshPage();
    ASSERT_TRUE(PumpUntil([this] { return m_portalCodes.size() == 3 && Window().View().ShowsFailurePage(); }));
    EXPECT_EQ(Window().PageKind(), kReportSignedPage);
    m_openSigned = [this] { Window().ShowSignedPage(CString(Base() + "/pages/news-video.html?token=T3")); };
    core::PostPayload(Window().View().GetSafeHwnd(), WM_VIEW_OPENURL, 0, std::make_unique<std::string>("#retry"));
    ASSERT_TRUE(PumpUntil([this] { return m_portalCodes.size() == 4; }));
    EXPECT_TRUE(PageShown("/pages/news-video.html?token=T3"));
    EXPECT_EQ(m_portalCodes, (std::vector<int>{101, 101, 101, 101}));

    // Closed, the window stays closed through a language change: no new sign-on.
    Window().SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(Window().IsWindowVisible());
    UseLanguageAndTheme(1, 0);
    Window().RefreshPage();
    core::PumpMessages();
    EXPECT_FALSE(Window().IsSigningOn());
    EXPECT_FALSE(Window().IsWindowVisible());
    EXPECT_EQ(m_portalCodes.size(), 4u);
    UseLanguageAndTheme(0, 0);
}

// The run log's lines that hold the text, from a run log of this test's own.
class TestRunLog
{
public:
    explicit TestRunLog(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        OpenRunLog(L"report-window.txt");
        SetRunLogLevel(1);
    }
    ~TestRunLog() { foundation::ResetRunLogForTesting(); }
    TestRunLog(const TestRunLog&) = delete;
    TestRunLog& operator=(const TestRunLog&) = delete;

    [[nodiscard]] static int Count(const std::string& holding)
    {
        std::ifstream file(std::filesystem::path(foundation::GetRunLogPath().ToUtf8()));
        int count = 0;
        for (std::string line; std::getline(file, line);)
            count += line.find(holding) != std::string::npos ? 1 : 0;
        return count;
    }
};

// A language change reloads the page of the window's kind under the new language's title; the
// instant news and the calendar name their address in the run log as they do when they open.
TEST_F(ReportWindowTest, ARefreshReloadsTheKindsPageUnderTheNewLanguagesTitle)
{
    const TestRunLog log(Program().Path("log"));
    struct RefreshCase
    {
        int kind;
        const char* page;
        const char* title;
        const char* logged; // the run-log line's start; empty: none
    };
    const RefreshCase cases[] = {
        {kReportInstantNews, "/pages/news-instant.html", "Instant news", "[instant news] url="},
        {kReportLiveCommentary, "/pages/news-comment-live.html", "Live commentary", ""},
        {kReportCalendar, "/pages/calendar.html", "Economic calendar", "[cjrl news] url="},
        {kReportCommentary, "/pages/news-comment.html", "Market commentary", ""},
        {kReportVideo, "/pages/news-video.html", "Videos", ""},
    };
    for (const RefreshCase& c : cases) {
        UseLanguageAndTheme(0, 0);
        Window().OpenNewsPage(c.kind);
        ASSERT_TRUE(PageShown(c.page)) << c.page;
        const std::string line = std::string(c.logged) + Base() + c.page;
        const int before = TestRunLog::Count(line);
        Window().View().OpenUrl(L"about:blank");
        ASSERT_TRUE(
            PumpUntil([&] { return Window().View().GetLocationURL().ToUtf8().find(c.page) == std::string::npos; }));

        UseLanguageAndTheme(2, 0);
        Window().RefreshPage();
        CString title;
        Window().GetWindowText(title);
        EXPECT_EQ(title.ToUtf8(), c.title);
        EXPECT_TRUE(PageShown(c.page)) << c.page << " is opened again";
        if (*c.logged != '\0') {
            EXPECT_EQ(TestRunLog::Count(line), before + 1) << line;
        }
    }
    UseLanguageAndTheme(0, 0);
}

// With the brand's video switch off, a refresh of the live commentary or the video kind still
// gives the window the new language's title, and opens nothing.
TEST_F(ReportWindowTest, ARefreshOfASwitchedOffVideoKindOnlyRetitlesTheWindow)
{
    const CString settings = foundation::CompanyFile(CConfig::GetInstance()->GetCompanyId(), L"config/qkclt.ini");
    const std::pair<int, const char*> cases[] = {{kReportLiveCommentary, "Live commentary"}, {kReportVideo, "Videos"}};
    for (const auto& [kind, title] : cases) {
        UseLanguageAndTheme(0, 0);
        ASSERT_TRUE(core::WriteProfileString(settings, L"FUNCCTL", L"cjvideo-enable", L"1"));
        Window().OpenNewsPage(kind);
        ASSERT_TRUE(PumpUntil([&] { return !Window().View().GetBusy(); }));
        const CString opened = Window().LastOpened();

        ASSERT_TRUE(core::WriteProfileString(settings, L"FUNCCTL", L"cjvideo-enable", L"0"));
        UseLanguageAndTheme(2, 0);
        Window().RefreshPage();
        CString shown;
        Window().GetWindowText(shown);
        EXPECT_EQ(shown.ToUtf8(), title);
        EXPECT_EQ(Window().LastOpened(), opened) << title << ": nothing is opened";
    }
    UseLanguageAndTheme(0, 0);
}

// A host that takes the connection and never answers within 30 s: the window tells so instead of
// loading for ever.
TEST_F(ReportWindowTest, APageStillLoadingAfterThirtySecondsLeavesTheFailurePage)
{
    m_services->Server().SetFault("/pages/news-comment.html", sim::WebFault::Held);
    core::ManualClock clock;
    Window().OpenNewsPage(kReportCommentary);
    ASSERT_TRUE(PumpUntil([&] { return Window().View().GetBusy(); }));
    clock.Advance(29'000);
    core::PumpMessages();
    EXPECT_FALSE(Window().View().ShowsFailurePage()) << "still within the limit";
    clock.Advance(1'000);
    ASSERT_TRUE(PumpUntil([&] { return Window().View().ShowsFailurePage(); }));
    EXPECT_NE(Window().LastOpened().ToUtf8().find("title=%E9%A1%B5%E9%9D%A2%E6%97%A0%E6%B3%95%E5%8A%A0%E8%BD%BD"),
              std::string::npos)
        << Window().LastOpened().ToUtf8();
    m_services->Server().ClearFaults();
}

TEST(ReportWindowFrame, TheCornersAndTheOnePixelEdgesSizeTheWindow)
{
    const CSize client(400, 300);
    const struct
    {
        CPoint point;
        LRESULT hit;
    } cases[] = {
        {{0, 0}, HTTOPLEFT},      {{9, 0}, HTTOPLEFT},      {{0, 9}, HTTOPLEFT},         {{10, 0}, HTTOP},
        {{0, 10}, HTLEFT},        {{399, 0}, HTTOPRIGHT},   {{390, 0}, HTTOPRIGHT},      {{399, 9}, HTTOPRIGHT},
        {{0, 299}, HTBOTTOMLEFT}, {{9, 299}, HTBOTTOMLEFT}, {{399, 299}, HTBOTTOMRIGHT}, {{399, 290}, HTBOTTOMRIGHT},
        {{200, 299}, HTBOTTOM},   {{399, 150}, HTRIGHT},    {{1, 1}, HTNOWHERE},         {{5, 5}, HTNOWHERE},
        {{200, 150}, HTNOWHERE},  {{398, 298}, HTNOWHERE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportSizingHit(c.point, client), c.hit) << c.point.x << "," << c.point.y;
}

TEST_F(ReportWindowTest, TheWindowKeepsItsMinimumSizeAndShowsTheIconOfItsKind)
{
    MINMAXINFO limits{};
    Window().SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 300);
    EXPECT_EQ(limits.ptMinTrackSize.y, 200);
    EXPECT_TRUE(Window().ShownIcon().ToUtf8().ends_with("img/html-logo.ico")) << Window().ShownIcon().ToUtf8();
    Window().OpenNewsPage(kReportInstantNews);
    EXPECT_TRUE(Window().ShownIcon().ToUtf8().ends_with("img/html-news-logo.ico")) << Window().ShownIcon().ToUtf8();
    Window().OpenNewsPage(kReportCommentary);
    EXPECT_TRUE(Window().ShownIcon().ToUtf8().ends_with("img/html-news-logo.ico")) << "the kind keeps the icon";
    Window().OpenNewsPage(kReportTradeRecord);
    EXPECT_TRUE(Window().ShownIcon().ToUtf8().ends_with("img/html-logo.ico")) << Window().ShownIcon().ToUtf8();
}

TEST_F(ReportWindowTest, PagesOfOtherHostsAreNeverShown)
{
    Window().OpenNewsPage(kReportCommentary);
    ASSERT_TRUE(PageShown("/pages/news-comment.html"));
    for (const char* address : {"https://evil.example/phish", "http://localhost/plain", "file:///etc/passwd",
                                "https://localhost:1/other-port"}) {
        EXPECT_FALSE(Window().View().OpenUrl(CString(address))) << address;
        Window().ShowSignedPage(CString(address));
    }
    core::PumpMessages();
    EXPECT_NE(Window().View().GetLocationURL().ToUtf8().find("/pages/news-comment.html"), std::string::npos);
    EXPECT_NE(Window().LastOpened().ToUtf8().find("/pages/news-comment.html"), std::string::npos);
}

TEST_F(ReportWindowTest, TheCalendarGoesToTheDesktopBrowserWhenTheSettingsSaySo)
{
    // The shipped brand shows the calendar in the window; a brand with calendar-shellopen 0 hands it
    // to the desktop's browser and leaves the window as it was.
    const CString settings = foundation::CompanyFile(CConfig::GetInstance()->GetCompanyId(), L"config/qkclt.ini");
    ASSERT_TRUE(core::WriteProfileString(settings, L"CONFIGVALUE", L"calendar-shellopen", L"0"));
    Window().OpenNewsPage(kReportCalendar);
    EXPECT_FALSE(Window().IsWindowVisible());
    EXPECT_EQ(m_browserOpened, std::vector<std::string>{Base() + "/pages/calendar.html"});
}

// The pixels of the page's header (dark blue) below the caption band.
int HeaderPixels(const QImage& picture)
{
    const double ratio = picture.devicePixelRatio();
    int header = 0;
    for (int y = int(24 * ratio); y < int(70 * ratio); ++y)
        for (int x = int(10 * ratio); x < int(400 * ratio); ++x) {
            const QColor colour(picture.pixel(x, y));
            header += colour.blue() > colour.red() + 40 && colour.lightness() < 100 ? 1 : 0;
        }
    return header;
}

// The window's picture once the engine has painted the page (a page reached by a redirect paints
// a moment after it loaded).
QImage PaintedPicture(const CWnd& window)
{
    QImage picture = gui::GrabWindow(window);
    PumpUntil([&] {
        picture = gui::GrabWindow(window);
        return HeaderPixels(picture) > 1000;
    });
    return picture;
}

// Light text on the caption band of either theme, and the page's own header with its heading.
void ExpectReadablePicture(const QImage& picture, const std::string& name)
{
    const double ratio = picture.devicePixelRatio();
    int ink = 0;
    const QRgb band = picture.pixel(int(300 * ratio), int(3 * ratio));
    for (int y = int(3 * ratio); y < int(17 * ratio); ++y)
        for (int x = int(10 * ratio); x < int(120 * ratio); ++x)
            ink += std::abs(qGray(picture.pixel(x, y)) - qGray(band)) > 90 ? 1 : 0;
    EXPECT_GT(ink, 15) << name << ": the title stands out from its band";
    // The page's header: dark blue with white heading text.
    int headingInk = 0;
    for (int y = int(24 * ratio); y < int(70 * ratio); ++y)
        for (int x = int(10 * ratio); x < int(400 * ratio); ++x)
            headingInk += QColor(picture.pixel(x, y)).lightness() > 200 ? 1 : 0;
    EXPECT_GT(HeaderPixels(picture), 1000) << name << ": the page is shown";
    EXPECT_GT(headingInk, 40) << name << ": the page's heading reads white on blue";
}

// The pictures run as a suite of their own: a ctest test per suite, and this one alone takes a
// minute.
class ReportWindowPictures : public ReportWindowTest
{};

TEST_F(ReportWindowPictures, OfEveryPageKindInBothThemesAndLanguages)
{
    const std::filesystem::path folder = login::testing::ScreenshotFolder().parent_path() / "web-report";
    std::filesystem::create_directories(folder);
    for (const int language : {0, 2})
        for (const int theme : {0, 1}) {
            UseLanguageAndTheme(language, theme);
            m_window.reset();
            for (const KindCase& c : kKinds) {
                Window().OpenNewsPage(c.kind);
                ASSERT_TRUE(PageShown(c.page)) << c.name;
                const QImage picture = PaintedPicture(Window());
                ASSERT_EQ(picture.size(), QSize(c.size.cx, c.size.cy) * picture.devicePixelRatio()) << c.name;
                const std::string name = std::string(c.name) + (language == 0 ? "-zh" : "-en") +
                                         (theme == 0 ? "-dark" : "-light") + login::testing::ScaleSuffix();
                gui::SaveWindowScreenshot(Window(), CString((folder / (name + ".png")).string()));
                ExpectReadablePicture(picture, name);
                Window().ShowWindow(SW_HIDE);
            }
        }
}

} // namespace
} // namespace pxr9::web
