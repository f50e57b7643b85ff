#pragma once
// Stretches a skin picture over a rectangle in nine parts: the corners keep their size, the edges
// stretch along one axis and the centre along both. Optionally the key colour is left out, as the
// skinned controls' TransparentBlt does.

#include "platform/gui/DC.h"

#include <optional>

namespace pxr9::gui {

// `edges` holds the widths of the left, top, right and bottom borders of the source rectangle.
// Borders wider than the destination are cut to fit.
void StretchNineSlice(CDC& destination, const CRect& destinationRect, CDC& source, const CRect& sourceRect,
                      const CRect& edges, std::optional<COLORREF> keyColour = std::nullopt);

} // namespace pxr9::gui
