// A row of pixels read at once answers what GetPixel answers pixel by pixel: through the DC's
// viewport origin, inside its clip region only, and CLR_INVALID beyond the picture.

#include "TestCanvas.h"

#include "platform/gui/ClipVisibility.h"
#include "platform/gui/PixelRow.h"
#include "platform/gui/Rgn.h"

#include <gtest/gtest.h>

namespace pxr9::gui::test {
namespace {

// Reads spans with ReadPixelRow and compares each entry with GetPixel at the same place, so
// GetPixel sets the standard and no colours are written down here.
TEST(PixelRow, AnswersWhatGetPixelAnswersForEveryPixel)
{
    Canvas canvas(40, 12);
    CDC& dc = canvas.dc();
    // Each third column gets a colour of its own, such as RGB(18, 10, 197) at x = 3, so a read
    // shifted by some pixels gives wrong values. The largest x is 39, and 39 * 6 = 234 still fits
    // a colour byte.
    for (int x = 0; x < 40; x += 3) {
        dc.FillSolidRect(x, 0, 1, 12, RGB(x * 6, 10, 200 - x));
    }
    CRgn clip; // two pieces: the read must leave the gap between them out
    clip.CreateRectRgn(2, 0, 12, 12);
    CRgn second;
    second.CreateRectRgn(20, 3, 33, 9);
    clip.CombineRgn(&clip, &second, RGN_OR);

    struct Case
    {
        const char* what;
        CPoint origin;
        bool clipped;
        int x0;
        int x1;
        int y;
    };
    // The origin is added to get the place in the picture. In the second case x from -10 to 44
    // falls on columns -3 to 51 and y = 4 on row 6, so only x from -7 to 32 has pixels.
    const Case cases[] = {
        {"plain", {0, 0}, false, 0, 40, 5},
        {"moved origin, row partly beyond the right edge", {7, 2}, false, -10, 45, 4},
        {"clip region of two pieces", {0, 0}, true, 0, 40, 5},
        {"clip region, row outside its second piece", {0, 0}, true, 0, 40, 10},
        {"clip and origin", {-3, 1}, true, -5, 40, 4},
        {"row above the picture", {0, 0}, false, 0, 40, -1},
        {"empty span", {0, 0}, false, 10, 10, 3},
    };
    for (const Case& c : cases) {
        // Passing null drops the clip region of the case before. The region is in device
        // coordinates, so the origin set next moves what is read but not the region.
        dc.SelectClipRgn(c.clipped ? &clip : nullptr);
        dc.SetViewportOrg(c.origin.x, c.origin.y);
        std::vector<COLORREF> row;
        ReadPixelRow(dc, c.x0, c.x1, c.y, row);
        ASSERT_EQ(row.size(), static_cast<std::size_t>(std::max(c.x1 - c.x0, 0))) << c.what;
        int valid = 0;
        for (int x = c.x0; x < c.x1; ++x) {
            const COLORREF expected = dc.GetPixel(x, c.y);
            // Entry 0 belongs to x0, which may be negative: with x0 = -10, x = -7 is entry 3.
            EXPECT_EQ(row[static_cast<std::size_t>(x - c.x0)], expected) << c.what << " at x " << x;
            valid += expected != CLR_INVALID ? 1 : 0;
        }
        // Without this, a case in which both ways answer CLR_INVALID throughout would pass while
        // testing nothing. The empty span and the row above the picture are let off, as they have
        // no pixels to give.
        if (c.x1 > c.x0 && c.y >= 0) {
            EXPECT_GT(valid, 0) << c.what << ": the case must read some pixels";
        }
    }
    dc.SelectClipRgn(nullptr);
    dc.SetViewportOrg(0, 0);
}

// Runs filled at once change the pixels FillSolidRect changes for each run, through the origin and
// under a clip region, and leave the background colour alone.
TEST(PixelRow, FilledRunsChangeWhatFillSolidRectChangesForEachRun)
{
    CRgn clip; // two pieces, with the runs crossing their edges
    clip.CreateRectRgn(2, 0, 12, 12);
    CRgn second;
    second.CreateRectRgn(20, 3, 33, 9);
    clip.CombineRgn(&clip, &second, RGN_OR);
    struct Case
    {
        const char* what;
        CPoint origin;
        bool clipped;
        int y;
    };
    const Case cases[] = {
        {"plain", {0, 0}, false, 5},
        {"moved origin", {7, 2}, false, 4},
        {"clip region of two pieces", {0, 0}, true, 5},
        {"clip and origin", {-3, 1}, true, 4},
        {"row outside the second piece", {0, 0}, true, 10},
    };
    // A run covers from up to but not including to. The list holds a run starting left of the
    // picture, one across the gap between the clip pieces, one a single pixel wide, one past the
    // right edge and an empty one. Unclipped at origin 0, {-4, 3} fills columns 0 to 2 and {36,
    // 50} fills 36 to 39.
    const std::vector<PixelRun> runs = {{-4, 3}, {5, 9}, {11, 24}, {30, 31}, {36, 50}, {40, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas perRun(40, 12);
        Canvas atOnce(40, 12);
        for (Canvas* canvas : {&perRun, &atOnce}) {
            canvas->dc().SelectClipRgn(c.clipped ? &clip : nullptr);
            canvas->dc().SetViewportOrg(c.origin.x, c.origin.y);
            // A colour unlike the fill colour, so a fill that leaves its own colour behind as the
            // background is noticed.
            canvas->dc().SetBkColor(RGB(1, 2, 3));
        }
        for (const PixelRun& run : runs) {
            perRun.dc().FillSolidRect(run.from, c.y, run.to - run.from, 1, RGB(250, 20, 90));
        }
        FillPixelRuns(atOnce.dc(), c.y, runs, RGB(250, 20, 90));
        EXPECT_EQ(atOnce.dc().GetBkColor(), RGB(1, 2, 3));
        for (Canvas* canvas : {&perRun, &atOnce}) {
            canvas->dc().SelectClipRgn(nullptr);
            canvas->dc().SetViewportOrg(0, 0);
        }
        // Two canvases that were both left untouched would also be equal, so one is first compared
        // with a fresh canvas.
        EXPECT_NE(perRun.Pixels(), Canvas(40, 12).Pixels()) << "the case must fill something";
        EXPECT_EQ(atOnce.Pixels(), perRun.Pixels());
    }
}

// Right and bottom edges are left out, which decides the close cases. A rectangle from 12 to 20
// covers columns 12 to 19, all in the gap, while one to 21 adds column 20, the first of the second
// piece. With the origin at 10, 3 to 9 becomes 13 to 19, in the gap again, and 12 to 15 becomes 22
// to 25, which is visible.
TEST(ClipVisibility, ARectangleIsVisibleWhereItMeetsTheClipRegionThroughTheOrigin)
{
    Canvas canvas(40, 12);
    CDC& dc = canvas.dc();
    CRgn clip;
    clip.CreateRectRgn(2, 0, 12, 12);
    CRgn second;
    second.CreateRectRgn(20, 3, 33, 9);
    clip.CombineRgn(&clip, &second, RGN_OR);
    struct Case
    {
        const char* what;
        bool clipped;
        CPoint origin;
        CRect rect;
        bool visible;
    };
    const Case cases[] = {
        {"inside the picture, nothing clips", false, {0, 0}, {5, 5, 8, 8}, true},
        {"beyond the picture", false, {0, 0}, {41, 0, 50, 5}, false},
        {"in the first piece", true, {0, 0}, {3, 1, 5, 2}, true},
        {"in the gap between the pieces", true, {0, 0}, {13, 4, 19, 6}, false},
        {"touching the gap's edge only", true, {0, 0}, {12, 4, 20, 6}, false},
        {"one pixel into the second piece", true, {0, 0}, {12, 4, 21, 6}, true},
        {"above the second piece", true, {0, 0}, {21, 0, 30, 3}, false},
        {"moved into the gap by the origin", true, {10, 0}, {3, 4, 9, 6}, false},
        {"moved into the second piece by the origin", true, {10, 0}, {12, 4, 15, 6}, true},
        {"empty", false, {0, 0}, {5, 5, 5, 8}, false},
    };
    for (const Case& c : cases) {
        dc.SelectClipRgn(c.clipped ? &clip : nullptr);
        dc.SetViewportOrg(c.origin.x, c.origin.y);
        EXPECT_EQ(IsRectVisible(dc, c.rect), c.visible) << c.what;
    }
    dc.SelectClipRgn(nullptr);
    dc.SetViewportOrg(0, 0);
}

} // namespace
} // namespace pxr9::gui::test
