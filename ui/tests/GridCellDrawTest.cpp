/*
 * Draws single grid cells into an off-screen picture and judges the result by reading pixels, with
 * no window involved. The fixture gives the grid's default cell known colours and a known font,
 * attaches one cell to that grid and fills the picture with a canvas colour. Tests then change the
 * cell, the default cell or the grid, draw, and either sample one point or count the pixels of an
 * exact colour in an area. Drawing does not clear the picture first, so what an earlier draw left
 * can still be there.
 */
#include "ui/GridCell.h"
#include "ui/GridCtrl.h"
#include "ui/GridDefaultCell.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

#include "foundation/ReadableColour.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF kDefaultBack = RGB(240, 240, 240);
constexpr COLORREF kDefaultText = RGB(10, 10, 10);
constexpr COLORREF kOwnBack = RGB(0, 90, 160);
// Differs from the cell colours used here, so a pixel that still has it was not painted.
constexpr COLORREF kCanvas = RGB(77, 77, 77);

// A 32-bit bitmap of horizontal bands of the given heights and colours.
void MakeBands(CBitmap& bitmap, int width, const std::vector<std::pair<int, COLORREF>>& bands)
{
    int height = 0;
    for (const auto& band : bands) {
        height += band.first;
    }
    // Rows are packed without padding at 4 bytes per pixel, topmost band first.
    std::vector<BYTE> bits(static_cast<std::size_t>(width * height * 4));
    int y = 0;
    for (const auto& [bandHeight, colour] : bands) {
        for (int row = y; row < y + bandHeight; ++row) {
            for (int x = 0; x < width; ++x) {
                BYTE* pixel = &bits[static_cast<std::size_t>((row * width + x) * 4)];
                // The bytes of a 32-bit bitmap go blue, green, red, which is the reverse of the
                // order of arguments to RGB.
                pixel[0] = GetBValue(colour);
                pixel[1] = GetGValue(colour);
                pixel[2] = GetRValue(colour);
                pixel[3] = 255;
            }
        }
        y += bandHeight;
    }
    bitmap.CreateBitmap(width, height, 1, 32, bits.data());
}

// Draws one cell of a grid (no window) into a 120 x 40 picture.
class GridCellDrawTest : public ::testing::Test
{
protected:
    GridCellDrawTest()
    {
        CGridDefaultCell* pDefault = grid.GetDefaultCell(FALSE, FALSE);
        pDefault->SetBackClr(kDefaultBack);
        pDefault->SetTextClr(kDefaultText);
        LOGFONT font{};
        font.lfHeight = -12;
        // Without antialiasing a glyph pixel has exactly the text colour. Smoothed edges would
        // blend with the fill and upset the tests that count pixels of one colour.
        font.lfQuality = NONANTIALIASED_QUALITY;
        pDefault->SetFont(&font);
        grid.GetDefaultCell(TRUE, FALSE)->SetFont(&font);
        cell.SetGrid(&grid);
        cell.SetCoords(1, 1);
        dc.CreateCompatibleDC(nullptr);
        picture.CreateCompatibleBitmap(&dc, 120, 40);
        dc.SelectObject(&picture);
        dc.FillSolidRect(0, 0, 120, 40, kCanvas);
    }

    // The areas counted in the tests run to (110, 35), one further than this rectangle each way,
    // because CountColour leaves out right and bottom and the cell's edge pixels at x = 109 and y
    // = 34 are to be included.
    BOOL Draw(BOOL erase = TRUE) { return cell.Draw(&dc, 1, 1, CRect(10, 5, 109, 34), erase); }
    [[nodiscard]] COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    [[nodiscard]] int CountColour(COLORREF colour, const CRect& area) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                count += At(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }

    CGridCtrl grid;
    CGridCell cell;
    CDC dc;
    CBitmap picture;
};

TEST_F(GridCellDrawTest, NothingIsDrawnWithoutAGridOrRoom)
{
    CGridCell lone;
    EXPECT_FALSE(lone.Draw(&dc, 0, 0, CRect(0, 0, 50, 20), TRUE));
    // Left equals right, so this rectangle has no width to draw in.
    EXPECT_FALSE(cell.Draw(&dc, 0, 0, CRect(10, 10, 10, 30), TRUE));
    EXPECT_FALSE(cell.Draw(nullptr, 0, 0, CRect(0, 0, 50, 20), TRUE));
}

TEST_F(GridCellDrawTest, OwnBackColourErasesEvenWhenNotAsked)
{
    // Drawing succeeds even when the background is left as it was.
    EXPECT_TRUE(Draw(FALSE));
    EXPECT_EQ(At(12, 30), kCanvas) << "a default background is not erased";
    cell.SetBackClr(kOwnBack);
    Draw(FALSE);
    EXPECT_EQ(At(12, 30), kOwnBack);
}

