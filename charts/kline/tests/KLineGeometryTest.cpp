/*
 * Checks the chart's layout arithmetic on plain numbers, with no window or bars. Most cases start
 * from the same laid-out two-pane window, change a few fields and compare the results with figures
 * worked out by hand. Fields such as the bar width or the reversal flags act on the next query,
 * while pane heights, splitters and the time strip change only when RecalcLayout or MoveSplitter
 * runs.
 */
#include "charts/kline/KLineGeometry.h"

#include <gtest/gtest.h>

namespace pxr9::kline {
namespace {

// A 600 x 400 window with the main pane and pane 1 shown, laid out.
KLineGeometry TwoPaneWindow()
{
    KLineGeometry g;
    g.width = 600;
    g.height = 400;
    g.panes[0] = PaneGeometry{1, 0, kMainPaneWeight, 0, 0, 0.0, 0.0};
    for (int pane = 1; pane < kPaneCount; ++pane) {
        g.panes[static_cast<std::size_t>(pane)] = PaneGeometry{0, 0, kIndicatorPaneWeight, 1, 0, 0.0, 0.0};
    }
    g.panes[1].shown = 1;
    // Heights and positions are still zero up to here; the layout fills them from the weights of
    // the shown panes.
    g.RecalcLayout();
    return g;
}

TEST(KLineGeometry, PlotAxisAndCapacityFollowTheAxisSide)
{
    KLineGeometry g = TwoPaneWindow();
    EXPECT_EQ(g.GetPlotLeft(), 0);
    EXPECT_EQ(g.GetPlotRight(), 539);
    EXPECT_EQ(g.GetAxisLeft(), 540);
    EXPECT_EQ(g.GetAxisRight(), 600);
    EXPECT_EQ(g.BarSlot(), 7);
    // The plot is 539 pixels wide and a slot takes 7, which makes exactly 77 bars.
    EXPECT_EQ(g.GetBarCapacity(), 77);

    g.axisOnRight = false;
    g.priceLabelWidth = 45;
    EXPECT_EQ(g.GetPlotLeft(), 61);
    EXPECT_EQ(g.GetPlotRight(), 600);
    // The plot is again 539 wide, but the label takes 45 of it: 494 / 7 gives 70 whole slots.
    EXPECT_EQ(g.GetBarCapacity(), 70);

    g.width = 50; // narrower than the axis and the margin
    EXPECT_EQ(g.GetBarCapacity(), 1);
}

TEST(KLineGeometry, BarSlotsGrowWithOddWidths)
{
    KLineGeometry g;
    const struct
    {
        int width;
        // The gap is half the bar width, rounded down: width 5 has a gap of 2 and a slot of 7,
        // width 1 has no gap.
        int slot;
    } cases[] = {{1, 1}, {3, 4}, {5, 7}, {63, 94}, {65, 97}};
    for (const auto& c : cases) {
        g.barWidth = c.width;
        EXPECT_EQ(g.BarSlot(), c.slot) << c.width;
    }
}

TEST(KLineGeometry, IndexAndXRoundTripFromTheFirstShownBar)
{
    KLineGeometry g = TwoPaneWindow();
    g.firstShown = 100;
    EXPECT_EQ(g.IndexToX(100), 0);
    // Three slots of 7 pixels from the first shown bar; x 21 to 27 all belong to bar 103.
    EXPECT_EQ(g.IndexToX(103), 21);
    EXPECT_EQ(g.XToIndex(21), 103);
    EXPECT_EQ(g.XToIndex(27), 103); // inside the slot
    EXPECT_EQ(g.XToIndex(28), 104);
}

TEST(KLineGeometry, LayoutSharesTheHeightByWeight)
{
    const KLineGeometry g = TwoPaneWindow();
    EXPECT_EQ(g.panes[0].height, 302);
    EXPECT_EQ(g.panes[1].height, 66);
    // From the top: 302 rows of main pane, the time strip from 303, the splitter at 317, then pane
    // 1 from 318 to 384.
    EXPECT_EQ(g.panes[1].splitterY, 317);
    EXPECT_EQ(g.GetPaneTop(1), 318);
    EXPECT_EQ(g.timeStripTop, 303);
    EXPECT_EQ(g.GetPaneCount(), 2);
}

TEST(KLineGeometry, LayoutKeepsTheMinimumHeightInALowWindow)
{
    KLineGeometry g = TwoPaneWindow();
    for (auto& pane : g.panes) {
        pane.shown = 1;
    }
    g.height = 120;
    // Setting the shown flags does not move anything until the layout runs again.
    g.RecalcLayout();
    for (const auto& pane : g.panes) {
        EXPECT_GE(pane.height, kMinPaneHeight);
    }
}

TEST(KLineGeometry, WeightlessPanesStillGetTheMinimumHeight)
{
    KLineGeometry g = TwoPaneWindow();
    g.panes[0].weight = 0.0;
    g.panes[1].weight = 0.0;
    // The weights add up to zero here, so the shares cannot come from a plain division by their
    // sum.
    g.RecalcLayout();
    EXPECT_GE(g.panes[0].height, kMinPaneHeight);
    EXPECT_GE(g.panes[1].height, kMinPaneHeight);
}

TEST(KLineGeometry, ValuesMapToRowsUprightAndReversed)
{
    KLineGeometry g = TwoPaneWindow();
    g.panes[0].minimum = 1.0;
    g.panes[0].maximum = 2.0;
    EXPECT_DOUBLE_EQ(g.ValueToY(2.0f, 0), 22.0);
    EXPECT_DOUBLE_EQ(g.ValueToY(1.0f, 0), 292.0);
    // The range covers rows 22 to 292, so 1.5 lies at (22 + 292) / 2 = 157, the one row that
    // reversing leaves in place.
    EXPECT_FLOAT_EQ(g.YToValue(157.0, 0), 1.5f);

    g.reversed = 1;
    EXPECT_DOUBLE_EQ(g.ValueToY(2.0f, 0), 292.0);
    EXPECT_DOUBLE_EQ(g.ValueToY(1.0f, 0), 22.0);
    EXPECT_FLOAT_EQ(g.YToValue(157.0, 0), 1.5f);
}

TEST(KLineGeometry, IndicatorPanesReverseOnlyWithBothFlags)
{
    KLineGeometry g = TwoPaneWindow();
    g.subReversed = 1;
    EXPECT_FALSE(g.IsReversed(1));
    EXPECT_FALSE(g.IsReversed(0));
    g.reversed = 1;
    EXPECT_TRUE(g.IsReversed(1));
    g.subReversed = 0;
    EXPECT_FALSE(g.IsReversed(1));
    EXPECT_TRUE(g.IsReversed(0));
}

TEST(KLineGeometry, FlatRangeDrawsAtTheScaleMinimumEnd)
{
    KLineGeometry g = TwoPaneWindow();
    // With no span between minimum and maximum there is nothing to divide by, so any value lands
    // on the minimum's row.
    g.panes[0].minimum = g.panes[0].maximum = 1.5;
    EXPECT_DOUBLE_EQ(g.ValueToY(1.5f, 0), 292.0);
    EXPECT_DOUBLE_EQ(g.ValueToY(9.0f, 0), 292.0);
    g.reversed = 1;
    EXPECT_DOUBLE_EQ(g.ValueToY(1.5f, 0), 22.0);
}

TEST(KLineGeometry, PercentAndLogScalesMapPricesBothWays)
{
    KLineGeometry g = TwoPaneWindow();
    g.coordinateType = kCoordinatePercent;
    // Percent of change from the base price: (1.30 - 1.25) / 1.25 * 100 = 4.
    EXPECT_NEAR(g.PriceToValue(1.30f, 0, 1.25f), 4.0, 1e-5); // single precision
    EXPECT_NEAR(g.ValueToPrice(4.0f, 0, 1.25f), 1.30, 1e-6);
    EXPECT_FLOAT_EQ(static_cast<float>(g.PriceToValue(1.30f, 1, 1.25f)), 1.30f); // indicator panes stay linear
    EXPECT_DOUBLE_EQ(g.PriceToValue(1.30f, 0, 0.0f), 0.0);                       // no base, no change

    g.coordinateType = kCoordinateLog;
    EXPECT_NEAR(g.PriceToValue(100.0f, 0, 0.0f), 2.0, 1e-6);
    EXPECT_NEAR(g.ValueToPrice(2.0f, 0, 0.0f), 100.0, 1e-4);
    // Zero has no logarithm, so it maps to 0 instead of minus infinity.
    EXPECT_DOUBLE_EQ(g.PriceToValue(0.0f, 0, 0.0f), 0.0);
}

TEST(KLineGeometry, HitTestNamesThePaneAndPart)
{
    const KLineGeometry g = TwoPaneWindow();
    const struct
    {
        const char* name;
        int x;
        int y;
        int hit;
        int pane;
        int part;
    } cases[] = {
        {"value axis", 560, 100, 1, 0, kPartValueAxis},
        {"main title row", 10, 5, 1, 0, kPartTitleRow},
        {"main margin under the title", 10, 15, 1, 0, kPartMargin},
        {"main plot", 10, 22, 1, 0, kPartPlot},
        {"main bottom margin", 10, 295, 1, 0, kPartMargin},
        {"time strip", 10, 305, 0, -1, -1},
        {"pane 1 title", 10, 320, 1, 1, kPartTitleRow},
        {"pane 1 plot", 10, 345, 1, 1, kPartPlot},
        {"gap between plot and axis", 539, 100, 0, -1, -1},
        {"left of the window", -1, 100, 0, -1, -1},
        {"right of the window", 600, 100, 0, -1, -1},
    };
    for (const auto& c : cases) {
        int pane = -1;
        int part = -1;
        EXPECT_EQ(g.HitTest(c.x, c.y, pane, part), c.hit) << c.name;
        // Pane and part are compared on a hit only; after a miss their contents do not matter.
        if (c.hit) {
            EXPECT_EQ(pane, c.pane) << c.name;
            EXPECT_EQ(part, c.part) << c.name;
        }
    }
}

TEST(KLineGeometry, SplitterDragTradesHeightAndWeight)
{
    KLineGeometry g = TwoPaneWindow();
    const SplitterLimits limits = g.GetSplitterLimits(1);
    // Limits are distances from the present position: up 268 until the main pane is down to 34
    // rows, down 32 until pane 1 is.
    EXPECT_EQ(limits.minimum, 34 - 302);
    EXPECT_EQ(limits.maximum, 66 - 34);

    // From 317 to 337 is 20 rows, which pane 1 loses and the main pane gains. Each weight is
    // scaled by its pane's new height over the old.
    EXPECT_EQ(g.MoveSplitter(1, 337), 0);
    EXPECT_EQ(g.panes[0].height, 322);
    EXPECT_DOUBLE_EQ(g.panes[0].weight, 3.0 * 322 / 302);
    EXPECT_EQ(g.panes[1].height, 46);
    EXPECT_DOUBLE_EQ(g.panes[1].weight, 0.8 * 46 / 66);
    EXPECT_EQ(g.timeStripTop, 323);
}

TEST(KLineGeometry, ZoomStepsStopAtTheEnds)
{
    // Widths move in steps of 2 and so stay odd, between 1 and 65.
    EXPECT_EQ(KLineGeometry::ZoomedBarWidth(63, true), 65);
    EXPECT_EQ(KLineGeometry::ZoomedBarWidth(65, true), 65);
    EXPECT_EQ(KLineGeometry::ZoomedBarWidth(3, false), 1);
    EXPECT_EQ(KLineGeometry::ZoomedBarWidth(1, false), 1);
}

} // namespace
} // namespace pxr9::kline
