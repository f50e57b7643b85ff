#pragma once
// Drains the message system of platform/core from the Qt event loop. Construction binds the
// calling thread as the UI thread and installs the wake handler: a message posted from any thread
// schedules one pump on the UI thread (at least a few milliseconds after the one before, so that a
// busy feed's posts are delivered in batches), and a single-shot timer pumps when the earliest
// window timer comes due. Nested event loops (modal dialogs, pop-up menus) keep pumping. One per
// process, created after the QApplication and destroyed before it.

#include <cstddef>
#include <memory>

namespace pxr9::gui {

class MessagePump final
{
public:
    MessagePump();
    ~MessagePump();
    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;

    // Handles Qt's pending events and delivers the queued messages and due timers until nothing
    // is left (bounded, so a window that posts to itself on every message cannot hang it).
    // Tests call it after posting or after advancing a ManualClock.
    static std::size_t ProcessPending();

private:
    class State;
    std::shared_ptr<State> m_state;
};

} // namespace pxr9::gui
