// The positions panel among the hosted trade windows: the session's panel calls; a panel without a
// window ignores every call.

#include "tradelists/TradeListWindows.h"

namespace pxr9::tradelists {

bool TradeListWindows::IsPanelVisible() const
{
    return m_panel.GetSafeHwnd() != nullptr && m_panel.IsWindowVisible();
}

void TradeListWindows::ShowPanelCentred()
{
    // Centring comes before showing, so the panel does not jump on screen, and raising comes last.
    // Each step tests the window itself, so no test is needed here.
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
    if (m_panel.GetSafeHwnd() == nullptr)
        return;
    // Lists are scrolled while the panel may still be hidden, so it opens at their first rows.
    m_panel.ScrollListsToTop();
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

void TradeListWindows::ClearPanel()
{
    // Reaches the panel object even without a window; the other calls here stop at the handle
    // test.
    m_panel.ClearAll();
}

void TradeListWindows::SelectPanelTab(pxr9::trading::session::PanelTab tab)
{
    using pxr9::trading::session::PanelTab;
    if (!HasPanel())
        return;
    // There is no default case, so a value outside the three listed leaves the current tab
    // selected.
    switch (tab) {
    case PanelTab::Positions:
        m_panel.SelectTab(CDlgIndent::kPositionsTab);
        break;
    case PanelTab::PendingOrders:
        m_panel.SelectTab(CDlgIndent::kOrdersTab);
        break;
    // Deals map to the tab that the panel calls results.
    case PanelTab::Deals:
        m_panel.SelectTab(CDlgIndent::kResultsTab);
        break;
    }
}

void TradeListWindows::InsertChiCangList(const PXR9_CHICANG_INDENT& row)
{
    if (HasPanel())
        m_panel.InsertChiCangList(row);
}

void TradeListWindows::UpdateChiCangList(const PXR9_CHICANG_INDENT& row)
{
    if (HasPanel())
        m_panel.UpdateChiCangList(row);
}

bool TradeListWindows::RemoveChiCangList(const CString& positionIdText)
{
    // False covers two cases: there is no panel window, or the panel itself returned false for
    // this id.
    return HasPanel() && m_panel.RemoveChiCangList(positionIdText);
}

void TradeListWindows::RefreshChiCangList(const QuoteRecord& quote, int codeId, const CString& symbolName)
{
    if (HasPanel())
        m_panel.RefreshChiCangList(quote, codeId, symbolName);
}

void TradeListWindows::InsertOrderList(const PXR9_DATA_ORDER& order)
{
    if (HasPanel())
        m_panel.InsertOrderList(order);
}

// The flag is ignored, and despite the name no single order row is passed: the panel refreshes
// whatever it shows for the product. UpdateOrderRow is the call for one order.
void TradeListWindows::UpdateOrderList(const std::string& productName, int)
{
    if (HasPanel())
        m_panel.RefreshProduct(productName);
}

void TradeListWindows::RemoveOrderList(const PXR9_DATA_ORDER& order)
{
    if (HasPanel())
        m_panel.RemoveOrderList(order);
}

void TradeListWindows::UpdateOrderRow(const PXR9_DATA_ORDER& order)
{
    // Names cross here: the panel's UpdateOrderList takes one order, while this class's method of
    // that name takes a product.
    if (HasPanel())
        m_panel.UpdateOrderList(order);
}

void TradeListWindows::UpdateAccountInfo()
{
    if (HasPanel())
        m_panel.UpdateAccountInfo();
}

void TradeListWindows::RefreshAllProductNames()
{
    if (HasPanel())
        m_panel.RefreshAllProductNames();
}

void TradeListWindows::AddTodayDealRow(const PXR9_DATA_DEAL& deal)
{
    // AddTodayDealRow and AddTodayWinRow take the same record type but fill different lists, so a
    // deal meant for both needs both calls.
    if (HasPanel())
        m_panel.InsertTodayDealList(deal);
}

void TradeListWindows::AddTodayWinRow(const PXR9_DATA_DEAL& deal)
{
    if (HasPanel())
        m_panel.InsertTodayWinList(deal);
}

void TradeListWindows::ClearSettlementGrids()
{
    if (HasPanel())
        m_panel.ClearSettlementGrids();
}

void TradeListWindows::RefreshLayout()
{
    if (HasPanel())
        m_panel.RefreshLayout();
}

CString TradeListWindows::GetFirstRowCell(pxr9::trading::PanelGrid grid, int column) const
{
    // Without a window the answer is an empty text, the same as for a cell that holds none.
    return HasPanel() ? m_panel.GetFirstRowCell(grid, column) : CString();
}

void TradeListWindows::InsertRealInfo(const TradeMsgInfo& message)
{
    // Adds to the panel only. Storing a message in the centre is the work of
    // TradeMsgCenterSink::Publish.
    if (HasPanel())
        m_panel.InsertRealInfo(message);
}

} // namespace pxr9::tradelists
