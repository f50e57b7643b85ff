#pragma once
// Where the price tags of the K-line chart's price axis go: the tags that mark a price (the last
// price, the trader's position and order lines) stay at their rows where they can, move apart where
// two would cover each other, and the axis leaves out the labels a tag covers. Plain arithmetic on
// rectangles; the chart window measures and draws.

#include "platform/core/Geometry.h"

#include <span>
#include <vector>

namespace pxr9::charts {

// Moves the tags of `movable` up or down, nearest their own row first, so that none covers a tag
// of `fixed` or another tag of `movable` it shares columns with; the tags stay within
// [top, bottom) where the room allows.
void SeparateTags(std::span<const CRect> fixed, std::vector<CRect>& movable, int top, int bottom);

// Whether an axis label's rectangle meets a tag.
[[nodiscard]] bool MeetsAnyTag(const CRect& label, std::span<const CRect> tags);

} // namespace pxr9::charts
