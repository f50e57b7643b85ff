/*
 * Checks CDC's drawing calls pixel by pixel on small canvases that start white. Many tests make
 * the same picture in two ways, such as a chain of LineTo calls, Qt's own painter, an XOR mix over
 * black or an unclipped drawing on one side, and require equal pixels. The usual order is ground
 * first, then clip region, viewport origin and drawing; before pixels are read the origin and clip
 * are set back, because GetPixel follows the origin and answers CLR_INVALID outside the clip. Text
 * is mostly judged by its ink box and measured size.
 */
#include "platform/gui/DC.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Font.h"
#include "platform/gui/NineSlice.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/tests/TestCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using pxr9::gui::test::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Both shapes are half-open. The line from x 2 to 8 colours 2 to 7, and the rectangle from (10,
// 10) to (15, 14) ends at column 14 and row 13, with the pen on that rim and the brush inside it.
TEST(DC, LineLeavesOutItsLastPointAndRectangleItsRightAndBottomEdges)
{
    Canvas canvas(20, 20);
    CPen pen(PS_SOLID, 1, kBlack);
    canvas.dc().SelectObject(&pen);
    canvas.dc().MoveTo(2, 3);
    canvas.dc().LineTo(8, 3);
    EXPECT_EQ(canvas.dc().GetPixel(2, 3), kBlack);
    EXPECT_EQ(canvas.dc().GetPixel(7, 3), kBlack);
    EXPECT_EQ(canvas.dc().GetPixel(8, 3), kWhite);

    CBrush brush(kRed);
    canvas.dc().SelectObject(&brush);
    canvas.dc().Rectangle(10, 10, 15, 14);
    EXPECT_EQ(canvas.dc().GetPixel(10, 10), kBlack);
    EXPECT_EQ(canvas.dc().GetPixel(14, 13), kBlack) << "outline along the last column and row inside";
    EXPECT_EQ(canvas.dc().GetPixel(12, 12), kRed);
    EXPECT_EQ(canvas.dc().GetPixel(15, 12), kWhite);
    EXPECT_EQ(canvas.dc().GetPixel(12, 14), kWhite);
}

// XOR with the same pen undoes itself: blue (0, 0, 255) under the pen (200, 120, 40) becomes (200,
// 120, 215) and then (0, 0, 255) again. The inverted mix does the same, as its two inversions
// cancel. The centre of the cross hair at (23, 17) is hit by both lines, so it is back to its
// ground after one drawing.
TEST(DC, XorLinesDrawnTwiceRestoreThePicture)
{
    for (const int mixMode : {R2_XORPEN, R2_NOTXORPEN}) {
        Canvas canvas(40, 40);
        canvas.dc().FillSolidRect(0, 0, 20, 40, kBlue);
        const std::vector<COLORREF> before = canvas.Pixels();
        CPen pen(PS_SOLID, 1, RGB(200, 120, 40));
        canvas.dc().SelectObject(&pen);
        canvas.dc().SetROP2(mixMode);
        const auto crossHair = [&] {
            canvas.dc().MoveTo(0, 17);
            canvas.dc().LineTo(40, 17);
            canvas.dc().MoveTo(23, 0);
            canvas.dc().LineTo(23, 40);
        };
        crossHair();
        // Without this, a mix that drew nothing would pass the comparison at the end.
        EXPECT_NE(canvas.Pixels(), before) << "mix mode " << mixMode;
        EXPECT_NE(canvas.dc().GetPixel(5, 17), kBlue);
        crossHair();
        EXPECT_EQ(canvas.Pixels(), before) << "mix mode " << mixMode;
    }
}

// A zig-zag that leaves the canvas on both sides and turns between steep and flat lines, where a
// polyline's joints would differ from separate lines.
std::vector<POINT> ZigZag()
{
    // Gives 40 points with x from -12 to 183 and y between -8 and 62: (-12, -8), (-7, 29), (-2,
    // -5), (3, 32) and so on. On the 120 x 60 canvas of the line tests it therefore crosses the
    // edges.
    std::vector<POINT> points;
    for (int i = 0; i < 40; ++i) {
        points.push_back({-12 + i * 5, (i * 37) % 71 - 8});
    }
    return points;
}

// Pens, mixes, clips and origins lines are drawn under, the clip crossing the lines.
struct LineCase
{
    const char* what;
    int penStyle;
    int penWidth;
    int mixMode;
    // In device pixels, so the origin of the case does not move it.
    CRect clip; // empty: none
    CPoint origin;
};

// The clips make it risky to pass over lines that seem unseen. The strip from 70 to 76 holds the
// corner at x 73, and with the pen 4 wide a line running just beside the strip from 50 to 53 can
// still put ink into it.
const LineCase kLineCases[] = {
    {"plain", PS_SOLID, 1, R2_COPYPEN, {}, {0, 0}},
    {"narrow clip strip", PS_SOLID, 1, R2_COPYPEN, {70, 0, 76, 60}, {0, 0}},
    {"clip strip with a moved origin", PS_SOLID, 1, R2_COPYPEN, {30, 10, 41, 50}, {9, -4}},
    {"dashed pen", PS_DOT, 1, R2_COPYPEN, {20, 0, 90, 60}, {0, 0}},
    {"wide pen next to the clip", PS_SOLID, 4, R2_COPYPEN, {50, 20, 53, 40}, {0, 0}},
    {"xor mix", PS_SOLID, 1, R2_XORPEN, {10, 5, 120, 30}, {0, 0}},
};

// Two canvases set up alike for a case (half blue, so a mix shows), each drawn on by `draw` with
// the case's pen, then compared whole once the clip and origin are gone.
template <class DrawExpected, class DrawTested>
void ExpectLinesAlike(const LineCase& c, DrawExpected drawExpected, DrawTested drawTested)
{
    SCOPED_TRACE(c.what);
    Canvas expected(120, 60);
    Canvas tested(120, 60);
    CPen expectedPen(c.penStyle, c.penWidth, RGB(200, 120, 40));
    CPen testedPen(c.penStyle, c.penWidth, RGB(200, 120, 40));
    // The ground is painted before the clip is selected and the origin moved, so that both
    // canvases get the whole left half blue.
    for (auto [canvas, pen] : {std::pair{&expected, &expectedPen}, std::pair{&tested, &testedPen}}) {
        canvas->dc().FillSolidRect(0, 0, 60, 60, kBlue);
        // This region dies at the end of the pass, before the lines are drawn, so the DC must keep
        // the clip area itself.
        CRgn clip;
        if (!c.clip.IsRectEmpty()) {
            clip.CreateRectRgnIndirect(&c.clip);
            canvas->dc().SelectClipRgn(&clip);
        }
        canvas->dc().SetViewportOrg(c.origin.x, c.origin.y);
        canvas->dc().SetROP2(c.mixMode);
        canvas->dc().SelectObject(pen);
    }
    drawExpected(expected.dc());
    drawTested(tested.dc());
    for (Canvas* canvas : {&expected, &tested}) {
        canvas->dc().SelectClipRgn(nullptr);
        canvas->dc().SetViewportOrg(0, 0);
    }
    // Two empty pictures would be equal as well; this third canvas shows that the case reached the
    // picture inside its clip.
    Canvas undrawn(120, 60);
    undrawn.dc().FillSolidRect(0, 0, 60, 60, kBlue);
    EXPECT_NE(expected.Pixels(), undrawn.Pixels()) << "the case must draw something";
    EXPECT_EQ(tested.Pixels(), expected.Pixels());
}