TEST_F(GridCellDrawTest, SelectionColourComesFromTheDefaultCell)
{
    cell.SetState(GVIS_SELECTED);
    Draw();
    EXPECT_EQ(At(12, 30), CGridCell::kDefaultSelectedBack);
    grid.GetDefaultCell(FALSE, FALSE)->SetSelectedBackClr(RGB(0, 120, 0));
    Draw();
    EXPECT_EQ(At(12, 30), RGB(0, 120, 0));
    // Until here the cell had no background of its own and took the selected colour from the
    // default cell. Setting one makes its own selected colour count instead.
    cell.SetBackClr(kOwnBack);
    cell.SetSelectedBackClr(RGB(120, 0, 0));
    Draw();
    EXPECT_EQ(At(12, 30), RGB(120, 0, 0)) << "a cell with its own background uses its own selected colour";
}

TEST_F(GridCellDrawTest, TextOnTheSelectionAndTheFlashKeepsItsHueAndReads)
{
    using pxr9::foundation::ContrastRatio;
    using pxr9::foundation::ReadableOn;
    const struct
    {
        const char* name;
        DWORD state;
        bool flash;
        COLORREF text;
        COLORREF fill;
    } cases[] = {
        {"red price on the dark grey selection", GVIS_SELECTED, false, RGB(230, 40, 40), RGB(80, 80, 80)},
        {"rise green on the flash", 0, true, RGB(0, 200, 0), RGB(0, 97, 255)},
        {"fall red on the flash", 0, true, RGB(230, 40, 40), RGB(0, 97, 255)},
        {"black on a light fill stays black", GVIS_SELECTED, false, RGB(0, 0, 0), RGB(220, 220, 220)},
    };
    for (const auto& each : cases) {
        // One cell serves all the cases, so text, colour, state and flash are set each time and
        // nothing carries over from the case before.
        cell.SetText(L"8888");
        cell.SetTextClr(each.text);
        cell.SetState(each.state);
        cell.SetMarkFill(each.flash ? TRUE : FALSE);
        // The cell has no background of its own, so its selection fill has to be set on the
        // default cell; the flash fill belongs to the grid.
        grid.GetDefaultCell(FALSE, FALSE)->SetSelectedBackClr(each.fill);
        grid.SetFlashFillColor(each.fill);
        Draw();
        const COLORREF drawn = ReadableOn(each.text, each.fill);
        EXPECT_GE(ContrastRatio(drawn, each.fill), 4.5) << each.name;
        EXPECT_GT(CountColour(drawn, CRect(10, 5, 110, 35)), 3) << each.name;
        // Where the colour was already readable, as with black on light grey, the drawn and the
        // requested colour are the same and a count of 0 could not hold.
        if (drawn != each.text) {
            EXPECT_EQ(CountColour(each.text, CRect(10, 5, 110, 35)), 0) << each.name;
        }
    }
}

TEST_F(GridCellDrawTest, HiddenSelectionLooksUnselectedButFlashStillShows)
{
    cell.SetState(GVIS_SELECTED | GVIS_FOCUSED);
    cell.SetShowSelection(FALSE);
    Draw();
    EXPECT_EQ(At(12, 30), kDefaultBack);
    // The flash is not part of the selection, so hiding the selection leaves it visible.
    cell.SetMarkFill(TRUE);
    Draw();
    EXPECT_EQ(At(12, 30), grid.GetFlashFillColor());
}

