/*
 * Checks that CWnd, built on Qt widgets, behaves as a Windows window does: creation, messages,
 * timers, mouse, keys, focus, capture, ownership, size limits and destruction. Most tests create
 * RecordingWnd windows, feed them synthetic Qt events or Windows calls, and compare the messages
 * recorded in WindowProc with those expected. Posted messages and timers arrive only when the
 * queue is processed, so MessagePump::ProcessPending, or in one test a running event loop, comes
 * between the action and the check. Sent messages are handled at once.
 */
#include "platform/gui/SysCommand.h"
#include "platform/gui/Wnd.h"

#include "platform/core/Clock.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/SystemSettings.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <thread>

namespace {

using pxr9::gui::MessagePump;
using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendKey;
using pxr9::gui::test::SendMouse;
using pxr9::gui::test::SendWheel;

// The value after this one, WM_TEST_PING + 1, is used too, as the message that a parent eats.
constexpr UINT WM_TEST_PING = WM_USER + 77;

// A top-level window with a surface, shown at a known place.
struct ShownWindow
{
    RecordingWnd window;

    // The default is 320 by 240 with its corner at (100, 100); the screen coordinates expected in
    // the tests below are worked out from that corner.
    explicit ShownWindow(CRect rect = CRect(100, 100, 420, 340))
    {
        window.CreateEx(0, nullptr, L"test", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
        MessagePump::ProcessPending();
    }
};

// Alt+F4 typed in a control of an owned window (a floating panel over the main window) closes that
// window, not its owner.
TEST(Wnd, AltF4InAnOwnedWindowClosesItAndLeavesItsOwner)
{
    // Declared before the windows that depend on it, and so destroyed after them.
    ShownWindow owner;
    RecordingWnd owned;
    ASSERT_TRUE(
        owned.CreateEx(0, nullptr, L"owned", WS_POPUP | WS_VISIBLE, CRect(150, 150, 350, 300), &owner.window, 0));
    RecordingWnd control;
    ASSERT_TRUE(control.CreateEx(0, nullptr, L"control", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &owned, 1));
    MessagePump::ProcessPending();

    // Sent to the control, not to the panel: the key has to climb from the child to its top-level
    // window and stop there, without going on to the owner.
    control.SendMessage(WM_SYSKEYDOWN, VK_F4, 0);
    MessagePump::ProcessPending();
    EXPECT_EQ(owned.Count(WM_CLOSE), 1u) << "the owned window closes";
    EXPECT_EQ(owner.window.Count(WM_CLOSE), 0u) << "the owner stays";
    EXPECT_NE(owner.window.GetSafeHwnd(), nullptr);
}

TEST(Wnd, WindowWithoutSurfaceStillReceivesMessagesAndTimers)
{
    // The clock is never handed to the window, yet its timers follow it: they fall due when the
    // test advances it, so no real time has to pass.
    pxr9::core::ManualClock clock;
    RecordingWnd window;
    // HWND_MESSAGE makes a window that only receives messages. It gets no widget but still keeps
    // its rectangle.
    ASSERT_TRUE(window.CreateEx(0, nullptr, nullptr, 0, 0, 0, 200, 100, HWND_MESSAGE, nullptr));
    EXPECT_EQ(window.GetWidget(), nullptr);

    CRect client;
    window.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200, 100));

    // The worker takes the handle by value and does not touch the window object. Joining it before
    // the pump runs makes sure that the post is already queued.
    std::thread worker([hWnd = window.m_hWnd] { ::PostMessage(hWnd, WM_TEST_PING, 7, 9); });
    worker.join();
    window.SetTimer(5, 1000, nullptr);
    MessagePump::ProcessPending();
    ASSERT_EQ(window.Count(WM_TEST_PING), 1u);
    EXPECT_EQ(window.Of(WM_TEST_PING)[0].wParam, 7u);
    // The queue was processed with the clock still at its start, so the timer of 1000 ms is not
    // due.
    EXPECT_EQ(window.Count(WM_TIMER), 0u);

    clock.Advance(1000);
    MessagePump::ProcessPending();
    ASSERT_EQ(window.Count(WM_TIMER), 1u);
    EXPECT_EQ(window.Of(WM_TIMER)[0].wParam, 5u);

