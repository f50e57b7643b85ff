/*
 * Checks the windows that carry a picture along with the cursor during a drag. The tests set the
 * press state directly, call OnDragMove for the cursor and ShowAt with FALSE for the release, and
 * step a manual clock through the glide that follows. The fixture supplies a frame, a page that
 * counts as a drop target and a handler that records drops.
 */
#include "ui/DragCellMoveWnd.h"
#include "ui/DragShowWnd.h"

#include "platform/core/Clock.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

using pxr9::ui::testing::Pump;
using pxr9::ui::testing::TopLevelFrame;

// A distinct type for AddEntry to register; it needs no behaviour of its own.
class ChartPage : public CWnd
{};

class RecordingDropHandler : public IDragMoveCellHander
{
public:
    int OnDropOnWindow(HWND hTarget) override
    {
        drops.push_back(hTarget);
        return 1;
    }
    std::vector<HWND> drops;
};

class DragWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mainView.Create(CRect(0, 0, 800, 600)));
        // The page covers x 400 to 700 and y 100 to 500 of the frame, so a release at (500, 300)
        // hits it and one at (100, 300) misses.
        ASSERT_TRUE(page.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(400, 100, 700, 500), &mainView, 1));
        ASSERT_TRUE(drag.Create(&mainView));
        drag.m_pDropArea = &mainView;
        drag.m_pHandler = &handler;
        drag.AddEntry<ChartPage>();
        drag.m_rcSource = CRect(0, 0, 100, 20);
    }

    CPoint Screen(int x, int y)
    {
        CPoint point(x, y);
        mainView.ClientToScreen(&point);
        return point;
    }

    CRect WindowRect()
    {
        CRect rect;
        drag.GetWindowRect(&rect);
        return rect;
    }

    // Puts the window in the state of a pressed button, with the cursor holding the picture 10
    // pixels from its left and 5 from its top.
    void Arm(CPoint press)
    {
        drag.m_ptPress = press;
        drag.m_ptGrab = CPoint(10, 5);
        drag.m_bArmed = true;
    }

    // One period is advanced per round, so each timer tick is handled by itself. The limit ends
    // the loop if a flight never finishes.
    void RunFlight(int maxTicks = 100)
    {
        for (int i = 0; i < maxTicks && drag.IsFlying(); ++i) {
            clock.Advance(CDragCellMoveWnd::kFlyPeriodMs);
            Pump();
        }
    }

    // Declared first, so it exists before the windows and is destroyed after them.
    pxr9::core::ManualClock clock;
    TopLevelFrame mainView;
    ChartPage page;
    CDragCellMoveWnd drag;
    RecordingDropHandler handler;
};

TEST_F(DragWindowsTest, PictureAppearsOnlyAfterTheThreshold)
{
    const CPoint press = Screen(50, 50);
    Arm(press);
    // Five pixels on both axes stay below the threshold; six on one axis pass it.
    EXPECT_FALSE(drag.OnDragMove(CPoint(press.x + 5, press.y - 5)));
    EXPECT_FALSE(drag.IsWindowVisible());
    EXPECT_TRUE(drag.OnDragMove(CPoint(press.x + 6, press.y)));
    EXPECT_FALSE(drag.IsWindowVisible()) << "the move that passes the threshold shows nothing yet";
    EXPECT_TRUE(drag.OnDragMove(CPoint(press.x + 20, press.y + 3)));
    EXPECT_TRUE(drag.IsWindowVisible());
    // The cursor is at press + (20, 3); less the grab point (10, 5) that gives press + (10, -2),
    // and the source size of 100 x 20 sets the far corner.
    EXPECT_EQ(WindowRect(), CRect(press.x + 10, press.y - 2, press.x + 110, press.y + 18));
}

TEST_F(DragWindowsTest, ReleaseOverATargetGlidesThereAndDrops)
{
    const CPoint press = Screen(50, 50);
    Arm(press);
    drag.OnDragMove(CPoint(press.x + 10, press.y));
    // The second move is what shows the picture, as the first only passes the threshold.
    drag.OnDragMove(CPoint(press.x + 30, press.y));
    drag.ShowAt(FALSE, Screen(500, 300));
    EXPECT_EQ(drag.GetDropTarget(), page.GetSafeHwnd());
    EXPECT_FALSE(drag.IsArmed());
    RunFlight();
    EXPECT_FALSE(drag.IsWindowVisible());
    EXPECT_EQ(drag.GetAlpha(), pxr9::ui::DragPictureWnd::kAlpha);
    ASSERT_EQ(handler.drops.size(), 1u);
    EXPECT_EQ(handler.drops[0], page.GetSafeHwnd());
}

TEST_F(DragWindowsTest, ATargetClosedDuringTheGlideGetsNoDrop)
{
    const CPoint press = Screen(50, 50);
    Arm(press);
    drag.OnDragMove(CPoint(press.x + 10, press.y));
    drag.OnDragMove(CPoint(press.x + 30, press.y));
    drag.ShowAt(FALSE, Screen(500, 300));
    ASSERT_EQ(drag.GetDropTarget(), page.GetSafeHwnd());
    // The drag still holds the page's handle, so the end of the glide has to notice that the
    // window is gone.
    page.DestroyWindow();
    RunFlight();
    EXPECT_FALSE(drag.IsWindowVisible());
    EXPECT_TRUE(handler.drops.empty());
}

