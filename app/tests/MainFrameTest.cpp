// The main frame as a window offscreen: its menu commands (theme, language, bars), hiding to the
// tray and restoring, the close with and without confirmation and the order of the shutdown.

#include "app/AppMessages.h"
#include "app/MainFrame.h"
#include "app/MenuBarSkins.h"
#include "app/MenuBarWnd.h"
#include "app/QKStatusBar.h"
#include "app/ShellNeighbours.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/PaneContent.h"

#include "foundation/ColorManager.h"
#include "foundation/ColorScheme.h"
#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/ReadableColour.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "login/windows/DlgTestServerSpeed.h"
#include "testsupport/BindTestRig.h"
#include "testsupport/MarketTestSupport.h"
#include "testsupport/PictureButtonCheck.h"
#include "testsupport/WorkspaceTestSupport.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/MarketData.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Profile.h"
#include "testsupport/TempProgramFolder.h"
#include "platform/gui/ControlTheme.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/SysCommand.h"
#include "trading/session/TopLogoLayout.h"
#include "trading/session/TopLogoWnd.h"
#include "ui/LangPublic.h"

#include <QIcon>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace pxr9::app {
namespace {

// The colours of the shipped scheme with the id; null when none is shipped.
const std::array<COLORREF, kColorSchemeColors>* ShippedScheme(int id)
{
    const std::vector<ColorScheme>& shipped = CConfig::GetInstance()->GetDefaultColorSchemes();
    const auto found =
        std::find_if(shipped.begin(), shipped.end(), [id](const ColorScheme& each) { return each.nId == id; });
    return found != shipped.end() ? &found->colors : nullptr;
}

// The first colour position the theme's own colours leave alone that differs between the shipped
// schemes of the dark (0) and the light (1) theme: it shows which scheme a theme selected.
std::size_t SchemePositionTellingTheThemesApart()
{
    constexpr COLORREF kUntouched = RGB(1, 2, 3);
    std::array<COLORREF, kColorSchemeColors> touched{};
    touched.fill(kUntouched);
    pxr9::foundation::ApplyThemeColors(touched, 0);
    pxr9::foundation::ApplyThemeColors(touched, 1);
    const auto* dark = ShippedScheme(0);
    const auto* light = ShippedScheme(1);
    if (dark == nullptr || light == nullptr)
        return touched.size();
    for (std::size_t i = 0; i < touched.size(); ++i) {
        if (touched[i] == kUntouched && (*dark)[i] != (*light)[i])
            return i;
    }
    return touched.size();
}

TEST_F(MainFrameTest, EachThemeCommandSwitchesColoursConfigurationAndSettingsTogether)
{
    // As the program at its start: the shipped schemes are the ones a theme chooses from.
    std::filesystem::copy(pxr9::testing::SourceDir() / "resources" / "stashbook", folder_.Path("stashbook"),
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(CConfig::GetInstance()->LoadDefaultColorSchemes());
    const std::size_t telling = SchemePositionTellingTheThemesApart();
    ASSERT_LT(telling, std::size_t{kColorSchemeColors})
        << "the shipped dark and light schemes differ beside the theme's own colours";
    Command(ID_THEME_LIGHT);
    EXPECT_EQ(1, frame->GetTheme());
    EXPECT_EQ(1, CColorManager::GetInstance()->GetTheme());
    EXPECT_EQ(1, CConfig::GetInstance()->m_nStyle);
    EXPECT_EQ(RGB(251, 251, 251), CConfig::GetInstance()->m_clrScheme[0]);
    EXPECT_EQ(1, CConfig::GetInstance()->GetCurrentColorSchemeId());
    EXPECT_EQ((*ShippedScheme(1))[telling], CConfig::GetInstance()->m_clrScheme[telling]) << "the light theme's scheme";
    EXPECT_EQ(1, CUserUsageHabit::GetInstance()->GetTheme());
    // The menu offers the dark style only (the light one is the system settings'): unchecked now.
    EXPECT_EQ(0u, frame->MainMenu().GetMenuState(ID_THEME_DARK, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(pxr9::gui::LightControlColours().base, pxr9::gui::CurrentControlColours().base)
        << "the standard controls turn light with the theme";

    Command(ID_THEME_DARK);
    EXPECT_LT(pxr9::foundation::RelativeLuminance(pxr9::gui::CurrentControlColours().base), 0.05) << "and dark again";
    EXPECT_EQ(0, frame->GetTheme());
    EXPECT_EQ(0, CColorManager::GetInstance()->GetTheme());
    EXPECT_EQ(0, CConfig::GetInstance()->m_nStyle);
    EXPECT_EQ(RGB(26, 26, 26), CConfig::GetInstance()->m_clrScheme[0]);
    EXPECT_EQ(0, CConfig::GetInstance()->GetCurrentColorSchemeId());
    EXPECT_EQ((*ShippedScheme(0))[telling], CConfig::GetInstance()->m_clrScheme[telling]) << "the dark theme's scheme";
    EXPECT_EQ(MF_CHECKED, frame->MainMenu().GetMenuState(ID_THEME_DARK, MF_BYCOMMAND) & MF_CHECKED);
    // The choice is the user's setting: the next login reads it back.
    EXPECT_EQ(0, static_cast<int>(
                     GetPrivateProfileInt(L"DefaultMode", L"Theme", 9, GetAppDir() + L"UserData/80001/setting.ini")));
}

// Each skin command paints the menu bar in its own colours, readable, with its item the one checked;
// a theme chosen afterwards gives the bar the theme's colours back. No setting keeps a skin.
TEST_F(MainFrameTest, EachSkinCommandRepaintsTheMenuBarWithItsColoursUntilAThemeIsChosen)
{
    CMenuBarWnd& bar = frame->TitleBar().MenuBar();
    const CString settings = GetAppDir() + L"UserData/80001/setting.ini";
    const auto settingsText = [&settings] {
        std::ifstream file(settings.ToUtf8(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string settingsBefore = settingsText();
    // The band right of the last title.
    const auto bandColour = [&bar] {
        const QImage picture = pxr9::gui::GrabWindow(bar);
        CRect client;
        bar.GetClientRect(&client);
        const double ratio = picture.devicePixelRatio();
        const QRgb pixel = picture.pixel(static_cast<int>((client.right - 3) * ratio), static_cast<int>(2 * ratio));
        return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
    };
    const COLORREF themeBand = bandColour();
    std::set<COLORREF> bands{themeBand};
    for (UINT command = ID_SKIN_FIRST; command <= ID_SKIN_LAST; ++command) {
        SCOPED_TRACE(command);
        const MenuBarSkin* skin = FindMenuBarSkin(command);
        ASSERT_NE(nullptr, skin);
        EXPECT_GE(pxr9::foundation::ContrastRatio(skin->text, skin->band), 4.5) << "titles readable on the band";
        EXPECT_GE(pxr9::foundation::ContrastRatio(skin->text, skin->hover), 4.5) << "and under the mouse";
        Command(command);
        EXPECT_EQ(command, frame->GetSkinCommand());
        EXPECT_EQ(skin, bar.Skin());
        EXPECT_EQ(skin->band, bandColour());
        bands.insert(skin->band);
        for (UINT other = ID_SKIN_FIRST; other <= ID_SKIN_LAST; ++other)
            EXPECT_EQ(other == command ? MF_CHECKED : 0u,
                      frame->MainMenu().GetMenuState(other, MF_BYCOMMAND) & MF_CHECKED)
                << other;
    }
    EXPECT_EQ(8u, bands.size()) << "every skin looks different from the others and from the theme";
    EXPECT_EQ(settingsBefore, settingsText()) << "a skin is not kept";

    Command(ID_THEME_DARK);
    EXPECT_EQ(0u, frame->GetSkinCommand());
    EXPECT_EQ(nullptr, bar.Skin());
    EXPECT_EQ(themeBand, bandColour());
    for (UINT other = ID_SKIN_FIRST; other <= ID_SKIN_LAST; ++other)
        EXPECT_EQ(0u, frame->MainMenu().GetMenuState(other, MF_BYCOMMAND) & MF_CHECKED) << other;
}

TEST_F(MainFrameTest, TheFrameShowsTheApplicationIconAtEverySize)
{
    const QIcon icon = frame->GetWidget()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    }
}

// A brand that names its own window picture ("main-ico" of its client settings) has the frame show
// it in place of the program's.
TEST_F(MainFrameTest, TheFrameShowsTheBrandsOwnIconWhenTheBrandNamesOne)
{
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    const CString brandImages = GetCompanyDir() + L"img/";
    ASSERT_TRUE(red.save(QString::fromStdWString((brandImages + L"brand-icon.png").GetString())));
    ASSERT_TRUE(
        pxr9::core::WriteProfileString(GetCompanyDir() + L"config/qkclt.ini", L"PIC", L"main-ico", L"brand-icon.png"));
    frame.reset();
    frame = std::make_unique<CMainFrame>(host);
    ASSERT_TRUE(frame->CreateFrame());
    const QIcon icon = frame->GetWidget()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(QColor(220, 0, 0), QColor(icon.pixmap(32, 32).toImage().pixel(16, 16))) << "not the brand's picture";
}

TEST_F(MainFrameTest, TheLanguageCommandRelabelsTheMenuAndIsRemembered)
{
    const CString chinese = TopMenuText(0);
    Command(ID_LANGUAGE_FIRST + 2);
    EXPECT_EQ(2, CLangPublic::CurrentLanguage());
    EXPECT_EQ(2, frame->GetMenuLanguage());
    EXPECT_EQ(CString(L"System(&S)"), TopMenuText(0));
    EXPECT_NE(chinese, TopMenuText(0));
    EXPECT_EQ(MF_CHECKED, frame->MainMenu().GetMenuState(ID_LANGUAGE_FIRST + 2, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(2, static_cast<int>(GetPrivateProfileInt(L"INFO", L"nLang", 9, GetAppDir() + L"UserData/User.ini")));

    // The language in use changes nothing.
    Command(ID_LANGUAGE_FIRST + 2);
    EXPECT_EQ(2, CLangPublic::CurrentLanguage());
}

TEST_F(MainFrameTest, TheSpeedTestCommandOfTheSystemMenuOpensTheSpeedTestOverTheFrame)
{
    CMenu* systemMenu = frame->MainMenu().GetSubMenu(0);
    ASSERT_NE(nullptr, systemMenu);
    CString caption;
    EXPECT_GT(systemMenu->GetMenuString(ID_SERVER_SPEED_TEST, caption, MF_BYCOMMAND), 0);
    EXPECT_EQ(CString(L"系统测速"), caption);

    using login::testing::ModalDriver;
    CWnd* parent = nullptr;
    bool modal = false;
    ModalDriver closing({[&] {
        auto* dialog = ModalDriver::Find<login::CDlgTestServerSpeed>();
        if (dialog == nullptr)
            return false;
        parent = dialog->GetParent();
        modal = !frame->IsWindowEnabled();
        // The user goes back without a choice.
        dialog->SendMessage(login::CDlgTestServerSpeed::WM_BACK_CLICK, 0, 0);
        return true;
    }});
    Command(ID_SERVER_SPEED_TEST);

    EXPECT_TRUE(closing.Finished());
    EXPECT_EQ(frame.get(), parent);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(nullptr, ModalDriver::Find<login::CDlgTestServerSpeed>());
    // Nothing chosen: the trade connection keeps its servers.
    EXPECT_EQ(0, CConfig::GetInstance()->m_nServerChosen);
}

TEST_F(MainFrameTest, TheBarCommandsHideAndShowTheirBandsAndFullScreenLocksTheToolbar)
{
    ASSERT_TRUE(frame->IsToolbarVisible());
    Command(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(frame->IsToolbarVisible());
    Command(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(frame->IsToolbarVisible());
    Command(ID_VIEW_STATUSBAR);
    EXPECT_FALSE(frame->IsStatusBarVisible());

    Command(ID_VIEW_FULLSCREEN);
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_FALSE(frame->IsToolbarVisible());
    EXPECT_EQ(MF_DISABLED, frame->MainMenu().GetMenuState(ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_DISABLED);
    Command(ID_VIEW_TOOLBAR); // disabled in full-screen mode
    EXPECT_FALSE(frame->IsToolbarVisible());
    Command(ID_VIEW_FULLSCREEN);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_TRUE(frame->IsToolbarVisible());
}

TEST_F(MainFrameTest, WithTrayOnCloseTheFrameHidesWithoutAQuestionAndTheTrayRestoresIt)
{
    SetTrayOnClose(true);
    frame->ShowWindow(SW_SHOW);
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_NE(nullptr, frame->GetSafeHwnd());
    EXPECT_EQ(0, confirmations);
    EXPECT_TRUE(frame->Tray().IsAdded());

    frame->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONUP);
    EXPECT_TRUE(frame->IsWindowVisible());

    // While the after-login sequence runs the tray restores nothing.
    frame->ShowWindow(SW_HIDE);
    frame->m_bTrayRestoreBlocked = 1;
    frame->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONUP);
    EXPECT_FALSE(frame->IsWindowVisible());
}

TEST_F(MainFrameTest, ClosingAsksFirstAndCancellingKeepsEverything)
{
    SetTrayOnClose(false);
    frame->ShowWindow(SW_SHOW);
    confirmAnswer = IDCANCEL;
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(1, confirmations);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->ShutdownSteps().empty());
    EXPECT_EQ(0, host.quits);

    confirmAnswer = IDOK;
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(2, confirmations);
    const std::vector<CString> expected = {L"tray icon removed",   L"feed told to exit",   L"latest page saved",
                                           L"market data cleared", L"configuration saved", L"login windows destroyed"};
    EXPECT_EQ(expected, frame->ShutdownSteps());
    EXPECT_EQ(nullptr, frame->GetSafeHwnd());
    EXPECT_EQ(1, host.loginWindowsDestroyed);
    EXPECT_EQ(1, host.quits);
}

TEST_F(MainFrameTest, TheExitCommandAndTheStopSignalSkipTheTrayAndTheQuestion)
{
    SetTrayOnClose(true);
    frame->ShowWindow(SW_SHOW);
    frame->SendMessage(WM_APP_STOP_SIGNAL);
    EXPECT_EQ(0, confirmations);
    EXPECT_EQ(nullptr, frame->GetSafeHwnd());
    EXPECT_EQ(1, host.quits);
}

TEST_F(MainFrameTest, ASecondStartBeforeAnyLoginChangesNothing)
{
    host.loginDone = false;
    frame->ShowWindow(SW_HIDE);
    frame->SendMessage(WM_ACTIVATE_INSTANCE, 100, 0);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_TRUE(host.loginShown.empty());
}

// An activation from inside the program (any wParam but a second start's) brings the frame forward
// while it shows, offers a new login while no window of the program shows, and does nothing in mini
// mode.
TEST_F(MainFrameTest, AnActivationBringsTheFrameForwardOrOffersANewLogin)
{
    frame->ShowWindow(SW_SHOW);
    frame->SendMessage(WM_ACTIVATE_INSTANCE, 0, 0);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(host.loginShown.empty());

    frame->ShowWindow(SW_HIDE);
    CState::GetInstance()->m_nMiniMode = 1;
    frame->SendMessage(WM_ACTIVATE_INSTANCE, 0, 0);
    EXPECT_TRUE(host.loginShown.empty()) << "mini mode";
    CState::GetInstance()->m_nMiniMode = 0;

    frame->SendMessage(WM_ACTIVATE_INSTANCE, 0, 0);
    EXPECT_EQ(1u, host.loginShown.size());
}

TEST_F(MainFrameTest, ALostQuoteFeedHidesTheFrameAndOffersANewLogin)
{
    frame->ShowWindow(SW_SHOW);
    CState::GetInstance()->ChangeNetState({CState::kStateLoggedIn, 1, 0});
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_TRUE(frame->IsWindowVisible());
    ASSERT_TRUE(host.loginShown.empty());

    CState::GetInstance()->ChangeNetState({CState::kStateDown, 1, 0});
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_FALSE(frame->IsWindowVisible());
    ASSERT_EQ(1u, host.loginShown.size());
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(33725), host.loginShown.front());
    EXPECT_FALSE(host.loginShown.front().IsEmpty());
    // The tray brings nothing back while the new login is offered.
    frame->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONUP);
    EXPECT_FALSE(frame->IsWindowVisible());
}

// Before the frame first shows, a feed lost while the first-run settings or the disclaimer are open
// (the login window hidden) ends the login with the reason; while the login window shows, it tells
// of the feed itself.
TEST_F(MainFrameTest, AFeedLostBeforeTheFrameFirstShowsReturnsToTheLoginWindowWithTheReason)
{
    host.mainShown = false;
    const auto loseTheFeed = [] {
        CState::GetInstance()->ChangeNetState({CState::kStateLoggedIn, 1, 0});
        pxr9::gui::MessagePump::ProcessPending();
        CState::GetInstance()->ChangeNetState({CState::kStateDown, 1, 0});
        pxr9::gui::MessagePump::ProcessPending();
    };
    host.loginWindowVisible = true;
    loseTheFeed();
    EXPECT_TRUE(host.loginShown.empty()) << "the login window shows";

    host.loginWindowVisible = false;
    loseTheFeed();
    ASSERT_EQ(1u, host.loginShown.size());
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(33725), host.loginShown.front());
    EXPECT_FALSE(frame->IsWindowVisible());
}

// The account's display time zone is applied at its login and kept in its store: the zone its
// brand gives when it never chose one, its own choice otherwise.
TEST_F(MainFrameTest, TheAccountsTimeZoneIsShownAndKeptInItsStore)
{
    ASSERT_NE(nullptr, frame->StatusBar().GetSafeHwnd());
    constexpr int kNone = 99;
    ASSERT_EQ(kNone, ReadUserSettingInt(L"GMT", L"TimeZone", kNone)) << "a new account";
    CQKStatusBar::ApplyUserTimeZone();
    const int brandZone = GetUserTimeZone();
    EXPECT_EQ(brandZone, ReadUserSettingInt(L"GMT", L"TimeZone", kNone)) << "the zone shown is not kept";
    EXPECT_EQ(brandZone + 12, frame->StatusBar().TimeZoneList().GetCurSel());

    ASSERT_TRUE(SetUserTimeZone(-3));
    CQKStatusBar::ApplyUserTimeZone();
    EXPECT_EQ(-3, pxr9::marketdata::GetDisplayTimeZone());
    EXPECT_EQ(9, frame->StatusBar().TimeZoneList().GetCurSel());
    EXPECT_EQ(-3, ReadUserSettingInt(L"GMT", L"TimeZone", kNone));
    pxr9::marketdata::SetDisplayTimeZone(0);
}

// The relogin after a break keeps the user's store as it is: its configuration version stays the
// current one, so the next login does not discard the store (pages, fonts, hot keys, columns).
// The lost session's login state ends in order: the login window's time-outs first, the web session
// (no upload of the lost account goes out, and none is asked with whatever account is typed next),
// the logged-in flag (nothing of the lost account is saved any more), the focus last.
TEST_F(MainFrameTest, AReloginKeepsTheStoresVersionAndEndsTheLostSessionsLoginState)
{
    CStashbook* store = CStashbook::GetInstance();
    ASSERT_NE(0, store->OpenDb(L"80001"));
    CConfig* config = CConfig::GetInstance();
    ASSERT_EQ(1, config->CheckConfigVersion()) << "a new store";
    ASSERT_TRUE(config->SaveConfigVersion());
    ASSERT_EQ(0, config->CheckConfigVersion());
    frame->ShowWindow(SW_SHOW);

    frame->ShowReLoginDlg(L"lost");

    EXPECT_EQ(0, config->CheckConfigVersion()) << "the store would be discarded at the next login";
    EXPECT_EQ(CConfig::kCurrentConfigVersion, config->GetLoadedConfigVersion());
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"StopLoginTimers", "EndWebSession", "ClearLoggedIn", "FocusLoginWindow"}));
    EXPECT_FALSE(frame->IsWindowVisible());
    ASSERT_EQ(1u, host.loginShown.size());
    EXPECT_EQ(CString(L"lost"), host.loginShown.front());
    store->CloseDb();
    CStashbook::ReleaseInstance();
}

TEST_F(MainFrameTest, TheMainViewShowsAPageAndTheLayoutMenuReachesIt)
{
    frame->ShowMainView();
    ASSERT_NE(nullptr, frame->MainView());
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(7218), frame->MainView()->CurrentPageName());
    EXPECT_NE(nullptr, frame->MainView()->Root()) << "never blank after login";
    // The menu bar's layout popup holds the page commands; they reach the view through the frame.
    bool found = false;
    for (int position = 0; position < frame->MainMenu().GetMenuItemCount(); ++position) {
        const CMenu* popup = frame->MainMenu().GetSubMenu(position);
        for (int item = 0; popup != nullptr && item < popup->GetMenuItemCount(); ++item)
            found = found || popup->GetMenuItemID(item) == 33206;
    }
    EXPECT_TRUE(found);
    Command(33204);
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(18308), frame->MainView()->CurrentPageName());
    // A page of the list shows in the layout popup and its command loads it.
    frame->MainView()->PageList().push_back({L"Mine", 1, 0});
    frame->MainView()->RecalcFrameLayout();
    CString listed;
    frame->MainMenu().GetMenuString(40000, listed, MF_BYCOMMAND);
    EXPECT_EQ(CString(L"Mine"), listed);
    ASSERT_NE(nullptr, frame->MainView()->Root());
    EXPECT_EQ(1, frame->MainView()->Root()->IsLeaf());
}

