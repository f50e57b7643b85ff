#pragma once
// The gateway session's handler of the main trading dialog: every event only posts a message to
// the dialog's window (SessionMessages.h), so all session handling runs on the UI thread. Events
// of channels other than 0 and 1 are dropped. Called on the session's thread; the window handle is
// set on the UI thread before the session connects and cleared before the window goes.

#include "outside/qkconnect/QkConSessionHandler.h"
#include "platform/core/WinTypes.h"

#include <atomic>

namespace pxr9::trading::session {

class SessionEventPoster final : public IQkConSessionHandler
{
public:
    void SetWindow(HWND window) { m_window = window; }
    // A connection attempt the trader starts (a login, the reconnect button) begins a new run of
    // failures: its first error is told again.
    void StartAttempt() { m_errorShown = false; }

    void OnConnected(int channel) override;
    void OnConnectFailed(int channel) override;
    void OnDisconnected(int channel) override;
    void OnError(int code, const std::string& text) override;
    // Channel 1 only: channel 0's login answer comes with the login info, and a result without
    // its record carries nothing the dialog could use, so it is logged and dropped.
    void OnLoginResult(int channel, BYTE result) override;
    void OnDataReceived(int channel) override;
    void OnCommandsQueued() override;
    void OnLoginInfo(BOOL success, const PXR9_USERLOGININFO& info) override;
    void OnPushMessage(int kind, std::string json) override;

private:
    void PostConnectResult(int channel, LPARAM failed);

    std::atomic<HWND> m_window{nullptr};
    std::atomic<bool> m_errorShown{false}; // an error of the current run of failures was shown
};

} // namespace pxr9::trading::session
