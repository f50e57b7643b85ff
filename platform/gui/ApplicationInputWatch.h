#pragma once
// Watches the mouse-button presses and key presses of the whole program before any window gets
// them, as a Windows input hook does: a pop-up that closes on a click outside it, or that its
// owner steers with the arrow keys while the focus stays elsewhere. The watch never eats input.
// UI thread only; without a QApplication it sees nothing.

#include "platform/gui/WindowTypes.h"

#include <functional>
#include <memory>

namespace pxr9::gui {

class ApplicationInputWatch final
{
public:
    // Each press arrives as a window message: WM_LBUTTONDOWN, WM_RBUTTONDOWN or WM_MBUTTONDOWN
    // with the screen point in `pt`, or WM_KEYDOWN with the virtual key in `wParam`; `hwnd` is
    // the window pressed on or typed into (null for a widget of no window); WM_ACTIVATEAPP with
    // wParam FALSE when the program loses the input to another program (a click outside the
    // program, which the program itself never sees). Watches for the object's lifetime.
    explicit ApplicationInputWatch(std::function<void(const MSG&)> observe);
    ~ApplicationInputWatch();
    ApplicationInputWatch(const ApplicationInputWatch&) = delete;
    ApplicationInputWatch& operator=(const ApplicationInputWatch&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

} // namespace pxr9::gui
