#pragma once
// What the trading session asks of the application shell: the relogin offer, the message dialog,
// the open message boxes and the trade pane frame. The shell plugs its implementation in; the
// default (no shell: a trading module tested on its own) logs nothing and shows nothing. UI thread.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace pxr9::trading::session {

class IShellLink
{
public:
    // Clears the data state's connection flag and offers a new login with the text.
    virtual void RequestReLogin(const CString& text) = 0;
    // The terminal's modal message dialog (no flags, no parent); 1 when confirmed.
    virtual int ShowMessageDlg(const CString& text) = 0;
    // Ends every open message box of the UI thread (EndDialog 2).
    virtual void EndMessageBoxes() = 0;
    // WM_TRADEWND_SHOW to the main frame (1 show, 2 hide, 3 re-attach the panel); nothing without one.
    virtual void ShowTradePane(int command, HWND panel) = 0;

protected:
    ~IShellLink() = default;
};

class NoShell final : public IShellLink
{
public:
    void RequestReLogin(const CString&) override {}
    int ShowMessageDlg(const CString&) override { return 0; }
    void EndMessageBoxes() override {}
    void ShowTradePane(int, HWND) override {}
};

} // namespace pxr9::trading::session
