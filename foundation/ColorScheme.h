#pragma once
// Colour schemes of the charts and quote windows: 60 colours each, stored in the local store as
// layouts of type 2 (240 bytes of COLORREF) with a name and two integers, the first being the
// theme the scheme belongs to (0 dark, 1 light). The meaning of each index is fixed by the
// windows that paint with them.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <vector>

inline constexpr int kColorSchemeColors = 60;

struct ColorScheme
{
    CString strName;
    std::array<COLORREF, kColorSchemeColors> colors{};
    int nId = 0;   // first integer: the theme the scheme belongs to
    int nFlag = 0; // second integer, kept as stored
};

namespace pxr9::foundation {

// The built-in scheme, current until a stored one replaces it.
[[nodiscard]] std::array<COLORREF, kColorSchemeColors> BuiltInColorScheme();

// Gives the positions of a current scheme that follow the theme (1 light, any other value dark)
// their colours: 0 chart background, 2 grid lines and axis ticks, 3 axis text, 4 axis lines, 5, 7
// and 23 secondary texts, 20 price-tag fill. The main frame applies them at every theme change,
// over whatever scheme the user's configuration brought.
void ApplyThemeColors(std::array<COLORREF, kColorSchemeColors>& scheme, int theme);

// Reads every type-2 layout of the user (or the program's defaults) into `schemes`, replacing its
// contents: at most 60 colours of each layout's data are taken, missing ones are 0. False at the
// first layout that cannot be loaded (the schemes read before it are kept).
bool LoadUserColorSchemeList(std::vector<ColorScheme>& schemes);
bool LoadDefaultColorSchemeList(std::vector<ColorScheme>& schemes);
// Saves every scheme as a type-2 layout; false at the first one the store refuses.
bool SaveUserColorSchemeList(const std::vector<ColorScheme>& schemes);

} // namespace pxr9::foundation
