#pragma once
// The mini-mode window as the trading module sees it. The window itself belongs to the quote
// board, which is built on top of the trading session; the program hands the module a maker, and
// the module creates the window once, hidden, when it starts and destroys it when its dialog
// closes. Callers reach it through GetMiniModeWindow (TradeModule.h), null while none exists. UI
// thread.

#include "platform/core/WinTypes.h"

#include <functional>
#include <memory>

class CWnd;

namespace pxr9::trading::session {

class IMiniModeWindow
{
public:
    virtual ~IMiniModeWindow() = default;
    // 1: hand over from the main frame to the mini mode (the main window hides); 0: back.
    virtual void ShowMiniWindow(int show) = 0;
    // A data notification of the stores or of the trading session (kind, parameter).
    virtual void OnDataUpdate(int kind, LPARAM param) = 0;
    // The account was switched: the product list is read again.
    virtual void NotifySwitchAccount() = 0;
    // The white or dark style was changed.
    virtual void ApplyStyle() = 0;
    // The account figures changed.
    virtual void RefreshAccount() = 0;
    // Shows (true) or hides the window without handing over (the trade windows' topmost mode).
    virtual void ShowWithoutHandOver(bool show) = 0;
};

// Makes the window, created hidden, owned by the host (the terminal's main window).
using MiniModeMaker = std::function<std::unique_ptr<IMiniModeWindow>(CWnd* host)>;

} // namespace pxr9::trading::session
