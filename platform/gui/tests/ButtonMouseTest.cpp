/*
 * Sends synthetic Qt mouse events to a small button and checks when ButtonMouse reports a click, a
 * release elsewhere or an entry. An event sent to the button's widget reaches the window's message
 * handlers, which pass it to the ButtonMouse and count its answers. The tests then compare those
 * counts with the pressed and hover flags and with the capture and focus, which are shared by all
 * windows. A gesture starts with a move onto the button, then a press, any drags and a release.
 */
#include "platform/gui/ButtonMouse.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pxr9::gui::ButtonMouse;
using pxr9::gui::MessagePump;
using pxr9::gui::test::SendMouse;

// A button that hands its mouse messages to a ButtonMouse and counts what it reports.
class TrackedButton : public CWnd
{
public:
    explicit TrackedButton(ButtonMouse::Options options) : mouse(*this, options) {}

    ButtonMouse mouse;
    int clicks = 0;
    int releasesAway = 0;
    int entries = 0;

protected:
    void OnLButtonDown(UINT, CPoint) override { mouse.OnLButtonDown(); }
    void OnLButtonUp(UINT, CPoint point) override
    {
        // kNone is counted nowhere, so a test that expects 0 clicks and 0 releases away is
        // checking that the release was reported as not belonging to the button.
        switch (mouse.OnLButtonUp(point)) {
        case ButtonMouse::Release::kClick:
            ++clicks;
            break;
        case ButtonMouse::Release::kOutside:
            ++releasesAway;
            break;
        case ButtonMouse::Release::kNone:
            break;
        }
    }
    void OnMouseMove(UINT, CPoint point) override
    {
        // True means that this move began a hover. Further moves inside give false, so two moves
        // in a row leave entries at 1.
        if (mouse.OnMouseMove(point)) {
            ++entries;
        }
    }
    void OnMouseLeave() override { mouse.OnMouseLeave(); }
};

// A shown top-level window holding one 60 x 30 button at its top left corner.
struct ButtonOnWindow
{
    CWnd parent;
    // Declared after the parent, so it is destroyed first, while its parent window object still
    // exists.
    TrackedButton button;

