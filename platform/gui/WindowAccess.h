#pragma once
// What the window layer's own machinery (event translation, device contexts, dialogs) may reach
// inside CWnd beyond its public operations.

#include "platform/gui/Wnd.h"

#include <vector>

namespace pxr9::gui::detail {

class WindowAccess final
{
public:
    // Dispatches a message through WindowProc; true when a handler asked for the default
    // processing of it (for a Qt control: Qt's own handling of the event being translated).
    static bool Dispatch(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);
    // Gives `window` a handle as a child of `control` with id `nID` whose surface is `widget`, an
    // inner widget of the control: the control keeps the widget; the window receives its events.
    static BOOL CreateOnInnerWidget(CWnd& window, QWidget& widget, CWnd& control, UINT nID);
    // Runs PreTranslateMessage on the target and then its ancestors; true when one ate it.
    static bool PreTranslate(CWnd& target, MSG& msg);
    [[nodiscard]] static bool WantsDoubleClicks(const CWnd& window);
    // Takes a size change that came from Qt (a user resizing a top-level window).
    static void NoteResized(CWnd& window, int width, int height);
    static void NoteMoved(CWnd& window, int x, int y);
    // Takes a change between minimised, maximised and normal that came from Qt or the window manager:
    // the window gets WM_SIZE with the new kind, as after every change of its show state.
    static void NoteShowStateChanged(CWnd& window);
    [[nodiscard]] static Surface* SurfaceOf(const CWnd& window) { return window.m_surface.get(); }
    // Every window that has a handle, in creation order.
    [[nodiscard]] static std::vector<CWnd*> AllWindows();
    // Colour of the window class's background brush, if it has one.
    [[nodiscard]] static std::optional<COLORREF> ClassBackground(const CWnd& window);
};

} // namespace pxr9::gui::detail