TEST_F(MainFrameTest, TheSwitchNamesTheEnvironmentTheLoginChoseAfterTheFrameWasMade)
{
    ShellNeighbours shell;
    shell.SetMainFrame(frame.get());
    CPngButtonEx& button = frame->TitleBar().TopLogo().GetButton(pxr9::trading::TopLogoLayout::kSwitch);
    // Each login ends by reloading the title bar's logo; the switch follows the environment then.
    for (const BYTE environment : {BYTE{1}, BYTE{0}, BYTE{1}}) {
        CConfig::GetInstance()->m_byEnvironment = environment;
        shell.ReloadLogo(CConfig::GetInstance()->GetCompanyId());
        CString text;
        button.GetWindowText(text);
        EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(environment == 1 ? 7226 : 7222), text) << int{environment};
    }
    CConfig::GetInstance()->m_byEnvironment = 0;
    shell.SetMainFrame(nullptr);
}

TEST_F(MainFrameTest, MenuCommandsTheFrameDoesNotHandleReachTheQuoteBoardPane)
{
    // A quote board that handles one command of the menu (its product lookup).
    class CommandBoard final : public pxr9::workspace::IPaneContent
    {
    public:
        explicit CommandBoard(int& calls) : m_window(calls) {}
        CWnd* Window() override { return &m_window; }
        std::vector<std::uint8_t> SaveState() override { return {}; }
        void LoadState(std::span<const std::uint8_t>) override {}
        struct BoardWindow final : CWnd
        {
            explicit BoardWindow(int& calls)
            {
                MapCommand(32967, [&calls] { ++calls; });
            }
        } m_window;
    };
    class BoardMaker final : public pxr9::workspace::IPaneContentMaker
    {
    public:
        explicit BoardMaker(int& calls) : m_calls(calls) {}
        std::unique_ptr<pxr9::workspace::IPaneContent> MakeContent(int kind, CWnd& pane, int) override
        {
            if (kind != kPaneQuoteBoard)
                return nullptr;
            auto board = std::make_unique<CommandBoard>(m_calls);
            board->Window()->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &pane, 1);
            return board;
        }

    private:
        int& m_calls;
    };
    int calls = 0;
    BoardMaker maker(calls);
    frame->SetPaneContentMaker(&maker);
    Command(32967);
    EXPECT_EQ(calls, 0) << "no main view yet";
    frame->ShowMainView();
    ASSERT_NE(frame->MainView(), nullptr);
    Command(32967);
    EXPECT_EQ(calls, 1);
    Command(ID_THEME_LIGHT); // the frame's own commands stay the frame's
    EXPECT_EQ(1, frame->GetTheme());
    EXPECT_EQ(calls, 1);
    frame.reset(); // the frame and its panes go before the maker
}

