#pragma once
// The named colours of the shell's own bands (title bar, toolbar, status bar, main view) and dialogs
// in the current theme of the colour manager: the built-in dark and light values.

#include "platform/core/WinTypes.h"

namespace pxr9::app {

enum class ShellColor
{
    TitleBar,
    TitleText,
    Toolbar,
    ToolbarText,
    StatusBar,
    StatusText,
    ViewBackground,
    MenuHover,
    DialogBackground,
    DialogText,
};

[[nodiscard]] COLORREF GetShellColor(ShellColor color);

} // namespace pxr9::app
