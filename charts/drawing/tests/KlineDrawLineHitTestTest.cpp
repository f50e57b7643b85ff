/*
 * Checks which pixels count as touching a drawn shape, and what the painter does with a shape once
 * it is touched. Most tests build a bare record with Shape and pass a list of points through Check
 * to HitTestShape, so nothing has to be stored or drawn first. The later ones store shapes and
 * call HitTest, which also remembers the hit in the painter and in the static g_HitShape that
 * painters share. Selection handles, dragging and removal build on those stored shapes, so there
 * the order of calls matters.
 */
#include "charts/drawing/KlineDrawLine.h"
#include "charts/drawing/tests/PaintPicture.h"
#include "charts/drawing/tests/TestChart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pxr9::drawing {
namespace {

using testing::PaintPicture;
using testing::TestChart;

// The second point defaults to (0, 0), the value that one-point shapes carry here. The colour is
// fixed because neither the hit tests nor RemoveShape go by it.
ShapeRecord Shape(DrawLineType type, CPoint first, CPoint second = CPoint(0, 0))
{
    ShapeRecord record;
    record.type = type;
    record.firstPoint = first;
    record.secondPoint = second;
    record.color = RGB(255, 0, 0);
    return record;
}

// The name is printed on failure, since one test runs many points against several shapes.
struct HitCase
{
    const char* name;
    ShapeRecord shape;
    CPoint point;
    bool hit;
};

// The pane is (0, 20, 400, 220); pitch 7.
class ShapeHits : public ::testing::Test
{
protected:
    ShapeHits()
    {
        painter.SetOwner(&chart, 0);
        // g_HitShape is static and outlives the painter, so a hit from an earlier test in the same
        // process would otherwise still be there.
        CKlineDrawLine::g_HitShape = ShapeRecord{};
    }

    // EXPECT instead of ASSERT lets the list run to its end, so one run reports each wrong point
    // together with its coordinates.
    void Check(const std::vector<HitCase>& cases) const
    {
        for (const HitCase& c : cases) {
            EXPECT_EQ(painter.HitTestShape(c.shape, c.point.x, c.point.y), c.hit)
                << c.name << " at (" << c.point.x << ", " << c.point.y << ")";
        }
    }

