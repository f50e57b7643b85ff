#include "foundation/ShellColors.h"

namespace pxr9::foundation {

// The main view's background and the panes' fill and frames come from here, not from the colour
// table's slots 4 to 7: slots 4 and 5 are white in the dark table too, so the dark theme would show
// white between and behind its panes, and slot 7 (the active frame) is black in the light table,
// the colour of the charts' own axes. These pairs keep each theme's bands of one family and the
// active frame apart from everything a pane draws.
COLORREF ShellColorOf(ShellColor color, bool light)
{
    switch (color) {
    case ShellColor::TitleBar:
        return light ? RGB(241, 246, 249) : RGB(61, 61, 61);
    case ShellColor::TitleText:
        return light ? RGB(51, 51, 51) : RGB(221, 221, 221);
    case ShellColor::Toolbar:
        return light ? RGB(226, 232, 236) : RGB(36, 36, 36);
    case ShellColor::ToolbarText:
        return light ? RGB(0, 0, 0) : RGB(204, 204, 204);
    case ShellColor::StatusBar:
        return light ? RGB(221, 227, 230) : RGB(47, 47, 47);
    case ShellColor::StatusText:
        return light ? RGB(51, 51, 51) : RGB(204, 204, 204);
    case ShellColor::ViewBackground:
        return light ? RGB(251, 251, 251) : RGB(26, 26, 26);
    case ShellColor::MenuHover:
        return light ? RGB(185, 220, 237) : RGB(66, 66, 66);
    case ShellColor::DialogBackground:
        return light ? RGB(251, 251, 251) : RGB(26, 26, 26);
    case ShellColor::DialogText:
        return light ? RGB(51, 51, 51) : RGB(221, 221, 221);
    case ShellColor::DialogTabBand:
        return light ? RGB(226, 232, 236) : RGB(36, 36, 36);
    case ShellColor::DialogTabSelected:
        return light ? RGB(251, 251, 251) : RGB(61, 61, 61);
    case ShellColor::DialogLine:
        return light ? RGB(185, 196, 203) : RGB(80, 80, 80);
    case ShellColor::LinkText:
        return light ? RGB(37, 154, 233) : RGB(90, 170, 240);
    case ShellColor::PageBackground:
        return light ? RGB(232, 236, 239) : RGB(40, 40, 40);
    case ShellColor::PaneFrame:
        return light ? RGB(0xB9, 0xC4, 0xCB) : RGB(0x4C, 0x4C, 0x4C);
    case ShellColor::ActivePaneFrame:
        return light ? RGB(30, 110, 200) : RGB(230, 150, 40);
    case ShellColor::PaneButtonGlyph:
        return light ? RGB(0, 0, 0) : RGB(255, 255, 255);
    case ShellColor::PaneButtonHover:
        return light ? RGB(0xF5, 0xF5, 0xF5) : RGB(0x14, 0x14, 0x14);
    }
    return RGB(0, 0, 0);
}

} // namespace pxr9::foundation
