#pragma once
// LiveRoomWindow: the live room the trading dialog's live schedule shows. The window is made
// hidden the first time it is shown (with it the page view and the browser engine), so a program
// that never shows the live room never starts the engine for it. UI thread only.

#include "trading/BrokerContentWindows.h"
#include "web/windows/DlgLiveRoom.h"

#include <functional>
#include <memory>

namespace pxr9::web {

class LiveRoomWindow final : public trading::ILiveRoom
{
public:
    // `pageUrl` gives the live-room page the large window opens.
    explicit LiveRoomWindow(std::function<CString()> pageUrl);
    ~LiveRoomWindow();
    LiveRoomWindow(const LiveRoomWindow&) = delete;
    LiveRoomWindow& operator=(const LiveRoomWindow&) = delete;

    // The window is made on demand, so it always can be shown.
    [[nodiscard]] bool Exists() const override { return true; }
    [[nodiscard]] bool IsVisible() const override;
    // The large window with the live-room page, in its place, on top.
    void ShowIdle() override;
    // The large window announcing the programme that starts, in its place, on top.
    void ShowLive(const LiveItem& item) override;
    // Hides the window when it was made, its page unloaded so that no broadcast plays on (the
    // session ended).
    void Hide();
    // Keeps the window above every other window (the mini mode) or not; a window made later
    // follows the choice.
    void SetTopMost(bool on);

    // The window, once shown.
    [[nodiscard]] CDlgLiveRoom* Dialog() const { return m_dialog.get(); }

private:
    [[nodiscard]] CDlgLiveRoom* MadeDialog();

    std::function<CString()> m_pageUrl;
    std::unique_ptr<CDlgLiveRoom> m_dialog;
    bool m_topMost = false;
};

} // namespace pxr9::web
