// The floating toolbar of the full-screen mode: where its items lie, how it slides at the top edge
// of the screen, and what its items, icons and logo do for the user.

#include "workspace/FloatingToolbar.h"
#include "workspace/FloatingToolbarGeometry.h"

#include "testsupport/WorkspaceTestSupport.h"

#include "marketdata/DataNotifyKinds.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <vector>

namespace pxr9::workspace {
namespace {

// ---- The arithmetic ---------------------------------------------------------------------------

TEST(FloatingToolbarGeometry, ItemsOfASevenHundredPixelBar)
{
    // Item numbers run through both rows: 0 to 4 are the text items, 5 to 9 the icons. Text items
    // start 121 pixels apart (113 plus the gap of 8), so item 4 begins at 90 + 4 * 121 = 574 and
    // its right edge 687 leaves 13 pixels of the 700.
    const FloatingToolbarItems items = LayOutFloatingToolbar(700, 5);
    struct Case
    {
        int item;
        CRect expected;
    };
    const Case cases[] = {
        {0, {90, 5, 203, 25}},  // 113 wide ...
        {1, {211, 5, 324, 25}}, // ... with 8-pixel gaps
        {4, {574, 5, 687, 25}}, // the last text item ends inside the bar
        {5, {90, 26, 114, 48}}, // the icons run below, 32 pixels apart
        {9, {218, 26, 242, 48}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.expected, items[static_cast<std::size_t>(test.item)]) << test.item;
}

TEST(FloatingToolbarGeometry, APointHitsTheItemUnderItOrNone)
{
    const FloatingToolbarItems items = LayOutFloatingToolbar(700, 5);
    // A rectangle holds its left and top edges but not its right and bottom ones. Item 0 spans x
    // 90 to 202 and y 5 to 24, so (90, 5) and (202, 24) are its extreme corners, while x 116 lies
    // between icon 5, which ends at 114, and icon 6, which starts at 122.
    const std::pair<CPoint, int> cases[] = {
        {{90, 5}, 0},   {{202, 24}, 0}, {{205, 10}, -1}, // the gap between two text items
        {{211, 10}, 1}, {{100, 30}, 5}, {{116, 30}, -1}, // the gap between two icons
        {{230, 47}, 9}, {{40, 20}, -1},                  // the logo is no item
    };
    for (const auto& [point, expected] : cases)
        EXPECT_EQ(expected, HitFloatingToolbarItem(items, point)) << point.x << "," << point.y;
}

TEST(FloatingToolbarGeometry, TheLogoAreaIsCentredVertically)
{
    // The 38 pixels of the logo leave 12 of the bar's 50, half of them above it: the top is 6 and
    // the bottom 44. The left margin is 5, so the right edge is 5 + 82 = 87.
    EXPECT_EQ(CRect(5, 6, 87, 44), FloatingToolbarLogoArea({82, 38}, 50));
}

// Runs the slide tick by tick until it rests; the steps taken and where the bar rests.
std::pair<std::vector<int>, CRect> RunSlide(CRect window, bool down)
{
    std::vector<int> steps;
    int step = FirstSlideStep(down, window);
    // The limit ends a slide that never reports itself done, so that a broken one fails the
    // comparison of its steps or its resting place instead of hanging the test run.
    for (int tick = 0; tick < 100; ++tick) {
        // The step is noted before it is applied, so the list holds what SlideOnce was given, the
        // last step included and the step that would follow it left out.
        steps.push_back(step);
        const SlideTick result = SlideOnce(window, step);
        window = result.window;
        step = result.nextStep;
        if (result.done)
            break;
    }
    return {steps, window};
}

TEST(FloatingToolbarGeometry, AHoveredBarSlidesDownAndDeceleratesToRestAtTheTop)
{
    const auto [steps, rest] = RunSlide(CRect(100, -45, 800, 5), true);
    // The steps add up to 45, the distance from -45 to 0, so this slide needs no shortened last
    // step.
    EXPECT_EQ((std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}), steps);
    EXPECT_EQ(CRect(100, 0, 800, 50), rest);
}

TEST(FloatingToolbarGeometry, ALeftBarSlidesUpUntilFivePixelsShow)
{
    const auto [steps, rest] = RunSlide(CRect(100, 0, 800, 50), false);
    EXPECT_EQ((std::vector<int>{-9, -8, -7, -6, -5, -4, -3, -2, -1}), steps);
    // At top -45 the bar of 50 pixels keeps its lowest five on the screen, the strip the mouse can
    // reach to bring it down again.
    EXPECT_EQ(CRect(100, -45, 800, 5), rest);
}

TEST(FloatingToolbarGeometry, ASlideThatOvershootsStopsAtTheRestingPlace)
{
    struct Case
    {
        const char* name;
        CRect window;
        bool down;
        CRect rest;
    };
    // The distances are 20, 25 and 345 pixels. A countdown by one to a last step of 1 covers sums
    // such as 15, 21, 28, 325 or 351, none of these distances, so the bar must be held at its
    // resting place and not merely moved by the steps.
    const Case cases[] = {
        {"down from half way", {0, -20, 700, 30}, true, {0, 0, 700, 50}},
        {"up from half way", {0, -20, 700, 30}, false, {0, -45, 700, 5}},
        {"up from far below the top", {0, 300, 700, 350}, false, {0, -45, 700, 5}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.rest, RunSlide(test.window, test.down).second) << test.name;
}

TEST(FloatingToolbarGeometry, ABarAlreadyAtRestDoesNotMove)
{
    EXPECT_EQ(0, FirstSlideStep(true, CRect(0, 0, 700, 50)));
    EXPECT_EQ(0, FirstSlideStep(false, CRect(0, -45, 700, 5)));
    // A step of zero is done at once and leaves the window alone; a loop that waits for done would
    // otherwise go on without moving anything.
    const SlideTick still = SlideOnce(CRect(0, 0, 700, 50), 0);
    EXPECT_TRUE(still.done);
    EXPECT_EQ(CRect(0, 0, 700, 50), still.window);
}

// ---- The bar over a main window ------------------------------------------------------------

// The main window: records the commands the bar sends it.
class MainWindow final : public CWnd
{
public:
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the command; the high word carries the notification code and
        // would spoil the comparison.
        if (message == WM_COMMAND)
            commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class FloatingToolbarWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 600), nullptr, 0));
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &main, 1));
        ASSERT_TRUE(bar.Init(&view));
        // The source hands out the address of the member, so it can be set before BuildMenuBar
        // fills that menu.
        bar.SetMenuBarSource([this] { return &menuBar; });
        BuildMenuBar();
        bar.ShowWindow(SW_SHOWNOACTIVATE);
        pxr9::gui::MessagePump::ProcessPending();
    }
    // The active pane is kept statically and outlives the fixture, so it is cleared for the next
    // test.
    void TearDown() override { IBusinessWnd::SetActiveWnd(nullptr); }

    void BuildMenuBar()
    {
        menuBar.CreateMenu();
        for (const wchar_t* caption : {L"系统(&S)", L"页面(&Y)", L"帮助(&H)"}) {
            CMenu popup;
            popup.CreatePopupMenu();
            popup.AppendMenu(MF_STRING, 33000 + menuBar.GetMenuItemCount(), L"item");
            if (CString(caption) == L"系统(&S)") {
                CMenu view;
                view.CreatePopupMenu();
                view.AppendMenu(MF_STRING, 33226, L"全屏显示");
                // Detach gives the popup to the menu it is appended to. Without it the local CMenu
                // would destroy the popup at the end of the block and leave the parent with a dead
                // handle. This popup lies at position 1 of the system menu, behind the plain item.
                popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.Detach()), L"视图(&V)");
            }
            menuBar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), caption);
        }
    }
    // A message as the window layer hands it to the bar first (screen point in pt).
    void Move(CPoint client)
    {
        CPoint screen = client;
        bar.ClientToScreen(&screen);
        // The message carries the point twice: in client coordinates in lParam and in screen
        // coordinates in pt. It goes straight to PreTranslateMessage, since a sent message would
        // bypass that step.
        MSG msg{bar.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y), 0, screen};
        bar.PreTranslateMessage(&msg);
    }
    void Press(UINT message, CPoint client)
    {
        bar.SendMessage(message, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        pxr9::gui::MessagePump::ProcessPending();
    }
    [[nodiscard]] CPoint Centre(int item) const { return bar.Items()[static_cast<std::size_t>(item)].CenterPoint(); }

    // Members are destroyed from the last to the first: the bar goes before the menu it reads and
    // the windows it stands over, and the sandbox goes last.
    testing::WorkspaceSandbox sandbox;
    MainWindow main;
    CWnd view;
    CMenu menuBar;
    CFloatingToolbar bar;
};

