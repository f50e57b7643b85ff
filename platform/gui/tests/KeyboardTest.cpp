/*
 * Sends Qt key and mouse events to a window's widget and checks what arrives as window messages,
 * what GetKeyState answers meanwhile, and what an application-wide hook sees before the window.
 * Key state and hook outlive a single test, so the tests pair each press with a release and take
 * the hook out again before they end.
 */
#include "platform/gui/Keyboard.h"

#include "platform/gui/AppPreTranslate.h"
#include "platform/gui/ComboBox.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

using pxr9::gui::test::SendKey;
using pxr9::gui::test::SendMouse;

// Records what GetKeyState answered while each key and button message was handled.
class KeyStateWnd : public CWnd
{
public:
    struct Seen
    {
        UINT key;
        bool shift;
        bool control;
    };
    // One entry for each key-down message the window handled; releases add nothing.
    std::vector<Seen> keys;
    // Both flags start as the opposite of what the test expects, so a button message that never
    // arrives fails the test too.
    bool leftDuringDown = false;
    bool leftDuringUp = true;

protected:
    void OnKeyDown(UINT nChar, UINT, UINT) override
    {
        // GetKeyState sets the high bit of a signed 16-bit value while a key is down, so "down"
        // reads as negative. The state is taken inside the handler because it may have changed by
        // the time the test looks.
        keys.push_back({nChar, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0});
    }
    void OnLButtonDown(UINT, CPoint) override { leftDuringDown = GetKeyState(VK_LBUTTON) < 0; }
    void OnLButtonUp(UINT, CPoint) override { leftDuringUp = GetKeyState(VK_LBUTTON) < 0; }
};

