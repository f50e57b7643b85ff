#pragma once
// Reads a row of a DC's pixels at once: the colours CDC::GetPixel answers for each pixel, with the
// DC's transform and clip region worked out once for the row instead of once per pixel.

#include "platform/gui/DC.h"

#include <vector>

namespace pxr9::gui {

// The colours of the logical pixels x0 .. x1 - 1 of row y; CLR_INVALID where GetPixel answers it
// (outside the picture, outside the clip region, or a DC without a picture). Empty when x1 <= x0.
void ReadPixelRow(const CDC& dc, int x0, int x1, int y, std::vector<COLORREF>& colours);

} // namespace pxr9::gui
