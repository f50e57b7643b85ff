/*
 * Works out the tile grid for a client rectangle, puts a pool of tiles on its slots and clamps
 * scroll positions, as plain integer arithmetic without state. The HostGrid from ComputeHostGrid
 * feeds PlaceTiles, and a position from ScrollTarget or WheelTarget becomes a whole row there, so
 * the same tile sizes must go into both.
 */
#include "quotes/tiles/logic/HostLayout.h"

#include <algorithm>

namespace pxr9::tradetiles {

HostGrid ComputeHostGrid(const CRect& client, bool scrollBarShown, int tileWidth, int tileHeight, int productCount)
{
    HostGrid grid;
    const int usableRight = scrollBarShown ? client.right - kHostScrollBarWidth : client.right;
    grid.columns = std::max((usableRight - client.left - kTileGap) / (tileWidth + kTileGap), 1);
    grid.rows = productCount / grid.columns + (productCount % grid.columns != 0 ? 1 : 0);
    const int height = client.Height();
    // With a client of 800 x 500, tiles of 198 x 130 and 10 products there are 3 columns and 4
    // rows, which need 550. Rows scroll whole, so a spare fifth row raises scrollMaximum to 686;
    // with a page of 500 the position can reach 186, past one row step of 136, and the fourth row
    // comes fully into view.
    if (grid.rows * (tileHeight + kTileGap) + kTileGap > height && (height - kTileGap) % (tileHeight + kTileGap) != 0)
        ++grid.rows;
    grid.scrolls = grid.rows * tileHeight > height;
    if (grid.scrolls)
        grid.scrollMaximum = grid.rows * (tileHeight + kTileGap) + kTileGap;
    if (grid.rows == 1)
        grid.columns = std::max(productCount, 1);
    return grid;
}

TilePlacement PlaceTiles(const CRect& client, const HostGrid& grid, int scrollPosition, int tileWidth, int tileHeight,
                         int productCount, int tileCount)
{
    TilePlacement placement;
    const int columns = std::max(grid.columns, 1);
    // Position 186 over a step of 136 gives row 1, so with 3 columns the first product is 3.
    placement.firstVisible = columns * (std::max(scrollPosition, 0) / (tileHeight + kTileGap));
    placement.tileRects.assign(static_cast<std::size_t>(std::max(tileCount, 0)), CRect());
    int placed = 0;
    for (int k = 0; k < tileCount && placement.firstVisible + k < productCount; ++k) {
        const int column = k % columns;
        const int row = k / columns;
        const int left = client.left + kTileGap + column * (tileWidth + kTileGap);
        const int top = client.top + kTileGap + row * (tileHeight + kTileGap);
        placement.tileRects[static_cast<std::size_t>(k)] = CRect(left, top, left + tileWidth, top + tileHeight);
        ++placed;
    }
    placement.lastVisible = placement.firstVisible + placed - 1;
    return placement;
}

int ScrollTarget(ScrollRequest request, const ScrollState& state, int step, int messagePosition)
{
    const int maxPosition = state.maximum - state.page;
    int target = state.position;
    switch (request) {
    case ScrollRequest::LineUp:
        target = state.position - step;
        break;
    case ScrollRequest::LineDown:
        target = state.position + step;
        break;
    case ScrollRequest::PageUp:
        target = state.position - state.page;
        break;
    case ScrollRequest::PageDown:
        target = state.position + state.page;
        break;
    case ScrollRequest::ThumbPosition:
        target = state.trackPosition;
        break;
    case ScrollRequest::ThumbTrack:
        target = messagePosition;
        break;
    case ScrollRequest::Top:
        target = 0;
        break;
    case ScrollRequest::Bottom:
        target = maxPosition;
        break;
    case ScrollRequest::Other:
        break;
    }
    // maxPosition is negative when the page exceeds the maximum; the outer max then gives 0.
    return std::max(std::min(maxPosition, std::max(target, 0)), 0);
}

int WheelTarget(const ScrollState& state, int step, int delta)
{
    // Integer division drops part notches: delta 60 moves nothing, and 240 with step 136 takes
    // position 300 to 28.
    const int target = state.position - step * (delta / 120);
    return std::max(std::min(std::max(target, 0), state.maximum - state.page), 0);
}

} // namespace pxr9::tradetiles
