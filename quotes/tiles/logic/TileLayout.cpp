/*
 * Places the parts of a tile at fixed offsets from its edges and tests points against a button's
 * own area. ComputeTileRects answers in tile coordinates and InButtonRegion expects button
 * coordinates, so the button's corner must be subtracted in between.
 */
#include "quotes/tiles/logic/TileLayout.h"

namespace pxr9::tradetiles {

// Nothing is clamped: bottomRow needs a height above 111, and the two buttons overlap at widths
// below 194.
TileRects ComputeTileRects(int width, int height)
{
    const int w = width;
    const int h = height;
    TileRects r;
    r.title = CRect(1, 1, w - 1, 23);
    r.secondRow = CRect(1, 24, w - 1, 44);
    r.volumeLabel = CRect(w - 82, 0, w - 54, 22);
    r.volumeBox = CRect(w - 54, 2, w - 2, 24);
    r.lastPrice = CRect(1, 24, (w - 2) / 2, 44);
    r.time = CRect((w - 2) / 2, 24, w - 1, 44);
    r.sellButton = CRect(3, 44, 97, 106);
    r.buyButton = CRect(w - 97, 44, w - 3, 106);
    r.sellLabel = CRect(13, 82, 43, 102);
    r.buyLabel = CRect(w - 35, 82, w - 5, 102);
    r.sellPrice = CRect(3, 44, 97, 79);
    r.buyPrice = CRect(w - 97, 44, w - 3, 79);
    r.bottomRow = CRect(3, 108, w - 3, h - 3);
    r.low = CRect(3, 108, 3 + (w - 6) / 2, h - 3);
    // Measured from the right, so an odd width leaves a one-pixel gap: at 199 low ends at 99 and
    // high starts at 100.
    r.high = CRect(w - 3 - (w - 6) / 2, 108, w - 3, h - 3);
    r.spread = CRect((w - 1) / 2 - 13, h - 37, (w - 1) / 2 + 15, h - 21);
    return r;
}

namespace {

// A point inside a rectangle whose corners are rounded by a 2 x 2 ellipse: only the corner pixel
// itself falls outside.
bool InRoundedRect(const CRect& rect, int x, int y)
{
    if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom)
        return false;
    const bool leftEdge = x == rect.left;
    const bool rightEdge = x == rect.right - 1;
    const bool topEdge = y == rect.top;
    const bool bottomEdge = y == rect.bottom - 1;
    return !((leftEdge || rightEdge) && (topEdge || bottomEdge));
}

} // namespace

// Right and bottom edges are exclusive, so x reaches 93 and y 61; the corner pixel (0, 0) misses
// for both sides.
bool InButtonRegion(TileSide side, int x, int y)
{
    const CRect whole(0, 0, 96, 81);
    const CRect corner = side == TileSide::Sell ? CRect(76, 62, 96, 81) : CRect(0, 62, 20, 81);
    // The button's own rectangle (94 x 62) bounds the region as well.
    const CRect button(0, 0, kButtonWidth, kButtonHeight);
    return InRoundedRect(whole, x, y) && !InRoundedRect(corner, x, y) && button.PtInRect(CPoint(x, y));
}

} // namespace pxr9::tradetiles
