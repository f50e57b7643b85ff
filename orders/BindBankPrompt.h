#pragma once
// What the order-entry windows ask of the trade windows when the open-API client reports that the
// client's withdrawal bank card is not bound or not approved (statuses 3, 4, 5, 7, 9): the
// bank-binding prompt, run modally over the owner. The trade windows object
// (tradelists/TradeListWindows) implements it. UI thread.

#include "platform/core/CString.h"

#include <functional>

class CWnd;

namespace pxr9::orders {

class IBindBankPrompt
{
public:
    // Runs the prompt for the open-API status and its status message; `openCustomerCentre` opens
    // the customer centre's page when the user chooses to bind or upload. The close code (1).
    virtual int ShowBindBankPrompt(CWnd* owner, int status, const CString& message,
                                   std::function<void()> openCustomerCentre) = 0;

protected:
    ~IBindBankPrompt() = default;
};

} // namespace pxr9::orders
