// The main frame's tray icon and closing rules: the tray menu of each environment with its brand
// icons, built once per environment; the tray's exit item; the tray held back while the first-run
// settings show; with the trading module's real mini-mode window, closing from mini mode (hidden to
// the tray, or asked over the mini-mode window) and the tray bringing the mini-mode window back;
// and the trading dialog's waiting window closed when the frame is restored.

#include "app/tests/MainFrameFixture.h"
#include "testsupport/SourceTree.h"

#include "app/AppMessages.h"
#include "app/DlgDefaultSettingFirst.h"
#include "app/TitlBar.h"

#include "app/tests/ShellTestFolder.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/PopupMenuView.h"
#include "quotes/DlgMiniMode.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/QuietNeighbours.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace pxr9::app {
namespace {

class TrayMenuTest : public MainFrameTest
{
protected:
    // Right-clicks the tray icon; the menu shown answers `choice` (0: dismissed). The commands the
    // menu offered, in order.
    std::vector<UINT> RightClickTray(UINT choice = 0)
    {
        std::vector<UINT> offered;
        pxr9::gui::ScopedPopupMenuPresenter presenter([&](const pxr9::gui::PopupMenuRequest& request) {
            for (int item = 0; item < request.menu->GetMenuItemCount(); ++item)
                offered.push_back(request.menu->GetMenuItemID(item));
            shownBy = request.owner;
            return choice;
        });
        frame->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONUP);
        pxr9::gui::MessagePump::ProcessPending();
        return offered;
    }

    CWnd* shownBy = nullptr;
};

TEST_F(TrayMenuTest, EachEnvironmentGetsItsItemsWithTheBrandsIcons)
{
    struct Case
    {
        BYTE environment;
        std::vector<UINT> items;
    };
    const std::vector<UINT> full = {ID_TRAY_RESTORE, ID_TRAY_CUSTOMER_CENTRE, ID_TRAY_DEPOSIT, ID_TRAY_EXIT};
    const std::vector<UINT> demo = {ID_TRAY_RESTORE, ID_TRAY_EXIT};
    const Case cases[] = {{0, full}, {1, demo}, {2, full}, {3, demo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.environment));
        CConfig::GetInstance()->m_byEnvironment = c.environment;
        EXPECT_EQ(c.items, RightClickTray());
        EXPECT_EQ(frame.get(), shownBy);
        CPngMenu& menu = frame->TrayMenu();
        ASSERT_EQ(static_cast<int>(c.items.size()), menu.GetItemCount());
        for (int position = 0; position < menu.GetItemCount(); ++position) {
            const tagPNGMENUITEM* item = menu.GetItem(position);
            EXPECT_NE(nullptr, item->pImage) << "icon of item " << position;
            EXPECT_FALSE(item->strText.IsEmpty()) << "text of item " << position;
        }
        EXPECT_EQ(menu.GetItem(0), menu.m_pFirstItem);
        EXPECT_EQ(menu.GetItem(menu.GetItemCount() - 1), menu.m_pLastItem);
    }
}

TEST_F(TrayMenuTest, TheMenuIsKeptWhileTheEnvironmentStaysAndItemsStartAtTheirSize)
{
    CConfig::GetInstance()->m_byEnvironment = 0;
    RightClickTray();
    const HMENU built = frame->TrayMenu().GetSafeHmenu();
    ASSERT_NE(nullptr, built);
    frame->TrayMenu().GetItem(0)->strText = L"kept";
    RightClickTray();
    EXPECT_EQ(CString(L"kept"), frame->TrayMenu().GetItem(0)->strText) << "the same menu is shown again";

    // An item of the tray menu is measured 120 x 36 before the menu has its say; other owner-drawn
    // items keep what they asked for.
    MEASUREITEMSTRUCT tray{ODT_MENU, 0, ID_TRAY_EXIT, 0, 0, 0};
    frame->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&tray));
    EXPECT_EQ(120u, tray.itemWidth);
    EXPECT_EQ(36u, tray.itemHeight);
    MEASUREITEMSTRUCT other{ODT_MENU, 0, ID_APP_EXIT, 7, 9, 0};
    frame->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(7u, other.itemWidth);
    EXPECT_EQ(9u, other.itemHeight);

    CConfig::GetInstance()->m_byEnvironment = 1;
    EXPECT_EQ(2u, RightClickTray().size());
    EXPECT_NE(CString(L"kept"), frame->TrayMenu().GetItem(0)->strText) << "built again for the demo";
}

