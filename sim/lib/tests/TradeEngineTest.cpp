// The broker's order execution without a network: what it refuses, and that it is repeatable.

#include "sim/lib/TradeEngine.h"

#include "outside/qkconnect/CommandCodes.h"
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>

namespace pxr9::sim {
namespace {

using namespace pxr9::qkconnect;

constexpr std::uint32_t kAccount = 80001;
constexpr std::int64_t kNowMs = 1704164645000; // Tuesday 2024-01-02 03:04:05 UTC

class TradeEngineTest : public ::testing::Test
{
protected:
    // A fixed quote keeps the expected fills and refusals independent of the seeded prices.
    TradeEngineTest() { m_quotes.SetQuote("XAUUSD", {2000.00, 2000.35}); }

    // Builds a gold order of the test account with a slippage range of 10 points and request
    // number 400, which the tests expect back as the sequence of the answer. Market orders in
    // these tests pass 0 as the price.
    static PXR9_DATA_ORDER Order(std::uint8_t type, std::uint8_t dir, double volume, double price)
    {
        PXR9_DATA_ORDER order;
        order.accountid = kAccount;
        order.symbol.Set(L"XAUUSD");
        order.type = type;
        order.dir = dir;
        order.volume = volume;
        order.price = price;
        order.range = 10;
        order.requestid = 400;
        return order;
    }

    // The result of the request's simple response.
    static std::int32_t ResultOf(const TradeNotices& notices)
    {
        for (const TradeNotice& notice : notices) {
            if (const auto* response = std::get_if<SimpleResponseRecord>(&notice.record))
                return response->result;
        }
        // No simple response among the notices. A test that expects a result code then fails on
        // the comparison instead of reading a missing record.
        return -1;
    }