TEST_F(FloatingToolbarWindow, TheBarIsAHiddenLayeredPopupOfSevenHundredByFifty)
{
    // A second bar is made because SetUp has already shown the fixture's own, and the state right
    // after Init is what counts here.
    CFloatingToolbar fresh;
    ASSERT_TRUE(fresh.Init(&view));
    EXPECT_FALSE(fresh.IsWindowVisible());
    CRect window;
    fresh.GetWindowRect(&window);
    EXPECT_EQ(CSize(700, 50), window.Size());
    EXPECT_NE(0u, fresh.GetExStyle() & WS_EX_LAYERED);
    EXPECT_EQ(5, fresh.ToolTip().GetToolCount());
}

TEST_F(FloatingToolbarWindow, EachIconSendsItsCommandToTheMainWindow)
{
    // The "Trade Panel" icon brings the positions and orders panel.
    const UINT expected[] = {33226, 33237, 33235, 51054, 33722};
    // The presses go from the left icon to the right one, items 5 to 9, and the recorded commands
    // are compared in that order.
    for (int icon = 0; icon < 5; ++icon)
        Press(WM_LBUTTONDOWN, Centre(CFloatingToolbar::kTextCount + icon));
    EXPECT_EQ(std::vector<UINT>(std::begin(expected), std::end(expected)), main.commands);
}

