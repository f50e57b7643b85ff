#pragma once
// The hosted trade windows before the order-entry and trade-list modules plug theirs in: no
// window exists, so every query answers "not visible" or empty and every call does nothing.

#include "trading/OrderWindows.h"
#include "trading/PositionsPanel.h"
#include "trading/TradeLines.h"
#include "trading/TradeMessageSink.h"
#include "trading/session/EmbeddedTradeWindows.h"

namespace pxr9::trading::session {

class NoTradeWindows : public IOrderWindows,
                             public IPositionsPanel,
                             public ITradeMessageSink,
                             public ITradeLines,
                             public IEmbeddedTradeWindows
{
public:
    // IOrderWindows
    [[nodiscard]] bool IsOrderDialogVisible() const override { return false; }
    [[nodiscard]] bool HasOrderDialogWindow() const override { return false; }
    [[nodiscard]] std::optional<WaitingOrder> OrderDialogWaitingOrder() const override { return std::nullopt; }
    void OnMarketOrderSuccess(const PXR9_CHICANG_INDENT*, int) override {}
    void OnPendOrderSuccess(const PXR9_DATA_ORDER*, int, int) override {}
    void UpdateMargin() override {}
    void RefreshOrderQuote(const QuoteRecord&, const CString&) override {}
    [[nodiscard]] std::optional<WaitingOrder> FlashWaitingOrder() const override { return std::nullopt; }
    void ShowDealResult(const PXR9_CHICANG_INDENT*, int) override {}
    [[nodiscard]] bool IsCloseDialogVisible() const override { return false; }
    [[nodiscard]] std::optional<WaitingOrder> CloseWaitingOrder() const override { return std::nullopt; }
    [[nodiscard]] std::optional<_st_Data2_Pos> CloseDialogPosition() const override { return std::nullopt; }
    void SetCloseDialogPosition(const _st_Data2_Pos&) override {}
    void ShowCloseDeal(const PXR9_DATA_DEAL&) override {}
    void OnCloseSuccess(const _st_Data2_Pos*, int) override {}
    void RefreshClosePositions(const QuoteRecord&, const CString&) override {}
    [[nodiscard]] bool IsStopDialogVisible() const override { return false; }
    [[nodiscard]] CString StopDialogPositionText() const override { return {}; }
    void HideStopDialog() override {}
    void OnSetSuccess(const _st_Data2_Pos*, int) override {}
    void RefreshStopQuote(const QuoteRecord&, const CString&) override {}
    void UpdateAccount() override {}

    // IPositionsPanel
    [[nodiscard]] bool HasPanelWindow() const override { return false; }
    void InsertChiCangList(const PXR9_CHICANG_INDENT&) override {}
    void UpdateChiCangList(const PXR9_CHICANG_INDENT&) override {}
    bool RemoveChiCangList(const CString&) override { return false; }
    void RefreshChiCangList(const QuoteRecord&, int, const CString&) override {}
    void InsertOrderList(const PXR9_DATA_ORDER&) override {}
    void UpdateOrderList(const std::string&, int) override {}
    void RemoveOrderList(const PXR9_DATA_ORDER&) override {}
    void UpdateAccountInfo() override {}
    void RefreshAllProductNames() override {}
    void AddTodayDealRow(const PXR9_DATA_DEAL&) override {}
    void AddTodayWinRow(const PXR9_DATA_DEAL&) override {}
    void ClearSettlementGrids() override {}
    void RefreshLayout() override {}
    [[nodiscard]] CString GetFirstRowCell(PanelGrid, int) const override { return {}; }

    // ITradeMessageSink
    void AddResponseMsg(int, int) override {}
    void AddDealMsg(const PXR9_DATA_DEAL&) override {}
    void AddStopChangeMsg(const PXR9_CHICANG_INDENT&, const _st_Data2_Pos&, int) override {}
    void AddStopRemovedMsg(const PXR9_CHICANG_INDENT&, const _st_Data2_Pos&) override {}

    // ITradeLines
    void UpdateTradeLines(int, std::uint32_t, int, int) override {}
    void ReloadAllTradeLines() override {}

    // IEmbeddedTradeWindows
    void CloseAll() override {}
    void ClearPanel() override {}
    void ClearTradeMessages() override {}
    [[nodiscard]] HWND PanelWindow() const override { return nullptr; }
    [[nodiscard]] bool IsPanelVisible() const override { return false; }
    [[nodiscard]] bool IsInterestVisible() const override { return false; }
    void ShowPanelCentred() override {}
    void ShowInterestCentred() override {}
    void ShowTradeStrip() override {}
    void ShowAccount() override {}
    void HideWaiting() override {}
    void ShowWaiting() override {}
    [[nodiscard]] bool IsOrderOpen() const override { return false; }
    [[nodiscard]] bool IsStopOpen() const override { return false; }
    [[nodiscard]] bool IsCloseOpen() const override { return false; }
    void RaiseOrder() override {}
    void RaiseStop() override {}
    void RaiseClose() override {}
    void OpenOrder(const OrderWndParam&) override {}
    int SubmitFlashOrder(const PXR9_DATA_ORDER&) override { return 0; }
    void ApplyLanguage() override {}
    void ApplySkin() override {}
    void RefreshAll() override {}
    void ApplyTradeSettings() override {}
    void ClearOrderProducts() override {}
    void RefreshNames() override {}
    void ApplyTimeZone() override {}
    void SelectPanelTab(PanelTab) override {}
    void CentrePanel() override {}
    void ShowPanel() override {}
    void BringPanelToTop() override {}
    void RestorePanelFloatSize() override {}
    void SetTopMost(bool) override {}
    void SetStripMode(int) override {}
    void SetServerTime(std::int64_t) override {}
    void OpenOrderForPending(const PXR9_DATA_ORDER&, int) override {}
    void OpenStopForPosition(const PXR9_CHICANG_INDENT&, int) override {}
    void OpenCloseForPosition(const PXR9_CHICANG_INDENT&) override {}
};

} // namespace pxr9::trading::session
