// The trading dialog follows the quote store: whether the store names each changed code or, on a
// busy feed, sends one notice for all of them, the trade products take the new prices; the symbol
// load refreshes the quotes but leaves the positions panel's fills to the dictionary's arrival.

#include "testsupport/SessionTestSupport.h"

#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/MarketData.h"
#include "trading/TradeCommandDispatcher.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"

#include <string>

namespace pxr9::trading::session::testing {
namespace {

using pxr9::trading::testing::DeliverDictionary;
using pxr9::trading::testing::StoreQuote;

// Codes the broker's symbols do not use, changed beside the product's own.
constexpr int kFirstOtherCode = 900'000;

struct FlushCase
{
    const char* name;
    int changedCodes; // the product's code included
};

class QuoteNotices : public BrokerFixture, public ::testing::WithParamInterface<FlushCase>
{};

TEST_P(QuoteNotices, TradeProductsTakeEveryFlushedQuote)
{
    LoginAndLoad();
    CTradeData* store = CTradeData::GetInstance();
    const TradeProductPtr product = store->GetProductByCurrencyPair(L"USDJPY");
    ASSERT_TRUE(product);
    const int codeId = KeyToId(product->source);

    std::vector<std::pair<int, std::u16string>> codes{{codeId, u"USDJPY"}};
    for (int i = 1; i < GetParam().changedCodes; ++i) {
        const std::string digits = std::to_string(i);
        codes.emplace_back(kFirstOtherCode + i, u"OTHER" + std::u16string(digits.begin(), digits.end()));
    }
    CMarketData& quotes = CData::GetInstance()->GetMarketData();
    // The buy price the quote store gives for the product's code (the symbol's spread applied).
    const auto storedBuy = [&] {
        MarketItem row;
        DataRequestInfo slot;
        quotes.GetOneMarket(codeId, row, slot, false);
        return row.quote.fBuy;
    };
    DeliverDictionary(codes);
    StoreQuote(codeId, 150.25f, 150.20f);
    ASSERT_TRUE(PumpUntil([&] { return store->IsDictArrived(); }));
    ASSERT_FLOAT_EQ(storedBuy(), static_cast<float>(product->buyPrice));

    for (const auto& [id, code] : codes) {
        StoreQuote(id, 151.50f, 151.45f);
        quotes.MarkChanged(id);
    }
    const float expected = storedBuy();
    ASSERT_GT(expected, 151.0f);
    quotes.FlushNotify();

    EXPECT_TRUE(PumpUntil([&] { return static_cast<float>(product->buyPrice) == expected; }))
        << "the product kept " << product->buyPrice;
}

INSTANTIATE_TEST_SUITE_P(Flushes, QuoteNotices,
                         ::testing::Values(FlushCase{"AQuietFeedNamesEachCode", 3},
                                           FlushCase{"ABusyFeedSendsOneNoticeForAllCodes",
                                                     static_cast<int>(CMarketData::kMaxPerCodeFlush) + 6}),
                         [](const ::testing::TestParamInfo<FlushCase>& info) { return std::string(info.param.name); });

using SymbolLoadQuotes = BrokerFixture;

TEST_F(SymbolLoadQuotes, ThePanelIsFilledOnlyOnceTheDictionaryHasArrived)
{
    LoginAndLoad();
    const LoginLoadState& load = Dialog().Dispatcher()->LoadState();
    ASSERT_TRUE(load.symbolsLoaded && load.positionsLoaded && load.ordersLoaded);
    EXPECT_FALSE(load.positionsFilled);
    EXPECT_FALSE(load.ordersFilled);

    DeliverDictionary({{kFirstOtherCode, u"OTHER"}});
    ASSERT_TRUE(PumpUntil([&] { return CTradeData::GetInstance()->IsDictArrived(); }));
    EXPECT_TRUE(load.positionsFilled);
    EXPECT_TRUE(load.ordersFilled);
}

} // namespace
} // namespace pxr9::trading::session::testing
