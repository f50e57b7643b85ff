/*
 * Checks moving and sizing a window by mouse, from the rectangle arithmetic up to complete drags.
 * The fixture sends Qt mouse events to a window whose hit test names a caption band and a sizing
 * corner; the drag then proposes rectangles through WM_MOVING or WM_SIZING, and the window takes
 * what the handlers leave in them. Later tests cover presses handed over by a child, owned and
 * maximised windows, and presses that must not start a drag. Points and rectangles are in screen
 * coordinates unless a child is being created.
 */
#include "platform/gui/SizeMoveLoop.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/Wnd.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

using pxr9::gui::MessagePump;
using pxr9::gui::detail::ProposedDragRect;
using pxr9::gui::detail::SizingEdgeOfHit;
using pxr9::gui::test::RecordingWnd;

TEST(SizeMove, EachBorderMovesItsOwnEdgesAndTheCaptionMovesTheWhole)
{
    // A 200 by 300 rectangle is dragged 10 right and 20 up. The two amounts differ in size and
    // sign, so swapping the axes or moving the wrong edge gives another rectangle.
    const CRect start(100, 100, 300, 400);
    const CPoint delta(10, -20);
    struct Case
    {
        const char* name;
        LRESULT hit;
        UINT edge;
        CRect expected;
    };
    const std::vector<Case> cases = {
        {"caption", HTCAPTION, 0, CRect(110, 80, 310, 380)},
        {"left", HTLEFT, WMSZ_LEFT, CRect(110, 100, 300, 400)},
        {"right", HTRIGHT, WMSZ_RIGHT, CRect(100, 100, 310, 400)},
        {"top", HTTOP, WMSZ_TOP, CRect(100, 80, 300, 400)},
        {"top left", HTTOPLEFT, WMSZ_TOPLEFT, CRect(110, 80, 300, 400)},
        {"top right", HTTOPRIGHT, WMSZ_TOPRIGHT, CRect(100, 80, 310, 400)},
        {"bottom", HTBOTTOM, WMSZ_BOTTOM, CRect(100, 100, 300, 380)},
        {"bottom left", HTBOTTOMLEFT, WMSZ_BOTTOMLEFT, CRect(110, 100, 300, 380)},
        {"bottom right", HTBOTTOMRIGHT, WMSZ_BOTTOMRIGHT, CRect(100, 100, 310, 380)},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(ProposedDragRect(start, item.hit, delta), item.expected) << item.name;
        EXPECT_EQ(SizingEdgeOfHit(item.hit), item.edge) << item.name;
    }
    EXPECT_EQ(SizingEdgeOfHit(HTCLIENT), 0u);
    EXPECT_EQ(SizingEdgeOfHit(HTNOWHERE), 0u);
}

// A frameless window with a 20-pixel caption band and an 8-pixel sizing corner at the bottom right.
// It keeps its left edge off the first 50 pixels of the screen (snapping to 0) and is never narrower
// than 150 pixels: the handlers change the rectangle the drag proposes.
class DraggedWnd final : public RecordingWnd
{
public:
    // These hold the rectangles as the drag proposed them, recorded before the handlers below
    // change them, so a test can tell the proposal from the final place.
    std::vector<CRect> proposedMoves;
    std::vector<CRect> proposedSizes;
    std::vector<UINT> sizingEdges;

    DraggedWnd()
    {
        MapMessage(WM_MOVING, [this](WPARAM, LPARAM lParam) {
            auto* rect = reinterpret_cast<LPRECT>(lParam);
            proposedMoves.emplace_back(*rect);
            if (rect->left < 50) {
                // The width has to be read before left is overwritten. With left at 0 it is also
                // the new right edge, so the window shifts without changing size: 40 to 340
                // becomes 0 to 300.
                const int width = rect->right - rect->left;
                rect->left = 0;
                rect->right = width;
            }
            return LRESULT{TRUE};
        });
        MapMessage(WM_SIZING, [this](WPARAM edge, LPARAM lParam) {
            auto* rect = reinterpret_cast<LPRECT>(lParam);
            proposedSizes.emplace_back(*rect);
            sizingEdges.push_back(static_cast<UINT>(edge));
            // Only the right edge is pushed out, which suits the bottom right corner, the one
            // sizing hit this window reports. A proposal from 200 to 300 becomes 200 to 350.
            rect->right = std::max(rect->right, rect->left + 150);
            return LRESULT{TRUE};
        });
    }

protected:
    // The corner is tested before the caption band, so it wins where the two would overlap in a
    // very low window. For the fixture's window at (200, 100, 500, 400) the corner starts at x
    // 492, y 392 and the caption covers y 100 to 119.
    LRESULT OnNcHitTest(CPoint point) override
    {
        CRect window;
        GetWindowRect(&window);
        if (point.x >= window.right - 8 && point.y >= window.bottom - 8) {
            return HTBOTTOMRIGHT;
        }
        return point.y < window.top + 20 ? HTCAPTION : HTCLIENT;
    }
};

