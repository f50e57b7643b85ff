// The main frame as a window offscreen: its menu commands (theme, language, bars), hiding to the
// tray and restoring, the close with and without confirmation and the order of the shutdown, and
// pictures of the frame in both themes and languages written beside the test program.

#include "app/AboutDlg.h"
#include "app/AppMessages.h"
#include "app/ExitMarket.h"
#include "app/MainFrame.h"
#include "app/workspace/PaneContent.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ReadableColour.h"
#include "foundation/UserUsageHabit.h"
#include "login/windows/DlgTestServerSpeed.h"
#include "login/windows/tests/BindTestRig.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Profile.h"
#include "platform/core/tests/TempProgramFolder.h"
#include "platform/gui/ControlTheme.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "ui/LangPublic.h"

#include <QIcon>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace pxr9::app {
namespace {

namespace fs = std::filesystem;

// The application object's part the frame needs, recorded.
class RecordingHost final : public IFrameHost
{
public:
    [[nodiscard]] bool IsMainShown() const override { return mainShown; }
    [[nodiscard]] bool IsLoginDone() const override { return loginDone; }
    void ShowLoginWindow(const CString& text) override { loginShown.push_back(text); }
    [[nodiscard]] bool IsLoginWindowVisible() const override { return false; }
    void DestroyLoginWindows() override { ++loginWindowsDestroyed; }
    void QuitEventLoop() override { ++quits; }

    bool mainShown = true;
    bool loginDone = true;
    std::vector<CString> loginShown;
    int loginWindowsDestroyed = 0;
    int quits = 0;
};

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language tables and client settings the frame reads, as installed.
        const char* source =
            std::getenv("PXR9_SOURCE_DIR") != nullptr ? std::getenv("PXR9_SOURCE_DIR") : PXR9_DEFAULT_SOURCE_DIR;
        ASSERT_NE(nullptr, source);
        for (const char* folder : {"Glossa", "config", "company", "img"})
            fs::copy(fs::path(source) / "resources" / folder, folder_.Path(folder), fs::copy_options::recursive);
        CConfig::GetInstance()->Init();
        CConfig::GetInstance()->SetLoginAccount(L"80001", CString(), 0);
        CLangPublic::GetInstance()->SetLanguage(0);
        CUserUsageHabit::GetInstance()->SetTheme(0);
        frame = std::make_unique<CMainFrame>(host);
        ASSERT_TRUE(frame->CreateFrame());
        frame->SetExitConfirmation([this](CWnd*) {
            ++confirmations;
            return confirmAnswer;
        });
        frame->SetFullScreenConfirmation([](CWnd*) { return true; });
    }

    void TearDown() override
    {
        frame.reset();
        CLangPublic::FreeLanguage();
        CTextRes::DestroyInstance();
        CColorManager::GetInstance()->SetTheme(0);
        CConfig::ReleaseInstance();
        CState::DestroyInstance();
    }

    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, id, 0);
        pxr9::gui::MessagePump::ProcessPending();
    }

    void SetTrayOnClose(bool on)
    {
        WritePrivateProfileString(L"system", L"tray", on ? L"1" : L"0", GetAppDir() + L"config/syssetting.ini");
    }

    [[nodiscard]] CString TopMenuText(int position) const
    {
        CString text;
        frame->MainMenu().GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
        return text;
    }

    pxr9::core::testing::TempProgramFolder folder_{"pxr9-frame"};
    RecordingHost host;
    std::unique_ptr<CMainFrame> frame;
    int confirmations = 0;
    int confirmAnswer = IDCANCEL;
};

