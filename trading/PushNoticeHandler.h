#pragma once
// Handles the push messages that the session's push callback posts to the trading dialog
// (WM_TRADE_PUSHMSG: wParam the kind, lParam the UTF-8 JSON text, freed by the handler): only kinds
// 1 and 2 are looked at, and nothing is shown while the message centre's notice window is visible;
// a notice whose pop kind is "lower_pop" goes to the notice pop-up under language text 13182.

#include "trading/BrokerContentWindows.h"

#include <memory>
#include <string>

namespace pxr9::trading {

class PushNoticeHandler final
{
public:
    explicit PushNoticeHandler(INoticeWindows& windows) : m_windows(windows) {}

    // Takes the message's text in every case; malformed texts are dropped.
    void OnPushMessage(int kind, std::unique_ptr<std::string> json);

private:
    INoticeWindows& m_windows;
};

} // namespace pxr9::trading
