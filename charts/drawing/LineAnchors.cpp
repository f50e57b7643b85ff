/*
 * Converts drawn lines between screen points and anchors of time, slot offset and price.
 * UpdateLinePositions runs the placing path: it folds offsets into times, leaves out lines whose
 * slots are not in view, computes and snaps the points, then writes them to the item, the painter
 * and, where it matches, the hit shape. SetAnchorsFromPoints goes the other way, as when
 * SnapCycleLines has moved a line. Items, painter shapes and the hit shape are matched by type and
 * exact points, so a change to one must reach the others in the same step.
 */
#include "charts/drawing/LineAnchors.h"

#include "charts/drawing/DrawLine.h"
#include "charts/drawing/DrawingKind.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pxr9::drawing {

namespace {

// Marks a failed step in place of a time. It is compared while still unsigned, before the cast to
// the signed anchor time.
constexpr std::uint32_t kNoTime = 0xFFFFFFFFu;
// Candidates up to 999 steps past the typed time are tried; with 60-second steps that is 59940
// seconds, after which the scan of the visible bars takes over.
constexpr int kMaxSnapSteps = 1000;

int ClampToInt(double value)
{
    // Casting NaN or an out-of-range double to int is undefined, so NaN becomes 0 and the rest is
    // held to half the int range. That leaves room for small additions afterwards, such as extraX
    // or the step in RoundFloatSnap.
    constexpr double kLimit = std::numeric_limits<int>::max() / 2;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

bool IsCycleType(DrawLineType type)
{
    return type == kLineCycle || type == kLineFibonacciCycle;
}

bool InRange(std::int64_t time, const std::pair<std::int32_t, std::int32_t>& range)
{
    return time >= range.first && time <= range.second;
}

} // namespace

// Lifts values that fall just short of a whole row: 41.995 gives 42 and -3.995 gives -4, while
// 41.98 stays 41.
int RoundFloatSnap(float value)
{
    const double whole = std::trunc(static_cast<double>(value));
    const double fraction = static_cast<double>(value) - whole;
    int result = ClampToInt(whole);
    if (std::fabs(fraction - 1.0) <= 0.01)
        ++result;
    else if (std::fabs(fraction + 1.0) <= 0.01)
        --result;
    return result;
}

int SnapX(const IDrawingChart& chart, int x)
{
    return chart.Kind().SnapX(chart, x);
}

// The time stored is the first visible slot's, not that of the slot under the point. The whole
// distance sits in the offset until NormalizeAnchor folds it into the time.
LineAnchor AnchorFromPoint(const IDrawingChart& chart, int pane, CPoint point)
{
    LineAnchor anchor;
    anchor.time = static_cast<std::int32_t>(chart.GetBarTime(chart.GetFirstVisibleBar()));
    anchor.offset = chart.Kind().SlotOffset(chart, point.x);
    anchor.price = chart.YToPrice(point.y, pane);
    return anchor;
}

// The end anchor is written for one-point lines too, from whatever second_point holds; placing
// ignores it for those.
void SetAnchorsFromPoints(const IDrawingChart& chart, int pane, DrawLineItem& item)
{
    const LineAnchor begin = AnchorFromPoint(chart, pane, item.first_point);
    item.begin_time = begin.time;
    item.begin_offset = begin.offset;
    item.begin_price = begin.price;
    const LineAnchor end = AnchorFromPoint(chart, pane, item.second_point);
    item.end_time = end.time;
    item.end_offset = end.offset;
    item.end_price = end.price;
}

// Only whole slots count: an offset of 3.7 moves the time three bars on and then becomes 0, so
// later calls return at once. On failure both values stay as they were, and the next placing can
// try again.
bool NormalizeAnchor(const IDrawingChart& chart, std::int32_t& time, double& offset)
{
    if (offset == 0.0)
        return true;
    const std::uint32_t moved =
        chart.GetBarTimeByOffset(static_cast<std::uint32_t>(time), ClampToInt(std::trunc(offset)));
    if (moved == kNoTime)
        return false;
    time = static_cast<std::int32_t>(moved);
    offset = 0.0;
    return true;
}

std::optional<std::pair<std::int32_t, std::int32_t>> VisibleTimeRange(const IDrawingChart& chart)
{
    const int count = chart.GetVisibleBarCount();
    if (count <= 0)
        return std::nullopt;
    const int first = chart.GetFirstVisibleBar();
    return std::make_pair(static_cast<std::int32_t>(chart.GetBarTime(first)),
                          static_cast<std::int32_t>(chart.GetBarTime(first + count - 1)));
}

std::optional<CPoint> PointFromAnchor(const IDrawingChart& chart, int pane, std::int32_t time, double offset,
                                      float price, int extraX)
{
    const int first = chart.GetFirstVisibleBar();
    // With the view starting at bar 100 and the anchor five bars later, bars is 5 and x starts
    // from SlotX(105). A negative count means the chart cannot reach the time.
    const int bars = chart.GetBarCountBetween(chart.GetBarTime(first), static_cast<std::uint32_t>(time));
    if (bars < 0)
        return std::nullopt;
    const double x = chart.SlotX(first + bars) + chart.GetSlotWidth() * offset;
    return CPoint(ClampToInt(std::trunc(x)) + extraX, RoundFloatSnap(chart.PriceToY(price, pane)));
}

void UpdateLinePositions(const IDrawingChart& chart, int pane, std::list<DrawLineItem>& items, CDrawLine& painter)
{
    const auto range = VisibleTimeRange(chart);
    // Returning before ClearShapes leaves the painter's former shapes in place while no bar is in
    // view.
    if (!range)
        return;
    const DrawingKind& kind = chart.Kind();
    painter.ClearShapes();
    for (DrawLineItem& item : items) {
        const bool twoPoint = !IsOnePointLineType(item.type);
        if (!NormalizeAnchor(chart, item.begin_time, item.begin_offset))
            continue;
        if (twoPoint && !NormalizeAnchor(chart, item.end_time, item.end_offset))
            continue;
        // A two-point line needs both ends in view; with one end scrolled out it gets no shape,
        // and its item keeps the old points.
        if (!InRange(item.begin_time, *range) || (twoPoint && !InRange(item.end_time, *range)))
            continue;
        const bool klineArrow = kind.IsKLine() && IsArrowLineType(item.type);
        const int extraX = klineArrow && item.pointX_offset > 0 ? item.pointX_offset : 0;
        const std::optional<CPoint> first =
            PointFromAnchor(chart, pane, item.begin_time, item.begin_offset, item.begin_price, extraX);
        if (!first)
            continue;
        CPoint second;
        if (twoPoint) {
            const std::optional<CPoint> end =
                PointFromAnchor(chart, pane, item.end_time, item.end_offset, item.end_price);
            if (!end)
                continue;
            second = CPoint(SnapX(chart, end->x), end->y);
        }
        CPoint placed(SnapX(chart, first->x), first->y);
        // The intraday and tick arrows stand with their tip on the slot.
        if (!kind.IsKLine() && IsArrowLineType(item.type))
            placed.x -= kArrowTipShift;

        ShapeRecord& hit = kind.HitShape();
        // The hit shape is compared with the item's old points, so this must run before they are
        // overwritten below. Otherwise the line under the mouse would be lost as soon as the chart
        // scrolls.
        if (IsSameShape(hit, item.type, item.first_point, item.second_point)) {
            hit.firstPoint = placed;
            hit.secondPoint = second;
        }
        item.first_point = placed;
        item.second_point = second;
        painter.AddShape(placed, second, item.type, item.display_color, item.text.IsEmpty() ? 0 : 1, item.text,
                         &item.font);
    }
}

void ClampToData(const IDrawingChart& chart, DrawLineType type, CPoint& first, CPoint& second, ClampMode mode)
{
    const int count = chart.GetVisibleBarCount();
    if (count <= 0)
        return;
    const int firstBar = chart.GetFirstVisibleBar();
    const int leftX = chart.IndexToX(firstBar);
    const int rightX = chart.IndexToX(firstBar + count - 1);
    if (IsOnePointLineType(type)) {
        first.x = std::clamp(first.x, leftX, rightX);
        return;
    }
    if (chart.Kind().ClampMovesWholeLine())
        mode = ClampMode::MoveTogether;
    // With rightX 500, second.x 520 and first.x 300, the second point goes to 500 and the first to
    // 280 when moving together, or stays at 300 with KeepOther.
    if (second.x > rightX) {
        const int excess = second.x - rightX;
        second.x = rightX;
        if (mode == ClampMode::MoveTogether)
            first.x -= excess;
    } else if (first.x < leftX) {
        const int shortfall = leftX - first.x;
        first.x = leftX;
        if (mode == ClampMode::MoveTogether)
            second.x += shortfall;
    }
}

int PeriodStepSeconds(int kLineType)
{
    switch (kLineType) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 16:
    case 35:
    case 36:
        return 60;
    case 17:
    case 37:
    case 38:
        return 3600;
    case 5:
    case 6:
    case 7:
    case 15:
        return 86400;
    default:
        return 0;
    }
}

