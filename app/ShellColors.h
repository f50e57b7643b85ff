#pragma once
// The named colours of the shell's own bands (title bar, toolbar, status bar, main view) and dialogs
// in the current theme of the colour manager (foundation/ShellColors.h holds both themes' values).

#include "foundation/ShellColors.h"

namespace pxr9::app {

using foundation::ShellColor;

[[nodiscard]] COLORREF GetShellColor(ShellColor color);

} // namespace pxr9::app
