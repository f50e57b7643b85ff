/*
 * Finds where straight lines meet the edges of a pane. The arithmetic uses local coordinates with
 * the origin at the pane's bottom-left corner and y upward, as y = k * x + b, and the crossings
 * are turned back into screen points. ExtendLineToPane derives k and b and lets GetPaneCrossings
 * test the four edges. From two such crossings RayEnd picks the one a ray runs to, and ClipSegment
 * the one lying on its segment.
 */
#include "charts/drawing/PaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace pxr9::drawing {

namespace {

// Truncates toward zero, held inside the int range so that far-off crossings stay defined.
int TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kLimit = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

bool Between(int value, int low, int high)
{
    return low <= value && value <= high;
}

} // namespace

// All four edges count as inside, unlike the Win32 PtInRect, which leaves out the right and bottom
// ones.
bool IsInPaneRect(const CRect& pane, int x, int y)
{
    return Between(x, pane.left, pane.right) && Between(y, pane.top, pane.bottom);
}

std::optional<LineEnds> GetPaneCrossings(const CRect& pane, float k, int b)
{
    const int width = pane.right - pane.left;
    const int height = pane.bottom - pane.top;
    struct Candidate
    {
        CPoint local;
        bool bottom = false;
    };
    std::vector<Candidate> valid;
    if (Between(b, 0, height))
        valid.push_back({CPoint(0, b)});
    // k is the divisor here and for the bottom edge; a flat line gets its two points from the left
    // and right edges.
    if (k != 0.0F) {
        const int topX = TruncToInt((static_cast<double>(height) - b) / k);
        if (Between(topX, 0, width))
            valid.push_back({CPoint(topX, height)});
    }
    const int rightY = TruncToInt(b + static_cast<double>(TruncToInt(static_cast<double>(width) * k)));
    if (Between(rightY, 0, height))
        valid.push_back({CPoint(width, rightY)});
    if (k != 0.0F) {
        const int bottomX = TruncToInt(-static_cast<double>(b) / k);
        if (Between(bottomX, 0, width))
            valid.push_back({CPoint(bottomX, 0), true});
    }
    if (valid.empty())
        return std::nullopt;
    const auto toScreen = [&pane](CPoint local) { return CPoint(pane.left + local.x, pane.bottom - local.y); };
    if (valid.size() == 1)
        return LineEnds{toScreen(valid[0].local), toScreen(valid[0].local)};
    // The candidates come in the order left, top, right, bottom. In a pane 200 wide and 100 high,
    // k = -1 and b = 100 give (0,100) twice and then (100,0), so the third must be the second end.
    // With k = 1 and b = 0 they are (0,0), (100,100), (0,0), and the first two are right.
    LineEnds ends{toScreen(valid[0].local), toScreen(valid[1].local)};
    if (valid.size() >= 3) {
        // Through a corner two candidates coincide: the bottom-left corner is the first and the
        // fourth candidate, any other corner the first two or the two after.
        const bool bottomLeft = valid.back().bottom && valid.back().local.x == 0;
        if (!bottomLeft)
            ends.second = toScreen(valid[2].local);
    }
    return ends;
}

float LocalSlope(const CRect& pane, CPoint p1, CPoint p2)
{
    const int dx = LocalX(pane, p2.x) - LocalX(pane, p1.x);
    // A vertical line gives 0 just as a flat one does, so a caller must sort out equal x first, as
    // ExtendLineToPane does.
    if (dx == 0)
        return 0.0F;
    return static_cast<float>(LocalY(pane, p2.y) - LocalY(pane, p1.y)) / static_cast<float>(dx);
}

int LocalIntercept(const CRect& pane, CPoint p, float k)
{
    return LocalY(pane, p.y) - TruncToInt(static_cast<double>(LocalX(pane, p.x)) * k);
}

std::optional<LineEnds> ExtendLineToPane(const CRect& pane, CPoint p1, CPoint p2, ExtendMode mode)
{
    float k = 0.0F;
    switch (mode) {
    case ExtendMode::Through:
        if (p1.x == p2.x)
            return LineEnds{CPoint(p1.x, pane.top), CPoint(p2.x, pane.bottom)};
        if (p1.y == p2.y)
            return LineEnds{CPoint(pane.left, p1.y), CPoint(pane.right, p2.y)};
        k = LocalSlope(pane, p1, p2);
        break;
    // The two 45-degree modes ignore p2: p1 and the fixed slope settle the line.
    case ExtendMode::Rising:
        k = 1.0F;
        break;
    case ExtendMode::Falling:
        k = -1.0F;
        break;
    }
    const int b = TruncToInt(LocalY(pane, p1.y) - static_cast<double>(LocalX(pane, p1.x)) * k);
    return GetPaneCrossings(pane, k, b);
}

CPoint RayEnd(RayKind kind, CPoint p1, CPoint p2, const LineEnds& crossings)
{
    const CPoint& c1 = crossings.first;
    const CPoint& c2 = crossings.second;
    switch (kind) {
    case RayKind::Fan:
        // Screen y grows downward, so a smaller y is higher. The ray takes the crossing on the
        // same side of p1 as p2; for a flat ray from (50,40) to (90,40) with crossings (0,40) and
        // (200,40), that is (200,40).
        if (p2.y < p1.y)
            return c1.y < p1.y ? c1 : c2;
        if (c1.y < p1.y)
            return c2;
        return c1.y == p1.y && c1.x <= p1.x ? c2 : c1;
    // Picks the upper crossing, and Falling45 the lower one. When c1 is level with p1, the two
    // crossings are compared with each other instead.
    case RayKind::Rising45:
        if (p1.y < c1.y)
            return c2;
        if (c1.y < p1.y)
            return c1;
        return c2.y < c1.y ? c2 : c1;
    case RayKind::Falling45:
        if (p1.y < c1.y)
            return c1;
        if (c1.y < p1.y)
            return c2;
        return c2.y < c1.y ? c1 : c2;
    }
    return c1;
}

std::optional<LineEnds> ClipSegment(const CRect& pane, CPoint p1, CPoint p2)
{
    if (p1 == p2)
        return std::nullopt;
    const bool firstIn = IsInPaneRect(pane, p1.x, p1.y);
    const bool secondIn = IsInPaneRect(pane, p2.x, p2.y);
    if (!firstIn && !secondIn)
        return std::nullopt;
    if (firstIn && secondIn)
        return LineEnds{p1, p2};
    // Just one end is inside at this point. For a pane from 0 to 100 and a segment from (50,50) to
    // (150,50), the crossings are (0,50) and (100,50), and only the second lies on the segment.
    const std::optional<LineEnds> crossings = ExtendLineToPane(pane, p1, p2, ExtendMode::Through);
    if (!crossings)
        return std::nullopt;
    const auto onSegment = [&p1, &p2](CPoint c) {
        return Between(c.x, std::min(p1.x, p2.x), std::max(p1.x, p2.x)) &&
               Between(c.y, std::min(p1.y, p2.y), std::max(p1.y, p2.y));
    };
    // The inside end comes first in the result, so the ends are swapped when p2 is the one in the
    // pane.
    const CPoint inside = firstIn ? p1 : p2;
    const CPoint crossing = onSegment(crossings->first) ? crossings->first : crossings->second;
    return LineEnds{inside, crossing};
}

} // namespace pxr9::drawing
