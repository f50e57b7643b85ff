#pragma once
// What the trading session asks of the login window and the login logic that host it: restarting
// the trade login (after the backup server list was taken), the domain service's rewriting of
// trade hosts, and the phone login. The login window (CDlgLogin) is the implementation. UI thread.

#include "platform/core/CString.h"

namespace pxr9::trading::session {

class ILoginWindowLink
{
public:
    // The login window starts the trade side again (its state 0).
    virtual void StartTradeLogin() = 0;
    // The trade side reached no server of its list and no backup list is offered: the login window
    // may ask the broker for the account's server lists, whose test restarts the trade login.
    virtual void TradeServersUnreachable() = 0;
    // The trade host with the domain service's rewriting applied.
    [[nodiscard]] virtual CString RewriteTradeHost(const CString& host) const = 0;
    [[nodiscard]] virtual bool IsPhoneLogin() const = 0;
    [[nodiscard]] virtual CString GetPhoneNumber() const = 0;
    // The company id of the trade login (kept by the login logic).
    virtual void SetTradeCompanyId(int companyId) = 0;

protected:
    ~ILoginWindowLink() = default;
};

} // namespace pxr9::trading::session