    window.DestroyWindow();
    // Five more periods pass; a timer that outlived its window would raise the count.
    clock.Advance(5000);
    MessagePump::ProcessPending();
    EXPECT_EQ(window.Count(WM_TIMER), 1u) << "a destroyed window's timers die with it";
}

// A worker's posts reach the window through the running event loop alone, also when each comes
// right after the pass that delivered the one before (the pump then takes them a little later,
// all together).
TEST(Wnd, PostsFromAWorkerReachTheWindowThroughTheEventLoopRightAfterAPass)
{
    constexpr int kGiveUpMs = 3000; // a lost post fails the test instead of hanging it
    RecordingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, nullptr, 0, 0, 0, 200, 100, HWND_MESSAGE, nullptr));
    // Each round posts its own number as wParam, so the last record shows which post arrived as
    // well as how many.
    for (std::size_t posted = 1; posted <= 5; ++posted) {
        std::thread worker([hWnd = window.m_hWnd, posted] { ::PostMessage(hWnd, WM_TEST_PING, posted, 0); });
        worker.join();
        QEventLoop loop;
        QTimer poll;
        // The loop ends only through quit, so a timer looks at the count from inside it. The
        // comparison is >= so that a surplus message ends the loop too and fails the exact count
        // below.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (window.Count(WM_TEST_PING) >= posted)
                loop.quit();
        });
        poll.start(1);
        // With the loop as context object, a give-up call still pending is dropped when the loop
        // is destroyed at the end of the round.
        QTimer::singleShot(kGiveUpMs, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_EQ(window.Count(WM_TEST_PING), posted);
        EXPECT_EQ(window.Of(WM_TEST_PING).back().wParam, posted);
    }
}

TEST(Wnd, CreationSendsCreateSizeAndMoveInOrder)
{
    RecordingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, nullptr, WS_POPUP, 10, 20, 300, 200, nullptr, nullptr));
    std::vector<UINT> order;
    // Picks out the three messages whose order matters; others may come between them without
    // failing the test.
    for (const auto& item : window.received) {
        if (item.message == WM_CREATE || item.message == WM_SIZE || item.message == WM_MOVE) {
            order.push_back(item.message);
        }
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(window.Of(WM_SIZE)[0].lParam, MAKELPARAM(300, 200));
}

TEST(Wnd, AChildMadeHiddenBeforeItsParentShowsStaysHiddenUntilShown)
{
    // A drop-down list made hidden while its dialog is built must not appear with the dialog.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, CRect(100, 100, 400, 300), nullptr, 0));
    RecordingWnd hidden;
    ASSERT_TRUE(hidden.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 75, 60), &parent, 7));
    RecordingWnd shown;
    ASSERT_TRUE(shown.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 80, 75, 140), &parent, 8));
    // Moving a hidden child resizes its widget, which must not show it as a side effect.
    hidden.MoveWindow(0, 0, 75, 70);
    parent.ShowWindow(SW_SHOW);

    EXPECT_FALSE(hidden.IsWindowVisible());
    EXPECT_FALSE(hidden.GetWidget()->isVisible());
    EXPECT_TRUE(shown.GetWidget()->isVisible());
    hidden.ShowWindow(SW_SHOW);
    EXPECT_TRUE(hidden.GetWidget()->isVisible());
    parent.DestroyWindow();
}

TEST(Wnd, MoveWindowReportsNewSizeAndChildGeometryFollowsParent)
{
    ShownWindow parent;
    RecordingWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 20, 60, 50), &parent.window, 42));

    child.MoveWindow(15, 25, 80, 40);
    ASSERT_FALSE(child.Of(WM_SIZE).empty());
    // WM_SIZE carries width and height, WM_MOVE the corner in the parent's client coordinates.
    EXPECT_EQ(child.Of(WM_SIZE).back().lParam, MAKELPARAM(80, 40));
    EXPECT_EQ(child.Of(WM_MOVE).back().lParam, MAKELPARAM(15, 25));

    CRect window;
    child.GetWindowRect(&window);
    // The parent's corner (100, 100) plus (15, 25) gives (115, 125); adding 80 by 40 gives the far
    // corner (195, 165).
    EXPECT_EQ(window, CRect(115, 125, 195, 165));
    CPoint point(0, 0);
    child.ClientToScreen(&point);
    EXPECT_EQ(point, CPoint(115, 125));
    EXPECT_EQ(parent.window.GetDlgItem(42), &child);
    EXPECT_EQ(child.GetParent(), &parent.window);
}

