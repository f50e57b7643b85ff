#pragma once
// Where a painted caption's ink falls: the caption drawn as its window draws it, without eliding
// and without clipping, and the rectangle of the pixels it inked, in the coordinates of the caption's box.
// A single-line text is cut when its ink leaves the box, whatever room its font's line asks for.

#include "platform/gui/PaintedCaption.h"

#include <QRect>

namespace pxr9::gui {

// Empty when the caption inks nothing.
[[nodiscard]] QRect InkOfPaintedCaption(const PaintedCaption& caption);

} // namespace pxr9::gui
