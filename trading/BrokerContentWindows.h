#pragma once
// What the trading session needs of the web-content windows that show broker content: the notice
// pop-up with the message centre's notice window, and the live room. The trading dialog implements
// these over the real windows; every text handed over is shown as plain text, never as markup.

#include "platform/core/CString.h"

struct PushNotice;
struct LiveItem;

namespace pxr9::trading {

class INoticeWindows
{
public:
    // True while the message centre's latest-notices window is visible (push notices wait then).
    [[nodiscard]] virtual bool IsNoticeCentreVisible() const = 0;
    // Shows the notice in the notice pop-up (created on first use, without parent) under the
    // caption, brings the pop-up to the top and activates it.
    virtual void ShowNoticePopup(const PushNotice& notice, const CString& caption) = 0;
    // The session ends: every notice pop-up goes.
    virtual void CloseAllPopups() = 0;

protected:
    ~INoticeWindows() = default;
};

class ILiveRoom
{
public:
    [[nodiscard]] virtual bool Exists() const = 0;
    [[nodiscard]] virtual bool IsVisible() const = 0;
    // No broadcast now or later today: places the window at its own position, resets it, shows it
    // and brings it to the top.
    virtual void ShowIdle() = 0;
    // A broadcast starts: resets the window and shows the item in it.
    virtual void ShowLive(const LiveItem& item) = 0;

protected:
    ~ILiveRoom() = default;
};

// The reminder timer of the live schedule (the trading dialog's timer 300).
class ILiveReminderTimer
{
public:
    virtual void StartReminder(unsigned elapseMs) = 0;
    virtual void KillReminder() = 0;

protected:
    ~ILiveReminderTimer() = default;
};

} // namespace pxr9::trading