TEST(Wnd, QtMouseEventsArriveAsMouseMessagesWithClientPointAndFlags)
{
    ShownWindow shown;
    QWidget* widget = shown.window.GetWidget();
    ASSERT_NE(widget, nullptr);

    SendMouse(widget, QEvent::MouseButtonPress, QPoint(30, 40), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    // For a release Qt lists the buttons still held, here none, so the message's wParam must be 0.
    SendMouse(widget, QEvent::MouseButtonRelease, QPoint(31, 41), Qt::LeftButton, Qt::NoButton);
    SendMouse(widget, QEvent::MouseButtonDblClick, QPoint(31, 41), Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonPress, QPoint(5, 6), Qt::RightButton, Qt::RightButton);

    ASSERT_EQ(shown.window.Count(WM_LBUTTONDOWN), 1u);
    const auto down = shown.window.Of(WM_LBUTTONDOWN)[0];
    EXPECT_EQ(GET_X_LPARAM(down.lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(down.lParam), 40);
    EXPECT_EQ(down.wParam, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(shown.window.Of(WM_LBUTTONUP).at(0).wParam, 0u);
    EXPECT_EQ(shown.window.Count(WM_LBUTTONDBLCLK), 1u) << "the default class has CS_DBLCLKS";
    EXPECT_EQ(shown.window.Of(WM_RBUTTONDOWN).at(0).lParam, MAKELPARAM(5, 6));
}

TEST(Wnd, WheelCarriesDeltaAndScreenPoint)
{
    ShownWindow shown;
    // The delta of -240 is two wheel steps of 120. Unlike the button messages, the wheel message
    // carries a screen point: (10, 20) in a window at (100, 100) becomes (110, 120).
    SendWheel(shown.window.GetWidget(), QPoint(10, 20), -240);
    ASSERT_EQ(shown.window.Count(WM_MOUSEWHEEL), 1u);
    const auto wheel = shown.window.Of(WM_MOUSEWHEEL)[0];
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wParam), -240);
    EXPECT_EQ(GET_X_LPARAM(wheel.lParam), 110);
    EXPECT_EQ(GET_Y_LPARAM(wheel.lParam), 120);
}

TEST(Wnd, UnhandledWheelGoesToTheParent)
{
    ShownWindow parent;
    RecordingWnd child;
    child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent.window, 1);
    SendWheel(child.GetWidget(), QPoint(5, 5), 120);
    EXPECT_EQ(child.Count(WM_MOUSEWHEEL), 1u);
    // Exactly one: if Qt passed the same event on to the parent widget as well, a second message
    // would show here.
    ASSERT_EQ(parent.window.Count(WM_MOUSEWHEEL), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(parent.window.Of(WM_MOUSEWHEEL)[0].wParam), 120);
}

TEST(Wnd, KeyPressGivesKeyDownThenChar)
{
    ShownWindow shown;
    SendKey(shown.window.GetWidget(), QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
    SendKey(shown.window.GetWidget(), QEvent::KeyRelease, Qt::Key_A);
    // F5 comes without text, so only WM_KEYDOWN may follow, with no WM_CHAR.
    SendKey(shown.window.GetWidget(), QEvent::KeyPress, Qt::Key_F5);

    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const auto& item : shown.window.received) {
        // The range holds WM_KEYDOWN, WM_KEYUP and WM_CHAR. The key messages name the virtual key
        // 'A', the character message the typed 'a'.
        if (item.message >= WM_KEYDOWN && item.message <= WM_CHAR) {
            keys.emplace_back(item.message, item.wParam);
        }
    }
    const std::vector<std::pair<UINT, WPARAM>> expected{
        {WM_KEYDOWN, 'A'}, {WM_CHAR, L'a'}, {WM_KEYUP, 'A'}, {WM_KEYDOWN, VK_F5}};
    EXPECT_EQ(keys, expected);
}

// Captures the mouse on a press and records the release it gets.
class CapturingWnd : public RecordingWnd
{
protected:
    // The handlers only take and release the capture. The records come from WindowProc, which
    // notes a message before it is dispatched to them.
    void OnLButtonDown(UINT, CPoint) override { SetCapture(); }
    void OnLButtonUp(UINT, CPoint) override { ReleaseCapture(); }
};

