#pragma once
// The rendezvous of a SendMessage from a thread other than the UI thread: the sender waits here
// until the UI thread has delivered the message (or dropped it, which answers 0).

#include "platform/core/WinTypes.h"

#include <condition_variable>
#include <mutex>

namespace pxr9::core::detail {

class PendingSend final
{
public:
    // The first completion wins; later ones are ignored.
    void Complete(LRESULT result);
    // Blocks until completed; returns the handler's result.
    LRESULT Wait();

private:
    std::mutex m_mutex;
    std::condition_variable m_completed;
    bool m_done = false;
    LRESULT m_result = 0;
};

} // namespace pxr9::core::detail
