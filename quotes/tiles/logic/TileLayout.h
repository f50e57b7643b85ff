#pragma once
// The rectangles of a quick-trade tile for its width and height (tile coordinates), and the hit
// regions of its two trade buttons.

#include "platform/core/Geometry.h"

namespace pxr9::tradetiles {

inline constexpr int kTileWidth = 198;
inline constexpr int kTileHeight = 130;
inline constexpr int kButtonWidth = 94;
inline constexpr int kButtonHeight = 62;

struct TileRects
{
    CRect title;
    CRect secondRow;
    CRect volumeLabel;
    CRect volumeBox;
    CRect lastPrice;
    CRect time;
    CRect sellButton;
    CRect buyButton;
    CRect sellLabel;
    CRect buyLabel;
    CRect sellPrice;
    CRect buyPrice;
    CRect bottomRow;
    CRect low;
    CRect high;
    CRect spread;
};

[[nodiscard]] TileRects ComputeTileRects(int width, int height);

enum class TileSide
{
    Buy,  // button id 1, on the right
    Sell, // button id 2, on the left
};

inline constexpr int kBuyButtonId = 1;
inline constexpr int kSellButtonId = 2;

// Whether a point in button coordinates lies in the button's hit region: the rectangle
// (0, 0, 96, 81) with rounded corners, less the rounded square at the inner bottom corner that the
// spread box covers (right for the sell button, left for the buy button).
[[nodiscard]] bool InButtonRegion(TileSide side, int x, int y);

} // namespace pxr9::tradetiles