// Once shown after a login the terminal asks its market windows again: a quote board in the active
// pane selects its page, the depth-report store's windows read the trade symbols and the quote
// store's windows request their quotes.
TEST_F(MainFrameTest, AfterTheLoginShowTheActiveBoardAndTheMarketWindowsAreAskedAgain)
{
    pxr9::workspace::testing::TestContentMaker maker;
    ShowMainViewWith(maker);
    IBusinessWnd* board = FirstPane(kPaneQuoteBoard);
    IBusinessWnd* chart = FirstPane(kPaneChart);
    ASSERT_NE(nullptr, board);
    ASSERT_NE(nullptr, chart);
    pxr9::marketdata::testing::RecordingWindow depthWindow, quoteWindow;
    CDeepReportData::GetInstance()->AddWnd(depthWindow.Handle());
    CData::GetInstance()->GetMarketData().AddWnd(quoteWindow.Handle());

    for (IBusinessWnd* active : {board, chart}) {
        SCOPED_TRACE(active == board ? "the board active" : "a chart active");
        const int reselectsBefore = pxr9::workspace::testing::ContentOf(board)->pageReselects;
        depthWindow.notices.clear();
        quoteWindow.notices.clear();
        IBusinessWnd::SetActiveWnd(active);
        frame->AnnounceShownAfterLogin();
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(active == board ? 1 : 0, pxr9::workspace::testing::ContentOf(board)->pageReselects - reselectsBefore);
        EXPECT_EQ(std::vector<LPARAM>{0}, depthWindow.Of(DN_TRADE_SYMBOLS));
        EXPECT_EQ(std::vector<LPARAM>{0}, quoteWindow.Of(DN_REQUEST_AGAIN));
        EXPECT_EQ(1U, depthWindow.notices.size()) << "the depth windows are told nothing else";
        EXPECT_EQ(1U, quoteWindow.notices.size()) << "the quote windows are told nothing else";
    }
    CDeepReportData::GetInstance()->RemoveWnd(depthWindow.Handle());
    CData::GetInstance()->GetMarketData().RemoveWnd(quoteWindow.Handle());
    IBusinessWnd::SetActiveWnd(nullptr);
    frame.reset(); // the panes go before their maker
}

