#pragma once
// NestedLoopPump: keeps the program's posted messages and timers flowing while a nested event loop
// runs (a modal dialog, a message box, a pop-up menu, a system dialog). While it lives, a Qt timer
// of its own delivers them at the latest every kNestedPumpMs. The message pump cannot be left to
// do it: when the loop was opened from the pump's timer, Qt does not run that timer again while it
// is on the stack, and the wake-ups merged into the running pump are lost. Private to the window
// layer; UI thread.

#include <memory>

class QTimer;

namespace pxr9::gui::detail {

// The longest a nested loop waits before it delivers the program's posted messages and timers.
inline constexpr int kNestedPumpMs = 15;

class NestedLoopPump final
{
public:
    NestedLoopPump();
    ~NestedLoopPump();
    NestedLoopPump(const NestedLoopPump&) = delete;
    NestedLoopPump& operator=(const NestedLoopPump&) = delete;

private:
    std::unique_ptr<QTimer> m_tick;
};

} // namespace pxr9::gui::detail
