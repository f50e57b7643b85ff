/*
 * Checks that an ApplicationInputWatch reports input from across the program to a callback while
 * the windows still get it themselves. Two recording windows stand side by side; synthetic Qt
 * events go to their widgets, and the tests compare the messages the callback collected with those
 * the windows counted. A watch works from construction to destruction, so each test creates its
 * own after the fixture has made the windows.
 */
#include "platform/gui/ApplicationInputWatch.h"

#include "platform/gui/VirtualKeys.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <QApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using pxr9::gui::ApplicationInputWatch;
using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendKey;
using pxr9::gui::test::SendMouse;

class ApplicationInputWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The windows lie apart at known screen positions, so a reported handle and point show
        // which of them was hit.
        first.CreateEx(0, nullptr, L"first", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 200), nullptr, 0);
        second.CreateEx(0, nullptr, L"second", WS_POPUP | WS_VISIBLE, CRect(400, 100, 600, 200), nullptr, 0);
    }

    RecordingWnd first;
    RecordingWnd second;
    // Messages in the order the callback received them.
    std::vector<MSG> seen;
};

TEST_F(ApplicationInputWatchTest, SeesPressesOnEveryWindowAndLeavesThemToTheWindows)
{
    ApplicationInputWatch watch([this](const MSG& msg) { seen.push_back(msg); });

    SendMouse(first.GetWidget(), QEvent::MouseButtonPress, QPoint(10, 20), Qt::LeftButton, Qt::LeftButton);
    SendMouse(second.GetWidget(), QEvent::MouseButtonPress, QPoint(5, 6), Qt::RightButton, Qt::RightButton);
    SendKey(second.GetWidget(), QEvent::KeyPress, Qt::Key_Enter);
    SendKey(second.GetWidget(), QEvent::KeyRelease, Qt::Key_Enter);

    // Four events give three messages, because the key release is not reported.
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(seen[0].hwnd, first.GetSafeHwnd());
    // The reported point is in screen coordinates: the window's corner (100, 100) plus (10, 20)
    // inside it.
    EXPECT_EQ(CPoint(seen[0].pt), CPoint(110, 120));
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(seen[1].hwnd, second.GetSafeHwnd());
    EXPECT_EQ(CPoint(seen[1].pt), CPoint(405, 106));
    EXPECT_EQ(seen[2].message, static_cast<UINT>(WM_KEYDOWN));
    // Key_Enter is the keypad key in Qt and arrives as the same virtual key as Return.
    EXPECT_EQ(seen[2].wParam, static_cast<WPARAM>(VK_RETURN));

    // Watching does not consume input: each window received its own messages too.
    EXPECT_EQ(first.Count(WM_LBUTTONDOWN), 1U);
    EXPECT_EQ(second.Count(WM_RBUTTONDOWN), 1U);
    EXPECT_EQ(second.Count(WM_KEYDOWN), 1U);
}

TEST_F(ApplicationInputWatchTest, AnEndedWatchSeesNothingEvenWhenItEndsItselfOnAPress)
{
    // Declared before it is filled, because the callback captures the pointer by reference in
    // order to destroy the watch from inside its own call.
    std::unique_ptr<ApplicationInputWatch> watch;
    watch = std::make_unique<ApplicationInputWatch>([this, &watch](const MSG& msg) {
        seen.push_back(msg);
        watch.reset(); // a pop-up that closes on the first click
    });

    SendMouse(first.GetWidget(), QEvent::MouseButtonPress, QPoint(10, 20), Qt::LeftButton, Qt::LeftButton);
    SendMouse(first.GetWidget(), QEvent::MouseButtonPress, QPoint(10, 20), Qt::LeftButton, Qt::LeftButton);

    EXPECT_EQ(watch, nullptr);
    // Only the first press reached the callback, while the window counted both.
    EXPECT_EQ(seen.size(), 1U);
    EXPECT_EQ(first.Count(WM_LBUTTONDOWN), 2U);
}

// The window system tells the program that another program took the input (a click outside the
// program): the watch reports it once as a deactivation; the program becoming active again is no
// input to report.
TEST_F(ApplicationInputWatchTest, ReportsTheProgramLosingTheInputToAnotherProgram)
{
    ApplicationInputWatch watch([this](const MSG& msg) { seen.push_back(msg); });

    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
    QApplicationStateChangeEvent active(Qt::ApplicationActive);
    QApplication::sendEvent(qApp, &active);

    // Two state changes were sent and only the loss of activity was reported, with wParam FALSE.
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_ACTIVATEAPP));
    EXPECT_EQ(seen[0].wParam, static_cast<WPARAM>(FALSE));
}

} // namespace
