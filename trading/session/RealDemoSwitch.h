#pragma once
// The real/demo switch: a client on a demo account moves to the real account bound to the same
// phone (or registers one), a client on a real account moves to a demo account (an existing one or
// a new one). Each step is a web request of the login logic, made on its worker thread, whose
// result message comes back here; each result shows an error, shows a login dialog, opens a page,
// starts the next request, or ends in the account switch. The flow keeps no state of its own: the
// waiting window is shown from the entry action until a handler ends the flow. UI thread only.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "trading/session/AccountSwitcher.h"
#include "trading/session/RealDemoLogic.h"
#include "trading/session/RealDemoRecords.h"
#include "trading/session/ShellLink.h"
#include "trading/session/WebPages.h"

#include <memory>

namespace pxr9::trading::session {

struct RealDemoPeers
{
    IAccountSwitchHost& host;
    AccountSwitcher& switcher;
    ILoginPopup& popup;
    IRealDemoLogic& logic;
    IEmbeddedTradeWindows& windows;
    IShellLink& shell;
    IWebPages& web;
};

class RealDemoSwitch final
{
public:
    explicit RealDemoSwitch(const RealDemoPeers& peers) : m_peers(peers) {}
    RealDemoSwitch(const RealDemoSwitch&) = delete;
    RealDemoSwitch& operator=(const RealDemoSwitch&) = delete;

    // Entry actions (the top logo window, the toolbar and menus, the positions panel).
    void RegisterRealAccount();
    void SwitchDemoToReal();
    void SwitchRealToDemo();
    // Asks which accounts the phone ("86" prefix dropped) holds, for the query type.
    void QueryBindAccount(const CString& phone, const CString& password, int type);

    // The switch's result messages; false for any other message.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void StartConfigCenterLogin(int kind, UINT message, const wchar_t* entry);
    void OnConfigCenterResult(const ConfigCenterResult& result, UINT message, int kind);
    void OnRealToDemo(BoundAccountResult& result);
    void OnDemoToReal(BoundAccountResult& result);
    void OnBindAccount(const BoundAccountResult& result);
    void OnNewDemo(const NewDemoResult& result);
    void OnBindResult(const BindResult& result, bool demo);
    void OfferRealAccount(const CString& phone, const CString& uuid, int agreed);
    // A real/demo answer: the password defaults to the popup's; false (after telling the user) when
    // the query failed.
    bool TakeSwitchAnswer(BoundAccountResult& result);
    // The shared error rule: true (after telling the user) when the query failed.
    bool ReportFailure(const BoundAccountResult& result);
    void ConfirmPassword(const CString& realAccount, const CString& demoAccount, unsigned textId,
                         const CString& askedAccount, int errorNumber, BindConfirmation confirmation);
    void SendBackToLogin();
    void ShowError(const CString& text);
    void HideWaiting() { m_peers.windows.HideWaiting(); }

    RealDemoPeers m_peers;
};

// The bound-account answer allows switching without the password confirmation.
[[nodiscard]] bool IsDirectLogin(std::uint8_t match, int errorNumber);

} // namespace pxr9::trading::session
