/*
 * Keeps values in a vector and hands out their 1-based positions as handles; 0 stands for the
 * empty value and takes no slot. Released slots are reused before the vector grows, so a handle
 * kept after its release may later name another value. One mutex per value type guards all of
 * this.
 */
#include "outside/qkconnect/RecordHandlePool.h"

#include <cassert>
#include <string>

namespace pxr9::qkconnect {

template <typename Value>
RecordHandlePool<Value>& RecordHandlePool<Value>::Instance()
{
    static RecordHandlePool pool;
    return pool;
}

template <typename Value>
std::uint32_t RecordHandlePool<Value>::Add(Value value)
{
    // Storing nothing for an empty value lets a handle be tested for emptiness without asking the
    // pool.
    if (value.empty())
        return 0;
    std::lock_guard lock(m_mutex);
    return AddLocked(std::move(value));
}

template <typename Value>
std::uint32_t RecordHandlePool<Value>::Duplicate(std::uint32_t handle)
{
    if (handle == 0)
        return 0;
    std::lock_guard lock(m_mutex);
    assert(IsLive(handle));
    if (!IsLive(handle))
        return 0;
    // Copied out first: adding a slot may move the stored values.
    Value copy(m_values[handle - 1]);
    return AddLocked(std::move(copy));
}

template <typename Value>
bool RecordHandlePool<Value>::IsLive(std::uint32_t handle) const
{
    // The caller must hold the mutex and have ruled out 0, which would pass the size test and then
    // index far outside the vector.
    return handle <= m_values.size() && m_used[handle - 1];
}

template <typename Value>
std::uint32_t RecordHandlePool<Value>::AddLocked(Value value)
{
    std::uint32_t handle = 0;
    if (!m_freeSlots.empty()) {
        // After handles 1, 2 and 3 are added and 2 is released, the next value gets 2, not 4.
        handle = m_freeSlots.back();
        m_freeSlots.pop_back();
        m_values[handle - 1] = std::move(value);
        m_used[handle - 1] = true;
    } else {
        m_values.push_back(std::move(value));
        m_used.push_back(true);
        handle = static_cast<std::uint32_t>(m_values.size());
    }
    ++m_inUse;
    return handle;
}

template <typename Value>
Value RecordHandlePool<Value>::Get(std::uint32_t handle) const
{
    if (handle == 0)
        return {};
    std::lock_guard lock(m_mutex);
    assert(IsLive(handle));
    if (!IsLive(handle))
        return {};
    // Copied while the lock is held, since an Add on another thread may move the stored values.
    return m_values[handle - 1];
}

template <typename Value>
void RecordHandlePool<Value>::Release(std::uint32_t handle)
{
    if (handle == 0)
        return;
    std::lock_guard lock(m_mutex);
    assert(IsLive(handle));
    if (!IsLive(handle))
        return;
    // Drops the content but keeps the position, because other handles depend on theirs.
    m_values[handle - 1] = Value();
    m_used[handle - 1] = false;
    m_freeSlots.push_back(handle);
    --m_inUse;
}

template <typename Value>
std::size_t RecordHandlePool<Value>::SlotsInUse() const
{
    std::lock_guard lock(m_mutex);
    return m_inUse;
}

// The member bodies are visible only here, so a new value type needs its own line to link.
template class RecordHandlePool<std::wstring>;
template class RecordHandlePool<std::string>;
template class RecordHandlePool<std::vector<double>>;

} // namespace pxr9::qkconnect