TEST_F(DragWindowsTest, ReleaseElsewhereGlidesBackWithoutDropping)
{
    const CPoint press = Screen(50, 50);
    Arm(press);
    drag.OnDragMove(CPoint(press.x + 10, press.y));
    drag.OnDragMove(CPoint(press.x + 200, press.y));
    drag.ShowAt(FALSE, Screen(100, 300));
    EXPECT_EQ(drag.GetDropTarget(), nullptr);
    RunFlight();
    EXPECT_TRUE(handler.drops.empty());
}

TEST_F(DragWindowsTest, FlightOfTwoHundredPixelsTakesTwentyTicks)
{
    drag.SetWindowPos(nullptr, 100, 100, 100, 20, SWP_NOZORDER);
    drag.StartFly(CPoint(300, 100));
    int moves = 0;
    BYTE lastAlpha = 0;
    for (int tick = 0; tick < 40 && drag.IsFlying(); ++tick) {
        clock.Advance(CDragCellMoveWnd::kFlyPeriodMs);
        Pump();
        if (drag.IsFlying()) {
            // Counted only while the flight goes on, so the tick that ends it is left out. The
            // alpha is read here too, because the end of the flight restores it.
            ++moves;
            lastAlpha = drag.GetAlpha();
        }
    }
    EXPECT_EQ(moves, 20);
    EXPECT_EQ(lastAlpha, 33);
    EXPECT_EQ(drag.GetAlpha(), pxr9::ui::DragPictureWnd::kAlpha);
    CRect rect;
    drag.GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 100 + 210);
}

TEST_F(DragWindowsTest, ANewDragStopsARunningFlight)
{
    drag.SetWindowPos(nullptr, 100, 100, 100, 20, SWP_NOZORDER);
    drag.StartFly(CPoint(300, 100));
    const CPoint press = Screen(50, 50);
    Arm(press);
    EXPECT_TRUE(drag.OnDragMove(CPoint(press.x + 40, press.y)));
    EXPECT_FALSE(drag.IsFlying());
}

// A drag that begins while the last one still glides to its target: the glide ends where it is,
// hidden, at full starting opacity, and the old target gets no drop.
TEST_F(DragWindowsTest, ResetEndsAGlideWithoutDropping)
{
    const CPoint press = Screen(50, 50);
    Arm(press);
    drag.OnDragMove(CPoint(press.x + 10, press.y));
    drag.OnDragMove(CPoint(press.x + 30, press.y));
    drag.ShowAt(FALSE, Screen(500, 300));
    for (int tick = 0; tick < 2; ++tick) { // the second step has faded the picture
        clock.Advance(CDragCellMoveWnd::kFlyPeriodMs);
        Pump();
    }
    ASSERT_TRUE(drag.IsFlying());
    ASSERT_NE(drag.GetAlpha(), pxr9::ui::DragPictureWnd::kAlpha);

    drag.Reset();
    // Had Reset left the flight running, this would carry it to its end and the handler would
    // record a drop.
    RunFlight();
    EXPECT_FALSE(drag.IsFlying());
    EXPECT_FALSE(drag.IsWindowVisible());
    EXPECT_FALSE(drag.IsArmed());
    EXPECT_EQ(drag.GetDropTarget(), nullptr);
    EXPECT_EQ(drag.GetAlpha(), pxr9::ui::DragPictureWnd::kAlpha);
    EXPECT_TRUE(handler.drops.empty());
}

TEST(DragShowWnd, FollowsTheCursorAndHides)
{
    TopLevelFrame owner;
    ASSERT_TRUE(owner.Create(CRect(0, 0, 200, 200)));
    CDragShowWnd show;
    ASSERT_TRUE(show.Create(&owner));
    show.SetWindowRect(CRect(10, 10, 70, 35));
    EXPECT_FALSE(show.IsWindowVisible());
    show.m_ptPress = CPoint(20, 20);
    show.m_ptGrab = CPoint(4, 4);
    show.m_bArmed = true;
    EXPECT_FALSE(show.OnDragMove(CPoint(25, 20)));
    EXPECT_TRUE(show.OnDragMove(CPoint(26, 20)));
    EXPECT_TRUE(show.OnDragMove(CPoint(50, 60)));
    CRect rect;
    show.GetWindowRect(&rect);
    // The cursor (50, 60) less the grab point (4, 4) is (46, 56); the size of 60 x 25 is kept.
    EXPECT_EQ(rect, CRect(46, 56, 106, 81));
    EXPECT_TRUE(show.IsWindowVisible());
    show.Hide();
    EXPECT_FALSE(show.IsWindowVisible());
    EXPECT_FALSE(show.IsArmed());
}

} // namespace
