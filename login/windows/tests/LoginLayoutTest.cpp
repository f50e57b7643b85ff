// The login window's layout table and hit testing.

#include "login/windows/LoginLayout.h"

#include <gtest/gtest.h>

namespace pxr9::login::windows {
namespace {

// Lays out a window of 654 by 400 and checks which region a point falls in. Each table row pairs a
// point with the region expected there, and one test body runs per row on a fresh layout. Both
// tests call Layout before they ask for a hit or a rectangle.
struct HitCase
{
    const char* name;
    CPoint point;
    int region;
};

class LayoutHits : public ::testing::TestWithParam<HitCase>
{};

TEST_P(LayoutHits, FindTheFirstRegionInTableOrder)
{
    LoginLayout layout;
    layout.Layout(654, 400);
    EXPECT_EQ(GetParam().region, layout.HitTest(GetParam().point));
}

// The points at x 101 and 102 on y 340 pin the status line's left edge: 102 is its first column.
// Row names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    LoginLayout, LayoutHits,
    ::testing::Values(HitCase{"Minimize", CPoint(600, 20), LoginLayout::kMinimize},
                      HitCase{"Close", CPoint(640, 20), LoginLayout::kClose},
                      HitCase{"LanguageButtonLeftOfMinimize", CPoint(520, 25), LoginLayout::kLanguage},
                      HitCase{"LoginButton", CPoint(300, 300), LoginLayout::kLoginButton},
                      HitCase{"StatusLineIsCentred", CPoint(102, 340), LoginLayout::kStatus},
                      HitCase{"LeftOfTheStatusLine", CPoint(101, 340), LoginLayout::kNone},
                      HitCase{"CornerSwitchFollowsTheSize", CPoint(640, 390), LoginLayout::kPanelSwitch},
                      HitCase{"QrPictureBeforeItsOverlay", CPoint(300, 200), LoginLayout::kQrPicture},
                      HitCase{"Banner", CPoint(20, 70), LoginLayout::kBanner},
                      HitCase{"Nothing", CPoint(5, 5), LoginLayout::kNone}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST(LoginLayout, RightAndBottomEdgesBelongToTheNextRegion)
{
    LoginLayout layout;
    layout.Layout(654, 400);
    const CRect button = layout.Rect(LoginLayout::kLoginButton);
    // The last pixel inside is one short of right and bottom.
    EXPECT_EQ(LoginLayout::kLoginButton, layout.HitTest(CPoint(button.right - 1, button.bottom - 1)));
    EXPECT_NE(LoginLayout::kLoginButton, layout.HitTest(CPoint(button.right, button.bottom)));
}

} // namespace
} // namespace pxr9::login::windows
