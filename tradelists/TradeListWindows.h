#pragma once
// The trade windows the trading dialog hosts from this library: the positions panel and the order
// dialog. The other hosted windows (account, reports) are not part of the terminal yet and answer
// as absent (NoTradeWindows). UI thread only.

#include "orders/DlgOdd.h"
#include "orders/OrderEntryActions.h"
#include "tradelists/DlgIndent.h"

#include "trading/session/NoTradeWindows.h"

namespace pxr9::tradelists {

class TradeListWindows final : public pxr9::trading::session::NoTradeWindows, public pxr9::orders::IOrderEntryActions
{
public:
    TradeListWindows();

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

    // The order dialog (IOrderWindows). It counts as visible while it waits for an answer or may
    // still get the late answer of a timed-out request, so a hidden dialog's answer still reaches it.
    [[nodiscard]] bool IsOrderDialogVisible() const override;
    [[nodiscard]] bool HasOrderDialogWindow() const override { return m_order.GetSafeHwnd() != nullptr; }
    [[nodiscard]] std::optional<pxr9::trading::WaitingOrder> OrderDialogWaitingOrder() const override;
    void OnMarketOrderSuccess(const PXR9_CHICANG_INDENT* row, int result) override;
    void OnPendOrderSuccess(const PXR9_DATA_ORDER* order, int result, int modify) override;
    void SetOrderDialogCopy(const PXR9_DATA_ORDER& order) override;
    void UpdateMargin() override;
    void RefreshOrderQuote(const QuoteRecord& quote, const CString& symbolName) override;
    // The order dialog (IEmbeddedTradeWindows): in use while it waits for its answer.
    [[nodiscard]] bool IsOrderOpen() const override;
    void RaiseOrder() override;
    void OpenOrder(const pxr9::trading::session::OrderWndParam& param) override;
    void OpenOrderForPending(const PXR9_DATA_ORDER& order, int mode) override;
    void ClearOrderProducts() override;
    void RefreshNames() override;
    void ApplyTimeZone() override;
    void SetTopMost(bool on) override;

    // IOrderEntryActions
    void ModifyOrder(const PXR9_DATA_ORDER& order) override;
    // The close and stop-loss/take-profit dialogs are not hosted yet: nothing opens.
    void ClosePosition(const PXR9_CHICANG_INDENT&, bool, double) override {}
    [[nodiscard]] bool HasStopDialog() const override { return false; }
    void SetStopLevels(const PXR9_CHICANG_INDENT&) override {}

    [[nodiscard]] CDlgIndent& Panel() { return m_panel; }
    [[nodiscard]] CDlgOdd& OrderDialog() { return m_order; }

private:
    CDlgIndent m_panel;
    CDlgOdd m_order;
};

} // namespace pxr9::tradelists
