// End to end: the trade store filled through a real gateway session from the broker's trade
// service over loopback, driven as the trading dialog drives it.

#include "testsupport/GatewayStoreRig.h"

#include "outside/qkconnect/FixedText.h"
#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/QkConSessionHandler.h"
#include "sim/lib/TradeFault.h"
#include "trading/InterfaceSymbol.h"

#include <gtest/gtest.h>

namespace pxr9::trading::testing {
namespace {

using qkconnect::kOrderClose;
using qkconnect::kOrderLimit;
using qkconnect::kOrderMarket;
using qkconnect::kOrderStop;
using sim::testing::kDemoAccount;
using sim::testing::MakeOrder;

// Half a cent: two money amounts closer than this count as equal, which absorbs floating-point
// differences between the store's sums and the broker's.
constexpr double kCents = 0.005;
constexpr std::uint8_t kBuy = 1;
constexpr std::uint8_t kSell = 2;

// Joins the test framework's fixture with the rig that supplies broker, gateway, session and
// store. The helpers here wait on conditions by pumping messages, because the answers to a request
// arrive later and not within the call that sends it.
class GatewayStoreTest : public ::testing::Test, public GatewayStoreRig
{
protected:
    // A failed assertion in SetUp keeps the test body from running, so each test can rely on a
    // finished login and load.
    void SetUp() override { ASSERT_TRUE(LoginAndLoad()) << DescribeLoad(); }

    // Sends a market order as the order dialog does and waits until its position is in the store.
    std::uint32_t OpenPosition(const wchar_t* symbol, std::uint8_t dir, double volume, double price)
    {
        // Counted before sending, so that positions opened earlier do not satisfy the wait below.
        const std::size_t before = store.Book().GetPositions().size();
        PXR9_DATA_ORDER order =
            MakeOrder(symbol, dir, kOrderMarket, volume, price, RegisterRequest(kRequestMarketOrder));
        order.range = 10;
        session->PendOrder(0, order);
        // The new position alone does not end the wait: callers read margin and balance straight
        // afterwards, so the account figures must have caught up with the broker too.
        EXPECT_TRUE(PumpUntil([&] { return store.Book().GetPositions().size() > before && AccountMatchesBroker(); }));
        // The highest key is taken as the new position, which needs ids that rise with each
        // opening. The expectation above does not stop on failure, hence the check for an empty
        // book; 0 then tells the caller that nothing was opened.
        return store.Book().GetPositions().empty() ? 0 : store.Book().GetPositions().rbegin()->first;
    }

    [[nodiscard]] bool AccountMatchesBroker()
    {
        const sim::AccountFigures figures = broker.Figures();
        const PXR9_ACCOUNT_INFO& account = store.GetAccount();
        return std::abs(account.Balance - figures.balance) < kCents &&
               std::abs(account.Margin - figures.margin) < kCents && std::abs(account.Equity - figures.equity) < kCents;
    }

    // The broker answers in order: once a later request is answered, every earlier answer has
    // been dispatched, and the pump afterwards drains the wake-ups posted with them.
    [[nodiscard]] bool ServerTimeRoundTrip()
    {
        // Cleared first, so that a value other than zero can only come from an answer received
        // after this point.
        store.m_nLastServerTime = 0;
        session->GetServerTime(0);
        const bool answered = PumpUntil([&] { return store.m_nLastServerTime != 0; });
        Pump();
        return answered;
    }

    // Has the broker show the fault; true once the session reported the error and dropped the
    // trade channel (events from the before-th on), with the queue pumped afterwards.
    [[nodiscard]] bool InjectAndAwaitDrop(sim::TradeFault fault, int errorCode, std::size_t before)
    {
        broker.Run([fault](sim::TradeService& service) { service.InjectFault(fault); });
        // The caller takes the event count before the fault is injected. Counted later, an error
        // that came quickly could lie before the starting point and the wait would miss it.
        const bool reported = gateway.WaitForEvent(
            [errorCode](const auto& event) { return event.kind == SessionEventKind::Error && event.code == errorCode; },
            before);
        const bool dropped = gateway.WaitForEvent(SessionEventKind::Disconnected, 0, before);
        Pump();
        // Both waits and the pump have run by now, so the queue is drained even if the expected
        // error was not seen.
        return reported && dropped;
    }