// PolylineTo changes the pixels a MoveTo/LineTo chain changes, under every clip and pen, also when
// it passes over the lines outside the clip; it leaves the current position at the last point.
TEST(DC, PolylineToDrawsWhatTheChainOfLineToCallsDraws)
{
    const std::vector<POINT> points = ZigZag();
    for (const LineCase& c : kLineCases) {
        ExpectLinesAlike(
            c,
            [&points](CDC& dc) {
                dc.MoveTo(points.front());
                for (std::size_t i = 1; i < points.size(); ++i) {
                    dc.LineTo(points[i]);
                }
            },
            [&points](CDC& dc) {
                // PolylineTo goes on from the current position, so the first point is given by
                // MoveTo and the remaining 39 by the call. Passing the first point again would add
                // a line of no length.
                dc.MoveTo(points.front());
                ASSERT_TRUE(dc.PolylineTo(points.data() + 1, static_cast<int>(points.size() - 1)));
                EXPECT_EQ(dc.GetCurrentPosition(), CPoint(points.back()));
            });
    }
}

// PolyPolyline draws each run of points as a MoveTo to its first and LineTo calls through the rest
// draw it (a run of one point draws nothing), and leaves the current position where it was.
TEST(DC, PolyPolylineDrawsEachRunAsMoveToAndLineToCallsDrawIt)
{
    const std::vector<POINT> points = ZigZag();
    // The short runs check the step from run to run: the runs start at points 0, 2, 7, 8, 10, 19,
    // 22 and 24, and no line may join the end of one to the start of the next.
    const std::vector<DWORD> runs{2, 5, 1, 2, 9, 3, 2, 16}; // 40 points in all
    for (const LineCase& c : kLineCases) {
        ExpectLinesAlike(
            c,
            [&points, &runs](CDC& dc) {
                // Index of the run's first point. For the run of one the inner loop does not
                // start, as first + 1 is already its end.
                std::size_t first = 0;
                for (const DWORD count : runs) {
                    dc.MoveTo(points[first]);
                    for (std::size_t i = first + 1; i < first + count; ++i) {
                        dc.LineTo(points[i]);
                    }
                    first += count;
                }
            },
            [&points, &runs](CDC& dc) {
                dc.MoveTo(7, 9);
                ASSERT_TRUE(dc.PolyPolyline(points.data(), runs.data(), static_cast<int>(runs.size())));
                EXPECT_EQ(dc.GetCurrentPosition(), CPoint(7, 9));
            });
    }
}

// Rectangle outlines its area along the inner edge under every clip and origin, with or without a
// brush, the same whether Qt strokes the outline (a mix) or it is filled as four edges (plain).
TEST(DC, RectangleOutlinesAlikeUnderAClipOfStripsAndWithAMix)
{
    CRgn strips; // three strips crossing the rectangles' edges
    strips.CreateRectRgn(0, 4, 60, 7);
    CRgn second;
    second.CreateRectRgn(12, 0, 15, 40);
    strips.CombineRgn(&strips, &second, RGN_OR);
    second.DeleteObject();
    second.CreateRectRgn(30, 20, 60, 40);
    strips.CombineRgn(&strips, &second, RGN_OR);
    struct Case
    {
        const char* what;
        CRect rect;
        bool clipped;
        CPoint origin;
        bool brush;
    };
    const Case cases[] = {
        {"plain", {3, 2, 40, 30}, false, {0, 0}, false},
        {"filled", {3, 2, 40, 30}, false, {0, 0}, true},
        {"under strips", {3, 2, 40, 30}, true, {0, 0}, false},
        {"under strips, filled, moved", {3, 2, 40, 30}, true, {5, 3}, true},
        {"reversed corners", {40, 30, 3, 2}, true, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Under XOR over black the outline is the pen's colour where the plain one is: the stroked
        // outline is the picture the plain one must match.
        Canvas plain(60, 40);
        Canvas mixed(60, 40);
        for (Canvas* canvas : {&plain, &mixed}) {
            canvas->dc().FillSolidRect(0, 0, 60, 40, kBlack);
            canvas->dc().SelectClipRgn(c.clipped ? &strips : nullptr);
            canvas->dc().SetViewportOrg(c.origin.x, c.origin.y);
            if (!c.brush) {
                // Otherwise the brush already in the DC would fill the inside, and the case is
                // meant to show the outline alone.
                canvas->dc().SelectStockObject(NULL_BRUSH);
            }
        }
        CPen plainPen(PS_SOLID, 1, kMagenta);
        CPen mixedPen(PS_SOLID, 1, kMagenta);
        CBrush plainBrush(kBlue);
        CBrush mixedBrush(kBlue);
        plain.dc().SelectObject(&plainPen);
        mixed.dc().SelectObject(&mixedPen);
        if (c.brush) {
            plain.dc().SelectObject(&plainBrush);
            mixed.dc().SelectObject(&mixedBrush);
        }
        // The mix applies to the brush too, and 0 XOR blue is blue, so the filled cases stay
        // comparable.
        mixed.dc().SetROP2(R2_XORPEN);
        plain.dc().Rectangle(&c.rect);
        mixed.dc().Rectangle(&c.rect);
        for (Canvas* canvas : {&plain, &mixed}) {
            canvas->dc().SelectClipRgn(nullptr);
            canvas->dc().SetViewportOrg(0, 0);
        }
        int outlined = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                const COLORREF expected = mixed.dc().GetPixel(x, y);
                outlined += expected == kMagenta ? 1 : 0;
                ASSERT_EQ(plain.dc().GetPixel(x, y), expected) << "at " << x << "," << y;
            }
        }
        EXPECT_GT(outlined, 0) << "the case must outline something";
    }

    // A rectangle one or two pixels wide or high is all outline (where a mix would meet itself).
    for (const CRect& thin : {CRect(20, 3, 21, 30), CRect(3, 10, 40, 11), CRect(20, 10, 22, 12)}) {
        Canvas canvas(60, 40);
        CPen pen(PS_SOLID, 1, kMagenta);
        canvas.dc().SelectObject(&pen);
        canvas.dc().Rectangle(&thin);
        // A 1 x 27 bar, a 37 x 1 bar and a 2 x 2 square have no inside, so the ink box must equal
        // the rectangle. In the bars opposite edges fall on the same pixels, which under XOR would
        // cancel out.
        EXPECT_EQ(canvas.Ink(), thin);
        EXPECT_EQ(canvas.dc().GetPixel(thin.right - 1, thin.bottom - 1), kMagenta);
        EXPECT_EQ(canvas.dc().GetPixel(thin.left, thin.top), kMagenta);
    }
}

