#pragma once
// The trading dialog's push notices and live schedule: push messages go to the push-notice handler,
// the schedule file's messages and the reminder timer (300, on the dialog's window) to the live
// schedule. The notice pop-up and the live room are web-content windows; until the program hands
// them in (SetNoticeWindows, SetLiveRoom), notices and broadcasts have nowhere to show and are
// dropped. UI thread.

#include "trading/BrokerContentWindows.h"
#include "trading/LiveSchedule.h"
#include "trading/PushNoticeHandler.h"
#include "trading/session/PushNoticeSink.h"

namespace pxr9::trading::session {

class PushNoticeDesk final : public IPushNoticeSink, private ILiveReminderTimer
{
public:
    PushNoticeDesk();

    // The web-content module's notice pop-up and live room (each must outlive the desk).
    void SetNoticeWindows(INoticeWindows& notices);
    void SetLiveRoom(ILiveRoom& liveRoom);

    void Attach(HWND dialog) override { m_window = dialog; }
    void OnLiveList(LPARAM lParam) override;
    void OnPushMessage(int kind, const std::string& json) override;
    bool ClosePopup(HWND) override { return false; }
    void OnLiveReminder() override;
    void DestroyAllPopups() override { m_notices->CloseAllPopups(); }

private:
    // No notice window and no live room.
    class NoWindows final : public INoticeWindows, public ILiveRoom
    {
    public:
        [[nodiscard]] bool IsNoticeCentreVisible() const override { return false; }
        void ShowNoticePopup(const PushNotice&, const CString&) override {}
        void CloseAllPopups() override {}
        [[nodiscard]] bool Exists() const override { return false; }
        [[nodiscard]] bool IsVisible() const override { return false; }
        void ShowIdle() override {}
        void ShowLive(const LiveItem&) override {}
    };

    void StartReminder(unsigned elapseMs) override;
    void KillReminder() override;

    NoWindows m_none;
    INoticeWindows* m_notices = &m_none;
    std::unique_ptr<PushNoticeHandler> m_handler;
    std::unique_ptr<LiveSchedule> m_schedule;
    HWND m_window = nullptr;
};

} // namespace pxr9::trading::session
