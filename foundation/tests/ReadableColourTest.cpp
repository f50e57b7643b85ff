#include "foundation/ReadableColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using pxr9::foundation::ContrastRatio;
using pxr9::foundation::ReadableOn;

// The hue in degrees of a colour with some saturation.
double HueOf(COLORREF colour)
{
    const double r = GetRValue(colour);
    const double g = GetGValue(colour);
    const double b = GetBValue(colour);
    return std::fmod(std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b) * 180 / 3.14159265358979 + 360, 360);
}

TEST(ReadableColour, ContrastRatioMatchesTheKnownValues)
{
    EXPECT_NEAR(ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(RGB(255, 255, 255), RGB(0, 0, 0)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(RGB(119, 119, 119), RGB(255, 255, 255)), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(RGB(255, 0, 0), RGB(255, 255, 255)), 4.0, 0.01);
}

TEST(ReadableColour, TextThatIsReadableAlreadyIsKept)
{
    EXPECT_EQ(ReadableOn(RGB(255, 255, 255), RGB(0, 0, 0)), RGB(255, 255, 255));
    EXPECT_EQ(ReadableOn(RGB(255, 60, 60), RGB(0, 0, 0)), RGB(255, 60, 60));
}

TEST(ReadableColour, ShortTextKeepsItsHueAndReachesTheContrast)
{
    struct Case
    {
        COLORREF text;
        COLORREF fill;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), RGB(0, 97, 255)},      // a red price on the blue flash
        {RGB(0, 230, 0), RGB(0, 97, 255)},      // a green price on the blue flash
        {RGB(255, 50, 50), RGB(80, 80, 80)},    // red on the dark grey selection
        {RGB(0, 200, 0), RGB(255, 255, 255)},   // the light theme's rise green on white
        {RGB(255, 200, 0), RGB(255, 255, 255)}, // a yellow mark on white
        {RGB(40, 40, 40), RGB(0, 0, 0)},        // near black on black
    };
    for (const Case& each : cases) {
        const COLORREF readable = ReadableOn(each.text, each.fill);
        EXPECT_GE(ContrastRatio(readable, each.fill), 4.5) << std::hex << each.text << " on " << each.fill;
        if (GetRValue(each.text) != GetGValue(each.text) || GetGValue(each.text) != GetBValue(each.text)) {
            const double turn = std::abs(HueOf(readable) - HueOf(each.text));
            EXPECT_LT(std::min(turn, 360 - turn), 8.0) << std::hex << each.text << " on " << each.fill;
        }
    }
}

TEST(ReadableColour, TheMoveIsNoLargerThanTheContrastNeeds)
{
    // Red on white reaches 4.5:1 a little darker than pure red: far from black.
    const COLORREF red = ReadableOn(RGB(255, 0, 0), RGB(255, 255, 255));
    EXPECT_GE(ContrastRatio(red, RGB(255, 255, 255)), 4.5);
    EXPECT_LT(ContrastRatio(red, RGB(255, 255, 255)), 4.8);
    EXPECT_GT(GetRValue(red), 200);
}

TEST(ReadableColour, AFillNothingReachesGivesTheBetterOfWhiteAndBlack)
{
    const COLORREF grey = RGB(118, 118, 118);
    const COLORREF readable = ReadableOn(RGB(120, 120, 120), grey, 7.0);
    EXPECT_TRUE(readable == RGB(255, 255, 255) || readable == RGB(0, 0, 0));
    EXPECT_EQ(readable, ContrastRatio(RGB(255, 255, 255), grey) > ContrastRatio(RGB(0, 0, 0), grey) ? RGB(255, 255, 255)
                                                                                                    : RGB(0, 0, 0));
}

} // namespace
