// Bringing the trade products up to date: their USD cross products, their first prices from the
// quote store and the links between position rows and products.

#include "DispatchTestSupport.h"

#include "marketdata/CodeKey.h"
#include "outside/qkconnect/CommandCodes.h"
#include "trading/GroupType.h"
#include "trading/ProductDataRefresher.h"

#include <functional>
#include <string>
#include <tuple>

namespace pxr9::trading::testing {
namespace {

// A dictionary code that is no trade product's source.
constexpr int kDictionaryChfCode = 700'001;

class ProductDataRefresh : public DispatchFixture
{
protected:
    ProductDataRefresh()
    {
        // The crossed pairs first, so that adding them finds no cross yet.
        euroYen = AddSymbol(MakeSymbol(3, L"EURJPY", L"EJP"));
        euroPound = AddSymbol(MakeSymbol(4, L"EURGBP", L"EGB"));
        euroFranc = AddSymbol(MakeSymbol(5, L"EURCHF", L"ECH"));
        euroZloty = AddSymbol(MakeSymbol(6, L"EURPLN", L"EPL"));
        yen = AddSymbol(MakeSymbol(1, L"USDJPY", L"UJP"));
        cable = AddSymbol(MakeSymbol(2, L"GBPUSD", L"GBP"));
    }

    // The product's cross fields as one comparable value.
    static std::tuple<int, int, int> Cross(const TradeProductPtr& product)
    {
        return {product->crossCodeId, product->crossInverted, product->crossFound};
    }

    TradeProductPtr yen, cable, euroYen, euroPound, euroFranc, euroZloty;
};

TEST_F(ProductDataRefresh, CrossProductsComeFromTheTradeProductsThenTheDictionary)
{
    DeliverDictionary({{kDictionaryChfCode, u"USDCHF"}});
    // The fields of USD pairs are never touched: mark them to see that.
    yen->crossCodeId = 99;
    cable->crossCodeId = 98;

    // Nothing happens before the symbol list is complete.
    dispatcher.Refresher().UpdateAllProductData();
    EXPECT_EQ(Cross(euroYen), std::make_tuple(0, 0, 0));

    dispatcher.LoadState().symbolsLoaded = true;
    dispatcher.Refresher().UpdateAllProductData();
    EXPECT_EQ(Cross(euroYen), std::make_tuple(KeyToId("UJP"), 1, 1));   // USD + JPY: inverted
    EXPECT_EQ(Cross(euroPound), std::make_tuple(KeyToId("GBP"), 0, 1)); // GBP + USD: direct
    EXPECT_EQ(Cross(euroFranc), std::make_tuple(kDictionaryChfCode, 1, 1));
    EXPECT_EQ(Cross(euroZloty), std::make_tuple(0, 0, 0)); // nowhere
    EXPECT_EQ(yen->crossCodeId, 99);
    EXPECT_EQ(cable->crossCodeId, 98);
}

TEST_F(ProductDataRefresh, NothingIsResolvedWhileTheDictionaryIsEmpty)
{
    dispatcher.LoadState().symbolsLoaded = true;
    dispatcher.Refresher().UpdateAllProductData();
    EXPECT_EQ(Cross(euroYen), std::make_tuple(0, 0, 0));
}

struct FirstPriceCase
{
    const char* name;
    double price;    // the product's buy and sell price before the refresh
    bool takesQuote; // whether the quote of its display name replaces it
};

class FirstPrices : public ProductDataRefresh, public ::testing::WithParamInterface<FirstPriceCase>
{};

// A price strictly inside (-0.001, 0.001) counts as missing and is taken from the quote of the
// product's display name (the product's own source code has no quote here).
TEST_P(FirstPrices, MissingPricesAreTakenFromTheQuoteOfTheDisplayName)
{
    // A precious-metals group: a trade name's code is made of its first four bytes ("XAUU"),
    // which is not the product's source code ("XAU").
    PXR9_GROUP_INFO group = store.GetGroup();
    group.name.Set(L"pmstandard");
    store.SetGroup(group);
    ASSERT_TRUE(MakeGroupType());
    SetGroupTypeKnown(true);
    const int nameCode = KeyToId("XAUU");
    const TradeProductPtr gold = AddSymbol(MakeSymbol(7, L"XAUUSD", L"XAU"));
    DeliverDictionary({{nameCode, u"XAUUSD"}});
    StoreQuote(nameCode, 2050, 2049);
    Price(gold, GetParam().price, GetParam().price);
    gold->quoteKnown = 0;

    dispatcher.Refresher().FirstReqTick();

    if (GetParam().takesQuote) {
        EXPECT_DOUBLE_EQ(gold->buyPrice, 2050);
        EXPECT_DOUBLE_EQ(gold->sellPrice, 2049);
        EXPECT_EQ(gold->codeId, nameCode);
        EXPECT_EQ(gold->quoteKnown, 1);
    } else {
        EXPECT_DOUBLE_EQ(gold->buyPrice, GetParam().price);
        EXPECT_EQ(gold->quoteKnown, 0);
    }
    // A product whose name and source both lack a quote keeps what it had.
    EXPECT_DOUBLE_EQ(euroZloty->buyPrice, 0);
    EXPECT_EQ(euroZloty->quoteKnown, 0);
}

INSTANTIATE_TEST_SUITE_P(Prices, FirstPrices,
                         ::testing::Values(FirstPriceCase{"Zero", 0, true},
                                           FirstPriceCase{"FiveTenThousandthsIsUnpriced", 0.0005, true},
                                           FirstPriceCase{"NegativeFiveTenThousandthsIsUnpriced", -0.0005, true},
                                           FirstPriceCase{"TwoThousandthsIsAPrice", 0.002, false},
                                           FirstPriceCase{"ARealPrice", 2010, false}),
                         [](const ::testing::TestParamInfo<FirstPriceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ProductDataRefresh, LinkingTwiceListsEachPositionRowOnce)
{
    Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"EURJPY", 1, 1.0, 160)));
    Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(2, L"EURJPY", 2, 0.5, 161)));

    dispatcher.Refresher().LinkPositionsToProducts();
    dispatcher.Refresher().LinkPositionsToProducts();

    ASSERT_EQ(euroYen->positionRows.size(), 2u);
    EXPECT_NE(euroYen->positionRows[0]->Id(), euroYen->positionRows[1]->Id());
    EXPECT_TRUE(yen->positionRows.empty());
}