// The title strip's maximise/restore button shows the restore picture while the frame is maximised
// and the maximise picture otherwise, in the theme in use, whichever way the frame's state changed:
// shown maximised after the theme was applied to the hidden frame (as the login does), the window
// menu, the window manager, the button itself, a theme chosen while maximised.
TEST_F(MainFrameTest, TheMaximiseButtonFollowsTheFramesStateFromEveryPath)
{
    frame->AllowRestore();
    frame->MoveWindow(0, 0, 1280, 720);
    CMainFrame& shown = *frame;
    CPngButtonEx& button = frame->TitleBar().TopLogo().GetButton(pxr9::trading::TopLogoLayout::kMaximize);
    // The window menu's item, as the title bar hands it to the frame (posted).
    const auto windowMenu = [&shown](WPARAM command) {
        return [&shown, command] { shown.TitleBar().SendMessage(WM_COMMAND, command, 0); };
    };
    const auto windowManager = [&shown](Qt::WindowState state) {
        return [&shown, state] { shown.GetWidget()->setWindowState(state); };
    };
    const auto clickButton = [&button] {
        button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    };
    struct Step
    {
        const char* path;
        std::function<void()> act;
        bool light;
        bool maximised;
    };
    const Step steps[] = {
        {"shown maximised after the login", [&shown] { shown.ShowWindow(SW_SHOWMAXIMIZED); }, false, true},
        {"the window menu restores", windowMenu(SC_RESTORE), false, false},
        {"the window menu maximises", windowMenu(SC_MAXIMIZE), false, true},
        {"the window manager restores", windowManager(Qt::WindowNoState), false, false},
        {"the window manager maximises", windowManager(Qt::WindowMaximized), false, true},
        {"the light theme while maximised", [this] { Command(ID_THEME_LIGHT); }, true, true},
        {"the button restores", clickButton, true, false},
        {"the button maximises", clickButton, true, true},
        {"the window menu restores in the light theme", windowMenu(SC_RESTORE), true, false},
        {"the dark theme while restored", [this] { Command(ID_THEME_DARK); }, false, false},
    };
    frame->ApplyTheme();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        step.act();
        pxr9::gui::MessagePump::ProcessPending();
        button.SendMessage(WM_MOUSELEAVE); // the picture of the normal state, not the hovered one
        ASSERT_EQ(step.maximised, frame->IsZoomed() != FALSE);
        const UINT restore = step.light ? 665 : 5671;
        const UINT maximise = step.light ? 667 : 5669;
        EXPECT_TRUE(pxr9::ui::testing::ShowsPicture(button, step.maximised ? restore : maximise));
        EXPECT_FALSE(pxr9::ui::testing::ShowsPicture(button, step.maximised ? maximise : restore));
    }
}

