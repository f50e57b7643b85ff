#pragma once
// A product's quote as the trade windows take it (QuoteRecord), made from the quote store's prices:
// the form the product refresh hands on, and the newest one a window reads when it opens on a
// product. UI thread.

#include "marketdata/QuoteView.h"
#include "trading/QuoteRecord.h"
#include "trading/TradeProduct.h"

#include <optional>

namespace pxr9::trading {

// The prices of the code as a quote record named by the product's symbol.
[[nodiscard]] QuoteRecord MakeQuoteRecord(const TradeProduct& product, int codeId,
                                          const pxr9::marketdata::QuotePrices& quote);
// The newest stored quote of the code as a record named by the product's symbol; none while the
// quote store has none for it.
[[nodiscard]] std::optional<QuoteRecord> ReadNewestQuote(const TradeProduct& product, int codeId);

} // namespace pxr9::trading