// The sweep after a busy flush ("every code changed"): gold is quoted and swept once before each case.
class QuoteSweep : public DispatchFixture
{
public:
    // What a case may do between two sweeps.
    using DispatchFixture::AddSymbol;
    using DispatchFixture::Feed;

protected:
    QuoteSweep()
    {
        gold = AddSymbol(MakeSymbol(1, L"XAUUSD", L"XAU"));
        DeliverDictionary({{kGoldCode, u"XAU"}});
        StoreQuote(kGoldCode, 2030, 2031);
        dispatcher.Refresher().RefreshChangedQuotes();
    }

    // Whether gold's windows were handed its quote since the calls were last cleared.
    [[nodiscard]] bool GoldRefreshed() const { return peers.Has("RefreshOrderQuote " + std::to_string(kGoldCode)); }

    const int kGoldCode = KeyToId("XAU");
    TradeProductPtr gold;
};

struct SweepCase
{
    const char* name;
    std::function<void(QuoteSweep&)> change; // what happens between two sweeps
    bool goldRefreshed;                      // whether the second sweep refreshes gold
};

class QuoteSweepCases : public QuoteSweep, public ::testing::WithParamInterface<SweepCase>
{};

// A product is refreshed again when its quote was written, and when anything else a refresh reads
// changed (its symbol, the dictionary, the positions or orders); otherwise the sweep leaves it.
TEST_P(QuoteSweepCases, RefreshesWhatChangedSinceTheLastSweep)
{
    ASSERT_TRUE(GoldRefreshed()); // the first sweep takes every product
    GetParam().change(*this);
    peers.calls.clear();
    dispatcher.Refresher().RefreshChangedQuotes();
    EXPECT_EQ(GoldRefreshed(), GetParam().goldRefreshed);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, QuoteSweepCases,
    ::testing::Values(
        SweepCase{"NothingChanged", [](QuoteSweep&) {}, false},
        SweepCase{"AnotherCodesQuoteWritten", [](QuoteSweep&) { StoreQuote(KeyToId("EUR"), 1.1f, 1.2f); }, false},
        SweepCase{"QuoteWritten", [](QuoteSweep&) { StoreQuote(KeyToId("XAU"), 2040, 2041); }, true},
        SweepCase{"SymbolChanged",
                  [](QuoteSweep& sweep) {
                      PXR9_DATA_SYMBOL symbol = MakeSymbol(1, L"XAUUSD", L"XAU");
                      symbol.digits = 3;
                      sweep.AddSymbol(symbol);
                  },
                  true},
        SweepCase{"DictionaryReloaded",
                  [](QuoteSweep&) {
                      DeliverDictionary({{KeyToId("XAU"), u"XAU"}});
                  },
                  true},
        SweepCase{"PositionOpened",
                  [](QuoteSweep& sweep) {
                      sweep.Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"XAUUSD", 1, 1.0, 2000)));
                  },
                  true},
        SweepCase{"OrderPlaced",
                  [](QuoteSweep& sweep) {
                      sweep.Feed(MakeListCommand(CMD_ORDER_LIST, std::vector{MakeOrder(1, 2, 1)}, {0, 1, 1, 0}));
                  },
                  true}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

