// How indicator lines look in a pane, pixel by pixel: the volume columns of "VOL", colour sticks
// around zero and hollow boxes of no width.

#include "KLineChartFixture.h"

#include "charts/kline/PaneRange.h"
#include "testsupport/SourceTree.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::PixelAt;

// Even days rise by 0.004, odd days fall by 0.004; volumes grow with the day.
Ohlc Alternating(int i)
{
    // The opens run through seven prices, 1.200 to 1.206, so neighbouring bars differ in place as
    // well as in direction. Day 8 opens at 1.201 and closes at 1.205, with high 1.206 and low
    // 1.200; day 9 opens at 1.202 and closes at 1.198, with high 1.203 and low 1.197.
    const float open = 1.2f + static_cast<float>(i % 7) / 1000.0f;
    const float close = i % 2 == 0 ? open + 0.004f : open - 0.004f;
    return Ohlc{open, std::max(open, close) + 0.001f, std::min(open, close) - 0.001f, close};
}

// The helpers read the live chart, so a test calls them only once the chart is shown and the pane
// holds its indicator; before that, the shown bars and the pane's value range are not the ones
// being tested.
class KLineIndicatorDrawingTest : public KLineChartFixture
{
protected:
    // The shown bar of the given direction nearest the middle of the window.
    int MiddleBar(bool rising)
    {
        const CKLineWnd& kline = view.GetKLineWnd();
        // This index counts from the start of the loaded bars, not from the left of the window, so
        // it fits both Bars().bars and IndexToX().
        int index = kline.GetFirstShown() + kline.GetBarCount() / 2;
        const auto rises = [&](int i) {
            const KLineBar& bar = kline.Bars().bars[static_cast<std::size_t>(i)];
            return bar.close > bar.open;
        };
        // One step is enough because Alternating gives neighbouring days opposite directions. Data
        // with two rising days in a row would break this. The step stays within the window when at
        // least three bars are shown: with three, the middle is 1 and the step ends at 2.
        if (rises(index) != rising) {
            ++index;
        }
        return index;
    }

    // Rows grow downwards, so a larger value gives a smaller row. Rounding matches a price's
    // position to a whole pixel that PixelAt can read.
    int Row(double value, int pane) { return RoundPixel(view.GetKLineWnd().PriceToY(static_cast<float>(value), pane)); }
};

TEST_F(KLineIndicatorDrawingTest, VolumeColumnsOutlineRisingBarsAndFillFallingOnes)
{
    AddFormula(L"VOL", L"VOL,VOLSTICK;");
    DeliverDays(80, Alternating);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetIndicator(1, L"VOL");
    const QImage picture = Paint();
    const KLineGeometry& g = kline.Geometry();
    const int bottom = Row(0.0, 1);
    const int w = g.barWidth;
    // Three columns are the least that keep left edge, inside and right edge apart. At a width of
    // 2, w / 2 and w - 1 would both be column 1, which would have to be background and outline at
    // once.
    ASSERT_GE(w, 3);

    const int rising = MiddleBar(true);
    const int xRise = g.IndexToX(rising);
    // Halfway between the column's top and its base, the row crosses only the two side edges of an
    // outline and misses its top and bottom edges.
    const int riseRow = (Row(kline.Bars().bars[static_cast<std::size_t>(rising)].volume, 1) + bottom) / 2;
    EXPECT_EQ(PixelAt(picture, xRise, riseRow), kRiseLine);
    EXPECT_EQ(PixelAt(picture, xRise + w / 2, riseRow), kBackground); // hollow
    EXPECT_EQ(PixelAt(picture, xRise + w - 1, riseRow), kRiseLine);

    const int falling = MiddleBar(false);
    const int xFall = g.IndexToX(falling);
    const int fallRow = (Row(kline.Bars().bars[static_cast<std::size_t>(falling)].volume, 1) + bottom) / 2;
    // The whole width is checked, edges included, because a falling column is filled in one colour
    // and has no outline of another.
    for (int dx = 0; dx < w; ++dx) {
        EXPECT_EQ(PixelAt(picture, xFall + dx, fallRow), kFallFill) << "column " << dx;
    }
}

TEST_F(KLineIndicatorDrawingTest, ColourSticksRiseAboveZeroAndFallBelowIt)
{
    // The factor 1000 turns the data's moves of 0.004 into values of 4 and -4, so the pane's range
    // spans zero with room on both sides.
    AddFormula(L"DIFF", L"D:(CLOSE-OPEN)*1000,COLORSTICK;");
    DeliverDays(80, Alternating);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetIndicator(1, L"DIFF");
    const QImage picture = Paint();
    const KLineGeometry& g = kline.Geometry();
    const int zero = Row(0.0, 1);
    const int rising = g.IndexToX(MiddleBar(true)) + g.barWidth / 2;
    const int falling = g.IndexToX(MiddleBar(false)) + g.barWidth / 2;
    // The sticks reach +4 and -4 from the zero row.
    EXPECT_EQ(PixelAt(picture, rising, (zero + Row(4.0, 1)) / 2), kRiseFill);
    EXPECT_EQ(PixelAt(picture, falling, (zero + Row(-4.0, 1)) / 2), kFallFill);
    // The same columns are read on the other side of zero. A stick drawn across the whole pane
    // would pass the two checks before and fail here.
    EXPECT_EQ(PixelAt(picture, rising, (zero + Row(-4.0, 1)) / 2), kBackground);
    EXPECT_EQ(PixelAt(picture, falling, (zero + Row(4.0, 1)) / 2), kBackground);
}