// A plain straight line changes the pixels Qt strokes for it (as a line under XOR over black
// shows them), whichever way it runs, under a clip of strips, through an origin and a scaling.
TEST(DC, SlopedLinesTakeThePixelsQtsOnePixelLineTakes)
{
    // Lines drawn through the DC in every direction and length, beside the same lines drawn by
    // Qt's painter with the DC's one-pixel pen: inside the picture the DC may set the pixels
    // itself, near its edges and under a clip of several rectangles it leaves them to Qt.
    constexpr int kWidth = 120;
    constexpr int kHeight = 90;
    struct Case
    {
        const char* name;
        CPoint origin;           // the DC's viewport origin
        std::vector<CRect> clip; // device coordinates; none when empty
        int reach;               // how far past the picture the ends may lie
    };
    const Case cases[] = {
        {"inside the picture", CPoint(0, 0), {}, 0},
        {"moved by the viewport origin", CPoint(7, -5), {}, 0},
        {"under one clip rectangle", CPoint(0, 0), {CRect(20, 15, 95, 70)}, 0},
        {"under a clip of two strips", CPoint(2, 3), {CRect(30, 0, 36, kHeight), CRect(0, 40, kWidth, 47)}, 0},
        {"ends past the picture", CPoint(0, 0), {}, 40},
    };
    // A fixed seed gives the same lines on every run, so a failing pixel can be found again.
    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        // Unsigned multiplication wraps by rule, so overflow is part of the method. The shift by 8
        // drops the lowest bits, which repeat after short cycles in a generator of this kind.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Canvas canvas(kWidth, kHeight);
        QImage expected(kWidth, kHeight, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, false);
        CRgn region;
        if (!test.clip.empty()) {
            // CombineRgn writes into an existing region, so an empty one is created first to
            // gather the parts.
            region.CreateRectRgn(0, 0, 0, 0);
            QRegion qtRegion;
            for (const CRect& rect : test.clip) {
                CRgn part;
                part.CreateRectRgnIndirect(&rect);
                region.CombineRgn(&region, &part, RGN_OR);
                qtRegion += QRect(rect.left, rect.top, rect.Width(), rect.Height());
            }
            canvas.dc().SelectClipRgn(&region);
            // A QPainter takes its clip in the coordinates then in force, so it is set before
            // translate moves them; this way both clips stay in device pixels.
            painter.setClipRegion(qtRegion);
        }
        canvas.dc().SetViewportOrg(test.origin.x, test.origin.y);
        painter.translate(test.origin.x, test.origin.y);
        for (int line = 0; line < 400; ++line) {
            // Channels stay below 200, so no line is white and lost on the white ground.
            const COLORREF colour = RGB(next(200), next(200), next(200));
            const int spanX = kWidth + 2 * test.reach;
            const int spanY = kHeight + 2 * test.reach;
            // Taking the reach and origin off places the start where it belongs once the origin is
            // added: with origin 7 and reach 0, x is -7 to 112 and lands on 0 to 119. With reach
            // 40 it runs from -40 to 159. The short lines then add -8 to 8 across and -30 to 30
            // down.
            CPoint from(next(spanX) - test.reach - test.origin.x, next(spanY) - test.reach - test.origin.y);
            // Mostly short lines, as an indicator's, some across the picture.
            CPoint to = line % 4 == 0
                            ? CPoint(next(spanX) - test.reach - test.origin.x, next(spanY) - test.reach - test.origin.y)
                            : CPoint(from.x + next(17) - 8, from.y + next(61) - 30);
            CPen pen(PS_SOLID, 1, colour);
            CPen* previous = canvas.dc().SelectObject(&pen);
            canvas.dc().MoveTo(from);
            canvas.dc().LineTo(to);
            canvas.dc().SelectObject(previous);
            QPen qtPen(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)), 1);
            qtPen.setCosmetic(true);
            // The flat cap leaves the end point out, as LineTo does; Qt's default square cap would
            // cover it.
            qtPen.setCapStyle(Qt::FlatCap);
            painter.setPen(qtPen);
            painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
        }
        canvas.dc().SetViewportOrg(0, 0);
        canvas.dc().SelectClipRgn(nullptr);
        painter.end();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const QRgb want = expected.pixel(x, y);
                ASSERT_EQ(canvas.dc().GetPixel(x, y), RGB(qRed(want), qGreen(want), qBlue(want))) << x << "," << y;
            }
        }
    }
}

// Horizontal and vertical lines, drawn plain on one canvas and with XOR over black on the other,
// where 0 XOR magenta is magenta, must give the same picture. Direction matters because the end
// point is left out: down from 2 to 30 covers rows 2 to 29, while up from 30 to 2 covers 30 to 3.
// Swapping the ends to draw from the smaller coordinate would shift the line by a pixel.
TEST(DC, StraightLinesChangeThePixelsOfTheStrokedLine)
{
    CRgn strips;
    strips.CreateRectRgn(0, 4, 40, 7);
    CRgn second;
    second.CreateRectRgn(12, 0, 15, 40);
    strips.CombineRgn(&strips, &second, RGN_OR);
    struct Case
    {
        const char* what;
        CPoint from;
        CPoint to;
        bool clipped;
        CPoint origin;
        bool scaled;
    };
    // The moved case runs at device row 5, within the strip of rows 4 to 6, and starts at x 41,
    // beyond the canvas of 40. The case with equal ends also has to leave a mark, by the check
    // against an undrawn picture below.
    const Case cases[] = {
        {"down", {13, 2}, {13, 30}, false, {0, 0}, false},
        {"up", {13, 30}, {13, 2}, false, {0, 0}, false},
        {"right", {2, 5}, {35, 5}, false, {0, 0}, false},
        {"left", {35, 5}, {2, 5}, false, {0, 0}, false},
        {"one pixel", {20, 20}, {20, 21}, false, {0, 0}, false},
        {"a point", {20, 20}, {20, 20}, false, {0, 0}, false},
        {"down across strips", {13, 1}, {13, 38}, true, {0, 0}, false},
        {"left across strips, moved", {38, 2}, {1, 2}, true, {3, 3}, false},
        {"scaled", {4, 3}, {4, 15}, false, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas plain(40, 40);
        Canvas mixed(40, 40);
        CPen plainPen(PS_SOLID, 1, kMagenta);
        CPen mixedPen(PS_SOLID, 1, kMagenta);
        plain.dc().SelectObject(&plainPen);
        mixed.dc().SelectObject(&mixedPen);
        for (Canvas* canvas : {&plain, &mixed}) {
            canvas->dc().FillSolidRect(0, 0, 40, 40, kBlack);
            canvas->dc().SelectClipRgn(c.clipped ? &strips : nullptr);
            canvas->dc().SetViewportOrg(c.origin.x, c.origin.y);
            if (c.scaled) {
                // The extents count in this mode and not in MM_TEXT, so the mode is set first. One
                // logical unit becomes two device pixels: (4, 3) to (4, 15) runs from (8, 6) to
                // (8, 30).
                canvas->dc().SetMapMode(MM_ANISOTROPIC);
                canvas->dc().SetWindowExt(1, 1);
                canvas->dc().SetViewportExt(2, 2);
            }
            canvas->dc().MoveTo(c.from);
        }
        mixed.dc().SetROP2(R2_XORPEN);
        plain.dc().LineTo(c.to);
        mixed.dc().LineTo(c.to);
        for (Canvas* canvas : {&plain, &mixed}) {
            canvas->dc().SetMapMode(MM_TEXT);
            canvas->dc().SelectClipRgn(nullptr);
            canvas->dc().SetViewportOrg(0, 0);
        }
        Canvas undrawn(40, 40);
        undrawn.dc().FillSolidRect(0, 0, 40, 40, kBlack);
        EXPECT_NE(mixed.Pixels(), undrawn.Pixels()) << "the case must draw something";
        EXPECT_EQ(plain.Pixels(), mixed.Pixels());
    }
}

// Red fills pixels 1 and 2 of the source in both directions; doubled in size it covers 2 to 5. The
// magenta rim is the key colour and leaves the blue target as it was, so 6 is blue again.
TEST(DC, TransparentBltLeavesTheKeyColourOut)
{
    Canvas source(4, 4);
    source.dc().FillSolidRect(0, 0, 4, 4, kMagenta);
    source.dc().FillSolidRect(1, 1, 2, 2, kRed);
    Canvas target(8, 8);
    target.dc().FillSolidRect(0, 0, 8, 8, kBlue);

    target.dc().TransparentBlt(0, 0, 8, 8, &source.dc(), 0, 0, 4, 4, kMagenta);
    EXPECT_EQ(target.dc().GetPixel(0, 0), kBlue);
    EXPECT_EQ(target.dc().GetPixel(7, 7), kBlue);
    EXPECT_EQ(target.dc().GetPixel(2, 2), kRed) << "stretched twice";
    EXPECT_EQ(target.dc().GetPixel(5, 5), kRed);
    EXPECT_EQ(target.dc().GetPixel(6, 6), kBlue);
}

TEST(DC, BitBltCopiesAndOverlappingCopyWithinOneBitmapWorks)
{
    Canvas canvas(10, 4);
    canvas.dc().FillSolidRect(0, 0, 3, 4, kRed);
    canvas.dc().BitBlt(2, 0, 3, 4, &canvas.dc(), 0, 0, SRCCOPY);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(canvas.dc().GetPixel(x, 1), kRed) << x;
    }
    EXPECT_EQ(canvas.dc().GetPixel(5, 1), kWhite);
}

