/*
 * Answers the calls of the trade dispatch while there is nothing to show, so that callers such as
 * PositionProcessor need no separate path for missing windows. One class stands behind the order
 * windows, the positions panel, the message sink and the chart's trade lines. It has no fields, so
 * calls may come in any order and leave nothing behind.
 */
#pragma once
// The trade windows before the order-entry and trade-list modules exist: no window is there, so every
// query answers "not visible" or empty and every call does nothing.

#include "trading/OrderWindows.h"
#include "trading/PositionsPanel.h"
#include "trading/TradeLines.h"
#include "trading/TradeMessageSink.h"

namespace pxr9::trading {

// IOrderWindows has a protected, non-virtual destructor, so an object cannot be deleted through
// that interface; its owner must hold it by another type.
class NoTradeWindows : public IOrderWindows, public IPositionsPanel, public ITradeMessageSink, public ITradeLines
{
public:
    // IOrderWindows
    [[nodiscard]] bool IsOrderDialogVisible() const override { return false; }
    // False keeps PositionProcessor::AfterPositionChange from asking for a new margin.
    [[nodiscard]] bool HasOrderDialogWindow() const override { return false; }
    // An empty optional differs from a WaitingOrder of zeros: callers stop at the empty value and
    // never compare its position id with a real one.
    [[nodiscard]] std::optional<WaitingOrder> OrderDialogWaitingOrder() const override { return std::nullopt; }
    void OnMarketOrderSuccess(const PXR9_CHICANG_INDENT*, int) override {}
    void OnPendOrderSuccess(const PXR9_DATA_ORDER*, int, int) override {}
    void SetOrderDialogCopy(const PXR9_DATA_ORDER&) override {}
    void UpdateMargin() override {}
    void RefreshOrderQuote(const QuoteRecord&, const CString&) override {}
    [[nodiscard]] std::optional<WaitingOrder> FlashWaitingOrder() const override { return std::nullopt; }
    void ShowDealResult(const PXR9_CHICANG_INDENT*, int) override {}
    void SetFlashCopy(const PXR9_DATA_ORDER&) override {}
    [[nodiscard]] bool IsCloseDialogVisible() const override { return false; }
    [[nodiscard]] std::optional<WaitingOrder> CloseWaitingOrder() const override { return std::nullopt; }
    // RefreshPositionRow asks for this before it tests whether the dialog is visible, so it must
    // be answerable without a window.
    [[nodiscard]] std::optional<_st_Data2_Pos> CloseDialogPosition() const override { return std::nullopt; }
    void SetCloseDialogPosition(const _st_Data2_Pos&) override {}
    void SetCloseDialogCopy(const PXR9_DATA_ORDER&) override {}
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
    // The row is not remembered here; PositionBook keeps it. FillPositionsOnce sets its flag
    // whether or not a panel took the rows, so calling it again does not insert them anew.
    void InsertChiCangList(const PXR9_CHICANG_INDENT&) override {}
    void UpdateChiCangList(const PXR9_CHICANG_INDENT&) override {}
    bool RemoveChiCangList(const CString&) override { return false; }
    void RefreshChiCangList(const QuoteRecord&, int, const CString&) override {}
    void InsertOrderList(const PXR9_DATA_ORDER&) override {}
    void UpdateOrderList(const std::string&, int) override {}
    void RemoveOrderList(const PXR9_DATA_ORDER&) override {}
    void UpdateOrderRow(const PXR9_DATA_ORDER&) override {}
    void UpdateAccountInfo() override {}
    void RefreshAllProductNames() override {}
    void AddTodayDealRow(const PXR9_DATA_DEAL&) override {}
    void AddTodayWinRow(const PXR9_DATA_DEAL&) override {}
    void ClearSettlementGrids() override {}
    void RefreshLayout() override {}
    [[nodiscard]] CString GetFirstRowCell(PanelGrid, int) const override { return {}; }
    void InsertRealInfo(const TradeMsgInfo&) override {}

    // ITradeMessageSink
    void AddResponseMsg(int, int) override {}
    // Messages handed to this sink are dropped, not queued for a later one.
    void AddDealMsg(const PXR9_DATA_DEAL&) override {}
    void AddPendingOrderMsg(const PXR9_DATA_ORDER&) override {}
    void AddOrderModifyMsg(const PXR9_DATA_ORDER&, const PXR9_DATA_ORDER*) override {}
    void AddOrderStatusMsg(const PXR9_DATA_ORDER&, int, bool) override {}
    void AddPositionStopsMsg(const PXR9_CHICANG_INDENT&, const _st_Data2_Pos&, bool) override {}
    void AddPositionStopsClearedMsg(const PXR9_CHICANG_INDENT&, const _st_Data2_Pos&) override {}

    // ITradeLines
    void UpdateTradeLines(int, std::uint32_t, int, int) override {}
    // AfterPositionChange calls this without first asking whether there is anything to draw on.
    void ReloadAllTradeLines() override {}
};

} // namespace pxr9::trading
