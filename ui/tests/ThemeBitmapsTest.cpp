// The pictures the colour themes keep loaded are all there, each theme's entry of a group is its
// own picture, and the light pictures windows ask for by name have the sizes their users cut.

#include "ui/ThemeBitmaps.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using pxr9::ui::ThemeBitmaps;

TEST(ThemeBitmaps, EveryGroupAndSinglePictureIsLoaded)
{
    ThemeBitmaps& bitmaps = ThemeBitmaps::Instance();
    for (int group = 0; group < ThemeBitmaps::kGroupCount; ++group) {
        for (const int theme : {0, 1}) {
            const CBitmap* picture = bitmaps.GetGroupBitmap(group, theme);
            ASSERT_NE(picture, nullptr);
            EXPECT_NE(picture->GetSafeHandle(), nullptr) << "group " << group << " theme " << theme;
        }
    }
    for (int index = 0; index < ThemeBitmaps::kSingleCount; ++index)
        EXPECT_NE(bitmaps.GetSingleBitmap(index)->GetSafeHandle(), nullptr)
            << "single " << ThemeBitmaps::kSingleIds[index];
    EXPECT_EQ(bitmaps.GetGroupBitmap(ThemeBitmaps::kGroupCount, 0), nullptr);
    EXPECT_EQ(bitmaps.GetSingleBitmap(-1), nullptr);
}

TEST(ThemeBitmaps, TheThemesPicturesAreTheOnesTheirUsersCut)
{
    ThemeBitmaps& bitmaps = ThemeBitmaps::Instance();
    // The status-bar background (2 x 46, stretched) differs between the themes.
    CBitmap* dark = bitmaps.GetGroupBitmap(ThemeBitmaps::kStatusBarGroup, 0);
    CBitmap* light = bitmaps.GetGroupBitmap(ThemeBitmaps::kStatusBarGroup, 1);
    EXPECT_EQ(dark->GetSize(), CSize(2, 46));
    EXPECT_EQ(light->GetSize(), CSize(2, 46));
    const auto topBlue = [](CBitmap* picture) {
        std::array<std::uint8_t, 2 * 46 * 4> bits{};
        picture->GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
        return static_cast<int>(bits[0]); // BGRA: the blue of the top-left pixel
    };
    EXPECT_GT(topBlue(light), topBlue(dark) + 100) << "the light theme's bar is the light one";
    EXPECT_EQ(bitmaps.GetGroupBitmap(ThemeBitmaps::kToolbarPressedGroup, 1)->GetSize(), CSize(97, 42));
    EXPECT_EQ(bitmaps.GetSingleBitmap(ThemeBitmaps::kLightButtonBackground)->GetSize(), CSize(72, 88));
    EXPECT_EQ(bitmaps.GetSingleBitmap(ThemeBitmaps::kLightCheckImages)->GetSize(), CSize(28, 14));
    for (int entry = 0; entry < 8; ++entry)
        EXPECT_FALSE(bitmaps.GetSingleBitmap(ThemeBitmaps::kFirstTradeButton + entry)->GetSize() == CSize(0, 0));
}

} // namespace
