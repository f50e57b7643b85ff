#pragma once
// CTradeLoginStep: the login step of start-up while the login windows are not part of the
// terminal. It stands where the login window stands in the start-up sequence: it arms the trading
// module's messenger with its own (message-only) window, starts the trading module with the
// account to log in with, shows the module's own login popup filled with that account (or
// connects at once when start-up asks it to), connects the market feed once the trade side is
// logged in, and asks the application to show the main frame once the feed is up and the symbol
// dictionary has arrived. UI thread only.

#include "trading/session/SessionNeighbours.h"

#include "platform/core/CString.h"
#include "platform/gui/Wnd.h"

namespace pxr9::app {

// What the login step asks of the application object.
class ILoginStepHost
{
public:
    // The main frame may be shown now (trade side, feed and dictionary are ready); false when it
    // was not shown.
    virtual bool ShowMainFrameAfterLogin() = 0;
    // The login step completed a login (the application's m_bLoginDone).
    virtual void NoteLoginDone() = 0;

protected:
    ~ILoginStepHost() = default;
};

struct LoginCredentials
{
    CString account;
    CString password;
    bool demo = true;
    // Log in at once instead of waiting for the user's click in the login popup.
    bool connectNow = false;
};

class CTradeLoginStep final : public CWnd
{
public:
    explicit CTradeLoginStep(ILoginStepHost& host);
    ~CTradeLoginStep() override;

    // The message-only window that receives the trading module's reports; FALSE on failure.
    BOOL CreateStep();
    // Starts the trading module hosted by the main frame and shows its login popup.
    void Start(const LoginCredentials& credentials, CWnd* mainFrame,
               const pxr9::trading::session::SessionNeighbours& neighbours);
    // The relogin path: shows the login popup again with the text in its status line.
    void ShowAgain(const CString& statusText);
    // Hides the login popup (the frame is shown, or the terminal ends).
    void HidePopup();
    [[nodiscard]] bool IsPopupVisible() const;
    // The feed and dictionary conditions are waited for from now on (a new login).
    [[nodiscard]] bool IsWaitingForMarket() const { return m_waitingForMarket; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnTradeState(WPARAM wParam, LPARAM lParam);
    void OnTradeLoggedIn();
    void ConnectMarketFeed();
    void TryFinishLogin();

    ILoginStepHost& m_host;
    LoginCredentials m_credentials;
    bool m_waitingForMarket = false;
    bool m_dictionaryLoaded = false;
};

} // namespace pxr9::app