TEST_F(GridCellDrawTest, StateStripImagesAreThirdsOrQuarters)
{
    struct Case
    {
        const char* name;
        DWORD state;
        bool pressed;
        COLORREF shown;
    };
    // Bands of a 90-pixel strip: 0-22, 22-30, 30-45, 45-60, 60-67, 67-90.
    const COLORREF a = RGB(200, 0, 0);
    const COLORREF b = RGB(0, 200, 0);
    const COLORREF c = RGB(0, 0, 200);
    const COLORREF d = RGB(200, 200, 0);
    const COLORREF e = RGB(0, 200, 200);
    const COLORREF f = RGB(100, 50, 0);
    CBitmap strip;
    // The heights add up to 90, so three images are 30 rows each. The middle of image 0-30 is row
    // 15, in band a, and that of 60-90 is row 75, in band f. With four images, 45-67 has its
    // middle at row 56, in band d, and 67-90 at row 78, in band f. A wrong split therefore shows
    // another colour in the pressed cases.
    MakeBands(strip, 20, {{22, a}, {8, b}, {15, c}, {15, d}, {7, e}, {23, f}});
    cell.SetBitmapBack(TRUE);
    const Case cases[] = {
        // The middle of the cell shows the middle of the image (its 8-pixel edges keep their size).
        {"normal, three images: 0-30", 0, false, a},
        {"pressed, three images: 60-90", 0, true, f},
        {"pressed, four images: 45-67", GVIS_FOURIMAGES, true, d},
        {"fourth image (67-90) whatever the mouse", GVIS_FOURIMAGES | GVIS_FOURTHIMAGE, true, f},
    };
    for (const Case& test : cases) {
        cell.SetStateBitmap(&strip, 0, FALSE);
        // SetStateBitmap was given FALSE, so the four-image cases rely on the flag in this state
        // word, which is why it is set afterwards.
        cell.SetState(test.state | GVIS_SELECTED);
        // Clears the press left by the case before; otherwise the order of the cases would matter.
        cell.OnMouseLeave(nullptr, nullptr, nullptr);
        if (test.pressed) {
            cell.OnClickDown(CPoint(), nullptr, nullptr);
        }
        // Selected and flashing at once, the cell must still show the image at its centre, so the
        // image has to cover both fills.
        cell.SetMarkFill(TRUE);
        Draw();
        EXPECT_EQ(At(59, 20), test.shown) << test.name;
    }
}

TEST_F(GridCellDrawTest, SortArrowAndTextTakeTheArrowColour)
{
    grid.SetSortOnClick(TRUE);
    grid.SetDefaultCellType<CGridCell>();
    grid.SetColumnCount(3);
    grid.SetRowCount(2);
    grid.SetSortColumn(1, FALSE);
    // Row 0, column 1 is the header of the sort column chosen above. The cell is drawn directly
    // and is not the one stored in the grid, so its coordinates must be set to match.
    cell.SetCoords(0, 1);
    cell.SetText(L"Price");
    cell.Draw(&dc, 0, 1, CRect(10, 5, 109, 34), TRUE);
    EXPECT_GT(CountColour(RGB(0xD5, 0x87, 0x13), CRect(10, 5, 110, 35)), 20);
    EXPECT_EQ(CountColour(kDefaultText, CRect(10, 5, 110, 35)), 0);
}

TEST_F(GridCellDrawTest, CheckBoxInEmptyCentredCellIsCentredOnItsImage)
{
    CBitmap checks;
    // Three 12 x 12 images side by side: checked red, unchecked green, disabled blue.
    std::vector<BYTE> bits(36 * 12 * 4);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 36; ++x) {
            BYTE* pixel = &bits[static_cast<std::size_t>((y * 36 + x) * 4)];
            // The byte at index 2 is red, 1 is green and 0 is blue, so each third of the strip
            // gets a single pure colour.
            pixel[2] = x < 12 ? 200 : 0;
            pixel[1] = x >= 12 && x < 24 ? 200 : 0;
            pixel[0] = x >= 24 ? 200 : 0;
            pixel[3] = 255;
        }
    }
    checks.CreateBitmap(36, 12, 1, 32, bits.data());
    grid.SetCheckBoxBitmap(&checks);
    cell.SetCheckBox(TRUE);
    cell.SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Draw();
    // The image starts at left + margin + (width - image) / 2 + 2, the width being the cell's
    // less both margins plus one, and spans 12 pixels.
    const int margin = static_cast<int>(cell.GetMargin());
    const int width = (109 - 10 - 2 * margin) + 1;
    // The margin cancels out: (100 - 2 * margin - 12) / 2 is 44 - margin, so left is 10 + 44 + 2 =
    // 56 and the sampled column, 62, lies in the middle of the image.
    const int left = 10 + margin + (width - 12) / 2 + 2;
    EXPECT_EQ(At(left + 6, 30), RGB(0, 200, 0)) << "unchecked image";
    cell.SetStateFlag(GVIS_CHECKED, TRUE);
    Draw();
    EXPECT_EQ(At(left + 6, 30), RGB(200, 0, 0)) << "checked image";
    // The cell is still checked here, so the disabled image must win over the checked one.
    cell.SetCheckDisabled(TRUE);
    Draw();
    EXPECT_EQ(At(left + 6, 30), RGB(0, 0, 200)) << "disabled image";
}

