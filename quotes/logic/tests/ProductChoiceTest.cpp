// The product chooser's chosen list as the quote store and the watch list give it, and what OK
// writes back.

#include "quotes/logic/ProductChoice.h"
#include "quotes/logic/ReportFields.h"

#include "testsupport/MarketTestSupport.h"

#include "marketdata/Data.h"
#include "marketdata/MarketData.h"
#include "marketdata/ZiXuan.h"

#include <gtest/gtest.h>

#include <vector>

namespace pxr9::quotes {
namespace {

using marketdata::testing::DeliverDict;
using marketdata::testing::MakeDictRecord;
using marketdata::testing::MakeQuote;
using marketdata::testing::MarketSandbox;

constexpr const wchar_t* kBlock = L"mine";
constexpr int kKeyTradeSymbols = 0x030101; // the broker's own trade symbols (market kind 3)

class ProductChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeliverDict(
            {MakeDictRecord(1, kKeyIndices, u"SP500", u"SP500"), MakeDictRecord(2, kKeyIndices, u"TECH100", u"TECH100"),
             MakeDictRecord(3, kKeyIndices, u"JPN225", u"JPN225"), MakeDictRecord(4, kKeyMetals, u"XAUUSD", u"XAUUSD"),
             MakeDictRecord(5, kKeyMetals, u"XAGUSD", u"XAGUSD"), MakeDictRecord(7, kKeyTradeSymbols, u"GOLD", u"GOLD"),
             MakeDictRecord(8, kKeyTradeSymbols, u"SILVER", u"SILVER")});
        for (const int code : {1, 2, 3, 4, 5, 6})
            sandbox.tradeSide.Enable(code);
        watchList().AddBlock(kBlock);
    }

    static CZiXuan& watchList() { return CData::GetInstance()->GetZiXuan(); }

    // The code's first quote, as the feed's answer to a quote request stores it.
    static void Quote(int code, int categoryKey)
    {
        CData::GetInstance()->GetMarketData().SaveOneMarket(code, MakeQuote(code, categoryKey, 100, 1'704'189'600),
                                                            CMarketData::kModePageSingle);
    }

    static std::vector<int> Block()
    {
        std::vector<int> codes;
        watchList().GetCodes(kBlock, codes);
        return codes;
    }

    static std::vector<int> Chosen()
    {
        std::vector<int> codes;
        for (const ProductRow& row : ListChosenProducts(kBlock))
            codes.push_back(row.codeId);
        return codes;
    }

    MarketSandbox sandbox;
};

// The chosen list reads the quoted products first, then those without a quote (an index the
// start-up requests never asked for), each part from the last place of the block to the first;
// opening the chooser and confirming it moves nothing in the block, and a product added comes
// last.
TEST_F(ProductChoiceTest, ChosenProductsListTheQuotedFirstFromTheLastPlaceAndOkKeepsTheBlocksOrder)
{
    watchList().SetBlockCodes(kBlock, {1, 4, 2, 5, 3});
    Quote(4, kKeyMetals);
    Quote(5, kKeyMetals);
    const std::vector<int> listed = Chosen();
    EXPECT_EQ(listed, (std::vector<int>{5, 4, 3, 2, 1}));

    ApplyProductChoice(kBlock, listed, listed);
    EXPECT_EQ(Block(), (std::vector<int>{1, 4, 2, 5, 3})) << "OK on the list as it opened";

    std::vector<int> chosen = listed;
    chosen.push_back(6);
    ApplyProductChoice(kBlock, listed, chosen);
    EXPECT_EQ(Block(), (std::vector<int>{1, 4, 2, 5, 3, 6}));
    EXPECT_EQ(Chosen(), (std::vector<int>{5, 4, 6, 3, 2, 1})) << "a code the dictionary does not know has no quote";
}

// The lookup's tabs list what can be traded now: a product a position may be opened in, not one
// outside its hours or validity, disabled or only closable; and of the broker's own trade symbols
// those whose product has its symbol record.
TEST_F(ProductChoiceTest, TheLookupListsOfACategoryWhatCanBeOpenedNow)
{
    sandbox.WriteClientSettings("[CONFIGVALUE]\ncompany-mode=1\n"); // every code is the brand's
    sandbox.tradeSide.symbols[2].enabled = false;
    sandbox.tradeSide.symbols[3].tradeMode = 3; // close only
    sandbox.tradeSide.closedForOpening = {5};   // outside its trading hours
    sandbox.tradeSide.SetProduct(7, {2, 0, 0}); // a trade symbol with its record, not enabled
    const auto codes = [](int categoryKey) {
        std::vector<int> listed;
        for (const ProductRow& row : ListLookupProducts(categoryKey))
            listed.push_back(row.codeId);
        return listed;
    };
    EXPECT_EQ(codes(kKeyIndices), (std::vector<int>{1})) << "disabled and close-only products are left out";
    EXPECT_EQ(codes(kKeyMetals), (std::vector<int>{4})) << "a product outside its hours is left out";
    EXPECT_EQ(codes(kKeyTradeSymbols), (std::vector<int>{7})) << "only the trade symbol with its record";
}

} // namespace
} // namespace pxr9::quotes