    [[nodiscard]] TradePositionRowPtr Row(std::uint32_t positionId) const
    {
        // The book finds its rows by the id written as text. Tests also use an empty result as the
        // sign that a row is gone.
        return store.Book().GetPositionRow(CString(std::to_wstring(positionId)));
    }
};

TEST_F(GatewayStoreTest, LoginLoadsEveryListOfTheAccountIntoTheStore)
{
    const std::vector<PXR9_DATA_SYMBOL> symbols = catalog.GroupSymbols(sim::TradeCatalog::kDemoGroup);
    ASSERT_GT(symbols.size(), sim::testing::InProcessTradeService::TestOptions().pageSize); // several pages
    // Equal counts in the interface list and the store show that no symbol was lost or listed
    // twice where one page ends and the next begins.
    EXPECT_EQ(symbols.size(), CInterfaceSymbol::GetInstance()->GetCount());
    EXPECT_EQ(symbols.size(), store.Products().GetBySource().size());
    for (const PXR9_DATA_SYMBOL& symbol : symbols) {
        const TradeProductPtr product = store.GetProductBySymbolName(CString(symbol.name.Get()));
        ASSERT_TRUE(product) << CString(symbol.name.Get()).ToUtf8();
        ASSERT_TRUE(product->symbol);
        EXPECT_EQ(symbol.id, product->symbol->id);
        EXPECT_EQ(symbol.margininit, product->symbol->margininit);
    }
    EXPECT_EQ(catalog.TradeTimes().size(), store.TradeTimes().GetList().size());
    EXPECT_EQ(catalog.Holidays().size(), store.Holidays().GetList().size());
    EXPECT_EQ(catalog.MarginLevels().size(), store.MarginLevels().GetCount());

    EXPECT_EQ(sim::TradeCatalog::kDemoGroup, store.GetGroup().id);
    EXPECT_EQ(L"USD", store.GetGroupCurrency());
    EXPECT_EQ(kDemoAccount, store.GetAccount().AccID);
    // The starting balance; the closing tests below build their expected balances on this 10000.
    EXPECT_DOUBLE_EQ(10000.0, store.GetAccount().Balance);
    ASSERT_EQ(1u, store.GetAccountList().size());
    EXPECT_EQ(kDemoAccount, store.GetAccountList().front().AccID);
    EXPECT_TRUE(store.Book().GetPositions().empty());
    EXPECT_TRUE(store.Book().GetOrders().empty());
    EXPECT_EQ(1, store.m_bySymbolsLoaded);
    // The three load completions each offer the hand-over; the dialog makes it once.
    EXPECT_GE(peers.Count("ShowMainWindow"), 3);
}

TEST_F(GatewayStoreTest, LoginAnswersHandTheirSessionValuesToTheStore)
{
    const std::vector<PXR9_USERLOGININFO> answers = gateway.LoginInfos();
    ASSERT_FALSE(answers.empty());
    // The first answer belongs to the login made in SetUp, so it is the accepted one.
    const PXR9_USERLOGININFO& accepted = answers.front();
    SessionValues values = store.GetGatewaySessionValues();
    EXPECT_EQ(CString(qkconnect::ReadFixedText(accepted.szToken, sizeof accepted.szToken)), values.text1);
    EXPECT_FALSE(values.text1.IsEmpty());
    EXPECT_EQ(L"ok", values.text4);
    EXPECT_EQ(static_cast<std::int32_t>(accepted.id), values.value);
    EXPECT_NE(0, values.value);
    EXPECT_EQ(0, values.flagA);

    // A refused login leaves no token of the login before in the store.
    const std::size_t before = gateway.EventCount();
    // The connection is dropped so that the refused login runs on a new one, while the store still
    // holds the token of the accepted login. That old token is what must disappear.
    broker.Run([](sim::TradeService& service) { service.InjectFault(sim::TradeFault::DropTradeConnections); });
    ASSERT_TRUE(gateway.WaitForEvent(SessionEventKind::Disconnected, 0, before));
    ConnectTrade();
    ASSERT_TRUE(gateway.WaitForEvent(SessionEventKind::Connected, 0, before));
    session->Login2(sim::testing::MakeLogin(L"80001", L"wrong1"));
    ASSERT_TRUE(gateway.WaitForEvent(SessionEventKind::LoginInfo, 0, before));
    values = store.GetGatewaySessionValues();
    EXPECT_TRUE(values.text1.IsEmpty());
    EXPECT_EQ(L"login failed", values.text4);
    EXPECT_NE(0, values.flagA);
}

TEST_F(GatewayStoreTest, MarketOrderFillsAndItsPositionRowAndDealAreListed)
{
    // The quote comes before the order, and the buy then fills at the higher of the two prices,
    // 2000.35.
    PriceProduct("XAUUSD", 2000.00, 2000.35);
    const std::uint32_t positionId = OpenPosition(L"XAUUSD", kBuy, 0.5, 2000.35);

    ASSERT_NE(0u, positionId);
    const auto position = store.Book().GetPosition(positionId);
    ASSERT_TRUE(position);
    EXPECT_NEAR(2000.35, position->price, 1e-9);
    EXPECT_NEAR(0.5, position->volume, 1e-9);
    const TradePositionRowPtr row = Row(positionId);
    ASSERT_TRUE(row);
    EXPECT_EQ(Product("XAUUSD"), row->product);
    ASSERT_EQ(1u, store.Book().GetDealList().size());
    EXPECT_EQ(positionId, store.Book().GetDealList().front()->posid);
    // The answer found its request, which is forgotten.
    EXPECT_EQ(0u, store.Requests().GetCount());
    EXPECT_EQ(1, peers.Count("AddResponseMsg 0 1"));
    EXPECT_TRUE(peers.Has("InsertChiCangList " + std::to_string(positionId)));
}

TEST_F(GatewayStoreTest, MarginAndEquityMatchTheBrokersFigures)
{
    PriceProduct("XAUUSD", 2000.00, 2000.35);
    PriceProduct("EURUSD", 1.09000, 1.09012);
    OpenPosition(L"XAUUSD", kBuy, 0.5, 2000.35);
    OpenPosition(L"EURUSD", kSell, 0.3, 1.09000);
    PriceProduct("XAUUSD", 2004.10, 2004.45);
    // Recalculates the floating profit at the new price before the comparison. The gold position
    // gains 2004.10 - 2000.35 = 3.75, which at 0.5 lots of 100 is 187.50.
    dispatcher.Positions().RecalcProfitForQuote(Product("XAUUSD").get(), 0);

    const sim::AccountFigures figures = broker.Figures();
    // Both symbols take 1000 of margin per lot here, so 0.5 and 0.3 lots give 500 + 300 = 800.
    EXPECT_NEAR(0.5 * 1000 + 0.3 * 1000, figures.margin, kCents);
    EXPECT_NEAR(figures.margin, store.m_dMarginTotal, kCents);
    EXPECT_NEAR(figures.margin, store.GetAccount().Margin, kCents);
    // Floating profit with the commission the broker holds back for the close.
    EXPECT_NEAR(figures.equity - figures.balance, store.m_dFloatingProfitTotal, kCents);
    EXPECT_NEAR(figures.balance, store.GetAccount().Balance, kCents);
}

TEST_F(GatewayStoreTest, PendingOrderIsPlacedModifiedTriggeredAndAnotherCancelled)
{
    PriceProduct("XAUUSD", 2000.00, 2000.35);
    // Both prices lie away from the market, a buy limit below 2000.35 and a sell stop below
    // 2000.00, so neither order triggers when it is placed.
    session->PendOrder(0, MakeOrder(L"XAUUSD", kBuy, kOrderLimit, 0.5, 1990.00, RegisterRequest(kRequestPendingOrder)));
    session->PendOrder(0, MakeOrder(L"XAUUSD", kSell, kOrderStop, 0.2, 1980.00, RegisterRequest(kRequestPendingOrder)));
    ASSERT_TRUE(PumpUntil([&] { return store.Book().GetOrders().size() == 2 && store.Requests().GetCount() == 0; }));
    // Copies, not references: the store's entries change or vanish during the steps below. The
    // first order sent is expected to have the lower id, and the two type checks confirm it.
    const PXR9_DATA_ORDER limit = *store.Book().GetOrders().begin()->second;
    const PXR9_DATA_ORDER stop = *store.Book().GetOrders().rbegin()->second;
    EXPECT_EQ(kOrderLimit, limit.type);
    EXPECT_EQ(kOrderStop, stop.type);

    PXR9_DATA_ORDER modify = limit;
    modify.price = 1995.00;
    // Each change needs a request id of its own, registered before sending, so that the answer can
    // be matched to it.
    modify.requestid = RegisterRequest(kRequestModifyOrder);
    session->UpdateOrder(modify);
    ASSERT_TRUE(PumpUntil([&] { return std::abs(store.Book().GetOrder(limit.id)->price - 1995.00) < 1e-9; }));

    session->CancelOrder(stop.id, kDemoAccount, RegisterRequest(kRequestCancelOrder), 1);
    ASSERT_TRUE(PumpUntil([&] { return !store.Book().GetOrder(stop.id); }));
    EXPECT_TRUE(peers.Has("OnOrderCancelled " + std::to_string(stop.id) + " order 1"));

    PriceProduct("XAUUSD", 1994.60, 1994.95); // reaches the modified limit
    // The buy price 1994.95 is under the modified limit of 1995.00 but above the former 1990.00,
    // so the trigger also proves that the broker took the change. The fill is at 1994.95, not at
    // the limit.
    ASSERT_TRUE(PumpUntil([&] { return store.Book().GetOrders().empty() && store.Book().GetPositions().size() == 1; }));
    const auto& position = *store.Book().GetPositions().begin()->second;
    EXPECT_NEAR(1994.95, position.price, 1e-9);
    EXPECT_TRUE(Row(position.posid));
    EXPECT_EQ(0u, store.Requests().GetCount());
}

TEST_F(GatewayStoreTest, StopLossAndTakeProfitAreSetAndTriggered)
{
    PriceProduct("XAUUSD", 2000.00, 2000.35);
    const std::uint32_t buy = OpenPosition(L"XAUUSD", kBuy, 1.0, 2000.35);
    // Works on a copy, so the store shows the new levels only once the broker's answer has brought
    // them.
    _st_Data2_Pos stops = *store.Book().GetPosition(buy);
    stops.stoploss = 1990.00;
    stops.takeprofit = 2010.00;
    session->UpdatePosition(stops, RegisterRequest(kRequestStopLevels));
    ASSERT_TRUE(PumpUntil(
        [&] { return std::abs(Row(buy)->row.takeprofit - 2010.00) < 1e-9 && store.Requests().GetCount() == 0; }));
    EXPECT_NEAR(1990.00, store.Book().GetPosition(buy)->stoploss, 1e-9);
    EXPECT_EQ(1, peers.Count("AddPositionStopsMsg " + std::to_string(buy) + " 1"));
    EXPECT_EQ(1, peers.Count("AddResponseMsg 0 7"));

    PriceProduct("XAUUSD", 2010.05, 2010.40);
    // The selling price 2010.05 has passed the take-profit of 2010.00. The wait includes the
    // account, since the balance is checked right after the position has gone.
    ASSERT_TRUE(PumpUntil([&] { return store.Book().GetPositions().empty() && AccountMatchesBroker(); }));
    EXPECT_FALSE(Row(buy));
    EXPECT_DOUBLE_EQ(0.0, store.m_dMarginTotal);
    EXPECT_DOUBLE_EQ(0.0, store.m_dFloatingProfitTotal);
    // The close is at the quote, not at the level: (2010.05 - 2000.35) x 100 = 970 profit, less 10
    // commission for one lot. A close at 2010.00 would give only 965.
    EXPECT_DOUBLE_EQ(10000.0 + 970.0 - 10.0, store.GetAccount().Balance);
    ASSERT_EQ(2u, store.Book().GetDealList().size());
    EXPECT_EQ(qkconnect::kDealCloseByTakeProfit, store.Book().GetDealList().back()->Reason);
}

TEST_F(GatewayStoreTest, PartialCloseLeavesTheRestOfThePositionInTheStore)
{
    PriceProduct("XAUUSD", 2000.00, 2000.35);
    const std::uint32_t positionId = OpenPosition(L"XAUUSD", kBuy, 1.0, 2000.35);
    PriceProduct("XAUUSD", 2005.35, 2005.70);

    PXR9_DATA_ORDER close =
        MakeOrder(L"XAUUSD", kSell, kOrderClose, 0.4, 2005.35, RegisterRequest(kRequestClosePosition));
    // A close is an order in the opposite direction that names its position; all three id fields
    // carry the position's id.
    close.id = close.refid = close.posid = positionId;
    close.range = 10;
    session->PendOrder(0, close);
    ASSERT_TRUE(PumpUntil([&] { return std::abs(Row(positionId)->row.lots - 0.6) < 1e-9 && AccountMatchesBroker(); }));
    EXPECT_NEAR(0.6, store.Book().GetPosition(positionId)->volume, 1e-9);
    EXPECT_NEAR(600.0, store.m_dMarginTotal, kCents);
    // 0.4 lots gain (2005.35 - 2000.35) x 0.4 x 100 = 200, and the commission for the closed part
    // is 4, so 10000 becomes 10196. The remaining 0.6 lots are not yet charged.
    EXPECT_DOUBLE_EQ(10196.0, store.GetAccount().Balance);
    ASSERT_EQ(2u, store.Book().GetDealList().size());
    EXPECT_NEAR(0.4, store.Book().GetDealList().back()->volume, 1e-9);
}

TEST_F(GatewayStoreTest, LateAnswerAfterTheClientsTimeOutIsMatchedAppliedAndNeverSentTwice)
{
    PriceProduct("XAUUSD", 2000.00, 2000.35);
    // Longer by one second than the 60 s after which the order windows give up. The delay follows
    // the sandbox clock, so the test moves time forward instead of waiting.
    broker.Run([](sim::TradeService& service) { service.SetOrderAnswerDelay(std::chrono::seconds(61)); });
    const std::uint32_t request = RegisterRequest(kRequestMarketOrder);
    PXR9_DATA_ORDER order = MakeOrder(L"XAUUSD", kBuy, kOrderMarket, 1.0, 2000.35, request);
    order.range = 10;
    session->PendOrder(0, order);
    // Makes sure the broker has received the order before the clock moves; otherwise its 61 s
    // would start from a later time and the steps below would not add up.
    ASSERT_TRUE(ServerTimeRoundTrip());
    // The order windows give up after 60 s; the store keeps the request and nothing is sent again.
    sandbox.clock.Advance(60'000);
    ASSERT_TRUE(ServerTimeRoundTrip());
    EXPECT_TRUE(store.Book().GetPositions().empty());
    EXPECT_TRUE(store.Requests().Find(request));

    sandbox.clock.Advance(1'000);
    // 60 + 1 seconds have now passed, so the held answer is due. It must open the position and
    // also remove the request that was kept for it.
    ASSERT_TRUE(PumpUntil([&] { return store.Book().GetPositions().size() == 1 && !store.Requests().Find(request); }));
    ASSERT_TRUE(PumpUntil([&] { return AccountMatchesBroker(); }));
    EXPECT_EQ(1, peers.Count("AddResponseMsg 0 1"));
    EXPECT_EQ(1u, store.Book().GetDealList().size());
    EXPECT_NEAR(1000.0, store.m_dMarginTotal, kCents);
    // A second order would have opened a second position on the broker.
    ASSERT_TRUE(ServerTimeRoundTrip());
    // One lot takes 1000 of margin; an order sent twice would show 2000 here.
    EXPECT_NEAR(1000.0, broker.Figures().margin, kCents);
}

TEST_F(GatewayStoreTest, MalformedFrameClosesTheChannelReportsAndLeavesTheStoreIntact)
{
    PriceProduct("XAUUSD", 2000.00, 2000.35);
    const std::uint32_t positionId = OpenPosition(L"XAUUSD", kBuy, 0.5, 2000.35);
    const std::size_t products = store.Products().GetBySource().size();
    const double margin = store.m_dMarginTotal;
    // Taken after the position is open, so that events from login and trading cannot pass for the
    // ones the fault causes.
    const std::size_t before = gateway.EventCount();

    ASSERT_TRUE(InjectAndAwaitDrop(sim::TradeFault::MalformedTradeFrame, qkconnect::kErrorBadFrame, before));

    EXPECT_EQ(products, store.Products().GetBySource().size());
    EXPECT_TRUE(Row(positionId));
    EXPECT_DOUBLE_EQ(margin, store.m_dMarginTotal);
    EXPECT_EQ(1u, store.Book().GetPositions().size());
}

TEST_F(GatewayStoreTest, MalformedCommandIsReportedAndNothingOfItReachesTheStore)
{
    // The login's last answers may still be on their way; they are not the malformed command's.
    ASSERT_TRUE(ServerTimeRoundTrip());
    const std::size_t before = gateway.EventCount();
    const int runs = dispatchRuns;
    ASSERT_TRUE(InjectAndAwaitDrop(sim::TradeFault::MalformedTradeCommand, qkconnect::kErrorBadCommand, before));
    // Two checks are needed: the unchanged run count shows that no command was dispatched, and the
    // empty queue below that none is left waiting.
    EXPECT_EQ(runs, dispatchRuns);
    EXPECT_EQ(nullptr, store.PopCommand());
    EXPECT_EQ(0, peers.Count("AddResponseMsg"));
}

TEST_F(GatewayStoreTest, DroppedChannelKeepsTheStoreAndALoginAgainReloadsItWithoutDuplicates)
{
    PriceProduct("XAUUSD", 2000.00, 2000.35);
    const std::uint32_t positionId = OpenPosition(L"XAUUSD", kBuy, 0.5, 2000.35);
    session->PendOrder(0, MakeOrder(L"XAUUSD", kBuy, kOrderLimit, 0.1, 1990.00, RegisterRequest(kRequestPendingOrder)));
    ASSERT_TRUE(PumpUntil([&] { return store.Book().GetOrders().size() == 1; }));
    const std::size_t before = gateway.EventCount();

    broker.Run([](sim::TradeService& service) { service.InjectFault(sim::TradeFault::DropTradeConnections); });
    ASSERT_TRUE(gateway.WaitForEvent(SessionEventKind::Disconnected, 0, before));
    // Handles whatever the drop has put in the queue before the store is checked, so a late
    // cleanup of positions or orders would be noticed.
    Pump();
    EXPECT_TRUE(Row(positionId));
    EXPECT_EQ(1u, store.Book().GetOrders().size());

    // SetUp made the first login, so this load meets a store that is already filled. Its entries
    // must replace the old ones and not be added to them.
    ASSERT_TRUE(LoginAndLoad()) << DescribeLoad();
    EXPECT_EQ(1u, store.Book().GetPositions().size());
    EXPECT_EQ(1u, store.Book().GetPositionRows().size());
    EXPECT_EQ(1u, store.Book().GetOrders().size());
    EXPECT_EQ(1u, store.Book().GetDealList().size());
    // 0.5 lots take 500, and the pending order adds nothing. A position counted twice would give
    // 1000.
    EXPECT_NEAR(500.0, store.m_dMarginTotal, kCents);
    EXPECT_EQ(catalog.GroupSymbols(sim::TradeCatalog::kDemoGroup).size(), store.Products().GetBySource().size());
}

TEST_F(GatewayStoreTest, PositionClosedWhileDisconnectedIsGoneFromTheStoreAfterTheNextLogin)
{
    PriceProduct("XAUUSD", 2000.00, 2000.35);
    // This position has no stop-loss and must survive, which shows that the reload removes only
    // what the broker has closed.
    const std::uint32_t kept = OpenPosition(L"XAUUSD", kBuy, 0.2, 2000.35);
    const std::uint32_t stopped = OpenPosition(L"XAUUSD", kBuy, 0.5, 2000.35);
    _st_Data2_Pos stops = *store.Book().GetPosition(stopped);
    stops.stoploss = 1990.00;
    session->UpdatePosition(stops, RegisterRequest(kRequestStopLevels));
    // The broker must have confirmed the stop-loss before the connection is cut, or the position
    // might stay open at the later quote.
    ASSERT_TRUE(PumpUntil([&] { return store.Requests().GetCount() == 0; }));
    const std::size_t before = gateway.EventCount();
    broker.Run([](sim::TradeService& service) { service.InjectFault(sim::TradeFault::DropTradeConnections); });
    ASSERT_TRUE(gateway.WaitForEvent(SessionEventKind::Disconnected, 0, before));
    Pump();

    // The stop-loss closes the position on the broker while the terminal is away: no notice of it
    // ever reaches this session.
    broker.SetQuote("XAUUSD", 1989.00, 1989.35);
    // The store hears nothing of the close, so the broker itself is asked. Logging in before its
    // count has fallen to 1 could load the stopped position again.
    ASSERT_TRUE(PumpUntil([&] {
        std::size_t open = 0;
        // The lambda writes to a local variable by reference, so Run has to complete it before
        // returning.
        broker.Run([&](sim::TradeService& service) { open = service.Positions(kDemoAccount).size(); });
        return open == 1;
    }));

    ASSERT_TRUE(LoginAndLoad()) << DescribeLoad();
    EXPECT_FALSE(store.Book().GetPosition(stopped));
    EXPECT_TRUE(store.Book().GetPosition(kept));
    EXPECT_EQ(1u, store.Book().GetPositions().size());
    EXPECT_EQ(1u, store.Book().GetPositionRows().size());
    // Only the 0.2 lots that were kept still take margin, 200; with the stopped 0.5 lots it would
    // be 700.
    EXPECT_NEAR(200.0, store.m_dMarginTotal, kCents);
}

} // namespace
} // namespace pxr9::trading::testing
