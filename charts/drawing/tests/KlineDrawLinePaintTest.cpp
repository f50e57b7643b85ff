/*
 * Draws shapes into an off-screen picture and reads the pixels back, so the tests see what a user
 * would see. Draw and DrawLine paint one shape directly and also record it while the record flag
 * is set; DrawShape and DrawShapes repaint from records. Chart, painter and picture are made anew
 * for each test, but the snail calendar's switch and time are globals that a test has to put back.
 * The calendar's dates, headings and date format are checked on their own, without a picture.
 */
#include "charts/drawing/KlineDrawLine.h"
#include "charts/drawing/SnailCalendar.h"
#include "charts/drawing/tests/PaintPicture.h"
#include "charts/drawing/tests/TestChart.h"
#include "foundation/ColorManager.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/ShippedLanguageTables.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string>
#include <vector>

namespace pxr9::drawing {
namespace {

using testing::PaintPicture;
using testing::TestChart;

// The picture is filled with one of these two backgrounds, and chart.background has to name the
// same one, because texts and arrows are mixed with it.
constexpr COLORREF kDark = RGB(26, 26, 26);
constexpr COLORREF kLight = RGB(251, 251, 251);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kWidth = 400;
constexpr int kHeight = 240;

// A 400 x 240 picture whose pane is (0, 20, 400, 220), prices 120 at the top to 80 at the bottom.
class PainterPicture : public ::testing::Test
{
protected:
    PainterPicture() { painter.SetOwner(&chart, 0); }

    // For shapes without text; texts call DrawLine directly to pass their string and font.
    void Draw(DrawLineType type, CPoint first, CPoint second, COLORREF colour = kRed)
    {
        painter.DrawLine(picture.dc, type, first, second, colour);
    }
    // The right and bottom edges of a CRect are excluded, so y to y + 1 selects exactly one row;
    // ColumnCount does the same across.
    [[nodiscard]] int RowCount(int y, COLORREF colour) const
    {
        return picture.Count(colour, CRect(0, y, kWidth, y + 1));
    }
    [[nodiscard]] int ColumnCount(int x, COLORREF colour) const
    {
        return picture.Count(colour, CRect(x, 0, x + 1, kHeight));
    }