struct KeyboardTest : ::testing::Test
{
    KeyStateWnd window;
    void SetUp() override
    {
        window.CreateEx(0, nullptr, L"keys", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
        // Lets the messages caused by creating the window run out before a test sends its own
        // input.
        pxr9::gui::MessagePump::ProcessPending();
    }
};

TEST_F(KeyboardTest, ModifiersHeldDuringAKeyShowInGetKeyState)
{
    SendKey(window.GetWidget(), QEvent::KeyPress, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    SendKey(window.GetWidget(), QEvent::KeyRelease, Qt::Key_A, QString(), Qt::ShiftModifier);
    // Ctrl+B carries the control character 2 as its text, as a real keyboard event does.
    SendKey(window.GetWidget(), QEvent::KeyPress, Qt::Key_B, QStringLiteral("\x02"), Qt::ControlModifier);
    SendKey(window.GetWidget(), QEvent::KeyRelease, Qt::Key_B, QString(), Qt::ControlModifier);
    SendKey(window.GetWidget(), QEvent::KeyPress, Qt::Key_C, QStringLiteral("c"));
    SendKey(window.GetWidget(), QEvent::KeyRelease, Qt::Key_C);
    ASSERT_EQ(window.keys.size(), 3u);
    EXPECT_EQ(window.keys[0].key, static_cast<UINT>('A'));
    EXPECT_TRUE(window.keys[0].shift);
    EXPECT_FALSE(window.keys[0].control);
    EXPECT_FALSE(window.keys[1].shift);
    EXPECT_TRUE(window.keys[1].control);
    EXPECT_FALSE(window.keys[2].shift) << "the modifiers were let go";
    EXPECT_FALSE(window.keys[2].control);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(KeyboardTest, AKeyIsDownFromItsPressToItsRelease)
{
    SendKey(window.GetWidget(), QEvent::KeyPress, Qt::Key_F5);
    // The 16-bit result is sign-extended to int, so it is masked before it is compared with
    // 0x8000.
    EXPECT_EQ(GetAsyncKeyState(VK_F5) & 0x8000, 0x8000);
    EXPECT_LT(GetKeyState(VK_F5), 0);
    SendKey(window.GetWidget(), QEvent::KeyRelease, Qt::Key_F5);
    // The whole value is compared here, so the low bit must be clear as well as the high one.
    EXPECT_EQ(GetAsyncKeyState(VK_F5), 0);
    EXPECT_GE(GetKeyState(VK_F5), 0);
}

TEST_F(KeyboardTest, CapsLockTogglesWithEachPress)
{
    // The low bit is the toggle state. Its starting value is not assumed: the first press must
    // invert it and the second bring it back.
    const bool before = (GetKeyState(VK_CAPITAL) & 1) != 0;
    SendKey(window.GetWidget(), QEvent::KeyPress, Qt::Key_CapsLock);
    SendKey(window.GetWidget(), QEvent::KeyRelease, Qt::Key_CapsLock);
    EXPECT_EQ((GetKeyState(VK_CAPITAL) & 1) != 0, !before);
    SendKey(window.GetWidget(), QEvent::KeyPress, Qt::Key_CapsLock);
    SendKey(window.GetWidget(), QEvent::KeyRelease, Qt::Key_CapsLock);
    EXPECT_EQ((GetKeyState(VK_CAPITAL) & 1) != 0, before);
}

TEST_F(KeyboardTest, TheLeftButtonIsDownWhileItsDownMessageIsHandled)
{
    SendMouse(window.GetWidget(), QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    // Qt's button state on a release no longer contains the released button, hence NoButton here
    // and LeftButton on the press.
    SendMouse(window.GetWidget(), QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(window.leftDuringDown);
    EXPECT_FALSE(window.leftDuringUp);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

} // namespace

TEST_F(KeyboardTest, TheApplicationHookSeesKeysFirstAndCanDropThem)
{
    std::vector<UINT> seen;
    pxr9::gui::SetApplicationPreTranslate([&seen](MSG& msg) {
        // Returning false passes the message on, so releases go through unrecorded.
        if (msg.message != WM_KEYDOWN)
            return false;
        seen.push_back(static_cast<UINT>(msg.wParam));
        return msg.wParam == VK_F10; // dropped: the window never sees it
    });
    SendKey(window.GetWidget(), QEvent::KeyPress, Qt::Key_F10);
    SendKey(window.GetWidget(), QEvent::KeyRelease, Qt::Key_F10);
    SendKey(window.GetWidget(), QEvent::KeyPress, Qt::Key_F9);
    SendKey(window.GetWidget(), QEvent::KeyRelease, Qt::Key_F9);
    // The hook holds a reference to the local vector, so it has to go before the test returns; the
    // F8 press after it also shows that removal takes effect.
    pxr9::gui::SetApplicationPreTranslate({});
    SendKey(window.GetWidget(), QEvent::KeyPress, Qt::Key_F8);
    SendKey(window.GetWidget(), QEvent::KeyRelease, Qt::Key_F8);
    EXPECT_EQ(seen, (std::vector<UINT>{VK_F10, VK_F9})) << "the removed hook sees nothing more";
    // F10 was seen but dropped, so the window has F9 and F8 alone.
    ASSERT_EQ(window.keys.size(), 2u);
    EXPECT_EQ(window.keys[0].key, static_cast<UINT>(VK_F9));
    EXPECT_EQ(window.keys[1].key, static_cast<UINT>(VK_F8));
}

// A key pressed in a control is one key message, as the keyboard gives it to the window with the
// focus: the application's hook sees it once, the control handles the keys it takes (a list's
// Down moves its selection), and a key the control leaves does not reach the window around it a
// second time.
TEST_F(KeyboardTest, AKeyPressedInAControlIsOneMessageForTheControlOnly)
{
    CComboBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 150, 30), &window, 1));
    list.AddString(L"first");
    list.AddString(L"second");
    // Starts on the first of two entries, so that Down has somewhere to go: 0 becomes 1.
    list.SetCurSel(0);
    std::vector<std::pair<UINT, HWND>> seen;
    pxr9::gui::SetApplicationPreTranslate([&seen](MSG& msg) {
        if (msg.message == WM_KEYDOWN)
            seen.emplace_back(static_cast<UINT>(msg.wParam), msg.hwnd);
        return false;
    });
    // F11 stands for a key the list leaves alone, Down for one it handles.
    for (const Qt::Key key : {Qt::Key_F11, Qt::Key_Down}) {
        SendKey(list.GetWidget(), QEvent::KeyPress, key);
        SendKey(list.GetWidget(), QEvent::KeyRelease, key);
    }
    pxr9::gui::SetApplicationPreTranslate({});
    // The handle is compared too: a message addressed to the surrounding window would fail even if
    // its key were right.
    const std::vector<std::pair<UINT, HWND>> expected{{VK_F11, list.GetSafeHwnd()}, {VK_DOWN, list.GetSafeHwnd()}};
    EXPECT_EQ(seen, expected) << "each press once, for the control";
    // The surrounding window records the key-downs it handles, so F11 passed up from the list
    // would show here.
    EXPECT_TRUE(window.keys.empty()) << "the window around the control got its keys";
    EXPECT_EQ(1, list.GetCurSel()) << "the list did not take its key";
}
