// The contract terms text of a trade symbol.

#include "testsupport/TradingTestSupport.h"

#include "marketdata/CodeKey.h"
#include "trading/InterfaceSymbol.h"
#include "trading/SymbolSpecBuilder.h"
#include "trading/TradeData.h"

#include <json/json.h>

namespace pxr9::trading::testing {
namespace {

// Checks the JSON text that the builder makes from a trade symbol, its product and its trade
// times. The fixture holds one editable symbol; a test changes its fields, and Build puts it into
// the stores, runs the builder and parses the result. The builder works from the code id, so the
// dictionary must know the code and the trade store must hold a product for it.
class SymbolSpec : public ::testing::Test
{
protected:
    SymbolSpec()
    {
        DeliverDictionary({{KeyToId("XAU"), u"XAUUSD"}});
        symbol = MakeSymbol(1, L"XAUUSD", L"XAU");
    }

    // Empties the symbols and products first, so a test can edit the symbol and build again
    // without the earlier one getting in the way. Trade times are not cleared, so those added
    // beforehand still count.
    Json::Value Build()
    {
        CInterfaceSymbol::GetInstance()->Clear();
        CInterfaceSymbol::GetInstance()->AddSymbol(symbol);
        auto product = std::make_shared<TradeProduct>();
        product->source = "XAU";
        product->name = "XAUUSD";
        product->displayName = L"XAUUSD";
        product->symbol = CInterfaceSymbol::GetInstance()->FindSymbol(1);
        CTradeData::GetInstance()->ClearProducts();
        CTradeData::GetInstance()->AddProduct(product);
        const auto text = SymbolSpecBuilder(*CTradeData::GetInstance()).BuildSymbolSpec(KeyToId("XAU"));
        EXPECT_TRUE(text);
        Json::Value spec;
        // EXPECT_TRUE does not stop the helper, so value_or keeps a missing text from being
        // dereferenced.
        EXPECT_TRUE(Json::Reader().parse(text.value_or(""), spec));
        return spec;
    }

    TradingSandbox sandbox;
    PXR9_DATA_SYMBOL symbol;
};

TEST_F(SymbolSpec, NeedsADictionaryCodeAndAProduct)
{
    const SymbolSpecBuilder builder(*CTradeData::GetInstance());
    // The constructor delivered XAU to the dictionary, so the product is all that is missing here.
    EXPECT_FALSE(builder.BuildSymbolSpec(KeyToId("XAU"))); // no product
    EXPECT_FALSE(builder.BuildSymbolSpec(KeyToId("ZZZ"))); // unknown code
}

TEST_F(SymbolSpec, EndTimeOnlyWithAValidityWindow)
{
    Json::Value spec = Build();
    // Without a window the key is absent altogether, not present and empty, while showEndTime is
    // there regardless.
    EXPECT_FALSE(spec.isMember("endTime"));
    EXPECT_EQ(spec["showEndTime"].asInt(), 1);
    symbol.starttime = 1'700'000'000;
    symbol.endtime = 1'704'164'645;
    spec = Build();
    // This is the end time read as UTC; no local offset is added.
    EXPECT_EQ(spec["endTime"].asString(), "2024-01-02 03:04:05");
}

TEST_F(SymbolSpec, FillsTheFiguresOfTheSymbol)
{
    // 7 lies past the entries 0 to 6 that tradeTime has for the days, and threeDayInterest comes
    // out empty for it.
    symbol.tripleinterestday = 7;
    symbol.buyinterest = -1.5;
    symbol.stoplevel = 30;
    CTradeData::GetInstance()->TradeTimes().AddOrUpdate(MakeTradeTime(1, 1, 2, 60, 120));
    const Json::Value spec = Build();
    EXPECT_EQ(spec["symbolID"].asUInt(), 1u);
    EXPECT_EQ(spec["digits"].asInt(), 2);
    EXPECT_EQ(spec["contractSize"].asString(), "100.00");
    EXPECT_EQ(spec["marginInitial"].asUInt(), 1000u);
    EXPECT_EQ(spec["minVolume"].asString(), "0.01");
    EXPECT_EQ(spec["buyRate"].asString(), "-1.50%");
    EXPECT_EQ(spec["threeDayInterest"].asString(), "");
    EXPECT_EQ(spec["minSLRange"].asString().substr(0, 3), "3.0");
    ASSERT_EQ(spec["tradeTime"].size(), 7u);
    // Minutes 60 to 120 on day 2 become 01:00-02:00, and the window's text ends with a full stop
    // and a space. Day 3 has no window and stays an empty string.
    EXPECT_EQ(spec["tradeTime"][2].asString(), "01:00-02:00. ");
    EXPECT_EQ(spec["tradeTime"][3].asString(), "");
}

} // namespace
} // namespace pxr9::trading::testing
