#pragma once
// The counted queue the trade store hands gateway commands through: a re-entrant lock, a counting
// semaphore whose count always equals the number of queued values, and a double-ended queue.
// Push and Pop may be called from any thread; Pop never blocks. Where a caller holds another lock
// too, it takes that one first and this queue's lock second.

#include "foundation/MyCriticalSection.h"
#include "foundation/MySemaphore.h"
#include "foundation/SyncObjectGuard.h"

#include <climits>
#include <deque>
#include <utility>

template <class T>
class CSyncQueue : public CMyCriticalSection
{
public:
    CSyncQueue() : m_count(0, INT_MAX) {}

    // Appends the value at the back and counts it.
    void Push(T value)
    {
        SyncObjectGuard guard(*this);
        m_values.push_back(std::move(value));
        m_count.Unlock(1);
    }

    // Moves the front value into `out` and returns true; false, with `out` untouched, when empty.
    bool Pop(T& out)
    {
        SyncObjectGuard guard(*this);
        if (m_values.empty())
            return false;
        m_count.Lock(CMySyncObject::kWaitForever); // never waits: every value was counted on Push
        out = std::move(m_values.front());
        m_values.pop_front();
        return true;
    }

private:
    CMySemaphore m_count;
    std::deque<T> m_values;
};
