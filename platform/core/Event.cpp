#include "platform/core/Event.h"

#include <chrono>

namespace pxr9::core {

Event::Event(Mode mode, bool initiallySet) : m_mode(mode), m_set(initiallySet) {}

void Event::Set()
{
    // Notified under the lock: a waiter that wakes may destroy the event at once, so the
    // condition variable must not be touched after the mutex is released.
    const std::lock_guard lock(m_mutex);
    m_set = true;
    if (m_mode == Mode::ManualReset) {
        m_changed.notify_all();
    } else {
        m_changed.notify_one();
    }
}

void Event::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_set = false;
}

bool Event::Wait(std::int64_t timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const auto isSet = [this] { return m_set; };
    if (timeoutMs == kInfinite) {
        m_changed.wait(lock, isSet);
    } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet)) {
        return false;
    }
    if (m_mode == Mode::AutoReset) {
        m_set = false;
    }
    return true;
}

bool Event::IsSet() const
{
    const std::lock_guard lock(m_mutex);
    return m_set;
}

} // namespace pxr9::core
