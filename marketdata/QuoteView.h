#pragma once
// The quote a window gets: the stored record's delivered part and finance block, prices rounded to
// the trade product's digits, and the change, ratios, average price and turnover derived by market
// kind.

#include "outside/barfetch/KDataRecords.h"

#include <cstdint>
#include <optional>

namespace pxr9::marketdata {

// The prices of a quote as the trade side keeps them: what a trade product and its order windows
// read, without the names, ratios and finance fields a quote window also needs.
struct QuotePrices
{
    float buy = 0;
    float sell = 0;
    float last = 0;
    float high = 0;
    float low = 0;
    std::int32_t time = 0;
};

// Fills `view` (which the caller has set to 0xFF bytes) from the stored record. `digits` are the
// trade product's price digits, when the code has a product.
void DeriveQuoteView(const MarketInfo& stored, int marketKind, std::optional<int> digits, MarketInfo& view);
// The prices DeriveQuoteView gives, from the stored record (or a delivered one), rounded the same way.
[[nodiscard]] QuotePrices DeriveQuotePrices(const MarketInfo& stored, std::optional<int> digits);
// The base of the change: the previous close, or the open when the previous close is near zero.
[[nodiscard]] float ChangeBase(const MarketInfo& quote);

} // namespace pxr9::marketdata
