/*
 * Compares the room for scrolled cells with the size they need, starting as if no bar were shown
 * and then taking off the bars that are needed.
 */
#include "ui/GridScrollArea.h"

#include <algorithm>

namespace pxr9::ui {

namespace {
constexpr int kOwnerScrollSlack = 180;
} // namespace

ScrollArea MeasureScrollArea(const ScrollAreaInput& input)
{
    ScrollArea area;
    CRect rect(0, 0, input.client.cx, input.client.cy);
    if ((input.barState & kVertBarShown) != 0) {
        // A client width of 283 beside a 16-pixel bar and 1-pixel border goes back to 300, so the
        // result does not depend on the bars shown now.
        rect.right += input.vertBarWidth + input.borderWidth;
    }
    if ((input.barState & kHorzBarShown) != 0) {
        rect.bottom += input.horzBarHeight + input.borderHeight;
    }
    rect.left += input.fixedWidth;
    rect.top += input.fixedHeight;
    area.neededHeight = input.totalHeight - input.fixedHeight;
    area.neededWidth = input.totalWidth - input.fixedWidth;
    if (rect.IsRectEmpty()) {
        area.usable = rect;
        return area;
    }
    area.empty = false;
    if (rect.Height() < area.neededHeight && (input.usesWindowHorzBar || input.alwaysMakeRoomForVertBar)) {
        rect.right -= input.vertBarWidth;
    }
    // Comes after the width was cut, since a vertical bar can itself make the columns overflow.
    if (rect.Width() < area.neededWidth && input.usesWindowHorzBar) {
        rect.bottom -= input.horzBarHeight;
    }
    area.usable = rect;
    return area;
}

int OwnerHorzScrollRange(int horzMaximum, int fixedWidth, int usableRight)
{
    // Maximum 500, fixed width 50 and right edge 400 give 330.
    return std::max(0, horzMaximum + fixedWidth - usableRight + kOwnerScrollSlack);
}

} // namespace pxr9::ui
