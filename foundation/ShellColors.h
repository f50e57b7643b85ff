#pragma once
// The colours of the terminal's own bands (title bar, toolbar, status bar, main view and its panes)
// and dialogs in its dark and light themes. The shell paints with them, and so does the updater's
// wizard, which looks like the terminal that started it.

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
    DialogTabBand,     // the band behind a dialog's tab headers
    DialogTabSelected, // the current tab's header
    DialogLine,        // frames and separators in dialogs
    LinkText,          // a link or highlighted word in dialog text
    PageBackground,    // the main view between its panes
    PaneFrame,
    ActivePaneFrame,
    PaneButtonGlyph, // a pane's maximise/restore picture
    PaneButtonHover, // that button's background under the cursor
};

[[nodiscard]] COLORREF ShellColorOf(ShellColor color, bool light);

} // namespace pxr9::foundation
