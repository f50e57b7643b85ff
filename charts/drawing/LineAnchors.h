#pragma once
// How a pane's drawn lines are kept by their anchors and placed on the screen, on all three charts.
//
// A line's lasting position is its anchors: per point the time of the chart's first visible slot
// (bar, minute, tick) when the point was set, the point's distance from that slot in slots, and the
// pane's value at the point. After any change of the chart (load, zoom, scroll, resize, coordinate
// mode) the points are rebuilt from the anchors through the chart's slot counting, so a line stays on
// its slots and prices. Lines whose slots are not in view are kept but not placed. What differs
// between the charts (snapping, offsets, time steps, clamping) comes from the chart's DrawingKind.
//
// UI thread only.

#include "charts/drawing/DrawLineModel.h"
#include "charts/drawing/DrawingChart.h"

#include <cstdint>
#include <list>
#include <optional>

class CDrawLine;

namespace pxr9::drawing {

// A y computed in floating point to a pixel row: truncated toward zero, but the next integer when
// the fraction is within 0.01 of 1 and the previous one within 0.01 of -1 (bounds included).
[[nodiscard]] int RoundFloatSnap(float value);

// The x of the slot under x: the centre of the K-line bar slot, the left edge of a minute or tick.
[[nodiscard]] int SnapX(const IDrawingChart& chart, int x);

// The intraday and tick arrows are placed this far left of their slot, so the tip stands on it.
inline constexpr int kArrowTipShift = 8;

// The counting of the intraday and tick charts over their visible slots, whose times ascend. Slots
// from the first slot of time1 to the first slot of time2 at or after it; -1 when either is not
// found so.
[[nodiscard]] int CountVisibleSlots(const IDrawingChart& chart, std::uint32_t time1, std::uint32_t time2);
// What a step beyond the last visible slot gives: a failed step (intraday) or the last slot (tick).
enum class StepBeyondEnd
{
    Fail,
    StopAtLast,
};
// The time `offset` slots after (before) the first visible slot of `time`; 0xFFFFFFFF when the time
// is not visible or the step ends before the first visible slot (or beyond the last, with Fail).
[[nodiscard]] std::uint32_t StepVisibleSlots(const IDrawingChart& chart, std::uint32_t time, int offset,
                                             StepBeyondEnd beyondEnd);

struct LineAnchor
{
    std::int32_t time = 0;
    double offset = 0.0;
    float price = 0.0F;
};
// The anchor of a screen point of the pane: the first visible slot's time, slots from it (whole
// bars on the K-line chart), the pane's value at y.
[[nodiscard]] LineAnchor AnchorFromPoint(const IDrawingChart& chart, int pane, CPoint point);
// Both anchors of the item from its two points.
void SetAnchorsFromPoints(const IDrawingChart& chart, int pane, DrawLineItem& item);
// Folds a non-zero offset into the time (the time that many bars later in the store). False when
// the store gives no time (the line is then not placed).
[[nodiscard]] bool NormalizeAnchor(const IDrawingChart& chart, std::int32_t& time, double& offset);
// The first and last visible bars' times; nothing without bars in view.
[[nodiscard]] std::optional<std::pair<std::int32_t, std::int32_t>> VisibleTimeRange(const IDrawingChart& chart);
// The screen point of an anchor (its time must be in view); nothing when the store cannot count
// the bars to it. `extraX` is added to x (an arrow right of the last bar).
[[nodiscard]] std::optional<CPoint> PointFromAnchor(const IDrawingChart& chart, int pane, std::int32_t time,
                                                    double offset, float price, int extraX = 0);

// Rebuilds the points of every item from its anchors and the painter's shapes from the items;
// g_HitShape follows its line. Nothing without bars in view.
void UpdateLinePositions(const IDrawingChart& chart, int pane, std::list<DrawLineItem>& items, CDrawLine& painter);

// How ClampToData treats the other point when one crosses the data's end.
enum class ClampMode
{
    MoveTogether, // a whole-line move keeps the shape
    KeepOther,    // an end-point edit keeps the other point in place
};
// Keeps a moved line's points on the slots in view: a one-point line's x between the first and the
// last slot; a two-point line's second x not right of the last slot, else its first x not left of
// the first slot. On the tick chart the other point always moves along.
void ClampToData(const IDrawingChart& chart, DrawLineType type, CPoint& first, CPoint& second, ClampMode mode);

// A time typed in the properties dialog moved onto a slot: the last slot's time after the view, the
// first's before it, otherwise stepped forward (K-line: by the period, intraday: a minute, tick: a
// second) until the chart counts it (at most 1000 steps), or else the next slot in view. K-line
// periods without a fixed step keep the time.
[[nodiscard]] std::int32_t SnapTimeToData(const IDrawingChart& chart, std::int32_t time);
// The step of a period in seconds; 0 for periods without a fixed step (week, month, ...).
[[nodiscard]] int PeriodStepSeconds(int kLineType);
// The time the properties dialog shows for an anchor: the bar that lies (bars from the first
// visible bar to the time) + (whole offset) bars after the first visible bar.
[[nodiscard]] std::int32_t AnchorDisplayTime(const IDrawingChart& chart, std::int32_t time, double offset);

// Puts the cycle lines (14, 15) back on bar centres and whole-pitch steps before a paint; a cycle
// line that moved gets new anchors and the pane's lines are placed again. Lines already on their
// bars keep their anchors. Nothing when the painter has no shapes.
void SnapCycleLines(const IDrawingChart& chart, int pane, std::list<DrawLineItem>& items, CDrawLine& painter);

} // namespace pxr9::drawing