    // Members are constructed in the order they are declared, and each of the catalogue, the
    // quotes and the engine is built from members above it, so this order must be kept.
    SymbolCatalog m_symbols;
    TradeCatalog m_catalog{m_symbols};
    TradeQuotes m_quotes{m_catalog, 5};
    TradeAccounts m_accounts{TradeAccounts::StandardSet()};
    TradeEngine m_engine{m_catalog, m_quotes, m_accounts};
};

TEST_F(TradeEngineTest, RefusesRequestsItCannotCarryOut)
{
    struct Case
    {
        const char* name;
        PXR9_DATA_ORDER order;
        std::int32_t result;
    };
    PXR9_DATA_ORDER otherAccount = Order(kOrderMarket, 1, 1.0, 0);
    // The order names another account than the one passed to PendOrder, and the two have to agree.
    otherAccount.accountid = 90001;
    PXR9_DATA_ORDER unknownSymbol = Order(kOrderMarket, 1, 1.0, 0);
    unknownSymbol.symbol.Set(L"NOSUCH");
    PXR9_DATA_ORDER stopAboveBuy = Order(kOrderMarket, 1, 1.0, 0);
    stopAboveBuy.stoploss = 2001.00;
    PXR9_DATA_ORDER stopTooClose = Order(kOrderMarket, 1, 1.0, 0);
    // With two digits 10 points are 0.10, and this stop lies 0.05 below the bid of 2000.00.
    stopTooClose.stoploss = 1999.95; // within the 10-point stop level of the bid
    PXR9_DATA_ORDER noDirection = Order(kOrderMarket, 0, 1.0, 0);
    PXR9_DATA_ORDER closeUnknown = Order(kOrderClose, 2, 1.0, 0);
    closeUnknown.posid = 999;
    // Each case breaks one rule of an otherwise acceptable order. The 51 lots would also need more
    // margin than the 11 lots below them, yet the volume is what gets refused, so the volume is
    // checked before the margin. The pending prices of 2001.00 lie above both the ask of 2000.35
    // and the bid of 2000.00.
    const Case cases[] = {
        {"order of another account", otherAccount, kResultInvalidRequest},
        {"unknown symbol", unknownSymbol, kResultNoSuchSymbol},
        {"no direction", noDirection, kResultInvalidRequest},
        {"no volume", Order(kOrderMarket, 1, 0.0, 0), kResultInvalidVolume},
        {"volume between steps", Order(kOrderMarket, 1, 0.015, 0), kResultInvalidVolume},
        {"volume above the maximum", Order(kOrderMarket, 1, 51.0, 0), kResultInvalidVolume},
        {"margin beyond the free margin", Order(kOrderMarket, 1, 11.0, 0), kResultNoMoney},
        {"stop-loss above a buy", stopAboveBuy, kResultInvalidStops},
        {"stop-loss inside the stop level", stopTooClose, kResultInvalidStops},
        {"buy limit above the ask", Order(kOrderLimit, 1, 1.0, 2001.00), kResultInvalidPrice},
        {"sell stop above the bid", Order(kOrderStop, 2, 1.0, 2001.00), kResultInvalidPrice},
        {"pending order without price", Order(kOrderLimit, 1, 1.0, 0), kResultInvalidPrice},
        {"unknown order type", Order(3, 1, 1.0, 0), kResultInvalidRequest},
        {"close of an unknown position", closeUnknown, kResultNoSuchPosition},
    };
    for (const Case& c : cases) {
        // The cases share one engine, so a refusal that left something behind would show up in the
        // checks after the loop.
        const TradeNotices notices = m_engine.PendOrder(kAccount, c.order, kNowMs);
        // A refusal is a single notice, the simple response, without an order record beside it.
        ASSERT_EQ(1u, notices.size()) << c.name;
        EXPECT_EQ(c.result, ResultOf(notices)) << c.name;
        EXPECT_EQ(400u, notices[0].sequence) << c.name;
    }
    EXPECT_TRUE(m_engine.Positions(kAccount, kNowMs).empty());
    EXPECT_TRUE(m_engine.Orders(kAccount).empty());
}

// A symbol the broker trades under a name of its own is listed under that name with its code as
// the name it shows, its margin levels stay its own, and orders and positions carry that name; its
// code alone names no symbol.
TEST_F(TradeEngineTest, ASymbolTradedUnderANameOfItsOwnShowsItsCodeAndTakesOrdersUnderTheName)
{
    // The second argument maps a symbol's code to the name it is traded under. Symbols that are
    // not in the map keep their code as their name.
    const TradeCatalog catalog(m_symbols, {{"XAGUSD", "XAGUSD.m"}});
    const TradeSymbol* silver = catalog.FindSymbol("XAGUSD.m");
    ASSERT_NE(nullptr, silver);
    EXPECT_EQ(nullptr, catalog.FindSymbol("XAGUSD"));
    EXPECT_EQ(L"XAGUSD.m", silver->record.name.Get());
    EXPECT_EQ(L"XAGUSD", silver->record.displayname.Get());
    EXPECT_EQ(L"XAUUSD", catalog.FindSymbol("XAUUSD")->record.name.Get()) << "the others keep their code";
    const auto& levels = catalog.MarginLevels();
    // Margin levels refer to a symbol by its record id, so renaming must not detach them.
    EXPECT_EQ(2, std::count_if(levels.begin(), levels.end(), [&](const PXR9_SYMBOL_MARGIN_LEVEL& level) {
                  return level.symbolid == silver->record.id;
              }));
    EXPECT_NE(m_catalog.ListVersions().symbollistversion, catalog.ListVersions().symbollistversion)
        << "a terminal that kept the list under the code loads it again";

    TradeQuotes quotes(catalog, 5);
    // Quotes are set under the traded name as well, not under the code.
    quotes.SetQuote("XAGUSD.m", {23.450, 23.480});
    TradeAccounts accounts(TradeAccounts::StandardSet());
    TradeEngine engine(catalog, quotes, accounts);
    PXR9_DATA_ORDER order;
    order.accountid = kAccount;
    order.symbol.Set(L"XAGUSD.m");
    order.type = kOrderMarket;
    order.dir = 1;
    order.volume = 0.1;
    order.range = 10;
    ASSERT_EQ(kResultOk, ResultOf(engine.PendOrder(kAccount, order, kNowMs)));
    const auto positions = engine.Positions(kAccount, kNowMs);
    ASSERT_EQ(1u, positions.size());
    EXPECT_EQ(L"XAGUSD.m", positions[0].symbol.Get());
    // The order is the one just accepted with nothing but its symbol changed, so the refusal can
    // come from the name alone.
    order.symbol.Set(L"XAGUSD");
    EXPECT_EQ(kResultNoSuchSymbol, ResultOf(engine.PendOrder(kAccount, order, kNowMs)))
        << "the code is no symbol's name";
}

// Profits in another currency are converted through the USD pair of that currency, found by its
// code when the broker trades the pair under a name of its own.
TEST_F(TradeEngineTest, ProfitsConvertThroughAUsdPairTradedUnderANameOfItsOwn)
{
    const TradeCatalog catalog(m_symbols, {{"USDJPY", "USDJPY.m"}});
    TradeQuotes quotes(catalog, 5);
    // The two sides differ enough to show which one is used: 15000 / 150.000 is exactly 100, while
    // 15000 / 150.020 is about 99.987 and falls outside the tolerance.
    quotes.SetQuote("USDJPY.m", {150.000, 150.020});
    const TradeValuation valuation(catalog, quotes);
    const TradeSymbol* euroYen = catalog.FindSymbol("EURJPY");
    ASSERT_NE(nullptr, euroYen);
    EXPECT_NEAR(100.0, valuation.ToAccountCurrency(*euroYen, 15000.0, kNowMs), 1e-9) << "15000 yen at 150";
}

TEST_F(TradeEngineTest, ClosingMoreThanIsHeldIsRefused)
{
    ASSERT_EQ(kResultOk, ResultOf(m_engine.PendOrder(kAccount, Order(kOrderMarket, 1, 0.5, 0), kNowMs)));
    const std::uint32_t position = m_engine.Positions(kAccount, kNowMs).at(0).posid;
    // 0.6 is more than the 0.5 held. 0.495 is less, but falls between volume steps, as 0.015 does
    // for a new order.
    for (const double volume : {0.6, 0.495}) {
        // A buy is closed by an order in the opposite direction, 2, that names the position.
        PXR9_DATA_ORDER close = Order(kOrderClose, 2, volume, 0);
        close.posid = position;
        EXPECT_EQ(kResultInvalidVolume, ResultOf(m_engine.PendOrder(kAccount, close, kNowMs))) << volume;
    }
    // Neither refused close may have taken anything off the position.
    EXPECT_DOUBLE_EQ(0.5, m_engine.Positions(kAccount, kNowMs).at(0).volume);
}

// A refused cancel keeps the order and says so in both answers: the cancel command carries the
// refusal as its code, the response as its result; once cancels are carried out again it goes.
TEST_F(TradeEngineTest, ARefusedCancelKeepsTheOrderAndCarriesTheRefusalInBothAnswers)
{
    // The limit lies below the ask of 2000.35, so the order stays pending and there is something
    // to cancel.
    ASSERT_EQ(kResultOk, ResultOf(m_engine.PendOrder(kAccount, Order(kOrderLimit, 1, 0.5, 1990.0), kNowMs)));
    CancelOrderRequest cancel;
    cancel.accountid = kAccount;
    cancel.orderid = m_engine.Orders(kAccount).at(0).id;
    cancel.requestid = 401;

    m_engine.RefuseCancels(kResultTradeDisabled);
    TradeNotices notices = m_engine.CancelOrder(kAccount, cancel, kNowMs);
    EXPECT_EQ(kResultTradeDisabled, ResultOf(notices));
    // The cancel record comes first and the simple response second, and the checks below read the
    // record by that position.
    ASSERT_EQ(2u, notices.size());
    const auto* refused = std::get_if<OrderCancelRecord>(&notices[0].record);
    ASSERT_NE(nullptr, refused);
    EXPECT_EQ(static_cast<std::uint32_t>(kResultTradeDisabled), refused->code);
    EXPECT_EQ(cancel.orderid, refused->orderid);
    // The detail shows the order as it stands after the refusal, so it must not claim a cancelled
    // state.
    EXPECT_NE(kOrderCancelled, refused->detail.status);
    EXPECT_EQ(1u, m_engine.Orders(kAccount).size()) << "the order stays";

    // Zero ends the refusals. The same request is then sent again unchanged, request number
    // included, and is carried out.
    m_engine.RefuseCancels(0);
    notices = m_engine.CancelOrder(kAccount, cancel, kNowMs);
    EXPECT_EQ(kResultOk, ResultOf(notices));
    const auto* done = std::get_if<OrderCancelRecord>(&notices.at(0).record);
    ASSERT_NE(nullptr, done);
    EXPECT_EQ(0u, done->code);
    EXPECT_EQ(kOrderCancelled, done->detail.status);
    EXPECT_TRUE(m_engine.Orders(kAccount).empty());
}

TEST_F(TradeEngineTest, SettlementStartsTodaysDealsAfreshAndKeepsThePositions)
{
    ASSERT_EQ(kResultOk, ResultOf(m_engine.PendOrder(kAccount, Order(kOrderMarket, 1, 0.5, 0), kNowMs)));
    ASSERT_EQ(1u, m_engine.Deals(kAccount).size());

    (void)m_engine.Settle(kNowMs + 24 * 3600 * 1000);
    // The deals go from the plain list and from the paged one alike.
    EXPECT_TRUE(m_engine.Deals(kAccount).empty());
    EXPECT_TRUE(m_engine.DealPage(kAccount, {}).records.empty());
    EXPECT_EQ(1u, m_engine.Positions(kAccount, kNowMs).size());

    // One deal after this order, not two, shows that the count began again at the settlement.
    ASSERT_EQ(kResultOk, ResultOf(m_engine.PendOrder(kAccount, Order(kOrderMarket, 2, 0.1, 0), kNowMs)));
    EXPECT_EQ(1u, m_engine.Deals(kAccount).size());
}

// Two quote sources with the same seed must agree on prices, and engines built on them must hand
// out the same order and position ids. A different seed has to give another price, otherwise the
// seed would have no effect.
TEST_F(TradeEngineTest, SameSeedGivesTheSameFills)
{
    TradeQuotes quotes(m_catalog, 5);
    TradeQuotes sameSeed(m_catalog, 5);
    TradeQuotes otherSeed(m_catalog, 6);
    const TradeSymbol& euro = *m_catalog.FindSymbol("EURUSD");
    EXPECT_DOUBLE_EQ(quotes.QuoteOf(euro, kNowMs).bid, sameSeed.QuoteOf(euro, kNowMs).bid);
    EXPECT_NE(quotes.QuoteOf(euro, kNowMs).bid, otherSeed.QuoteOf(euro, kNowMs).bid);
    const TradeQuote quote = quotes.QuoteOf(euro, kNowMs);
    // The spread is 0.00012, compared with a tolerance because bid plus spread is not exact in
    // binary floating point.
    EXPECT_NEAR(quote.bid + 0.00012, quote.ask, 1e-9);

    TradeEngine first(m_catalog, quotes, m_accounts);
    TradeEngine second(m_catalog, sameSeed, m_accounts);
    PXR9_DATA_ORDER order = Order(kOrderMarket, 2, 1.0, 0);
    order.symbol.Set(L"EURUSD");
    const TradeNotices a = first.PendOrder(kAccount, order, kNowMs);
    const TradeNotices b = second.PendOrder(kAccount, order, kNowMs);
    ASSERT_EQ(a.size(), b.size());
    // The filled order has to be the first notice, since std::get throws when the variant holds
    // another record.
    const auto& filledA = std::get<PXR9_DATA_ORDER>(a[0].record);
    const auto& filledB = std::get<PXR9_DATA_ORDER>(b[0].record);
    EXPECT_EQ(filledA.id, filledB.id);
    EXPECT_EQ(filledA.posid, filledB.posid);
    // A sell fills at the bid.
    EXPECT_DOUBLE_EQ(quote.bid, filledA.price);
    EXPECT_DOUBLE_EQ(filledA.price, filledB.price);
}

TEST_F(TradeEngineTest, ProfitInAnotherCurrencyIsConvertedToDollars)
{
    // The buy fills at the ask of 150.015. It is later valued at the bid of 151.515, which makes
    // the gain exactly 1.5 yen.
    m_quotes.SetQuote("USDJPY", {150.000, 150.015});
    PXR9_DATA_ORDER order = Order(kOrderMarket, 1, 1.0, 0);
    order.symbol.Set(L"USDJPY");
    ASSERT_EQ(kResultOk, ResultOf(m_engine.PendOrder(kAccount, order, kNowMs)));
    m_quotes.SetQuote("USDJPY", {151.515, 151.530});
    const _st_Data2_Pos position = m_engine.Positions(kAccount, kNowMs).at(0);
    // 1.5 yen a dollar on 100,000 dollars is 150,000 yen, at 151.515 yen a dollar.
    EXPECT_DOUBLE_EQ(std::round(150000.0 / 151.515 * 100) / 100, position.profit);
}

} // namespace
} // namespace pxr9::sim
