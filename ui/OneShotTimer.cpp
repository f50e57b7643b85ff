/*
 * Runs a callback once by way of a repeating window timer. Start creates the hidden window on
 * first use and arms its timer; OnTimer kills that timer and hands over to Expire, which runs the
 * stored callback.
 */
#include "ui/OneShotTimer.h"

#include "platform/gui/Wnd.h"

namespace pxr9::ui {
namespace {
constexpr UINT_PTR kTimerId = 1;
} // namespace

// A message-only window that turns its timer into one expiry.
class OneShotTimer::Window final : public CWnd
{
public:
    explicit Window(OneShotTimer& owner) : m_owner(owner)
    {
        CreateEx(0, nullptr, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    }
    ~Window() override { DestroyWindow(); }

protected:
    void OnTimer(UINT_PTR nIDEvent) override
    {
        if (nIDEvent == kTimerId) {
            // Killed before the callback runs, so a Start made inside the callback keeps its new
            // timer.
            KillTimer(kTimerId);
            m_owner.Expire();
        }
    }

private:
    OneShotTimer& m_owner;
};

OneShotTimer::OneShotTimer() = default;

OneShotTimer::~OneShotTimer()
{
    Stop();
}

void OneShotTimer::Start(unsigned periodMs, std::function<void()> onExpiry)
{
    if (m_window == nullptr) {
        m_window = std::make_unique<Window>(*this);
    }
    m_onExpiry = std::move(onExpiry);
    m_pending = true;
    m_window->SetTimer(kTimerId, periodMs, nullptr);
}

void OneShotTimer::Stop()
{
    if (m_window != nullptr && m_pending) {
        m_window->KillTimer(kTimerId);
    }
    m_pending = false;
}

void OneShotTimer::Expire()
{
    // Cleared first, so that a Start inside the callback leaves the timer marked as pending.
    m_pending = false;
    if (m_onExpiry) {
        // The callback may start the timer again, which replaces m_onExpiry.
        auto callback = m_onExpiry;
        callback();
    }
}

} // namespace pxr9::ui