std::int32_t SnapTimeToData(const IDrawingChart& chart, std::int32_t time)
{
    const auto range = VisibleTimeRange(chart);
    if (!range)
        return time;
    const auto [firstTime, lastTime] = *range;
    if (time > lastTime)
        return lastTime;
    if (time < firstTime)
        return firstTime;
    const int step = chart.Kind().TimeStepSeconds(chart);
    // A step of 0 would test the same candidate over and over, so the time is kept.
    if (step == 0)
        return time;
    // Held in 64 bits so that stepping past the last time cannot overflow before the loop compares
    // it.
    std::int64_t candidate = time;
    for (int steps = 0; steps < kMaxSnapSteps && candidate <= lastTime; ++steps) {
        // A count that succeeds shows that the candidate is a slot's own time. With minute steps,
        // 11:40 in a gap between slots at 11:30 and 13:00 reaches 13:00 after 80 steps.
        if (chart.GetBarCountBetween(static_cast<std::uint32_t>(candidate), static_cast<std::uint32_t>(lastTime)) >= 0)
            return static_cast<std::int32_t>(candidate);
        candidate += step;
    }
    // Steps of the period from a time off the bars' grid (10:30 on a daily chart) never meet a
    // bar: the next bar in view is taken instead.
    const int first = chart.GetFirstVisibleBar();
    for (int index = first; index < first + chart.GetVisibleBarCount(); ++index) {
        const auto barTime = static_cast<std::int32_t>(chart.GetBarTime(index));
        if (barTime >= time)
            return barTime;
    }
    return lastTime;
}

