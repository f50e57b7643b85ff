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
    DialogTabBand,     // the band behind a dialog's tab headers
    DialogTabSelected, // the current tab's header
    DialogLine,        // frames and separators in dialogs
    DialogPanel,       // a raised panel inside a dialog (the skin choice)
    DialogPanelText,   // captions on a raised panel
    LinkText,          // a link or highlighted word in dialog text
};

[[nodiscard]] COLORREF GetShellColor(ShellColor color);

} // namespace pxr9::app
