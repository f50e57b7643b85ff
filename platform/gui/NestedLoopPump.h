#pragma once
// NestedLoopPump: keeps the program's posted messages and timers flowing while a nested event loop
// runs (a modal dialog, a message box, a pop-up menu, a system dialog). While it lives, a Qt timer
// of its own delivers them at the latest every kNestedPumpMs. The message pump cannot be left to
// do it: when the loop was opened from the pump's timer, Qt does not run that timer again while it
// is on the stack, and the wake-ups merged into the running pump are lost. Private to the window
// layer; UI thread.
//
// OwnedNestedLoop: the same for a Qt dialog or pop-up menu shown for a window of the program. A
// message delivered while it is open may destroy that window; the window's destruction then ends
// the loop and takes the dialog or menu away from the window's widget, so that the widget's
// deletion cannot delete it under its own exec(). The caller owns the dialog or menu (on the heap
// or the stack, never as a Qt child it does not control) and asks OwnerGone() before it trusts
// the result.

#include "platform/core/WinTypes.h"

#include <QPointer>
#include <QWidget>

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

    // How many nested loops have been opened in the process so far: a caller that compares the
    // count before and after a call knows whether the call ran one.
    [[nodiscard]] static unsigned long long OpenedCount();
    // How many nested loops are open now, one inside the other.
    [[nodiscard]] static int OpenDepth();

private:
    std::unique_ptr<QTimer> m_tick;
};

class OwnedNestedLoop final
{
public:
    // `owner` may be null: nothing then ends the loop early.
    OwnedNestedLoop(HWND owner, QWidget& shown);
    ~OwnedNestedLoop();
    OwnedNestedLoop(const OwnedNestedLoop&) = delete;
    OwnedNestedLoop& operator=(const OwnedNestedLoop&) = delete;

    // True once the owner was destroyed while the loop was open: its result is a cancel.
    [[nodiscard]] bool OwnerGone() const { return m_ownerGone; }

    // Ends the open loops shown for `owner`; called as the window is destroyed, before its widget goes.
    static void EndLoopsOwnedBy(HWND owner);
    // Ends every open loop still shown, innermost first, as cancelled (the caller reads it as for a
    // gone owner); how many.
    static int EndAllShown();

private:
    void EndForGoneOwner();

    HWND m_owner;
    QPointer<QWidget> m_shown;
    bool m_ownerGone = false;
    NestedLoopPump m_pump; // posted messages and timers go on meanwhile
};

} // namespace pxr9::gui::detail
