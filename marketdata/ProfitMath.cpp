/*
 * Turns a position's price move into profit in the account currency. CalcFloatingProfit works out
 * the amount in the profit currency and multiplies it by the rate GetProfitExchangeRate gives for
 * 1.0. That rate goes to USD first, by the route GetUsdSide picks, and then through
 * ConvertUsdToAccountCurrency.
 */
#include "marketdata/ProfitMath.h"

#include "foundation/RunLog.h"
#include "marketdata/Data.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "marketdata/TradeSide.h"

#include <algorithm>
#include <cmath>

using pxr9::marketdata::GetTradeSide;
using pxr9::marketdata::IsZeroAt;
using pxr9::marketdata::PriceSide;
using pxr9::marketdata::ProfitProduct;
using pxr9::marketdata::ProfitSymbol;

namespace {

bool QuoteOf(int codeId, MarketItem& row)
{
    DataRequestInfo slot;
    return CData::GetInstance()->GetMarketData().GetOneMarket(codeId, row, slot, false);
}

} // namespace

// 0 means no symbol, 1 that profit is already in USD, 2 that USD is the base currency, and 3 that
// neither is USD, so a cross product is needed.
int GetUsdSide(const ProfitSymbol* symbol)
{
    if (!symbol)
        return 0;
    if (symbol->profitCurrency.CompareNoCase(L"USD") == 0)
        return 1;
    if (symbol->baseCurrency.CompareNoCase(L"USD") == 0)
        return 2;
    return 3;
}

int GetCrossProduct(const ProfitProduct* product)
{
    if (!product)
        return 0;
    // A null symbol gives side 0 and returns here, so the symbol can be dereferenced below.
    if (GetUsdSide(product->symbol) != 3)
        return product->codeId;
    const CString currency = product->symbol->profitCurrency;
    bool inverted = false;
    if (const auto cross = GetTradeSide().FindUsdCross(currency, inverted))
        return *cross;
    WriteRunLog(3, L"GetCrossProduct: %s cannot find cross trade symbol in PXR9!", product->symbol->name.GetString());
    int codeId = 0;
    return CData::GetInstance()->GetDict().GetUsdCrossCodeId(currency, codeId) ? codeId : 0;
}

// Takes the product's own price and falls back to the stored quote when that is zero at 4
// decimals. The digits argument is raised, never lowered: 2 with a 5-digit symbol becomes 5.
double GetProductPrice(const ProfitProduct* product, PriceSide side, int& digits)
{
    if (!product)
        return 0;
    double price = side == PriceSide::kBuy ? product->priceSide2 : product->priceSide1;
    if (product->symbol)
        digits = std::max(digits, product->symbol->digits);
    if (IsZeroAt(4, price)) {
        MarketItem row;
        if (QuoteOf(product->codeId, row))
            price = side == PriceSide::kBuy ? row.quote.fBuy : row.quote.fSell;
    }
    digits = std::max(digits, 2);
    return price;
}

double ConvertUsdToAccountCurrency(double amount)
{
    const pxr9::marketdata::ITradeSide& tradeSide = GetTradeSide();
    const CString currency = tradeSide.GetAccountCurrency();
    if (currency == L"USD")
        return amount;
    // The group's rate takes precedence over a market quote. Failing that, an HKD account looks up
    // "USDHKD"; if that has no code or quote, the amount comes back unconverted.
    if (const auto rate = tradeSide.GetGroupProfitRate())
        return amount * *rate;
    const auto codeId = tradeSide.GetCodeIdByTradeName(L"USD" + currency);
    MarketItem row;
    if (!codeId || !QuoteOf(*codeId, row))
        return amount;
    return amount * row.quote.fPrice;
}

double GetProfitExchangeRate(PriceSide side, const ProfitProduct* product, double amount, double priceSide2,
                             double priceSide1)
{
    if (!product || !product->symbol)
        return 0;
    int digits = std::max(2, product->symbol->digits);
    double rate = amount;
    switch (GetUsdSide(product->symbol)) {
    case 2: {
        const double price = side == PriceSide::kBuy ? priceSide2 : priceSide1;
        // Prices here are profit currency per USD, hence the division: 300 yen at 150 is 2
        // dollars.
        rate = IsZeroAt(4, price) ? amount : DecimalDivide(digits, amount, price);
        break;
    }
    case 3: {
        if (!product->crossProduct) {
            rate = 0;
            break;
        }
        // The cross price's own digits widen the arithmetic: a 2-digit product converted at a
        // 5-digit rate keeps the rate's precision.
        const double price = GetProductPrice(product->crossProduct, side, digits);
        // Without a price of the cross product the amount cannot be converted: taken as it stands
        // it would show an amount in the profit currency (yen, say) as dollars. No rate, no amount,
        // as for a product without a cross product; the cross product's first quote brings both.
        if (IsZeroAt(4, price))
            rate = 0;
        else
            rate =
                product->crossInverted ? DecimalDivide(digits, amount, price) : DecimalMultiply(digits, amount, price);
        break;
    }
    default:
        break;
    }
    return ConvertUsdToAccountCurrency(rate);
}

double CalcFloatingProfit(PriceSide side, const ProfitProduct* product, double openPrice, double volume)
{
    if (!product || !product->symbol)
        return 0;
    const double price2 = product->priceSide2;
    const double price1 = product->priceSide1;
    // Against a missing price the whole open price would count as gain or loss, so either side at
    // zero means no profit figure.
    if (std::fabs(RoundDouble(4, price2)) < 1e-5 || std::fabs(RoundDouble(4, price1)) < 1e-5)
        return 0;
    const int n = product->symbol->digits;
    // The operands swap sides because a sell gains when the price falls.
    const int points = side == PriceSide::kBuy ? PointDiff(n, openPrice, price2) : PointDiff(n, price1, openPrice);
    if (points == 0)
        return 0;
    // Volume is counted in whole thousandths, undone by the / 1000. With 5 digits, 0.5 lots, 20
    // points and a contract size of 100000: 500 * 20 * 100000 / 1000 / 100000 = 10 in the profit
    // currency.
    const double lots = static_cast<double>(static_cast<std::int64_t>(volume * 1000));
    const double amount = lots * points * product->symbol->contractSize / 1000.0 / std::pow(10.0, n);
    return amount * GetProfitExchangeRate(side, product, 1.0, price2, price1);
}