// Gives the time of an anchor without folding its offset, so the item stays unchanged. A time four
// bars after the first visible one with offset 2.6 shows the bar six after it.
std::int32_t AnchorDisplayTime(const IDrawingChart& chart, std::int32_t time, double offset)
{
    const auto range = VisibleTimeRange(chart);
    if (!range)
        return time;
    const auto firstTime = static_cast<std::uint32_t>(range->first);
    const int bars = chart.GetBarCountBetween(firstTime, static_cast<std::uint32_t>(time));
    if (bars < 0)
        return time;
    return static_cast<std::int32_t>(chart.GetBarTimeByOffset(firstTime, bars + ClampToInt(std::trunc(offset))));
}

void SnapCycleLines(const IDrawingChart& chart, int pane, std::list<DrawLineItem>& items, CDrawLine& painter)
{
    if (painter.GetShapes().empty())
        return;
    // The width is cut to whole pixels, and a slot narrower than one pixel gives 0. Leaving then
    // avoids the division by pitch below.
    const auto pitch = static_cast<int>(chart.GetSlotWidth());
    if (pitch <= 0)
        return;
    painter.SetBarSpacing(pitch);
    // The first point onto its bar's centre; a cycle's second point a whole number of pitches
    // after it (a Fibonacci cycle has only its first point).
    const auto snap = [&chart, pitch](DrawLineType type, CPoint& first, CPoint& second) {
        const int snapped = SnapX(chart, first.x);
        // Uses first.x before it is overwritten. With pitch 8, first.x 100 snapped to 104 and
        // second.x 130, the distance 30 is cut to 24 and second.x becomes 128.
        if (type == kLineCycle)
            second.x = snapped + (second.x - first.x) / pitch * pitch;
        first.x = snapped;
    };
    ShapeRecord& hit = chart.Kind().HitShape();
    // Placing again waits until the loop has ended, because UpdateLinePositions clears the very
    // shapes the loop walks.
    bool moved = false;
    for (ShapeRecord& shape : painter.Shapes()) {
        if (!IsCycleType(shape.type))
            continue;
        CPoint first = shape.firstPoint;
        CPoint second = shape.secondPoint;
        snap(shape.type, first, second);
        if (first == shape.firstPoint && second == shape.secondPoint)
            continue; // already on its bars: its line keeps its anchors
        moved = true;
        // The items drawn now are the ones the shapes were placed from; lines out of view keep
        // their anchors (their points are stale).
        for (DrawLineItem& item : items) {
            // The shape still has its unsnapped points here, which is how its item is found; it is
            // rewritten last because the hit shape is compared with it too. Of two identical
            // lines, the first item has already moved when the second shape looks, so each shape
            // gets its own item.
            if (IsSameShape(shape, item.type, item.first_point, item.second_point)) {
                snap(item.type, item.first_point, item.second_point);
                SetAnchorsFromPoints(chart, pane, item);
                break;
            }
        }
        if (IsSameShape(hit, shape.type, shape.firstPoint, shape.secondPoint)) {
            hit.firstPoint = first;
            hit.secondPoint = second;
        }
        shape.firstPoint = first;
        shape.secondPoint = second;
    }
    // Only a moved cycle line needs the pane's lines placed again from their new anchors.
    if (moved)
        UpdateLinePositions(chart, pane, items, painter);
}

