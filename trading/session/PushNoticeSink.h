#pragma once
// Where the market/message channel's push messages and the notice pop-ups' close requests go (the
// push notices and live schedule). The module that shows notices plugs its implementation in; the
// default drops the messages and knows no pop-ups. UI thread.

#include "platform/core/WinTypes.h"

#include <string>

namespace pxr9::trading::session {

class IPushNoticeSink
{
public:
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
    void OnPushMessage(int, const std::string&) override {}
    bool ClosePopup(HWND) override { return false; }
    void OnLiveReminder() override {}
    void DestroyAllPopups() override {}
};

} // namespace pxr9::trading::session