TEST(DC, OverlappingCopyWithinOneBitmapTakesEverySourcePixelFromBeforeTheCopy)
{
    // Each pixel has a colour of its own; a row or column read after it was overwritten shows.
    constexpr int kWidth = 30;
    constexpr int kHeight = 24;
    // The largest channel values are 232, 230 and 102, so none overflows its byte and no two
    // pixels share a colour.
    const auto original = [](int x, int y) { return RGB(x * 8, y * 10, 50 + x + y); };
    struct Case
    {
        const char* name;
        CRect target; // logical, under the viewport origin
        CPoint source;
        CPoint origin;
        CRect clip; // device coordinates; empty: none
    };
    // The cases cover several directions of overlap. Down by three rows, row 8 is taken from row
    // 5, which itself receives row 2: a copy running downwards without a buffer would bring row 2
    // to both. Going up, a copy that began at the bottom would fail in the same way.
    const Case cases[] = {
        {"down by three rows", CRect(2, 5, 28, 22), CPoint(2, 2), CPoint(0, 0), CRect()},
        {"up by four rows", CRect(1, 0, 29, 18), CPoint(1, 4), CPoint(0, 0), CRect()},
        {"right by five columns", CRect(7, 3, 30, 20), CPoint(2, 3), CPoint(0, 0), CRect()},
        {"left and down", CRect(0, 6, 20, 24), CPoint(6, 2), CPoint(0, 0), CRect()},
        {"moved by the viewport origin", CRect(0, 3, 20, 15), CPoint(0, 0), CPoint(4, 5), CRect()},
        {"inside a clip rectangle", CRect(0, 4, 30, 24), CPoint(0, 0), CPoint(0, 0), CRect(5, 8, 25, 20)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Canvas canvas(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                canvas.dc().SetPixel(x, y, original(x, y));
            }
        }
        if (!test.clip.IsRectEmpty()) {
            CRgn clip;
            clip.CreateRectRgnIndirect(&test.clip);
            canvas.dc().SelectClipRgn(&clip);
        }
        canvas.dc().SetViewportOrg(test.origin.x, test.origin.y);
        canvas.dc().BitBlt(test.target.left, test.target.top, test.target.Width(), test.target.Height(), &canvas.dc(),
                           test.source.x, test.source.y, SRCCOPY);
        canvas.dc().SetViewportOrg(0, 0);
        canvas.dc().SelectClipRgn(nullptr);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const CPoint logical(x - test.origin.x, y - test.origin.y);
                // The target is tested in logical and the clip in device coordinates, as BitBlt
                // and SelectClipRgn take them.
                const bool copied =
                    test.target.PtInRect(logical) && (test.clip.IsRectEmpty() || test.clip.PtInRect({x, y}));
                // Source and target are the same DC, so its origin shifts the source too. In the
                // moved case pixel (10, 12) is logical (6, 7) and comes from logical (6, 4), which
                // is device (10, 9), three rows above.
                const CPoint from(logical.x - test.target.left + test.source.x + test.origin.x,
                                  logical.y - test.target.top + test.source.y + test.origin.y);
                ASSERT_EQ(canvas.dc().GetPixel(x, y), copied ? original(from.x, from.y) : original(x, y))
                    << x << "," << y;
            }
        }
    }
}

TEST(DC, BitBltUnderAClipOfStripsCopiesTheStripsFromTheirOwnSourcePixels)
{
    // Each source pixel has a colour of its own, so a copy from the wrong place shows.
    constexpr int kWidth = 40;
    constexpr int kHeight = 80;
    Canvas source(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            source.dc().SetPixel(x, y, RGB(x * 6, y * 3, 7));
        }
    }
    struct Case
    {
        const char* name;
        CPoint origin; // the target DC's viewport origin
    };
    const Case cases[] = {{"at the origin", CPoint(0, 0)}, {"moved by the viewport origin", CPoint(3, 2)}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Canvas target(kWidth, kHeight);
        // A cross: a full-height column taller than a copy band and a full-width row.
        CRgn column;
        column.CreateRectRgn(10, 0, 12, kHeight);
        CRgn row;
        row.CreateRectRgn(0, 30, kWidth, 33);
        CRgn cross;
        cross.CreateRectRgn(0, 0, 0, 0);
        cross.CombineRgn(&column, &row, RGN_OR);
        target.dc().SelectClipRgn(&cross);
        target.dc().SetViewportOrg(test.origin.x, test.origin.y);
        // The target corner is minus the origin, so the copy lands at device (0, 0) in both cases
        // and target pixel (x, y) has to equal source pixel (x, y). The source DC has an origin of
        // its own, which stays at 0.
        target.dc().BitBlt(-test.origin.x, -test.origin.y, kWidth, kHeight, &source.dc(), 0, 0, SRCCOPY);
        target.dc().SetViewportOrg(0, 0);
        target.dc().SelectClipRgn(nullptr);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool inCross = (x >= 10 && x < 12) || (y >= 30 && y < 33);
                ASSERT_EQ(target.dc().GetPixel(x, y), inCross ? source.dc().GetPixel(x, y) : kWhite) << x << "," << y;
            }
        }
    }
}

TEST(DC, FillSolidRectFillsExactlyTheRectangleInsideTheClip)
{
    // Narrow fills (a wick, a thin body) and wide ones take different ways into the picture;
    // each must change exactly the pixels of the rectangle inside the clip and the picture.
    constexpr int kWidth = 40;
    constexpr int kHeight = 60;
    constexpr COLORREF kFill = RGB(10, 120, 200);
    enum class Clip
    {
        None,
        OneRectangle,
        Strips,
    };
    struct Case
    {
        const char* name;
        Clip clip;
        CPoint origin; // the DC's viewport origin
        CRect fill;    // logical
    };
    // After the origin is added, the fill past the top left corner is (-8, -7, 1, 7), of which
    // column 0 with rows 0 to 6 lies in the picture. The one past the bottom right becomes (32,
    // 52, 62, 82) and leaves an 8 x 8 corner. The empty one has equal left and right sides and
    // must change no pixel.
    const Case cases[] = {
        {"the whole picture under strips", Clip::Strips, CPoint(0, 0), CRect(0, 0, kWidth, kHeight)},
        {"a part under strips, moved by the viewport origin", Clip::Strips, CPoint(4, 3), CRect(2, 5, 20, 40)},
        {"one pixel wide under strips", Clip::Strips, CPoint(0, 0), CRect(16, 0, 17, kHeight)},
        {"one pixel wide without clip", Clip::None, CPoint(0, 0), CRect(7, 3, 8, 50)},
        {"narrow, past the top left corner", Clip::None, CPoint(-3, -2), CRect(-5, -5, 4, 9)},
        {"narrow, past the bottom right corner", Clip::None, CPoint(2, 2), CRect(30, 50, 60, 80)},
        {"narrow, outside the picture", Clip::None, CPoint(0, 0), CRect(50, 10, 60, 20)},
        {"thirty-two wide in a clip rectangle", Clip::OneRectangle, CPoint(1, 0), CRect(0, 4, 32, 30)},
        {"thirty-three wide in a clip rectangle", Clip::OneRectangle, CPoint(0, 0), CRect(3, 4, 36, 30)},
        {"empty", Clip::None, CPoint(0, 0), CRect(5, 5, 5, 30)},
    };
    const CRect clipRect(6, 10, 30, 45); // device coordinates
    // Says for a device pixel whether the clip lets it through, from plain coordinates and not
    // from a CRgn, so the expected picture does not depend on the region code.
    const auto inClip = [&clipRect](Clip clip, int x, int y) {
        switch (clip) {
        case Clip::None:
            return true;
        case Clip::OneRectangle:
            return clipRect.PtInRect(CPoint(x, y)) != FALSE;
        case Clip::Strips:
            return (x >= 15 && x < 17) || (y >= 20 && y < 22); // one column and one row
        }
        return false;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Canvas canvas(kWidth, kHeight);
        CRgn region;
        if (test.clip == Clip::Strips) {
            CRgn column;
            column.CreateRectRgn(15, 0, 17, kHeight);
            CRgn row;
            row.CreateRectRgn(0, 20, kWidth, 22);
            region.CreateRectRgn(0, 0, 0, 0);
            region.CombineRgn(&column, &row, RGN_OR);
            canvas.dc().SelectClipRgn(&region);
        } else if (test.clip == Clip::OneRectangle) {
            region.CreateRectRgnIndirect(&clipRect);
            canvas.dc().SelectClipRgn(&region);
        }
        canvas.dc().SetViewportOrg(test.origin.x, test.origin.y);
        canvas.dc().FillSolidRect(&test.fill, kFill);
        canvas.dc().SetViewportOrg(0, 0);
        canvas.dc().SelectClipRgn(nullptr);
        const CRect device(test.fill.left + test.origin.x, test.fill.top + test.origin.y,
                           test.fill.right + test.origin.x, test.fill.bottom + test.origin.y);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool filled = inClip(test.clip, x, y) && device.PtInRect(CPoint(x, y));
                ASSERT_EQ(canvas.dc().GetPixel(x, y), filled ? kFill : kWhite) << x << "," << y;
            }
        }
    }
}

