#pragma once
// Locks a CMySyncObject (waiting for ever) for the rest of the block and unlocks it on every way
// out. A guard whose Lock failed does not unlock.

#include "foundation/MySyncObject.h"

class SyncObjectGuard final
{
public:
    explicit SyncObjectGuard(CMySyncObject& object)
        : m_object(object), m_locked(object.Lock(CMySyncObject::kWaitForever))
    {
    }
    ~SyncObjectGuard()
    {
        if (m_locked)
            m_object.Unlock(0);
    }
    SyncObjectGuard(const SyncObjectGuard&) = delete;
    SyncObjectGuard& operator=(const SyncObjectGuard&) = delete;

    [[nodiscard]] bool IsLocked() const { return m_locked; }

private:
    CMySyncObject& m_object;
    const bool m_locked;
};
