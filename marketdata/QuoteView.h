#pragma once
// The quote a window gets: the stored record's delivered part and finance block, prices rounded to
// the trade product's digits, and the change, ratios, average price and turnover derived by market
// kind.

#include "outside/barfetch/KDataRecords.h"

#include <optional>

namespace pxr9::marketdata {

// Fills `view` (which the caller has set to 0xFF bytes) from the stored record. `digits` are the
// trade product's price digits, when the code has a product.
void DeriveQuoteView(const MarketInfo& stored, int marketKind, std::optional<int> digits, MarketInfo& view);
// The base of the change: the previous close, or the open when the previous close is near zero.
[[nodiscard]] float ChangeBase(const MarketInfo& quote);

} // namespace pxr9::marketdata
