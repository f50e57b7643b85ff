/*
 * Scans the shown bars once for their extremes and shifts a text box into a pane's band; neither
 * function keeps state.
 */
#include "charts/kline/HighLowMarks.h"

#include <algorithm>

namespace pxr9::kline {

HighLowBars FindHighLowBars(std::span<const KLineBar> shown)
{
    HighLowBars found;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int offset = static_cast<int>(i);
        // Strict comparison keeps the earliest of equal highs: 5, 7, 7 gives offset 1. The -1 test
        // comes first so that it never serves as an index.
        if (found.high < 0 || shown[i].high > shown[static_cast<std::size_t>(found.high)].high)
            found.high = offset;
        if (found.low < 0 || shown[i].low < shown[static_cast<std::size_t>(found.low)].low)
            found.low = offset;
    }
    return found;
}

CRect PlaceHighLowMark(int x, int y, CSize extent, MarkSide side, const MarkBounds& bounds)
{
    const int top = side == MarkSide::AboveLine ? y - extent.cy : y;
    CRect box(x, top, x + extent.cx, top + extent.cy);
    if (box.right > bounds.right)
        box.OffsetRect(bounds.right - box.right, 0);
    // The bottom first: a band lower than the text keeps it below the title row.
    if (box.bottom > bounds.bottom)
        box.OffsetRect(0, bounds.bottom - box.bottom);
    // Checked last, so the top bound wins when the band is too low for the text.
    if (box.top < bounds.top)
        box.OffsetRect(0, bounds.top - box.top);
    return box;
}

} // namespace pxr9::kline
