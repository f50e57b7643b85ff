#pragma once
// The icon a top-level window shows in its title bar, the task bar and the window switcher (the
// Linux form of WM_SETICON with an icon loaded from a file).

#include "platform/core/CString.h"

class CWnd;

namespace pxr9::gui {

// Gives the window's top-level window the icon of a picture file (ICO with several sizes, PNG,
// SVG; a PNG's "@2x" twin is added for dense displays). False, changing nothing, for a window
// without a surface or a file that holds no picture.
bool SetWindowIconFile(CWnd& window, const CString& pictureFile);

} // namespace pxr9::gui
