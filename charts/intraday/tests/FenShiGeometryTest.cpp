// The intraday chart's arithmetic without a window: pane layout and separators, conversions,
// hit areas, the symmetric price range and the decimal grid.

#include "charts/intraday/FenShiGeometry.h"

#include "charts/drawing/LineAnchors.h"

#include <gtest/gtest.h>

using namespace pxr9::intraday;

namespace {

FenShiGeometry AllPanes(int width, int height)
{
    FenShiGeometry g;
    g.width = width;
    g.height = height;
    for (FenShiPane& pane : g.panes) {
        pane.shown = true;
    }
    // Runs last, because the heights and separators the tests read are worked out from the size
    // and the panes set above.
    g.RecalcLayout();
    return g;
}

} // namespace

TEST(FenShiLayout, FivePanesShareTheFreeHeightByWeightAndTheLastTakesTheRest)
{
    const FenShiGeometry g = AllPanes(600, 400); // free height 400 - 16 - 4 = 380
    // The weighted shares are cut to whole pixels: 183 + 3 * 49 = 330, and the last pane takes the
    // remaining 50 of 380.
    const int heights[] = {183, 49, 49, 49, 50};
    for (int i = 0; i < kFenShiPaneCount; ++i) {
        EXPECT_EQ(g.panes[i].height, heights[i]) << i;
    }
    EXPECT_EQ(g.panes[1].separatorY, 183);
    EXPECT_EQ(g.GetPaneBodyTop(1), 184);
    // Each step from one separator to the next is 50: a pane of 49 and the separator's own pixel
    // row.
    EXPECT_EQ(g.panes[4].separatorY, 183 + 3 * 50);
    EXPECT_EQ(g.timeAxisTop, g.GetPaneBodyTop(4) + 50 + 1);
}

TEST(FenShiLayout, APaneNeverShrinksBelowItsMinimumEvenWhenThePanesOverflow)
{
    const FenShiGeometry g = AllPanes(600, 150);
    // Starts at 1, so the height of the price pane is left unchecked here.
    for (int i = 1; i < kFenShiPaneCount; ++i) {
        EXPECT_EQ(g.panes[i].height, kMinPaneHeight) << i;
    }
}

TEST(FenShiLayout, ASeparatorDragChangesOnlyTheTwoNeighboursAndSurvivesAResize)
{
    FenShiGeometry g = AllPanes(600, 400);
    const int third = g.panes[3].height;
    // Separator 2 lies between panes 1 and 2, so 10 pixels up turn 49 and 49 into 39 and 59.
    g.MoveSeparator(2, g.panes[2].separatorY - 10);
    EXPECT_EQ(g.panes[1].height, 39);
    EXPECT_EQ(g.panes[2].height, 59);
    EXPECT_EQ(g.panes[3].height, third);
    const double ratio = g.panes[2].weight / g.panes[1].weight;
    g.height = 800;
    g.RecalcLayout();
    // The drag has to end up in the weights, since a new layout works from them. The tolerance is
    // there because heights are whole pixels.
    EXPECT_NEAR(static_cast<double>(g.panes[2].height) / g.panes[1].height, ratio, 0.1);
    // The limits are offsets from the separator's present place: up is zero or negative, down zero
    // or positive.
    const auto [up, down] = g.SplitterLimits(2);
    EXPECT_EQ(up, kMinPaneHeight - g.panes[1].height);
    EXPECT_EQ(down, g.panes[2].height - kMinPaneHeight);
}

TEST(FenShiConversions, ValuesMinutesAndBackAgain)
{
    FenShiGeometry g = AllPanes(600, 400);
    g.panes[0].minimum = 99.0;
    g.panes[0].maximum = 101.0;
    // The plot of pane 0 runs from y = 13 under the legend band to 177, six pixels above the
    // pane's end, with larger values higher up.
    EXPECT_DOUBLE_EQ(g.ValueToY(99.0, 0), 183 - 6);
    EXPECT_DOUBLE_EQ(g.ValueToY(101.0, 0), 13);
    EXPECT_NEAR(g.YToValue(g.ValueToY(100.5, 0), 0), 100.5, 1e-4);
    g.panes[1].minimum = g.panes[1].maximum = 7.0;
    EXPECT_DOUBLE_EQ(g.ValueToY(123.0, 1), 184 + 49 - 6) << "a flat range puts every value at the bottom";

    g.UpdateMinuteWidth(468); // 600 - 130 - 2 pixels for 468 slots: one a minute
    EXPECT_DOUBLE_EQ(g.pixelsPerMinute, 1.0);
    EXPECT_EQ(g.XToIndex(g.IndexToX(100)), 100);
    EXPECT_LT(g.XToIndex(10), 0) << "left of the plot is a negative index";
    // With no slots there is no width to divide by, and an x inside the plot still gives index 0.
    g.UpdateMinuteWidth(0);
    EXPECT_EQ(g.XToIndex(300), 0);
}