    // Stands before the painter, which is given its address: members are destroyed in reverse
    // order, so the chart outlives the painter.
    TestChart chart;
    CKlineDrawLine painter;
    PaintPicture picture{kWidth, kHeight, kDark};
};

TEST_F(PainterPicture, ASegmentRunsFromItsFirstPointToItsSecond)
{
    Draw(kLineSegment, CPoint(50, 60), CPoint(150, 160));
    // The line drops one row a column, which gives 100 pixels from (50, 60) to (149, 159). The end
    // point itself stays unpainted, as GDI lines leave out their last pixel, and the total of 100
    // below confirms it.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(picture.At(50 + i, 60 + i), kRed) << i;
    EXPECT_EQ(picture.At(49, 59), kDark);
    EXPECT_EQ(picture.At(151, 161), kDark);
    EXPECT_EQ(picture.At(60, 80), kDark);
    EXPECT_EQ(picture.Count(kRed, CRect(0, 0, kWidth, kHeight)), 100);
}

TEST_F(PainterPicture, ASegmentLeavingThePaneStopsAtItsBorder)
{
    Draw(kLineSegment, CPoint(100, 100), CPoint(100, 400));
    EXPECT_EQ(picture.At(100, 100), kRed);
    // The checks stop at 218 and start again at 221, so they do not fix which row next to the
    // border is the last one drawn.
    EXPECT_EQ(picture.At(100, 218), kRed);
    EXPECT_EQ(picture.At(100, 221), kDark);
    EXPECT_EQ(picture.At(100, 99), kDark);
}

TEST_F(PainterPicture, TrendAndLevelLinesCrossTheWholePane)
{
    // Two points in one column have no finite slope, so this line must be drawn as a vertical
    // through the whole pane, not only between rows 60 and 80.
    Draw(kLineTrend, CPoint(100, 60), CPoint(100, 80));
    EXPECT_EQ(ColumnCount(100, kRed), 200) << "rows 20 to 219";
    EXPECT_EQ(picture.At(100, 19), kDark);

    Draw(kLineHorizontal, CPoint(30, 150), CPoint(0, 0), kMagenta);
    // The full count includes x 100, where the magenta line covers the red one; the red pixel a
    // row higher shows that nothing else was touched.
    EXPECT_EQ(RowCount(150, kMagenta), kWidth);
    EXPECT_EQ(picture.At(100, 149), kRed);
}

TEST_F(PainterPicture, FibonacciLevelsLieAtTheirPriceRowsWithReadableLabels)
{
    // From row 70 down to row 170: levels 61.8 % at 109, 50 % at 120, 38.2 % at 132; 161.8 % and
    // 261.8 % lie above the pane.
    Draw(kLineFibonacci, CPoint(60, 70), CPoint(60, 170));
    picture.Save("fibonacci-dark");
    EXPECT_EQ(RowCount(70, kRed), kWidth);
    EXPECT_EQ(RowCount(170, kRed), kWidth);
    for (int level : {109, 120, 132}) {
        // Dotted: many pixels of the colour, with gaps, right of the labels.
        const int lit = picture.Count(kRed, CRect(150, level, 290, level + 1));
        // The stretch is 140 pixels wide, so 140 lit pixels would mean a solid line. The wide
        // limits leave the dot pattern itself open.
        EXPECT_GT(lit, 30) << level;
        EXPECT_LT(lit, 140) << level;
    }
    // The stretch from x 60 to 290 lies between the labels at the left edge and the price labels
    // that start at x 300, so a lit pixel here can only come from the level line.
    EXPECT_EQ(picture.CountOther(kDark, CRect(60, 119, 290, 120)), 0) << "the level is one row";
    EXPECT_EQ(picture.CountOther(kDark, CRect(60, 121, 290, 122)), 0) << "the level is one row";

    // The percentage label starts at the pane's left edge one row below its level, in the colour.
    const CRect percentLabel(0, 121, 40, 132);
    // The colour is matched within 90 because smoothed glyph edges mix it with the background; an
    // exact match would miss those pixels.
    EXPECT_GT(picture.CountNear(kRed, percentLabel, 90), 10);
    // The price label ("100.000", the price at row 120) starts 100 pixels left of the right edge.
    const CRect priceLabel(300, 121, 360, 132);
    EXPECT_GT(picture.CountNear(kRed, priceLabel, 90), 10);
    EXPECT_EQ(picture.CountOther(kDark, CRect(260, 121, 299, 131)), 0) << "nothing left of the price label";
    // The digits stand 6 to 11 pixels high between their level and the next (readable, not a smudge).
    int firstRow = -1;
    // Both rows stay at -1 when no label is found, and the limits below then fail instead of
    // passing by chance.
    int lastRow = -1;
    for (int y = 121; y < 132; ++y) {
        if (picture.CountOther(kDark, CRect(300, y, 360, y + 1)) > 0) {
            // Set once, at the first row with a pixel, while lastRow moves on with each later one;
            // the height is therefore last minus first plus 1.
            firstRow = firstRow < 0 ? y : firstRow;
            lastRow = y;
        }
    }
    EXPECT_GE(firstRow, 121);
    EXPECT_LE(firstRow, 124);
    EXPECT_GE(lastRow - firstRow + 1, 6);
    EXPECT_LE(lastRow - firstRow + 1, 11);
}

TEST_F(PainterPicture, FibonacciWithBothPointsOnOneLevelDrawsOneLineAndNoLabels)
{
    // With a height of 0 all levels fall on row 100. A solid full row and nothing above or below
    // it shows that neither dots nor labels were added.
    Draw(kLineFibonacci, CPoint(60, 100), CPoint(200, 100));
    EXPECT_EQ(RowCount(100, kRed), kWidth);
    EXPECT_EQ(picture.CountOther(kDark, CRect(0, 0, kWidth, 100)), 0);
    EXPECT_EQ(picture.CountOther(kDark, CRect(0, 101, kWidth, kHeight)), 0);
}

TEST_F(PainterPicture, PercentageLabelsFollowTheFirstPoint)
{
    // First point at the top: "25%" is the level nearest the top (row 70 + 25), "75%" nearest the
    // bottom. The labels differ in their first digit's pixels.
    Draw(kLinePercent, CPoint(60, 70), CPoint(60, 170));
    // A second picture is needed because the levels share their rows: 25 % from row 70 is 95, and
    // 75 % from row 170 is 170 - 75 = 95 as well. On one picture the two drawings would cover each
    // other.
    PaintPicture reversed(kWidth, kHeight, kDark);
    painter.DrawLine(reversed.dc, kLinePercent, CPoint(60, 170), CPoint(60, 70), kRed);
    // The same rows carry the levels either way, but the labels swap.
    for (int level : {95, 120, 145}) {
        EXPECT_GT(picture.Count(kRed, CRect(150, level, 290, level + 1)), 30) << level;
        EXPECT_GT(reversed.Count(kRed, CRect(150, level, 290, level + 1)), 30) << level;
    }
    // Both boxes begin one row below their level and have the same size, 40 by 14, so their pixels
    // can be compared one to one by the offset from the corner.
    const CRect topLabel(0, 96, 40, 110);
    const CRect bottomLabel(0, 146, 40, 160);
    std::vector<COLORREF> topPixels;
    std::vector<COLORREF> reversedBottomPixels;
    for (int y = 0; y < topLabel.Height(); ++y) {
        for (int x = 0; x < topLabel.Width(); ++x) {
            topPixels.push_back(picture.At(topLabel.left + x, topLabel.top + y));
            reversedBottomPixels.push_back(reversed.At(bottomLabel.left + x, bottomLabel.top + y));
        }
    }
    EXPECT_EQ(topPixels, reversedBottomPixels) << "\"25%\" sits next to the first point either way";
    EXPECT_GT(picture.CountOther(kDark, topLabel), 5);
    // Without this, the equal pixels above could also mean that one and the same label stands at
    // every level.
    EXPECT_NE(picture.CountOther(kDark, topLabel), picture.CountOther(kDark, bottomLabel)) << "the labels differ";
}

TEST_F(PainterPicture, TextAndArrowsDrawnTwiceLeaveThePictureAsItWas)
{
    // The segment passes through (200, 120), the arrow's corner, so the second drawing has to
    // bring back a line as well as plain background.
    Draw(kLineSegment, CPoint(10, 30), CPoint(390, 210));
    const std::vector<COLORREF> before = picture.Pixels();
    const LOGFONTW font = DefaultTextFont();
    painter.DrawLine(picture.dc, kLineText, CPoint(120, 100), CPoint(0, 0), kRed, CString(L"Support 1925"), &font);
    Draw(kLineUpRightArrow, CPoint(200, 120), CPoint(0, 0), kMagenta);
    // Makes sure the first pass drew something; otherwise the comparison at the end would hold for
    // a painter that does nothing.
    EXPECT_NE(picture.Pixels(), before);
    painter.DrawLine(picture.dc, kLineText, CPoint(120, 100), CPoint(0, 0), kRed, CString(L"Support 1925"), &font);
    Draw(kLineUpRightArrow, CPoint(200, 120), CPoint(0, 0), kMagenta);
    EXPECT_EQ(picture.Pixels(), before);
}

struct ThemeCase
{
    const char* name;
    COLORREF background;
};

TEST_F(PainterPicture, TextAndArrowsShowInTheirColourInBothThemes)
{
    for (const ThemeCase& theme : {ThemeCase{"dark", kDark}, ThemeCase{"light", kLight}}) {
        SCOPED_TRACE(theme.name);
        // Must be set before drawing. The painter draws colour ^ background, and only on that same
        // background does the colour come out: 255 ^ 26 = 229, and 229 ^ 26 = 255 again.
        chart.background = theme.background;
        PaintPicture look(kWidth, kHeight, theme.background);
        const LOGFONTW font = DefaultTextFont();
        painter.DrawLine(look.dc, kLineText, CPoint(120, 100), CPoint(0, 0), kRed, CString(L"Breakout"), &font);
        painter.DrawLine(look.dc, kLineUpArrow, CPoint(200, 120), CPoint(0, 0), kMagenta);
        painter.DrawLine(look.dc, kLineDownArrow, CPoint(230, 120), CPoint(0, 0), kMagenta);
        // The arrow's shaft is filled with its colour, not with colour ^ background.
        EXPECT_EQ(look.At(208, 130), kMagenta);
        // This is 8 across and 4 down in the cell, as the shaft of a down arrow is in the upper
        // part; for the up arrow the point is 10 down.
        EXPECT_EQ(look.At(238, 124), kMagenta);
        EXPECT_EQ(look.At(201, 121), theme.background) << "the cell's corner stays background";
        EXPECT_GT(look.Count(kRed, CRect(120, 100, 120 + painter.GetLastTextSize().cx, 120)), 8);
        // The size is that of the last text, although two arrows were drawn after it; a 16 pixel
        // arrow cell would fail this limit.
        EXPECT_GT(painter.GetLastTextSize().cx, 30);
        look.Save(theme.background == kDark ? "text-arrows-dark" : "text-arrows-light");
    }
}

TEST_F(PainterPicture, TextPartlyOutsideThePaneShowsOnlyItsInsidePart)
{
    const LOGFONTW font = DefaultTextFont();
    // The anchor at x 370 is inside the pane, so the text is drawn, and its tail is cut at x 400.
    painter.DrawLine(picture.dc, kLineText, CPoint(370, 100), CPoint(0, 0), kRed, CString(L"Resistance"), &font);
    EXPECT_GT(picture.Count(kRed, CRect(370, 100, 400, 120)), 3);
    // A text wholly outside the pane with its anchor outside is not drawn.
    PaintPicture outside(kWidth + 100, kHeight, kDark);
    // This picture is 100 pixels wider than the pane, so a text that escaped would land on it and
    // be counted instead of falling off the edge.
    painter.DrawLine(outside.dc, kLineText, CPoint(420, 100), CPoint(0, 0), kRed, CString(L"Gone"), &font);
    EXPECT_EQ(outside.CountOther(kDark, CRect(0, 0, kWidth + 100, kHeight)), 0);
}

TEST_F(PainterPicture, AGiantTextIsDrawnOnlyWhereThePaneShowsIt)
{
    const std::vector<COLORREF> before = picture.Pixels();
    LOGFONTW font = DefaultTextFont();
    font.lfHeight = -400; // taller than the pane
    // 2000 wide letters make a text more than 100000 pixels long, of which the pane can show 50
    // columns, x 350 to 399. The work has to follow the visible part, not the size of the text.
    const CString giant(std::wstring(2000, L'W').c_str());
    painter.DrawLine(picture.dc, kLineText, CPoint(350, 21), CPoint(0, 0), kRed, giant, &font);
    EXPECT_GT(painter.GetLastTextSize().cx, 100000);
    EXPECT_GT(picture.CountOther(kDark, CRect(350, 21, 400, 220)), 100);
    EXPECT_EQ(picture.CountOther(kDark, CRect(0, 221, kWidth, kHeight)), 0);
    painter.DrawLine(picture.dc, kLineText, CPoint(350, 21), CPoint(0, 0), kRed, giant, &font);
    // Both passes must cut the text to the same part, or pixels of the first would stay behind.
    EXPECT_EQ(picture.Pixels(), before);
}

TEST_F(PainterPicture, ArrowsNeedTheirCornerStrictlyInsideThePane)
{
    // x 400 and row 220 are the pane's right and bottom borders themselves, which no longer count
    // as inside. At x 390 the arrow is drawn, although its cell would reach past the border.
    Draw(kLineUpArrow, CPoint(400, 100), CPoint(0, 0));
    Draw(kLineUpArrow, CPoint(100, 220), CPoint(0, 0));
    EXPECT_EQ(picture.CountOther(kDark, CRect(0, 0, kWidth, kHeight)), 0);
    Draw(kLineUpArrow, CPoint(390, 100), CPoint(0, 0));
    EXPECT_GT(picture.CountOther(kDark, CRect(390, 100, 400, 116)), 0);
}

TEST_F(PainterPicture, ARectangleWithACornerOutsideIsClippedToThePaneInAnyDirection)
{
    // One rectangle is given from either corner. The corner at (500, 300) is pulled back to the
    // pane's border, so the cut sides are drawn along it and not dropped.
    for (const auto& [from, to] :
         {std::pair{CPoint(300, 100), CPoint(500, 300)}, std::pair{CPoint(500, 300), CPoint(300, 100)}}) {
        PaintPicture look(kWidth, kHeight, kDark);
        painter.DrawLine(look.dc, kLineRectangle, from, to, kRed);
        EXPECT_EQ(look.At(300, 150), kRed);
        EXPECT_EQ(look.At(350, 100), kRed);
        EXPECT_EQ(look.At(350, 150), kDark) << "hollow";
        EXPECT_EQ(look.At(299, 150), kDark);
        // Two columns are counted because the exact border column is left open. The side covers
        // the rows from 100 to the bottom, about 120, so more than 100 means a continuous line.
        EXPECT_GT(look.Count(kRed, CRect(398, 100, 400, 220)), 100) << "cut side along the right border";
        EXPECT_GT(look.Count(kRed, CRect(300, 218, 400, 220)), 90) << "cut side along the bottom border";
    }
}

TEST_F(PainterPicture, CycleAndFibonacciCycleLinesStandOnTheirSteps)
{
    Draw(kLineCycle, CPoint(20, 100), CPoint(70, 100));
    // A step of 50 from x 20 gives eight lines, the last at 370, as 420 is beyond the pane. More
    // than 190 of 200 rows leaves some slack at the ends.
    for (int x : {20, 70, 120, 170, 220, 270, 320, 370})
        EXPECT_GT(ColumnCount(x, kRed), 190) << x;
    EXPECT_EQ(ColumnCount(45, kRed), 0);

    PaintPicture fibonacci(kWidth, kHeight, kDark);
    // Nobody sets the spacing here: drawing leaves the chart's own 7 pixels in the painter, as
    // GetBarSpacing shows below.
    painter.DrawLine(fibonacci.dc, kLineFibonacciCycle, CPoint(20, 100), CPoint(0, 0), kRed);
    fibonacci.Save("fibonacci-cycle-dark");
    // Pitch 7: the cycle lines at 20 + 7 * 1, 2, 3, 5, 8, 13, 21, 34; 55 * 7 lies beyond the pane.
    EXPECT_EQ(painter.GetBarSpacing(), 7);
    for (int x : {27, 34, 41, 55, 76, 111, 167, 258})
        EXPECT_GE(fibonacci.Count(kRed, CRect(x, 40, x + 1, 220)), 50) << x;
    // 180 rows are counted. The solid line fills nearly all of them, while for the dotted ones
    // above 50 is enough.
    EXPECT_GT(fibonacci.Count(kRed, CRect(20, 40, 21, 220)), 170) << "the solid first line";
    EXPECT_EQ(fibonacci.Count(kRed, CRect(200, 40, 201, 220)), 0);
}

TEST_F(PainterPicture, FansStartingRightOfTheDataAreNotRepainted)
{
    // Bar centres start at x 2 and are 7 apart, so the tenth is at 2 + 9 * 7 = 65.
    chart.visibleCount = 10; // the data ends at x 65
    ShapeRecord fan;
    fan.type = kLineGannFan;
    fan.firstPoint = CPoint(100, 150);
    fan.secondPoint = CPoint(150, 100);
    fan.color = kRed;
    // DrawShape is given a record, as in a repaint. The fan's origin at x 100 is to the right of
    // the last bar, so it is skipped.
    painter.DrawShape(picture.dc, fan);
    EXPECT_EQ(picture.CountOther(kDark, CRect(0, 0, kWidth, kHeight)), 0);
    // Only the origin moves to the left of x 65. The second point stays at 150, beyond the data,
    // so it is the first point that decides.
    fan.firstPoint.x = 40;
    painter.DrawShape(picture.dc, fan);
    EXPECT_GT(picture.CountOther(kDark, CRect(0, 0, kWidth, kHeight)), 100);
}

TEST_F(PainterPicture, AGannFanDrawnRightToLeftStartsFromItsLeftPoint)
{
    painter.SetRecordFlag(1);
    // The points are swapped before recording, because the rays run to the right from the first
    // point. Left unswapped, the fan would open from (200, 100), away from the other point.
    Draw(kLineGannFan, CPoint(200, 100), CPoint(100, 150));
    painter.SetRecordFlag(0);
    ASSERT_EQ(painter.GetShapes().size(), 1u);
    EXPECT_EQ(painter.GetShapes().front().firstPoint, CPoint(100, 150));
    // The solid ray of ratio 1 passes through the right point.
    EXPECT_EQ(picture.At(200, 100), kRed);
    EXPECT_EQ(picture.CountOther(kDark, CRect(0, 0, 99, kHeight)), 0) << "nothing left of the origin";
}

TEST_F(PainterPicture, ShapesRecordOnceWhileTheFlagIsSetAndNeverOnRepaint)
{
    painter.SetRecordFlag(1);
    // This shape is made of three lines, each of which could record itself while the flag is on.
    Draw(kLineParallel, CPoint(50, 100), CPoint(150, 120));
    EXPECT_EQ(painter.GetShapes().size(), 1u) << "one record, not one per line";
    EXPECT_EQ(painter.GetRecordFlag(), 0) << "compound shapes clear the flag";
    // The flag has to be raised again here, because the parallel lines cleared it.
    painter.SetRecordFlag(1);
    Draw(kLineSegment, CPoint(50, 100), CPoint(150, 120));
    EXPECT_EQ(painter.GetRecordFlag(), 1) << "single shapes leave it to the caller";
    painter.SetRecordFlag(0);
    ASSERT_EQ(painter.GetShapes().size(), 2u);
    EXPECT_EQ(painter.GetShapes().back().color, kRed);

    // The flag is 0 at this point. Were it still set, a repaint could append the shapes it is
    // drawing to the list it is reading.
    painter.DrawShapes(picture.dc);
    EXPECT_EQ(painter.GetShapes().size(), 2u);
    // Degenerate shapes draw and record nothing.
    painter.SetRecordFlag(1);
    // The three shapes have nothing to build on: parallel lines with no width and so no slope, a
    // rectangle with both corners in one place, and a cycle of step 0.
    Draw(kLineParallel, CPoint(50, 100), CPoint(50, 120));
    Draw(kLineRectangle, CPoint(50, 100), CPoint(50, 100));
    Draw(kLineCycle, CPoint(80, 100), CPoint(80, 100));
    painter.SetRecordFlag(0);
    EXPECT_EQ(painter.GetShapes().size(), 2u);
}

TEST_F(PainterPicture, RegressionShapesAreRecordedOnTheRegressionLine)
{
    // Closes rise by 0.25 a bar: rows 120, 118.75, ... at bar centres 2, 9, 16 ...
    painter.SetRecordFlag(1);
    // x 23 and x 100 are the centres of bars 3 and 14 (2 + 7 * 3 and 2 + 7 * 14). The rows 40 and
    // 200 are far from the closes and get replaced.
    Draw(kLineRegressionChannel, CPoint(23, 40), CPoint(100, 200));
    painter.SetRecordFlag(0);
    ASSERT_EQ(painter.GetShapes().size(), 1u);
    const ShapeRecord& shape = painter.GetShapes().front();
    // The closes lie on a straight line, so the fitted line runs through them: 120 - 3 * 1.25 =
    // 116.25 for bar 3 and 102.5 for bar 14. The tolerance of 1.5 takes up rounding to whole rows.
    EXPECT_NEAR(shape.firstPoint.y, chart.PriceToY(chart.closes[3], 0), 1.5);
    EXPECT_NEAR(shape.secondPoint.y, chart.PriceToY(chart.closes[14], 0), 1.5);
    // The channel continues dotted to the right border.
    EXPECT_GT(picture.CountOther(kDark, CRect(300, 20, 400, 220)), 20);

    // Without bars under the range nothing is drawn or recorded.
    painter.ClearShapes();
    PaintPicture empty(kWidth, kHeight, kDark);
    painter.SetRecordFlag(1);
    // The flag is set for this call too, so the empty list means that the shape was turned down,
    // not that recording was off.
    painter.DrawLine(empty.dc, kLineRegression, CPoint(300, 40), CPoint(390, 200), kRed);
    painter.SetRecordFlag(0);
    EXPECT_TRUE(painter.GetShapes().empty());
    EXPECT_EQ(empty.CountOther(kDark, CRect(0, 0, kWidth, kHeight)), 0);
}

TEST_F(PainterPicture, EveryTypeDrawsInsideItsPane)
{
    // A look at all shapes together, and a check that none draws outside the pane.
    const LOGFONTW font = DefaultTextFont();
    // One-point types carry (0, 0) as second point. Trend, rays and fan run on to the border by
    // themselves, so they are the ones that would leave the pane first if clipping failed.
    const std::vector<std::pair<DrawLineType, std::pair<CPoint, CPoint>>> shapes = {
        {kLineSegment, {{20, 40}, {80, 90}}},      {kLineTrend, {{20, 200}, {80, 180}}},
        {kLineUp45, {{100, 200}, {0, 0}}},         {kLineDown45, {{100, 40}, {0, 0}}},
        {kLineParallel, {{150, 150}, {200, 140}}}, {kLineSpeed, {{30, 210}, {90, 150}}},
        {kLineSine, {{60, 120}, {110, 90}}},       {kLineArc, {{250, 150}, {300, 120}}},
        {kLineRectangle, {{320, 40}, {380, 80}}},  {kLineUpArrow, {{300, 180}, {0, 0}}},
    };
    for (const COLORREF background : {kDark, kLight}) {
        chart.background = background;
        // 20 rows taller than usual, which gives a strip below the pane as well as the 20 rows
        // above it. Both strips must stay plain background.
        PaintPicture look(kWidth, kHeight + 20, background);
        for (const auto& [type, points] : shapes)
            painter.DrawLine(look.dc, type, points.first, points.second, kRed);
        painter.DrawLine(look.dc, kLineText, CPoint(200, 60), CPoint(0, 0), kRed, CString(L"Drawn lines"), &font);
        painter.DrawLine(look.dc, kLineFibonacci, CPoint(140, 80), CPoint(140, 120), RGB(0, 160, 255));
        look.Save(background == kDark ? "all-shapes-dark" : "all-shapes-light");
        EXPECT_EQ(look.CountOther(background, CRect(0, 0, kWidth, 20)), 0);
        EXPECT_EQ(look.CountOther(background, CRect(0, 221, kWidth, kHeight + 20)), 0);
    }
}

TEST(SnailCalendar, ColumnsAddTheirDaysRowByRow)
{
    // The first index is the column, the second the row, and the values are seconds counted from
    // the start time, 0 here. Each row adds its own days to the one above: column 0 begins with 25
    // and adds 10 to reach 35, and the ninth row of column 2 sums up to 652 days.
    const SnailDates dates = SnailCalendarDates(0);
    EXPECT_EQ(dates[0][0], 25 * 86400);
    EXPECT_EQ(dates[0][1], 35 * 86400);
    EXPECT_EQ(dates[1][0], 29 * 86400);
    EXPECT_EQ(dates[2][8], (87 + 37 + 28 + 44 + 52 + 69 + 86 + 109 + 140) * 86400LL);
    EXPECT_EQ(dates[3][2], (58 + 24 + 19) * 86400LL);
}

// The column heads in each interface language: no English in the Chinese interfaces.
TEST(SnailCalendar, ColumnHeadsReadInTheInterfaceLanguage)
{
    // The rows follow the language numbers that are passed to Use, so their order must not change.
    const std::array<std::array<CString, kSnailColumnCount>, 3> heads{{
        {L"太阳", L"月亮", L"水星2", L"水星1"},
        {L"太陽", L"月亮", L"水星2", L"水星1"},
        {L"Sun", L"Moon", L"Mer2", L"Mer1"},
    }};
    pxr9::testing::ShippedLanguageTables tables("pxr9-snail");
    for (int language = 0; language < 3; ++language) {
        // SnailColumnNames takes no argument and reads the language in force, so the switch has to
        // come first in each pass.
        tables.Use(language);
        EXPECT_EQ(SnailColumnNames(), heads[static_cast<std::size_t>(language)]) << "language " << language;
    }
}

TEST(SnailCalendar, DatesShowTwoDigitYearMonthAndDay)
{
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so month 11 is December.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 15;
    // Noon keeps the date steady: should clocks change within the 25 days added below, an hour
    // more or less still falls on the same day.
    local.tm_hour = 12;
    // -1 lets mktime find out whether daylight saving time applies.
    local.tm_isdst = -1;
    const std::time_t noon = std::mktime(&local);
    EXPECT_EQ(FormatSnailDate(noon), CString(L"26-12-15"));
    // Day 15 plus 25 is day 40 of December, which is 9 January, so month and year roll over and
    // single digits get a leading zero.
    EXPECT_EQ(FormatSnailDate(noon + 25 * 86400), CString(L"27-01-09"));
}

TEST_F(PainterPicture, TheSnailCalendarIsDrawnOnTheMainPaneWhileItIsOn)
{
    const COLORREF calendar = CColorManager::GetInstance()->GetColor(88);
    // These globals apply to each painter in the process, so the calendar must be switched off
    // again before the test ends, or later tests that call DrawShapes would find it in their
    // pictures.
    g_SnailCalendarShown = 1;
    g_SnailCalendarTime = 0;
    // No shapes are stored in the painter, so the pixels found below all belong to the calendar.
    painter.DrawShapes(picture.dc);
    picture.Save("snail-calendar-dark");
    EXPECT_EQ(picture.At(100, 20), calendar) << "the frame's top";
    EXPECT_EQ(picture.At(0, 100), calendar) << "the frame's left";
    EXPECT_GT(picture.CountOther(kDark, CRect(60, 21, 150, 33)), 10) << "the title's date";
    EXPECT_GT(picture.CountOther(kDark, CRect(1, 46, 53, 59)), 10) << "the first date";
    EXPECT_EQ(picture.CountOther(kDark, CRect(213, 21, kWidth, kHeight)), 0) << "212 pixels wide";

    PaintPicture second(kWidth, kHeight, kDark);
    CKlineDrawLine subPane;
    subPane.SetOwner(&chart, 1);
    // The switch is still on here and the chart is the same, so the pane number given to SetOwner
    // is what keeps the calendar away.
    subPane.DrawShapes(second.dc);
    g_SnailCalendarShown = 0;
    EXPECT_EQ(second.CountOther(kDark, CRect(0, 0, kWidth, kHeight)), 0) << "not on another pane";
}

} // namespace
} // namespace pxr9::drawing
