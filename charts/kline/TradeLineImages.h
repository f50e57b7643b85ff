#pragma once
// The pictures of the trade lines' labels: the label's frame and the frame of a dragged copy's
// label, each in a light and a dark version, and the settings icon at the label's left end (two
// states: normal, hovered). Loaded once, on first use, from the image folders; a picture that is
// missing draws nothing. UI thread only.

#include "platform/core/Geometry.h"

class CDC;

namespace pxr9::kline {

// Fills `rect` with the label frame: the drag copy's (`dragCopy`) or the line's, light or dark.
void DrawLabelFrame(CDC& dc, const RECT& rect, bool whiteStyle, bool dragCopy);
// The settings icon in `rect`, hovered or not.
void DrawLabelSettingsIcon(CDC& dc, const RECT& rect, bool hovered);

} // namespace pxr9::kline
