#include "testsupport/MarketTestSupport.h"

#include "marketdata/MarketData.h"
#include "marketdata/Data.h"
#include "marketdata/ProfitMath.h"

namespace pxr9::marketdata::testing {
namespace {

ProfitSymbol Symbol(const wchar_t* base, const wchar_t* profit, int digits, std::uint32_t contractSize)
{
    return ProfitSymbol{CString(base) + profit, digits, contractSize, base, profit};
}

TEST(ProfitMath, UsdSideComesFromTheCurrencies)
{
    const ProfitSymbol eurUsd = Symbol(L"EUR", L"usd", 5, 100'000'000);
    const ProfitSymbol usdJpy = Symbol(L"USD", L"JPY", 3, 100'000'000);
    const ProfitSymbol eurGbp = Symbol(L"EUR", L"GBP", 5, 100'000'000);
    EXPECT_EQ(GetUsdSide(&eurUsd), 1);
    EXPECT_EQ(GetUsdSide(&usdJpy), 2);
    EXPECT_EQ(GetUsdSide(&eurGbp), 3);
    EXPECT_EQ(GetUsdSide(nullptr), 0);
}

TEST(ProfitMath, CrossProductOfNonUsdPairsComesFromTheTradeSideThenTheDictionary)
{
    MarketSandbox sandbox;
    const ProfitSymbol eurGbp = Symbol(L"EUR", L"GBP", 5, 100'000'000);
    const ProfitProduct product{&eurGbp, 0, 0, 7};
    EXPECT_EQ(GetCrossProduct(&product), 0);
    DeliverDict({MakeDictRecord(40, 0x080302, u"GBPUSD", u"GBPUSD")});
    EXPECT_EQ(GetCrossProduct(&product), 40);
    sandbox.tradeSide.usdCrosses[L"GBP"] = {41, false};
    EXPECT_EQ(GetCrossProduct(&product), 41);
    const ProfitSymbol eurUsd = Symbol(L"EUR", L"USD", 5, 100'000'000);
    const ProfitProduct own{&eurUsd, 0, 0, 9};
    EXPECT_EQ(GetCrossProduct(&own), 9);
}

TEST(ProfitMath, FloatingProfitOfAUsdQuotedPair)
{
    MarketSandbox sandbox;
    const ProfitSymbol eurUsd = Symbol(L"EUR", L"USD", 5, 100'000);
    const ProfitProduct product{&eurUsd, 1.10050, 1.10000, 1};
    // Side 1 (sell price 1.10000) against an open price of 1.09900: 100 points of 0.00001.
    EXPECT_NEAR(CalcFloatingProfit(PriceSide::kSell, &product, 1.09900, 1.0), 100.0, 1e-6);
    EXPECT_NEAR(CalcFloatingProfit(PriceSide::kBuy, &product, 1.10150, 0.5), 50.0, 1e-6);
    const ProfitProduct noPrice{&eurUsd, 0, 1.1, 1};
    EXPECT_EQ(CalcFloatingProfit(PriceSide::kSell, &noPrice, 1.0, 1.0), 0.0);
}

TEST(ProfitMath, ExchangeRateUsesTheCrossProductAndTheAccountCurrency)
{
    MarketSandbox sandbox;
    const ProfitSymbol usdJpy = Symbol(L"USD", L"JPY", 3, 100'000'000);
    const ProfitProduct yen{&usdJpy, 150.0, 149.0, 2};
    EXPECT_NEAR(GetProfitExchangeRate(PriceSide::kBuy, &yen, 300.0, 150.0, 149.0), 2.0, 1e-9);

    const ProfitSymbol gbpUsd = Symbol(L"GBP", L"USD", 5, 100'000'000);
    const ProfitProduct cable{&gbpUsd, 1.25, 1.25, 3};
    const ProfitSymbol eurGbp = Symbol(L"EUR", L"GBP", 5, 100'000'000);
    ProfitProduct cross{&eurGbp, 0.85, 0.85, 4, &cable, false};
    EXPECT_NEAR(GetProfitExchangeRate(PriceSide::kSell, &cross, 2.0, 0, 0), 2.5, 1e-9);
    cross.crossProduct = nullptr;
    EXPECT_EQ(GetProfitExchangeRate(PriceSide::kSell, &cross, 2.0, 0, 0), 0.0);

    sandbox.tradeSide.accountCurrency = L"CNY";
    sandbox.tradeSide.groupProfitRate = 7.0;
    EXPECT_NEAR(ConvertUsdToAccountCurrency(2.0), 14.0, 1e-9);
    sandbox.tradeSide.groupProfitRate.reset();
    EXPECT_NEAR(ConvertUsdToAccountCurrency(2.0), 2.0, 1e-9); // no quote of USDCNY: unchanged
}

// EURJPY's profit is in yen; until USDJPY has a price (none on the product, no quote in the store)
// the yen cannot be converted, and the profit is no figure at all rather than the yen as dollars.
TEST(ProfitMath, AProfitWhoseCrossProductWasNeverQuotedIsNotShownInTheProfitCurrency)
{
    MarketSandbox sandbox;
    const ProfitSymbol usdJpy = Symbol(L"USD", L"JPY", 3, 100'000'000);
    ProfitProduct yen{&usdJpy, 0, 0, 11};
    const ProfitSymbol eurJpy = Symbol(L"EUR", L"JPY", 3, 100'000);
    const ProfitProduct euroYen{&eurJpy, 162.050, 162.000, 12, &yen, true};
    // A buy opened at 161.000, valued at the sell price 162.000: 1000 points, 100,000 yen a lot.
    EXPECT_EQ(CalcFloatingProfit(PriceSide::kSell, &euroYen, 161.000, 1.0), 0.0) << "USDJPY never quoted";
    EXPECT_EQ(GetProfitExchangeRate(PriceSide::kSell, &euroYen, 1.0, 162.050, 162.000), 0.0);

    // USDJPY's first quote reaches the store: the rate is the store's.
    DeliverDict({MakeDictRecord(11, 0x080302, u"USDJPY", u"USDJPY", u"", 3)});
    CData::GetInstance()->GetMarketData().SaveOneMarket(11, MakeQuote(11, 0x080302, 150.000f, 100),
                                                        CMarketData::kModePageSingle);
    EXPECT_NEAR(CalcFloatingProfit(PriceSide::kSell, &euroYen, 161.000, 1.0), 666.67, 0.01);
    // A price of the product itself goes before the store's.
    yen.priceSide1 = 125.000;
    EXPECT_NEAR(CalcFloatingProfit(PriceSide::kSell, &euroYen, 161.000, 1.0), 800.0, 1e-6);
}

TEST(ProfitMath, ACrossRateKeepsItsOwnDigitsForATwoDigitProduct)
{
    MarketSandbox sandbox;
    // Gold in francs converted through USDCHF (inverted) and gold in euros through EURUSD (direct):
    // the 5-digit rate must not be cut to the product's 2 digits.
    const ProfitSymbol usdChf = Symbol(L"USD", L"CHF", 5, 100'000'000);
    const ProfitProduct franc{&usdChf, 0.91234, 0.91234, 5};
    const ProfitSymbol goldChf = Symbol(L"XAU", L"CHF", 2, 100'000);
    const ProfitProduct inverted{&goldChf, 2100.0, 2100.0, 6, &franc, true};
    EXPECT_NEAR(GetProfitExchangeRate(PriceSide::kBuy, &inverted, 1.0, 0, 0), 1.096083, 1e-6);

    const ProfitSymbol eurUsd = Symbol(L"EUR", L"USD", 5, 100'000'000);
    const ProfitProduct euro{&eurUsd, 1.08567, 1.08567, 7};
    const ProfitSymbol goldEur = Symbol(L"XAU", L"EUR", 2, 100'000);
    const ProfitProduct direct{&goldEur, 1900.0, 1900.0, 8, &euro, false};
    EXPECT_NEAR(GetProfitExchangeRate(PriceSide::kSell, &direct, 1.0, 0, 0), 1.08567, 1e-9);
}

} // namespace
} // namespace pxr9::marketdata::testing
