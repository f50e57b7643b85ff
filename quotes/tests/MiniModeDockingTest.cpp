// The mini mode docks to a screen edge when its title bar is dragged there, slides out of sight
// when the mouse leaves it and back when the mouse touches the strip it leaves, and cannot be
// sized below 200 x 400: real mouse input on the window, offscreen, with the clock driven by hand.

#include "quotes/DlgMiniMode.h"

#include "platform/core/Clock.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/SizeMoveLoop.h"
#include "platform/gui/SystemSettings.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace pxr9::quotes {
namespace {

using pxr9::gui::MessagePump;

// Drives a real mini mode window with sent mouse events and hit-test messages, then compares its
// screen rectangle and dock state with worked-out numbers. SetUp places the window at (300, 100),
// 240 wide and 560 high, and the expected rectangles follow from there, so the steps within a case
// depend on their order. Two mouse positions are in play: the one a sent event carries and the
// cursor's own, which Drag does not set. Slides advance as RunTimers moves the manual clock, so
// their end positions are checked only after enough time has run.
class MiniModeDocking : public ::testing::Test
{
protected:
    // Declared before the window, so it exists when the window is constructed and is destroyed
    // after it.
    core::ManualClock clock;
    CDlgMiniMode mini;
    QWidget* widget = nullptr;
    int screenWidth = 0;
    int dockedBottom = 0; // the screen's height less the desktop's panels at its bottom

    void SetUp() override
    {
        ASSERT_TRUE(mini.CreateHidden(nullptr));
        mini.ShowWithoutHandOver(true);
        mini.SetWindowPos(nullptr, 300, 100, 240, 560, SWP_NOZORDER | SWP_NOACTIVATE);
        MessagePump::ProcessPending();
        widget = mini.GetWidget();
        // A fatal failure here skips the test body, which would otherwise send events through a
        // null widget.
        ASSERT_NE(widget, nullptr);
        screenWidth = GetSystemMetrics(SM_CXSCREEN);
        dockedBottom = std::min(GetSystemMetrics(SM_CYSCREEN), GetWorkArea().bottom);
        ASSERT_GT(screenWidth, 700) << "the tests move the window about a screen this wide";
    }

    // sendEvent delivers synchronously, so the handlers have run on return. The local position is
    // mapped at the time of the call and so follows a window that has just moved.
    void Mouse(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // Presses at a point of the window (client coordinates), moves by `by` and lets go.
    void Drag(CPoint client, QPoint by)
    {
        mini.ClientToScreen(&client);
        // The screen point is fixed before the press because the window may move during the drag.
        // With the window at (300, 100), client (20, 10) gives (320, 110), and a drag by (-298, 0)
        // ends at (22, 110).
        const QPoint from(client.x, client.y);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
    }
    // The mouse rests at a screen point over the window.
    void Hover(QPoint global)
    {
        QCursor::setPos(global);
        Mouse(QEvent::MouseMove, global, Qt::NoButton, Qt::NoButton);
    }
    // Advances in 10 ms steps and pumps after each, so repeating timers fire in turn rather than
    // after one jump. A time that is no multiple of 10 is rounded up.
    void RunTimers(int ms)
    {
        for (int elapsed = 0; elapsed < ms; elapsed += 10) {
            clock.Advance(10);
            MessagePump::ProcessPending();
        }
    }
    CRect WindowRect() const
    {
        CRect rect;
        mini.GetWindowRect(&rect);
        return rect;
    }
    LRESULT HitAt(CPoint client)
    {
        mini.ClientToScreen(&client);
        // The message carries screen coordinates, which can be negative: with the window's top at
        // -558, client y 557 becomes -1.
        return mini.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y));
    }
};

