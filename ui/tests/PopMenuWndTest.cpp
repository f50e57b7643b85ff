/*
 * Tests the popup menu by opening it for an owner window and steering it with keys and clicks.
 * Keys and outside clicks are sent to the owner's widget and not to the menu, which watches them
 * while it is open. A choice reaches the owner as the message in m_nMessage with the item's index,
 * and is read after Pump().
 */
#include "ui/PopMenuWnd.h"

#include "testsupport/WindowTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::Pump;
using pxr9::ui::testing::TopLevelFrame;

constexpr UINT kChosen = WM_USER + 105;

class PopMenuWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(100, 100, 400, 300)));
        ASSERT_TRUE(menu.Create(&owner, 77));
        menu.m_pOwnerWnd = &owner;
        menu.m_nMessage = kChosen;
        menu.AddItem(L"简体", FALSE, nullptr);
        menu.AddItem(L"繁體", FALSE, nullptr);
        menu.AddItem(L"English", FALSE, nullptr);
    }
    // Closes a menu the test left open, so it stops watching input before the windows are
    // destroyed and the next test begins.
    void TearDown() override { menu.ShowAt(FALSE, 0, 0); }

    // A key press as the keyboard would deliver it to the owner's widget.
    void PressKey(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(owner.GetWidget(), &press);
    }

    // A left press at a screen point, delivered to the owner's widget.
    void PressAt(CPoint screen)
    {
        CPoint local = screen;
        // A Qt mouse event carries both the position in the widget and the one on the screen, so
        // the point is converted first.
        owner.ScreenToClient(&local);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(local.x, local.y), QPointF(screen.x, screen.y),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(owner.GetWidget(), &press);
    }

    TopLevelFrame owner;
    CPopMenuWnd menu;
};

TEST_F(PopMenuWndTest, ItemsStackInTheirRows)
{
    CRect window;
    menu.GetWindowRect(&window);
    EXPECT_EQ(window.Height(), 3 * 26 + 4);
    // The first row starts at y = 2 and each is 26 high. y = 33 gives (33 - 2) / 26 = 1, the
    // second item, while y = 1 lies above the rows.
    EXPECT_EQ(menu.HitTest(CPoint(10, 2 + 26 + 5)), 1);
    EXPECT_EQ(menu.HitTest(CPoint(10, 1)), -1);
}

TEST_F(PopMenuWndTest, EnterRightAfterShowingChoosesTheFirstItem)
{
    menu.ShowAt(TRUE, 20, 30);
    EXPECT_TRUE(menu.IsWindowVisible());
    // No arrow key was pressed, so the first item must be preselected when the menu opens.
    PressKey(Qt::Key_Return);
    Pump();
    EXPECT_FALSE(menu.IsWindowVisible());
    ASSERT_EQ(owner.userMessages.size(), 1u);
    EXPECT_EQ(owner.userMessages[0], (std::pair<UINT, WPARAM>{kChosen, 0}));
    EXPECT_EQ(CPopMenuWnd::WatchingMenu(), nullptr);

    PressKey(Qt::Key_Return);
    Pump();
    EXPECT_EQ(owner.userMessages.size(), 1u) << "closed menus no longer watch the keys";
}

TEST_F(PopMenuWndTest, ArrowKeysWrapAround)
{
    menu.ShowAt(TRUE, 20, 30);
    // Going up from item 0 wraps to 2, and down from 2 to 0. With three items, three steps down
    // come back to the start.
    PressKey(Qt::Key_Up);
    EXPECT_EQ(menu.GetHotItem(), 2);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(menu.GetHotItem(), 0);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(menu.GetHotItem(), 0);
}

TEST_F(PopMenuWndTest, OutsideClicksCloseExceptOnTheOpeningButton)
{
    menu.m_rcExclude = CRect(300, 250, 360, 280);
    menu.ShowAt(TRUE, 20, 30);
    // Screen coordinates, as in m_rcExclude: (310, 260) lies inside the excluded rectangle and
    // (390, 290) outside it. Closing this way posts no message.
    PressAt(CPoint(310, 260));
    EXPECT_TRUE(menu.IsWindowVisible());
    PressAt(CPoint(390, 290));
    EXPECT_FALSE(menu.IsWindowVisible());
    Pump();
    EXPECT_TRUE(owner.userMessages.empty());
}

TEST_F(PopMenuWndTest, ReleaseOnTheMarginChoosesNothing)
{
    menu.ShowAt(TRUE, 20, 30);
    menu.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(1, 1));
    menu.SendMessage(WM_LBUTTONUP, 0, MouseMessage(1, 1));
    Pump();
    ASSERT_EQ(owner.userMessages.size(), 1u);
    // A release on the margin still closes the menu and posts a message. WPARAM is unsigned, so it
    // is cast back to read -1.
    EXPECT_EQ(static_cast<int>(owner.userMessages[0].second), -1);
    EXPECT_FALSE(menu.IsWindowVisible());
}

} // namespace