TEST_F(QuoteSweep, AWrittenQuoteReachesTheProductAndItsPositions)
{
    Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"XAUUSD", 1, 1.0, 2000)));
    dispatcher.Refresher().RefreshChangedQuotes();
    StoreQuote(kGoldCode, 2040, 2041);
    dispatcher.Refresher().RefreshChangedQuotes();
    EXPECT_DOUBLE_EQ(gold->buyPrice, 2040);
    EXPECT_DOUBLE_EQ(gold->sellPrice, 2041);
    EXPECT_DOUBLE_EQ(store.Book().GetPositionRow(L"1")->row.profit, 4100); // 41.00 up at the sell price
}

// The symbol lists' own refresh still takes every product, changed or not.
TEST_F(QuoteSweep, RefreshingEveryQuoteTakesUnchangedProductsToo)
{
    peers.calls.clear();
    dispatcher.Refresher().RefreshQuote(0);
    EXPECT_TRUE(GoldRefreshed());
}

// The sweep when no window shows a product: a product the account holds, converts a held
// product's profit through or has a pending order on is handed to the windows; any other takes
// its prices alone (nothing the windows show depends on it).
class QuoteSweepInTrade : public QuoteSweep
{
public:
    using QuoteSweep::Feed;
    // An order window shows the product.
    void ShowProduct(const std::string& name) { peers.shownProducts.insert(name); }

protected:
    QuoteSweepInTrade()
    {
        peers.showsEveryProduct = false;
        euroYen = AddSymbol(MakeSymbol(3, L"EURJPY", L"EJP"));
        yen = AddSymbol(MakeSymbol(2, L"USDJPY", L"UJP"));
        DeliverDictionary({{kGoldCode, u"XAU"}, {kYenCode, u"UJP"}, {KeyToId("EJP"), u"EJP"}});
        dispatcher.LoadState().symbolsLoaded = true;
        dispatcher.Refresher().UpdateAllProductData(); // EURJPY converts through USDJPY
        StoreQuote(kYenCode, 150, 150.02f);
        StoreQuote(KeyToId("EJP"), 160, 160.02f);
        dispatcher.Refresher().RefreshChangedQuotes();
        peers.calls.clear();
    }

    // Whether the code's quote reached the order, close and stop-loss windows since the calls
    // were last cleared.
    [[nodiscard]] bool HandedOn(int codeId) const
    {
        const std::string code = std::to_string(codeId);
        return peers.Has("RefreshOrderQuote " + code) && peers.Has("RefreshClosePositions " + code) &&
               peers.Has("RefreshStopQuote " + code);
    }

