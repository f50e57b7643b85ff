// Lines on the intraday and tick charts, whose slots (minutes, ticks) are fractional pixels wide and
// counted over what the chart shows: snapping, counting and stepping, placing lines as the view
// scrolls, and keeping a dragged line on the data.

#include "charts/drawing/DrawingChart.h"
#include "charts/drawing/DrawingKind.h"
#include "charts/drawing/FenShiDrawLine.h"
#include "charts/drawing/LineAnchors.h"
#include "charts/drawing/TickDrawLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace pxr9::drawing {
namespace {

// The plot does not start at 0, so an expected x in these tests is this margin plus the slot's own
// position.
constexpr int kLeft = 66;
// What StepVisibleSlots returns when it finds no slot. It differs from the 0 that GetBarTime gives
// for an index out of range.
constexpr std::uint32_t kNoTime = 0xFFFFFFFFu;

// A chart of slots at given times, a window of them in view, a linear scale 100 (bottom) .. 200
// (top) over one pane; counting and stepping over the visible slots as the two charts do.
class SlotChart final : public IDrawingChart
{
public:
    // The count is read from the member times after the argument has been moved into it. Members
    // are initialised in the order they are declared, so times has to stay declared before
    // visibleCount.
    SlotChart(ChartKind kind, std::vector<std::uint32_t> slotTimes, double width)
        : kind(kind), times(std::move(slotTimes)), slotWidth(width), visibleCount(static_cast<int>(times.size()))
    {
    }

    [[nodiscard]] const DrawingKind& Kind() const override { return KindOf(kind); }
    [[nodiscard]] int GetPlotLeft() const override { return kLeft; }
    // With no bar width there is no centre to aim for, so a snapped point lands on the left edge
    // of its slot.
    [[nodiscard]] int GetBarWidth() const override { return 0; }
    [[nodiscard]] double GetSlotWidth() const override { return slotWidth; }
    [[nodiscard]] int GetFirstVisibleBar() const override { return first; }
    [[nodiscard]] int GetVisibleBarCount() const override { return visibleCount; }
    [[nodiscard]] std::uint32_t GetBarTime(int index) const override
    {
        return index >= 0 && index < static_cast<int>(times.size()) ? times[static_cast<std::size_t>(index)] : 0;
    }
    [[nodiscard]] int GetRightSpace() const override { return 0; }
    [[nodiscard]] int GetBarCountBetween(std::uint32_t time1, std::uint32_t time2) const override
    {
        return CountVisibleSlots(*this, time1, time2);
    }
    [[nodiscard]] std::uint32_t GetBarTimeByOffset(std::uint32_t time, int offset) const override
    {
        // The two charts differ past the last visible slot: a tick step stops there, an intraday
        // step fails.
        return StepVisibleSlots(*this, time, offset,
                                kind == ChartKind::Tick ? StepBeyondEnd::StopAtLast : StepBeyondEnd::Fail);
    }
    [[nodiscard]] int GetKLineType() const override { return 0; }
    [[nodiscard]] bool IsPaneShown(int pane) const override { return pane == 0; }
    [[nodiscard]] CRect GetPaneRect(int) const override { return {kLeft, 13, 600, 313}; }
    // Three pixels per price unit, growing downwards: 200 is at row 13, 150 at row 163 and 100 at
    // row 313. YToPrice below is the exact reverse and must change together with it.
    [[nodiscard]] float PriceToY(float price, int) const override { return 313.0F - (price - 100.0F) * 3.0F; }
    [[nodiscard]] float YToPrice(double y, int) const override { return 100.0F + static_cast<float>(313.0 - y) / 3.0F; }
    void CollectPricePoints(int, int, PriceKind, std::vector<CPoint>&) const override {}
    [[nodiscard]] CVirtualScreen* GetScreen() const override { return nullptr; }
    [[nodiscard]] CVirtualWnd* GetWnd() const override { return nullptr; }
    [[nodiscard]] COLORREF GetBackgroundColor() const override { return RGB(26, 26, 26); }

