// The order dialog among the hosted trade windows: the session's order calls, the panel's modify action,
// and the order and close dialogs closed unsent as an account switch starts.

#include "tradelists/TradeListWindows.h"

namespace pxr9::tradelists {

bool TradeListWindows::IsOrderDialogVisible() const
{
    // IsRouted is consulted for a hidden dialog, so this can be true where IsOrderOpen, which asks
    // IsWaiting, is false.
    return m_order.GetSafeHwnd() != nullptr && (m_order.IsWindowVisible() || m_order.IsRouted());
}

std::optional<pxr9::trading::WaitingOrder> TradeListWindows::OrderDialogWaitingOrder() const
{
    // Asked of the dialog object itself with no window test, unlike CloseWaitingOrder, which
    // answers nullopt without a window.
    return m_order.WaitingOrder();
}

void TradeListWindows::OnMarketOrderSuccess(const PXR9_CHICANG_INDENT* row, int result)
{
    m_order.OnMarketOrderSuccess(row, result);
}

void TradeListWindows::OnPendOrderSuccess(const PXR9_DATA_ORDER* order, int result, int modify)
{
    m_order.OnPendOrderSuccess(order, result, modify);
}

void TradeListWindows::SetOrderDialogCopy(const PXR9_DATA_ORDER& order)
{
    m_order.SetServerCopy(order);
}

void TradeListWindows::UpdateMargin()
{
    if (m_order.GetSafeHwnd() != nullptr)
        m_order.UpdateMargin();
}

bool TradeListWindows::ShowsProduct(const std::string& productName, int codeId) const
{
    // Visibility plays no part: a hidden dialog that holds the product counts. Only the order
    // dialog also compares codeId; the other two match by name alone.
    return (m_order.GetSafeHwnd() != nullptr && m_order.ShowsProduct(productName, codeId)) ||
           (HasClose() && m_close.ShowsProduct(productName)) || (HasStopDialog() && m_stop.ShowsProduct(productName));
}

void TradeListWindows::RefreshOrderQuote(const QuoteRecord& quote, const CString&)
{
    if (m_order.GetSafeHwnd() != nullptr)
        m_order.RefreshQuote(quote);
}

bool TradeListWindows::IsOrderOpen() const
{
    return m_order.GetSafeHwnd() != nullptr && m_order.IsWaiting();
}

void TradeListWindows::RaiseOrder()
{
    if (m_order.GetSafeHwnd() == nullptr)
        return;
    m_order.ShowWindow(SW_SHOW);
    m_order.BringWindowToTop();
}

void TradeListWindows::OpenOrder(const pxr9::trading::session::OrderWndParam& param)
{
    // A result of 0 ends the call before the dialog is raised or its focus timer started.
    if (m_order.SetSymbol(&param) == 0)
        return;
    m_order.BringWindowToTop();
    m_order.StartFocusTimer();
}

void TradeListWindows::OpenOrderForPending(const PXR9_DATA_ORDER& order, int mode)
{
    // A dialog still waiting for an answer is not loaded with another order, since that would
    // replace what the running request shows. The call is dropped without notice.
    if (m_order.GetSafeHwnd() == nullptr || m_order.IsWaiting())
        return;
    m_order.SetOrder(&order, mode);
    m_order.BringWindowToTop();
    m_order.StartFocusTimer();
}

void TradeListWindows::ModifyOrder(const PXR9_DATA_ORDER& order)
{
    OpenOrderForPending(order, -1);
}

void TradeListWindows::ClearOrderProducts()
{
    m_order.ClearProducts();
}

void TradeListWindows::CloseUnsentOrders()
{
    // Both dialogs are asked, and each decides for itself whether it is unsent. The
    // stop-loss/take-profit dialog is not part of this.
    m_order.CloseIfUnsent();
    m_close.CloseIfUnsent();
}

} // namespace pxr9::tradelists