TEST_F(MiniModeDocking, TheLeftEdgeDocksAndTheWindowSlidesAwayAndBackWithTheMouse)
{
    Drag(CPoint(20, 10), QPoint(-298, 0)); // the left edge to x = 2
    EXPECT_EQ(mini.GetDock().Side(), DockSide::Left);
    EXPECT_EQ(WindowRect(), CRect(0, -2, 240, dockedBottom)) << "docked at full height";

    Hover(QPoint(100, 300));
    RunTimers(50);
    EXPECT_TRUE(mini.GetDock().IsPolling());
    EXPECT_EQ(WindowRect(), CRect(0, -2, 240, dockedBottom)) << "the mouse is over it: it stays";

    QCursor::setPos(QPoint(600, 300));
    RunTimers(200);
    EXPECT_EQ(WindowRect(), CRect(-238, -2, 2, dockedBottom)) << "hidden but for a 2-pixel strip";
    EXPECT_TRUE(mini.GetDock().IsSlideFinished());

    Hover(QPoint(1, 300));
    RunTimers(200);
    EXPECT_EQ(WindowRect(), CRect(0, -2, 240, dockedBottom)) << "touching the strip brings it back";
    EXPECT_NE(HitAt(CPoint(239, 300)), HTRIGHT) << "a docked window has no sizing borders";

    Drag(CPoint(20, 10), QPoint(500, 200));
    EXPECT_EQ(mini.GetDock().Side(), DockSide::None);
    EXPECT_EQ(WindowRect(), CRect(500, 198, 740, 758)) << "away from the edge it has its old height";
    EXPECT_FALSE(mini.GetDock().IsPolling());
}

TEST_F(MiniModeDocking, TheTopDockKeepsTheHeightAndNoSlideLetsTheTitleBarDrag)
{
    Drag(CPoint(20, 10), QPoint(0, -99)); // the top edge to y = 1
    EXPECT_EQ(mini.GetDock().Side(), DockSide::Top);
    EXPECT_EQ(WindowRect(), CRect(300, -2, 540, 558));

    // The cursor itself is outside the docked window, while the event sent next reports a point
    // inside it.
    QCursor::setPos(QPoint(600, 590));
    Mouse(QEvent::MouseMove, QPoint(320, 100), Qt::NoButton, Qt::NoButton); // wakes the poll
    RunTimers(40);
    ASSERT_FALSE(mini.GetDock().IsSlideFinished()) << "hiding";
    EXPECT_NE(HitAt(CPoint(20, 10)), HTCAPTION) << "no dragging during a slide";
    RunTimers(200);
    EXPECT_EQ(WindowRect(), CRect(300, -558, 540, 2));

    QCursor::setPos(QPoint(320, 1));
    EXPECT_NE(HitAt(CPoint(20, 557)), HTCAPTION) << "the mouse on the strip starts the window showing";
    EXPECT_TRUE(mini.GetDock().IsPolling());
    RunTimers(200);
    ASSERT_EQ(WindowRect(), CRect(300, -2, 540, 558));
    EXPECT_EQ(HitAt(CPoint(20, 10)), HTCAPTION) << "shown again, the title bar drags";
    Drag(CPoint(20, 10), QPoint(0, 200));
    EXPECT_EQ(WindowRect(), CRect(300, 198, 540, 758)) << "the top dock restores no height";
    EXPECT_EQ(mini.GetDock().Side(), DockSide::None);
}

TEST_F(MiniModeDocking, TheBordersSizeTheFloatingWindowButNeverBelowTwoHundredByFourHundred)
{
    EXPECT_EQ(HitAt(CPoint(239, 559)), HTBOTTOMRIGHT);
    EXPECT_EQ(HitAt(CPoint(239, 300)), HTRIGHT);
    EXPECT_EQ(HitAt(CPoint(120, 559)), HTBOTTOM);
    EXPECT_NE(HitAt(CPoint(239, 50)), HTRIGHT) << "the right border starts 100 pixels down";

    // Unlimited, this would leave 140 x 260; both sides stop at their minimum, and the top left
    // corner stays put.
    Drag(CPoint(239, 559), QPoint(-100, -300));
    EXPECT_EQ(WindowRect(), CRect(300, 100, 500, 500));

    Drag(CPoint(199, 300), QPoint(60, 0));
    EXPECT_EQ(WindowRect(), CRect(300, 100, 560, 500));
    Drag(CPoint(120, 399), QPoint(0, 150));
    EXPECT_EQ(WindowRect(), CRect(300, 100, 560, 650));
}

} // namespace
} // namespace pxr9::quotes
