/*
 * Hands one result from the completing thread to the waiting one.
 */
#include "platform/core/PendingSend.h"

namespace pxr9::core::detail {

void PendingSend::Complete(LRESULT result)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_done) {
            return;
        }
        m_done = true;
        m_result = result;
    }
    m_completed.notify_all();
}

LRESULT PendingSend::Wait()
{
    std::unique_lock lock(m_mutex);
    // The predicate covers a completion that came before the wait, and spurious wakeups.
    m_completed.wait(lock, [this] { return m_done; });
    return m_result;
}

} // namespace pxr9::core::detail
