// Anti-aliased lines blended into a picture: the exact line shares its colour between the two
// pixels beside it, by their distance from it.

#include "ui/TGraphics.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/Rgn.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace {

constexpr COLORREF kCanvas = RGB(0, 0, 0);
constexpr COLORREF kInk = RGB(200, 100, 40);

class TGraphicsTest : public ::testing::Test
{
protected:
    TGraphicsTest()
    {
        dc.CreateCompatibleDC(nullptr);
        canvas.CreateCompatibleBitmap(&dc, 20, 20);
        dc.SelectObject(&canvas);
        dc.FillSolidRect(0, 0, 20, 20, kCanvas);
    }

    [[nodiscard]] COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }

    CDC dc;
    CBitmap canvas;
    CTGraphics graphics;
};

TEST_F(TGraphicsTest, AHorizontalLineTakesItsRowAndLeavesTheRowBelow)
{
    graphics.DrawLine(dc, 2, 5, 12, 5, kInk);
    for (int x = 2; x <= 12; ++x) {
        EXPECT_EQ(At(x, 5), kInk) << x;
        EXPECT_EQ(At(x, 6), kCanvas) << x;
        EXPECT_EQ(At(x, 4), kCanvas) << x;
    }
    EXPECT_EQ(At(1, 5), kCanvas);
    EXPECT_EQ(At(13, 5), kCanvas);
}

TEST_F(TGraphicsTest, ASlopeSharesItsColourBetweenTheTwoNearestPixels)
{
    // From (0, 0) to (10, 5): half a row per column. Column 1 lies at y 0.5: both rows take half.
    graphics.DrawLine(dc, 0, 0, 10, 5, kInk);
    EXPECT_EQ(At(0, 0), kInk);
    EXPECT_EQ(At(10, 5), kInk);
    const COLORREF half = RGB(100, 50, 20);
    EXPECT_EQ(At(1, 0), half);
    EXPECT_EQ(At(1, 1), half);
    // Column 2 lies exactly on row 1.
    EXPECT_EQ(At(2, 1), kInk);
    EXPECT_EQ(At(2, 2), kCanvas);
    // Drawn from its other end the line is the same.
    CTGraphics().DrawLine(dc, 10, 5, 0, 0, kInk);
    EXPECT_EQ(At(1, 0), RGB(150, 75, 30)) << "blended again over the first half";
}

TEST_F(TGraphicsTest, ASteepLineBlendsColumnsAndStaysInsideTheClip)
{
    CRgn clip;
    clip.CreateRectRgn(0, 0, 20, 8);
    dc.SelectClipRgn(&clip);
    graphics.DrawLine(dc, 3, 0, 5, 16, kInk); // an eighth of a column per row
    EXPECT_EQ(At(3, 0), kInk);
    const COLORREF eighth = RGB(25, 12, 5);
    EXPECT_EQ(At(4, 1), eighth) << "the far column takes an eighth";
    EXPECT_EQ(At(3, 1), RGB(175, 87, 35)) << "the near column the rest";
    dc.SelectClipRgn(nullptr);
    for (int y = 8; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(At(x, y), kCanvas) << "outside the clip at " << x << "," << y;
        }
    }
}

// Indicator values clamped to the int range give segments billions of pixels long: only the part
// inside the picture is stepped (an unclipped walk would take minutes), and it is the part the
// exact line crosses.
TEST_F(TGraphicsTest, ASegmentReachingTheEndsOfTheIntRangeDrawsOnlyItsVisiblePart)
{
    struct Case
    {
        const char* name;
        POINT from;
        POINT to;
        std::vector<POINT> inked; // pixels the exact line passes through
    };
    const std::vector<Case> cases{
        {"a row to INT_MAX", {0, 10}, {INT_MAX, 10}, {{1, 10}, {19, 10}}},
        {"a row across the whole range", {INT_MIN, 4}, {INT_MAX, 4}, {{0, 4}, {19, 4}}},
        {"a column to INT_MAX", {7, 0}, {7, INT_MAX}, {{7, 1}, {7, 19}}},
        {"a column across the whole range", {12, INT_MIN}, {12, INT_MAX}, {{12, 0}, {12, 19}}},
        {"wholly below the picture", {3, 100}, {INT_MAX, INT_MAX}, {}},
        {"wholly left of the picture", {INT_MIN, 2}, {-5, INT_MAX}, {}},
    };
    for (const Case& line : cases) {
        dc.FillSolidRect(0, 0, 20, 20, kCanvas);
        graphics.DrawLine(dc, line.from.x, line.from.y, line.to.x, line.to.y, kInk);
        int inked = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x)
                inked += At(x, y) == kInk ? 1 : 0;
        }
        EXPECT_EQ(line.inked.empty() ? 0 : 20, inked) << line.name;
        for (const POINT pixel : line.inked)
            EXPECT_EQ(kInk, At(pixel.x, pixel.y)) << line.name << " at " << pixel.x << "," << pixel.y;
    }
}

} // namespace
