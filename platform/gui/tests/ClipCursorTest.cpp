// ClipCursor: a held pointer comes back inside its rectangle whatever the mouse does, the windows
// see the point inside, and freeing it lets the pointer go anywhere again.

#include "platform/gui/Cursor.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/Wnd.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

using pxr9::gui::MessagePump;
using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendMouse;

class ClipCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"clip", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0));
        MessagePump::ProcessPending();
        ASSERT_NE(window.GetWidget(), nullptr);
    }
    void TearDown() override { ClipCursor(nullptr); }

    // The client point of the last mouse move the window saw.
    CPoint LastMove() const
    {
        const auto moves = window.Of(WM_MOUSEMOVE);
        return moves.empty() ? CPoint(-1, -1)
                             : CPoint(GET_X_LPARAM(moves.back().lParam), GET_Y_LPARAM(moves.back().lParam));
    }

    RecordingWnd window;
    // Client (50, 40) to (150, 120) of the window, on the screen.
    const CRect held{150, 140, 250, 220};
};

TEST_F(ClipCursorTest, MovesOutsideTheRectangleComeBackToItsNearestPoint)
{
    struct Case
    {
        const char* name;
        QPoint to;      // client point the mouse goes to
        CPoint arrives; // client point the window sees
    };
    const Case cases[] = {
        {"inside stays", QPoint(60, 50), CPoint(60, 50)},
        {"left of it", QPoint(10, 60), CPoint(50, 60)},
        {"below and right", QPoint(300, 250), CPoint(149, 119)},
        {"on the excluded right edge", QPoint(150, 60), CPoint(149, 60)},
        {"above", QPoint(100, 0), CPoint(100, 40)},
    };
    SetCursorPos(200, 180);
    ASSERT_TRUE(ClipCursor(&held));
    CRect clip;
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ(clip, held);
    for (const Case& c : cases) {
        SendMouse(window.GetWidget(), QEvent::MouseMove, c.to, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(LastMove(), c.arrives) << c.name;
        CPoint pointer;
        GetCursorPos(&pointer);
        EXPECT_EQ(pointer, CPoint(c.arrives.x + 100, c.arrives.y + 100)) << c.name;
    }
    // A button press outside lands inside too.
    SendMouse(window.GetWidget(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    const auto presses = window.Of(WM_LBUTTONDOWN);
    ASSERT_FALSE(presses.empty());
    EXPECT_EQ(CPoint(GET_X_LPARAM(presses.back().lParam), GET_Y_LPARAM(presses.back().lParam)), CPoint(50, 40));
    SendMouse(window.GetWidget(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ClipCursorTest, SetCursorPosStaysInsideAndFreeingLetsThePointerGo)
{
    ASSERT_TRUE(ClipCursor(&held));
    SetCursorPos(10, 10);
    CPoint pointer;
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer, CPoint(150, 140));

    ClipCursor(nullptr);
    CRect clip;
    EXPECT_FALSE(GetClipCursor(&clip));
    SetCursorPos(10, 10);
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer, CPoint(10, 10));
    SendMouse(window.GetWidget(), QEvent::MouseMove, QPoint(300, 250), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(LastMove(), CPoint(300, 250));

    // An empty rectangle holds nothing.
    const CRect empty(150, 140, 150, 220);
    ClipCursor(&empty);
    EXPECT_FALSE(GetClipCursor(&clip));
}

TEST_F(ClipCursorTest, APointerOutsideWhenTheHoldStartsIsBroughtInByItsNextMove)
{
    SetCursorPos(600, 600);
    ASSERT_TRUE(ClipCursor(&held));
    CPoint pointer;
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer, CPoint(600, 600)) << "the call itself moves nothing";
    SendMouse(window.GetWidget(), QEvent::MouseMove, QPoint(390, 290), Qt::NoButton, Qt::NoButton);
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer, CPoint(249, 219));
    EXPECT_EQ(LastMove(), CPoint(149, 119));
}

} // namespace
