#pragma once
// The colours of the terminal's own bands (title bar, toolbar, status bar, main view) and dialogs in
// its dark and light themes. The shell paints with them, and so does the updater's wizard, which
// looks like the terminal that started it.

#include "platform/core/WinTypes.h"

namespace pxr9::foundation {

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

[[nodiscard]] COLORREF ShellColorOf(ShellColor color, bool light);

} // namespace pxr9::foundation
