#pragma once
// The pane arithmetic of the drawing painter: where a line crosses a pane's borders, how a line
// through two points is stretched across the pane, which crossing a ray from a point ends at, and
// the part of a segment inside the pane. Pure functions of the pane rectangle (left, top, right,
// bottom; a point on any edge is in the pane).
//
// Slopes use pane-local coordinates X = x - left and Y = bottom - y (Y grows upward) and are
// single-precision floats; every product or quotient that becomes a coordinate is truncated toward
// zero.

#include "platform/core/Geometry.h"

#include <optional>

namespace pxr9::drawing {

struct LineEnds
{
    CPoint first;
    CPoint second;
    bool operator==(const LineEnds&) const = default;
};

// left <= x <= right and top <= y <= bottom.
[[nodiscard]] bool IsInPaneRect(const CRect& pane, int x, int y);
[[nodiscard]] inline int LocalX(const CRect& pane, int x)
{
    return x - pane.left;
}
[[nodiscard]] inline int LocalY(const CRect& pane, int y)
{
    return pane.bottom - y;
}

// The two border crossings of the line Y = k * X + b, in screen points: candidates on the left, top,
// right and bottom borders in that order, the first two valid ones (a corner counted once); one
// valid candidate gives it twice; nothing when the line misses the pane.
[[nodiscard]] std::optional<LineEnds> GetPaneCrossings(const CRect& pane, float k, int b);

// How ExtendLineToPane takes the slope: through both points (0), or rising (1) or falling (-1)
// at 45 degrees through the first point.
enum class ExtendMode
{
    Through = 0,
    Rising = 1,
    Falling = -1,
};
// The crossings of the line through p1 and p2 (or through p1 at 45 degrees): a vertical line spans
// top to bottom and a horizontal one left to right at their x or y, without a range check.
[[nodiscard]] std::optional<LineEnds> ExtendLineToPane(const CRect& pane, CPoint p1, CPoint p2, ExtendMode mode);

// The slope of the line through two points in pane-local coordinates.
[[nodiscard]] float LocalSlope(const CRect& pane, CPoint p1, CPoint p2);
// The intercept Y1 - trunc(X1 * k) of the line of slope k through p.
[[nodiscard]] int LocalIntercept(const CRect& pane, CPoint p, float k);

// Which crossing a ray from p1 ends at.
enum class RayKind
{
    Fan,       // speed lines and Gann fan, pointing toward p2's side
    Rising45,  // up and to the right
    Falling45, // down and to the right
};
// The end of the ray from p1 (p2 only steers fan lines) between the crossings c1, c2.
[[nodiscard]] CPoint RayEnd(RayKind kind, CPoint p1, CPoint p2, const LineEnds& crossings);

// The part of the segment p1-p2 to draw: both ends when both lie in the pane; otherwise from the end
// inside the pane to the crossing between the two ends; nothing when the points are equal or both
// lie outside.
[[nodiscard]] std::optional<LineEnds> ClipSegment(const CRect& pane, CPoint p1, CPoint p2);

} // namespace pxr9::drawing