    TestChart chart;
    CKlineDrawLine painter;
};

TEST_F(ShapeHits, StraightLinesAcceptThreePixelsEitherSide)
{
    // At x 100 the line is at row 60 + 50 / 2 = 85. Row 88 is 3 off and hits, while rows 81 and 90
    // are 4 and 5 off and miss.
    const ShapeRecord segment = Shape(kLineSegment, {50, 60}, {150, 110}); // flat: half a row a pixel
    // At row 120 the line is at x 110, so x 113 is 3 across and hits. Measured downwards the same
    // point would be 24 rows off (the line passes x 113 at row 144), which is why steep lines are
    // measured across.
    const ShapeRecord steep = Shape(kLineSegment, {100, 40}, {120, 200});  // steep: measured across
    // Equal x values leave no slope to divide by. The segment still ends at its points, while the
    // trend of the same points runs on, so row 200 hits there.
    const ShapeRecord verticalSegment = Shape(kLineSegment, {80, 60}, {80, 120});
    const ShapeRecord verticalTrend = Shape(kLineTrend, {80, 60}, {80, 120});
    // The slope carries on past the second point: at x 250 the row is 60 + 200 / 2 = 160.
    const ShapeRecord trend = Shape(kLineTrend, {50, 60}, {150, 110});
    Check({
        {"segment on", segment, {100, 85}, true},
        {"segment 3 below", segment, {100, 88}, true},
        {"segment 5 below", segment, {100, 90}, false},
        {"segment 4 above", segment, {100, 81}, false},
        {"segment beyond its end", segment, {200, 135}, false},
        {"segment at its end", segment, {150, 110}, true},
        {"steep segment 3 across", steep, {113, 120}, true},
        {"steep segment 5 across", steep, {115, 120}, false},
        {"vertical segment inside its span", verticalSegment, {82, 100}, true},
        {"vertical segment past its end", verticalSegment, {80, 150}, false},
        {"vertical trend past its points", verticalTrend, {83, 200}, true},
        {"vertical trend 4 aside", verticalTrend, {84, 200}, false},
        {"trend beyond the second point", trend, {250, 160}, true},
        {"trend 5 off", trend, {250, 165}, false},
    });
}

TEST_F(ShapeHits, HorizontalAndVerticalLinesOnlyOnTheirPixel)
{
    // Only the first point counts: its row for the horizontal line, its column for the vertical
    // one. Unlike sloped lines these have no tolerance, so one pixel off already misses.
    const ShapeRecord horizontal = Shape(kLineHorizontal, {60, 100});
    const ShapeRecord vertical = Shape(kLineVertical, {60, 100});
    Check({
        {"horizontal on its row", horizontal, {300, 100}, true},
        {"horizontal a row off", horizontal, {300, 101}, false},
        {"vertical on its column", vertical, {60, 30}, true},
        {"vertical a column off", vertical, {59, 30}, false},
    });
}

TEST_F(ShapeHits, RaysOnlyRightOfTheirPoint)
{
    // Rows grow downwards, so 30 pixels to the right of (100, 150) the rising ray is at row 120.
    // The misses at (90, 160) and, for the falling ray, (90, 40) lie exactly on the lines extended
    // backwards, which shows that a ray starts at its point.
    const ShapeRecord up = Shape(kLineUp45, {100, 150});
    const ShapeRecord down = Shape(kLineDown45, {100, 50});
    Check({
        {"up 45 on", up, {130, 120}, true},
        {"up 45 3 off", up, {130, 123}, true},
        {"up 45 5 off", up, {130, 125}, false},
        {"up 45 left of its point", up, {90, 160}, false},
        {"down 45 on", down, {150, 100}, true},
        {"down 45 left of its point", down, {90, 40}, false},
    });
}

TEST_F(ShapeHits, ParallelLinesHitOnAnyOfTheThree)
{
    // At x 150 the line through the points is at row 90. The copies lie 20 rows above and below
    // it, the height between the two points, at rows 70 and 110. Row 100 is 10 rows from its
    // nearest lines and misses.
    const ShapeRecord parallel = Shape(kLineParallel, {100, 100}, {200, 80}); // rises 1 in 5
    Check({
        {"through the points", parallel, {150, 90}, true},
        {"the copy through the second point's height", parallel, {150, 70}, true},
        {"the copy below", parallel, {150, 110}, true},
        {"between the lines", parallel, {150, 100}, false},
    });
}

TEST_F(ShapeHits, FansHitOnEveryRatioRightOfTheirOrigin)
{
    // Local slope of the ratio-1 line: 1 (up 50 over 50).
    const ShapeRecord gann = Shape(kLineGannFan, {50, 200}, {100, 150});
    // Each ray has the local slope times its ratio. Ratio 0.333 drops 150 columns to 50 rows,
    // which gives (200, 150), and ratio 0.667 reaches the same row after 75 columns, at x 125. The
    // point (150, 150) would need ratio 0.5, which the Gann fan has and this tool lacks.
    const ShapeRecord speed = Shape(kLineSpeed, {50, 200}, {100, 150});
    Check({
        {"gann ratio 1", gann, {100, 150}, true},
        {"gann ratio 0.5", gann, {150, 150}, true},
        {"gann ratio 2 (steep, across)", gann, {75, 150}, true},
        {"gann ratio 3.03", gann, {66, 150}, true},
        {"gann left of its origin", gann, {40, 210}, false},
        {"gann between rays", gann, {150, 181}, false},
        {"speed ratio 0.333", speed, {200, 150}, true},
        {"speed ratio 0.667", speed, {125, 150}, true},
        {"speed has no ratio 0.5", speed, {150, 150}, false},
    });
}

TEST_F(ShapeHits, LevelToolsHitOnTheirLevelsAnywhereAcross)
{
    // Fibonacci levels are measured from the second point towards the first: 50 % is row 170 - 50
    // = 120, and 61.8 % is about row 108. The test points at x 5 and x 390 lie far from the
    // shape's own x 60, because a level counts across the whole width.
    const ShapeRecord fibonacci = Shape(kLineFibonacci, {60, 70}, {60, 170});
    // Percent levels are measured from the first point instead: 25 % is row 70 + 25 = 95 and 75 %
    // is row 145.
    const ShapeRecord percent = Shape(kLinePercent, {60, 70}, {60, 170});
    // With the first point below the second the levels climb: 12.5 % is row 170 - 12.5, near 158,
    // and 33.3 % is near row 137.
    const ShapeRecord complex = Shape(kLineComplexPercent, {60, 170}, {60, 70});
    Check({
        {"fibonacci first point", fibonacci, {300, 72}, true},
        {"fibonacci 50%", fibonacci, {5, 120}, true},
        {"fibonacci 61.8%", fibonacci, {390, 109}, true},
        {"fibonacci between levels", fibonacci, {300, 150}, false},
        {"percent 25%", percent, {300, 95}, true},
        {"percent 75%", percent, {300, 145}, true},
        {"percent between", percent, {300, 108}, false},
        {"complex 12.5% from the lower first point", complex, {300, 158}, true},
        {"complex 33.3%", complex, {300, 137}, true},
        {"complex between", complex, {300, 151}, false},
    });
}

TEST_F(ShapeHits, CycleLinesHitOnEveryStepUpToThePaneEdge)
{
    // The step is the distance between the points, 50, so the lines stand at 20, 70, 120 and so
    // on, with the sixth at 270.
    const ShapeRecord cycle = Shape(kLineCycle, {20, 100}, {70, 100});
    // Both points share a column, so the step is 0. The hit test must settle for the one line at x
    // 20 and must not go on stepping without advancing.
    const ShapeRecord still = Shape(kLineCycle, {20, 100}, {20, 150});
    // A Fibonacci cycle has one point, and its steps are counted in bars. The spacing is set by
    // hand because nothing is drawn first. With 7 pixels a bar, 13 bars end at 20 + 91 = 111, and
    // the next line, 21 bars, is at 167.
    painter.SetBarSpacing(7);
    const ShapeRecord fibonacci = Shape(kLineFibonacciCycle, {20, 100});
    Check({
        {"cycle first line", cycle, {22, 50}, true},
        {"cycle sixth line", cycle, {270, 200}, true},
        {"cycle 5 off", cycle, {275, 200}, false},
        {"cycle left of its first line", cycle, {14, 50}, false},
        {"cycle of step 0", still, {23, 50}, true},
        {"cycle of step 0 elsewhere", still, {70, 50}, false},
        {"fibonacci cycle origin", fibonacci, {20, 30}, true},
        {"fibonacci cycle 13 bars", fibonacci, {112, 30}, true},
        {"fibonacci cycle between", fibonacci, {130, 30}, false},
    });
}

TEST_F(ShapeHits, ArrowsAndRectanglesAndCurves)
{
    // The point is the upper left corner of a 16 pixel cell. Only its inside counts, so x 100 and
    // x 116 both miss.
    const ShapeRecord arrow = Shape(kLineDownRightArrow, {100, 100});
    // The first corner lies below the second, so the corners have to be put in order before the
    // sides are compared. One pixel off a side hits, two miss, and the hollow middle misses too.
    const ShapeRecord upward = Shape(kLineRectangle, {100, 150}, {200, 80}); // drawn from the lower corner
    // The first point is a zero of the wave and the second its crest, so a quarter wave spans 40
    // columns and 40 rows.
    const ShapeRecord sine = Shape(kLineSine, {100, 120}, {140, 80});        // crest at x 140
    // The direction from the first point to the second picks the half. Down and to the right gives
    // the lower half, 50 columns either side of x 150, so x 210 is past its range. Up and to the
    // right, as in the next record, gives the right half.
    const ShapeRecord lower = Shape(kLineArc, {100, 100}, {150, 140});       // lower half, centre (150, 100)
    const ShapeRecord right = Shape(kLineArc, {100, 140}, {150, 100});       // right half, centre (100, 100)
    Check({
        {"arrow inside its cell", arrow, {108, 108}, true},
        {"arrow on its border", arrow, {100, 108}, false},
        {"arrow on its far border", arrow, {116, 108}, false},
        {"rectangle top side", upward, {150, 81}, true},
        {"rectangle bottom side", upward, {150, 151}, true},
        {"rectangle left side", upward, {101, 120}, true},
        {"rectangle right side", upward, {199, 120}, true},
        {"rectangle inside", upward, {150, 120}, false},
        {"rectangle 2 off a side", upward, {150, 152}, false},
        {"sine at its crest", sine, {140, 82}, true},
        {"sine at its zero", sine, {100, 117}, true},
        {"sine off", sine, {140, 90}, false},
        {"lower half at its bottom", lower, {150, 140}, true},
        {"lower half at its start", lower, {100, 100}, true},
        {"lower half right of its range", lower, {210, 100}, false},
        {"right half at its rightmost", right, {150, 102}, true},
        {"right half left of its centre", right, {90, 100}, false},
    });
}

TEST_F(ShapeHits, TextIsNeverHitWithoutAScreenToMeasureIt)
{
    ShapeRecord text = Shape(kLineText, {100, 100});
    text.text = CString(L"Note");
    text.hasText = 1;
    text.font = DefaultTextFont();
    // The point is 5 pixels in from the text's corner, and the record has both text and font, so
    // its position is not what makes this a miss.
    EXPECT_FALSE(painter.HitTestShape(text, 105, 105));
}

TEST_F(ShapeHits, RegressionIsHitAlongItsThreeLinesInsideItsRange)
{
    // Closes rise 1.25 rows a bar; highs lie 5 rows above, lows 5 below.
    painter.SetRecordFlag(1);
    PaintPicture picture(400, 240, chart.background);
    // With the record flag set, DrawLine stores the shape and moves its points onto the line
    // fitted through the closes. The rows 40 and 200 do not survive; x 23 and x 100 choose the
    // bars. The test reads the record back because Shape could not work out those rows.
    painter.DrawLine(picture.dc, kLineRegression, CPoint(23, 40), CPoint(100, 200), RGB(255, 0, 0));
    painter.SetRecordFlag(0);
    ASSERT_EQ(painter.GetShapes().size(), 1u);
    const ShapeRecord regression = painter.GetShapes().front();
    // The same record with another type has no right end. At x 150 the middle line has risen 127 *
    // 125 / 700, about 23 rows, since x 23. The tested point is 28 rows up, so it lies on the
    // upper line, 5 rows above the middle one.
    ShapeRecord channel = regression;
    channel.type = kLineRegressionChannel;
    // The points are at x 23 and x 100, so their mean row belongs to x 61.5, which is why the
    // points near the middle use x 61.
    const int middle = (regression.firstPoint.y + regression.secondPoint.y) / 2;
    Check({
        {"on the line", regression, {61, middle}, true},
        {"on the upper line", regression, {61, middle - 5}, true},
        {"on the lower line", regression, {61, middle + 5}, true},
        {"below the lower line", regression, {61, middle + 12}, false},
        {"beyond the range", regression, {150, middle - 30}, false},
        {"the channel goes on", channel, {150, regression.firstPoint.y - 159 * 125 / 700}, true},
    });
}

TEST_F(ShapeHits, HitTestKeepsThePaintersLastHitAfterAMiss)
{
    // The hit is kept twice: in the painter, read with GetSelectedShape, and in g_HitShape, which
    // both painters write. The test follows the two as they drift apart and come together again.
    painter.AddShape(CPoint(50, 60), CPoint(150, 110), kLineSegment, RGB(255, 0, 0));
    CKlineDrawLine other;
    other.SetOwner(&chart, 1);
    other.AddShape(CPoint(10, 30), CPoint(10, 0), kLineHorizontal, RGB(0, 0, 255));

    EXPECT_TRUE(painter.HitTest(100, 85));
    EXPECT_EQ(CKlineDrawLine::g_HitShape.type, kLineSegment);
    EXPECT_TRUE(other.HitTest(300, 30));
    EXPECT_EQ(CKlineDrawLine::g_HitShape.type, kLineHorizontal);
    // A miss on the first pane puts its own last hit back.
    EXPECT_FALSE(painter.HitTest(300, 200));
    EXPECT_EQ(CKlineDrawLine::g_HitShape.type, kLineSegment);
    EXPECT_EQ(painter.GetSelectedShape().firstPoint, CPoint(50, 60));
    EXPECT_EQ(other.GetSelectedShape().type, kLineHorizontal);
    EXPECT_EQ(CKlineDrawLine::g_HitShape.firstPoint, CPoint(50, 60));
    // A point outside the pane changes nothing.
    EXPECT_FALSE(other.HitTest(500, 30));
    // Row 30 is on the other painter's horizontal line, but column 500 is outside. Had this been
    // treated as an ordinary miss, the painter would have put its own horizontal line back into
    // g_HitShape.
    EXPECT_EQ(CKlineDrawLine::g_HitShape.type, kLineSegment);
}

TEST_F(ShapeHits, HandlesSitAroundTheEndPoints)
{
    PaintPicture picture(400, 240, chart.background);
    const ShapeRecord segment = Shape(kLineSegment, {50, 60}, {150, 110});
    painter.DrawSelectionMarks(picture.dc, segment);
    // A handle reaches 3 pixels to each side of its point. The right and bottom edges do not
    // belong to a CRect, so 47 to 52 hit and 53 misses.
    EXPECT_EQ(painter.GetHandleRect(0), CRect(47, 57, 53, 63));
    EXPECT_EQ(painter.GetHandleRect(1), CRect(147, 107, 153, 113));
    // Starts at -1 so that the 0 expected below must come from HitHandle.
    int handle = -1;
    EXPECT_TRUE(painter.HitHandle(CPoint(47, 57), handle, segment));
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(painter.HitHandle(CPoint(53, 60), handle, segment)) << "right edge excluded";
    EXPECT_TRUE(painter.HitHandle(CPoint(152, 112), handle, segment));
    EXPECT_EQ(handle, 1);
    EXPECT_FALSE(painter.HitHandle(CPoint(100, 85), handle, segment));
    // Magenta squares at both ends; arrows and texts have none.
    EXPECT_EQ(picture.At(47, 57), RGB(255, 0, 255));
    EXPECT_EQ(picture.At(147, 107), RGB(255, 0, 255));
    const ShapeRecord arrow = Shape(kLineUpArrow, {200, 100});
    // (47, 57) was inside the segment's first handle a moment ago, so the type of the shape passed
    // in has to decide, not the rectangles left from the last marks.
    EXPECT_FALSE(painter.HitHandle(CPoint(47, 57), handle, arrow));

    // In the not-xor mix the handles come and go: drawn twice they leave the picture as it was.
    PaintPicture feedback(400, 240, chart.background);
    // Not-xor is its own inverse, so the same call puts the handles on the picture and takes them
    // off again. An odd number of calls would leave them standing.
    painter.EraseSelectionMarks(feedback.dc, segment);
    EXPECT_GT(feedback.CountOther(chart.background, CRect(44, 54, 56, 66)), 10);
    painter.EraseSelectionMarks(feedback.dc, segment);
    EXPECT_EQ(feedback.CountOther(chart.background, CRect(0, 0, 400, 240)), 0);
}

TEST_F(ShapeHits, AOnePointShapeShowsOneHandle)
{
    PaintPicture picture(400, 240, chart.background);
    painter.DrawSelectionMarks(picture.dc, Shape(kLineHorizontal, {100, 100}));
    EXPECT_EQ(picture.At(97, 97), RGB(255, 0, 255));
    // The unused second point is (0, 0), so a handle drawn for it would light pixels in this
    // corner.
    EXPECT_EQ(picture.CountOther(chart.background, CRect(0, 0, 50, 50)), 0) << "no handle at (0, 0)";
}

TEST_F(ShapeHits, DraggedShapesStayInsideThePaneVertically)
{
    // Pane rows 20 .. 220: points stop at 21 and 219.
    painter.AddShape(CPoint(100, 100), CPoint(200, 150), kLineSegment, 0);
    // HitTest comes before the drag because it selects the shape. OffsetShapePoints is given no
    // type, yet it treats a one-point shape differently further down.
    ASSERT_TRUE(painter.HitTest(150, 125));
    CPoint first(100, 100);
    CPoint second(200, 150);
    // The mouse moves by (10, -125). The first point would land on row -25 and is held at 21, a
    // correction of 46 rows. The second gets the same correction, 25 + 46 = 71, so the shape is
    // not squashed.
    painter.OffsetShapePoints(first, second, 150, 125, 160, 0);
    EXPECT_EQ(first, CPoint(110, 21));
    EXPECT_EQ(second, CPoint(210, 71)) << "keeps its height";
    first = CPoint(100, 100);
    second = CPoint(200, 150);
    // Moving down 125 rows would put the second point at 275. It is held at 219, and the 56 rows
    // taken back also lift the first point from 225 to 169.
    painter.OffsetShapePoints(first, second, 150, 125, 150, 250);
    EXPECT_EQ(second, CPoint(200, 219));
    EXPECT_EQ(first, CPoint(100, 169));

    // A one-point shape stops its point at the bottom; its (0, 0) is moved but not held.
    painter.AddShape(CPoint(300, 100), CPoint(0, 0), kLineHorizontal, 0);
    ASSERT_TRUE(painter.HitTest(350, 100));
    first = CPoint(300, 100);
    second = CPoint(0, 0);
    // The first point would reach 400 and is held at 219, 181 rows back. The unused point follows
    // with 0 + 300 - 181 = 119, but its own row plays no part in the limit.
    painter.OffsetShapePoints(first, second, 350, 100, 350, 400);
    EXPECT_EQ(first, CPoint(300, 219));
    EXPECT_EQ(second, CPoint(0, 119));
}

TEST_F(ShapeHits, RemovingAShapeTakesOnlyTheFirstEqualOne)
{
    painter.AddShape(CPoint(1, 2), CPoint(3, 4), kLineSegment, RGB(1, 1, 1));
    painter.AddShape(CPoint(1, 2), CPoint(3, 4), kLineSegment, RGB(2, 2, 2));
    painter.AddShape(CPoint(1, 2), CPoint(3, 4), kLineTrend, RGB(3, 3, 3));
    // A single differing coordinate, 5 instead of 4, is enough to leave the list alone.
    EXPECT_FALSE(painter.RemoveShape(Shape(kLineSegment, {1, 2}, {3, 5})));
    EXPECT_EQ(painter.GetShapes().size(), 3u);
    EXPECT_TRUE(painter.RemoveShape(Shape(kLineSegment, {1, 2}, {3, 4})));
    ASSERT_EQ(painter.GetShapes().size(), 2u);
    // The shape to remove was red and still matched, so equality goes by type and points. Colour 2
    // at the front shows that the earlier of the two equal shapes went.
    EXPECT_EQ(painter.GetShapes().front().color, RGB(2, 2, 2));
}

} // namespace
} // namespace pxr9::drawing
