// The program's own artwork as the windows load it: colour-keyed pictures hold no blend of the key
// (which would show as a coloured fringe once the key is left out), and the chosen state of a
// picture choice is framed by a single line.

#include "platform/core/Paths.h"
#include "platform/gui/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

std::vector<COLORREF> PixelsOf(const CBitmap& picture)
{
    BITMAP info{};
    picture.GetBitmap(&info);
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(info.bmWidth * info.bmHeight * 4));
    picture.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    std::vector<COLORREF> pixels;
    for (std::size_t at = 0; at + 3 < bits.size(); at += 4) {
        pixels.push_back(RGB(bits[at + 2], bits[at + 1], bits[at]));
    }
    return pixels;
}

// A mix of the key with a shape: red and blue both well above green and close to each other.
bool BlendsTheKey(COLORREF colour)
{
    const int red = GetRValue(colour);
    const int green = GetGValue(colour);
    const int blue = GetBValue(colour);
    return colour != kKey && red > green + 60 && blue > green + 60 && std::abs(red - blue) < 60;
}

TEST(Artwork, ColourKeyedPicturesHaveHardEdgesAgainstTheKey)
{
    for (const UINT id : {266u, 51006u, 51007u}) {
        CBitmap picture;
        ASSERT_TRUE(picture.LoadBitmap(id)) << id;
        int keyed = 0;
        int fringe = 0;
        for (const COLORREF colour : PixelsOf(picture)) {
            keyed += colour == kKey ? 1 : 0;
            fringe += BlendsTheKey(colour) ? 1 : 0;
        }
        EXPECT_GT(keyed, 0) << id << " is drawn on the key";
        EXPECT_EQ(fringe, 0) << id;
    }
}

TEST(Artwork, TheChosenPictureChoiceIsFramedByASingleLine)
{
    for (const wchar_t* theme : {L"black", L"white"}) {
        CBitmap picture;
        ASSERT_TRUE(picture.LoadFromFile(GetAppDir() + L"img/" + theme + L"/choice_states.png"));
        BITMAP info{};
        picture.GetBitmap(&info);
        const std::vector<COLORREF> pixels = PixelsOf(picture);
        // The second of four stacked states is the chosen one; look at its left edge, half-way down.
        const int stateHeight = info.bmHeight / 4;
        const int row = stateHeight + stateHeight / 2;
        const COLORREF edge = pixels[static_cast<std::size_t>(row * info.bmWidth)];
        const COLORREF inside = pixels[static_cast<std::size_t>(row * info.bmWidth + 1)];
        EXPECT_NE(edge, inside) << "one line, then the face";
        EXPECT_EQ(inside, pixels[static_cast<std::size_t>(row * info.bmWidth + 2)]);
    }
}

} // namespace
