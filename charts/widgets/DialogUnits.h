#pragma once
// The chart dialogs are laid out in dialog units of their 8-point "MS Shell Dlg" font: a
// horizontal unit is a quarter of the font's average character width (6 pixels), a vertical unit
// an eighth of its height (13 pixels).

#include "platform/core/Geometry.h"

namespace pxr9::widgets {

[[nodiscard]] constexpr int DialogUnitsX(int units)
{
    return (units * 6 + 2) / 4;
}

[[nodiscard]] constexpr int DialogUnitsY(int units)
{
    return (units * 13 + 4) / 8;
}

// A control's rectangle in pixels from its position and size in dialog units.
[[nodiscard]] inline CRect DialogUnitsRect(int x, int y, int width, int height)
{
    return {DialogUnitsX(x), DialogUnitsY(y), DialogUnitsX(x + width), DialogUnitsY(y + height)};
}

} // namespace pxr9::widgets