    explicit ButtonOnWindow(ButtonMouse::Options options) : button(options)
    {
        // The popup is 200 x 100 and the button sits at its client origin, so a point has the same
        // coordinates in both.
        parent.CreateEx(0, nullptr, L"buttons", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 200), nullptr, 0);
        button.Create(nullptr, L"OK", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 30), &parent, 1);
        // Messages left over from creating and showing the windows are handled here, before the
        // first gesture begins.
        MessagePump::ProcessPending();
    }

    QWidget* Widget() { return button.GetWidget(); }
    // Move and Drag differ only in the last argument, the buttons held during the event. A release
    // names the left button as its cause but no longer lists it as held.
    void Move(QPoint at) { SendMouse(Widget(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void Press(QPoint at) { SendMouse(Widget(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void Drag(QPoint at) { SendMouse(Widget(), QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint at) { SendMouse(Widget(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
};

// The button covers x 0 to 59 and y 0 to 29. The first point lies in it; the second is past its
// right edge but still over the 200 wide parent.
const QPoint kInside(20, 10);
const QPoint kOutside(120, 10);

// One press with its path and the counts expected afterwards. The release point also decides the
// final hover: it is expected only when that point is kInside.
struct GestureCase
{
    std::string name;
    ButtonMouse::Options options;
    std::vector<QPoint> dragPath; // moves with the button held, between press and release
    QPoint releaseAt;
    int clicks;
    int releasesAway;
};

class ButtonMouseGestures : public testing::TestWithParam<GestureCase>
{};

TEST_P(ButtonMouseGestures, AReleaseClicksOnlyWhereThePressStillHolds)
{
    const GestureCase& gesture = GetParam();
    ButtonOnWindow window(gesture.options);
    window.Move(kInside);
    window.Press(kInside);
    EXPECT_TRUE(window.button.mouse.IsPressed());
    // Capture is what brings moves and the release to a button once the pointer has left its area.
    EXPECT_EQ(CWnd::GetCapture(), &window.button);
    for (QPoint at : gesture.dragPath) {
        window.Drag(at);
    }
    window.Release(gesture.releaseAt);

    EXPECT_EQ(window.button.clicks, gesture.clicks);
    EXPECT_EQ(window.button.releasesAway, gesture.releasesAway);
    EXPECT_FALSE(window.button.mouse.IsPressed());
    // Hover is independent of the press: in the cancelled case the pointer is back at kInside, so
    // hover is true although the press is gone and no click is counted.
    EXPECT_EQ(window.button.mouse.IsHover(), gesture.releaseAt == kInside);
    // However the press ended, the button no longer holds the mouse.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

// Empty braces mean default options or no drag. With defaults, dragging to x 120 and back to x 20
// still clicks, giving 1 and 0; with exitCancelsPress the same path gives 0 and 0. The lambda
// turns each name into part of the test's name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ButtonMouseGestures,
    testing::Values(GestureCase{"ReleasedOver", {}, {}, kInside, 1, 0},
                    GestureCase{"ReleasedAway", {}, {kOutside}, kOutside, 0, 1},
                    GestureCase{"DraggedOutAndBack", {}, {kOutside, kInside}, kInside, 1, 0},
                    // Leaving ends the press at once: the capture goes, and the release is not the button's.
                    GestureCase{
                        "DraggedOutAndBackCancelled", {.exitCancelsPress = true}, {kOutside, kInside}, kInside, 0, 0}),
    [](const testing::TestParamInfo<GestureCase>& info) { return info.param.name; });

TEST(ButtonMouse, HoverIsEnteredOnceAndLeftOnce)
{
    ButtonOnWindow window({});
    window.Move(kInside);
    window.Move(QPoint(30, 12));
    EXPECT_TRUE(window.button.mouse.IsHover());
    EXPECT_EQ(window.button.entries, 1);

    // The leave message is sent directly, with no real pointer involved. The next move inside then
    // counts as a new entry, taking the count from 1 to 2.
    window.button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(window.button.mouse.IsHover());
    window.Move(kInside);
    EXPECT_EQ(window.button.entries, 2);
}

TEST(ButtonMouse, ADisabledButtonTakesNoPressAndShowsHoverOnlyWhereAllowed)
{
    for (const bool hoverNeedsEnabled : {false, true}) {
        SCOPED_TRACE(hoverNeedsEnabled ? "hover needs enabled" : "hover while disabled");
        ButtonOnWindow window({.hoverNeedsEnabled = hoverNeedsEnabled});
        // Disabled before the first move, so the hover cannot be left over from a time when the
        // button was enabled.
        window.button.EnableWindow(FALSE);
        window.Move(kInside);
        EXPECT_EQ(window.button.mouse.IsHover(), !hoverNeedsEnabled);
        window.Press(kInside);
        window.Release(kInside);
        EXPECT_EQ(window.button.clicks, 0);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

// The release is at kInside, yet it is expected as a release away: kOutside also covers a button
// that can no longer be clicked. The capture must still go, or other windows would get no mouse
// messages.
TEST(ButtonMouse, AButtonDisabledWhilePressedLetsTheMouseGoWithoutAClick)
{
    ButtonOnWindow window({});
    window.Move(kInside);
    window.Press(kInside);
    window.button.EnableWindow(FALSE);
    window.Release(kInside);
    EXPECT_EQ(window.button.clicks, 0);
    EXPECT_EQ(window.button.releasesAway, 1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST(ButtonMouse, APressTakesTheFocusOnlyWhenAsked)
{
    for (const bool focusOnPress : {false, true}) {
        SCOPED_TRACE(focusOnPress ? "focus on press" : "no focus");
        ButtonOnWindow window({.focusOnPress = focusOnPress});
        // The parent gets the focus first, so if the button has it afterwards, the press gave it.
        window.parent.SetFocus();
        window.Move(kInside);
        window.Press(kInside);
        EXPECT_EQ(CWnd::GetFocus() == &window.button, focusOnPress);
        window.Release(kInside);
    }
}

// Reset drops the hover as well, although the pointer has not moved. The release that follows
// finds no press and so adds to neither count.
TEST(ButtonMouse, ResetForgetsThePressAndReleasesTheMouse)
{
    ButtonOnWindow window({});
    window.Move(kInside);
    window.Press(kInside);
    window.button.mouse.Reset();
    EXPECT_FALSE(window.button.mouse.IsPressed());
    EXPECT_FALSE(window.button.mouse.IsHover());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    window.Release(kInside);
    EXPECT_EQ(window.button.clicks, 0);
    EXPECT_EQ(window.button.releasesAway, 0);
}

} // namespace
