#pragma once
// The program's main window, as an MFC application keeps it in m_pMainWnd: the shell names its main
// frame once the frame is made. Windows that act only while the program has its main window (a
// page's script asking for more news) ask here. UI thread.

#include "platform/core/WinTypes.h"

class CWnd;

// The main window; null before the shell named one and once its window is gone.
[[nodiscard]] CWnd* AfxGetMainWnd();

namespace pxr9::gui {

// Names the main window (null: none).
void SetMainWindow(HWND window);

} // namespace pxr9::gui