// The tray menu in both themes and languages, written beside the test program
// (screenshots/app-tray-menu-*.png) and checked for what a reader needs: every item 36 pixels
// high, its icon in the brand's blue and its text standing out from the item's background.
TEST_F(TrayMenuTest, TheMenuReadsInBothThemesAndLanguagesAndFollowsTheLanguage)
{
    CConfig::GetInstance()->m_byEnvironment = 0;
    for (const int language : {0, 2}) {
        for (const int theme : {0, 1}) {
            SCOPED_TRACE(language * 10 + theme);
            CLangPublic::GetInstance()->SetLanguage(language);
            pxr9::testing::UseProgramTheme(theme);
            RightClickTray();
            CPngMenu& menu = frame->TrayMenu();
            ASSERT_EQ(4, menu.GetItemCount());
            EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(16404), menu.GetItem(3)->strText)
                << "the exit item speaks the language in use";
            pxr9::gui::detail::PopupMenuView view(menu, *frame);
            const QImage picture = view.grab().toImage();
            const std::string name = std::string("app-tray-menu-") + (language == 0 ? "zh" : "en") + "-" +
                                     (theme == 1 ? "light" : "dark") + ".png";
            picture.save(QString::fromStdString((pxr9::testing::PictureFolder() / name).string()));
            const qreal ratio = picture.devicePixelRatio();
            ASSERT_GE(picture.height() / ratio, 4 * 36) << "four items of 36 pixels";
            for (int item = 0; item < 4; ++item) {
                const int top = static_cast<int>((item * 36 + 4) * ratio);
                const int bottom = static_cast<int>((item * 36 + 32) * ratio);
                const QColor background = picture.pixelColor(static_cast<int>(picture.width() - 4 * ratio),
                                                             static_cast<int>((item * 36 + 18) * ratio));
                const int margin = picture.width() - static_cast<int>(12 * ratio);
                int icon = 0;
                int text = 0;
                int cut = 0; // ink in the margin before the right frame: a text cut off there
                for (int y = top; y < bottom; ++y)
                    for (int x = 0; x < picture.width() - static_cast<int>(4 * ratio); ++x) {
                        const QColor c = picture.pixelColor(x, y);
                        const bool ink = std::abs(c.lightness() - background.lightness()) > 90;
                        if (x < static_cast<int>(30 * ratio))
                            icon += c.blue() > 180 && c.red() < 110 ? 1 : 0;
                        else if (x < margin)
                            text += ink ? 1 : 0;
                        else
                            cut += ink ? 1 : 0;
                    }
                EXPECT_GT(icon, 20) << "icon of item " << item;
                EXPECT_GT(text, 20) << "text of item " << item;
                EXPECT_EQ(0, cut) << "the text of item " << item << " ends inside the menu";
            }
        }
    }
    CLangPublic::GetInstance()->SetLanguage(0);
    pxr9::testing::UseProgramTheme(0);
}

// The tip over the tray icon is the brand's title in the language the trader chose from the System
// menu, not the one the terminal started in.
TEST_F(MainFrameTest, TheTrayTipFollowsTheLanguage)
{
    ASSERT_EQ(CString(L"PXR9 交易终端"), frame->Tray().GetTip());
    const struct
    {
        int language;
        const wchar_t* tip;
    } cases[] = {{1, L"PXR9 交易終端"}, {2, L"PXR9 Trading Terminal"}, {0, L"PXR9 交易终端"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(c.language));
        ASSERT_EQ(c.language, CLangPublic::CurrentLanguage());
        EXPECT_EQ(CString(c.tip), frame->Tray().GetTip());
    }
}

TEST_F(TrayMenuTest, TheExitItemEndsTheTerminalWithoutAQuestionEvenWithTheTrayRuleOn)
{
    SetTrayOnClose(true);
    frame->ShowWindow(SW_SHOW);
    RightClickTray(ID_TRAY_EXIT);
    EXPECT_EQ(0, confirmations);
    EXPECT_EQ(1, host.quits);
    EXPECT_EQ(nullptr, frame->GetSafeHwnd());
}

// A new user's first login, before the frame shows: while the first-run settings dialog is up, a
// click on the tray icon brings nothing back (the login window would come over the dialog); once
// the dialog closed, the tray brings the login window back again.
TEST_F(MainFrameTest, WhileTheFirstRunSettingsShowTheTrayBringsNothingBack)
{
    host.mainShown = false;
    // A user who agreed to the disclaimer and never saved the display defaults.
    CConfig::GetInstance()->SetLoginAccount(L"80002", CString(), 0);
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetDisclaimerNotShowAgain(false));
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->IsDefaultSettingDue());
    bool clickedWhileShown = false;
    pxr9::testing::ModalDriver driver({[&] {
        auto* dialog = pxr9::testing::ModalDriver::Find<CDlgDefaultSettingFirst>();
        if (dialog == nullptr)
            return false;
        frame->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONUP);
        clickedWhileShown = true;
        EXPECT_TRUE(host.loginShown.empty()) << "the login window came back over the settings";
        EXPECT_FALSE(frame->IsWindowVisible());
        dialog->SendMessage(WM_CLOSE);
        return true;
    }});

    FirstRunSettings settings;
    EXPECT_TRUE(settings.RunOnce(frame.get()));
    EXPECT_TRUE(clickedWhileShown);
    frame->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONUP);
    EXPECT_EQ(1u, host.loginShown.size()) << "the tray brings the login window back once the settings closed";
}

