#include "tradelists/TradeListWindows.h"

namespace pxr9::tradelists {

TradeListWindows::TradeListWindows()
{
    orders::OrderDialogSession session = orders::OrderDialogSession::FromTradeModule();
    session.showPanelTab = [this](trading::session::PanelTab tab) { SelectPanelTab(tab); };
    m_order.SetSession(std::move(session));
}

void TradeListWindows::CreateAll(HWND host)
{
    if (m_panel.GetSafeHwnd() == nullptr)
        m_panel.CreatePanel(CWnd::FromHandle(host));
    if (m_order.GetSafeHwnd() == nullptr)
        m_order.CreateHidden(CWnd::FromHandle(host));
}

void TradeListWindows::DestroyAll()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.DestroyWindow();
    if (m_order.GetSafeHwnd() != nullptr)
        m_order.DestroyWindow();
}

bool TradeListWindows::IsPanelVisible() const
{
    return m_panel.GetSafeHwnd() != nullptr && m_panel.IsWindowVisible();
}

void TradeListWindows::ShowPanelCentred()
{
    CentrePanel();
    ShowPanel();
    BringPanelToTop();
}

void TradeListWindows::CentrePanel()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.CenterWindow();
}

void TradeListWindows::ShowPanel()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.ShowWindow(SW_SHOW);
}

void TradeListWindows::BringPanelToTop()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.BringWindowToTop();
}

void TradeListWindows::RestorePanelFloatSize()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.RestoreFloatSize();
}

void TradeListWindows::ApplyLanguage()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.TitleStrip().Invalidate(TRUE);
    m_order.UpdateCaption();
}

void TradeListWindows::ApplySkin()
{
    m_order.ApplyTheme();
    if (m_panel.GetSafeHwnd() == nullptr)
        return;
    m_panel.TitleStrip().ApplySkin();
    m_panel.Invalidate(TRUE);
}

// --- The order dialog ---------------------------------------------------------------------------

bool TradeListWindows::IsOrderDialogVisible() const
{
    return m_order.GetSafeHwnd() != nullptr && (m_order.IsWindowVisible() || m_order.IsRouted());
}

std::optional<pxr9::trading::WaitingOrder> TradeListWindows::OrderDialogWaitingOrder() const
{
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
    if (m_order.SetSymbol(&param) == 0)
        return;
    m_order.BringWindowToTop();
    m_order.StartFocusTimer();
}

void TradeListWindows::OpenOrderForPending(const PXR9_DATA_ORDER& order, int mode)
{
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

void TradeListWindows::RefreshNames()
{
    m_order.UpdateCaption();
}

void TradeListWindows::ApplyTimeZone()
{
    if (m_order.GetSafeHwnd() != nullptr)
        m_order.Invalidate(FALSE);
}

void TradeListWindows::SetTopMost(bool on)
{
    if (m_order.GetSafeHwnd() != nullptr)
        m_order.SetWindowPos(on ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace pxr9::tradelists
