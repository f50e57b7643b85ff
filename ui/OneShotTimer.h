#pragma once
// A one-shot timer whose expiry runs a callback on the UI thread, through the window timers of the
// message system (so tests drive it with the manual clock). Starting it again replaces the pending
// expiry. The callback never runs after Stop or destruction.

#include <functional>
#include <memory>

namespace pxr9::ui {

class OneShotTimer final
{
public:
    OneShotTimer();
    ~OneShotTimer();
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    void Start(unsigned periodMs, std::function<void()> onExpiry);
    void Stop();
    [[nodiscard]] bool IsPending() const { return m_pending; }

private:
    class Window;
    void Expire();

    std::unique_ptr<Window> m_window;
    std::function<void()> m_onExpiry;
    bool m_pending = false;
};

} // namespace pxr9::ui