// The trading module's windows with the waiting window a real/demo switch shows until it connects.
class WaitingTradeWindows final : public pxr9::trading::testing::QuietTradeWindows
{
public:
    void ShowWaiting() override { waiting = true; }
    void HideWaiting() override { waiting = false; }

    bool waiting = false;
};

// A real/demo switch that never connects leaves the waiting window up: every way of restoring the frame
// takes it down, so it does not stay over the frame; minimising and maximising leave it.
TEST_F(MainFrameTest, RestoringTheFrameClosesTheWaitingWindow)
{
    WaitingTradeWindows windows;
    pxr9::trading::testing::QuietProgramNeighbours quiet;
    pxr9::trading::session::SessionNeighbours given;
    given.windows = &windows;
    StartTradeModule(frame.get(), CString(), CString(), 0, false, CString(),
                     pxr9::trading::testing::WithQuietNeighbours(quiet, given));
    frame->MoveWindow(0, 0, 1280, 720);
    frame->ShowWindow(SW_SHOW);
    CMainFrame& shown = *frame;
    // The window menu's item, as the title bar hands it to the frame (posted).
    const auto windowMenu = [&shown](UINT command) { shown.TitleBar().SendMessage(WM_COMMAND, command, 0); };
    // What the top logo window's maximise/restore button and a caption double-click send.
    const auto captionButton = [&shown](UINT command) { shown.SendMessage(WM_SYSCOMMAND, command, 0); };
    const auto trayClick = [&shown](UINT) { shown.SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONUP); };
    // The window manager (a taskbar click) restores the window itself.
    const auto windowManager = [&shown](UINT) { shown.GetWidget()->setWindowState(Qt::WindowNoState); };
    struct Case
    {
        const char* path;
        int shown; // how the frame is shown before the command
        std::function<void(UINT)> act;
        UINT command;
        bool waitingAfter;
    };
    const Case cases[] = {{"window menu, minimised", SW_MINIMIZE, windowMenu, SC_RESTORE, false},
                          {"window menu, maximised", SW_MAXIMIZE, windowMenu, SC_RESTORE, false},
                          {"window menu minimises", SW_SHOWNORMAL, windowMenu, SC_MINIMIZE, true},
                          {"window menu maximises", SW_SHOWNORMAL, windowMenu, SC_MAXIMIZE, true},
                          {"caption button, maximised", SW_MAXIMIZE, captionButton, SC_RESTORE, false},
                          {"caption button, minimised", SW_MINIMIZE, captionButton, SC_RESTORE, false},
                          {"caption button maximises", SW_SHOWNORMAL, captionButton, SC_MAXIMIZE, true},
                          {"tray click, minimised", SW_MINIMIZE, trayClick, 0, false},
                          {"tray click, shown", SW_SHOWNORMAL, trayClick, 0, true},
                          {"window manager, minimised", SW_MINIMIZE, windowManager, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        frame->ShowWindow(c.shown);
        pxr9::gui::MessagePump::ProcessPending();
        windows.ShowWaiting();
        c.act(c.command);
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(c.waitingAfter, windows.waiting);
        if (c.shown == SW_MINIMIZE) {
            EXPECT_FALSE(frame->IsIconic()) << "the frame came back";
        }
    }
    DestroyTradeModule();
}

// Before a login, closing the frame brings the login window back restored with an empty status
// line, not the relogin offer with its text; a tray click only shows it again as it was left.
TEST_F(MainFrameTest, BeforeALoginTheCloseAndTheTrayRestoreTheLoginWindow)
{
    pxr9::trading::testing::QuietProgramNeighbours quiet;
    StartTradeModule(frame.get(), CString(), CString(), 0, false, CString(),
                     pxr9::trading::testing::WithQuietNeighbours(quiet));
    host.mainShown = false;
    frame->ShowWindow(SW_SHOW);
    frame->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"StopLoginTimers", "RestoreLoginWindow"}));
    frame->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONUP);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"StopLoginTimers", "RestoreLoginWindow", "RestoreLoginWindowAsLeft"}));
    DestroyTradeModule();
}

