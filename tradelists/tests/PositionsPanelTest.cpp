// The positions panel below a real main view: its title strip's buttons and double click ask the
// dock site to float, dock and close it, the panel records the user's choice for the next login,
// and the strip shows its title and buttons readably in both themes.

#include "tradelists/DlgIndent.h"
#include "testsupport/SourceTree.h"
#include "tradelists/TradeListWindows.h"

#include "testsupport/ModalDriver.h"
#include "testsupport/WorkspaceTestSupport.h"

#include "workspace/DragWnd.h"
#include "workspace/PaneManager.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/State.h"
#include "quotes/DlgSpecifications.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/SystemSettings.h"
#include "platform/gui/ToolTipCtrl.h"
#include "tradelists/GridTooltips.h"
#include "trading/TradeData.h"
#include "trading/session/SessionMessages.h"
#include "ui/ThemeSlots.h"
#include "testsupport/ProgramTheme.h"

#include <QDir>
#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace pxr9::tradelists {
namespace {

class PositionsPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = sandbox.MakeView(maker);
        ASSERT_NE(nullptr, view);
        view->LoadPageList();
        view->LoadLatestPage();
        ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 1300, 500), nullptr, 0));
        windows.CreateAll(host.GetSafeHwnd());
        ASSERT_NE(nullptr, windows.PanelWindow());
        floating.Init(&sandbox.Host(), &view->DockSite());
        CState::GetInstance()->SetQuoteServerState(CState::kStateLoggedIn);
        CUserUsageHabit::GetInstance()->SetPaneClosed(false);
        CUserUsageHabit::GetInstance()->SetPaneFloating(false);
    }
    void TearDown() override
    {
        windows.DestroyAll();
        pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
        CState::GetInstance()->SetQuoteServerState(0);
        CUserUsageHabit::GetInstance()->SetPaneClosed(false);
        CUserUsageHabit::GetInstance()->SetPaneFloating(false);
    }

    // What the trading dialog does to place the panel.
    void Place(int request)
    {
        view->DockSite().PostMessage(WM_TRADEWND_SHOW, static_cast<WPARAM>(request),
                                     reinterpret_cast<LPARAM>(windows.PanelWindow()));
        Settle();
    }
    static void Settle()
    {
        // A request, the panel's notification and the strip's notification follow each other.
        for (int round = 0; round < 3; ++round)
            pxr9::gui::MessagePump::ProcessPending();
    }
    CDlgIndentTop& Strip() { return windows.Panel().TitleStrip(); }
    [[nodiscard]] int State() { return view->DockSite().GetState(); }

    workspace::testing::WorkspaceSandbox sandbox;
    workspace::testing::TestContentMaker maker;
    std::unique_ptr<CMainView> view;
    CWnd host;
    TradeListWindows windows;
    CDragWnd floating;
};

// The session ends (a reset, a forced logout): the order, close, stop-loss, flash-order, account and
// swap-report windows leave the screen with it, so nothing of the account before stays in view.
TEST_F(PositionsPanel, TheEndOfTheSessionHidesEveryTradeWindow)
{
    const std::initializer_list<CWnd*> session{&windows.OrderDialog(), &windows.CloseDialog(), &windows.StopDialog(),
                                               &windows.FlashPopup(),  &windows.Account(),     &windows.Interest()};
    for (CWnd* window : session) {
        ASSERT_NE(nullptr, window->GetSafeHwnd());
        window->ShowWindow(SW_SHOW);
    }
    windows.CloseAll();
    for (CWnd* window : session)
        EXPECT_FALSE(window->IsWindowVisible()) << window->GetSafeHwnd();
}

// The trade side closes in place: every trade window goes, the account and swap-report windows too,
// and a later start makes them again.
TEST_F(PositionsPanel, TheCloseOfTheTradeSideDestroysEveryTradeWindow)
{
    const std::initializer_list<CWnd*> all{&windows.OrderDialog(), &windows.CloseDialog(), &windows.StopDialog(),
                                           &windows.FlashPopup(),  &windows.Account(),     &windows.Interest(),
                                           &windows.Panel()};
    for (CWnd* window : all)
        window->ShowWindow(SW_SHOW);
    windows.DestroyAll();
    for (CWnd* window : all)
        EXPECT_EQ(nullptr, window->GetSafeHwnd()) << "a trade window outlives the close";
    windows.CreateAll(host.GetSafeHwnd());
    for (CWnd* window : all)
        EXPECT_NE(nullptr, window->GetSafeHwnd()) << "a trade window is not made again";
}

