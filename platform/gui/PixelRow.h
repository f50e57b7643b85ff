#pragma once
// Reads a row of a DC's pixels at once: the colours CDC::GetPixel answers for each pixel, with the
// DC's transform and clip region worked out once for the row instead of once per pixel. Fills runs
// of a row the same way: the pixels CDC::FillSolidRect would change, set up once for the row.

#include "platform/gui/DC.h"

#include <vector>

namespace pxr9::gui {

// The colours of the logical pixels x0 .. x1 - 1 of row y; CLR_INVALID where GetPixel answers it
// (outside the picture, outside the clip region, or a DC without a picture). Empty when x1 <= x0.
void ReadPixelRow(const CDC& dc, int x0, int x1, int y, std::vector<COLORREF>& colours);

// The logical pixels [from, to) of a row.
struct PixelRun
{
    int from = 0;
    int to = 0;
};

// Fills the runs of logical row y with the colour: the pixels FillSolidRect(from, y, to - from, 1)
// changes for each run, clipped alike; unlike it, the DC's background colour stays as it is.
void FillPixelRuns(CDC& dc, int y, const std::vector<PixelRun>& runs, COLORREF colour);

} // namespace pxr9::gui
