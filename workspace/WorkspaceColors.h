#pragma once
// The colours of the main view and its panes, by role, in the current theme (light or dark).

#include "platform/core/WinTypes.h"

namespace pxr9::workspace {

enum class WorkspaceColor
{
    ViewBackground, // between the panes
    PaneBackground,
    PaneFrame,
    ActiveFrame,  // the frame of the active pane
    CaptionGlyph, // the maximise/restore button's picture
    CaptionHover, // the button's background under the cursor
    // New roles go into the shell's colour table first; GetWorkspaceColor maps them in this order.
};

[[nodiscard]] COLORREF GetWorkspaceColor(WorkspaceColor color);

} // namespace pxr9::workspace
