#pragma once
// Whether a point of a pane lies on what an indicator draws there: its lines by their draw kind
// and, for "VOL" and "AMOUNT", the bars' own columns. Lines and points count as hit within
// kHitDistance pixels; columns and boxes when the point lies inside them. The elements are placed
// through IndicatorFrame, as the painter places them.

#include "charts/kline/IndicatorFrame.h"

namespace pxr9::kline {

inline constexpr double kHitDistance = 5.0;

// The distance from p to the segment a-b; a segment whose ends are equal is the point a.
[[nodiscard]] double PointToSegmentDistance(CPoint p, CPoint a, CPoint b);

// True when `point` lies on one of the indicator's drawn elements over the bars [f.start, f.end).
[[nodiscard]] bool HitTestIndicatorLines(const IndicatorObject& indicator, const IndicatorFrame& f, CPoint point);

} // namespace pxr9::kline
