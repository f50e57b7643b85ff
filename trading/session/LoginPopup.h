#pragma once
// What the channels ask of the trading login popup (CLoginDlg): its credentials, its status line
// and countdown, and the relay of the login state to the login window. UI thread.

#include "platform/core/CString.h"

namespace pxr9::trading::session {

// Login-state codes relayed to the login window.
enum LoginStateCode : int
{
    kLoginStateIdle = 0,
    kLoginStateConnecting = 1,
    kLoginStateLoggedIn = 2,
    kLoginStateQuiet = 3, // clears the connecting state without telling the login window
};

class ILoginPopup
{
public:
    [[nodiscard]] virtual CString GetAccount() const = 0;
    [[nodiscard]] virtual CString GetPassword() const = 0;
    virtual void SetAccount(const CString& account) = 0;
    virtual void SetPassword(const CString& password) = 0;
    // Stores and shows the status text and relays it to the login window (flag 0 or 1).
    virtual void SetStatusText(const CString& text, int flag) = 0;
    virtual void RelayLoginState(int code) = 0;
    // Starts the countdown at `seconds`, one step per period.
    virtual void StartCountdown(int seconds, UINT periodMs) = 0;
    virtual void StopCountdown() = 0;

protected:
    ~ILoginPopup() = default;
};

} // namespace pxr9::trading::session