TEST_F(PositionsPanel, TheStripIsThePanelsFirstWindowSoTheDragTakesItAsHandle)
{
    ASSERT_FALSE(windows.Panel().GetChildren().empty());
    EXPECT_EQ(&Strip(), windows.Panel().GetChildren().front());
}

TEST_F(PositionsPanel, TheFloatButtonAndADoubleClickMoveThePanelBetweenDockAndWindow)
{
    Place(CPaneManager::kDocked);
    ASSERT_EQ(&windows.Panel(), view->DockSite().DockedPanel());
    EXPECT_EQ(CString(L"△"), [&] {
        CString caption;
        Strip().FloatButton().GetWindowText(caption);
        return caption;
    }());
    Strip().SendMessage(CDlgIndentTop::kFloatButtonMessage, 0, 0);
    Settle();
    EXPECT_EQ(CPaneManager::kFloating, State());
    EXPECT_EQ(&windows.Panel(), floating.AttachedPanel());
    CString caption;
    Strip().FloatButton().GetWindowText(caption);
    EXPECT_EQ(CString(L"▽"), caption); // points back into the dock
    Strip().SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(200, 10));
    Settle();
    EXPECT_EQ(CPaneManager::kDocked, State());
    EXPECT_EQ(&windows.Panel(), view->DockSite().DockedPanel());
    Strip().FloatButton().GetWindowText(caption);
    EXPECT_EQ(CString(L"△"), caption);
}

// A theme switch while the panel floats restyles its floating window (the title band's buttons) as
// well as the panel; a docked panel's switch leaves the floating window alone.
TEST_F(PositionsPanel, AThemeSwitchRestylesTheFloatingWindowOfAFloatingPanel)
{
    CColorManager& colours = *CColorManager::GetInstance();
    // The buttons' captions take the theme's button text colour.
    const COLORREF darkButton = colours.GetColor(pxr9::ui::theme::kChooserButtonText);
    Place(CPaneManager::kFloating);
    ASSERT_EQ(CPaneManager::kFloating, State());
    ASSERT_EQ(darkButton, floating.DockButton().m_crText);

    colours.SetTheme(CColorManager::kLightTheme);
    const COLORREF lightButton = colours.GetColor(pxr9::ui::theme::kChooserButtonText);
    ASSERT_NE(lightButton, darkButton);
    windows.ApplySkin();
    Settle();
    EXPECT_EQ(lightButton, floating.DockButton().m_crText);
    EXPECT_EQ(lightButton, floating.CloseButton().m_crText);

    colours.SetTheme(CColorManager::kDarkTheme);
    windows.ApplySkin();
    Settle();
    EXPECT_EQ(darkButton, floating.DockButton().m_crText);
}

TEST_F(PositionsPanel, TheCompactDisplayGoesWithThePanelIntoTheDock)
{
    windows.Panel().SetCompact(0);
    Place(CPaneManager::kDocked);
    Strip().SendMessage(CDlgIndentTop::kFloatButtonMessage, 0, 0);
    Settle();
    EXPECT_EQ(0, floating.GetCompact());
    Strip().SendMessage(CDlgIndentTop::kFloatButtonMessage, 0, 0);
    Settle();
    EXPECT_EQ(420, view->BottomBandRect().Height() - 1);
}

struct ChoiceCase
{
    const char* name;
    int connection;
    int request;
    int closePane;
    int floatPane;
};

TEST_F(PositionsPanel, ThePanelRecordsWhereTheUserLeftIt)
{
    const ChoiceCase cases[] = {
        {"docked", CState::kStateLoggedIn, CPaneManager::kDocked, 0, 0},
        {"floating", CState::kStateLoggedIn, CPaneManager::kFloating, 0, 1},
        {"closed while logged in", CState::kStateLoggedIn, CPaneManager::kClosed, 1, 0},
        {"closed while offline: not the user's choice", CState::kStateDown, CPaneManager::kClosed, 0, 0},
    };
    for (const ChoiceCase& test : cases) {
        Place(CPaneManager::kClosed);
        ASSERT_TRUE(WriteUserSettingInt(L"IndentInfo", L"ClosePane", 0));
        ASSERT_TRUE(WriteUserSettingInt(L"IndentInfo", L"FloatPane", 0));
        CUserUsageHabit::GetInstance()->SetPaneClosed(false);
        CUserUsageHabit::GetInstance()->SetPaneFloating(false);
        Place(CPaneManager::kDocked);
        if (test.request == CPaneManager::kFloating) {
            Place(CPaneManager::kFloating);
        } else if (test.request == CPaneManager::kClosed) {
            CState::GetInstance()->SetQuoteServerState(test.connection);
            Strip().SendMessage(CDlgIndentTop::kCloseButtonMessage, 0, 0);
            Settle();
        }
        EXPECT_EQ(test.request, State()) << test.name;
        EXPECT_EQ(test.closePane, ReadUserSettingInt(L"IndentInfo", L"ClosePane", -1)) << test.name;
        EXPECT_EQ(test.floatPane, ReadUserSettingInt(L"IndentInfo", L"FloatPane", -1)) << test.name;
        CState::GetInstance()->SetQuoteServerState(CState::kStateLoggedIn);
    }
}

