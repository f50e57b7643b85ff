/*
 * Gives each part of the workspace its colour, one for the light theme and one for any other, and
 * asks the colour manager on every call, so a changed theme takes effect at the next call.
 */
#include "app/workspace/WorkspaceColors.h"

#include "foundation/ColorManager.h"

namespace pxr9::workspace {

COLORREF GetWorkspaceColor(WorkspaceColor color)
{
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    switch (color) {
    case WorkspaceColor::ViewBackground:
        return light ? RGB(232, 236, 239) : RGB(40, 40, 40);
    case WorkspaceColor::PaneBackground:
        return light ? RGB(251, 251, 251) : RGB(26, 26, 26);
    case WorkspaceColor::PaneFrame:
        return light ? RGB(0xB9, 0xC4, 0xCB) : RGB(0x4C, 0x4C, 0x4C);
    case WorkspaceColor::ActiveFrame:
        return light ? RGB(30, 110, 200) : RGB(230, 150, 40);
    case WorkspaceColor::CaptionGlyph:
        return light ? RGB(0, 0, 0) : RGB(255, 255, 255);
    case WorkspaceColor::CaptionHover:
        return light ? RGB(0xF5, 0xF5, 0xF5) : RGB(0x14, 0x14, 0x14);
    }
    // Reached only by a value outside the cases above, which gets black.
    return RGB(0, 0, 0);
}

} // namespace pxr9::workspace