    const int kYenCode = KeyToId("UJP");
    TradeProductPtr euroYen, yen;
};

struct InTradeCase
{
    const char* name;
    std::function<void(QuoteSweepInTrade&)> change; // before gold's quote is written
    bool handedOn;                                  // whether the sweep hands gold's quote on
};

class InTradeCases : public QuoteSweepInTrade, public ::testing::WithParamInterface<InTradeCase>
{};

TEST_P(InTradeCases, HandsOnTheProductsTheAccountTradesInOrAWindowShows)
{
    GetParam().change(*this);
    dispatcher.Refresher().RefreshChangedQuotes();
    peers.calls.clear();
    StoreQuote(kGoldCode, 2040, 2041);
    dispatcher.Refresher().RefreshChangedQuotes();
    EXPECT_DOUBLE_EQ(gold->buyPrice, 2040); // every product takes its prices
    EXPECT_DOUBLE_EQ(gold->sellPrice, 2041);
    EXPECT_EQ(HandedOn(kGoldCode), GetParam().handedOn);
    EXPECT_EQ(peers.Has("UpdateOrderList XAUUSD 0"), GetParam().handedOn);
}

INSTANTIATE_TEST_SUITE_P(
    Products, InTradeCases,
    ::testing::Values(
        InTradeCase{"NobodyTradesOrShowsIt", [](QuoteSweepInTrade&) {}, false},
        InTradeCase{"AnotherProductIsShown", [](QuoteSweepInTrade& sweep) { sweep.ShowProduct("EURJPY"); }, false},
        InTradeCase{"AnOrderWindowShowsIt", [](QuoteSweepInTrade& sweep) { sweep.ShowProduct("XAUUSD"); }, true},
        InTradeCase{"APositionOfItIsHeld",
                    [](QuoteSweepInTrade& sweep) {
                        sweep.Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"XAUUSD", 1, 1.0, 2000)));
                    },
                    true},
        InTradeCase{"AnOrderOnItIsPending",
                    [](QuoteSweepInTrade& sweep) {
                        sweep.Feed(MakeListCommand(CMD_ORDER_LIST, std::vector{MakeOrder(1, 2, 1)}, {0, 1, 1, 0}));
                    },
                    true}),
    [](const ::testing::TestParamInfo<InTradeCase>& info) { return std::string(info.param.name); });

// A product never handed on before takes its newest quote with the windows once a position of
// it is opened, and the position's profit follows it.
TEST_F(QuoteSweepInTrade, APositionOpenedOnAProductNotHandedOnBeforeTakesItsNewestQuote)
{
    StoreQuote(kGoldCode, 2040, 2041);
    dispatcher.Refresher().RefreshChangedQuotes();
    ASSERT_FALSE(HandedOn(kGoldCode));
    Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"XAUUSD", 1, 1.0, 2000)));
    peers.calls.clear();
    dispatcher.Refresher().RefreshChangedQuotes();
    EXPECT_TRUE(HandedOn(kGoldCode));
    EXPECT_DOUBLE_EQ(store.Book().GetPositionRow(L"1")->row.profit, 4100); // 41.00 up at the sell price
}

// A quote of the product a held position's profit converts through is handed on, and that
// position's profit is worked out again at the new rate.
TEST_F(QuoteSweepInTrade, TheCrossOfAHeldPositionIsHandedOnAndItsProfitFollows)
{
    Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"EURJPY", 1, 1.0, 150)));
    dispatcher.Refresher().RefreshChangedQuotes();
    const double before = store.Book().GetPositionRow(L"1")->row.profit;
    ASSERT_NE(before, 0);
    peers.calls.clear();
    StoreQuote(kYenCode, 100, 100.02f);
    dispatcher.Refresher().RefreshChangedQuotes();
    EXPECT_TRUE(HandedOn(kYenCode));
    EXPECT_FALSE(HandedOn(KeyToId("EJP"))); // its own quote was not written
    EXPECT_NE(store.Book().GetPositionRow(L"1")->row.profit, before);
}

