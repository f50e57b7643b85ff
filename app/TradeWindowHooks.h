#pragma once
// The order-entry windows the shell offers on its commands: the speed-order window of the status
// bar, the trade settings window of the system menu and the bank-binding prompt of the frame's
// reminder. They are built above the shell, so the
// program hands the shell a maker and an opener at start (main.cpp); while none is set the
// commands do nothing. UI thread.

#include "platform/core/CString.h"

#include <functional>
#include <memory>

class CWnd;

namespace pxr9::app {

// The speed-order window as the status bar holds it.
class ISpeedOrderHost
{
public:
    virtual ~ISpeedOrderHost() = default;
    // Reads the pending orders, centres the window, shows and raises it.
    virtual void ShowCentred() = 0;
};

// Makes the speed-order window, created hidden, owned by `owner` (the main frame).
using SpeedOrderMaker = std::function<std::unique_ptr<ISpeedOrderHost>(CWnd* owner)>;
// Shows the trade settings window.
using TradeSettingsOpener = std::function<void()>;
// Runs the bank-binding prompt modally over the owner for the open-API status and its message.
using BindBankPromptOpener = std::function<void(CWnd* owner, int status, const CString& message)>;

void SetSpeedOrderMaker(SpeedOrderMaker maker);
[[nodiscard]] const SpeedOrderMaker& GetSpeedOrderMaker();
void SetTradeSettingsOpener(TradeSettingsOpener opener);
// Shows the trade settings window when an opener is set.
void OpenTradeSettings();
void SetBindBankPromptOpener(BindBankPromptOpener opener);
// Runs the bank-binding prompt when an opener is set.
void OpenBindBankPrompt(CWnd* owner, int status, const CString& message);

} // namespace pxr9::app