// The expanded view is the account's own: a reconnect or a relogin of the same account keeps the
// view the trader has now, another account's login reads that account's stored view.
TEST_F(PositionsPanel, TheExpandedViewIsReadOncePerAccount)
{
    CConfig* config = CConfig::GetInstance();
    const CString first = config->GetUserName();
    ASSERT_TRUE(WriteUserSettingInt(L"DefaultIndent", L"btnExpand", 0));
    windows.ApplyTradeSettings();
    ASSERT_FALSE(windows.Panel().IsExpanded());
    windows.Panel().SendMessage(CDlgIndent::kExpandMessage, 0, 0);
    ASSERT_TRUE(windows.Panel().IsExpanded());

    windows.ApplyTradeSettings(); // the next login of the same account
    EXPECT_TRUE(windows.Panel().IsExpanded()) << "the stored view was read back over the trader's";

    config->SetLoginAccount(L"90001", CString(), 0);
    ASSERT_TRUE(WriteUserSettingInt(L"DefaultIndent", L"btnExpand", 0));
    windows.ApplyTradeSettings();
    EXPECT_FALSE(windows.Panel().IsExpanded()) << "another account shows the view of the first";
    config->SetLoginAccount(first, CString(), 0);
}

TEST_F(PositionsPanel, TheFloatingSizeComesBackFromTheStoredSize)
{
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetFloatSize(1400, 200)); // too low: at least 320
    Place(CPaneManager::kDocked);
    Place(CPaneManager::kFloating);
    windows.RestorePanelFloatSize();
    const CSize extra = CPaneManager::GetFrameExtraSize();
    CRect window;
    floating.GetWindowRect(&window);
    // The window never grows past the screen's work area (the test screen is narrower than 1400).
    const CRect workArea = GetWorkArea();
    EXPECT_EQ(std::min<int>(1400 + extra.cx, workArea.Width()), window.Width());
    EXPECT_EQ(320 + extra.cy, window.Height());
    EXPECT_TRUE(workArea.PtInRect(window.TopLeft()) && window.right <= workArea.right)
        << "the whole window is reachable";
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetFloatSize(1130, 320));
}

// The panel asks to be no smaller than 1024 x 22; floating, its window keeps to that (and to its
// own minimum) whatever size the program or the user asks for, as far as the work area allows.
TEST_F(PositionsPanel, TheFloatingPanelCannotBeMadeSmallerThanItsMinimum)
{
    MINMAXINFO asked{};
    windows.Panel().SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&asked));
    EXPECT_EQ(1024, asked.ptMinTrackSize.x);
    EXPECT_EQ(22, asked.ptMinTrackSize.y);

    Place(CPaneManager::kDocked);
    Place(CPaneManager::kFloating);
    ASSERT_EQ(&windows.Panel(), floating.AttachedPanel());
    const CRect workArea = GetWorkArea();
    for (const CSize wanted : {CSize(600, 10), CSize(1, 1), CSize(1000, 21)}) {
        SCOPED_TRACE(wanted.cx);
        floating.SetWindowPos(nullptr, 0, 0, wanted.cx, wanted.cy, SWP_NOMOVE | SWP_NOZORDER);
        Settle();
        CRect window;
        floating.GetWindowRect(&window);
        CRect panel;
        windows.Panel().GetWindowRect(&panel);
        EXPECT_GE(window.Width(), std::min<int>(floating.MinTrackSize().cx, workArea.Width()));
        EXPECT_GE(window.Height(), std::min<int>(floating.MinTrackSize().cy, workArea.Height()));
        EXPECT_GE(panel.Width(), std::min<int>(1024, workArea.Width() - (window.Width() - panel.Width())));
        EXPECT_GE(panel.Height(), 22);
        // The user's sizing keeps to the same limits.
        EXPECT_GE(floating.GetWidget()->minimumWidth(), std::min<int>(floating.MinTrackSize().cx, workArea.Width()));
        EXPECT_GE(floating.GetWidget()->minimumHeight(), std::min<int>(floating.MinTrackSize().cy, workArea.Height()));
        EXPECT_EQ(floating.GetWidget()->size(), QSize(window.Width(), window.Height()));
    }
}

