#pragma once
// A re-entrant lock with unlimited wait: Lock ignores its time-out and always succeeds once the
// section is free; the owning thread may lock again and must unlock as often.

#include "foundation/MySyncObject.h"

#include <mutex>

class CMyCriticalSection : public CMySyncObject
{
public:
    CMyCriticalSection() = default;
    ~CMyCriticalSection() = default;

    // Waits until the section is free, whatever the time-out; returns true.
    bool Lock(int timeoutMs) override;
    // Leaves the section; the argument is ignored; returns true.
    bool Unlock(int argument) override;

private:
    std::recursive_mutex m_section;
};