TEST(Wnd, CaptureRedirectsMouseAndReleaseReportsCaptureChanged)
{
    ShownWindow parent;
    CapturingWnd dragging;
    RecordingWnd other;
    dragging.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent.window, 1);
    other.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(100, 0, 150, 50), &parent.window, 2);

    SendMouse(dragging.GetWidget(), QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(CWnd::GetCapture(), &dragging);
    // A move that Qt delivers to the other window goes to the capturing one, in its coordinates.
    SendMouse(other.GetWidget(), QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    ASSERT_FALSE(dragging.Of(WM_MOUSEMOVE).empty());
    // The other window starts 100 pixels to the right of the capturing one, so its point (5, 5) is
    // (105, 5) there.
    EXPECT_EQ(dragging.Of(WM_MOUSEMOVE).back().lParam, MAKELPARAM(105, 5));
    EXPECT_EQ(other.Count(WM_MOUSEMOVE), 0u);

    // The release goes to the capturing window too, whose handler then gives up the capture; that
    // must be reported once.
    SendMouse(other.GetWidget(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(dragging.Count(WM_LBUTTONUP), 1u);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(dragging.Count(WM_CAPTURECHANGED), 1u);
}

TEST(Wnd, CenterWindowUsesAVisibleOwnerAndTheScreenForAHiddenOne)
{
    RecordingWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 1024, 700), nullptr, 0));
    RecordingWnd owned;
    ASSERT_TRUE(owned.CreateEx(0, nullptr, L"owned", WS_POPUP, CRect(0, 0, 200, 100), &owner, 0));
    // The owned window measures 200 by 100, even on both axes, so its centre can match a
    // whole-pixel point exactly.
    const CPoint screenCentre(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    CRect placed;

    // The owner is hidden (a main frame before its first showing): the middle of the screen.
    owned.CenterWindow();
    owned.GetWindowRect(&placed);
    EXPECT_EQ(placed.CenterPoint(), screenCentre);

    // A visible owner is the reference.
    owner.ShowWindow(SW_SHOW);
    owned.CenterWindow();
    owned.GetWindowRect(&placed);
    // Half of the owner's 1024 by 700, with its corner at the origin.
    EXPECT_EQ(placed.CenterPoint(), CPoint(512, 350));

    // A minimised owner is no reference either.
    owner.ShowWindow(SW_MINIMIZE);
    owned.CenterWindow();
    owned.GetWindowRect(&placed);
    EXPECT_EQ(placed.CenterPoint(), screenCentre);

    // A maximised owner covers the work area from the moment it is maximised, before the window
    // system reports its new size.
    owner.ShowWindow(SW_SHOWMAXIMIZED);
    owned.CenterWindow();
    owned.GetWindowRect(&placed);
    EXPECT_EQ(placed.CenterPoint(), GetWorkArea().CenterPoint());
}

// An owned top-level window is a dialog transient for its owner's top-level window, so that the
// window manager keeps it above the owner (as Windows keeps an owned window above its owner) also
// after a click on the owner: X names the owner (WM_TRANSIENT_FOR) of a dialog or tool only. Tool
// windows stay tools; always-on-top and unowned windows stay plain windows; a window given another
// owner, or none, follows it.
TEST(Wnd, AnOwnedTopLevelWindowIsTransientForItsOwnersWindow)
{
    RecordingWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
    RecordingWnd ownerChild;
    // Passing this child as the relative checks that ownership is resolved to the top-level window
    // around it.
    ASSERT_TRUE(ownerChild.CreateEx(0, nullptr, L"child", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 100), &owner, 0));
    struct Case
    {
        const char* name;
        DWORD exStyle;
        CWnd* relative;
        // The window type that the widget must get from the extended style and the owner together.
        Qt::WindowType type;
        bool transient;
    };
    const Case cases[] = {
        {"owned", 0, &owner, Qt::Dialog, true},
        {"owned through a child of the owner", 0, &ownerChild, Qt::Dialog, true},
        {"owned tool window", WS_EX_TOOLWINDOW, &owner, Qt::Tool, true},
        {"owned always on top", WS_EX_TOPMOST, &owner, Qt::Window, true},
        {"unowned", 0, nullptr, Qt::Window, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWnd window;
        ASSERT_TRUE(window.CreateEx(c.exStyle, nullptr, L"window", WS_POPUP | WS_VISIBLE, CRect(50, 50, 250, 150),
                                    c.relative, 0));
        MessagePump::ProcessPending();
        const QWidget* widget = window.GetWidget();
        ASSERT_NE(widget, nullptr);
        // A widget has no window handle until its native window exists, and the transient parent
        // is read from that handle.
        ASSERT_NE(widget->windowHandle(), nullptr);
        EXPECT_EQ(widget->windowType(), c.type);
        // The owner's window is expected in every owned case, also when its child was given.
        EXPECT_EQ(widget->windowHandle()->transientParent(), c.transient ? owner.GetWidget()->windowHandle() : nullptr);
    }

    // Owned later, and let go again.
    RecordingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"window", WS_POPUP | WS_VISIBLE, CRect(50, 50, 250, 150), nullptr, 0));
    // For a window without WS_CHILD, SetParent changes the owner: it stays top-level and turns
    // into a dialog.
    window.SetParent(&owner);
    MessagePump::ProcessPending();
    EXPECT_EQ(window.GetWidget()->windowType(), Qt::Dialog);
    EXPECT_EQ(window.GetWidget()->windowHandle()->transientParent(), owner.GetWidget()->windowHandle());
    window.SetParent(nullptr);
    MessagePump::ProcessPending();
    EXPECT_EQ(window.GetWidget()->windowType(), Qt::Window);
    EXPECT_EQ(window.GetWidget()->windowHandle()->transientParent(), nullptr);
}

