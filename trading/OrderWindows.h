#pragma once
// What the trade store's dispatch does with the order windows the main trading dialog owns (the
// order dialog, the flash-order popup, the close dialog, the stop-loss/take-profit dialog and the
// account dialog). The order-entry windows implement it; every call is on the UI thread. A window
// that does not exist answers "not visible" and ignores calls.

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PositionRow.h"
#include "trading/QuoteRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pxr9::trading {

// The order a window sent and waits for.
struct WaitingOrder
{
    std::uint32_t orderId = 0;
    std::uint32_t positionId = 0;
    std::uint32_t refId = 0; // the copy's reference (the closed position, the modified order)
    std::uint8_t type = 0;   // the order's type (qkconnect::OrderType: market, limit, stop, close)
};

class IOrderWindows
{
public:
    // Whether one of the windows shows the product's quote or works its figures out through it (the
    // order dialog's product and the margin's exchange rate, the close and stop-loss dialogs'
    // products and crosses): such a product's every new quote is handed on even when the account
    // does not trade in it.
    [[nodiscard]] virtual bool ShowsProduct(const std::string& productName, int codeId) const = 0;

    // Order dialog.
    [[nodiscard]] virtual bool IsOrderDialogVisible() const = 0;
    [[nodiscard]] virtual bool HasOrderDialogWindow() const = 0;
    [[nodiscard]] virtual std::optional<WaitingOrder> OrderDialogWaitingOrder() const = 0;
    virtual void OnMarketOrderSuccess(const PXR9_CHICANG_INDENT* row, int result) = 0;
    virtual void OnPendOrderSuccess(const PXR9_DATA_ORDER* order, int result, int modify) = 0;
    // The dialog keeps the server's copy of the order it waits for.
    virtual void SetOrderDialogCopy(const PXR9_DATA_ORDER& order) = 0;
    virtual void UpdateMargin() = 0;
    virtual void RefreshOrderQuote(const QuoteRecord& quote, const CString& symbolName) = 0;

    // Flash-order popup.
    [[nodiscard]] virtual std::optional<WaitingOrder> FlashWaitingOrder() const = 0;
    virtual void ShowDealResult(const PXR9_CHICANG_INDENT* row, int result) = 0;
    virtual void SetFlashCopy(const PXR9_DATA_ORDER& order) = 0;

    // Close dialog.
    [[nodiscard]] virtual bool IsCloseDialogVisible() const = 0;
    [[nodiscard]] virtual std::optional<WaitingOrder> CloseWaitingOrder() const = 0;
    // The position the close dialog shows, when it shows one.
    [[nodiscard]] virtual std::optional<_st_Data2_Pos> CloseDialogPosition() const = 0;
    virtual void SetCloseDialogPosition(const _st_Data2_Pos& position) = 0;
    // The close dialog keeps the server's copy of the close order it sent.
    virtual void SetCloseDialogCopy(const PXR9_DATA_ORDER& order) = 0;
    // The close dialog takes a copy of a closing deal and shows its value.
    virtual void ShowCloseDeal(const PXR9_DATA_DEAL& deal) = 0;
    virtual void OnCloseSuccess(const _st_Data2_Pos* position, int result) = 0;
    virtual void RefreshClosePositions(const QuoteRecord& quote, const CString& symbolName) = 0;

    // Stop-loss/take-profit dialog.
    [[nodiscard]] virtual bool IsStopDialogVisible() const = 0;
    // The position id text the dialog keeps ("%d").
    [[nodiscard]] virtual CString StopDialogPositionText() const = 0;
    virtual void HideStopDialog() = 0;
    virtual void OnSetSuccess(const _st_Data2_Pos* position, int result) = 0;
    virtual void RefreshStopQuote(const QuoteRecord& quote, const CString& symbolName) = 0;

    // Account dialog.
    virtual void UpdateAccount() = 0;

protected:
    ~IOrderWindows() = default;
};

} // namespace pxr9::trading
