#include "foundation/ShellColors.h"

namespace pxr9::foundation {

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
    }
    return RGB(0, 0, 0);
}

} // namespace pxr9::foundation