    ChartKind kind;
    std::vector<std::uint32_t> times;
    double slotWidth;
    // Index of the leftmost slot in view. A test that scrolls sets visibleCount as well, so that
    // the two together do not run past the end of times.
    int first = 0;
    int visibleCount;
};

std::vector<std::uint32_t> Minutes(int count)
{
    std::vector<std::uint32_t> times;
    for (int i = 0; i < count; ++i)
        times.push_back(1'700'000'000u + 60u * static_cast<std::uint32_t>(i));
    return times;
}

// Ticks at 1000, 1001, 1001, 1001, 1002, 1003, ... : three ticks share second 1001.
std::vector<std::uint32_t> Ticks(int count)
{
    std::vector<std::uint32_t> times;
    // From tick 3 on the time is 998 plus the index, so tick 7 is at second 1005 and tick 12 at
    // 1010. The tests below rely on this mapping.
    for (int i = 0; i < count; ++i)
        times.push_back(i < 2 ? 1000u + i : i < 4 ? 1001u : 1000u + static_cast<std::uint32_t>(i) - 2u);
    return times;
}

// A line known only by its anchors, as if loaded: its pixel points are not set and have to come
// from UpdateLinePositions. The prices 150 and 160 belong to rows 163 and 133.
DrawLineItem LineAt(DrawLineType type, std::int32_t beginTime, double beginOffset, std::int32_t endTime = 0,
                    double endOffset = 0.0)
{
    DrawLineItem item;
    item.type = type;
    item.begin_time = beginTime;
    item.begin_offset = beginOffset;
    item.begin_price = 150.0F;
    item.end_time = endTime;
    item.end_offset = endOffset;
    item.end_price = 160.0F;
    return item;
}

TEST(SlotSnapping, APointSnapsToTheSlotDrawnAtOrLeftOfIt)
{
    struct Case
    {
        const char* name;
        double width;
        int x;
        int snapped;
    };
    // The drawn pixel decides, not the exact position: at width 1.7 slot 3 stands at 5.1 but is
    // drawn at 5, so x 5 belongs to it and x 4 still to slot 2. At width 0.25 slots 12 to 15 share
    // pixel 3. A width of 0 must not be divided by and gives the left edge.
    const Case cases[] = {
        {"fractional width: slot 2 stands at 3.4, drawn at 3", 1.7, kLeft + 4, kLeft + 3},
        {"fractional width: slot 3 stands at 5.1, drawn at 5", 1.7, kLeft + 5, kLeft + 5},
        {"whole width: on slot 3", 2.0, kLeft + 7, kLeft + 6},
        {"no width laid out: the plot's left", 0.0, kLeft + 40, kLeft},
        {"several slots a pixel: the last drawn there", 0.25, kLeft + 3, kLeft + 3},
    };
    for (const Case& c : cases) {
        const SlotChart chart(ChartKind::Intraday, Minutes(100), c.width);
        EXPECT_EQ(SnapX(chart, c.x), c.snapped) << c.name;
    }
}

// Regression: with a fractional width the anchor of a snapped point was (x - left) / width, which
// truncation put one slot left, and placing it truncated and snapped once more: a line drawn on
// minute 2 came back on minute 0.
TEST(SlotSnapping, ALineStaysOnTheSlotItWasDrawnOn)
{
    SlotChart chart(ChartKind::Intraday, Minutes(100), 1.7);
    CFenShiDrawLine painter;
    painter.SetOwner(&chart, 0);
    for (int slot = 0; slot < 40; ++slot) {
        // Row 163 is price 150, the price LineAt gives its lines, so the placed point can be
        // compared whole with the drawn one. For slot 2 the drawn pixel is 3, and 3 / 1.7 is about
        // 1.76, which plain truncation would take for slot 1.
        const CPoint drawn(SnapX(chart, chart.IndexToX(slot)), 163);
        const LineAnchor anchor = AnchorFromPoint(chart, 0, drawn);
        // The anchor names the first slot in view, and the slot number is carried in the offset
        // until the line is placed.
        EXPECT_EQ(anchor.time, static_cast<std::int32_t>(chart.times[0]));
        EXPECT_FLOAT_EQ(anchor.price, 150.0F);
        std::list<DrawLineItem> lines{LineAt(kLineHorizontal, anchor.time, anchor.offset)};
        UpdateLinePositions(chart, 0, lines, painter);
        // Placing turns the offset into the slot's own time and leaves an offset of 0, and the
        // point must not move by a pixel in doing so.
        EXPECT_EQ(lines.front().begin_time, static_cast<std::int32_t>(chart.times[static_cast<std::size_t>(slot)]))
            << "slot " << slot;
        EXPECT_EQ(lines.front().begin_offset, 0.0);
        EXPECT_EQ(lines.front().first_point, drawn) << "slot " << slot;
    }
}

TEST(SlotCounting, CountsAndStepsOverTheVisibleSlots)
{
    SlotChart ticks(ChartKind::Tick, Ticks(20), 4.0);
    // A time shared by several ticks stands for the first of them: from tick 0 to tick 1 is 1, and
    // from tick 1 to tick 4, the first at 1002, is 3.
    EXPECT_EQ(CountVisibleSlots(ticks, 1000, 1001), 1) << "the first tick of the second";
    EXPECT_EQ(CountVisibleSlots(ticks, 1001, 1002), 3);
    EXPECT_EQ(CountVisibleSlots(ticks, 1002, 1001), -1) << "not in that order";
    // Two steps from tick 1 reach tick 3, which is still in second 1001; the third reaches 1002.
    // Equal times before and after a step do not mean that nothing moved.
    EXPECT_EQ(StepVisibleSlots(ticks, 1001, 2, StepBeyondEnd::StopAtLast), 1001u);
    EXPECT_EQ(StepVisibleSlots(ticks, 1001, 3, StepBeyondEnd::StopAtLast), 1002u);
    EXPECT_EQ(StepVisibleSlots(ticks, 1010, 100, StepBeyondEnd::StopAtLast), ticks.times.back())
        << "a tick step beyond the end stops at the last visible tick";
    EXPECT_EQ(StepVisibleSlots(ticks, 1010, 100, StepBeyondEnd::Fail), kNoTime) << "a minute step there fails";
    // Stopping at the border applies only to the end. Three steps back from tick 1 would be index
    // -2, which fails in this mode too.
    EXPECT_EQ(StepVisibleSlots(ticks, 1001, -3, StepBeyondEnd::StopAtLast), kNoTime) << "before the first fails";
    EXPECT_EQ(StepVisibleSlots(ticks, 999, 1, StepBeyondEnd::StopAtLast), kNoTime) << "an unknown time fails";

    ticks.visibleCount = 0;
    // The result is -1 even for two equal times, because 0 would be a valid distance between shown
    // slots.
    EXPECT_EQ(CountVisibleSlots(ticks, 1000, 1000), -1) << "nothing shown";
}

// Forty ticks, four pixels apart, all in view at the start. The static hit shape is cleared before
// each test, and each test that places lines gives the painter its chart before calling Place.
class TickLines : public ::testing::Test
{
protected:
    void SetUp() override { CTickDrawLine::g_HitShape = ShapeRecord{}; }

    void Place(std::list<DrawLineItem>& lines) { UpdateLinePositions(chart, 0, lines, painter); }

    SlotChart chart{ChartKind::Tick, Ticks(40), 4.0};
    CTickDrawLine painter;
};

TEST_F(TickLines, ALineSharingItsSecondWithOtherTicksStandsOnTheFirstOfThem)
{
    painter.SetOwner(&chart, 0);
    std::list<DrawLineItem> lines{LineAt(kLineVertical, 1001, 0.0)};
    Place(lines);
    ASSERT_EQ(painter.GetShapes().size(), 1U);
    EXPECT_EQ(lines.front().first_point.x, kLeft + 4) << "tick 1, the first at second 1001";
}

TEST_F(TickLines, AScrolledOutAnchorHidesTheLineUntilItsTickComesBack)
{
    painter.SetOwner(&chart, 0);
    // The line runs from tick 7 to tick 12. After the scroll to tick 10 its end is still in view,
    // so it is the begin tick alone that hides it.
    std::list<DrawLineItem> lines{LineAt(kLineTrend, 1005, 0.0, 1010, 0.0)};
    Place(lines);
    ASSERT_EQ(painter.GetShapes().size(), 1U);
    EXPECT_EQ(lines.front().first_point.x, kLeft + 4 * 7);

    chart.first = 10; // ticks 10.. in view: second 1008 on, the begin tick is gone
    chart.visibleCount = 30;
    Place(lines);
    EXPECT_TRUE(painter.GetShapes().empty()) << "the whole line hides";
    EXPECT_EQ(lines.front().begin_time, 1005) << "and keeps its anchor";

    // Tick 7 is now the fourth after the first shown, hence 4 * 4 pixels from the left. The line
    // can return because its anchor was left alone while it was hidden.
    chart.first = 3;
    chart.visibleCount = 37;
    Place(lines);
    ASSERT_EQ(painter.GetShapes().size(), 1U);
    EXPECT_EQ(lines.front().first_point.x, kLeft + 4 * 4) << "back on its tick, 4 ticks right of the first shown";
}

TEST_F(TickLines, AFinishedLineIsNormalisedOntoTheTickItsOffsetPointsAt)
{
    painter.SetOwner(&chart, 0);
    // Drawn with tick 0 first in view: the anchor is tick 0 and 9.5 ticks.
    std::list<DrawLineItem> lines{LineAt(kLineHorizontal, 1000, 9.5)};
    Place(lines);
    EXPECT_EQ(lines.front().begin_time, 1007) << "tick 9";
    EXPECT_EQ(lines.front().begin_offset, 0.0);
    EXPECT_EQ(lines.front().first_point.x, kLeft + 4 * 9);

    // Second 1030 is tick 32, and 25 more would be tick 57 of 40, so the step stops at tick 39.
    std::list<DrawLineItem> beyond{LineAt(kLineHorizontal, 1030, 25.0)};
    Place(beyond);
    EXPECT_EQ(beyond.front().begin_time, static_cast<std::int32_t>(chart.times.back()))
        << "an offset beyond the last visible tick anchors to it";
}

TEST_F(TickLines, AnEndDraggedBeyondTheLastTickShiftsTheWholeLine)
{
    painter.SetOwner(&chart, 0);
    const int lastX = kLeft + 4 * 39;
    CPoint first(kLeft + 40, 100);
    CPoint second(lastX + 12, 120);
    // The end is 12 pixels past the last tick, so both ends move left by 12, and the first goes
    // from 40 to 28 past the margin. On a tick chart this happens even with KeepOther, unlike the
    // intraday chart further down, where the same call leaves the first end alone.
    ClampToData(chart, kLineTrend, first, second, ClampMode::KeepOther);
    EXPECT_EQ(second.x, lastX);
    EXPECT_EQ(first.x, kLeft + 28) << "the line keeps its length on the tick chart";

    SlotChart minutes(ChartKind::Intraday, Minutes(40), 4.0);
    CPoint minuteFirst(kLeft + 40, 100);
    CPoint minuteSecond(lastX + 12, 120);
    ClampToData(minutes, kLineTrend, minuteFirst, minuteSecond, ClampMode::KeepOther);
    EXPECT_EQ(minuteFirst.x, kLeft + 40) << "the intraday edit moves only the crossing end";
}

TEST(SlotTimes, APropertiesTimeMovesOntoAShownSlot)
{
    const SlotChart minutes(ChartKind::Intraday, Minutes(30), 4.0);
    // The time 25 seconds into a minute moves forward to the next one, not back to the nearer one.
    EXPECT_EQ(SnapTimeToData(minutes, static_cast<std::int32_t>(minutes.times[4] + 25)),
              static_cast<std::int32_t>(minutes.times[5]))
        << "between two minutes: the next";
    EXPECT_EQ(SnapTimeToData(minutes, static_cast<std::int32_t>(minutes.times.back() + 600)),
              static_cast<std::int32_t>(minutes.times.back()));
    const SlotChart ticks(ChartKind::Tick, Ticks(30), 4.0);
    // Times outside the shown slots go to the closest end: 600 seconds past the last minute gives
    // the last minute, and 999 gives the first tick's second.
    EXPECT_EQ(SnapTimeToData(ticks, 999), 1000) << "before the first tick: its time";
}

} // namespace
} // namespace pxr9::drawing
