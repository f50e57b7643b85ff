#pragma once
// A window for end-to-end tests that keeps what worker threads post to it, and waits (pumping the
// UI thread's messages) until a message of a given number arrives: the broker answers over real
// sockets, so the wait is bounded by a generous limit rather than a clock the test drives.

#include "platform/core/Messages.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <thread>
#include <vector>

namespace pxr9::login::testing {

// A window that keeps what was posted to it.
class RecordingWindow final : public core::IMessageTarget
{
public:
    RecordingWindow() : m_handle(core::RegisterWindow(this)) {}
    ~RecordingWindow() { core::UnregisterWindow(m_handle); }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_messages.push_back({message, wParam, lParam});
        return 0;
    }
    [[nodiscard]] HWND Handle() const { return m_handle; }

    // Pumps until a message of the number arrives (the broker answers over real sockets) and returns
    // its wParam and lParam; nothing when none came within the limit.
    std::optional<std::pair<WPARAM, LPARAM>> WaitForMessage(UINT message)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < limit) {
            core::PumpMessages();
            for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
                if (it->message == message) {
                    const Posted posted = *it;
                    m_messages.erase(it);
                    return std::pair{posted.wParam, posted.lParam};
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::nullopt;
    }

    // The same for a message whose lParam is an owned payload (core::PostPayload) or 0: returns the
    // payload, null when lParam was 0 or no message came.
    template <class T>
    std::unique_ptr<T> WaitFor(UINT message, WPARAM* wParam = nullptr)
    {
        const auto posted = WaitForMessage(message);
        if (!posted)
            return nullptr;
        if (wParam)
            *wParam = posted->first;
        return core::TakePayload<T>(posted->second);
    }

    // Whether a message of the number has arrived, after handling what is queued now (no waiting).
    bool HasReceived(UINT message)
    {
        core::PumpMessages();
        return std::any_of(m_messages.begin(), m_messages.end(),
                           [message](const Posted& posted) { return posted.message == message; });
    }

private:
    struct Posted
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    HWND m_handle;
    std::vector<Posted> m_messages;
};

// Pumps the UI thread until the condition holds; false when it did not within the limit.
inline bool PumpUntil(const std::function<bool()>& condition)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
        core::PumpMessages();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace pxr9::login::testing
