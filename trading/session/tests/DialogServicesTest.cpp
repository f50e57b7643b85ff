// The trading dialog's services for other windows: web and customer-centre pages, the positions
// panel's showing, the topmost and compact modes, the server clock and the chart-line actions.

#include "testsupport/SessionTestSupport.h"

#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/ConfigLogin.h"
#include "foundation/Md5.h"

#include "marketdata/DayHelpers.h"
#include "marketdata/ServerClock.h"
#include "outside/qkconnect/CommTools.h"
#include "platform/core/Profile.h"
#include "platform/gui/DesktopBrowser.h"
#include "platform/gui/MessageBox.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/SourceTree.h"

#include <QCoreApplication>
#include <QTimer>

#include <filesystem>

namespace pxr9::trading::session::testing {
namespace {

// Shows a real message box and runs the action while it is open; a box the action leaves open is
// then confirmed. Answers the box's result: IDCANCEL when the action ended it.
int ShowMessageBoxDuring(const std::function<void()>& action)
{
    QTimer::singleShot(0, [&action] {
        action();
        pxr9::gui::EndOpenMessageBoxes(IDOK);
    });
    return ::MessageBox(nullptr, L"Order sent", L"PXR9", MB_OKCANCEL);
}

class DialogServices : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real", Given());
        // Each test reads only what its own actions did.
        web.calls.clear();
        neighbours.calls.clear();
    }
    void TearDown() override
    {
        CConfig::GetInstance()->ClearWebSession();
        CTradeData::GetInstance()->SetSessionToken(CString());
        BrokerFixture::TearDown();
    }
};

TEST_F(DialogServices, WebPageCodesOpenTheirReportWindowOrDomainPage)
{
    const std::vector<std::pair<int, std::string>> cases{
        {-2, "SignOn 0 0"}, {0, "News 2 0"},       {4, "News 1 4"},       {-1, "Default 2 0"},
        {57, "News 2 57"},  {100, "SignOn 0 100"}, {300, "SignOn 0 300"},
    };
    for (const auto& [code, expected] : cases) {
        web.calls.clear();
        Dialog().WebPages().OpenWebPage(code);
        ASSERT_EQ(1u, web.calls.size()) << code;
        EXPECT_EQ(expected, web.calls.front()) << code;
    }
    Dialog().WebPages().OpenWebPage(600);
    EXPECT_EQ((std::vector<std::string>{"https://pages.example/23"}), web.opened);
}

TEST_F(DialogServices, OnlyWebAddressesOfTheWebIndexAndCaptionsAreOpened)
{
    web.webIndex = L"file:///etc/passwd";
    Dialog().WebPages().OpenWebIndexUrl();
    web.webIndex = L"javascript:alert(1)";
    Dialog().WebPages().OpenWebIndexUrl();
    EXPECT_TRUE(web.opened.empty());
    web.webIndex = L"https://index.example/home";
    Dialog().WebPages().OpenWebIndexUrl();
    EXPECT_EQ((std::vector<std::string>{"https://index.example/home"}), web.opened);

    web.opened.clear();
    Dialog().WebPages().OpenCustomerPageByCaption(L"\u5728\u7EBF\u5BA2\u670D"); // online service: page 12
    Dialog().WebPages().OpenCustomerPageByCaption(L"\u5408\u7EA6\u7EC6\u5219"); // recognised, opens nothing
    Dialog().WebPages().OpenCustomerPageByCaption(L"\u5B58\u6B3E");             // deposit: code 100
    EXPECT_EQ((std::vector<std::string>{"https://pages.example/12"}), web.opened);
    EXPECT_EQ("SignOn 0 100", web.calls.back());
}

