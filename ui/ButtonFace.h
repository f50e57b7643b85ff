#pragma once
// What the self-painted buttons share: the caption font, the plain face drawn when a button has no
// skin, and hover tracking.

#include "platform/core/Geometry.h"

class CDC;
class CFont;
class CWnd;

namespace pxr9::ui {

enum class FaceState
{
    Normal,
    Hover,
    Pressed, // hover and pressed
    Disabled,
};

// Height 14, normal weight, "宋体".
void CreateButtonFont(CFont& font);
// A one-pixel frame around a fill of the state's colour.
void DrawPlainFace(CDC& dc, const CRect& rect, FaceState state);
// A mouse move: on entry asks for the leave notification, sets `hover` and repaints; a point
// outside the client area clears it and repaints.
void TrackHover(CWnd& window, bool& hover, CPoint point);

} // namespace pxr9::ui
