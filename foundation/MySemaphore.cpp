/*
 * Counts free units under a mutex; takers sleep on a condition variable until a release raises the
 * count above zero.
 */
#include "foundation/MySemaphore.h"

#include <chrono>

CMySemaphore::CMySemaphore(int initialCount, int maximumCount) : m_maximum(maximumCount), m_count(initialCount) {}

bool CMySemaphore::Lock(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const auto available = [this] { return m_count > 0; };
    // The predicate is checked before sleeping and after each wake-up, so a time-out of 0 only
    // tries once and a spurious wake-up takes nothing.
    if (timeoutMs < 0)
        m_available.wait(lock, available);
    else if (!m_available.wait_for(lock, std::chrono::milliseconds(timeoutMs), available))
        return false;
    --m_count;
    return true;
}

bool CMySemaphore::Unlock(int count)
{
    if (count < 1)
        return false;
    {
        std::lock_guard lock(m_mutex);
        // Subtracting avoids the overflow that adding a huge count could cause: with 8 of 10 units
        // free, releasing 3 is refused because 3 > 2.
        if (count > m_maximum - m_count)
            return false;
        m_count += count;
    }
    // One release may free several units, so all waiters wake, and those that find none left wait
    // on.
    m_available.notify_all();
    return true;
}

int CMySemaphore::GetCount() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}
