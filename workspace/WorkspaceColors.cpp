/*
 * Turns a pane colour role into a shell colour for the theme in force at the call, so a stored
 * result goes stale when the theme changes.
 */
#include "workspace/WorkspaceColors.h"

#include "foundation/ColorManager.h"
#include "foundation/ShellColors.h"

namespace pxr9::workspace {

// The role is used as an index without a range check, so a new role needs its table entry at the
// same position.
COLORREF GetWorkspaceColor(WorkspaceColor color)
{
    using foundation::ShellColor;
    // Indexed by WorkspaceColor: the panes share the shell's table of colours.
    static constexpr ShellColor kShellColors[] = {ShellColor::PageBackground,  ShellColor::ViewBackground,
                                                  ShellColor::PaneFrame,       ShellColor::ActivePaneFrame,
                                                  ShellColor::PaneButtonGlyph, ShellColor::PaneButtonHover};
    return foundation::ShellColorOf(kShellColors[static_cast<int>(color)],
                                    CColorManager::GetInstance()->IsLightTheme());
}

} // namespace pxr9::workspace