// The logo's left edge (16 pixels from x 3) opens the frame's window menu in the interface language;
// the rest of the logo drags the frame and opens nothing. The menu's choice reaches the frame.
TEST_F(MainFrameTest, TheLogosLeftEdgeOpensTheWindowMenuWhoseChoiceReachesTheFrame)
{
    frame->AllowRestore();
    frame->MoveWindow(0, 0, 1280, 720);
    frame->ShowWindow(SW_SHOW);
    pxr9::gui::MessagePump::ProcessPending();
    std::vector<std::vector<CString>> shownTexts;
    std::vector<CWnd*> owners;
    UINT choice = 0;
    const pxr9::gui::ScopedPopupMenuPresenter presenter([&](const pxr9::gui::PopupMenuRequest& request) {
        std::vector<CString> texts;
        for (const WPARAM command : {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
            CString text;
            request.menu->GetMenuString(static_cast<UINT>(command), text, MF_BYCOMMAND);
            texts.push_back(text);
        }
        shownTexts.push_back(texts);
        owners.push_back(request.owner);
        return choice;
    });
    QWidget* logo = frame->TitleBar().Logo().GetWidget();
    ASSERT_NE(nullptr, logo);
    const auto clickLogo = [&](int x) {
        QTest::mouseClick(logo, Qt::LeftButton, {}, QPoint(x, 10));
        pxr9::gui::MessagePump::ProcessPending();
    };
    struct Case
    {
        int x;
        bool opens;
    };
    for (const Case item : {Case{2, false}, Case{3, true}, Case{18, true}, Case{19, false}, Case{120, false}}) {
        SCOPED_TRACE(item.x);
        shownTexts.clear();
        clickLogo(item.x);
        EXPECT_EQ(item.opens ? 1U : 0U, shownTexts.size());
    }
    clickLogo(10);
    ASSERT_EQ(1U, shownTexts.size());
    EXPECT_EQ(
        (std::vector<CString>{LoadLangText(90741), LoadLangText(90742), LoadLangText(90743), LoadLangText(90744)}),
        shownTexts.front());
    EXPECT_FALSE(shownTexts.front().front().IsEmpty());
    EXPECT_EQ(&frame->TitleBar(), owners.back());

    choice = static_cast<UINT>(SC_MAXIMIZE);
    clickLogo(10);
    EXPECT_TRUE(frame->IsZoomed()) << "the menu's maximise reaches the frame";
    choice = static_cast<UINT>(SC_RESTORE);
    clickLogo(10);
    EXPECT_FALSE(frame->IsZoomed()) << "and its restore";
}

} // namespace
} // namespace pxr9::app
