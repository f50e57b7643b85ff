/*
 * Keeps one window handle for the whole process and turns it back into a window object on request,
 * checking each time that the window still exists.
 */
#include "platform/gui/MainWindow.h"

#include "platform/core/Messages.h"
#include "platform/gui/Wnd.h"

namespace {

HWND& MainWindowHandle()
{
    static HWND window = nullptr;
    return window;
}

} // namespace

CWnd* AfxGetMainWnd()
{
    const HWND window = MainWindowHandle();
    return window != nullptr && ::IsWindow(window) ? CWnd::FromHandle(window) : nullptr;
}

namespace pxr9::gui {

void SetMainWindow(HWND window)
{
    MainWindowHandle() = window;
}

} // namespace pxr9::gui
