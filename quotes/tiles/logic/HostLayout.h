#pragma once
// The tile host's grid: how many columns and rows of tiles fit its client area, whether it
// scrolls, which products the tile pool shows at a scroll position and where each tile goes, and
// where a scroll request moves the position.

#include "platform/core/Geometry.h"

#include <vector>

namespace pxr9::tradetiles {

inline constexpr int kTileGap = 6;
inline constexpr int kHostScrollBarWidth = 16;

struct HostGrid
{
    int columns = 1;
    int rows = 0;
    bool scrolls = false;
    int scrollMaximum = 0; // rows x (tile height + gap) + gap while it scrolls
};

// The grid for the client rectangle; `scrollBarShown` takes the bar's strip off the right edge.
[[nodiscard]] HostGrid ComputeHostGrid(const CRect& client, bool scrollBarShown, int tileWidth, int tileHeight,
                                       int productCount);

struct TilePlacement
{
    int firstVisible = 0;
    int lastVisible = -1;         // firstVisible + placed tiles - 1
    std::vector<CRect> tileRects; // one per tile of the pool; empty for a tile not placed
};

// Tile k of the pool goes to grid slot k and shows product firstVisible + k; placing stops when
// the products or the tiles run out. Only whole rows scroll out of sight.
[[nodiscard]] TilePlacement PlaceTiles(const CRect& client, const HostGrid& grid, int scrollPosition, int tileWidth,
                                       int tileHeight, int productCount, int tileCount);

enum class ScrollRequest
{
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition,
    ThumbTrack,
    Top,
    Bottom,
    Other,
};

struct ScrollState
{
    int position = 0;
    int page = 0;
    int maximum = 0;
    int trackPosition = 0;
};

// The new scroll position of a request (never below 0, never beyond maximum - page); `step` is a
// tile row (tile height + gap), `messagePosition` the position a thumb-track message carries.
[[nodiscard]] int ScrollTarget(ScrollRequest request, const ScrollState& state, int step, int messagePosition);
// The new position after a wheel turn of `delta` (120 a notch).
[[nodiscard]] int WheelTarget(const ScrollState& state, int step, int delta);

} // namespace pxr9::tradetiles