// The frame with the trading module started (not connected) and its real mini-mode window, the
// terminal switched to mini mode.
class MiniModeCloseTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        SetMiniModeMaker([](CWnd* host) -> std::unique_ptr<trading::session::IMiniModeWindow> {
            auto window = std::make_unique<CDlgMiniMode>();
            window->CreateHidden(host);
            return window;
        });
        StartTradeModule(frame.get(), CString(), CString(), 0, false, CString(),
                         pxr9::trading::testing::WithQuietNeighbours(tradeNeighbours));
        ASSERT_NE(nullptr, GetMiniModeWindow());
        frame->MoveWindow(0, 0, 1280, 720);
        frame->ShowWindow(SW_SHOW);
        GetMiniModeWindow()->ShowMiniWindow(1);
        pxr9::gui::MessagePump::ProcessPending();
        ASSERT_FALSE(frame->IsWindowVisible());
        ASSERT_TRUE(Mini().IsWindowVisible());
        frame->SetExitConfirmation([this](CWnd* parent) {
            ++confirmations;
            askedOver = parent;
            return confirmAnswer;
        });
    }

    void TearDown() override
    {
        if (frame->GetSafeHwnd() != nullptr)
            DestroyTradeModule();
        SetMiniModeMaker(nullptr);
        CState::GetInstance()->m_nMiniMode = 0;
        MainFrameTest::TearDown();
    }

    CDlgMiniMode& Mini() { return *dynamic_cast<CDlgMiniMode*>(GetMiniModeWindow()); }

    // The mini-mode window's close button; false when the terminal ended (the window went).
    [[nodiscard]] bool CloseFromMiniMode()
    {
        Mini().SendMessage(CDlgMiniMode::WM_MINI_CLOSE, 0, 0);
        pxr9::gui::MessagePump::ProcessPending();
        return GetMiniModeWindow() != nullptr;
    }

    CWnd* askedOver = nullptr;
    // The session's neighbours: the frame and the mini mode are the real windows under test.
    pxr9::trading::testing::QuietProgramNeighbours tradeNeighbours;
};

TEST_F(MiniModeCloseTest, WithTheTrayRuleClosingHidesBothWindowsAndTheTrayBringsTheMiniModeBack)
{
    SetTrayOnClose(true);
    ASSERT_TRUE(CloseFromMiniMode()) << "the terminal ended";
    EXPECT_EQ(0, confirmations);
    EXPECT_FALSE(Mini().IsWindowVisible());
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->ShutdownSteps().empty());
    EXPECT_TRUE(frame->Tray().IsAdded());

    frame->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONUP);
    EXPECT_TRUE(Mini().IsWindowVisible()) << "back in the mode it left";
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(1, CState::GetInstance()->m_nMiniMode);
}

TEST_F(MiniModeCloseTest, WithoutTheTrayRuleClosingAsksOverTheMiniModeWindowAndCancelKeepsIt)
{
    SetTrayOnClose(false);
    confirmAnswer = IDCANCEL;
    ASSERT_TRUE(CloseFromMiniMode()) << "the terminal ended without a question";
    EXPECT_EQ(1, confirmations);
    EXPECT_EQ(static_cast<CWnd*>(&Mini()), askedOver) << "over the window the user sees";
    EXPECT_TRUE(Mini().IsWindowVisible());
    EXPECT_TRUE(frame->ShutdownSteps().empty());

    confirmAnswer = IDOK;
    EXPECT_FALSE(CloseFromMiniMode());
    EXPECT_EQ(2, confirmations);
    EXPECT_EQ(1, host.quits);
    EXPECT_EQ(nullptr, frame->GetSafeHwnd());
}

TEST_F(MiniModeCloseTest, AMinimisedFrameInMiniModeIsRestoredAsTheMiniModeWindow)
{
    SetTrayOnClose(false);
    Mini().ShowWindow(SW_HIDE);
    frame->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(frame->IsIconic());
    frame->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONUP);
    EXPECT_TRUE(Mini().IsWindowVisible());
}

TEST_F(MiniModeCloseTest, ASecondStartBringsTheTerminalBackInTheModeItIsIn)
{
    SetTrayOnClose(false);
    Mini().ShowWindow(SW_HIDE);
    frame->SendMessage(WM_ACTIVATE_INSTANCE, 100, 0);
    EXPECT_TRUE(Mini().IsWindowVisible()) << "mini mode: its window";
    EXPECT_FALSE(frame->IsWindowVisible());

    CState::GetInstance()->m_nMiniMode = 0;
    frame->SendMessage(WM_ACTIVATE_INSTANCE, 100, 0);
    EXPECT_TRUE(frame->IsWindowVisible()) << "out of mini mode: the frame";
    EXPECT_FALSE(Mini().IsWindowVisible());
}

} // namespace
} // namespace pxr9::app
