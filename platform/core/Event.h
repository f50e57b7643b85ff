#pragma once
// A Win32-style event for handing work between threads. The wait is real time: events are for
// thread hand-off, not for timers (those use the clock of Clock.h).

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace pxr9::core {

class Event final
{
public:
    enum class Mode
    {
        ManualReset, // stays set until Reset; wakes every waiter
        AutoReset,   // a successful wait clears it, so one waiter passes per Set
    };
    static constexpr std::int64_t kInfinite = -1;

    explicit Event(Mode mode, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // True when the event was (or became) set within timeoutMs; kInfinite waits for ever.
    bool Wait(std::int64_t timeoutMs = kInfinite);
    [[nodiscard]] bool IsSet() const;

private:
    const Mode m_mode;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set;
};

} // namespace pxr9::core
