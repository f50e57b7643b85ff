#pragma once
// HighLowMarks: the highest high and the lowest low of the shown bars, written beside the bars
// that reach them. The high's text sits on the high's line (above it on an upright axis, below it
// on a reversed one), the low's text on the other side of the low's line. A text stays inside the
// pane's band between its title row and its bottom edge, and left of the plot's right edge: a high
// bar at the top of the plot would otherwise write its price into the pane's title row.
//
// Pure arithmetic over bars and boxes: the chart measures the texts and paints them.

#include "formula/KLineBar.h"
#include "platform/core/Geometry.h"

#include <span>

namespace pxr9::kline {

// Offsets into the shown bars of the first bar with the greatest high and of the first with the
// smallest low; both -1 without bars.
struct HighLowBars
{
    int high = -1;
    int low = -1;
};
[[nodiscard]] HighLowBars FindHighLowBars(std::span<const KLineBar> shown);

// Where a mark may lie: below the title row (`top`), above `bottom`, left of `right`.
struct MarkBounds
{
    int top = 0;
    int bottom = 0;
    int right = 0;
};

enum class MarkSide
{
    AboveLine, // the text ends at the line
    BelowLine, // the text starts at the line
};

// The box of a text of `extent` starting at x, beside the line at y, moved into the bounds.
[[nodiscard]] CRect PlaceHighLowMark(int x, int y, CSize extent, MarkSide side, const MarkBounds& bounds);

} // namespace pxr9::kline
