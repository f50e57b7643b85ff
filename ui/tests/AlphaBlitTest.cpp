// AlphaBlitBitmap's ways of copying a picture: with a key colour left out, by the picture's own
// alpha, and plainly, keeping the corners at their size.

#include "ui/AlphaBlit.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

constexpr COLORREF kCanvas = RGB(0, 0, 255);
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kOpaque = RGB(0, 200, 0);

// A 4 x 4 picture: the left column is the key colour (opaque), the top-right pixel fully
// transparent, the bottom-right pixel half-transparent red (premultiplied), the rest opaque green.
CBitmap& Picture(CBitmap& bitmap)
{
    std::array<std::uint32_t, 16> pixels{};
    const auto bgra = [](int r, int g, int b, int a) {
        return static_cast<std::uint32_t>(b) | static_cast<std::uint32_t>(g) << 8 |
               static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(a) << 24;
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            pixels[static_cast<std::size_t>(y * 4 + x)] = x == 0 ? bgra(255, 0, 255, 255) : bgra(0, 200, 0, 255);
        }
    }
    pixels[3] = bgra(0, 0, 0, 0);      // top right
    pixels[15] = bgra(128, 0, 0, 128); // bottom right
    EXPECT_TRUE(bitmap.CreateBitmap(4, 4, 1, 32, pixels.data()));
    return bitmap;
}

class AlphaBlit : public ::testing::Test
{
protected:
    AlphaBlit()
    {
        dc.CreateCompatibleDC(nullptr);
        canvas.CreateCompatibleBitmap(&dc, 40, 40);
        dc.SelectObject(&canvas);
        dc.FillSolidRect(0, 0, 40, 40, kCanvas);
        Picture(picture);
    }

    // Draws the whole picture into (0, 0, 40, 40) with 1-pixel corners.
    void Draw(BOOL alpha, BOOL transparent)
    {
        const CRect destination(0, 0, 40, 40);
        const CRect source(0, 0, 4, 4);
        AlphaBlitBitmap(&dc, &picture, &destination, &source, alpha, 1, 1, transparent, kKey);
    }
    [[nodiscard]] COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }

    CDC dc;
    CBitmap canvas;
    CBitmap picture;
};

TEST_F(AlphaBlit, TheTransparentCopyLeavesTheKeyColourOut)
{
    Draw(FALSE, TRUE);
    EXPECT_EQ(At(0, 20), kCanvas) << "the key column (a 1-pixel edge) shows the canvas";
    EXPECT_EQ(At(20, 20), kOpaque);
    EXPECT_EQ(At(1, 20), kOpaque) << "the left edge keeps its 1-pixel width";
}

TEST_F(AlphaBlit, TheAlphaCopyBlendsEachPixelByItsAlpha)
{
    Draw(TRUE, FALSE);
    EXPECT_EQ(At(39, 0), kCanvas) << "the transparent corner shows the canvas, not black";
    EXPECT_EQ(At(20, 20), kOpaque) << "opaque pixels cover the canvas";
    EXPECT_EQ(At(0, 20), kKey) << "the key colour means nothing here";
    // Half-transparent red over the blue canvas: about half of each.
    const COLORREF blended = At(39, 39);
    EXPECT_NEAR(GetRValue(blended), 128, 3);
    EXPECT_EQ(GetGValue(blended), 0);
    EXPECT_NEAR(GetBValue(blended), 127, 3);
}

TEST_F(AlphaBlit, TheAlphaCopyOfAPictureWithTransparencyLeavesItsHolesOpen)
{
    // A picture that has an alpha channel of its own (as a PNG with transparency loads).
    CBitmap holed;
    ASSERT_TRUE(holed.CreateAlphaBitmap(&dc, 4, 4));
    CDC painter;
    painter.CreateCompatibleDC(&dc);
    CBitmap* previous = painter.SelectObject(&holed);
    painter.FillSolidRect(1, 1, 2, 2, kOpaque);
    painter.SelectObject(previous);
    const CRect destination(0, 0, 40, 40);
    const CRect source(0, 0, 4, 4);
    AlphaBlitBitmap(&dc, &holed, &destination, &source, TRUE, 1, 1, FALSE, kKey);
    EXPECT_EQ(At(0, 0), kCanvas);
    EXPECT_EQ(At(20, 20), kOpaque);
    EXPECT_EQ(At(39, 20), kCanvas);
}

TEST_F(AlphaBlit, ThePlainCopyIgnoresKeyAndAlpha)
{
    Draw(FALSE, FALSE);
    EXPECT_EQ(At(0, 20), kKey);
    EXPECT_EQ(At(20, 20), kOpaque);
    EXPECT_NE(At(39, 0), kCanvas) << "a transparent pixel is copied, not blended";
}

TEST_F(AlphaBlit, NothingIsDrawnWithoutADeviceContextOrAPicture)
{
    const CRect destination(0, 0, 40, 40);
    const CRect source(0, 0, 4, 4);
    CBitmap empty;
    AlphaBlitBitmap(nullptr, &picture, &destination, &source, TRUE, 1, 1, FALSE, kKey);
    AlphaBlitBitmap(&dc, &empty, &destination, &source, TRUE, 1, 1, FALSE, kKey);
    AlphaBlitBitmap(&dc, nullptr, &destination, &source, TRUE, 1, 1, FALSE, kKey);
    EXPECT_EQ(At(20, 20), kCanvas);
}

} // namespace
