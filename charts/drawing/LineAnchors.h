#pragma once
// How a K-line pane's drawn lines are kept by their anchors and placed on the screen.
//
// A line's lasting position is its anchors: per point the time of the chart's first visible bar
// when the point was set, the point's distance from that bar in whole bars, and the pane's value
// at the point. After any change of the chart (load, zoom, scroll, resize, coordinate mode) the
// points are rebuilt from the anchors through the K-line store's bar counting, so a line stays on
// its bars and prices. Lines whose bars are not in view are kept but not placed.
//
// UI thread only.

#include "charts/drawing/DrawLineModel.h"
#include "charts/drawing/DrawingChart.h"

#include <cstdint>
#include <list>
#include <optional>

class CKlineDrawLine;

namespace pxr9::drawing {

// A y computed in floating point to a pixel row: truncated toward zero, but the next integer when
// the fraction is within 0.01 of 1 and the previous one within 0.01 of -1 (bounds included).
[[nodiscard]] int RoundFloatSnap(float value);

// The centre of the bar slot under x.
[[nodiscard]] int SnapX(const IDrawingChart& chart, int x);

struct LineAnchor
{
    std::int32_t time = 0;
    double offset = 0.0;
    float price = 0.0F;
};
// The anchor of a screen point of the pane: the first visible bar's time, whole bars from it, the
// pane's value at y.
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
void UpdateLinePositions(const IDrawingChart& chart, int pane, std::list<DrawLineItem>& items, CKlineDrawLine& painter);

// How ClampToData treats the other point when one crosses the data's end.
enum class ClampMode
{
    MoveTogether, // a whole-line move keeps the shape
    KeepOther,    // an end-point edit keeps the other point in place
};
// Keeps a moved line's points on the bars in view: a one-point line's x between the first and the
// last bar; a two-point line's second x not right of the last bar, else its first x not left of
// the first bar.
void ClampToData(const IDrawingChart& chart, DrawLineType type, CPoint& first, CPoint& second, ClampMode mode);

// A time typed in the properties dialog moved onto a bar: the last bar's time after the view, the
// first's before it, otherwise stepped forward by the period until the store knows it (at most
// 1000 steps), or else the next bar in view. Periods without a fixed step keep the time.
[[nodiscard]] std::int32_t SnapTimeToData(const IDrawingChart& chart, std::int32_t time);
// The step of a period in seconds; 0 for periods without a fixed step (week, month, ...).
[[nodiscard]] int PeriodStepSeconds(int kLineType);
// The time the properties dialog shows for an anchor: the bar that lies (bars from the first
// visible bar to the time) + (whole offset) bars after the first visible bar.
[[nodiscard]] std::int32_t AnchorDisplayTime(const IDrawingChart& chart, std::int32_t time, double offset);

// Puts the cycle lines (14, 15) back on bar centres and whole-pitch steps before a paint; a cycle
// line that moved gets new anchors and the pane's lines are placed again. Lines already on their
// bars keep their anchors. Nothing when the painter has no shapes.
void SnapCycleLines(const IDrawingChart& chart, int pane, std::list<DrawLineItem>& items, CKlineDrawLine& painter);

} // namespace pxr9::drawing