TEST(Wnd, ACaptionedWindowWithoutASizingBorderKeepsTheSizeTheProgramGivesIt)
{
    RecordingWnd fixed;
    // WS_CAPTION without WS_THICKFRAME is the combination that fixes the size for the user.
    ASSERT_TRUE(
        fixed.CreateEx(0, nullptr, L"fixed", WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(10, 10, 310, 210), nullptr, 0));
    ASSERT_NE(fixed.GetWidget(), nullptr);
    // The window manager is told it cannot be resized (no resize handle, no grips).
    EXPECT_EQ(fixed.GetWidget()->minimumSize(), QSize(300, 200));
    EXPECT_EQ(fixed.GetWidget()->maximumSize(), QSize(300, 200));
    // The program still sizes it.
    fixed.SetWindowPos(nullptr, 0, 0, 400, 250, SWP_NOMOVE | SWP_NOZORDER);
    // The fixed limits have to move along with the size, since a maximum left at 300 by 200 would
    // hold the widget back.
    EXPECT_EQ(fixed.GetWidget()->size(), QSize(400, 250));
    EXPECT_EQ(fixed.GetWidget()->maximumSize(), QSize(400, 250));
    // Made a child (a pane docked into a frame, say), it sizes freely again.
    ShownWindow parent;
    // The style is changed first, because SetParent on a window that is still WS_POPUP would give
    // it an owner instead of a parent.
    fixed.ModifyStyle(WS_POPUP | WS_CAPTION, WS_CHILD);
    fixed.SetParent(&parent.window);
    fixed.MoveWindow(0, 0, 120, 80);
    EXPECT_EQ(fixed.GetWidget()->size(), QSize(120, 80));
    // The size lock must be gone, or every later move of the pane would have to shift it.
    EXPECT_NE(fixed.GetWidget()->maximumSize(), QSize(120, 80));

    RecordingWnd sizable;
    // The two counterexamples: WS_OVERLAPPEDWINDOW includes a sizing border, and a popup without a
    // caption is not fixed either.
    ASSERT_TRUE(sizable.CreateEx(0, nullptr, L"sizable", WS_OVERLAPPEDWINDOW, CRect(10, 10, 310, 210), nullptr, 0));
    EXPECT_NE(sizable.GetWidget()->maximumSize(), QSize(300, 200));
    RecordingWnd frameless;
    ASSERT_TRUE(frameless.CreateEx(0, nullptr, L"frameless", WS_POPUP, CRect(10, 10, 310, 210), nullptr, 0));
    EXPECT_NE(frameless.GetWidget()->maximumSize(), QSize(300, 200));
}