class SizeMoveWindow : public ::testing::Test
{
protected:
    DraggedWnd window;
    QWidget* widget = nullptr;

    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // widget without checking it.
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"drag", WS_POPUP | WS_VISIBLE, CRect(200, 100, 500, 400), nullptr, 0));
        MessagePump::ProcessPending();
        widget = window.GetWidget();
        ASSERT_NE(widget, nullptr);
    }

    // Mouse input at a screen point, as the desktop delivers it to the pressed window.
    void Mouse(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // The local position is worked out from the widget's place at this moment, so it stays
        // right after an earlier event has moved the window. The held buttons are the state after
        // the event, as Qt reports them: a press includes its own button and a release does not.
        QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // The release happens at the last point of the path, so the path must not be empty.
    void Drag(QPoint from, std::initializer_list<QPoint> path)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (const QPoint& to : path) {
            Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        }
        Mouse(QEvent::MouseButtonRelease, *std::rbegin(path), Qt::LeftButton, Qt::NoButton);
    }
    CRect WindowRect() const
    {
        CRect rect;
        window.GetWindowRect(&rect);
        return rect;
    }
};

TEST_F(SizeMoveWindow, TheCaptionDragsTheWindowThroughTheRectangleItsHandlerAnswers)
{
    // Each proposal is measured from the press and the starting rectangle, not from the previous
    // move. The second point lies 150 left and 40 down of the press, so 200 to 500 becomes 50 to
    // 350.
    Drag(QPoint(250, 110), {QPoint(280, 150), QPoint(100, 150)});

    ASSERT_EQ(window.proposedMoves.size(), 2u);
    EXPECT_EQ(window.proposedMoves[0], CRect(230, 140, 530, 440)) << "the start moved by the cursor";
    EXPECT_EQ(window.proposedMoves[1], CRect(50, 140, 350, 440));
    EXPECT_EQ(WindowRect(), CRect(50, 140, 350, 440)) << "left at 50 is not snapped";
    EXPECT_EQ(window.Count(WM_LBUTTONDOWN), 0u) << "the caption press is the drag's, not the client's";

    // The window now starts at (50, 140), so y 150 is still in its caption band. Moving 10 left
    // proposes left 40, below the limit of 50, and the handler answers 0 to 300.
    Drag(QPoint(100, 150), {QPoint(90, 150)});
    EXPECT_EQ(WindowRect(), CRect(0, 140, 300, 440)) << "the handler's snap to the edge is what the window takes";

    // After the release the mouse moves the window no more.
    Mouse(QEvent::MouseMove, QPoint(400, 400), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(WindowRect(), CRect(0, 140, 300, 440));
    EXPECT_EQ(window.proposedMoves.size(), 3u);
}

TEST_F(SizeMoveWindow, ASizingBorderSizesTheWindowWithinTheHandlersLimits)
{
    // The press is 3 pixels inside the corner, and that offset is kept: the moves of (40, 20) and
    // (-200, -20) are added to the corner at (500, 400), giving (540, 420) and (300, 380).
    Drag(QPoint(497, 397), {QPoint(537, 417), QPoint(297, 377)});

    ASSERT_EQ(window.proposedSizes.size(), 2u);
    EXPECT_EQ(window.proposedSizes[0], CRect(200, 100, 540, 420));
    EXPECT_EQ(window.proposedSizes[1], CRect(200, 100, 300, 380));
    EXPECT_EQ(window.sizingEdges, (std::vector<UINT>{WMSZ_BOTTOMRIGHT, WMSZ_BOTTOMRIGHT}));
    // The last proposal was 100 wide. The handler widened it to 150, while the bottom edge it
    // leaves alone follows the mouse.
    EXPECT_EQ(WindowRect(), CRect(200, 100, 350, 380)) << "never narrower than the handler allows";
    EXPECT_TRUE(window.proposedMoves.empty());
}

// A title strip inside the window that captures the mouse on a press and hands the press to its
// frame as a caption press, as the program's title bars do.
class TitleStrip final : public RecordingWnd
{
protected:
    void OnLButtonDown(UINT, CPoint point) override
    {
        SetCapture();
        // WM_NCLBUTTONDOWN carries a screen point, while the client press arrives in the strip's
        // own coordinates.
        ClientToScreen(&point);
        GetParent()->SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), MAKELPARAM(point.x, point.y));
    }
};

