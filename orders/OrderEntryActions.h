#pragma once
// What the positions panel and the speed-order window ask of the order-entry windows the main
// trading dialog owns: open the close dialog, the stop-loss/take-profit dialog or the order dialog
// on a row's record. Each call copies the record; the caller has already run the trade guard
// (product tradable, no trade dialog waiting, trade channel logged in). The trade windows object
// (tradelists/TradeListWindows) implements it and hands itself to the windows it creates. UI thread.

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PositionRow.h"

namespace pxr9::orders {

class IOrderEntryActions
{
public:
    // The close dialog loaded with one position and shown. `autoSubmit` lets close mode 1 close
    // at once; `price` is the price the caller clicked (0: none).
    virtual void ClosePosition(const PXR9_CHICANG_INDENT& row, bool autoSubmit, double price) = 0;
    // The stop-loss/take-profit dialog exists (it is created with the trading dialog).
    [[nodiscard]] virtual bool HasStopDialog() const = 0;
    // The stop-loss/take-profit dialog loaded with the position (mode -1: opened from a list) and shown.
    virtual void SetStopLevels(const PXR9_CHICANG_INDENT& row) = 0;
    // The order dialog loaded with an existing pending order for modification (mode -1) and shown.
    virtual void ModifyOrder(const PXR9_DATA_ORDER& order) = 0;

protected:
    ~IOrderEntryActions() = default;
};

} // namespace pxr9::orders
