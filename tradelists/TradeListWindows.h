#pragma once
// The trade windows the trading dialog hosts from this library: the positions panel, driven by the
// session through IPositionsPanel and the panel parts of IEmbeddedTradeWindows. The other hosted
// windows (order entry, account, reports) answer as absent (NoTradeWindows) until their modules
// plug in. UI thread only.

#include "tradelists/DlgIndent.h"

#include "orders/OrderEntryActions.h"
#include "trading/session/NoTradeWindows.h"

namespace pxr9::tradelists {

class TradeListWindows final : public pxr9::trading::session::NoTradeWindows, public pxr9::orders::IOrderEntryActions
{
public:
    void CreateAll(HWND host) override;
    void DestroyAll() override;
    [[nodiscard]] HWND PanelWindow() const override { return m_panel.GetSafeHwnd(); }
    [[nodiscard]] bool IsPanelVisible() const override;
    void ShowPanelCentred() override;
    void CentrePanel() override;
    void ShowPanel() override;
    void BringPanelToTop() override;
    void RestorePanelFloatSize() override;
    void ApplyLanguage() override;
    void ApplySkin() override;
    void ClearPanel() override;
    void SelectPanelTab(pxr9::trading::session::PanelTab tab) override;
    void ApplyTradeSettings() override;
    void RefreshNames() override;
    void ApplyTimeZone() override;

    // IPositionsPanel
    [[nodiscard]] bool HasPanelWindow() const override { return m_panel.GetSafeHwnd() != nullptr; }
    void InsertChiCangList(const PXR9_CHICANG_INDENT& row) override;
    void UpdateChiCangList(const PXR9_CHICANG_INDENT& row) override;
    bool RemoveChiCangList(const CString& positionIdText) override;
    void RefreshChiCangList(const QuoteRecord& quote, int codeId, const CString& symbolName) override;
    void InsertOrderList(const PXR9_DATA_ORDER& order) override;
    void UpdateOrderList(const std::string& productName, int flag) override;
    void RemoveOrderList(const PXR9_DATA_ORDER& order) override;
    void UpdateOrderRow(const PXR9_DATA_ORDER& order) override;
    void UpdateAccountInfo() override;
    void RefreshAllProductNames() override;
    void AddTodayDealRow(const PXR9_DATA_DEAL& deal) override;
    void AddTodayWinRow(const PXR9_DATA_DEAL& deal) override;
    void ClearSettlementGrids() override;
    void RefreshLayout() override;
    [[nodiscard]] CString GetFirstRowCell(pxr9::trading::PanelGrid grid, int column) const override;
    void InsertRealInfo(const TradeMsgInfo& message) override;

    // IOrderEntryActions: the panel's row actions open the order-entry dialogs through these.
    // FIXME: the order-entry windows fill these in as they join this object; until then nothing opens.
    void ClosePosition(const PXR9_CHICANG_INDENT&, bool, double) override {}
    [[nodiscard]] bool HasStopDialog() const override { return false; }
    void SetStopLevels(const PXR9_CHICANG_INDENT&) override {}
    void ModifyOrder(const PXR9_DATA_ORDER&) override {}

    [[nodiscard]] CDlgIndent& Panel() { return m_panel; }

private:
    [[nodiscard]] bool HasPanel() const { return m_panel.GetSafeHwnd() != nullptr; }

    CDlgIndent m_panel;
};

} // namespace pxr9::tradelists
