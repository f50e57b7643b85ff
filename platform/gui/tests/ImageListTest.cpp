/*
 * Paints a strip of small coloured squares framed in magenta, adds it to an image list with
 * magenta as the mask colour, and reads pixels back from a canvas to see what the list draws. The
 * fixture fills the list afresh for each test, so the tests can rely on index 0 being red, 1 green
 * and 2 blue. Most checks compare a frame pixel, which the mask hides, with a pixel of the inner
 * square, which it shows.
 */
#include "platform/gui/ImageList.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/tests/TestCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using pxr9::gui::test::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A strip of 4 x 4 images side by side, each a square of its colour in a magenta frame.
void MakeStrip(CBitmap& strip, const std::vector<COLORREF>& colours)
{
    Canvas canvas(4 * static_cast<int>(colours.size()), 4);
    canvas.dc().FillSolidRect(0, 0, 4 * static_cast<int>(colours.size()), 4, kMagenta);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Image i has its square at x = 4i + 1, two pixels wide and high: for i = 1 that is x 5
        // and 6, y 1 and 2, which leaves one magenta pixel on each side.
        canvas.dc().FillSolidRect(static_cast<int>(i) * 4 + 1, 1, 2, 2, colours[i]);
    }
    strip.CreateCompatibleBitmap(nullptr, 4 * static_cast<int>(colours.size()), 4);
    CDC copy;
    copy.CreateCompatibleDC(nullptr);
    CBitmap* previous = copy.SelectObject(&strip);
    copy.BitBlt(0, 0, 4 * static_cast<int>(colours.size()), 4, &canvas.dc(), 0, 0, SRCCOPY);
    // The strip is taken out of the DC before the caller hands it to a list; a bitmap still
    // selected into a DC is not free for other use.
    copy.SelectObject(previous);
}

struct ImageListTest : ::testing::Test
{
    CImageList list;
    void SetUp() override
    {
        ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 0, 2));
        CBitmap strip;
        MakeStrip(strip, {kRed, kGreen, kBlue});
        ASSERT_EQ(list.Add(&strip, kMagenta), 0);
    }
};

TEST_F(ImageListTest, AStripBecomesOneImagePerWidth)
{
    EXPECT_EQ(list.GetImageCount(), 3);
    CBitmap more;
    MakeStrip(more, {kWhite});
    EXPECT_EQ(list.Add(&more, kMagenta), 3) << "the index of the first added image";
    EXPECT_EQ(list.GetImageSize(), CSize(4, 4));
}

TEST_F(ImageListTest, DrawsOnlyThePixelsThatAreNotTheMaskColour)
{
    Canvas canvas(10, 10);
    ASSERT_TRUE(list.Draw(&canvas.dc(), 1, CPoint(3, 3), ILD_TRANSPARENT));
    EXPECT_EQ(canvas.dc().GetPixel(4, 4), kGreen);
    EXPECT_EQ(canvas.dc().GetPixel(3, 3), kWhite) << "the magenta frame is transparent";
    // The image is placed at 3,3 and its square begins one pixel in, so pixels 4 and 5 are inked;
    // right and bottom are exclusive, hence 6.
    EXPECT_EQ(canvas.Ink(), CRect(4, 4, 6, 6));

    list.SetBkColor(RGB(0, 0, 0));
    ASSERT_TRUE(list.Draw(&canvas.dc(), 0, CPoint(0, 0), ILD_NORMAL));
    EXPECT_EQ(canvas.dc().GetPixel(0, 0), RGB(0, 0, 0)) << "ILD_NORMAL fills with the background colour";
    EXPECT_EQ(canvas.dc().GetPixel(1, 1), kRed);
}

TEST_F(ImageListTest, ASelectedImageIsTintedWithTheHighlight)
{
    Canvas plain(4, 4);
    Canvas selected(4, 4);
    list.Draw(&plain.dc(), 2, CPoint(0, 0), ILD_TRANSPARENT);
    list.Draw(&selected.dc(), 2, CPoint(0, 0), ILD_SELECTED);
    EXPECT_NE(selected.dc().GetPixel(1, 1), plain.dc().GetPixel(1, 1));
    EXPECT_EQ(selected.dc().GetPixel(0, 0), kWhite) << "transparent pixels stay transparent";
}

TEST_F(ImageListTest, ReplaceAndRemoveKeepTheOtherImagesInOrder)
{
    CBitmap white;
    MakeStrip(white, {kWhite});
    CBitmap mask;
    mask.CreateCompatibleBitmap(nullptr, 4, 4); // black: every pixel shows
    ASSERT_TRUE(list.Replace(0, &white, &mask));
    Canvas canvas(4, 4);
    // Blue underneath tells the two outcomes apart: a frame hidden by the mask would leave blue at
    // 0,0, a frame that is drawn gives magenta.
    canvas.dc().FillSolidRect(0, 0, 4, 4, kBlue);
    list.Draw(&canvas.dc(), 0, CPoint(0, 0), ILD_TRANSPARENT);
    EXPECT_EQ(canvas.dc().GetPixel(0, 0), kMagenta) << "a mask bitmap, not the mask colour, decides";

    ASSERT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 2);
    Canvas after(4, 4);
    list.Draw(&after.dc(), 0, CPoint(0, 0), ILD_TRANSPARENT);
    EXPECT_EQ(after.dc().GetPixel(1, 1), kGreen) << "the next image moved up";
    EXPECT_FALSE(list.Remove(5));
    // An index of -1 empties the list, while 5, past the two images left, is refused.
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);
}

TEST_F(ImageListTest, BadImagesAndIndexesDrawNothing)
{
    CBitmap empty;
    EXPECT_EQ(list.Add(&empty, kMagenta), -1);
    EXPECT_EQ(list.Add(nullptr, kMagenta), -1);
    Canvas canvas(6, 6);
    EXPECT_FALSE(list.Draw(&canvas.dc(), 7, CPoint(0, 0), ILD_NORMAL));
    EXPECT_EQ(canvas.Ink(), CRect());

    CImageList missing;
    EXPECT_FALSE(missing.Create(987654, 16, 2, kMagenta)) << "no such bitmap beside the program";
    EXPECT_EQ(missing.GetSafeHandle(), nullptr);
}

} // namespace