// A line the formula asks to be dotted is drawn dotted at its own width, not as a band a hundred
// pixels wide.
TEST_F(KLineIndicatorDrawingTest, ADottedLineIsDrawnAsDotsOfItsWidth)
{
    // The constant lines at 0 and 100 stretch the pane's range, so the dotted line at 50 runs
    // halfway between them with empty rows around it.
    AddFormula(L"DOTS", L"BOTTOM:0;TOP:100;MID:50,LINEDOT;");
    DeliverDays(80, Alternating);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetIndicator(1, L"DOTS");
    const QImage picture = Paint();
    const KLineGeometry& g = kline.Geometry();
    const int row = Row(50.0, 1);
    // With more than 20 rows down to the line at 0, the probes 5 rows above and below the dotted
    // line cannot touch the other two lines.
    ASSERT_GT(Row(0.0, 1) - row, 20) << "the pane is tall enough to see the line's width";
    // The scan leaves out a few bars at both ends, where the line starts and stops, so a gap found
    // is a gap between dots.
    const int left = g.IndexToX(kline.GetFirstShown() + 2);
    const int right = g.IndexToX(kline.GetFirstShown() + kline.GetBarCount() - 3);
    int drawn = 0;
    int gaps = 0;
    for (int x = left; x < right; ++x) {
        (PixelAt(picture, x, row) == kBackground ? gaps : drawn) += 1;
        EXPECT_EQ(PixelAt(picture, x, row - 5), kBackground) << "above the line at x " << x;
        EXPECT_EQ(PixelAt(picture, x, row + 5), kBackground) << "below the line at x " << x;
    }
    // Both counts are needed: a line that is missing has no drawn pixels, and a solid one has no
    // gaps.
    EXPECT_GT(drawn, 0) << "the line is drawn";
    EXPECT_GT(gaps, 0) << "the line is dotted";
}

// A main-chart formula of the trader's whose sticks stand on zero: the main pane's range reaches down
// to zero, so the sticks end inside the pane, above the time strip and the indicator panes.
TEST_F(KLineIndicatorDrawingTest, AMainChartLineDrawnFromZeroStaysInsideTheMainPane)
{
    for (const wchar_t* kind : {L"LINESTICK", L"COLORSTICK", L"VOLSTICK"}) {
        SCOPED_TRACE(CString(kind).ToUtf8());
        const CString name = CString(L"Z") + kind;
        // The lowest close of the data is 1.196 and the highest 1.210, so D runs from 0.006 to
        // 0.020. Neither the line's values nor the prices reach zero; only the sticks' base can
        // bring it into the range.
        AddFormula(name, CString(L"D:CLOSE-1.19,") + kind + L";");
        DeliverDays(80, Alternating);
        ShowChart();
        CKLineWnd& kline = view.GetKLineWnd();
        kline.AddMainIndicator(name);
        Paint();
        const KLineGeometry& g = kline.Geometry();
        EXPECT_LE(g.panes[0].minimum, 0.0) << "the range leaves out zero, where the sticks start";
        const int zero = Row(0.0, 0);
        EXPECT_GE(zero, g.GetPaneDrawTop(0));
        EXPECT_LE(zero, g.GetPaneDrawBottom(0)) << "the sticks run down through the time strip";
        // Were the line left in place, its sticks would go on holding the range down to zero, and
        // the next kind would pass without doing so itself.
        kline.RemoveMainIndicator(name);
    }
}

