#pragma once
// Quiet neighbours for tests whose trading session needs the program's windows but checks none of
// them: no window is there, so every query answers "not visible" or empty and every call does
// nothing. A test's own recorder derives from one and overrides what it watches.

#include "trading/OrderWindows.h"
#include "trading/PositionsPanel.h"
#include "trading/TradeLines.h"
#include "trading/TradeMessageSink.h"
#include "trading/session/EmbeddedTradeWindows.h"
#include "trading/session/LoginWindowLink.h"
#include "trading/session/SessionNeighbours.h"

namespace pxr9::trading::testing {

class QuietTradeWindows : public IOrderWindows,
                          public IPositionsPanel,
                          public ITradeMessageSink,
                          public ITradeLines,
                          public session::IEmbeddedTradeWindows
{
public:
    // IOrderWindows
    [[nodiscard]] bool IsOrderDialogVisible() const override { return false; }
    [[nodiscard]] bool HasOrderDialogWindow() const override { return false; }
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
    void AddDealMsg(const PXR9_DATA_DEAL&) override {}
    void AddPendingOrderMsg(const PXR9_DATA_ORDER&) override {}
    void AddOrderModifyMsg(const PXR9_DATA_ORDER&, const PXR9_DATA_ORDER*) override {}
    void AddOrderStatusMsg(const PXR9_DATA_ORDER&, int, bool) override {}
    void AddPositionStopsMsg(const PXR9_CHICANG_INDENT&, const _st_Data2_Pos&, bool) override {}
    void AddPositionStopsClearedMsg(const PXR9_CHICANG_INDENT&, const _st_Data2_Pos&) override {}

    // ITradeLines
    void UpdateTradeLines(int, std::uint32_t, int, int) override {}
    void ReloadAllTradeLines() override {}

    // IEmbeddedTradeWindows
    void CreateAll(HWND) override {}
    void DestroyAll() override {}
    void ResetAccountWindows() override {}
    void ShowContractTerms(const std::string&) override {}
    void CloseAll() override {}
    void ClearPanel() override {}
    void CloseUnsentOrders() override {}
    [[nodiscard]] HWND PanelWindow() const override { return nullptr; }
    [[nodiscard]] bool IsPanelVisible() const override { return false; }
    [[nodiscard]] bool IsInterestVisible() const override { return false; }
    void ShowPanelCentred() override {}
    void ShowInterestCentred() override {}
    void ShowAccount() override {}
    void HideWaiting() override {}
    void ShowWaiting() override {}
    [[nodiscard]] bool IsOrderOpen() const override { return false; }
    [[nodiscard]] bool IsStopOpen() const override { return false; }
    [[nodiscard]] bool IsCloseOpen() const override { return false; }
    void RaiseOrder() override {}
    void RaiseStop() override {}
    void RaiseClose() override {}
    void OpenOrder(const session::OrderWndParam&) override {}
    int SubmitFlashOrder(const PXR9_DATA_ORDER&) override { return 0; }
    void ApplyLanguage() override {}
    void ApplySkin() override {}
    void RefreshAll() override {}
    void ApplyTradeSettings() override {}
    void ClearOrderProducts() override {}
    void RefreshNames() override {}
    void ApplyTimeZone() override {}
    void SelectPanelTab(session::PanelTab) override {}
    void CentrePanel() override {}
    void ShowPanel() override {}
    void BringPanelToTop() override {}
    void RestorePanelFloatSize() override {}
    void SetTopMost(bool) override {}
    void OpenOrderForPending(const PXR9_DATA_ORDER&, int) override {}
    void OpenStopForPosition(const PXR9_CHICANG_INDENT&, int) override {}
    void OpenCloseForPosition(const PXR9_CHICANG_INDENT&) override {}
};

// The login window: rewrites no host and never logs in by phone.
class QuietLoginWindow final : public session::ILoginWindowLink
{
public:
    void StartTradeLogin() override {}
    void TradeServersUnreachable() override {}
    [[nodiscard]] CString RewriteTradeHost(const CString& host) const override { return host; }
    [[nodiscard]] bool IsPhoneLogin() const override { return false; }
    [[nodiscard]] CString GetPhoneNumber() const override { return {}; }
    void SetTradeCompanyId(int) override {}
};

// The neighbours given, with `windows` as every one of the session's trade windows.
[[nodiscard]] inline session::SessionNeighbours WithTradeWindows(QuietTradeWindows& windows,
                                                                 session::SessionNeighbours given = {})
{
    given.orders = &windows;
    given.panel = &windows;
    given.messages = &windows;
    given.lines = &windows;
    given.windows = &windows;
    return given;
}

} // namespace pxr9::trading::testing