TEST_F(SizeMoveWindow, ACaptionPressHandedOverByAChildMovesTheFrameAndFreesTheMouseAfterwards)
{
    TitleStrip strip;
    // In the frame's client area the strip covers y 40 to 60, on screen 140 to 160. That is below
    // the frame's caption band, so the drag can start only from the hit the strip passes on, not
    // from the frame's hit test.
    ASSERT_TRUE(strip.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 40, 300, 60), &window, 7));
    MessagePump::ProcessPending();
    QWidget* stripWidget = strip.GetWidget();
    ASSERT_NE(stripWidget, nullptr);
    // The moves and the release go to the strip's widget as well, since that is where the button
    // went down; the frame has to follow them from there.
    const auto mouse = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(stripWidget->mapFromGlobal(global)), QPointF(global), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(stripWidget, &event);
    };
    mouse(QEvent::MouseButtonPress, QPoint(300, 150), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(340, 170), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(340, 170), Qt::LeftButton, Qt::NoButton);

    EXPECT_EQ(WindowRect(), CRect(240, 120, 540, 420));
    EXPECT_EQ(::GetCapture(), nullptr) << "the strip's capture went with the drag";
    EXPECT_GE(strip.Count(WM_CAPTURECHANGED), 1u);
}

// A window owned by another (a floating panel over the main window) is a top-level window of its
// own: its caption moves it and leaves the owner where it is.
TEST_F(SizeMoveWindow, AnOwnedWindowsCaptionMovesItNotItsOwner)
{
    DraggedWnd owned;
    ASSERT_TRUE(
        owned.CreateEx(0, nullptr, L"owned", WS_THICKFRAME | WS_VISIBLE, CRect(520, 100, 740, 300), &window, 0));
    // With the caption style removed, the band answered by OnNcHitTest is what makes the press at
    // y 110 a caption press.
    owned.ModifyStyle(WS_CAPTION, 0);
    MessagePump::ProcessPending();
    QWidget* ownedWidget = owned.GetWidget();
    ASSERT_NE(ownedWidget, nullptr);
    const auto mouse = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(ownedWidget->mapFromGlobal(global)), QPointF(global), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(ownedWidget, &event);
    };
    mouse(QEvent::MouseButtonPress, QPoint(600, 110), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(630, 150), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(630, 150), Qt::LeftButton, Qt::NoButton);

    CRect moved;
    owned.GetWindowRect(&moved);
    // Moved by (30, 40) from (520, 100, 740, 300). The left edge stays well above 50, so the
    // snapping handler has no part in the result.
    EXPECT_EQ(moved, CRect(550, 140, 770, 340));
    EXPECT_EQ(WindowRect(), CRect(200, 100, 500, 400)) << "the owner stays";
    EXPECT_TRUE(window.proposedMoves.empty());
}

