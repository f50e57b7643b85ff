#pragma once
// Test doubles for the gateway session: a handler and a trade store that record everything the
// session reports, with waits for what a test expects (condition variables with a generous limit;
// nothing sleeps for timing). Shared by the library's tests and the broker's end-to-end tests.

#include "outside/qkconnect/QkConSessionHandler.h"
#include "outside/qkconnect/TradeDataBase.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::qkconnect::testing {

inline constexpr std::chrono::seconds kDefaultWait{10};

enum class SessionEventKind
{
    Connected,
    ConnectFailed,
    Disconnected,
    Error,
    LoginResult,
    LoginInfo,
    Push,
};

struct SessionEvent
{
    SessionEventKind kind = SessionEventKind::Connected;
    int channel = -1;
    int code = 0;     // error code, login result, push kind
    std::string text; // error text, push JSON
};

// Everything a session reported, in order, and the commands it queued.
class RecordingSession final : public IQkConSessionHandler, public CTradeDataBase
{
public:
    // IQkConSessionHandler
    void OnConnected(int channel) override { Add({SessionEventKind::Connected, channel, 0, {}}); }
    void OnConnectFailed(int channel) override { Add({SessionEventKind::ConnectFailed, channel, 0, {}}); }
    void OnDisconnected(int channel) override { Add({SessionEventKind::Disconnected, channel, 0, {}}); }
    void OnError(int code, const std::string& text) override { Add({SessionEventKind::Error, -1, code, text}); }
    void OnLoginResult(int channel, BYTE result) override { Add({SessionEventKind::LoginResult, channel, result, {}}); }
    void OnDataReceived(int channel) override
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_framesReceived[channel == 0 ? 0 : 1];
        }
        m_changed.notify_all();
    }
    void OnCommandsQueued() override
    {
        if (m_onCommandsQueued)
            m_onCommandsQueued();
    }
    void OnLoginInfo(BOOL success, const PXR9_USERLOGININFO& info) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_loginInfos.push_back(info);
        }
        Add({SessionEventKind::LoginInfo, 0, success ? 0 : info.result, {}});
    }
    void OnPushMessage(int kind, std::string json) override { Add({SessionEventKind::Push, 1, kind, std::move(json)}); }

    // CTradeDataBase
    void PushCommand(std::unique_ptr<pxr9::CCommand> command) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_commands.push_back(std::move(command));
        }
        m_changed.notify_all();
    }
    std::unique_ptr<pxr9::CCommand> PopCommand() override
    {
        std::lock_guard lock(m_mutex);
        if (m_popped >= m_commands.size())
            return nullptr;
        return std::move(m_commands[m_popped++]);
    }

    void SetSessionFlagB(std::uint8_t flag) override
    {
        std::lock_guard lock(m_mutex);
        m_sessionFlagB = flag;
    }
    // The market login result the session handed over as session flag B, if any.
    [[nodiscard]] std::optional<std::uint8_t> SessionFlagB() const
    {
        std::lock_guard lock(m_mutex);
        return m_sessionFlagB;
    }

    // Called on the session's thread after commands were pushed into the trade store (a terminal
    // posts its dispatch message here). Set it before the session is opened.
    void SetCommandsQueuedHandler(std::function<void()> handler) { m_onCommandsQueued = std::move(handler); }

    // Waits until an event from the first-th on matches; true when one did within the wait. The
    // match runs under the recorder's lock, so it must not call the recorder.
    bool WaitForEvent(const std::function<bool(const SessionEvent&)>& match, std::size_t first = 0)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kDefaultWait, [&] {
            return m_events.size() > first &&
                   std::any_of(m_events.begin() + static_cast<std::ptrdiff_t>(first), m_events.end(), match);
        });
    }
    bool WaitForEvent(SessionEventKind kind, int channel = -1, std::size_t first = 0)
    {
        return WaitForEvent(
            [&](const SessionEvent& event) { return event.kind == kind && (channel < 0 || event.channel == channel); },
            first);
    }
    // Waits for the next queued command that satisfies match, skipping (and dropping) the others;
    // null when none comes within the wait.
    template <typename Command = pxr9::CCommand>
    std::unique_ptr<Command> WaitForCommand(const std::function<bool(const pxr9::CCommand&)>& match)
    {
        std::unique_lock lock(m_mutex);
        std::unique_ptr<pxr9::CCommand> found;
        m_changed.wait_for(lock, kDefaultWait, [&] {
            for (; m_popped < m_commands.size(); ++m_popped) {
                if (m_commands[m_popped] && match(*m_commands[m_popped])) {
                    found = std::move(m_commands[m_popped++]);
                    return true;
                }
            }
            return false;
        });
        return std::unique_ptr<Command>(static_cast<Command*>(found.release()));
    }
    template <typename Command = pxr9::CCommand>
    std::unique_ptr<Command> WaitForCommand(std::uint16_t code)
    {
        return WaitForCommand<Command>([code](const pxr9::CCommand& command) { return command.GetCode() == code; });
    }

    [[nodiscard]] std::size_t EventCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_events.size();
    }
    [[nodiscard]] std::vector<SessionEvent> Events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    [[nodiscard]] std::vector<PXR9_USERLOGININFO> LoginInfos() const
    {
        std::lock_guard lock(m_mutex);
        return m_loginInfos;
    }
    // Waits until the channel has received count frames in all.
    bool WaitForFrames(int channel, int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kDefaultWait, [&] { return m_framesReceived[channel == 0 ? 0 : 1] >= count; });
    }
    [[nodiscard]] int FramesReceived(int channel) const
    {
        std::lock_guard lock(m_mutex);
        return m_framesReceived[channel == 0 ? 0 : 1];
    }
    // Commands queued and not yet taken by WaitForCommand or PopCommand.
    [[nodiscard]] std::vector<std::uint16_t> PendingCodes() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::uint16_t> codes;
        for (std::size_t i = m_popped; i < m_commands.size(); ++i) {
            if (m_commands[i])
                codes.push_back(m_commands[i]->GetCode());
        }
        return codes;
    }

private:
    void Add(SessionEvent event)
    {
        {
            std::lock_guard lock(m_mutex);
            m_events.push_back(std::move(event));
        }
        m_changed.notify_all();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SessionEvent> m_events;
    std::vector<PXR9_USERLOGININFO> m_loginInfos;
    std::vector<std::unique_ptr<pxr9::CCommand>> m_commands;
    std::size_t m_popped = 0;
    int m_framesReceived[2]{};
    std::optional<std::uint8_t> m_sessionFlagB;
    std::function<void()> m_onCommandsQueued;
};

} // namespace pxr9::qkconnect::testing
