/*
 * Works out, from plain points and rectangles, where a dragged panel window goes and how large it
 * may be. The functions keep no state and touch no window, so each result depends on the arguments
 * alone.
 */
#include "workspace/PanelDragGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace pxr9::workspace {

namespace {
constexpr int kEdgeSlack = 10;  // how close to an edge counts as past it
constexpr int kBottomKeep = 30; // the top stays this far above the bottom edge
constexpr int kSideKeep = 15;   // this much of the window stays inside a side edge
} // namespace

CRect PlaceDraggedWindow(const CRect& window, CPoint cursor, CPoint grab, const CRect& workArea)
{
    CRect placed(window);
    placed.OffsetRect(cursor.x - grab.x - window.left, cursor.y - grab.y - window.top);
    // At most one edge is corrected, the bottom first. With a work area bottom of 1000, a top of
    // 990 moves to 970.
    if (placed.top + kEdgeSlack >= workArea.bottom)
        placed.OffsetRect(0, workArea.bottom - kBottomKeep - placed.top);
    else if (placed.right - kEdgeSlack <= workArea.left)
        placed.OffsetRect(workArea.left + kSideKeep - placed.right, 0);
    else if (placed.left + kEdgeSlack >= workArea.right)
        placed.OffsetRect(workArea.right - kSideKeep - placed.left, 0);
    return placed;
}

CPoint GrabOffsetFromDock(CPoint pointInDock, CSize dock, CSize floating)
{
    if (dock.cx <= 0 || dock.cy <= 0)
        return CPoint(0, 0);
    // Keeps the grab point's relative place: x 100 in a dock 400 wide becomes 200 in a window 800
    // wide. Fractions are cut off.
    const double x = static_cast<double>(pointInDock.x) / dock.cx * floating.cx;
    const double y = static_cast<double>(pointInDock.y) / dock.cy * floating.cy;
    return CPoint(static_cast<int>(x), static_cast<int>(y));
}

CSize ReachableMinimum(CSize minimum, const CRect& workArea)
{
    if (workArea.IsRectEmpty())
        return minimum;
    return CSize(std::min(minimum.cx, workArea.Width()), std::min(minimum.cy, workArea.Height()));
}

CRect FitIntoWorkArea(const CRect& window, const CRect& workArea)
{
    if (workArea.IsRectEmpty())
        return window;
    const int width = std::min(window.Width(), workArea.Width());
    const int height = std::min(window.Height(), workArea.Height());
    // The size is already cut to the work area, so both edges fit. In an area from 0 to 1000, a
    // window 300 wide at 900 moves to 700.
    const int left = std::max(workArea.left, std::min(window.left, workArea.right - width));
    const int top = std::max(workArea.top, std::min(window.top, workArea.bottom - height));
    return CRect(left, top, left + width, top + height);
}

bool IsPullOut(CPoint press, CPoint cursor)
{
    return std::abs(cursor.x - press.x) > kPullOutDistance || std::abs(cursor.y - press.y) > kPullOutDistance;
}

} // namespace pxr9::workspace