TEST_F(FloatingToolbarWindow, ADoubleClickLeavesFullScreenOnlyOnTheLogo)
{
    Press(WM_LBUTTONDBLCLK, CPoint(300, 45)); // below the icons, away from the logo
    Press(WM_LBUTTONDBLCLK, CPoint(95, 25));  // just right of the logo area
    EXPECT_TRUE(main.commands.empty());
    // This point lies inside the logo area, which ends at x 87. The command is the one the first
    // icon sends.
    Press(WM_LBUTTONDBLCLK, CPoint(40, 25));
    EXPECT_EQ(std::vector<UINT>{33226}, main.commands);
}

TEST_F(FloatingToolbarWindow, ATextItemOpensThePopupOfItsCaptionAndItsCommandReachesTheMainWindow)
{
    std::vector<const CMenu*> shown;
    // While the presenter lives, it stands in for the popup on the screen: it notes the menu asked
    // for and answers with 33226 as if the user had picked that item.
    pxr9::gui::ScopedPopupMenuPresenter presenter([&](const pxr9::gui::PopupMenuRequest& request) {
        shown.push_back(request.menu);
        return 33226u;
    });
    Press(WM_LBUTTONDOWN, Centre(0)); // the system menu
    Press(WM_LBUTTONDOWN, Centre(4)); // the view menu, inside the system menu
    Press(WM_LBUTTONDOWN, Centre(3)); // help
    ASSERT_EQ(3u, shown.size());
    EXPECT_EQ(menuBar.GetSubMenu(0), shown[0]);
    EXPECT_EQ(menuBar.GetSubMenu(0)->GetSubMenu(1), shown[1]);
    // Item 3 brings the menu at position 2, so an item's number is not its place in the menu bar.
    EXPECT_EQ(menuBar.GetSubMenu(2), shown[2]);
    EXPECT_EQ((std::vector<UINT>{33226, 33226, 33226}), main.commands);
}