namespace {

// The first slot in [first, end) at `time`, or `end`. The visible slot times ascend (minutes; ticks,
// several of which may share a second), so a binary search finds it: painting places every line
// this way, which a scan would make cost lines times slots.
int FindVisibleSlot(const IDrawingChart& chart, int first, int end, std::uint32_t time)
{
    int low = first;
    int high = end;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (chart.GetBarTime(middle) < time)
            low = middle + 1;
        else
            high = middle;
    }
    // When every slot is earlier, low equals end; testing that first keeps GetBarTime from being
    // asked for a slot past the view.
    return low < end && chart.GetBarTime(low) == time ? low : end;
}

} // namespace

int CountVisibleSlots(const IDrawingChart& chart, std::uint32_t time1, std::uint32_t time2)
{
    const int end = chart.GetFirstVisibleBar() + chart.GetVisibleBarCount();
    const int index1 = FindVisibleSlot(chart, chart.GetFirstVisibleBar(), end, time1);
    if (index1 == end)
        return -1;
    // Searching from index1 keeps the count from going negative and makes an earlier time2 fail.
    // For slot times 10, 10, 11, 12, going from 10 to 12 counts 3, and from 12 to 10 gives -1.
    const int index2 = FindVisibleSlot(chart, index1, end, time2);
    return index2 == end ? -1 : index2 - index1;
}

std::uint32_t StepVisibleSlots(const IDrawingChart& chart, std::uint32_t time, int offset, StepBeyondEnd beyondEnd)
{
    // A zero step returns the time even when no visible slot has it.
    if (offset == 0)
        return time;
    const int first = chart.GetFirstVisibleBar();
    const int end = first + chart.GetVisibleBarCount();
    const int index = FindVisibleSlot(chart, first, end, time);
    if (index == end)
        return kNoTime;
    // Added in 64 bits, since a very large offset could pass the int range.
    const std::int64_t target = static_cast<std::int64_t>(index) + offset;
    if (target < first)
        return kNoTime;
    // With slots 100 to 149 in view, a step of 5 from slot 148 aims at 153: StopAtLast gives the
    // time of slot 149, Fail gives kNoTime.
    if (target >= end)
        return beyondEnd == StepBeyondEnd::StopAtLast ? chart.GetBarTime(end - 1) : kNoTime;
    return chart.GetBarTime(static_cast<int>(target));
}

} // namespace pxr9::drawing
