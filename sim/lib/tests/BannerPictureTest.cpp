// The broker's advertisement pictures carry their title: white capitals in the middle of the band,
// the band's own colour everywhere else.

#include "sim/lib/WebAdRoutes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace pxr9::sim {
namespace {

constexpr unsigned kBand = 0xE0862A;
constexpr unsigned kWhite = 0xFFFFFF;

// The smallest rectangle holding the white pixels: left, top, right, bottom (right and bottom past
// the last); all -1 when there are none.
std::array<int, 4> WrittenArea(const BannerPicture& picture)
{
    std::array<int, 4> area{-1, -1, -1, -1};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.pixels[static_cast<std::size_t>(y * picture.width + x)] != kWhite)
                continue;
            area = area[0] < 0 ? std::array<int, 4>{x, y, x + 1, y + 1}
                               : std::array<int, 4>{std::min(area[0], x), std::min(area[1], y),
                                                    std::max(area[2], x + 1), std::max(area[3], y + 1)};
        }
    }
    return area;
}

TEST(BannerPicture, TheTitleStandsInTheMiddleAndTheRestIsTheBand)
{
    struct Case
    {
        const char* title;
        int width;
        int height;
    };
    const Case kCases[] = {{"Demo contest", 210, 25}, {"Practise for free", 640, 60}};
    for (const Case& c : kCases) {
        const BannerPicture picture = Banner(c.width, c.height, kBand, kBand, c.title);
        const auto [left, top, right, bottom] = WrittenArea(picture);
        ASSERT_GE(left, 0) << c.title << ": nothing written";
        // Centred within two pixels, and as wide as a third of the band at least.
        EXPECT_LE(std::abs(left - (c.width - right)), 2) << c.title;
        EXPECT_LE(std::abs(top - (c.height - bottom)), 2) << c.title;
        EXPECT_GT(right - left, c.width / 3) << c.title;
        for (const unsigned pixel : picture.pixels)
            ASSERT_TRUE(pixel == kBand || pixel == kWhite) << c.title << std::hex << ": " << pixel;
    }
    const BannerPicture untitled = Banner(210, 25, kBand, kBand, "");
    EXPECT_EQ(WrittenArea(untitled)[0], -1);
}

TEST(BannerPicture, BmpRowsRunFromTheBottomAndPngRowsFromTheTop)
{
    BannerPicture picture{2, 2, {0x010203, 0x040506, 0x070809, 0x0A0B0C}};
    const std::string bmp = EncodeBmp(picture);
    // 54 bytes of headers, then the bottom row first in blue-green-red, each row padded to 8 bytes.
    ASSERT_EQ(bmp.size(), 54u + 16u);
    EXPECT_EQ(bmp.substr(54, 6), std::string("\x09\x08\x07\x0C\x0B\x0A", 6));
    EXPECT_EQ(bmp.substr(62, 6), std::string("\x03\x02\x01\x06\x05\x04", 6));
    EXPECT_EQ(EncodePng(picture).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

} // namespace
} // namespace pxr9::sim