TEST_F(KLineIndicatorDrawingTest, HollowBoxOfNoWidthIsAOnePixelLineInTheBarsMiddle)
{
    // The last two arguments are the width, 0, and the hollow flag, 1. The box spans high to low
    // on rising bars only.
    AddFormula(L"BOX", L"STICKLINE(CLOSE>OPEN,HIGH,LOW,0,1);");
    DeliverDays(80, Alternating);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetIndicator(1, L"BOX");
    const QImage picture = Paint();
    const KLineGeometry& g = kline.Geometry();
    const int rising = MiddleBar(true);
    const KLineBar& bar = kline.Bars().bars[static_cast<std::size_t>(rising)];
    const int row = (Row(bar.high, 1) + Row(bar.low, 1)) / 2;
    // Taking 1 off first picks the left of two middle columns when the width is even: a width of 4
    // gives column 1, a width of 5 column 2.
    const int x = g.IndexToX(rising) + (g.barWidth - 1) / 2;
    // Only the presence of ink is asked for here, not its colour; the two columns beside it must
    // stay empty, which proves the width of one pixel.
    EXPECT_NE(PixelAt(picture, x, row), kBackground);
    EXPECT_EQ(PixelAt(picture, x - 1, row), kBackground);
    EXPECT_EQ(PixelAt(picture, x + 1, row), kBackground);
    // Falling bars have no box.
    const int falling = MiddleBar(false);
    const KLineBar& down = kline.Bars().bars[static_cast<std::size_t>(falling)];
    EXPECT_EQ(PixelAt(picture, g.IndexToX(falling) + (g.barWidth - 1) / 2, (Row(down.high, 1) + Row(down.low, 1)) / 2),
              kBackground);
}

// A filled box of a line the formula gives no colour takes the theme's colour of the line's place,
// as the line's pen and title do.
TEST_F(KLineIndicatorDrawingTest, AFilledBoxWithoutAColourOfItsOwnTakesTheThemesLineColour)
{
    // Width 4 and hollow flag 0 ask for a filled box, and the formula names no colour.
    AddFormula(L"BOX", L"STICKLINE(CLOSE>OPEN,HIGH,LOW,4,0);");
    DeliverDays(80, Alternating);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetIndicator(1, L"BOX");
    const QImage picture = Paint();
    const int rising = MiddleBar(true);
    const KLineBar& bar = kline.Bars().bars[static_cast<std::size_t>(rising)];
    const int row = (Row(bar.high, 1) + Row(bar.low, 1)) / 2;
    const int x = kline.Geometry().IndexToX(rising) + (kline.Geometry().barWidth - 1) / 2;
    constexpr int kFirstLineSlot = 72; // the theme's colour of a pane's first line
    // The expected colour is read from the colour manager at run time, so the test follows the
    // theme instead of a copied value.
    EXPECT_EQ(PixelAt(picture, x, row), CColorManager::GetInstance()->GetColor(kFirstLineSlot));
}

TEST_F(KLineIndicatorDrawingTest, DrawIconPutsTheNamedIconAtEachPointAndNothingElsewhere)
{
    // The shipped icons: 1 a red arrow up, 2 a green arrow down (resources/img/drawicon.png).
    const std::filesystem::path icons = pxr9::testing::SourceDir() / "resources" / "img" / "drawicon.png";
    // copy_file does not create the folder it writes to, so the folder has to exist first.
    std::filesystem::create_directories(sandbox.Path("img"));
    std::filesystem::copy_file(icons, sandbox.Path("img/drawicon.png"),
                               std::filesystem::copy_options::overwrite_existing);
    // The two conditions exclude each other, so a bar gets one icon at most. The points differ
    // too: the high for rising bars, the low for falling ones.
    AddFormula(L"MARKS", L"TOP:HIGH;RISE:DRAWICON(CLOSE>OPEN,HIGH,1);FALL:DRAWICON(CLOSE<OPEN,LOW,2);");
    DeliverDays(80, Alternating);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetIndicator(1, L"MARKS");
    const QImage picture = Paint();
    const KLineGeometry& g = kline.Geometry();
    // The area is the 15 by 15 pixels right of and below the point, starting at the bar's middle
    // column and the price's row.
    const auto iconArea = [&](int index, float price) {
        const int x = g.IndexToX(index) + g.barWidth / 2;
        const int y = Row(price, 1);
        return CRect(x, y, x + 15, y + 15);
    };
    const auto count = [&](const CRect& area, bool red) {
        int found = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF pixel = PixelAt(picture, x, y);
                // Wide limits let blended edge pixels count as well, while a pixel can never be
                // both: red needs a red part above 180, green one below 80.
                const bool isRed = GetRValue(pixel) > 180 && GetGValue(pixel) < 80;
                const bool isGreen = GetGValue(pixel) > 150 && GetRValue(pixel) < 80 && GetBValue(pixel) < 80;
                found += (red ? isRed : isGreen) ? 1 : 0;
            }
        }
        return found;
    };
    const int rising = MiddleBar(true);
    const int falling = MiddleBar(false);
    const KLineBar& up = kline.Bars().bars[static_cast<std::size_t>(rising)];
    const KLineBar& down = kline.Bars().bars[static_cast<std::size_t>(falling)];
    // More than 20 of the area's 225 pixels must match, which a stray line crossing one row, 15
    // pixels at most, cannot reach.
    EXPECT_GT(count(iconArea(rising, up.high), true), 20) << "the red arrow over the rising bar";
    EXPECT_GT(count(iconArea(falling, down.low), false), 20) << "the green arrow at the falling bar";
    EXPECT_EQ(count(iconArea(falling, down.low), true), 0) << "each line draws the icon it names";
}

} // namespace
} // namespace pxr9::kline::testing