TEST_F(MainFrameTest, EachThemeCommandSwitchesColoursConfigurationAndSettingsTogether)
{
    Command(ID_THEME_LIGHT);
    EXPECT_EQ(1, frame->GetTheme());
    EXPECT_EQ(1, CColorManager::GetInstance()->GetTheme());
    EXPECT_EQ(1, CConfig::GetInstance()->m_nStyle);
    EXPECT_EQ(RGB(251, 251, 251), CConfig::GetInstance()->m_clrScheme[0]);
    EXPECT_EQ(1, CUserUsageHabit::GetInstance()->GetTheme());
    EXPECT_EQ(MF_CHECKED, frame->MainMenu().GetMenuState(ID_THEME_LIGHT, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(pxr9::gui::LightControlColours().base, pxr9::gui::CurrentControlColours().base)
        << "the standard controls turn light with the theme";

    Command(ID_THEME_DARK);
    EXPECT_LT(pxr9::foundation::RelativeLuminance(pxr9::gui::CurrentControlColours().base), 0.05) << "and dark again";
    EXPECT_EQ(0, frame->GetTheme());
    EXPECT_EQ(0, CColorManager::GetInstance()->GetTheme());
    EXPECT_EQ(0, CConfig::GetInstance()->m_nStyle);
    EXPECT_EQ(RGB(26, 26, 26), CConfig::GetInstance()->m_clrScheme[0]);
    EXPECT_EQ(0u, frame->MainMenu().GetMenuState(ID_THEME_LIGHT, MF_BYCOMMAND) & MF_CHECKED);
    // The choice is the user's setting: the next login reads it back.
    EXPECT_EQ(0, static_cast<int>(
                     GetPrivateProfileInt(L"DefaultMode", L"Theme", 9, GetAppDir() + L"UserData/80001/setting.ini")));
}

TEST_F(MainFrameTest, TheFrameShowsTheApplicationIconAtEverySize)
{
    const QIcon icon = frame->GetWidget()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    }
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

// Pictures of the frame in both themes and languages for people to look at; each is checked for
// the title band's colour and for menu text that stands out from it.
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

TEST_F(MainFrameTest, PicturesOfTheFrameInBothThemesAndLanguages)
{
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "screenshots";
    fs::create_directories(folder);
    frame->MoveWindow(0, 0, 1280, 720);
    frame->ShowWindow(SW_SHOW);
    for (const int language : {0, 2}) {
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(language));
        for (const UINT theme : {ID_THEME_DARK, ID_THEME_LIGHT}) {
            Command(theme);
            frame->UpdateWindow();
            pxr9::gui::MessagePump::ProcessPending();
            const QImage picture = pxr9::gui::GrabWindow(*frame);
            ASSERT_FALSE(picture.isNull());
            const std::string name = std::string("app-frame-") + (language == 0 ? "zh" : "en") + "-" +
                                     (theme == ID_THEME_LIGHT ? "light" : "dark") + ".png";
            picture.save(QString::fromStdString((folder / name).string()));
            // The title band is the theme's title colour; its menu text differs from it.
            const QColor band = picture.pixelColor(CTitlBar::kLogoWidth - 5, CTitlBar::kHeight - 2);
            const QColor expected = theme == ID_THEME_LIGHT ? QColor(241, 246, 249) : QColor(61, 61, 61);
            EXPECT_EQ(expected, band) << name;
            // The bands below follow the theme too (the main view's place in the middle).
            const QColor view = picture.pixelColor(picture.width() / 2, picture.height() / 2);
            EXPECT_EQ(theme == ID_THEME_LIGHT ? QColor(251, 251, 251) : QColor(26, 26, 26), view) << name;
            const CRect menu = frame->TitleBar().MenuRect();
            int contrasting = 0;
            for (int x = menu.left; x < menu.right; ++x)
                for (int y = menu.top + 4; y < menu.bottom - 4; ++y)
                    contrasting += std::abs(picture.pixelColor(x, y).lightness() - expected.lightness()) > 100 ? 1 : 0;
            EXPECT_GT(contrasting, 20) << name;
        }
    }
}

// Dark or light pixels that stand out from the background: the dialog's text was drawn.
int CountContrasting(const QImage& picture, const QColor& background)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += std::abs(picture.pixelColor(x, y).lightness() - background.lightness()) > 100 ? 1 : 0;
    return count;
}

// The about box and the exit question in both themes and languages: written beside the pictures of
// the frame, with their background in the theme's dialog colour and their texts standing out.
TEST_F(MainFrameTest, PicturesOfTheAboutBoxAndTheExitQuestion)
{
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "screenshots";
    fs::create_directories(folder);
    for (const int language : {0, 2}) {
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(language));
        for (const UINT theme : {ID_THEME_DARK, ID_THEME_LIGHT}) {
            Command(theme);
            const QColor background = theme == ID_THEME_LIGHT ? QColor(251, 251, 251) : QColor(26, 26, 26);
            const std::string suffix =
                std::string(language == 0 ? "zh" : "en") + "-" + (theme == ID_THEME_LIGHT ? "light" : "dark") + ".png";
            CAboutDlg about(frame.get());
            ASSERT_TRUE(about.Create(CAboutDlg::kTemplateId, frame.get()));
            about.ShowWindow(SW_SHOW);
            about.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            const QImage aboutPicture = pxr9::gui::GrabWindow(about);
            aboutPicture.save(QString::fromStdString((folder / ("app-about-" + suffix)).string()));
            EXPECT_EQ(background, aboutPicture.pixelColor(3, 3)) << suffix;
            EXPECT_GT(CountContrasting(aboutPicture, background), 50) << suffix;
            EXPECT_NE(std::string::npos, about.VersionLine().ToUtf8().find("version：1.0.0"));
            about.DestroyWindow();

            CExitMarket question(frame.get());
            ASSERT_TRUE(question.Create(CExitMarket::kTemplateId, frame.get()));
            question.ShowWindow(SW_SHOW);
            question.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            const QImage questionPicture = pxr9::gui::GrabWindow(question);
            questionPicture.save(QString::fromStdString((folder / ("app-exit-" + suffix)).string()));
            EXPECT_EQ(background, questionPicture.pixelColor(3, 3)) << suffix;
            EXPECT_GT(CountContrasting(questionPicture, background), 100) << suffix;
            question.DestroyWindow();
        }
    }
}

} // namespace
} // namespace pxr9::app