// A top-level window that answers WM_GETMINMAXINFO with the limits it is given.
class LimitedWnd : public RecordingWnd
{
public:
    CSize minimum;
    CSize maximum;

protected:
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override
    {
        // A width of zero or less means no limit: the structure then keeps the values it came
        // with.
        if (minimum.cx > 0)
            lpMMI->ptMinTrackSize = {minimum.cx, minimum.cy};
        if (maximum.cx > 0)
            lpMMI->ptMaxTrackSize = {maximum.cx, maximum.cy};
    }
};

// The size limits a window answers bound what the program and the user (Qt's limits) may size it
// to; a window that answers none keeps the limits other code gave its widget; a child is not asked.
TEST(Wnd, ATopLevelWindowKeepsWithinTheSizeLimitsItAnswers)
{
    struct Case
    {
        const char* name;
        CSize minimum;
        CSize maximum;
        CSize created;   // asked for at creation
        CSize asked;     // asked for with SetWindowPos afterwards
        CSize createdAs; // what the window became
        CSize sizedAs;
    };
    // Each axis is bounded by itself. With the minimum 300 by 200, a window created as 100 by 100
    // becomes 300 by 200, and 250 by 400 asked for later becomes 300 by 400, as only the width is
    // too small.
    const Case cases[] = {
        {"a minimum", {300, 200}, {}, {100, 100}, {250, 400}, {300, 200}, {300, 400}},
        {"a maximum", {}, {500, 300}, {800, 100}, {900, 900}, {500, 100}, {500, 300}},
        {"both, a size between them", {300, 200}, {500, 300}, {400, 250}, {450, 260}, {400, 250}, {450, 260}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LimitedWnd window;
        // The limits must be in place before CreateEx, which already asks for them.
        window.minimum = test.minimum;
        window.maximum = test.maximum;
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"limited", WS_POPUP | WS_THICKFRAME,
                                    CRect(CPoint(10, 10), test.created), nullptr, 0));
        EXPECT_GE(window.Count(WM_GETMINMAXINFO), 1U) << "asked at creation";
        CRect rect;
        window.GetWindowRect(&rect);
        EXPECT_EQ(rect.Size(), test.createdAs);
        EXPECT_EQ(window.GetWidget()->size(), QSize(test.createdAs.cx, test.createdAs.cy));
        // SWP_NOMOVE makes the two zeros meaningless: the position stays and only the size is
        // bounded.
        window.SetWindowPos(nullptr, 0, 0, test.asked.cx, test.asked.cy, SWP_NOMOVE | SWP_NOZORDER);
        window.GetWindowRect(&rect);
        EXPECT_EQ(rect.Size(), test.sizedAs);
        EXPECT_EQ(window.GetWidget()->size(), QSize(test.sizedAs.cx, test.sizedAs.cy));
        // A case without a minimum expects 0 by 0, which is Qt's own default.
        EXPECT_EQ(window.GetWidget()->minimumSize(), QSize(test.minimum.cx, test.minimum.cy));
        // Without a maximum the widget keeps Qt's large default, which does not match the zero in
        // the table.
        if (test.maximum.cx > 0) {
            EXPECT_EQ(window.GetWidget()->maximumSize(), QSize(test.maximum.cx, test.maximum.cy));
        }
    }

    RecordingWnd open;
    ASSERT_TRUE(open.CreateEx(0, nullptr, L"open", WS_POPUP | WS_THICKFRAME, CRect(10, 10, 310, 210), nullptr, 0));
    // Set on the widget directly, past CWnd, as other code might do; the resize that follows must
    // not reset it.
    open.GetWidget()->setMinimumSize(250, 150);
    open.SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(open.GetWidget()->minimumSize(), QSize(250, 150)) << "no answer leaves the widget's own limits";

    ShownWindow parent;
    LimitedWnd child;
    // Larger than the child's 50 by 40, so the size would change if a child were held to its
    // limits.
    child.minimum = {300, 200};
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 40), &parent.window, 5));
    EXPECT_EQ(child.Count(WM_GETMINMAXINFO), 0U);
    EXPECT_EQ(child.GetWidget()->size(), QSize(50, 40));
}

