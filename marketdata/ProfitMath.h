#pragma once
// The profit of a position in the account currency: points between the open price and the
// product's current price, times the contract size, converted into USD through the product's own
// price or a cross product, and from USD into the account currency. The trade store keeps the
// products; it hands these functions a view of one (and of its cross product).

#include "platform/core/CString.h"

#include <cstdint>

namespace pxr9::marketdata {

// What the profit arithmetic reads of a trade symbol.
struct ProfitSymbol
{
    CString name;
    int digits = 0;
    std::uint32_t contractSize = 0; // as the symbol record holds it: units per lot for a volume of 1.0
    CString baseCurrency;
    CString profitCurrency;
};

// Which of a product's two prices a calculation reads: the buy price (side 2) or the sell price
// (side 1). A position is valued at the price it would close at: a buy position at the sell price,
// a sell position at the buy price.
enum class PriceSide
{
    kSell = 1,
    kBuy = 2,
};

// What it reads of a trade product: prices of side 2 (buy) and side 1 (sell), the quote code and
// the cross product that converts its profit currency into USD.
struct ProfitProduct
{
    const ProfitSymbol* symbol = nullptr;
    double priceSide2 = 0;
    double priceSide1 = 0;
    int codeId = 0;
    const ProfitProduct* crossProduct = nullptr;
    bool crossInverted = false;
};

} // namespace pxr9::marketdata

// 1 when the profit currency is USD, 2 when the base currency is, 3 otherwise; 0 without a symbol.
[[nodiscard]] int GetUsdSide(const pxr9::marketdata::ProfitSymbol* symbol);
// The quote code that converts the product's profit into USD (its own for USD pairs); 0 when none.
[[nodiscard]] int GetCrossProduct(const pxr9::marketdata::ProfitProduct* product);
// The product's current price of the side (its quote's when it has none); raises `digits` to the
// symbol's digits and to at least 2.
[[nodiscard]] double GetProductPrice(const pxr9::marketdata::ProfitProduct* product, pxr9::marketdata::PriceSide side,
                                     int& digits);
[[nodiscard]] double ConvertUsdToAccountCurrency(double amount);
[[nodiscard]] double GetProfitExchangeRate(pxr9::marketdata::PriceSide side,
                                           const pxr9::marketdata::ProfitProduct* product, double amount,
                                           double priceSide2, double priceSide1);
// The profit of `volume` lots opened at `openPrice`, valued at the product's price of `side`.
[[nodiscard]] double CalcFloatingProfit(pxr9::marketdata::PriceSide side,
                                        const pxr9::marketdata::ProfitProduct* product, double openPrice,
                                        double volume);
