/*
 * Drives the controls with mouse messages sent straight to their windows and checks what reaches a
 * recording parent. SendMessage runs the handlers at once, but the controls post their
 * notifications, so a test has to pump pending messages before it looks at `posted`. Each test
 * gets a fresh parent window from the fixture.
 */
#include "outside/plinthkit/SkinButton.h"
#include "outside/plinthkit/SkinCheckBox.h"
#include "outside/plinthkit/SkinEdit.h"

#include "platform/gui/MessagePump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records messages from WM_USER upward in order of arrival and stops them there; lower ones take
// the normal path, so window creation and painting still work.
class Parent : public CWnd
{
public:
    std::vector<std::pair<UINT, WPARAM>> posted;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER) {
            posted.emplace_back(message, wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class SkinControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a parent.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    }
    Parent parent;
};

TEST_F(SkinControlsTest, ButtonPostsItsMessageOnAClickOverIt)
{
    CSkinButton button;
    ASSERT_TRUE(button.Create(L"<", CRect(0, 0, 16, 24), &parent, 10001, WM_USER + 20));
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // x = 50 lies outside the 16 wide button, so this release is no click, and only the second
    // press and release may post.
    button.SendMessage(WM_LBUTTONUP, 0, At(50, 5));
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, At(5, 5));
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(parent.posted.size(), 1u);
    EXPECT_EQ(parent.posted[0], (std::pair<UINT, WPARAM>{WM_USER + 20, 10001}));
    button.EnableWindow(FALSE);
    // Sent directly, the press reaches the button even though it is disabled, and must still not
    // register.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(SkinControlsTest, CheckBoxFlipsOnAClickOverIt)
{
    CSkinCheckBox box;
    ASSERT_TRUE(box.Create(L"Do not show again", CRect(0, 0, 150, 20), &parent, 2001, WM_USER + 707, FALSE));
    box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    box.SendMessage(WM_LBUTTONUP, 0, At(5, 5));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_TRUE(box.m_bChecked);
    ASSERT_EQ(parent.posted.size(), 1u);
    EXPECT_EQ(parent.posted[0], (std::pair<UINT, WPARAM>{WM_USER + 707, 2001}));
    box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // Released outside the 150 wide box, the second press must leave the state as the first click
    // set it.
    box.SendMessage(WM_LBUTTONUP, 0, At(500, 5));
    EXPECT_TRUE(box.m_bChecked);
}

TEST_F(SkinControlsTest, EditKeepsItsText)
{
    CSkinEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(0, 0, 120, 22), &parent, 1076));
    edit.SetColors(RGB(0, 0, 0), RGB(255, 255, 255), RGB(80, 80, 80));
    // ES_PASSWORD affects only what is displayed, so the control's owner reads back the plain
    // text.
    edit.SetWindowText(L"secret");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"secret"));
}

} // namespace
