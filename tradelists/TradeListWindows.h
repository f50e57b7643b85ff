#pragma once
// The trade windows the trading dialog hosts, from this library and from order entry: the
// positions panel, the order dialog, the close-position dialog, the stop-loss/take-profit dialog,
// the flash-order popup, the waiting window, the trade settings window, the account pane and the
// swap report, with the trade message centre. The session drives them through IPositionsPanel,
// IOrderWindows, ITradeMessageSink and IEmbeddedTradeWindows, and a product's contract terms show
// in the quote board's specification window. The object is also the order-entry actions the
// panel calls on a row and the bank-binding prompt of the order windows. UI thread only.

#include "tradelists/DlgAccount.h"
#include "tradelists/DlgIndent.h"
#include "tradelists/DlgIntrest.h"
#include "tradelists/TradeMsgCenterSink.h"

#include "orders/BindBankPrompt.h"
#include "orders/DlgFlashTradeShow.h"
#include "orders/DlgOdd.h"
#include "orders/DlgPingCang.h"
#include "orders/DlgSettingStopLoseWin.h"
#include "orders/DlgTradeSetting.h"
#include "orders/DlgWaiting.h"
#include "orders/OrderEntryActions.h"
#include "orders/TradeDialogSession.h"
#include "trading/OrderWindows.h"
#include "trading/PositionsPanel.h"
#include "trading/TradeMessageSink.h"
#include "trading/session/EmbeddedTradeWindows.h"

#include <memory>