// The two posted messages switch the positions grid's tip, on only while a click on a price does
// not close through the dialog, and then go on to the window they were posted to.
TEST_F(PositionsPanel, TheGridTipMessagesSwitchTheGridsTipByTheCloseMode)
{
    CToolTipCtrl* tip = FindGridTooltip(&windows.Panel());
    ASSERT_NE(nullptr, tip) << "the panel gives its positions grid a tip";
    // A window in the panel that records the messages it receives.
    class InsideWnd final : public CWnd
    {
    public:
        std::vector<UINT> received;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            received.push_back(message);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } inside;
    ASSERT_TRUE(inside.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &windows.Panel(), 4711));
    int& closeMode = CTradeData::GetInstance()->m_tradeSettings.closeMode;
    const int keptMode = closeMode;
    struct Case
    {
        const char* name;
        int closeMode;
        UINT message;
        BOOL active;
    };
    const Case cases[] = {
        {"on, a click closes at once", 1, CDlgIndent::kGridTipOnMessage, TRUE},
        {"on, a double click closes", 2, CDlgIndent::kGridTipOnMessage, TRUE},
        {"on, closing through the dialog", 0, CDlgIndent::kGridTipOnMessage, FALSE},
        {"off", 1, CDlgIndent::kGridTipOffMessage, FALSE},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        closeMode = test.closeMode;
        tip->Activate(!test.active);
        inside.received.clear();
        inside.PostMessage(test.message, 0, 0);
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(test.active, tip->IsActive());
        EXPECT_EQ(1, std::count(inside.received.begin(), inside.received.end(), test.message)) << "the message goes on";
    }
    closeMode = keptMode;
    tip->Activate(TRUE);
}

QColor ColorOf(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

TEST_F(PositionsPanel, TheDockedPanelBelowThePageInBothThemes)
{
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("workspace").string());
    QDir().mkpath(folder);
    Place(CPaneManager::kDocked);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        pxr9::testing::UseProgramTheme(theme);
        windows.ApplySkin();
        const QImage picture = sandbox.Picture(*view);
        ASSERT_FALSE(picture.isNull());
        picture.save(folder + "/panel-docked-" + (theme == 1 ? "light" : "dark") + (ratio > 1.5 ? "-200" : "-100") +
                     ".png");
        // The strip's title reads against the strip: pixels in its title box differ in lightness
        // by more than 100 from the strip's colour.
        const CRect band = view->BottomBandRect();
        const QColor background =
            ColorOf(CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kFloatingWindowBackground));
        int contrasting = 0;
        for (int y = band.top + 4; y < band.top + 20; ++y)
            for (int x = band.left + 6; x < band.left + 120; ++x)
                contrasting +=
                    std::abs(picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio)).lightness() -
                             background.lightness()) > 100
                        ? 1
                        : 0;
        EXPECT_GT(contrasting, 15) << theme;
        // The buttons' marks read against their faces.
        for (CSkinButton* button : {&Strip().FloatButton(), &Strip().CloseButton()}) {
            CRect face;
            button->GetWindowRect(&face);
            view->ScreenToClient(&face);
            const QColor faceColour =
                ColorOf(CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kChooserButtonText));
            int marks = 0;
            for (int y = face.top + 4; y < face.bottom - 4; ++y)
                for (int x = face.left + 8; x < face.right - 8; ++x)
                    marks +=
                        std::abs(
                            picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio)).lightness() -
                            faceColour.lightness()) > 100
                            ? 1
                            : 0;
            EXPECT_GT(marks, 4) << theme;
        }
    }
}

