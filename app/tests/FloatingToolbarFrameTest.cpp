// The floating toolbar in the running frame: it comes with the full-screen mode, rests slid up at
// the top edge centred on the frame, goes with the full-screen mode, opens the frame's menus and
// sends its commands to the frame. The full-screen key leaves the mode once.

#include "app/AppMessages.h"
#include "testsupport/SourceTree.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/FrameKeyHandling.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/FloatingToolbar.h"

#include "platform/gui/Menu.h"
#include "platform/gui/Screenshot.h"

#include <QImage>

#include <filesystem>
#include <list>

namespace pxr9::app {
namespace {

class FloatingToolbarInFrame : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
        bar = &frame->MainView()->FloatingToolbar();
        ASSERT_NE(nullptr, bar->GetSafeHwnd());
    }
    void TearDown() override
    {
        IBusinessWnd::SetActiveWnd(nullptr);
        frame.reset(); // the frame and its panes go before the maker
        MainFrameTest::TearDown();
    }
    // Runs the slide's timer until the bar rests.
    void RunSlide()
    {
        for (int tick = 0; tick < 40; ++tick)
            bar->SendMessage(WM_TIMER, CFloatingToolbar::kSlideTimer, 0);
    }
    [[nodiscard]] CRect BarRect() const
    {
        CRect window;
        bar->GetWindowRect(&window);
        return window;
    }
    void Click(int item)
    {
        const CPoint point = bar->Items()[static_cast<std::size_t>(item)].CenterPoint();
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        pxr9::gui::MessagePump::ProcessPending();
    }

    ProgramPaneContents contents_;
    CFloatingToolbar* bar = nullptr;
};

TEST_F(FloatingToolbarInFrame, FullScreenShowsTheBarRestingSlidUpAndLeavingHidesIt)
{
    EXPECT_FALSE(bar->IsWindowVisible());
    Command(ID_VIEW_FULLSCREEN);
    ASSERT_TRUE(frame->IsFullScreen());
    EXPECT_TRUE(bar->IsWindowVisible());
    RunSlide();
    CRect window;
    frame->GetWindowRect(&window);
    const CRect rest = BarRect();
    EXPECT_EQ(5, rest.bottom);
    EXPECT_EQ(700, rest.Width());
    EXPECT_EQ((window.left + window.right - 700) / 2, rest.left);

    Command(ID_VIEW_FULLSCREEN);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_FALSE(bar->IsWindowVisible());
}

// The bar reads its pictures only once it is shown: its first paint still shows them all.
TEST_F(FloatingToolbarInFrame, TheFirstPaintShowsTheLogoAndEveryIcon)
{
    Command(ID_VIEW_FULLSCREEN);
    ASSERT_TRUE(bar->IsWindowVisible());
    const QImage picture = pxr9::gui::GrabWindowAtScale(*bar, 1);
    const std::filesystem::path folder = pxr9::testing::PictureFolder("workspace");
    std::filesystem::create_directories(folder);
    picture.save(QString::fromStdString((folder / "floating-bar-100.png").string()));
    const auto inked = [&](const CRect& area) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                count += qGray(picture.pixel(x, y)) < 200 ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(inked(bar->LogoArea()), 100) << "the logo";
    for (int icon = 0; icon < CFloatingToolbar::kIconCount; ++icon) {
        CRect area = bar->Items()[static_cast<std::size_t>(CFloatingToolbar::kTextCount + icon)];
        area.DeflateRect(2, 2);
        EXPECT_GT(inked(area), 10) << "icon " << icon;
    }
}

TEST_F(FloatingToolbarInFrame, TheBarStaysCentredWhenTheFrameChangesSize)
{
    Command(ID_VIEW_FULLSCREEN);
    frame->MoveWindow(100, 0, 1000, 700);
    pxr9::gui::MessagePump::ProcessPending();
    CRect window;
    frame->GetWindowRect(&window);
    EXPECT_EQ((window.left + window.right - 700) / 2, BarRect().left);
}

TEST_F(FloatingToolbarInFrame, TheLeaveIconEndsFullScreenMode)
{
    Command(ID_VIEW_FULLSCREEN);
    Click(CFloatingToolbar::kTextCount);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_FALSE(bar->IsWindowVisible());
}

