#pragma once
// The trading dialog's push notices and live schedule: push messages go to the push-notice handler,
// the schedule file's messages and the reminder timer (300, on the dialog's window) to the live
// schedule. The notice pop-up and the live room are web-content windows the program hands in.
// UI thread.

#include "trading/BrokerContentWindows.h"
#include "trading/LiveSchedule.h"
#include "trading/PushNoticeHandler.h"
#include "trading/session/PushNoticeSink.h"

namespace pxr9::trading::session {

class PushNoticeDesk final : public IPushNoticeSink, private ILiveReminderTimer
{
public:
    // The web-content module's notice pop-up and live room (each must outlive the desk).
    PushNoticeDesk(INoticeWindows& notices, ILiveRoom& liveRoom);

    void Attach(HWND dialog) override { m_window = dialog; }
    void OnLiveList(LPARAM lParam) override;
    void OnPushMessage(int kind, const std::string& json) override;
    bool ClosePopup(HWND) override { return false; }
    void OnLiveReminder() override;
    void DestroyAllPopups() override { m_notices.CloseAllPopups(); }

    [[nodiscard]] const LiveSchedule& Schedule() const { return m_schedule; }

private:
    void StartReminder(unsigned elapseMs) override;
    void KillReminder() override;

    INoticeWindows& m_notices;
    PushNoticeHandler m_handler;
    LiveSchedule m_schedule;
    HWND m_window = nullptr;
};

} // namespace pxr9::trading::session