// A held product whose profit converts through a code only the dictionary knows (no trade
// product has it): the code's first quote still recomputes the position, which had no rate, and
// refreshes its panel rows, whether it arrives alone or in a sweep.
struct DictionaryCrossCase
{
    const char* name;
    std::function<void(ProductDataRefresher&, int)> deliver; // hands the written quote on
};

class DictionaryCrossQuotes : public QuoteSweep, public ::testing::WithParamInterface<DictionaryCrossCase>
{
protected:
    DictionaryCrossQuotes()
    {
        peers.showsEveryProduct = false;
        euroFranc = AddSymbol(MakeSymbol(5, L"EURCHF", L"ECH"));
        DeliverDictionary({{kGoldCode, u"XAU"}, {kDictionaryChfCode, u"USDCHF"}, {KeyToId("ECH"), u"ECH"}});
        dispatcher.LoadState().symbolsLoaded = true;
        dispatcher.Refresher().UpdateAllProductData(); // EURCHF converts through the dictionary's USDCHF
        StoreQuote(KeyToId("ECH"), 0.95f, 0.95f);
        dispatcher.Refresher().RefreshChangedQuotes();
        Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"EURCHF", 1, 1.0, 0.94)));
        dispatcher.Refresher().RefreshChangedQuotes();
        peers.calls.clear();
    }

    TradeProductPtr euroFranc;
};

TEST_P(DictionaryCrossQuotes, APositionFollowsAQuoteOfItsDictionaryCross)
{
    ASSERT_EQ(euroFranc->crossCodeId, kDictionaryChfCode);
    ASSERT_FALSE(store.GetProduct(IdToKey(kDictionaryChfCode)));
    ASSERT_EQ(store.Book().GetPositionRow(L"1")->row.profit, 0); // no rate yet
    StoreQuote(kDictionaryChfCode, 0.8f, 0.8f);
    GetParam().deliver(dispatcher.Refresher(), kDictionaryChfCode);
    // 0.01 up on 100 francs, at 0.8 francs a dollar.
    EXPECT_NEAR(store.Book().GetPositionRow(L"1")->row.profit, 1.25, 0.006);
    EXPECT_NEAR(store.m_dFloatingProfitTotal, 1.25, 0.006);
    EXPECT_TRUE(peers.Has("UpdateOrderList EURCHF 0"));
}

INSTANTIATE_TEST_SUITE_P(
    Deliveries, DictionaryCrossQuotes,
    ::testing::Values(DictionaryCrossCase{"AloneAsItIsWritten", [](ProductDataRefresher& refresher,
                                                                   int code) { refresher.RefreshQuote(code); }},
                      DictionaryCrossCase{"InTheSweepOfChangedQuotes", [](ProductDataRefresher& refresher,
                                                                          int) { refresher.RefreshChangedQuotes(); }}),
    [](const ::testing::TestParamInfo<DictionaryCrossCase>& info) { return std::string(info.param.name); });

// The digits of a product's symbol change its prices (rounded to them), handed on or not.
TEST_F(QuoteSweepInTrade, ChangedDigitsRoundThePricesOfAProductNotHandedOn)
{
    StoreQuote(kGoldCode, 2040.46f, 2041.44f);
    dispatcher.Refresher().RefreshChangedQuotes();
    EXPECT_NEAR(gold->buyPrice, 2040.46, 1e-3);
    PXR9_DATA_SYMBOL symbol = MakeSymbol(1, L"XAUUSD", L"XAU");
    symbol.digits = 1;
    AddSymbol(symbol);
    dispatcher.Refresher().RefreshChangedQuotes();
    EXPECT_NEAR(gold->buyPrice, 2040.5, 1e-3);
    EXPECT_NEAR(gold->sellPrice, 2041.4, 1e-3);
    EXPECT_FALSE(HandedOn(kGoldCode));
}

} // namespace
} // namespace pxr9::trading::testing