TEST_F(FloatingToolbarInFrame, TheAnalysisItemOpensTheChartMenuOnlyOverAChartPage)
{
    Command(ID_VIEW_FULLSCREEN);
    std::vector<const CMenu*> shown;
    pxr9::gui::ScopedPopupMenuPresenter presenter([&](const pxr9::gui::PopupMenuRequest& request) {
        shown.push_back(request.menu);
        return 0u;
    });
    IBusinessWnd* board = FirstPane(kPaneQuoteBoard);
    IBusinessWnd* chart = FirstPane(kPaneChart);
    ASSERT_NE(nullptr, board);
    ASSERT_NE(nullptr, chart);
    IBusinessWnd::SetActiveWnd(board);
    pxr9::gui::MessagePump::ProcessPending();
    Click(2);
    EXPECT_TRUE(shown.empty());
    IBusinessWnd::SetActiveWnd(chart);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_NE(nullptr, frame->ChartSubmenu());
    Click(2);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(frame->ChartSubmenu(), shown.front());
}

TEST_F(FloatingToolbarInFrame, AMenuCommandChosenFromTheBarReachesTheFrame)
{
    Command(ID_VIEW_FULLSCREEN);
    pxr9::gui::ScopedPopupMenuPresenter presenter(
        [](const pxr9::gui::PopupMenuRequest&) { return static_cast<UINT>(ID_VIEW_STATUSBAR); });
    const bool statusBarShown = frame->IsStatusBarVisible();
    Click(4); // the view menu
    EXPECT_NE(statusBarShown, frame->IsStatusBarVisible());
}

TEST_F(FloatingToolbarInFrame, TheTradingWindowsLeavingTheTopBringTheBarBackOnlyInFullScreen)
{
    frame->SendMessage(WM_FRAME_POPUPS, 1, 0);
    EXPECT_FALSE(bar->IsWindowVisible());
    Command(ID_VIEW_FULLSCREEN);
    bar->ShowWindow(SW_HIDE);
    frame->SendMessage(WM_FRAME_POPUPS, 1, 0);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_LT(bar->SlideStep(), 0) << "it slides up to rest";
}

// The full-screen hot key pressed in full-screen mode leaves it once, wherever the keyboard is: in
// the status bar's time-zone list, a control that leaves the key to the frame (where the keyboard is
// once the full-screen hint has closed), or in the quote board's grid. It never enters again: the
// hint is not asked for, the bar stays hidden.
TEST_F(FloatingToolbarInFrame, TheFullScreenKeyLeavesFullScreenModeOnceWhereverTheKeyboardIs)
{
    const testing::InstalledKeyHandling keys([this] { return frame->GetHotKeyTargets(); });
    CConfig::GetInstance()->LoadHotKeys(); // the default list: F11 for full screen
    IBusinessWnd* board = FirstPane(kPaneQuoteBoard);
    ASSERT_NE(nullptr, board);
    IBusinessWnd::SetActiveWnd(board);
    int hints = 0;
    frame->SetFullScreenConfirmation([&hints](CWnd*) {
        ++hints;
        return true;
    });
    const struct
    {
        const char* name;
        CWnd* keyboard;
    } cases[] = {
        {"the time-zone list", &frame->StatusBar().TimeZoneList()},
        {"the board's pane", board},
    };
    for (const auto& c : cases) {
        if (frame->IsFullScreen()) // left so by a case that failed
            Command(ID_VIEW_FULLSCREEN);
        Command(ID_VIEW_FULLSCREEN);
        ASSERT_TRUE(frame->IsFullScreen()) << c.name;
        hints = 0;
        testing::ActivateWindow(*frame);
        c.keyboard->SetFocus();
        testing::PressKey(c.keyboard->GetWidget(), Qt::Key_F11);
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_FALSE(frame->IsFullScreen()) << c.name;
        EXPECT_EQ(0, hints) << c.name << ": the key entered full-screen mode again";
        EXPECT_FALSE(bar->IsWindowVisible()) << c.name;
    }
}

} // namespace
} // namespace pxr9::app
