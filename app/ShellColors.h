#pragma once
// The named colours of the shell's own bands (title bar, toolbar, status bar, main view) and dialogs
// in the current theme of the colour manager (foundation/ShellColors.h holds both themes' values),
// and the colour table's slots for the dialogs that paint with those.

#include "foundation/ShellColors.h"

namespace pxr9::app {

using foundation::ShellColor;

[[nodiscard]] COLORREF GetShellColor(ShellColor color);
// Slot k of the colour table (ui/ThemeSlots.h names them) in the current theme.
[[nodiscard]] COLORREF GetSlotColor(int slot);

} // namespace pxr9::app