TEST(FenShiConversions, RoundFloatSnapAndDistanceToSegment)
{
    // The fraction is dropped unless the value is almost at the next whole number: 2.995 counts as
    // 3, 2.98 does not. Negative values snap the same way, away from zero.
    EXPECT_EQ(pxr9::drawing::RoundFloatSnap(2.995f), 3);
    EXPECT_EQ(pxr9::drawing::RoundFloatSnap(2.98f), 2);
    EXPECT_EQ(pxr9::drawing::RoundFloatSnap(-2.995f), -3);
    // The foot of the perpendicular is held to the segment: (14, 3) is measured to the end (10,
    // 0), giving 5 and not the 3 to the endless line. Equal ends leave no direction, so the
    // distance is to the point itself.
    const struct
    {
        CPoint p, a, b;
        double distance;
    } cases[] = {
        {{3, 4}, {0, 0}, {0, 0}, 5.0},   // both ends equal
        {{5, 3}, {0, 0}, {10, 0}, 3.0},  // the foot between the ends
        {{14, 3}, {0, 0}, {10, 0}, 5.0}, // beyond b
        {{2, 5}, {0, 0}, {0, 10}, 2.0},  // vertical
        {{0, -4}, {0, 0}, {0, 10}, 4.0}, // above a vertical one
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DistanceToSegment(c.p, c.a, c.b), c.distance) << c.p.x << "," << c.p.y;
    }
}

TEST(FenShiHitAreas, AxesLegendBandPlotAndNothing)
{
    const FenShiGeometry g = AllPanes(600, 400);
    // Area 0 is the axis on either side, 1 the legend band, 2 the plot. The column at x = 65
    // between axis and plot belongs to none, and x = 600 is already outside a width of 600.
    const struct
    {
        int x, y;
        int pane, area; // -1: no hit
    } cases[] = {
        {10, 50, 0, 0},     {590, 50, 0, 0},  {65, 50, -1, -1}, {300, 5, 0, 1},    {300, 50, 0, 2},
        {300, 180, -1, -1}, // below the plot of pane 0
        {300, 190, 1, 1},   {300, 210, 1, 2}, {-1, 50, -1, -1}, {600, 50, -1, -1}, {300, 399, -1, -1},
    };
    for (const auto& c : cases) {
        const auto hit = g.HitTest(c.x, c.y);
        if (c.pane < 0) {
            EXPECT_FALSE(hit.has_value()) << c.x << "," << c.y;
        } else {
            // ASSERT leaves the test here, as the lines below read through the optional.
            ASSERT_TRUE(hit.has_value()) << c.x << "," << c.y;
            EXPECT_EQ(hit->pane, c.pane) << c.x << "," << c.y;
            EXPECT_EQ(hit->area, c.area) << c.x << "," << c.y;
        }
    }
}

TEST(FenShiRanges, PricePaneIsSymmetricInWholeFivesOfUnits)
{
    // The larger distance from the close is rounded up to five price units and laid off on both
    // sides: 0.87 below 100 becomes 0.90, hence 99.10 to 100.90. Prices that never leave the close
    // keep an empty range, and the minimum may fall below zero.
    const struct
    {
        double low, high, close;
        int digits;
        double minimum, maximum;
    } cases[] = {
        {99.13, 100.52, 100.0, 2, 99.10, 100.90},
        {99.996, 100.004, 100.0, 2, 99.95, 100.05},
        {1.1000, 1.1000, 1.1000, 4, 1.1000, 1.1000},
        {0.5, 2.0, 1.0, 0, -4.0, 6.0},
    };
    for (const auto& c : cases) {
        const auto [minimum, maximum] = SymmetricPriceRange(c.low, c.high, c.close, c.digits);
        EXPECT_NEAR(minimum, c.minimum, 1e-9) << c.low << " " << c.high;
        EXPECT_NEAR(maximum, c.maximum, 1e-9) << c.low << " " << c.high;
    }
}

TEST(FenShiRanges, PaneRangesGoOutwardToTheDecimalGrid)
{
    // The minimum goes down and the maximum up to the grid, so -0.123 becomes -0.13. A value
    // within a tiny part of a step counts as on the grid: 0.12999 gives 0.13, not 0.12.
    const struct
    {
        double minimum, maximum;
        int digits;
        double low, high;
    } cases[] = {
        {0.123, 0.456, 2, 0.12, 0.46},
        {-0.123, 0.5, 2, -0.13, 0.5},
        {0.12999, 0.46001, 2, 0.13, 0.46},
        {0, 1234.5, 0, 0, 1235},
    };
    for (const auto& c : cases) {
        const auto [low, high] = RoundRangeToDigits(c.minimum, c.maximum, c.digits);
        EXPECT_NEAR(low, c.low, 1e-9) << c.minimum;
        EXPECT_NEAR(high, c.high, 1e-9) << c.maximum;
    }
    EXPECT_NEAR(SnapPriceToGrid(1.23999, 2), 1.24, 1e-9);
    // Half a step is cut off, not rounded up; only a price just short of the next step, such as
    // 1.23999, moves up to it.
    EXPECT_NEAR(SnapPriceToGrid(1.235, 2), 1.23, 1e-9);
}

TEST(FenShiTimeAxis, TheLatestDayReservesItsSessionsAndOlderDaysTheirMinutes)
{
    const std::vector<FenShiSession> sessions{{9, 0, 11, 30}, {13, 0, 15, 0}};
    // 150 and 120 session minutes, and one slot more because both the first and the last minute
    // need a place.
    EXPECT_EQ(MinuteSlots(sessions, {}), 1 + 150 + 120);
    EXPECT_EQ(MinuteSlots(sessions, {200, 100}), 1 + 270 + 300);
    // Hours above 24 carry a session past midnight: 3:00 to 27:00 is a full day of 1440 minutes.
    EXPECT_EQ(MinuteSlots({{3, 0, 27, 0}}, {}), 1 + 1440);
}
