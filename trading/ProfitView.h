#pragma once
// A trade product (and the product converting its profit currency into USD) as the profit
// arithmetic of market data reads it. Built on the UI thread for one calculation.

#include "marketdata/ProfitMath.h"
#include "outside/qkconnect/OrderRecords.h"
#include "trading/TradeProduct.h"

#include <optional>

class CTradeData;

namespace pxr9::trading {

// The price a position of `direction` closes at, and so is valued at: a buy position sells.
[[nodiscard]] constexpr pxr9::marketdata::PriceSide ClosingSide(pxr9::qkconnect::TradeDirection direction) noexcept
{
    return direction == pxr9::qkconnect::TradeDirection::kSell ? pxr9::marketdata::PriceSide::kBuy
                                                               : pxr9::marketdata::PriceSide::kSell;
}

class ProfitView final
{
public:
    ProfitView(const CTradeData& store, const TradeProduct* product);
    ProfitView(const ProfitView&) = delete;
    ProfitView& operator=(const ProfitView&) = delete;

    // The product's view; null without a product.
    [[nodiscard]] const pxr9::marketdata::ProfitProduct* Get() const { return m_product ? &*m_product : nullptr; }

private:
    static void Fill(pxr9::marketdata::ProfitSymbol& symbol, const PXR9_DATA_SYMBOL& record);

    pxr9::marketdata::ProfitSymbol m_symbol;
    pxr9::marketdata::ProfitSymbol m_crossSymbol;
    std::optional<pxr9::marketdata::ProfitProduct> m_cross;
    std::optional<pxr9::marketdata::ProfitProduct> m_product;
};

} // namespace pxr9::trading