// Messages of the program's own numbers and system commands (a window menu's items) posted to a
// window meet the pre-translation of the window and its parents first, as posted messages do in a
// message loop; one eaten there never arrives.
TEST(Wnd, PostedProgramMessagesMeetThePreTranslationOfTheWindowAndItsParents)
{
    class EatingWnd : public RecordingWnd
    {
    public:
        std::vector<MSG> seen;

    protected:
        BOOL PreTranslateMessage(MSG* pMsg) override
        {
            // Stores a copy of the message, so that the test can read it after the pump has
            // finished with the original.
            seen.push_back(*pMsg);
            // TRUE stops the message here; FALSE lets it go on to the window it was posted to.
            return pMsg->message == WM_TEST_PING + 1 ? TRUE : FALSE;
        }
    };
    ShownWindow top;
    EatingWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &top.window, 6));
    RecordingWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 40), &parent, 7));

    child.PostMessage(WM_TEST_PING, 1, 2);
    child.PostMessage(WM_TEST_PING + 1, 3, 4);
    child.PostMessage(WM_COMMAND, 5, 0); // a system message: its handler sees it as it is
    child.PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    // Sent, not posted: it skips the pre-translation and is handled before the queued messages
    // above.
    child.SendMessage(WM_TEST_PING, 6, 7);
    MessagePump::ProcessPending();

    // The two test messages and the system command, in the order they were posted. WM_COMMAND and
    // the sent message are not among them.
    ASSERT_EQ(parent.seen.size(), 3U);
    EXPECT_EQ(parent.seen[2].message, UINT{WM_SYSCOMMAND});
    EXPECT_EQ(parent.seen[2].wParam, WPARAM{SC_RESTORE});
    // The parent sees the message with the child's handle: pre-translation climbs the parents
    // without changing the target.
    EXPECT_EQ(parent.seen[0].hwnd, child.m_hWnd);
    EXPECT_EQ(parent.seen[0].message, WM_TEST_PING);
    EXPECT_EQ(parent.seen[0].wParam, 1U);
    EXPECT_EQ(parent.seen[0].lParam, 2);
    EXPECT_EQ(parent.seen[1].message, WM_TEST_PING + 1);
    EXPECT_EQ(child.Count(WM_TEST_PING), 2U) << "the sent one and the posted one that passed";
    EXPECT_EQ(child.Count(WM_TEST_PING + 1), 0U) << "eaten by the parent";
    EXPECT_EQ(child.Count(WM_COMMAND), 1U);
}