// Draws labels as a value axis does, in every way the window layer writes text, and grid rows
// across them.
void DrawAxisLabels(CDC& dc)
{
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, L"Arial");
    CFont* previous = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    const UINT formats[] = {
        DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_LEFT, // ink may run past the box: drawn unclipped
        DT_SINGLELINE | DT_VCENTER | DT_LEFT,             // clipped to its box
        DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOCLIP,
        DT_WORDBREAK, // the general layout
    };
    int y = 2;
    for (const UINT format : formats) {
        for (int row = 0; row < 4; ++row, y += 14) {
            // Each label of a format starts 3 pixels further right, at 4, 7, 10 and 13, so the
            // clip strips cut the glyphs at different places.
            CRect box(4 + row * 3, y, 70, y + 12);
            dc.DrawText(L"12345.67", &box, format);
        }
    }
    dc.TextOut(6, y, L"8901.2");
    dc.SelectObject(previous);
    CPen grid(PS_SOLID, 1, kRed);
    CPen* previousPen = dc.SelectObject(&grid);
    // Lines at 9, 37 and so on to 205 pass through every second label: 9 crosses the box from 2 to
    // 14, 37 the one from 30 to 42. Text and lines thus share an area in which the order of
    // drawing shows.
    for (int row = 9; row < y; row += 28) {
        dc.MoveTo(0, row);
        dc.LineTo(80, row);
    }
    dc.SelectObject(previousPen);
}

TEST(DC, TextAndLinesUnderAClipOfStripsChangeOnlyThePixelsInsideTheStrips)
{
    constexpr int kWidth = 90;
    constexpr int kHeight = 260;
    struct Case
    {
        const char* name;
        CPoint origin; // the DC's viewport origin
    };
    const Case cases[] = {{"at the origin", CPoint(0, 0)}, {"moved by the viewport origin", CPoint(5, 7)}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The unclipped drawing is the reference: inside the strips the clipped picture must equal
        // it, elsewhere stay white. Text cut at a strip must therefore not be shifted or laid out
        // anew.
        Canvas whole(kWidth, kHeight);
        whole.dc().SetViewportOrg(test.origin.x, test.origin.y);
        DrawAxisLabels(whole.dc());
        whole.dc().SetViewportOrg(0, 0);
        ASSERT_FALSE(whole.Ink().IsRectEmpty());

        // Strips as a repaint of a few moved items makes them (device coordinates): columns across
        // the labels and rows through the middle of some of them.
        std::vector<CRect> strips;
        for (int x = 8; x < kWidth; x += 16) {
            strips.emplace_back(x, 0, x + 3, kHeight);
        }
        for (int stripY = 10; stripY < kHeight; stripY += 29) {
            strips.emplace_back(0, stripY, kWidth, stripY + 4);
        }
        CRgn region;
        region.CreateRectRgn(0, 0, 0, 0);
        for (const CRect& strip : strips) {
            CRgn part;
            part.CreateRectRgnIndirect(&strip);
            region.CombineRgn(&region, &part, RGN_OR);
        }
        const auto inStrips = [&strips](int x, int y) {
            return std::any_of(strips.begin(), strips.end(),
                               [x, y](const CRect& strip) { return strip.PtInRect(CPoint(x, y)) != FALSE; });
        };
        // The DC is reused as a layer's DC is: an earlier paint's clip of several rectangles,
        // then none, then this paint's strips.
        Canvas clipped(kWidth, kHeight);
        // A leftover of this first clip, rows 0 to 4 and columns 0 to 3, would show as missing or
        // extra ink in the comparison.
        CRgn earlier;
        earlier.CreateRectRgn(0, 0, kWidth, 5);
        CRgn earlierColumn;
        earlierColumn.CreateRectRgn(0, 0, 4, kHeight);
        earlier.CombineRgn(&earlier, &earlierColumn, RGN_OR);
        clipped.dc().SelectClipRgn(&earlier);
        clipped.dc().SelectClipRgn(nullptr);
        clipped.dc().SelectClipRgn(&region);
        clipped.dc().SetViewportOrg(test.origin.x, test.origin.y);
        DrawAxisLabels(clipped.dc());
        clipped.dc().SetViewportOrg(0, 0);
        clipped.dc().SelectClipRgn(nullptr);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                ASSERT_EQ(clipped.dc().GetPixel(x, y), inStrips(x, y) ? whole.dc().GetPixel(x, y) : kWhite)
                    << x << "," << y;
            }
        }
    }
}

TEST(DC, NineSliceKeepsCornersAndStretchesTheMiddle)
{
    // A 9 x 9 skin: 3-pixel corners in four colours, black edges, a red centre.
    Canvas skin(9, 9);
    skin.dc().FillSolidRect(0, 0, 9, 9, kBlack);
    skin.dc().FillSolidRect(3, 3, 3, 3, kRed);
    skin.dc().FillSolidRect(0, 0, 3, 3, RGB(1, 1, 1));
    skin.dc().FillSolidRect(6, 0, 3, 3, RGB(2, 2, 2));
    skin.dc().FillSolidRect(0, 6, 3, 3, RGB(3, 3, 3));
    skin.dc().FillSolidRect(6, 6, 3, 3, RGB(4, 4, 4));
    skin.dc().SetPixel(0, 0, kBlue); // marks the corner's orientation

    Canvas target(40, 30);
    // The last rectangle holds the margins, 3 on each side. On the 40 x 30 target the right
    // corners therefore start at column 37 and the bottom ones at row 27, and the 3 x 3 centre is
    // stretched to 34 x 24.
    pxr9::gui::StretchNineSlice(target.dc(), CRect(0, 0, 40, 30), skin.dc(), CRect(0, 0, 9, 9), CRect(3, 3, 3, 3));
    EXPECT_EQ(target.dc().GetPixel(0, 0), kBlue);
    EXPECT_EQ(target.dc().GetPixel(1, 1), RGB(1, 1, 1));
    EXPECT_EQ(target.dc().GetPixel(2, 2), RGB(1, 1, 1));
    EXPECT_EQ(target.dc().GetPixel(3, 3), kRed) << "the corner stays 3 pixels wide";
    EXPECT_EQ(target.dc().GetPixel(37, 0), RGB(2, 2, 2));
    EXPECT_EQ(target.dc().GetPixel(36, 3), kRed);
    EXPECT_EQ(target.dc().GetPixel(0, 27), RGB(3, 3, 3));
    EXPECT_EQ(target.dc().GetPixel(39, 29), RGB(4, 4, 4));
    EXPECT_EQ(target.dc().GetPixel(20, 1), kBlack) << "top edge stretched";
    EXPECT_EQ(target.dc().GetPixel(20, 15), kRed) << "centre stretched both ways";
}

