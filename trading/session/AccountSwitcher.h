#pragma once
// The account switch: moves the running terminal from the account it is logged in with to another
// account, real or demo, without a restart. It runs the steps of the account change in the order
// AccountChangeSequence states: at the switch it closes the order dialogs being filled in and
// empties the windows that show the old account's trade state, saves the old account's session
// into its store, logs the trade side out, tears the trade, web and market-data sessions down,
// stores the new credentials for its login and asks the login window to start the trade side
// again; the new login then runs the ordinary path (connect, login, lists, hand-over), which reads
// the pending flag kept here: its success names the user folder after the new account, opens its
// store, reads its formula library and the new user's settings, builds its pages and applies the
// user's modes to them, and its
// hand-over opens the new account's web session; its refusal returns to the old account's
// credentials, whose store (never closed) and folder stayed, and reads the old account's formulas
// and watch-list blocks back from them. UI thread only.

#include "platform/core/CString.h"
#include "trading/session/AccountChange.h"
#include "trading/session/ChannelController.h"
#include "trading/session/EmbeddedTradeWindows.h"
#include "trading/session/GatewayLink.h"
#include "trading/session/LoginPopup.h"
#include "trading/session/LoginWindowLink.h"
#include "trading/session/RealDemoLogic.h"
#include "trading/session/ShellLink.h"

namespace pxr9::trading::session {

// What the switch asks of the main trading dialog.
class IAccountSwitchHost
{
public:
    // The dialog's window (the switch's web results are posted to it).
    [[nodiscard]] virtual HWND Window() const = 0;
    // The gateway session; null before the session is opened.
    [[nodiscard]] virtual IGatewayLink* Link() = 0;
    [[nodiscard]] virtual ChannelController& Channels() = 0;
    // Stops the popup's countdown, clears its text, resets the dialog and stops the reconnection
    // countdown; relays the login state when asked.
    virtual void CancelConnect(bool relay) = 0;
    // The switched account's login succeeded and its store is open: the dialog reads the new
    // user's modes, settings and hot keys (before its pages are built) and lets the old
    // market/message channel go.
    virtual void ReadSwitchedUserSettings() = 0;
    // The switched account is handed over: the shell and the trade windows refresh for it.
    virtual void ShowSwitchedAccount() = 0;

protected:
    ~IAccountSwitchHost() = default;
};

struct AccountSwitchPeers
{
    IAccountSwitchHost& host;
    ILoginPopup& popup;
    ILoginWindowLink& loginWindow;
    IRealDemoLogic& logic;
    IEmbeddedTradeWindows& windows;
    IShellLink& shell;
};

// The environments of the server lists.
enum SwitchEnvironment : int
{
    kEnvironmentReal = 0,
    kEnvironmentDemo = 1,
};

class AccountSwitcher final : private IAccountChangeSteps
{
public:
    explicit AccountSwitcher(const AccountSwitchPeers& peers) : m_peers(peers) {}
    AccountSwitcher(const AccountSwitcher&) = delete;
    AccountSwitcher& operator=(const AccountSwitcher&) = delete;

    // Switches to the account (real or demo) and marks the switch pending.
    void SwitchLoginEx(bool real, const CString& account, const CString& password);
    // The switch itself (environment 0 "Real", 1 "Demo"; other values leave the name empty). Does
    // not mark the switch pending.
    void SwitchAccount(int environment, const CString& account, const CString& password);

    // From every switch until its hand-over, its return to the previous account or its end
    // (CancelSwitch).
    [[nodiscard]] bool IsSwitchPending() const { return m_wait != SwitchWait::None; }
    // The switch waits for the new account's first successful login (its store is not open yet).
    [[nodiscard]] bool IsAwaitingLogin() const { return m_wait == SwitchWait::Login; }
    void MarkSwitchPending();
    // True once when the switched account's store is open and its hand-over was still owed (which
    // ends the switch).
    bool TakeHandOver();
    // The session ends without the switch (a relogin prompt, a login typed at the login window):
    // the next login is that login's own, so its success or refusal is never taken as the switch's.
    void CancelSwitch();
    // The switched account's login or its lists failed. Before its store opened the previous
    // account comes back and the switch ends; after that the new account stays, and its hand-over
    // waits for the next login that loads its lists (a reconnect). Whether the failure is the
    // switch's to tell: false while no switch waits, and for the switch's later failures.
    bool OnSwitchFailed();

    // Saves the session into the open store, then logs the account out while the session exists.
    void LogOut();
    // The switched account's first successful login: the user folder takes its name, its store opens
    // (version checked), its default servers, its formula library and its settings are read, then
    // its pages are built.
    void OpenSwitchedAccount();
    // The switched account is handed over: the shell shows it and its web session opens.
    void HandOverSwitchedAccount();
    // The switched account's login was refused: the previous account's credentials come back,
    // automatic reconnection is off, so the refused password is not sent again, its formulas and
    // watch-list blocks are read back from its library and store, as its login read them, and its
    // web session opens again.
    void ReturnToPreviousAccount();
    // Cancels the connection attempt, resets the dialog and closes the market/message channel.
    void TearDownSessions();

private:
    // IAccountChangeSteps
    void RunStep(AccountChangeStep step) override;
    void ClearOldAccount();
    void StartNewLogin();
    void OpenNewStore();
    void RestorePreviousAccount();
    // Closes the unsent order dialogs and empties the panel and the status bar's trade texts.
    void ClearOldAccountFromView();
    void StopMarketData();
    void StoreCredentials(int environment, const CString& account, const CString& password);
    void KeepPreviousAccount();
    // Reads the formula library of the account whose folder is named into the market data.
    static void ReadFormulaLibrary();
    // Removes from the watch-list blocks the codes the applied dictionary does not list.
    static void PurgeUnknownCodes();
    // Initialises the hub again and reads the watch-list blocks of the account whose store is open,
    // as its login does; the charts then check their indicators against the library read.
    static void ReadWatchListBlocks();
    // Names the user folder (and the store's account) after the account: the settings saved from
    // then on go into its folder.
    void NameUserFolder(const CString& account, const CString& password);

    struct PreviousAccount
    {
        int environment = kEnvironmentReal;
        CString account;
        CString password;
        BYTE saveAccount = 0;
    };
    struct TargetAccount
    {
        int environment = kEnvironmentReal;
        CString account;
        CString password;
    };

    // What a pending switch waits for.
    enum class SwitchWait : std::uint8_t
    {
        None,
        Login,    // the new account's login answer (its store is not open)
        HandOver, // its lists and the hand-over (its store is open)
    };

    AccountSwitchPeers m_peers;
    AccountChangeSequence m_sequence{*this};
    SwitchWait m_wait = SwitchWait::None;
    bool m_failureTold = false; // a failure of this switch was told
    PreviousAccount m_previous;
    TargetAccount m_target; // the account the switch logs in, until its login starts
};

// The environment name of the server lists ("Real", "Demo"; empty for other values).
[[nodiscard]] CString EnvironmentName(int environment);

} // namespace pxr9::trading::session
