// The trading side's waiting window: 80 x 80, centred, playing img/loading.gif; Enter and Escape
// only hide it; a missing picture leaves it empty.

#include "orders/DlgWaiting.h"

#include "orders/tests/OrderEntryTestSupport.h"

#include "foundation/ColorManager.h"
#include "platform/gui/VirtualKeys.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pxr9::orders::testing {
namespace {

// Each test creates the window itself, since one of them has to remove the picture first.
class DlgWaiting : public OrderEntrySandbox
{
protected:
    void TearDown() override
    {
        // The theme test has already destroyed its window by now, so there may be nothing left to
        // close.
        if (waiting.GetSafeHwnd() != nullptr)
            waiting.DestroyWindow();
    }

    // Calls the pre-translation directly, because a key sent with SendMessage would bypass it.
    void PressKey(UINT key)
    {
        MSG message{};
        message.hwnd = waiting.GetSafeHwnd();
        message.message = WM_KEYDOWN;
        message.wParam = key;
        waiting.PreTranslateMessage(&message);
    }

    CDlgWaiting waiting;
};

// The second ShowCentred must neither move nor resize the window; both rectangles are taken to
// compare them.
TEST_F(DlgWaiting, ShowingTwiceLeavesOneCentredWindowThatPlaysTheAnimation)
{
    ASSERT_TRUE(waiting.CreateHidden(nullptr));
    EXPECT_FALSE(waiting.IsWindowVisible());
    waiting.ShowCentred();
    CRect first;
    waiting.GetWindowRect(&first);
    waiting.ShowCentred();
    CRect second;
    waiting.GetWindowRect(&second);
    EXPECT_TRUE(waiting.IsWindowVisible());
    EXPECT_EQ(CDlgWaiting::kSize, second.Size());
    EXPECT_EQ(first, second);
    // Fatal on failure, because the next lines take the rectangle of this window.
    ASSERT_NE(nullptr, waiting.Animation().GetWindow()) << "the animation was loaded";
    CRect animation;
    CWnd::FromHandle(waiting.Animation().GetWindow())->GetWindowRect(&animation);
    EXPECT_EQ(second.TopLeft(), animation.TopLeft());
    const int frame = waiting.Animation().GetCurrentFrame();
    // Half a second of test time, within which the animation has to reach another frame than the
    // one noted above.
    Advance(500);
    EXPECT_NE(frame, waiting.Animation().GetCurrentFrame()) << "the picture moves";
}

TEST_F(DlgWaiting, EnterAndEscapeOnlyHideIt)
{
    ASSERT_TRUE(waiting.CreateHidden(nullptr));
    // One window serves both keys, so the second round also shows that a hidden window can be
    // shown again.
    for (const UINT key : {VK_RETURN, VK_ESCAPE}) {
        waiting.ShowCentred();
        PressKey(key);
        EXPECT_FALSE(waiting.IsWindowVisible()) << key;
        EXPECT_NE(nullptr, waiting.GetSafeHwnd()) << "the window stays for the next wait";
    }
}

TEST_F(DlgWaiting, AMissingPictureLeavesTheWindowEmpty)
{
    // Has to happen before the window is created and shown; otherwise the animation could already
    // be loaded.
    std::filesystem::remove(sandbox.Path("img/loading.gif"));
    ASSERT_TRUE(waiting.CreateHidden(nullptr));
    waiting.ShowCentred();
    EXPECT_EQ(nullptr, waiting.Animation().GetWindow());
    const QImage picture = SavePicture(waiting, "waiting-missing-picture");
    ASSERT_FALSE(picture.isNull());
    // Counted against the corner pixel, so an empty window is one even colour whatever the theme
    // is.
    EXPECT_EQ(0, ContrastingPixels(picture, picture.rect(), QPoint(0, 0), 10));
}

TEST_F(DlgWaiting, TheAnimationShowsInBothThemes)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        UseLook(theme, 0);
        ASSERT_TRUE(waiting.CreateHidden(nullptr));
        waiting.ShowCentred();
        const QImage picture = SavePicture(waiting, theme == 1 ? "waiting-light" : "waiting-dark");
        ASSERT_FALSE(picture.isNull());
        EXPECT_GT(ContrastingPixels(picture, picture.rect(), QPoint(0, 0), 40), 50) << "the spinner's dots";
        // The next round creates the window anew under the other theme, so this one has to go
        // first.
        waiting.DestroyWindow();
    }
}

} // namespace
} // namespace pxr9::orders::testing
