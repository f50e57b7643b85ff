#pragma once
// The product a position dialog reads while it shows a position row. The row carries the trade
// store's product by address only; a symbol reload (each reconnect) replaces the store's products,
// and the last owner of the old one may let it go while the dialog still prices with it. The
// dialog therefore keeps its own share of the product. UI thread.

#include "outside/qkconnect/PositionRow.h"
#include "trading/TradeProduct.h"

#include <string>

namespace pxr9::orders {

struct PositionRowProduct
{
    TradeProductPtr held;            // the store's product of the row's code, shared with the dialog
    TradeProduct* product = nullptr; // what the dialog reads: held, else the row's own (null when none)
};

// The store's product of the row's symbol name when it lists one, else the row's own address.
[[nodiscard]] PositionRowProduct HoldPositionRowProduct(const PXR9_CHICANG_INDENT& row);

// Whether the quote of the symbol (a broker's symbol name) is the one the product's amounts are
// converted into USD through: the product's cross code, the USD pair of its profit currency.
[[nodiscard]] bool IsCrossQuoteOf(const TradeProduct* product, const std::string& symbolName);

} // namespace pxr9::orders