// The title strip paints its band, frame, title and button captions in the theme table's colours of
// the floating window's title band, so the strip reads the same docked and floating.
TEST_F(PositionsPanel, TheTitleStripsBandFrameTitleAndButtonCaptionsTakeTheThemesColours)
{
    struct ThemeCase
    {
        const char* label;
        int theme;
        QColor background;
        QColor border;
        QColor title;
        QColor caption;
    };
    const ThemeCase cases[] = {
        {"dark", CColorManager::kDarkTheme, QColor(47, 47, 47), QColor(80, 80, 80), QColor(204, 204, 204),
         QColor(255, 255, 255)},
        {"light", CColorManager::kLightTheme, QColor(241, 246, 249), QColor(185, 196, 203), QColor(51, 51, 51),
         QColor(51, 51, 51)},
    };
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    };
    // The pixel of a box that stands out most from the colour it is painted on: a text's full ink.
    const auto inkiest = [&distance](const QImage& picture, const QRect& box, const QColor& ground) {
        QColor ink = ground;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (distance(picture.pixelColor(x, y), ground) > distance(ink, ground))
                    ink = picture.pixelColor(x, y);
        return ink;
    };
    // How near a box's pixels come to a text's colour (a face painted from a picture has no one
    // ground colour).
    const auto nearestInk = [&distance](const QImage& picture, const QRect& box, const QColor& ink) {
        int nearest = 255;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                nearest = std::min(nearest, distance(picture.pixelColor(x, y), ink));
        return nearest;
    };
    Place(CPaneManager::kDocked);
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(c.label);
        pxr9::testing::UseProgramTheme(c.theme);
        windows.ApplySkin();
        Strip().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const QImage picture = pxr9::gui::GrabWindow(Strip());
        ASSERT_FALSE(picture.isNull());
        const qreal ratio = picture.devicePixelRatio();
        const auto at = [&picture, ratio](int x, int y) {
            return picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
        };
        CRect client;
        Strip().GetClientRect(&client);
        const int middle = client.Height() / 2;
        EXPECT_EQ(c.background, at(150, middle)) << "the band";
        EXPECT_EQ(c.border, at(0, middle)) << "the left frame";
        EXPECT_EQ(c.border, at(150, 0)) << "the top frame";
        EXPECT_EQ(c.border, at(150, client.bottom - 1)) << "the bottom frame";
        const QRect titleBox(static_cast<int>(5 * ratio), 0, static_cast<int>(120 * ratio), picture.height());
        EXPECT_LE(distance(inkiest(picture, titleBox, c.background), c.title), 8) << "the title's ink";
        // The close button's "×" (both buttons are styled alike; the thin triangle of the float
        // button never reaches its full colour).
        const QImage face = pxr9::gui::GrabWindow(Strip().CloseButton());
        EXPECT_LE(nearestInk(face, face.rect(), c.caption), 20) << "the caption's ink";
    }
}

// The session hands the trade windows a product's contract terms; they show in the quote board's
// specification window, read from the table the session built.
TEST_F(PositionsPanel, AProductsContractTermsShowInTheSpecificationWindow)
{
    const std::string table = R"({"symbolID":42,"showName":"Silver spot","contractSize":"5000.00","digits":3,
      "minVolume":"0.01","maxVolume":"20.00","volumeStep":"0.01","tradeTime":["00:00-23:59"]})";
    std::size_t rows = 0;
    pxr9::testing::ModalDriver driver({[&rows] {
        auto* dialog = pxr9::testing::ModalDriver::Find<CDlgSpecifications>();
        if (dialog == nullptr)
            return false;
        rows = dialog->GetTable().rows.size();
        dialog->EndDialog(IDOK);
        return true;
    }});
    windows.ShowContractTerms(table);
    EXPECT_TRUE(driver.Finished()) << "the window was shown and closed";
    EXPECT_GT(rows, 3u) << "the table's captions and values";
}

// In the topmost (mini) mode every trade window floats above other windows: the order, close and
// stop-loss/take-profit dialogs, the positions panel, the account pane and the swap report; all of
// them stop floating when the mode ends.
TEST_F(PositionsPanel, TheTopmostModeFloatsEveryTradeWindow)
{
    const std::vector<std::pair<const char*, CWnd*>> floatingWindows = {
        {"order", &windows.OrderDialog()}, {"close", &windows.CloseDialog()}, {"stop", &windows.StopDialog()},
        {"panel", &windows.Panel()},       {"account", &windows.Account()},   {"swap report", &windows.Interest()}};
    for (const bool on : {true, false}) {
        windows.SetTopMost(on);
        for (const auto& [name, window] : floatingWindows)
            EXPECT_EQ(on, (window->GetExStyle() & WS_EX_TOPMOST) != 0) << name << (on ? " on" : " off");
    }
}

} // namespace
} // namespace pxr9::tradelists
