#pragma once
// Whether drawing into a rectangle can change any pixel of a DC: the rectangle, through the DC's
// transform, meets its clip region (or its picture when nothing clips). Painters skip work the
// clip would throw away.

#include "platform/gui/DC.h"

namespace pxr9::gui {

// `logical` in the DC's logical coordinates; true when the DC has no picture to test against.
[[nodiscard]] bool IsRectVisible(const CDC& dc, const RECT& logical);

} // namespace pxr9::gui
