// The tool tips of the toolkit's controls: each control relays its input to its tip, which shows
// once the mouse has rested for the control's delay and wraps its lines at 200 pixels.

#include "ui/skinned/ButtonEx.h"
#include "ui/PngButton2.h"
#include "ui/PngButtonEx.h"
#include "ui/skinned/SkinButtonEx.h"
#include "ui/VirtualScreen.h"

#include "platform/core/Clock.h"
#include "platform/gui/ToolTipCtrl.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using pxr9::ui::testing::FrameAndFolderTest;
using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::Pump;

// Long enough in milliseconds to test the moment just before the tip is due, 299, apart from the
// moment it is due, 300.
constexpr int kDelay = 300;
const CRect kControlRect(10, 10, 90, 40);
const wchar_t* const kLongText =
    L"Closes every open position of the account at the market price, one order per position, "
    L"and reports each result in the trade messages";

// A control made with its tool tip: the window and its tip control.
struct TippedControl
{
    // Owns the control. The function below captures a raw pointer to the same object, so it may be
    // called only while this pointer is held.
    std::shared_ptr<CWnd> window;
    std::function<CToolTipCtrl*()> tip;
};

struct ControlCase
{
    const char* name;
    // Builds the control inside the given parent, which must already have a window.
    std::function<TippedControl(CWnd& parent)> make;
};

// Works for each button class that has SetToolTipText and GetToolTipCtrl, so the classes need no
// common base for them. The button must be created before it comes here, as its tip needs a
// window.
template <typename Button>
TippedControl MakeButton(std::shared_ptr<Button> button)
{
    EXPECT_TRUE(button->SetToolTipText(kLongText, kDelay));
    Button* raw = button.get();
    return {button, [raw] { return raw->GetToolTipCtrl(); }};
}

const ControlCase kControls[] = {
    {"VirtualScreen",
     [](CWnd& parent) {
         auto host = std::make_shared<CVirtualScreen>();
         EXPECT_TRUE(host->CreateHost(kControlRect, &parent, 7));
         EXPECT_TRUE(host->InitToolTip(kLongText, kDelay));
         CVirtualScreen* raw = host.get();
         return TippedControl{host, [raw] { return raw->GetToolTipCtrl(); }};
     }},
    {"PngButtonEx",
     [](CWnd& parent) {
         auto button = std::make_shared<CPngButtonEx>();
         EXPECT_TRUE(button->Create(L"", kControlRect, &parent, 40, WM_USER + 77));
         return MakeButton(button);
     }},
    {"ButtonEx",
     [](CWnd& parent) {
         auto button = std::make_shared<CButtonEx>();
         EXPECT_TRUE(button->Create(L"Close", kControlRect, &parent, 41));
         return MakeButton(button);
     }},
    {"SkinButtonEx",
     [](CWnd& parent) {
         auto button = std::make_shared<CSkinButtonEx>();
         EXPECT_TRUE(button->Create(L"Close", kControlRect, &parent));
         return MakeButton(button);
     }},
    {"PngButton2",
     [](CWnd& parent) {
         auto button = std::make_shared<CPngButton2>();
         EXPECT_TRUE(button->Create(L"Close", kControlRect, &parent, 42));
         return MakeButton(button);
     }},
};

class ControlToolTips : public FrameAndFolderTest, public ::testing::WithParamInterface<ControlCase>
{
protected:
    ControlToolTips() : FrameAndFolderTest(CRect(0, 0, 400, 300)) {}

    // What the message loop does with a mouse move over the control: its PreTranslateMessage sees it.
    static void MoveOver(CWnd& window, CPoint client)
    {
        POINT screen = client;
        window.ClientToScreen(&screen);
        // The two positions differ in kind: lParam carries client coordinates, the last field the
        // same point on the screen.
        MSG msg{window.m_hWnd, WM_MOUSEMOVE, 0, MouseMessage(client.x, client.y), 0, screen};
        window.PreTranslateMessage(&msg);
        // SendMessage goes straight to the window procedure and skips PreTranslateMessage, which
        // is why that is called by hand above.
        window.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(client.x, client.y));
    }
    // Advancing the clock makes timers due, and pumping then lets them run; without the pump the
    // tip could not react.
    void Wait(int milliseconds)
    {
        clock.Advance(milliseconds);
        Pump();
    }

    pxr9::core::ManualClock clock;
};

TEST_P(ControlToolTips, TheTipShowsAfterTheControlsDelayAndWrapsAt200Pixels)
{
    const TippedControl control = GetParam().make(frame);
    CToolTipCtrl* tip = control.tip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetMaxTipWidth(), 200);
    EXPECT_EQ(tip->GetDelayTime(TTDT_INITIAL), kDelay);

    MoveOver(*control.window, CPoint(5, 5));
    // 299 of the 300 milliseconds have passed here, and the next Wait(1) completes them.
    Wait(kDelay - 1);
    EXPECT_FALSE(tip->IsWindowVisible()) << "shown before the delay";
    Wait(1);
    ASSERT_TRUE(tip->IsWindowVisible()) << "the relayed move never reached the tip";
    CRect shown;
    tip->GetWindowRect(&shown);
    // The limit of 200 applies to the text, so the window may be up to 216 wide.
    EXPECT_LE(shown.Width(), 200 + 16) << "the long text was not wrapped";
    EXPECT_GT(shown.Height(), 2 * 12) << "the long text should take several lines";
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlToolTips, ::testing::ValuesIn(kControls),
                         [](const ::testing::TestParamInfo<ControlCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits or underscores.
                             return std::string(info.param.name);
                         });

} // namespace