TEST_F(FloatingToolbarWindow, TheAnalysisItemDoesNothingWithoutAChartPage)
{
    // Makes sure item 2 is still the analysis item, so that the test cannot pass by pressing
    // another one.
    ASSERT_EQ(CTextRes::GetInstance()->LoadStringW(16464), bar.Caption(2));
    int opened = 0;
    pxr9::gui::ScopedPopupMenuPresenter presenter([&](const pxr9::gui::PopupMenuRequest&) {
        ++opened;
        return 0u;
    });
    Press(WM_LBUTTONDOWN, Centre(2));
    EXPECT_EQ(0, opened);
    EXPECT_TRUE(main.commands.empty());
}

TEST_F(FloatingToolbarWindow, HoveringSlidesDownAndHighlightsLeavingSlidesUp)
{
    bar.MoveWindow(150, -45, 700, 50);
    Move(Centre(6));
    EXPECT_EQ(6, bar.HighlightedItem());
    EXPECT_EQ(9, bar.SlideStep());
    // Nine ticks finish the slide; the further ones show that a bar at rest stays where it is.
    for (int tick = 0; tick < 20; ++tick)
        bar.SendMessage(WM_TIMER, CFloatingToolbar::kSlideTimer, 0);
    CRect window;
    bar.GetWindowRect(&window);
    EXPECT_EQ(CRect(150, 0, 850, 50), window);
    Move(CPoint(205, 10)); // the gap between two items
    EXPECT_EQ(-1, bar.HighlightedItem());
    Move(Centre(1));
    EXPECT_EQ(1, bar.HighlightedItem());
    // The last step, 1, is still stored after the slide. A new slide begun at top 0 would have
    // replaced it with 0, the first step of a bar already at rest.
    EXPECT_EQ(1, bar.SlideStep()) << "a second move starts no new slide";

    bar.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(-1, bar.HighlightedItem());
    EXPECT_EQ(-9, bar.SlideStep());
    for (int tick = 0; tick < 20; ++tick)
        bar.SendMessage(WM_TIMER, CFloatingToolbar::kSlideTimer, 0);
    bar.GetWindowRect(&window);
    EXPECT_EQ(CRect(150, -45, 850, 5), window);
}

TEST_F(FloatingToolbarWindow, CentringFollowsTheFrameOnlyWhileShown)
{
    bar.MoveWindow(0, -45, 700, 50);
    bar.CenterOnFrame(100, 1300);
    CRect window;
    bar.GetWindowRect(&window);
    // The middle of 100 and 1300 is 700, less half the width of 700 gives 350. The top stays -45,
    // so centring does not disturb a slide.
    EXPECT_EQ(CRect(350, -45, 1050, 5), window);
    bar.ShowWindow(SW_HIDE);
    bar.CenterOnFrame(0, 800);
    bar.GetWindowRect(&window);
    // Had the hidden bar followed the frame from 0 to 800, its left edge would be 50.
    EXPECT_EQ(350, window.left);
}

TEST_F(FloatingToolbarWindow, CaptionsAndTipsFollowTheLanguage)
{
    CLangPublic::GetInstance()->SetLanguage(2);
    bar.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    EXPECT_EQ(CString(L"System(&S)"), bar.Caption(0));
    CString tip;
    bar.ToolTip().GetText(tip, &bar, CFloatingToolbar::kFirstToolId);
    EXPECT_EQ(CString(L"Leave full screen"), tip);
    // The language belongs to the whole process, so it is put back for the tests that follow.
    CLangPublic::GetInstance()->SetLanguage(0);
}

} // namespace
} // namespace pxr9::workspace