TEST_F(SizeMoveWindow, AMaximisedWindowIsNeitherMovedNorSized)
{
    window.ShowWindow(SW_MAXIMIZE);
    MessagePump::ProcessPending();
    ASSERT_TRUE(window.IsZoomed());
    const CRect maximised = WindowRect();
    // Both presses land where the hit test still answers caption and corner, so it is the
    // maximised state that has to stop the drag. The empty lists show that no rectangle was even
    // proposed.
    Drag(QPoint(maximised.left + 50, maximised.top + 10), {QPoint(maximised.left + 150, maximised.top + 90)});
    Drag(QPoint(maximised.right - 2, maximised.bottom - 2), {QPoint(maximised.right - 102, maximised.bottom - 52)});
    EXPECT_EQ(WindowRect(), maximised);
    EXPECT_TRUE(window.proposedMoves.empty());
    EXPECT_TRUE(window.proposedSizes.empty());
}

TEST_F(SizeMoveWindow, TheClientAreaAndAPressWithoutTheButtonHeldStartNoDrag)
{
    // This point is below the caption band and away from the corner, so the hit is HTCLIENT and
    // the press arrives as an ordinary WM_LBUTTONDOWN.
    Drag(QPoint(300, 250), {QPoint(350, 300)});
    EXPECT_EQ(WindowRect(), CRect(200, 100, 500, 400));
    EXPECT_EQ(window.Count(WM_LBUTTONDOWN), 1u);

    // A caption press reported by message after the button came up (as a test or a late message
    // does) leaves the mouse free.
    window.SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), MAKELPARAM(250, 110));
    // No button is held during this move. A drag started by the message alone would carry the
    // window along with (10, 10) and swallow the WM_MOUSEMOVE counted below.
    Mouse(QEvent::MouseMove, QPoint(260, 120), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(WindowRect(), CRect(200, 100, 500, 400));
    EXPECT_TRUE(window.proposedMoves.empty());
    EXPECT_GE(window.Count(WM_MOUSEMOVE), 1u);
}

// A press on the caption or a border is a non-client press, as on Windows: the window hears of it as
// WM_NCLBUTTONDOWN or WM_NCRBUTTONDOWN with the hit and the screen point (a dialog activates itself
// there), never as a client press; a press in the client area stays a client press.
TEST_F(SizeMoveWindow, APressOnTheCaptionOrABorderIsANonClientPress)
{
    struct Case
    {
        const char* name;
        QPoint at;
        Qt::MouseButton button;
        UINT nonClient; // the non-client message expected, 0 for a client press
        // Compared with the message's wParam for non-client presses; the client rows are not
        // checked against it.
        LRESULT hit;
    };
    const Case cases[] = {
        {"left on the caption", QPoint(250, 110), Qt::LeftButton, WM_NCLBUTTONDOWN, HTCAPTION},
        {"left on the sizing corner", QPoint(497, 397), Qt::LeftButton, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT},
        {"right on the caption", QPoint(250, 110), Qt::RightButton, WM_NCRBUTTONDOWN, HTCAPTION},
        {"left in the client area", QPoint(300, 250), Qt::LeftButton, 0, HTCLIENT},
        {"right in the client area", QPoint(300, 250), Qt::RightButton, 0, HTCLIENT},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // The window is shared by the cases, so the record is emptied before each one to make the
        // counts below belong to a single press.
        window.received.clear();
        Mouse(QEvent::MouseButtonPress, item.at, item.button, item.button);
        Mouse(QEvent::MouseButtonRelease, item.at, item.button, Qt::NoButton);
        const UINT clientPress = item.button == Qt::LeftButton ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        if (item.nonClient == 0) {
            EXPECT_EQ(window.Count(clientPress), 1u);
            EXPECT_EQ(window.Count(WM_NCLBUTTONDOWN) + window.Count(WM_NCRBUTTONDOWN), 0u);
            continue;
        }
        const std::vector<pxr9::gui::test::Received> presses = window.Of(item.nonClient);
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_EQ(presses.front().wParam, static_cast<WPARAM>(item.hit));
        // The point must be the screen point of the press, not one relative to the window: (250,
        // 110) for the caption cases, although it is (50, 10) inside the window.
        EXPECT_EQ(presses.front().lParam, MAKELPARAM(item.at.x(), item.at.y()));
        EXPECT_EQ(window.Count(clientPress), 0u) << "the press is not the client's";
    }
    EXPECT_EQ(WindowRect(), CRect(200, 100, 500, 400)) << "presses without a move move nothing";
}

} // namespace