TEST(DC, PixelsFollowTheViewportOriginAndTheClipRegion)
{
    Canvas canvas(20, 20);
    canvas.dc().SetViewportOrg(5, 6);
    // (1, 1) plus the origin (5, 6) is device (6, 7), which is read once the origin is back at 0.
    canvas.dc().SetPixel(1, 1, kRed);
    canvas.dc().SetViewportOrg(0, 0);
    EXPECT_EQ(canvas.dc().GetPixel(6, 7), kRed);

    CRgn clip;
    clip.CreateRectRgn(0, 0, 10, 10);
    canvas.dc().SelectClipRgn(&clip);
    canvas.dc().FillSolidRect(0, 0, 20, 20, kBlue);
    EXPECT_EQ(canvas.dc().GetPixel(9, 9), kBlue);
    EXPECT_EQ(canvas.dc().GetPixel(10, 10), CLR_INVALID) << "outside the clip region";
    canvas.dc().SelectClipRgn(nullptr);
    EXPECT_EQ(canvas.dc().GetPixel(10, 10), kWhite);

    // RestoreDC brings back the state without a clip, so (6, 6) can be read; it is blue from the
    // first fill, as the red one was held to 5 x 5.
    const int saved = canvas.dc().SaveDC();
    canvas.dc().IntersectClipRect(0, 0, 5, 5);
    canvas.dc().FillSolidRect(0, 0, 20, 20, kRed);
    canvas.dc().RestoreDC(saved);
    EXPECT_EQ(canvas.dc().GetPixel(4, 4), kRed);
    EXPECT_EQ(canvas.dc().GetPixel(6, 6), kBlue);
    EXPECT_EQ(canvas.dc().GetPixel(-1, 0), CLR_INVALID);
}

// The fill leaves its colour behind as the DC's background colour. Code that draws opaque text
// afterwards has to set its own background again.
TEST(DC, FillSolidRectAlsoSetsTheBackgroundColour)
{
    Canvas canvas(4, 4);
    canvas.dc().FillSolidRect(0, 0, 4, 4, kRed);
    EXPECT_EQ(canvas.dc().GetBkColor(), kRed);
}

// The answer is the address of the very object selected before, so that a caller can put it back.
// The DC's first pen is restored here before the two local pens are destroyed.
TEST(DC, SelectingAnotherObjectAnswersThePreviousOne)
{
    Canvas canvas(4, 4);
    CPen first(PS_SOLID, 1, kRed);
    CPen second(PS_SOLID, 1, kBlue);
    CPen* original = canvas.dc().SelectObject(&first);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(canvas.dc().SelectObject(&second), &first);
    EXPECT_EQ(canvas.dc().SelectObject(original), &second);
    EXPECT_EQ(canvas.dc().GetCurrentPen(), original);
}

// Null is the refusal. Putting the first DC's original bitmap back frees this one, and the same
// call then succeeds, so code that moves a bitmap between DCs has to deselect it first.
TEST(DC, ABitmapIsSelectedIntoOneMemoryDcAtATime)
{
    CDC first;
    CDC second;
    first.CreateCompatibleDC(nullptr);
    second.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&first, 3, 3);
    CBitmap* original = first.SelectObject(&bitmap);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(second.SelectObject(&bitmap), nullptr);
    first.SelectObject(original);
    EXPECT_NE(second.SelectObject(&bitmap), nullptr);
}

TEST(DC, DeletingASelectedBitmapLeavesTheDcDrawingNothing)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    {
        // The inner block destroys the bitmap while it is still selected, and the DC outlives it.
        // From then on fills have no effect and GetPixel answers CLR_INVALID.
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, 5, 5);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 5, 5, kRed);
        EXPECT_EQ(dc.GetPixel(2, 2), kRed);
    }
    dc.FillSolidRect(0, 0, 5, 5, kBlue); // must not touch freed pixels
    EXPECT_EQ(dc.GetPixel(2, 2), CLR_INVALID);
}

// Text measuring and DrawText flags.
class DrawTextTest : public ::testing::Test
{
protected:
    // Without smoothing the edges of the ink are sharp, so its box can be compared with the layout
    // rectangle within a few pixels. The font is a member because it stays selected in the canvas
    // for the whole test.
    DrawTextTest() : canvas(200, 60)
    {
        font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Arial");
        canvas.dc().SelectObject(&font);
        canvas.dc().SetTextColor(kBlack);
        canvas.dc().SetBkMode(TRANSPARENT);
    }

    // Paints the canvas white, draws the text once and returns the box around its ink. The
    // rectangle is passed by value, so changes DrawText makes to it do not reach the caller.
    CRect Draw(const CString& text, UINT format, CRect rect = CRect(10, 5, 190, 55))
    {
        canvas.dc().FillSolidRect(0, 0, 200, 60, kWhite);
        canvas.dc().DrawText(text, &rect, format);
        return canvas.Ink();
    }

    Canvas canvas;
    CFont font;
};

