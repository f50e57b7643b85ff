// The expected profit or loss the order dialog shows beside its stop-loss and take-profit: the
// price difference on the order's side times lots and contract size, converted into the account
// currency at the price the position would close at. Figures worked out by hand.

#include "orders/OrderDialogModel.h"

#include "testsupport/TradingTestSupport.h"

#include "marketdata/CodeKey.h"
#include "trading/InterfaceSymbol.h"
#include "trading/TradeData.h"

#include <gtest/gtest.h>

namespace pxr9::orders {
namespace {

using trading::testing::MakeSymbol;

struct LevelAmountCase
{
    const char* name;
    const wchar_t* symbol; // the product's trade name
    const wchar_t* accountCurrency;
    bool buy;
    double reference;
    double level;
    double lots;
    double expected;
};

void PrintTo(const LevelAmountCase& c, std::ostream* os)
{
    *os << c.name;
}

// XAUUSD: 2 digits, 100 ounces a lot, profit in USD. USDJPY: 3 digits, 100,000 a lot, profit in
// JPY divided by the level price. EURGBP: 5 digits, 100,000 a lot, profit in GBP multiplied by
// GBPUSD at 1.2600 bid / 1.2700 ask (a buy closes at the bid, a sell at the ask). An HKD account
// converts USD at the group's profit rate 7.8.
const LevelAmountCase kCases[] = {
    {"GoldBuyStopLoss", L"XAUUSD", L"USD", true, 2000.50, 1990.50, 0.10, -100.00},
    {"GoldBuyTakeProfit", L"XAUUSD", L"USD", true, 2000.50, 2010.50, 0.10, 100.00},
    {"GoldSellStopLoss", L"XAUUSD", L"USD", false, 2000.00, 2010.00, 0.10, -100.00},
    {"GoldSellTakeProfit", L"XAUUSD", L"USD", false, 2000.00, 1995.00, 0.20, 100.00},
    {"GoldBuyTakeProfitHkdAccount", L"XAUUSD", L"HKD", true, 2000.50, 2010.50, 0.10, 780.00},
    {"GoldSellStopLossHkdAccount", L"XAUUSD", L"HKD", false, 2000.00, 2001.25, 1.00, -975.00},
    {"YenBuyTakeProfit", L"USDJPY", L"USD", true, 150.000, 151.000, 1.00, 662.25},      // 100000 / 151
    {"YenSellStopLoss", L"USDJPY", L"USD", false, 150.000, 151.000, 0.50, -331.13},     // -50000 / 151
    {"CrossBuyTakeProfit", L"EURGBP", L"USD", true, 0.85000, 0.86000, 1.00, 1260.00},   // 1000 x bid
    {"CrossBuyStopLoss", L"EURGBP", L"USD", true, 0.85000, 0.84500, 1.00, -630.00},     // -500 x bid
    {"CrossSellTakeProfit", L"EURGBP", L"USD", false, 0.85000, 0.84000, 1.00, 1270.00}, // 1000 x ask
    {"CrossSellStopLoss", L"EURGBP", L"USD", false, 0.85000, 0.85500, 2.00, -1270.00},  // -1000 x ask
};

class LevelAmount : public ::testing::TestWithParam<LevelAmountCase>
{
protected:
    void SetUp() override
    {
        AddProduct(MakeSymbol(1, L"XAUUSD", L"XAU"), 2, 100);
        AddProduct(MakeSymbol(2, L"USDJPY", L"JPY"), 3, 100000);
        const TradeProductPtr cross = AddProduct(MakeSymbol(3, L"EURGBP", L"EUG"), 5, 100000);
        const TradeProductPtr pound = AddProduct(MakeSymbol(4, L"GBPUSD", L"GBP"), 5, 100000);
        pound->buyPrice = 1.2700;
        pound->sellPrice = 1.2600;
        cross->crossFound = 1;
        cross->crossCodeId = KeyToId("GBP");
    }

    static TradeProductPtr AddProduct(PXR9_DATA_SYMBOL symbol, int digits, std::uint32_t contractSize)
    {
        symbol.digits = static_cast<std::uint8_t>(digits);
        symbol.contractsize = contractSize;
        CInterfaceSymbol::GetInstance()->AddSymbol(symbol);
        CTradeData::GetInstance()->UpdateProductFromSymbol(symbol);
        return CTradeData::GetInstance()->GetProductBySymbolName(CString(symbol.name.Get().c_str()));
    }

    static void SetAccountCurrency(const wchar_t* currency)
    {
        PXR9_GROUP_INFO group;
        group.currency.Set(currency);
        CTradeData::GetInstance()->SetGroup(group);
        if (CString(currency) != L"USD") {
            auto rate = std::make_shared<TradeProduct>();
            rate->lastPrice = 7.8;
            CTradeData::GetInstance()->SetGroupProfitProduct(rate);
        }
    }

    trading::testing::TradingSandbox sandbox;
};

TEST_P(LevelAmount, IsTheDifferenceOnTheOrdersSideInTheAccountCurrency)
{
    const LevelAmountCase& c = GetParam();
    SetAccountCurrency(c.accountCurrency);
    OrderDialogModel model;
    const TradeProductPtr product = CTradeData::GetInstance()->GetProductBySymbolName(c.symbol);
    ASSERT_TRUE(product);
    model.PrepareNewOrder(KeyToId(product->source), product->name, c.buy, false);
    EXPECT_NEAR(c.expected, model.LevelAmount(c.reference, c.level, c.lots), 0.001);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelAmount, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LevelAmountCase>& info) { return info.param.name; });

} // namespace
} // namespace pxr9::orders
