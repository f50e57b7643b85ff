#pragma once
// The order-entry windows' part in the bank-binding check. The open-API client posts its result
// (WM_OPENAPI_RESULT) to the window that started a check; the window keeps it in the client. When
// an order window is shown while a result is there, it asks itself (WM_OPENAPI_CHECK_BIND) whether
// the reminder is due (statuses 3, 4, 5, 7, 9): then it becomes the client's window, starts a new
// check and runs the bank-binding prompt modally; a binding still pending afterwards (3, 4, 5)
// closes the order window. UI thread.

#include "orders/BindBankPrompt.h"
#include "platform/core/WinTypes.h"

#include <functional>

class CWnd;

namespace pxr9::orders {

// The prompt the order windows run (the program hands in the trade windows' prompt and the
// customer centre's page; without it no prompt shows).
void SetBindBankPrompt(IBindBankPrompt* prompt, std::function<void()> openCustomerCentre);

class BindBankCheck final
{
public:
    // `closeWindow` closes the order window as its cancel does.
    BindBankCheck(CWnd& window, std::function<void()> closeWindow)
        : m_window(window), m_closeWindow(std::move(closeWindow))
    {
    }

    // WM_OPENAPI_RESULT addressed to the window: the client keeps the status.
    void OnResult(int status);
    // The window was shown: it asks itself for the check once a result has arrived.
    void OnShown();
    // WM_OPENAPI_CHECK_BIND addressed to the window.
    void OnCheckBind();

private:
    CWnd& m_window;
    std::function<void()> m_closeWindow;
};

} // namespace pxr9::orders