namespace pxr9::tradelists {

class TradeListWindows final : public pxr9::trading::IOrderWindows,
                               public pxr9::trading::IPositionsPanel,
                               public pxr9::trading::ITradeMessageSink,
                               public pxr9::trading::session::IEmbeddedTradeWindows,
                               public pxr9::orders::IOrderEntryActions,
                               public pxr9::orders::IBindBankPrompt
{
public:
    // The dialogs reach the module's trading dialog, or the given session (tests).
    TradeListWindows();
    explicit TradeListWindows(std::unique_ptr<pxr9::orders::ITradeDialogSession> session);

    void CreateAll(HWND host) override;
    void DestroyAll() override;
    [[nodiscard]] HWND PanelWindow() const override { return m_panel.GetSafeHwnd(); }
    [[nodiscard]] bool IsPanelVisible() const override;
    void ShowPanelCentred() override;
    void CentrePanel() override;
    void ShowPanel() override;
    void BringPanelToTop() override;
    void RestorePanelFloatSize() override;
    void CloseAll() override;
    // After an account switch: every window shows the new account's state.
    void RefreshAll() override;
    // The contract terms table of a product, shown modally in its own window.
    void ShowContractTerms(const std::string& table) override;
    void ApplyLanguage() override;
    void ApplySkin() override;
    void ApplyTimeZone() override;
    void SetTopMost(bool on) override;
    void RefreshNames() override;
    void ApplyTradeSettings() override;
    void ClearPanel() override;
    void CloseUnsentOrders() override;
    void SelectPanelTab(pxr9::trading::session::PanelTab tab) override;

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

    // Close and stop-loss/take-profit windows of the session.
    [[nodiscard]] bool IsStopOpen() const override;
    [[nodiscard]] bool IsCloseOpen() const override;
    void RaiseStop() override;
    void RaiseClose() override;
    void OpenStopForPosition(const PXR9_CHICANG_INDENT& row, int mode) override;
    void OpenCloseForPosition(const PXR9_CHICANG_INDENT& row) override;

    // IOrderWindows: any of the order windows that exist.
    [[nodiscard]] bool ShowsProduct(const std::string& productName, int codeId) const override;
    // IOrderWindows: the close dialog. A dialog that waits for an answer (or shows its time-out)
    // counts as visible, so the answer reaches it even when the trader hid it.
    [[nodiscard]] bool IsCloseDialogVisible() const override;
    [[nodiscard]] std::optional<pxr9::trading::WaitingOrder> CloseWaitingOrder() const override;
    [[nodiscard]] std::optional<_st_Data2_Pos> CloseDialogPosition() const override;
    void SetCloseDialogPosition(const _st_Data2_Pos& position) override;
    void SetCloseDialogCopy(const PXR9_DATA_ORDER& order) override;
    void ShowCloseDeal(const PXR9_DATA_DEAL& deal) override;
    void OnCloseSuccess(const _st_Data2_Pos* position, int result) override;
    void RefreshClosePositions(const QuoteRecord& quote, const CString& symbolName) override;
    // The stop-loss/take-profit dialog, likewise.
    [[nodiscard]] bool IsStopDialogVisible() const override;
    [[nodiscard]] CString StopDialogPositionText() const override;
    void HideStopDialog() override;
    void OnSetSuccess(const _st_Data2_Pos* position, int result) override;
    void RefreshStopQuote(const QuoteRecord& quote, const CString& symbolName) override;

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

    // IOrderEntryActions
    void ClosePosition(const PXR9_CHICANG_INDENT& row, bool autoSubmit, double price) override;
    [[nodiscard]] bool HasStopDialog() const override { return m_stop.GetSafeHwnd() != nullptr; }
    void SetStopLevels(const PXR9_CHICANG_INDENT& row) override;
    void ModifyOrder(const PXR9_DATA_ORDER& order) override;

    // The flash-order popup.
    int SubmitFlashOrder(const PXR9_DATA_ORDER& order) override;
    [[nodiscard]] std::optional<pxr9::trading::WaitingOrder> FlashWaitingOrder() const override;
    void ShowDealResult(const PXR9_CHICANG_INDENT* row, int result) override;
    void SetFlashCopy(const PXR9_DATA_ORDER& order) override;
    // The waiting window.
    void ShowWaiting() override;
    void HideWaiting() override;
    // The trade settings window.
    void ResetAccountWindows() override;
    // Shows the trade settings window (the main frame's trade-settings command).
    void ShowTradeSettings();

    // ITradeMessageSink: the trade message centre's event entries.
    void AddResponseMsg(int result, int requestKind) override;
    void AddDealMsg(const PXR9_DATA_DEAL& deal) override;
    void AddPendingOrderMsg(const PXR9_DATA_ORDER& order) override;
    void AddOrderModifyMsg(const PXR9_DATA_ORDER& order, const PXR9_DATA_ORDER* old) override;
    void AddOrderStatusMsg(const PXR9_DATA_ORDER& order, int status, bool elsewhere) override;
    void AddPositionStopsMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position,
                             bool byThisTerminal) override;
    void AddPositionStopsClearedMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position) override;

    // The account pane.
    void UpdateAccount() override;
    void ShowAccount() override;
    [[nodiscard]] CDlgAccount& Account() { return m_account; }

    // The swap report.
    [[nodiscard]] bool IsInterestVisible() const override;
    void ShowInterestCentred() override;
    [[nodiscard]] CDlgIntrest& Interest() { return m_interest; }

    // IBindBankPrompt: the bank-binding prompt.
    int ShowBindBankPrompt(CWnd* owner, int status, const CString& message,
                           std::function<void()> openCustomerCentre) override;

    [[nodiscard]] CDlgIndent& Panel() { return m_panel; }
    [[nodiscard]] CDlgOdd& OrderDialog() { return m_order; }
    [[nodiscard]] CDlgPingCang& CloseDialog() { return m_close; }
    [[nodiscard]] CDlgSettingStopLoseWin& StopDialog() { return m_stop; }
    [[nodiscard]] CDlgFlashTradeShow& FlashPopup() { return m_flash; }
    [[nodiscard]] CDlgWaiting& Waiting() { return m_waiting; }
    [[nodiscard]] CDlgTradeSetting& TradeSetting() { return m_tradeSetting; }

private:
    [[nodiscard]] bool HasPanel() const { return m_panel.GetSafeHwnd() != nullptr; }
    [[nodiscard]] bool HasClose() const { return m_close.GetSafeHwnd() != nullptr; }

    std::unique_ptr<pxr9::orders::ITradeDialogSession> m_session;
    CDlgIndent m_panel;
    CDlgPingCang m_close{*m_session};
    CDlgSettingStopLoseWin m_stop{*m_session};
    CDlgOdd m_order{*m_session};
    CDlgFlashTradeShow m_flash;
    CDlgWaiting m_waiting;
    CDlgTradeSetting m_tradeSetting;
    CDlgAccount m_account;
    CDlgIntrest m_interest;
    TradeMsgCenterSink m_messages;
};

} // namespace pxr9::tradelists
