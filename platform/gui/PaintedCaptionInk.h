#pragma once
// Where a painted caption's ink falls: the caption drawn as its window draws it, without eliding
// and without clipping, and the rectangle of the pixels it inked, in the coordinates of the caption's box.
// A single-line text is cut when its ink leaves the box, whatever room its font's line asks for.

#include "platform/core/Geometry.h"
#include "platform/gui/PaintedCaption.h"

namespace pxr9::gui {

// Empty when the caption inks nothing; right and bottom lie past the last inked column and row.
[[nodiscard]] CRect InkOfPaintedCaption(const PaintedCaption& caption);

} // namespace pxr9::gui
