#pragma once
// Lets a part of the window layer watch the input messages of a window before the window gets
// them, as Windows subclassing does (a tool tip with TTF_SUBCLASS watches its tools' mouse).
// Observers see the message and cannot change or eat it. UI thread only.

#include "platform/gui/WindowTypes.h"

#include <functional>

namespace pxr9::gui::detail {

class InputObserver final
{
public:
    // Watches the window's input for the object's lifetime.
    InputObserver(HWND window, std::function<void(const MSG&)> observe);
    ~InputObserver();
    InputObserver(const InputObserver&) = delete;
    InputObserver& operator=(const InputObserver&) = delete;

    // Called by the event translation for every input message before it is delivered.
    static void Notify(const MSG& msg);

private:
    HWND m_window;
    std::function<void(const MSG&)> m_observe;
};

} // namespace pxr9::gui::detail
