// Where the tick chart puts its panes, ticks and values, and how it rounds its price range.

#include "charts/intraday/TickChartGeometry.h"

#include <gtest/gtest.h>

namespace pxr9::intraday {
namespace {

// Checks the arithmetic that places the tick chart's panes, ticks and values, using plain geometry
// objects and no window. Size and shown panes are set first and RecalcLayout then derives heights,
// separators and the time band; the vertical conversions and hit tests read those results, so they
// need that call. The conversions between index and x work from the width, zoom and first index
// alone, and are tested without it. The snapping and price range functions need no geometry
// object.
TickChartGeometry TwoPanes(int width, int height)
{
    TickChartGeometry g;
    g.width = width;
    g.height = height;
    g.panes[0].shown = 1;
    g.panes[1].shown = 1;
    g.RecalcLayout();
    return g;
}

TEST(TickChartLayout, PanesShareTheFreeHeightByWeightAndNeverGetLessThanTheMinimum)
{
    // 200 - 16 - 1 = 183 free; pane 0 gets trunc(183 x 3.0 / 3.8) = 144, the 24 left go to pane 1,
    // which is raised to 34.
    const TickChartGeometry g = TwoPanes(800, 200);
    EXPECT_EQ(g.panes[0].height, 144);
    EXPECT_EQ(g.panes[1].height, 34);
    EXPECT_EQ(g.timeAxisTop, 145);
    EXPECT_EQ(g.panes[1].separatorY, 144 + 15);
    EXPECT_EQ(g.GetPaneBodyTop(1), 160);
    // A pane's body starts with 13 rows of legend and ends with 6 spare rows, so the plot is 19
    // less than the pane: 34 leaves 15.
    EXPECT_EQ(g.GetPaneDrawTop(1), 173);
    EXPECT_EQ(g.GetPaneDrawBottom(1), 160 + 34 - 6);
}

TEST(TickChartLayout, ATallChartStacksEveryShownPaneWithoutGaps)
{
    TickChartGeometry g;
    g.width = 800;
    g.height = 800;
    for (TickPane& pane : g.panes) {
        pane.shown = 1;
    }
    g.RecalcLayout();
    int y = g.panes[0].height + TickChartGeometry::kTimeBandHeight;
    for (int pane = 1; pane < TickChartGeometry::kPaneCount; ++pane) {
        EXPECT_EQ(g.panes[static_cast<std::size_t>(pane)].separatorY, y) << "pane " << pane;
        // The extra 1 is the row of the separator line itself.
        y += g.panes[static_cast<std::size_t>(pane)].height + 1;
    }
    EXPECT_EQ(y, 800 - TickChartGeometry::kBottomMargin); // the last pane takes what is left
    // One grid division for each full 30 pixels of plot height, the 19 being legend and spare
    // rows.
    EXPECT_EQ(g.panes[0].gridDivisions, (g.panes[0].height - 19) / 30);
}

TEST(TickChartLayout, SplitterLimitsKeepBothNeighboursAtTheMinimumHeight)
{
    const TickChartGeometry g = TwoPanes(800, 400);
    // The limits are offsets from the splitter's present place, so up is negative. At height 400
    // the panes get 302 and 66, which allows -268 to 32.
    const auto limits = g.GetSplitterLimits(1);
    EXPECT_EQ(limits.up, 34 - g.panes[0].height);
    EXPECT_EQ(limits.down, g.panes[1].height - 34);
}

TEST(TickChartAcross, SlotCountFollowsTheWidthAndThePixelsPerTick)
{
    struct Case
    {
        int width;
        double pixelsPerTick;
        bool axisOnRight;
        int expected;
    };
    const Case cases[] = {
        {800, 1.0, true, 734},                                                   // (800 - 65 - 1) / 1
        {800, 2.0, true, 367},       {800, 0.5, true, 1468}, {66, 1.0, true, 1}, // nothing left for ticks: one slot
        {30, 1.0, true, 1},                                                      // narrower than the axis
        {800, 1.0, false, 734 - 50}, // axis on the left: the tags' room goes too
    };
    for (const Case& c : cases) {
        TickChartGeometry g;
        g.width = c.width;
        g.pixelsPerTick = c.pixelsPerTick;
        g.axisOnRight = c.axisOnRight;
        // Set in every case, but it may reduce the slots only when the axis is on the left: 734 -
        // 50 = 684.
        g.priceTagWidth = 50;
        EXPECT_EQ(g.GetSlotCount(), c.expected) << c.width << " px at " << c.pixelsPerTick;
    }
}

TEST(TickChartAcross, IndexAndXConvertBothWaysSnappingFloatNoise)
{
    TickChartGeometry g;
    g.width = 800;
    g.pixelsPerTick = 4.0;
    g.firstIndex = 100;
    EXPECT_DOUBLE_EQ(g.IndexToX(100), 0.0);
    EXPECT_DOUBLE_EQ(g.IndexToX(110), 40.0);
    EXPECT_EQ(g.XToIndex(40.0), 110);
    // At 4 pixels per tick 43.9 is slot 10.975 and stays in 10, while 43.99 is 10.9975 and counts
    // as 11. Left of the plot the result must round down, as cutting -0.9975 towards zero would
    // give 100 instead of 99.
    EXPECT_EQ(g.XToIndex(43.9), 110);  // inside the slot
    EXPECT_EQ(g.XToIndex(43.99), 111); // within 0.01 of the next slot
    EXPECT_EQ(g.XToIndex(-3.99), 99);  // left of the plot: the slot before
    g.axisOnRight = false;
    EXPECT_DOUBLE_EQ(g.IndexToX(100), 66.0); // plot starts right of the axis
}

TEST(TickChartDown, ValuesMapToThePlotAreaAndBack)
{
    TickChartGeometry g = TwoPanes(800, 400);
    g.panes[1].minimum = -1.0;
    g.panes[1].maximum = 1.0;
    const int bottom = g.GetPaneDrawBottom(1);
    EXPECT_DOUBLE_EQ(g.ValueToY(-1.0, 1), bottom);
    // The maximum lands on the top row of the plot, the minimum on its bottom row.
    EXPECT_DOUBLE_EQ(g.ValueToY(1.0, 1), bottom - (g.panes[1].height - 19));
    EXPECT_NEAR(g.YToValue(g.ValueToY(0.25, 1), 1), 0.25F, 1e-6);
    // Scaling by a span of zero would divide by zero, so this case needs its own answer.
    g.panes[1].maximum = g.panes[1].minimum; // a flat range draws on the bottom line
    EXPECT_DOUBLE_EQ(g.ValueToY(5.0, 1), bottom);
}

TEST(TickChartHitTest, PointsFallInAxisLegendOrPlotOfTheirPane)
{
    const TickChartGeometry g = TwoPanes(800, 400);
    struct Case
    {
        int x;
        int y;
        bool hit;
        int pane;
        TickArea area;
    };
    const int pane1Top = g.GetPaneBodyTop(1);
    const Case cases[] = {
        {10, 5, true, 0, TickArea::Legend},
        {10, 50, true, 0, TickArea::Plot},
        {740, 50, true, 0, TickArea::Axis},
        {734, 50, false, -1, TickArea::Plot},               // the column between plot and axis
        {10, g.timeAxisTop + 3, false, -1, TickArea::Plot}, // the time band belongs to no pane
        {10, pane1Top + 12, true, 1, TickArea::Legend},
        {10, pane1Top + 13, true, 1, TickArea::Plot},
        {10, g.GetPaneDrawBottom(1) + 1, false, 1, TickArea::Plot}, // below the plot
        {-1, 50, false, -1, TickArea::Plot},
        {800, 50, false, -1, TickArea::Plot},
    };
    for (const Case& c : cases) {
        int pane = -1;
        TickArea area{};
        EXPECT_EQ(g.HitTest(c.x, c.y, pane, area), c.hit) << c.x << "," << c.y;
        // On a miss the pane and area columns of the table are not compared, so their values there
        // promise nothing.
        if (c.hit) {
            EXPECT_EQ(pane, c.pane) << c.x << "," << c.y;
            EXPECT_EQ(area, c.area) << c.x << "," << c.y;
        }
    }
    EXPECT_TRUE(g.InTimeBand(10, g.timeAxisTop));
    // The band is 15 rows high, so its last row is timeAxisTop + 14.
    EXPECT_FALSE(g.InTimeBand(10, g.timeAxisTop + 15));
    EXPECT_FALSE(g.InTimeBand(750, g.timeAxisTop + 1)); // under the axis
}

TEST(TickChartRanges, SnapsRoundToWholeStepsAndForgiveFloatNoise)
{
    struct Case
    {
        float t;
        int floor;
        int ceil;
    };
    const Case cases[] = {
        {123.45F, 123, 124}, {124.0F, 124, 124}, {123.995F, 124, 124}, {123.005F, 123, 123},
        {-1.5F, -2, -1},     {-2.995F, -3, -3},  {0.0F, 0, 0},         {0.9999999F, 1, 1},
    };
    // A value very close to a whole number counts as that number in both directions: 123.995
    // floors to 124 and 123.005 ceils to 123. Negative values floor away from zero, so -1.5 gives
    // -2.
    for (const Case& c : cases) {
        EXPECT_EQ(FloorSnap(c.t), c.floor) << c.t;
        EXPECT_EQ(CeilSnap(c.t), c.ceil) << c.t;
    }
}

TEST(TickChartRanges, ThePriceRangeSpansWholePriceUnitsDivisibleByThree)
{
    struct Case
    {
        float lowest;
        float highest;
        int digits;
        double minimum;
        double maximum;
    };
    const Case cases[] = {
        {1.2345F, 1.2399F, 2, 1.23, 1.26},   // 1 unit widened to 3
        {99.13F, 100.52F, 2, 99.13, 100.54}, // 139 units widened to 141
        {1.1F, 1.1F, 4, 1.1, 1.1},           // one price: no span
        {1.10005F, 1.10055F, 4, 1.1, 1.1006},
    };
    // The lowest price is floored and the highest ceiled in units of the last digit, then the top
    // is raised until the span divides by three. For 1.2345 to 1.2399 with 2 digits that is 123 to
    // 124, widened to 126, so 1.23 to 1.26. The bottom is not moved by the widening, and a span of
    // 0 stays 0.
    for (const Case& c : cases) {
        double minimum = 0;
        double maximum = 0;
        ComputePriceRange(c.lowest, c.highest, c.digits, minimum, maximum);
        EXPECT_NEAR(minimum, c.minimum, 1e-9) << c.lowest << ".." << c.highest;
        EXPECT_NEAR(maximum, c.maximum, 1e-9) << c.lowest << ".." << c.highest;
    }
}

} // namespace
} // namespace pxr9::intraday
