#pragma once
// The skins of the menu bar (commands 33447 to 33453): each paints the bar's band, its titles and
// the title under the mouse in colours of its own over the theme's, until another skin or a theme
// is chosen. A skin is not kept: the next start shows the theme's bar.

#include "platform/core/WinTypes.h"

namespace pxr9::app {

inline constexpr UINT ID_SKIN_FIRST = 33447;
inline constexpr UINT ID_SKIN_LAST = 33453;

struct MenuBarSkin
{
    UINT command;
    COLORREF band;
    COLORREF text;
    COLORREF hover; // behind the title under the mouse
};

// The skin of a skin command; null for any other command.
[[nodiscard]] const MenuBarSkin* FindMenuBarSkin(UINT command);

} // namespace pxr9::app
