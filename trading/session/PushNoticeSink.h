#pragma once
// Where the market/message channel's push messages, the live schedule's messages and the notice
// pop-ups' close requests go. PushNoticeDesk hands them to the push-notice handler and the live
// schedule; NoPushNotices drops them (a program without the web content). UI thread.

#include "platform/core/WinTypes.h"

#include <string>

namespace pxr9::trading::session {

class IPushNoticeSink
{
public:
    // The dialog's window: the live reminder's timer (300) runs on it.
    virtual void Attach(HWND dialog) = 0;
    // WM_LIVE_LIST (lParam 201: the schedule file was written again).
    virtual void OnLiveList(LPARAM lParam) = 0;
    // A push message of the market/message channel: its kind and JSON text (UTF-8).
    virtual void OnPushMessage(int kind, const std::string& json) = 0;
    // A notice pop-up asked to close: destroys it when the registry holds it (false otherwise).
    virtual bool ClosePopup(HWND popup) = 0;
    // The live-schedule reminder timer (300) expired.
    virtual void OnLiveReminder() = 0;
    // The trading dialog closes: every registered pop-up goes.
    virtual void DestroyAllPopups() = 0;

protected:
    ~IPushNoticeSink() = default;
};

class NoPushNotices final : public IPushNoticeSink
{
public:
    void Attach(HWND) override {}
    void OnLiveList(LPARAM) override {}
    void OnPushMessage(int, const std::string&) override {}
    bool ClosePopup(HWND) override { return false; }
    void OnLiveReminder() override {}
    void DestroyAllPopups() override {}
};

} // namespace pxr9::trading::session
