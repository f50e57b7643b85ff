#pragma once
// The lock interface every shared store guards itself with. Lock takes a time-out in milliseconds
// (-1 waits for ever) and reports whether the lock is held; Unlock takes an argument whose meaning
// belongs to the concrete lock (the semaphore's release count). The owner destroys the concrete
// type, never through this interface.

class CMySyncObject
{
public:
    static constexpr int kWaitForever = -1;

    virtual bool Lock(int timeoutMs) = 0;
    virtual bool Unlock(int argument) = 0;

protected:
    CMySyncObject() = default;
    ~CMySyncObject() = default;
    CMySyncObject(const CMySyncObject&) = delete;
    CMySyncObject& operator=(const CMySyncObject&) = delete;
};