TEST_F(DrawTextTest, AlignmentFlagsPlaceTheText)
{
    // In the default rectangle from (10, 5) to (190, 55) the centre is (100, 30). The tolerances
    // below allow for the space a font leaves beside and above its letters.
    const CRect left = Draw(L"MMM", DT_LEFT | DT_TOP | DT_SINGLELINE);
    const CRect centre = Draw(L"MMM", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const CRect right = Draw(L"MMM", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    ASSERT_FALSE(left.IsRectEmpty());
    EXPECT_NEAR(left.left, 10, 2);
    EXPECT_NEAR(left.top, 5 + 3, 4);
    EXPECT_NEAR((centre.left + centre.right) / 2, 100, 2);
    EXPECT_NEAR((centre.top + centre.bottom) / 2, 30, 3);
    EXPECT_NEAR(right.right, 190, 2);
    EXPECT_NEAR(right.bottom, 55, 5);
    EXPECT_GT(right.top, centre.top);
}

TEST_F(DrawTextTest, CalcRectMeasuresWithoutDrawing)
{
    // Comes back as wide as the text and one line high, so a caller must not count on the 1000 it
    // passed in.
    CRect rect(0, 0, 1000, 0);
    const int height = canvas.dc().DrawText(CString(L"MMM"), &rect, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(canvas.Ink(), CRect());
    EXPECT_EQ(rect.Width(), canvas.dc().GetTextExtent(CString(L"MMM")).cx);
    EXPECT_EQ(rect.Height(), height);
    TEXTMETRIC metrics{};
    canvas.dc().GetTextMetrics(&metrics);
    EXPECT_EQ(height, metrics.tmHeight);
}

// Widths measured before are kept by font, resolution and text: another font measures anew, and a
// kept width is the one a thread that never measured the text finds.
TEST_F(DrawTextTest, AKeptWidthFollowsTheSelectedFontAndIsWhatAFreshMeasurementGives)
{
    // Each call makes a new font object and puts the previous one back before it dies, so the
    // third measurement asks with a font equal to the first but not the same object.
    const auto measure = [](CDC& dc, int pixels) {
        CFont sized;
        sized.CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                         L"Arial");
        CFont* previous = dc.SelectObject(&sized);
        const CSize size = dc.GetTextExtent(CString(L"MMM 1.2345"));
        dc.SelectObject(previous);
        return size;
    };
    const CSize small = measure(canvas.dc(), 16);
    const CSize large = measure(canvas.dc(), 32);
    EXPECT_EQ(measure(canvas.dc(), 16), small);
    // More than one and a half times is asked for, not exactly double, because hinting and
    // rounding affect the width at each size.
    EXPECT_GT(large.cx, small.cx * 3 / 2);
    EXPECT_GT(large.cy, small.cy);
    CSize fresh;
    std::thread([&fresh, &measure] {
        Canvas other(200, 60);
        fresh = measure(other.dc(), 32);
    }).join();
    EXPECT_EQ(fresh, large);
}

TEST_F(DrawTextTest, WordBreakMakesLinesAndEllipsisKeepsTheTextInside)
{
    // The width of 60 holds one of the words but no two, so the three words take three lines. With
    // DT_WORDBREAK the width is the limit, and DT_CALCRECT lets the height grow.
    CRect narrow(0, 0, 60, 0);
    const int oneLine = canvas.dc().DrawText(CString(L"alpha"), &narrow, DT_WORDBREAK | DT_CALCRECT);
    CRect wrapped(0, 0, 60, 0);
    const int threeLines = canvas.dc().DrawText(CString(L"alpha beta gamma"), &wrapped, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(threeLines, 3 * oneLine);
    EXPECT_LE(wrapped.Width(), 60);

    // Eight characters without a space do not fit into 40 pixels, so more than one line's height
    // shows that the break came inside the text.
    CRect chinese(0, 0, 40, 0);
    EXPECT_GT(canvas.dc().DrawText(CString(L"黄金白银原油美元"), &chinese, DT_WORDBREAK | DT_CALCRECT), oneLine)
        << "Chinese text breaks between characters";

    // DT_NOCLIP lets ink run past the box, so staying left of 80 proves that the text was
    // shortened and not just cut off.
    const CRect ink =
        Draw(L"a rather long text that cannot fit", DT_END_ELLIPSIS | DT_SINGLELINE | DT_NOCLIP, CRect(10, 5, 80, 30));
    EXPECT_LE(ink.right, 80);
}

TEST_F(DrawTextTest, PrefixesAreHiddenUnlessNoPrefix)
{
    CRect withPrefix(0, 0, 500, 0);
    canvas.dc().DrawText(CString(L"&Open"), &withPrefix, DT_SINGLELINE | DT_CALCRECT);
    CRect plain(0, 0, 500, 0);
    canvas.dc().DrawText(CString(L"Open"), &plain, DT_SINGLELINE | DT_CALCRECT);
    CRect literal(0, 0, 500, 0);
    // An ampersand marks the next letter and takes no width itself; DT_NOPREFIX makes it an
    // ordinary character, which is why the same string gets wider.
    canvas.dc().DrawText(CString(L"&Open"), &literal, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(withPrefix.Width(), plain.Width());
    EXPECT_GT(literal.Width(), plain.Width());
}

TEST_F(DrawTextTest, OpaqueModeFillsTheTextBackground)
{
    canvas.dc().SetBkMode(OPAQUE);
    canvas.dc().SetBkColor(kRed);
    CRect rect(10, 5, 190, 55);
    canvas.dc().DrawText(CString(L"i"), &rect, DT_LEFT | DT_TOP | DT_SINGLELINE);
    // The corner of the box lies beside the strokes of the letter, so red there comes from the
    // background fill. At x 100 the one narrow letter has long ended, and the rest of the
    // rectangle is left alone.
    EXPECT_EQ(canvas.dc().GetPixel(10, 5), kRed);
    EXPECT_EQ(canvas.dc().GetPixel(100, 5), kWhite) << "only behind the text";
}

TEST(DCEdges, Draw3dRectGivesTheFarCornersTheBottomRightColour)
{
    Canvas canvas(20, 20);
    canvas.dc().SetBkColor(kMagenta);
    // The last two numbers are width and height: columns 2 to 11 and rows 3 to 10. The corners
    // (11, 3) and (2, 10) belong to two edges and get the second colour.
    canvas.dc().Draw3dRect(2, 3, 10, 8, kRed, kBlue);
    struct Case
    {
        int x;
        int y;
        COLORREF expected;
    };
    const Case cases[] = {
        {2, 3, kRed},   {10, 3, kRed},   {2, 9, kRed},    // top and left edges
        {11, 3, kBlue}, {11, 10, kBlue}, {2, 10, kBlue},  // right and bottom edges own the far corners
        {6, 6, kWhite}, {12, 6, kWhite}, {6, 11, kWhite}, // inside and outside stay
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvas.dc().GetPixel(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    EXPECT_EQ(canvas.dc().GetBkColor(), kMagenta) << "the background colour is kept";
}

TEST(DCEdges, DrawEdgeUsesTheSystemColoursOfEachBorder)
{
    struct Case
    {
        const char* name;
        UINT edge;
        UINT flags;
        POINT point;
        COLORREF expected;
    };
    // In the 10 x 10 rectangle the outer line lies at 0 and 9 and the inner one at 1 and 8. The
    // outer pair of a raised edge is the inner pair of a sunken one with the sides exchanged:
    // light on the left and dark shadow at the bottom, against dark shadow on the left and light
    // at the bottom. The colours are asked from the system, so the table does not fix their
    // values.
    const Case cases[] = {
        {"sunken outer top", EDGE_SUNKEN, BF_RECT, {5, 0}, GetSysColor(COLOR_3DSHADOW)},
        {"sunken outer right", EDGE_SUNKEN, BF_RECT, {9, 5}, GetSysColor(COLOR_3DHIGHLIGHT)},
        {"sunken inner left", EDGE_SUNKEN, BF_RECT, {1, 5}, GetSysColor(COLOR_3DDKSHADOW)},
        {"sunken inner bottom", EDGE_SUNKEN, BF_RECT, {5, 8}, GetSysColor(COLOR_3DLIGHT)},
        {"raised outer left", EDGE_RAISED, BF_RECT, {0, 5}, GetSysColor(COLOR_3DLIGHT)},
        {"raised outer bottom", EDGE_RAISED, BF_RECT, {5, 9}, GetSysColor(COLOR_3DDKSHADOW)},
        {"raised inner top", EDGE_RAISED, BF_RECT, {5, 1}, GetSysColor(COLOR_3DHIGHLIGHT)},
        {"raised inner right", EDGE_RAISED, BF_RECT, {8, 5}, GetSysColor(COLOR_3DSHADOW)},
        {"middle untouched", EDGE_RAISED, BF_RECT, {5, 5}, kWhite},
        {"left only leaves the top", EDGE_RAISED, BF_LEFT, {5, 0}, kWhite},
        {"left only draws the left", EDGE_RAISED, BF_LEFT, {0, 5}, GetSysColor(COLOR_3DLIGHT)},
    };
    for (const Case& c : cases) {
        Canvas canvas(12, 12);
        CRect rect(0, 0, 10, 10);
        EXPECT_TRUE(canvas.dc().DrawEdge(&rect, c.edge, c.flags));
        EXPECT_EQ(canvas.dc().GetPixel(c.point), c.expected) << c.name;
    }
}

TEST(DCEdges, FocusRectangleIsADottedOutlineThatASecondDrawingErases)
{
    Canvas canvas(20, 16);
    const std::vector<COLORREF> before = canvas.Pixels();
    const CRect rect(2, 2, 14, 10);
    canvas.dc().DrawFocusRect(&rect);
    EXPECT_EQ(canvas.Ink(), rect) << "only the outline of the rectangle changes";
    EXPECT_EQ(canvas.dc().GetPixel(6, 6), kWhite);
    // Counts changed pixels along the top row; some, but fewer than the 12 of the width, means
    // dots.
    int dots = 0;
    for (int x = rect.left; x < rect.right; ++x) {
        dots += canvas.dc().GetPixel(x, rect.top) != kWhite ? 1 : 0;
    }
    EXPECT_GT(dots, 0);
    EXPECT_LT(dots, rect.Width()) << "dotted, not solid";
    // The second call takes the dots off again, so the erasing call needs exactly the same
    // rectangle.
    canvas.dc().DrawFocusRect(&rect);
    EXPECT_EQ(canvas.Pixels(), before);
}

// A font asked for by cell height draws its glyphs at the em size the Windows face has in that cell:
// 1 em for 宋体, whose cell is its em; 1/1.32 em for 微软雅黑; 1/1.117 em for Arial.
class FontInkHeight
{
public:
    // Returns the height of the ink of a text drawn at (4, 4). The sign of the height chooses the
    // measure: positive is the cell with its inner space, negative the character height alone. A
    // result of 0 means that nothing was drawn.
    static int Of(LONG height, const wchar_t* face, const wchar_t* text)
    {
        Canvas canvas(120, 80);
        CFont font;
        font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, face);
        canvas.dc().SelectObject(&font);
        canvas.dc().SetTextColor(kBlack);
        canvas.dc().SetBkMode(TRANSPARENT);
        canvas.dc().TextOut(4, 4, CString(text));
        return canvas.Ink().Height();
    }
};

TEST(FontCellHeight, GlyphsHaveTheSizeTheWindowsFaceGivesInThatCell)
{
    struct Case
    {
        const wchar_t* face;
        LONG cellHeight;
        LONG windowsCharacterHeight;
        const wchar_t* text;
    };
    // The second number is the first divided by the face's ratio and rounded: 16 / 1.32 gives 12
    // and 20 / 1.32 gives 15 for 微软雅黑, and 18 / 1.117 gives 16 for Arial.
    const Case cases[] = {
        {L"宋体", 12, 12, L"国"}, {L"宋体", 16, 16, L"国"},  {L"微软雅黑", 16, 12, L"国"}, {L"微软雅黑", 20, 15, L"国"},
        {L"Arial", 18, 16, L"H"}, {L"Tahoma", 29, 24, L"H"}, {L"", 12, 12, L"国"},
    };
    for (const Case& each : cases) {
        // Both fonts are drawn with whatever face is installed for the name, so the test compares
        // sizes without needing the Windows font itself.
        const int byCell = FontInkHeight::Of(each.cellHeight, each.face, each.text);
        const int byCharacter = FontInkHeight::Of(-each.windowsCharacterHeight, each.face, each.text);
        EXPECT_GT(byCell, 0);
        EXPECT_EQ(byCell, byCharacter) << "cell " << each.cellHeight;
    }
}

TEST(FontCellHeight, ChineseTextInASmallCellStaysReadable)
{
    // Page strips and tab bars ask for 宋体 in a 12-pixel cell: an ideograph there is about 11
    // pixels tall on Windows, not the 7 that fitting the substitute's whole line box gives.
    EXPECT_GE(FontInkHeight::Of(12, L"宋体", L"国"), 10);
    EXPECT_LE(FontInkHeight::Of(12, L"宋体", L"国"), 12);
}

// AlphaBlend of a 4x1 source row (premultiplied BGRA, alpha in the fourth byte): opaque red, half
// green, transparent, opaque blue; onto white, then read back along the target row.
struct AlphaBlendCase
{
    const char* name;
    CRect target;              // where the row lands (left, top, right, bottom)
    CRect source;              // the part of the source row
    BYTE format;               // AC_SRC_ALPHA or 0
    // Scales the whole source, colour and alpha, on top of the pixel's own alpha; 255 leaves it as
    // it is.
    BYTE constant;             // SourceConstantAlpha
    bool sourceAlpha;          // the source is an alpha bitmap (CreateAlphaBitmap) rather than a plain one
    std::vector<COLORREF> row; // the target's first row afterwards, pixels 0..7
};

class AlphaBlendCases : public ::testing::TestWithParam<AlphaBlendCase>
{};

TEST_P(AlphaBlendCases, BlendsTheSourcePixelsAsTheirFourthByteSays)
{
    const AlphaBlendCase& c = GetParam();
    constexpr std::uint8_t kRow[] = {0, 0, 255, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 0, 0, 255};
    CDC sourceDc;
    sourceDc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    // The same bytes go into both kinds of bitmap and must blend alike; the format in the call
    // decides whether the fourth byte counts.
    if (c.sourceAlpha) {
        ASSERT_TRUE(picture.CreateAlphaBitmap(&sourceDc, 4, 1));
    } else {
        ASSERT_TRUE(picture.CreateBitmap(4, 1, 1, 32, nullptr));
    }
    ASSERT_EQ(sizeof(kRow), picture.SetBitmapBits(sizeof(kRow), kRow));
    CBitmap* previous = sourceDc.SelectObject(&picture);
    Canvas target(8, 2);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constant, c.format};
    target.dc().AlphaBlend(c.target.left, c.target.top, c.target.Width(), c.target.Height(), &sourceDc, c.source.left,
                           c.source.top, c.source.Width(), c.source.Height(), blend);
    sourceDc.SelectObject(previous);
    std::vector<COLORREF> row;
    for (int x = 0; x < 8; ++x) {
        row.push_back(target.dc().GetPixel(x, 0));
    }
    EXPECT_EQ(c.row, row);
}

// Premultiplied source over white: half green adds 128 to the 127 that alpha 128 leaves of 255,
// which is (127, 255, 127). With the constant 128 both halve to about 64, leaving 191 of the
// white, hence (191, 255, 191). The comparison is exact, so a blend that rounds differently by one
// step fails.
constexpr COLORREF kHalfGreenOnWhite = RGB(127, 255, 127);
constexpr COLORREF kQuarterGreenOnWhite = RGB(191, 255, 191);
constexpr COLORREF kHalfRedOnWhite = RGB(255, 128, 128);
constexpr COLORREF kHalfBlueOnWhite = RGB(128, 128, 255);

// In the case without AC_SRC_ALPHA the fourth byte is ignored: the half green replaces the target
// as (0, 128, 0) and the transparent pixel as black. In PartOfTheRow the source starts at column
// 2, so the transparent and the blue pixel land on 0 and 1. The names become parts of the test
// names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    DC, AlphaBlendCases,
    ::testing::Values(AlphaBlendCase{"WholeRowWithAlpha",
                                     {0, 0, 4, 1},
                                     {0, 0, 4, 1},
                                     AC_SRC_ALPHA,
                                     255,
                                     false,
                                     {kRed, kHalfGreenOnWhite, kWhite, kBlue, kWhite, kWhite, kWhite, kWhite}},
                      AlphaBlendCase{"WholeRowOfAnAlphaBitmap",
                                     {2, 0, 6, 1},
                                     {0, 0, 4, 1},
                                     AC_SRC_ALPHA,
                                     255,
                                     true,
                                     {kWhite, kWhite, kRed, kHalfGreenOnWhite, kWhite, kBlue, kWhite, kWhite}},
                      AlphaBlendCase{"WholeRowAtHalfStrength",
                                     {0, 0, 4, 1},
                                     {0, 0, 4, 1},
                                     AC_SRC_ALPHA,
                                     128,
                                     false,
                                     {kHalfRedOnWhite, kQuarterGreenOnWhite, kWhite, kHalfBlueOnWhite, kWhite, kWhite,
                                      kWhite, kWhite}},
                      AlphaBlendCase{"WholeRowWithoutAlphaIsOpaque",
                                     {0, 0, 4, 1},
                                     {0, 0, 4, 1},
                                     0,
                                     255,
                                     false,
                                     {kRed, RGB(0, 128, 0), kBlack, kBlue, kWhite, kWhite, kWhite, kWhite}},
                      AlphaBlendCase{"PartOfTheRow",
                                     {0, 0, 2, 1},
                                     {2, 0, 4, 1},
                                     AC_SRC_ALPHA,
                                     255,
                                     false,
                                     {kWhite, kBlue, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite}}),
    [](const ::testing::TestParamInfo<AlphaBlendCase>& info) { return std::string(info.param.name); });

TEST(DC, AlphaBlendOfADcOntoItselfReadsTheSourceFromBeforeTheBlend)
{
    Canvas canvas(6, 1);
    canvas.dc().FillSolidRect(0, 0, 3, 1, kRed);
    const BLENDFUNCTION opaque{AC_SRC_OVER, 0, 255, 0};
    // Source columns 0 to 2 go to 1 to 3, so 1 and 2 are both read and written. With the constant
    // 255 and no alpha format the blend is a plain copy, and red ends at column 3.
    canvas.dc().AlphaBlend(1, 0, 3, 1, &canvas.dc(), 0, 0, 3, 1, opaque);
    EXPECT_EQ(canvas.dc().GetPixel(3, 0), kRed);
    EXPECT_EQ(canvas.dc().GetPixel(4, 0), kWhite);
}

} // namespace