// A page the settings name no address for: the online service's and page 600's tell the trader
// (the program's notice, with no address); a web index without one opens nothing and tells nothing.
TEST_F(DialogServices, APageWithNoAddressIsToldToTheTrader)
{
    std::vector<std::string> told;
    pxr9::gui::SetWebAddressFailureNotice([&told](const CString& url) { told.push_back(url.ToUtf8()); });
    web.pageUrl = CString();
    web.webIndex = CString();
    Dialog().WebPages().OpenWebIndexUrl();
    Dialog().WebPages().OpenCustomerPageByCaption(L"\u5728\u7EBF\u5BA2\u670D"); // online service: page 12
    Dialog().WebPages().OpenWebPage(600);
    QCoreApplication::processEvents();
    pxr9::gui::SetWebAddressFailureNotice({});
    EXPECT_EQ(told, (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(web.opened.empty());
}

TEST_F(DialogServices, CustomerCentrePagesSignOnWithTheRegisterDataOrOpenTheReportAddress)
{
    for (const int code : {101, 201, 801, 999})
        EXPECT_EQ("https://report.example", Dialog().WebPages().PortalPageUrl(code).ToUtf8()) << code;

    CConfig::GetInstance()->SetWebRegisterData(L"tok en");
    const std::string prefix =
        "https://report.example/rgsLogin.rgs?lang=zh_CN&platform=PXR9&pageType=normal&token=tok+en&service="
        "https://report.example/";
    EXPECT_EQ(prefix + "couponsRecord.do", Dialog().WebPages().PortalPageUrl(701).ToUtf8());
    EXPECT_EQ(prefix + "index.do", Dialog().WebPages().PortalPageUrl(12345).ToUtf8());
    // The deposit page carries the digest of the gateway session, never the session itself.
    CTradeData::GetInstance()->SetSessionToken(L"gateway-session-1");
    const std::string digest = Md5HexW(L"gateway-session-1").ToUtf8();
    ASSERT_FALSE(digest.empty());
    EXPECT_EQ(prefix + "fundDepositOnline.do%3FAccountSessionID%3D" + digest,
              Dialog().WebPages().PortalPageUrl(101).ToUtf8());

    web.pageUrl = L"https://live.example/room{n}//";
    EXPECT_EQ("https://live.example/room11/?lang=zh_CN&platform=pxtc&pageType=normal&token=tok+en&isdemo=0",
              Dialog().WebPages().PortalPageUrl(801).ToUtf8());
    web.pageUrl = L"https://live.example/room?id={n}&&";
    EXPECT_EQ("https://live.example/room?id=11&lang=zh_CN&platform=pxtc&pageType=normal&token=tok+en&isdemo=0",
              Dialog().WebPages().PortalPageUrl(801).ToUtf8());
}

// A customer-centre page's query from the settings is part of the service value: encoded, so the
// address carries one '?' only (a web server refuses a second one).
TEST_F(DialogServices, ACustomerCentrePagesQueryIsEncodedIntoTheServiceValue)
{
    CConfig::GetInstance()->SetWebRegisterData(L"tok");
    const CString serverIni = pxr9::foundation::CurrentLogin().GetServerIniPath();
    ASSERT_TRUE(WritePrivateProfileString(L"URL", L"FrontIndex", L"?lang=zh-CN&x=1", serverIni.GetString()));
    ASSERT_TRUE(WritePrivateProfileString(L"URL", L"FrontQukuan", L"?lang=zh-CN", serverIni.GetString()));
    const struct
    {
        int code;
        const char* service;
    } cases[] = {{500, "service=https://report.example/index.do%3Flang%3Dzh%2DCN%26x%3D1"},
                 {201, "service=https://report.example/fundDrawings.do%3Flang%3Dzh%2DCN"}};
    for (const auto& c : cases) {
        const std::string url = Dialog().WebPages().PortalPageUrl(c.code).ToUtf8();
        EXPECT_NE(std::string::npos, url.find(c.service)) << url;
        EXPECT_EQ(url.find('?'), url.rfind('?')) << url;
    }
}

// The customer centre's pages come in simplified Chinese to a trader of the simplified-Chinese
// interface and in traditional Chinese to the others: the address mode of the interface language
// decides.
TEST_F(DialogServices, CustomerCentrePagesAskForTheLanguageOfTheInterface)
{
    CConfig::GetInstance()->SetWebRegisterData(L"tok");
    CClientConfig* client = CClientConfig::GetInstance();
    const int mode = client->GetUrlMode();
    const struct
    {
        int langType;
        const char* lang;
    } cases[] = {{CTextRes::kSimplifiedChinese, "lang=zh_CN&"}, {1, "lang=zh_TW&"}, {2, "lang=zh_TW&"}};
    for (const auto& c : cases) {
        client->SetUrlMode(CClientConfig::UrlModeForLanguage(c.langType));
        EXPECT_NE(std::string::npos, Dialog().WebPages().PortalPageUrl(101).ToUtf8().find(c.lang)) << c.langType;
        EXPECT_NE(std::string::npos, Dialog().WebPages().PortalPageUrl(500).ToUtf8().find(c.lang)) << c.langType;
    }
    client->SetUrlMode(mode);
}

TEST_F(DialogServices, AnAddressWithATokenOpensInTheProgramsWindowNeverTheDesktopBrowser)
{
    // Without a token the report address goes to the desktop's browser.
    Dialog().WebPages().OpenPortalPage(701);
    EXPECT_EQ((std::vector<std::string>{"https://report.example"}), web.opened);
    EXPECT_TRUE(web.signedPages.empty());

    web.opened.clear();
    CConfig::GetInstance()->SetWebRegisterData(L"tok");
    Dialog().WebPages().OpenPortalPage(701);
    EXPECT_TRUE(web.opened.empty()) << "the browser's address bar would show the token";
    ASSERT_EQ(1u, web.signedPages.size());
    EXPECT_NE(std::string::npos, web.signedPages[0].find("token=tok&")) << web.signedPages[0];

    // A portal page signs on with the register data of the sign-on's second step.
    web.signedPages.clear();
    CConfig::GetInstance()->SetWebRegisterData(L"reg/1");
    Dialog().WebPages().OpenPortalPage(301);
    ASSERT_EQ(1u, web.signedPages.size());
    EXPECT_EQ(0u, web.signedPages[0].find("https://report.example/rgsLogin.rgs?lang=zh_CN&platform=PXR9&pageType=normal"
                                          "&token=reg%2F1&service=https://report.example/updatePassWord.do"))
        << web.signedPages[0];
    CConfig::GetInstance()->ClearWebSession();
    Dialog().WebPages().OpenPortalPage(301);
    EXPECT_EQ(1u, web.signedPages.size()) << "no register data: nothing signed";
    EXPECT_EQ((std::vector<std::string>{"https://report.example"}), web.opened) << "the report address itself";
}

TEST_F(DialogServices, ThePanelIsShownAsTheDockModeWantsIt)
{
    const std::vector<std::pair<int, std::vector<std::string>>> cases{
        {1, {"CentrePanel", "ShowPanel", "BringPanelToTop"}},
        {2, {"CentrePanel", "ShowPanel", "BringPanelToTop"}},
        {3, {"CentrePanel", "RestorePanelFloatSize", "BringPanelToTop"}},
        {7, {"CentrePanel", "BringPanelToTop"}},
    };
    const std::vector<std::string> panes{"ShowTradePane 2", "ShowTradePane 1", "ShowTradePane 2", "ShowTradePane 1"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        web.calls.clear();
        neighbours.calls.clear();
        neighbours.dockMode = cases[i].first;
        Dialog().ShowIndentPanel();
        EXPECT_EQ(cases[i].second, web.calls) << "dock mode " << cases[i].first;
        EXPECT_EQ((std::vector<std::string>{panes[i]}), neighbours.calls) << "dock mode " << cases[i].first;
    }
}

TEST_F(DialogServices, TabsSelectAndShowTheHiddenPanelOnlyWhenTheirModeAsks)
{
    Dialog().ShowPanelTab(PanelTab::PendingOrders); // not topmost: only the tab
    EXPECT_EQ((std::vector<std::string>{"SelectPanelTab 1"}), web.calls);
    Dialog().ShowPanelTab(PanelTab::Positions); // not topmost: the frame docks it
    EXPECT_EQ(1, neighbours.Count("ShowTradePane 2"));
    EXPECT_FALSE(web.panelVisible);
    Dialog().ShowPanelTab(PanelTab::Deals);
    EXPECT_TRUE(web.panelVisible);
    web.calls.clear();
    Dialog().ShowPanelTab(PanelTab::Deals); // visible: only the tab
    EXPECT_EQ((std::vector<std::string>{"SelectPanelTab 2"}), web.calls);
}

TEST_F(DialogServices, TopmostModeIsRefusedWhileAMessageBoxIsOpenButAlwaysLeft)
{
    // The refusal is told in the terminal's language: English here.
    std::filesystem::copy(pxr9::testing::SourceDir() / "resources" / "Glossa", sandbox.Path("Glossa"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    CTextRes::DestroyInstance();
    CTextRes::GetInstance()->SetLangType(2);
    EXPECT_EQ(IDOK, ShowMessageBoxDuring([this] { Dialog().SetTopMost(1); }));
    EXPECT_EQ(0, Dialog().IsTopMost());
    EXPECT_EQ(1, neighbours.Count("ShowMessageDlgEx Close the open notice first, then switch. | Notice | 32"))
        << (neighbours.calls.empty() ? std::string() : neighbours.calls.back());
    EXPECT_EQ(0, neighbours.Count("ApplyTopMost"));
    CTextRes::DestroyInstance();

    Dialog().SetTopMost(1);
    EXPECT_EQ(1, Dialog().IsTopMost());
    EXPECT_EQ(1, neighbours.Count("ApplyTopMost on"));
    EXPECT_EQ(1, web.Count("SetTopMost on"));
    EXPECT_EQ(1, web.Count("SetWebWindowsTopMost on")) << "the report windows and the live room float too";
    EXPECT_EQ(IDOK, ShowMessageBoxDuring([this] { Dialog().SetTopMost(0); }));
    EXPECT_EQ(0, Dialog().IsTopMost());
    EXPECT_EQ(1, neighbours.Count("ApplyTopMost off"));
    EXPECT_EQ(1, web.Count("SetWebWindowsTopMost off"));
}

TEST_F(DialogServices, OpenMessageBoxesAreEndedAsCancelledBeforeTheTradeWindowsClose)
{
    EXPECT_EQ(IDCANCEL, ShowMessageBoxDuring([this] { Dialog().Reset(); }));
    EXPECT_EQ(IDCANCEL, ShowMessageBoxDuring([] { CBrasswickerDlg::EndMessageBoxes(); }));
    // The program's own dialogs are no message boxes: the popup and the dialog stay.
    EXPECT_NE(nullptr, Popup().GetSafeHwnd());
    EXPECT_NE(nullptr, Dialog().GetSafeHwnd());
}

TEST_F(DialogServices, TheCompactModeResizesTheSurfaceAndSwitchesTheStrip)
{
    CRect window;
    Dialog().ToggleWindowMode();
    Dialog().GetWindowRect(&window);
    EXPECT_EQ(0, Dialog().WindowMode());
    EXPECT_EQ(CSize(501, 90), window.Size());
    Dialog().ToggleWindowMode();
    Dialog().GetWindowRect(&window);
    EXPECT_EQ(CSize(501, 164), window.Size());
    EXPECT_EQ(CBrasswickWnd::kFullMode, Dialog().TradeStrip().GetMode());
}

TEST_F(DialogServices, TheStripFillsTheWidthUnderTheCaptionInBothModes)
{
    CBrasswickWnd& strip = Dialog().TradeStrip();
    ASSERT_NE(nullptr, strip.GetSafeHwnd());
    EXPECT_EQ(1361, strip.GetDlgCtrlID());
    EXPECT_EQ(0u, strip.GetStyle() & WS_VISIBLE); // hidden until a login's lists are in
    CString caption;
    strip.GetWindowText(caption);
    EXPECT_EQ(LangText(8228), caption);
    CRect rect;
    strip.GetWindowRect(&rect);
    Dialog().ScreenToClient(&rect);
    EXPECT_EQ(CRect(1, 21, 500, 157), rect);
    Dialog().ToggleWindowMode();
    EXPECT_EQ(CBrasswickWnd::kCompactMode, strip.GetMode());
    strip.GetWindowRect(&rect);
    Dialog().ScreenToClient(&rect);
    EXPECT_EQ(CRect(1, 19, 500, 85), rect);
}

TEST_F(DialogServices, TheStripsClockShowsTheFeedTimeInTheDisplayTimeZoneAsTheStatusBarDoes)
{
    struct Case
    {
        int zone;
        const wchar_t* shown;
    };
    // 1,700,000,002 s is 22:13:22 UTC.
    for (const Case& c : {Case{0, L"22:13:22"}, Case{8, L"06:13:22"}, Case{-5, L"17:13:22"}}) {
        marketdata::SetDisplayTimeZone(c.zone);
        marketdata::SetQuoteServerTime(1'700'000'000);
        ::SetTimer(Dialog().GetSafeHwnd(), kTimerServerClock, 500);
        Advance(2'000, 500);
        EXPECT_EQ(CString(c.shown), Dialog().TradeStrip().GetClockText()) << "zone " << c.zone;
        ::KillTimer(Dialog().GetSafeHwnd(), kTimerServerClock);
        marketdata::ResetServerClocksForTesting();
    }
    marketdata::SetDisplayTimeZone(0);
}

TEST_F(DialogServices, ChartLinesNeedALoginAndACancelNeedsTheUsersConsent)
{
    Dialog().OpenLineFromChart(1, 7, 4);
    Dialog().EditLineFromChart(1, 7, 1, 2000.0);
    ASSERT_TRUE(PumpUntil([&] { return neighbours.Count("ShowMessageDlg " + LangText(10697).ToUtf8()) == 2; }));
    EXPECT_EQ(0, web.Count("OpenOrderForPending"));
    EXPECT_EQ(0, web.Count("OpenStopForPosition"));

    CTradeData* store = CTradeData::GetInstance();
    PXR9_DATA_ORDER order{};
    order.id = 7;
    order.symbol.Set(L"XAUUSD");
    order.type = 2;
    order.dir = 1;
    store->Book().AddOrUpdateOrder(order);
    neighbours.answer = 0;
    Dialog().LineActionFromChart(0, 7, 4);
    EXPECT_EQ(1, neighbours.Count("ShowMessageDlgEx " + LangText(10437).ToUtf8()));
    EXPECT_EQ(0u, store->Requests().GetCount());
    neighbours.answer = 1;
    Dialog().LineActionFromChart(0, 7, 4);
    EXPECT_EQ(1u, store->Requests().GetCount());
    // Filled or cancelled by the time the trader answers: the order is not cancelled again.
    store->Book().RemoveOrder(7);
    Dialog().LineActionFromChart(0, 7, 4);
    EXPECT_EQ(3, neighbours.Count("ShowMessageDlgEx " + LangText(10437).ToUtf8()));
    EXPECT_EQ(1u, store->Requests().GetCount());
    Dialog().LineActionFromChart(0, 7, 3); // kinds other than 0 and 4 do nothing
    EXPECT_EQ(3, neighbours.Count("ShowMessageDlgEx"));
}

TEST_F(DialogServices, ModuleFunctionsReachTheViewsTheMessageCentreAndTellTradeWindowsApart)
{
    ShowSymbolInViews(0x313131, 2);
    ShowNoticePage(5);
    EXPECT_EQ(1, neighbours.Count("ShowSymbolInViews 3223857 2"));
    EXPECT_EQ(1, web.Count("MessageCenter 5"));

    EXPECT_EQ(1, IsTradeWindowClass(&Dialog()));
    EXPECT_EQ(1, IsTradeWindowClass(&Popup()));
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, L"pane", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CWnd panel;
    ASSERT_TRUE(panel.CreateEx(0, nullptr, L"panel", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // A trade panel that is no dialog counts once the program names it.
    EXPECT_EQ(0, IsTradeWindowClass(&panel));
    SetTradePanelRecogniser([&panel](const CWnd& window) { return &window == &panel; });
    EXPECT_EQ(1, IsTradeWindowClass(&panel));
    EXPECT_EQ(0, IsTradeWindowClass(&plain));
    EXPECT_EQ(0, IsTradeWindowClass(nullptr));
    SetTradePanelRecogniser(nullptr);
}

// A reset empties the positions panel and leaves it where the trader put it (the next login places
// it as stored); the close takes every trade window off the screen, the web ones too.
TEST_F(DialogServices, AResetAndTheCloseTidyTheHostedWindows)
{
    Dialog().TradeStrip().ShowWindow(SW_SHOW);
    const int panePlacings = neighbours.Count("ShowTradePane");
    Dialog().Reset();
    EXPECT_EQ(0u, Dialog().TradeStrip().GetStyle() & WS_VISIBLE);
    EXPECT_EQ(1, web.Count("ResetAccountWindows"));
    EXPECT_EQ(1, web.Count("ClearPanel")) << "the ended session's lists stay in the panel";
    EXPECT_EQ(panePlacings, neighbours.Count("ShowTradePane")) << "the reset moved the panel";
    EXPECT_EQ(1, web.Count("CloseSessionWindows"));
    EXPECT_EQ(0, web.Count("DestroyAll"));

    Dialog().TradeStrip().AddTradeWnd("EURUSD");
    ASSERT_NE(nullptr, Dialog().InfoTip().GetSafeHwnd()); // made hidden with the dialog
    EXPECT_EQ(0u, Dialog().InfoTip().GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(Dialog().InfoTip().HasIcon()); // the program's info picture
    ::SendMessage(Dialog().GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, Dialog().InfoTip().GetSafeHwnd());
    EXPECT_TRUE(Dialog().TradeStrip().GetItems().empty());
    EXPECT_EQ(1, web.Count("DestroyAll"));
    EXPECT_EQ(2, web.Count("CloseSessionWindows")) << "the web windows stay on the screen after the close";
}

} // namespace
} // namespace pxr9::trading::session::testing
