/*
 * Checks how drawn lines are tied to bars and prices, and how they get their pixels back from that
 * tie. The placement tests share one route: a point becomes an anchor (a bar time, an offset in
 * bars and a price), UpdateLinePositions turns the anchor into pixels for the view at hand and
 * fills the painter's shapes, and SnapCycleLines then works on what was placed, so it comes after
 * the update. The remaining tests call the helpers directly: rounding, snapping to bar centres,
 * clamping a moved line, and fitting typed times onto bars.
 */
#include "charts/drawing/KlineDrawLine.h"
#include "charts/drawing/LineAnchors.h"
#include "charts/drawing/tests/TestChart.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace pxr9::drawing {
namespace {

using testing::TestChart;

TEST(RoundFloatSnap, TruncatesButSnapsWithinAHundredth)
{
    // Truncation goes toward zero on both sides, so -0.5 gives 0. A value less than a hundredth
    // short of the next whole number away from zero takes that number: 2.991 gives 3, while 2.98
    // is two hundredths short and gives 2.
    const std::vector<std::pair<float, int>> cases = {
        {5.0F, 5},  {5.5F, 5},     {2.995F, 3},  {2.991F, 3}, {2.98F, 2},
        {-0.5F, 0}, {-2.995F, -3}, {-2.98F, -2}, {0.0F, 0},   {119.999F, 120},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundFloatSnap(value), expected) << value;
}

TEST(SnapX, PointsGoToTheCentreOfTheirBarSlot)
{
    TestChart chart;
    chart.plotLeft = 10; // pitch 7, bar width 5: slots start at 10, 17, 24 ...
    // The slot is found by whole division and half the bar width is added to its start: x 45 is 35
    // past the left edge, slot 5 starts at 45, and 5 / 2 = 2 makes 47. Both ends of slot 0, 10 and
    // 16, give 12.
    const std::vector<std::pair<int, int>> cases = {{10, 12}, {16, 12}, {17, 19}, {23, 19}, {45, 47}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(SnapX(chart, x), expected) << x;
}

// A pane's lines, its painter and the chart they are placed on.
class LinePlacement : public ::testing::Test
{
protected:
    LinePlacement()
    {
        painter.SetOwner(&chart, 0);
        // The hit shape is static and outlives the fixture, so it is cleared here to keep a hit
        // made in one test from being moved or compared in the next.
        CKlineDrawLine::g_HitShape = ShapeRecord{};
    }

    // A new line of the type through two points, anchored as a pane tool anchors it.
    DrawLineItem& AddLine(DrawLineType type, CPoint first, CPoint second)
    {
        // The anchors are worked out against the view as it is at this call, so a test that wants
        // another view at drawing time sets it first. The returned reference stays valid when more
        // lines are added, because a std::list does not move its elements.
        DrawLineItem item;
        item.type = type;
        item.first_point = first;
        item.second_point = second;
        item.color = item.display_color = RGB(255, 0, 0);
        SetAnchorsFromPoints(chart, 0, item);
        items.push_back(item);
        return items.back();
    }

    TestChart chart;
    CKlineDrawLine painter;
    std::list<DrawLineItem> items;
};

TEST_F(LinePlacement, AnchorsKeepALineOnItsBarsAndPricesWhenTheChartScrolls)
{
    // Bar 3's centre (3 * 7 + 2) at price 100 (row 120), bar 10's centre at price 110 (row 70).
    DrawLineItem& line = AddLine(kLineSegment, CPoint(23, 120), CPoint(72, 70));
    // A fresh anchor counts from the first bar in view: bar 0's time plus 3 bars, not bar 3's own
    // time. The offset is a whole 3.0 although 23 / 7 is about 3.3, so the position inside the
    // slot is dropped.
    EXPECT_EQ(line.begin_time, static_cast<std::int32_t>(chart.times[0]));
    EXPECT_EQ(line.begin_offset, 3.0);
    EXPECT_FLOAT_EQ(line.begin_price, 100.0F);
    EXPECT_EQ(line.end_offset, 10.0);
    EXPECT_FLOAT_EQ(line.end_price, 110.0F);

    UpdateLinePositions(chart, 0, items, painter);
    EXPECT_EQ(line.first_point, CPoint(23, 120));
    EXPECT_EQ(line.second_point, CPoint(72, 70));
    // Placing folded the offsets into the times.
    EXPECT_EQ(line.begin_time, static_cast<std::int32_t>(chart.times[3]));
    EXPECT_EQ(line.begin_offset, 0.0);

    // Two bars scrolled off the left: the line moves two slots left, on the same bars.
    chart.firstVisible = 2;
    chart.visibleCount = 38;
    // The anchors now name bars 3 and 10 directly, so only the view matters: 23 - 2 * 7 = 9 and 72
    // - 2 * 7 = 58. The rows stay, since the price scale did not change.
    UpdateLinePositions(chart, 0, items, painter);
    EXPECT_EQ(line.first_point, CPoint(9, 120));
    EXPECT_EQ(line.second_point, CPoint(58, 70));
    ASSERT_EQ(painter.GetShapes().size(), 1u);
    EXPECT_EQ(painter.GetShapes().front().firstPoint, CPoint(9, 120));
    EXPECT_EQ(painter.GetShapes().front().color, RGB(255, 0, 0));
}

TEST_F(LinePlacement, LinesWhoseBarsAreNotInViewStayInTheListUndrawn)
{
    // This segment runs from bar 0 to bar 10. Bar 10 is still in view after the scroll, yet one
    // missing end is enough to leave the whole segment undrawn.
    DrawLineItem& early = AddLine(kLineSegment, CPoint(2, 120), CPoint(72, 70));
    // A horizontal line is placed by its first point alone, here in slot 14 (98 to 104), which is
    // inside the view of bars 5 to 34. The (0, 0) only fills the second parameter.
    AddLine(kLineHorizontal, CPoint(100, 100), CPoint(0, 0));
    chart.firstVisible = 5; // bar 0 is no longer shown
    chart.visibleCount = 30;
    UpdateLinePositions(chart, 0, items, painter);
    ASSERT_EQ(painter.GetShapes().size(), 1u);
    EXPECT_EQ(painter.GetShapes().front().type, kLineHorizontal);
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(early.begin_time, static_cast<std::int32_t>(chart.times[0]));
}

TEST_F(LinePlacement, ALineIsNotPlacedWhileTheStoreCannotMoveItsAnchor)
{
    DrawLineItem& line = AddLine(kLineSegment, CPoint(23, 120), CPoint(72, 70));
    // The anchor still holds an offset of 3 bars, and turning that into bar 3's time needs the
    // store. Without an answer there is no bar to place the line on.
    chart.storeFails = true;
    UpdateLinePositions(chart, 0, items, painter);
    EXPECT_TRUE(painter.GetShapes().empty());
    // The stored anchor is kept as it was for the next try.
    EXPECT_EQ(line.begin_time, static_cast<std::int32_t>(chart.times[0]));
    EXPECT_EQ(line.begin_offset, 3.0);
}

TEST_F(LinePlacement, NothingHappensWithoutBarsInView)
{
    AddLine(kLineSegment, CPoint(23, 120), CPoint(72, 70));
    // A shape put in by hand stands for what an earlier placement left, so the painter is not
    // empty when the update runs with no bars in view.
    painter.AddShape(CPoint(1, 1), CPoint(2, 2), kLineSegment, 0);
    chart.visibleCount = 0;
    UpdateLinePositions(chart, 0, items, painter);
    EXPECT_EQ(painter.GetShapes().size(), 1u);
}

TEST_F(LinePlacement, AnArrowRightOfTheLastBarKeepsItsPixelOffset)
{
    chart.visibleCount = 10; // the last bar's slot starts at 63
    DrawLineItem& arrow = AddLine(kLineUpArrow, CPoint(65, 100), CPoint(0, 0));
    // The offset is in pixels and is added to the last bar's position before snapping: 63 + 30 =
    // 93 lies in slot 13, which starts at 91, so the arrow stands at 93, right of the data.
    arrow.pointX_offset = 30;
    UpdateLinePositions(chart, 0, items, painter);
    EXPECT_EQ(arrow.first_point.x, SnapX(chart, chart.IndexToX(9) + 30));
    EXPECT_GT(arrow.first_point.x, chart.GetDataRightX());
}

TEST_F(LinePlacement, TheHitShapeFollowsItsLine)
{
    DrawLineItem& line = AddLine(kLineTrend, CPoint(23, 120), CPoint(72, 70));
    UpdateLinePositions(chart, 0, items, painter);
    // A successful hit test records the shape in the static g_HitShape. The update has to move
    // that record along with the line, here one slot left: 23 to 16 and 72 to 65.
    ASSERT_TRUE(painter.HitTest(23, 120));
    chart.firstVisible = 1;
    chart.visibleCount = 39;
    UpdateLinePositions(chart, 0, items, painter);
    EXPECT_EQ(CKlineDrawLine::g_HitShape.firstPoint, line.first_point);
    EXPECT_EQ(CKlineDrawLine::g_HitShape.firstPoint, CPoint(16, 120));
    EXPECT_EQ(CKlineDrawLine::g_HitShape.secondPoint, CPoint(65, 70));
}

TEST_F(LinePlacement, CycleLinesAreDrawnWholePitchesApartAfterThePaint)
{
    // 2.5 pitches apart (17 pixels of 7).
    DrawLineItem& cycle = AddLine(kLineCycle, CPoint(23, 100), CPoint(40, 100));
    DrawLineItem& other = AddLine(kLineSegment, CPoint(23, 120), CPoint(72, 70));
    // The second point, 40, lies in slot 5 (35 to 41) and goes to its centre 37, so the 17 pixels
    // between the points become 14, two pitches.
    UpdateLinePositions(chart, 0, items, painter);
    // Placing snaps each point to its bar: bar 3 and bar 5.
    EXPECT_EQ(cycle.second_point.x - cycle.first_point.x, 14);
    // A cycle nudged off its bars (an end-point edit) is put back on them before the paint.
    painter.Shapes().front().firstPoint.x = 25;
    painter.Shapes().front().secondPoint.x = 42;
    // The item and the painter's shape each hold their own points, so both are nudged. On its own,
    // 42 lies in slot 6 with centre 44, three pitches from 23; the expected 37 keeps the two
    // pitches the line was placed with.
    cycle.first_point.x = 25;
    cycle.second_point.x = 42;
    SnapCycleLines(chart, 0, items, painter);
    EXPECT_EQ(cycle.first_point.x, 23);
    EXPECT_EQ(cycle.second_point.x, 37);
    EXPECT_EQ(other.first_point, CPoint(23, 120));
    EXPECT_EQ(painter.GetBarSpacing(), 7);
    EXPECT_EQ(painter.GetShapes().size(), 2u);
}

TEST_F(LinePlacement, CycleLinesOnTheirBarsKeepTheirAnchorsThroughPaints)
{
    DrawLineItem& cycle = AddLine(kLineCycle, CPoint(23, 101), CPoint(37, 101));
    // A price between two pixel rows, as a file or the properties dialog gives it.
    cycle.begin_price = cycle.end_price = 103.77F;
    UpdateLinePositions(chart, 0, items, painter);
    // A copy, because cycle refers to the live item. Repeated paints would let even a small shift
    // add up and show.
    const DrawLineItem placed = cycle;
    for (int paint = 0; paint < 3; ++paint)
        SnapCycleLines(chart, 0, items, painter);
    EXPECT_EQ(cycle.begin_time, placed.begin_time);
    EXPECT_EQ(cycle.begin_offset, placed.begin_offset);
    EXPECT_EQ(cycle.end_time, placed.end_time);
    EXPECT_EQ(cycle.begin_price, 103.77F) << "not read back from the pixel row";
    EXPECT_EQ(cycle.end_price, 103.77F);
    EXPECT_EQ(cycle.first_point, placed.first_point);
    EXPECT_EQ(cycle.second_point, placed.second_point);
}

TEST_F(LinePlacement, CycleSnappingLeavesLinesOutOfViewAlone)
{
    // The cycle sits on bars 0 and 2, both left of the view that starts at bar 3. Only the segment
    // gets a shape, so positions in the item list and in the painter's list do not match up here.
    DrawLineItem& cycle = AddLine(kLineCycle, CPoint(2, 100), CPoint(16, 100));
    AddLine(kLineSegment, CPoint(100, 120), CPoint(150, 70));
    chart.firstVisible = 3;
    chart.visibleCount = 30;
    UpdateLinePositions(chart, 0, items, painter);
    const DrawLineItem before = cycle;
    SnapCycleLines(chart, 0, items, painter);
    EXPECT_EQ(cycle.begin_time, before.begin_time);
    EXPECT_EQ(cycle.begin_offset, before.begin_offset);
    EXPECT_EQ(cycle.end_time, before.end_time);
}

// One clamp: the points before, the mode, and the points expected after. One-point types use only
// the first point, so their second is expected back unchanged.
struct ClampCase
{
    const char* name;
    DrawLineType type;
    CPoint first;
    CPoint second;
    ClampMode mode;
    CPoint firstAfter;
    CPoint secondAfter;
};

TEST(ClampToData, MovedLinesStayOnTheBarsInView)
{
    TestChart chart;
    chart.visibleCount = 10; // bars at x 0 .. 63
    // With MoveTogether the other end moves by the same distance: 80 is 17 past 63, so 50 becomes
    // 33, and -20 is 20 short of 0, so 30 becomes 50. With KeepOther only the end outside is
    // pulled to the border. Rows are left as they are.
    const std::vector<ClampCase> cases = {
        {"inside", kLineSegment, {10, 5}, {40, 9}, ClampMode::MoveTogether, {10, 5}, {40, 9}},
        {"past the end moves both", kLineSegment, {50, 5}, {80, 9}, ClampMode::MoveTogether, {33, 5}, {63, 9}},
        {"past the end keeps the other", kLineSegment, {50, 5}, {80, 9}, ClampMode::KeepOther, {50, 5}, {63, 9}},
        {"before the start moves both", kLineSegment, {-20, 5}, {30, 9}, ClampMode::MoveTogether, {0, 5}, {50, 9}},
        {"before the start keeps the other", kLineSegment, {-20, 5}, {30, 9}, ClampMode::KeepOther, {0, 5}, {30, 9}},
        {"one point past the end", kLineHorizontal, {90, 5}, {0, 0}, ClampMode::MoveTogether, {63, 5}, {0, 0}},
        {"one point before the start", kLineText, {-9, 5}, {0, 0}, ClampMode::MoveTogether, {0, 5}, {0, 0}},
    };
    // Taken by value, because ClampToData changes the points it is given.
    for (ClampCase c : cases) {
        ClampToData(chart, c.type, c.first, c.second, c.mode);
        EXPECT_EQ(c.first, c.firstAfter) << c.name;
        EXPECT_EQ(c.second, c.secondAfter) << c.name;
    }
}

TEST(SnapTimeToData, TypedTimesMoveOntoABar)
{
    TestChart chart(10, 1'700'000'000u);
    chart.times[5] += 2 * 86400; // a gap of two days before bar 5 (a weekend)
    // The later bars move by the same two days, which keeps the times ascending and leaves a
    // single gap.
    for (std::size_t i = 6; i < chart.times.size(); ++i)
        chart.times[i] += 2 * 86400;
    const auto time = [&chart](int index) {
        return static_cast<std::int32_t>(chart.times[static_cast<std::size_t>(index)]);
    };
    EXPECT_EQ(SnapTimeToData(chart, time(3)), time(3));
    EXPECT_EQ(SnapTimeToData(chart, time(4) + 86400), time(5)) << "inside the gap: the next bar";
    EXPECT_EQ(SnapTimeToData(chart, time(4) + 3600), time(5)) << "between two bars: stepped by days";
    EXPECT_EQ(SnapTimeToData(chart, time(9) + 500), time(9)) << "after the last bar";
    EXPECT_EQ(SnapTimeToData(chart, time(0) - 500), time(0)) << "before the first bar";
    // PeriodStepSeconds gives 0 for type 8, so there is nothing to step by and the typed time
    // comes back unchanged, even though it is on no bar.
    chart.kLineType = 8; // a period without a fixed step
    EXPECT_EQ(SnapTimeToData(chart, time(4) + 3600), time(4) + 3600);
}

TEST(SnapTimeToData, PeriodsStepByTheirUnit)
{
    for (int type : {1, 2, 3, 4, 16, 35, 36})
        EXPECT_EQ(PeriodStepSeconds(type), 60) << type;
    for (int type : {17, 37, 38})
        EXPECT_EQ(PeriodStepSeconds(type), 3600) << type;
    for (int type : {5, 6, 7, 15})
        EXPECT_EQ(PeriodStepSeconds(type), 86400) << type;
    // Zero means the period has no fixed length in seconds, and callers must treat it as no step
    // at all.
    for (int type : {0, 8, 14, 39})
        EXPECT_EQ(PeriodStepSeconds(type), 0) << type;
}

TEST(AnchorDisplayTime, ShowsTheBarTheAnchorPointsAt)
{
    TestChart chart;
    chart.firstVisible = 4;
    chart.visibleCount = 20;
    const auto time = [&chart](int index) {
        return static_cast<std::int32_t>(chart.times[static_cast<std::size_t>(index)]);
    };
    EXPECT_EQ(AnchorDisplayTime(chart, time(6), 0.0), time(6));
    // The fraction of the offset is dropped: 3.7 counts as 3 bars, so bar 6 leads to bar 9.
    EXPECT_EQ(AnchorDisplayTime(chart, time(6), 3.7), time(9));
    // An anchor the store does not know is shown as it is.
    EXPECT_EQ(AnchorDisplayTime(chart, 12345, 2.0), 12345);
}

} // namespace
} // namespace pxr9::drawing