TEST_F(GridCellDrawTest, SplitTextDrawsEachHalfInItsColour)
{
    struct Case
    {
        const char* name;
        const wchar_t* separator;
        bool leftInk;
        bool rightInk;
    };
    const Case cases[] = {
        {"both halves", L"|", true, true},
        {"separator missing: all left", L"#", true, false},
        {"empty separator: all right", L"", false, true},
    };
    for (const Case& c : cases) {
        CGridCell split;
        split.SetGrid(&grid);
        split.SetText(L"WWW|MMM");
        split.SetSplitText(c.separator, RGB(255, 0, 0), RGB(0, 0, 255), DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                           DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        // The split cell is drawn without erasing, so ink from the case before would stay and be
        // counted unless the picture is refilled.
        dc.FillSolidRect(0, 0, 120, 40, kCanvas);
        split.Draw(&dc, 1, 1, CRect(0, 0, 119, 39), FALSE);
        const bool leftRed = CountColour(RGB(255, 0, 0), CRect(0, 0, 60, 40)) > 0;
        const bool rightBlue = CountColour(RGB(0, 0, 255), CRect(60, 0, 120, 40)) > 0;
        EXPECT_EQ(leftRed, c.leftInk) << c.name;
        EXPECT_EQ(rightBlue, c.rightInk) << c.name;
    }
}

TEST_F(GridCellDrawTest, MarkIsDrawnAfterTheTextInItsColourMadeReadableOnTheFill)
{
    using pxr9::foundation::ContrastRatio;
    using pxr9::foundation::ReadableOn;
    cell.SetText(L"1");
    // A negative value means no mark. Neither the text nor the background is white, so a white
    // pixel could only come from a mark.
    cell.SetMarkColour(-5);
    Draw();
    EXPECT_EQ(CountColour(RGB(255, 255, 255), CRect(10, 5, 110, 35)), 0) << "no mark";
    const struct
    {
        int mark;
        COLORREF colour;
        COLORREF fill;
    } cases[] = {
        {7, RGB(255, 255, 255), kOwnBack},                            // readable as it is
        {CGridCellBase::kMarkRed, RGB(255, 0, 0), RGB(20, 20, 20)},   // readable as it is
        {CGridCellBase::kMarkYellow, RGB(255, 255, 0), kDefaultBack}, // yellow on the light fill
        {CGridCellBase::kMarkGreen, RGB(0, 255, 0), kDefaultBack},
    };
    for (const auto& each : cases) {
        cell.SetMarkColour(each.mark);
        cell.SetBackClr(each.fill);
        Draw();
        // The expected colour comes from the same helper for each fill: a mark that already reads
        // well keeps its colour, and one that does not is drawn in the adjusted colour.
        const COLORREF drawn = ReadableOn(each.colour, each.fill);
        EXPECT_GE(ContrastRatio(drawn, each.fill), 4.5) << each.mark;
        EXPECT_GT(CountColour(drawn, CRect(10, 5, 110, 35)), 0) << each.mark;
    }
}

TEST_F(GridCellDrawTest, MarkIsCentredVerticallyInTheCell)
{
    cell.SetText(L"1");
    cell.SetMarkColour(CGridCellBase::kMarkRed);
    cell.SetBackClr(RGB(20, 20, 20));
    Draw();
    // Both start past the opposite end, so if no red pixel is found top stays 40, bottom stays 0
    // and the assertion below stops the test.
    int top = 40;
    int bottom = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 10; x < 110; ++x) {
            if (At(x, y) == RGB(255, 0, 0)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    ASSERT_LT(top, bottom);
    // The cell's middle is (5 + 34) / 2 = 19.5, so the mark's middle may lie between 17 and 22.
    EXPECT_NEAR((top + bottom) / 2.0, (5 + 34) / 2.0, 2.5) << top << ".." << bottom;
}

TEST_F(GridCellDrawTest, ExtentsAndTheirFallbacks)
{
    const CGridDefaultCell* pDefault = grid.GetDefaultCell(FALSE, FALSE);
    EXPECT_EQ(cell.GetTextExtent(nullptr, &dc), CSize(pDefault->GetWidth(), pDefault->GetHeight()));
    const CSize plain = cell.GetTextExtent(L"Wide text", &dc);
    LOGFONT vertical = *pDefault->GetFont();
    // Escapement is in tenths of a degree, so 900 turns the text by 90 degrees. The rest of the
    // font is the default cell's, which keeps the two extents comparable.
    vertical.lfEscapement = 900;
    cell.SetFont(&vertical);
    const CSize turned = cell.GetTextExtent(L"Wide text", &dc);
    const int margin = static_cast<int>(cell.GetMargin());
    EXPECT_EQ(turned.cx, plain.cy);
    // Width and height change places, and the turned length gains four more margins on top of what
    // the plain width already has.
    EXPECT_EQ(turned.cy, plain.cx + 4 * margin);
}

} // namespace
