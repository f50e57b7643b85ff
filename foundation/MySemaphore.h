#pragma once
// A counting semaphore: Lock takes one unit (waiting up to the time-out, -1 for ever), Unlock
// releases a count of units. The wait is real time: the semaphore hands work between threads.

#include "foundation/MySyncObject.h"

#include <condition_variable>
#include <mutex>

class CMySemaphore : public CMySyncObject
{
public:
    CMySemaphore(int initialCount, int maximumCount);
    ~CMySemaphore() = default;

    // True when a unit was taken within the time-out.
    bool Lock(int timeoutMs) override;
    // Releases `count` units; false (count unchanged) when count < 1 or the maximum would be passed.
    bool Unlock(int count) override;

    [[nodiscard]] int GetCount() const;

private:
    const int m_maximum;
    mutable std::mutex m_mutex;
    std::condition_variable m_available;
    int m_count;
};
