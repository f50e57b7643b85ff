#pragma once
// The built-in values of the theme colour table and the resource ids of the theme bitmaps.

#include "platform/core/WinTypes.h"

#include <array>

namespace pxr9::foundation {

inline constexpr int kThemeColorCount = 178;

struct ThemeColorPair
{
    COLORREF dark;
    COLORREF light;
};

// Slot k of both themes, as LoadColors assigns them.
[[nodiscard]] const std::array<ThemeColorPair, kThemeColorCount>& BuiltInThemeColors();

// Bitmaps that belong to the themes, by resource id: five groups of four, then seventeen singles.
// The window layer loads the pictures behind these ids; the logic keeps only the ids.
inline constexpr std::array<std::array<UINT, 4>, 5> kThemeBitmapGroups = {{
    {483, 483, 483, 423},
    {380, 380, 380, 394},
    {400, 400, 400, 403},
    {406, 406, 406, 631},
    {399, 399, 399, 631},
}};
inline constexpr std::array<UINT, 17> kThemeSingleBitmaps = {
    53002, 53001, 53000, 53003, 53006, 53005, 53004, 53007, 53103, 53104, 53102, 53105, 53106, 636, 53108, 581, 582,
};

} // namespace pxr9::foundation