TEST(Wnd, LeaveTrackingPostsOneMouseLeave)
{
    ShownWindow parent;
    RecordingWnd tracked;
    RecordingWnd neighbour;
    tracked.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent.window, 1);
    neighbour.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(60, 0, 110, 50), &parent.window, 2);

    // The first move puts the mouse inside the window, so that the request that follows starts
    // from there and does not count as made from outside.
    SendMouse(tracked.GetWidget(), QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(tracked.TrackMouseEvent(TME_LEAVE));
    SendMouse(tracked.GetWidget(), QEvent::MouseMove, QPoint(12, 10), Qt::NoButton, Qt::NoButton);
    MessagePump::ProcessPending();
    EXPECT_EQ(tracked.Count(WM_MOUSELEAVE), 0u) << "still inside";

    SendMouse(neighbour.GetWidget(), QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    // The second move outside must add nothing: a request is used up by the one leave message it
    // brings.
    SendMouse(neighbour.GetWidget(), QEvent::MouseMove, QPoint(6, 5), Qt::NoButton, Qt::NoButton);
    MessagePump::ProcessPending();
    EXPECT_EQ(tracked.Count(WM_MOUSELEAVE), 1u);
}

TEST(Wnd, TrackingWhileOutsidePostsLeaveAtOnce)
{
    ShownWindow shown;
    // The point (400, 400) lies outside the window's 320 by 240, so the request is made with the
    // mouse already gone.
    SendMouse(shown.window.GetWidget(), QEvent::MouseMove, QPoint(400, 400), Qt::NoButton, Qt::NoButton);
    shown.window.TrackMouseEvent(TME_LEAVE);
    MessagePump::ProcessPending();
    EXPECT_EQ(shown.window.Count(WM_MOUSELEAVE), 1u);
}

// Maps a user message and answers from the map, as ON_MESSAGE does.
class MappedWnd : public RecordingWnd
{
public:
    MappedWnd()
    {
        // Mapped in the constructor, so the handler is in place before the window is created. It
        // answers twice wParam, 42 for 21, which shows that SendMessage returns the handler's own
        // result.
        MapMessage(WM_TEST_PING, [this](WPARAM wParam, LPARAM) {
            ++pings;
            return static_cast<LRESULT>(wParam * 2);
        });
    }
    int pings = 0;
};

TEST(Wnd, MappedMessagesAnswerSendMessage)
{
    MappedWnd window;
    window.CreateEx(0, nullptr, nullptr, 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr);
    EXPECT_EQ(window.SendMessage(WM_TEST_PING, 21), 42);
    EXPECT_EQ(window.pings, 1);
}

// Closes (destroys) itself when asked and counts the destruction messages of its children.
TEST(Wnd, DestroyingAParentDestroysItsChildrenFirstAndForgetsHandles)
{
    auto parent = std::make_unique<ShownWindow>();
    RecordingWnd child;
    child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent->window, 3);
    // Kept aside because destruction clears m_hWnd, and the checks at the end need the old value.
    const HWND childHandle = child.m_hWnd;
    // WM_CLOSE has no handler of its own here, so the default handling destroys the window and its
    // child with it.
    parent->window.SendMessage(WM_CLOSE);
    EXPECT_EQ(parent->window.m_hWnd, nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(child.Count(WM_DESTROY), 1u);
    // The old handle must lead nowhere, neither to a live window nor back to the child object,
    // which itself still exists.
    EXPECT_FALSE(::IsWindow(childHandle));
    EXPECT_EQ(CWnd::FromHandle(childHandle), nullptr);
}

TEST(Wnd, ShowHideAndEnableFollowStylesAndSendMessages)
{
    ShownWindow parent;
    RecordingWnd child;
    child.Create(nullptr, L"caption", WS_CHILD, CRect(0, 0, 10, 10), &parent.window, 3);
    EXPECT_FALSE(child.IsWindowVisible());
    child.ShowWindow(SW_SHOW);
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_EQ(child.Of(WM_SHOWWINDOW).at(0).wParam, static_cast<WPARAM>(TRUE));
    parent.window.ShowWindow(SW_HIDE);
    // Visibility is judged along the whole chain of parents, so the child counts as hidden
    // although nobody hid the child itself.
    EXPECT_FALSE(child.IsWindowVisible()) << "a hidden parent hides its children";

    child.EnableWindow(FALSE);
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_EQ(child.Of(WM_ENABLE).at(0).wParam, static_cast<WPARAM>(FALSE));
    EXPECT_FALSE(child.GetWidget()->isEnabled());

    CString text;
    child.GetWindowText(text);
    EXPECT_EQ(text, L"caption");
    child.SetWindowText(L"new text");
    EXPECT_EQ(child.GetWindowTextLength(), 8);
}

TEST(Wnd, SetFocusMovesFocusAndSendsFocusMessages)
{
    ShownWindow parent;
    RecordingWnd first;
    RecordingWnd second;
    first.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent.window, 1);
    second.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(20, 0, 30, 10), &parent.window, 2);
    first.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &first);
    second.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &second);
    ASSERT_EQ(first.Count(WM_KILLFOCUS), 1u);
    // Each focus message names the other window: the loser is told who gets the focus, the winner
    // who had it.
    EXPECT_EQ(first.Of(WM_KILLFOCUS)[0].wParam, reinterpret_cast<WPARAM>(second.m_hWnd));
    EXPECT_EQ(second.Of(WM_SETFOCUS).at(0).wParam, reinterpret_cast<WPARAM>(first.m_hWnd));
}

} // namespace

TEST(Wnd, SystemCommandsMaximiseRestoreAndClose)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    frame.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_TRUE(frame.IsZoomed());
    frame.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(frame.IsZoomed());
    // The handler has to mask these bits off before comparing, or SC_CLOSE | 0x3 would match no
    // command and the window would stay open.
    frame.SendMessage(WM_SYSCOMMAND, SC_CLOSE | 0x3); // the low bits are the system's own
    EXPECT_EQ(frame.m_hWnd, nullptr);
}
