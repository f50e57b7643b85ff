/*
 * Routes push messages to the notice handler and schedule events to the live schedule. The
 * schedule calls back through ILiveReminderTimer to start or stop a window timer, and that timer's
 * expiry comes in again as OnLiveReminder. Until Attach has supplied a window, start and stop
 * requests do nothing.
 */
#include "trading/session/PushNoticeDesk.h"

#include "platform/core/Messages.h"

namespace pxr9::trading::session {

namespace {

constexpr UINT_PTR kTimerLiveReminder = 300;
constexpr LPARAM kLiveListWritten = 201;

} // namespace

PushNoticeDesk::PushNoticeDesk(INoticeWindows& notices, ILiveRoom& liveRoom)
    : m_notices(notices), m_handler(notices), m_schedule(liveRoom, static_cast<ILiveReminderTimer&>(*this))
{
}

void PushNoticeDesk::OnLiveList(LPARAM lParam)
{
    if (lParam == kLiveListWritten)
        m_schedule.Reload(LiveNowMinutes());
}

void PushNoticeDesk::OnPushMessage(int kind, const std::string& json)
{
    m_handler.OnPushMessage(kind, std::make_unique<std::string>(json));
}

void PushNoticeDesk::OnLiveReminder()
{
    m_schedule.OnReminder(LiveNowMinutes());
}

void PushNoticeDesk::StartReminder(unsigned elapseMs)
{
    // Setting the same id again on the same window replaces the running timer, so at most one
    // reminder is pending.
    if (m_window != nullptr)
        ::SetTimer(m_window, kTimerLiveReminder, elapseMs);
}

void PushNoticeDesk::KillReminder()
{
    if (m_window != nullptr)
        ::KillTimer(m_window, kTimerLiveReminder);
}

} // namespace pxr9::trading::session
