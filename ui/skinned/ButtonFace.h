#pragma once
// What the self-painted buttons share: the caption font and the plain face drawn when a button has
// no skin.

#include "platform/core/Geometry.h"

class CDC;
class CFont;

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

} // namespace pxr9::ui
