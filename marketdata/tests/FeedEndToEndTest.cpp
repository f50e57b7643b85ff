// End-to-end: the broker's feed service in this process, the two download libraries connected to it
// over loopback, and the market-data stores behind the feed adapter, as the terminal runs them.

#include "testsupport/MarketTestSupport.h"

#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DetailData.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/MarketData.h"
#include "marketdata/State.h"
#include "marketdata/UptrendData.h"
#include "outside/barfetch/KDataClient.h"
#include "sim/lib/SimServer.h"
#include "sim/lib/SymbolCatalog.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace pxr9::marketdata::testing {
namespace {

using namespace std::chrono_literals;

const int kGold = sim::SymbolCatalog::MakeCodeId("101");

// Waits for conditions that the feed's threads bring about: wakes whenever a message is posted
// (and at least every 50 ms, to run the quote flush), delivers the messages, and gives up after
// a generous bound.
class FeedWaiter
{
public:
    FeedWaiter()
    {
        core::SetWakeHandler([this] {
            {
                std::lock_guard lock(m_mutex);
                m_woken = true;
            }
            m_changed.notify_all();
        });
    }
    ~FeedWaiter() { core::SetWakeHandler({}); }

    bool Until(const std::function<bool()>& done, std::chrono::seconds bound = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline) {
            Pump();
            CData::GetInstance()->GetMarketData().FlushNotify();
            Pump();
            if (done())
                return true;
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, 50ms, [this] { return m_woken; });
            m_woken = false;
        }
        return done();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_woken = false;
};

class FeedEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sim::SimOptions options;
        options.feedPort = 0;
        options.tradePort = 0;
        options.marketPort = 0;
        options.seed = 7;
        options.quoteInterval = 20ms;
        server = std::make_unique<sim::SimServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;

        CConfig::GetInstance()->SetLoginAccount(L"demo.8001", L"", 0);
        CData& hub = *CData::GetInstance();
        hub.GetDict().AddWnd(dictWindow.Handle());
        hub.GetMarketData().AddWnd(quoteWindow.Handle());
        hub.GetKLineData().AddWnd(klineWindow.Handle());
        hub.GetDetailData().AddWnd(tickWindow.Handle());
        hub.GetUptrendData().AddWnd(minuteWindow.Handle());
        CState::GetInstance()->AddWnd(stateWindow.Handle());

        CDataInterface& feed = *CDataInterface::GetInstance();
        feed.SetInterfaces(&history, &market);
        FeedServerList servers;
        servers.AddServer(1, L"127.0.0.1", server->FeedPort());
        servers.AddServer(2, L"127.0.0.1", server->FeedPort());
        feed.InitInterfaces(servers);
    }

    void TearDown() override
    {
        // The libraries stop calling back before the adapter goes.
        CDataInterface::DestroyInstance();
    }

    bool Announced(WPARAM kind, LPARAM codeId) const
    {
        const std::vector<LPARAM> codes = quoteWindow.Of(kind);
        return std::find(codes.begin(), codes.end(), codeId) != codes.end();
    }

    bool QuoteOf(int codeId, MarketItem& row)
    {
        DataRequestInfo slot;
        return CData::GetInstance()->GetMarketData().GetOneMarket(codeId, row, slot, false);
    }

    // Logged in, dictionary applied, the gold quote stored and its live quotes subscribed. The
    // history library logs in on its own connection, and a request sent before it has is dropped,
    // so the tests that ask it for bars, ticks or minutes wait for its login too.
    void StartQuotes()
    {
        ASSERT_TRUE(waiter.Until([&] { return dictWindow.Count(DN_DICT_LOADED) > 0; }));
        ASSERT_TRUE(waiter.Until([] { return CState::GetInstance()->GetHistoryState() == CState::kStateLoggedIn; }));
        MarketItem row;
        DataRequestInfo slot{0, 0, TakeRequestId()};
        CData::GetInstance()->GetMarketData().GetOneMarket(kGold, row, slot, true);
        ASSERT_TRUE(waiter.Until([&] { return QuoteOf(kGold, row); }));
        CDataInterface::GetInstance()->AddSubscription(kGold);
        CDataInterface::GetInstance()->SendSubscription(false);
        ASSERT_TRUE(waiter.Until([&] { return Announced(DN_MARKET, kGold); }));
    }

    MarketSandbox sandbox{MarketSandbox::ClockKind::System};
    std::unique_ptr<sim::SimServer> server;
    barfetch::KDataClient history{FastFeedOptions(barfetch::LibraryRole::History)};
    barfetch::KDataClient market{FastFeedOptions(barfetch::LibraryRole::Market)};
    RecordingWindow dictWindow;
    RecordingWindow quoteWindow;
    RecordingWindow klineWindow;
    RecordingWindow tickWindow;
    RecordingWindow minuteWindow;
    RecordingWindow stateWindow;
    FeedWaiter waiter;
};

TEST_F(FeedEndToEndTest, LogsInAndServesDictionaryQuotesBarsTicksAndMinutes)
{
    StartQuotes();
    EXPECT_GT(stateWindow.Count(DN_NET_STATE), 0);
    EXPECT_EQ(CState::GetInstance()->GetQuoteServerState(), CState::kStateLoggedIn);
    CodeInfo gold;
    ASSERT_TRUE(CData::GetInstance()->GetDict().GetCodeInfo(kGold, gold));
    EXPECT_EQ(gold.strCode, L"XAUUSD");
    EXPECT_TRUE(Announced(DN_TICK_UPDATE, kGold));
    MarketItem row;
    ASSERT_TRUE(QuoteOf(kGold, row));
    EXPECT_GT(row.quote.fPrice, 0.0f);

    CKLineData& bars = CData::GetInstance()->GetKLineData();
    for (const int type : {KLINE_1MIN, KLINE_5MIN, KLINE_DAY, KLINE_15MIN}) {
        KLineBuffer buffer;
        DataRequestInfo slot{0, 0, TakeRequestId()};
        const int before = klineWindow.Count(DN_KLINE);
        bars.GetOneKLine(kGold, type, 0, -50, buffer, slot, true, 0, 0, false);
        ASSERT_TRUE(waiter.Until([&] { return klineWindow.Count(DN_KLINE) > before; })) << type;
        ASSERT_TRUE(bars.GetOneKLine(kGold, type, 0, -50, buffer, slot, false, 0, 0, false)) << type;
        EXPECT_GT(buffer.nReturned, 0) << type;
        EXPECT_GT(buffer.fHighest, 0.0f) << type;
    }

    TickBuffer ticks;
    DataRequestInfo tickSlot{0, 0, TakeRequestId()};
    CDetailData& tickStore = CData::GetInstance()->GetDetailData();
    tickStore.GetOneDetail(kGold, -1, -20, ticks, tickSlot, true, 0, 0);
    ASSERT_TRUE(waiter.Until([&] { return tickWindow.Count(DN_TICK) > 0; }));
    ASSERT_TRUE(tickStore.GetOneDetail(kGold, -1, -20, ticks, tickSlot, false, 0, 0));
    EXPECT_GT(ticks.nReturned, 0);

    auto days = std::make_unique<ChartMinuteDays>();
    DataRequestInfo minuteSlot{0, 0, TakeRequestId()};
    CUptrendData& minutes = CData::GetInstance()->GetUptrendData();
    minutes.GetUptrend(kGold, 0, -1, *days, minuteSlot, true, true);
    ASSERT_TRUE(waiter.Until([&] { return minuteWindow.Count(DN_UPTREND) > 0; }));
    minutes.GetUptrend(kGold, 0, -1, *days, minuteSlot, false, true);
    ASSERT_EQ(days->nDays, 1);
    EXPECT_GT(days->days[0].nCount, 0);
}

// A product no window shows, subscribed for its live quotes only (as the order dialog does): the
// simulator's pushes alone bring its bid and ask into the store, at the trade symbol's spread.
TEST_F(FeedEndToEndTest, AProductOnlySubscribedGetsItsBidAndAskFromLivePushes)
{
    const int sp500 = sim::SymbolCatalog::MakeCodeId("153");
    sandbox.tradeSide.SetProduct(sp500, TradeProductPricing{2, 50, 0});
    ASSERT_TRUE(waiter.Until([&] { return dictWindow.Count(DN_DICT_LOADED) > 0; }));
    CDataInterface::GetInstance()->AddSubscription(sp500);
    CDataInterface::GetInstance()->SendSubscription(false);
    MarketItem row;
    const auto priced = [&] {
        return QuoteOf(sp500, row) && row.quote.fSell > 1000.0f && row.quote.fSell < 100000.0f &&
               row.quote.fBuy > row.quote.fSell;
    };
    ASSERT_TRUE(waiter.Until(priced)) << row.quote.fBuy << " " << row.quote.fSell;
    EXPECT_NEAR(row.quote.fBuy - row.quote.fSell, 0.5f, 0.001f);
    // The store marks the code once its full quote was asked for, just after it stored the price.
    EXPECT_TRUE(waiter.Until([&] { return Announced(DN_MARKET, sp500); }));
    // The pushes that follow move the stored bid and ask.
    const float firstBid = row.quote.fSell;
    ASSERT_TRUE(waiter.Until([&] { return priced() && row.quote.fSell != firstBid; }));
    EXPECT_NEAR(row.quote.fBuy - row.quote.fSell, 0.5f, 0.001f);
}

// The day's minute line carries the broker's minutes: the price moves from minute to minute as
// the broker's own minute line does, instead of lying on the reference price until live quotes come.
TEST_F(FeedEndToEndTest, TheMinuteLineOfTheDayFollowsTheBrokersMinutes)
{
    StartQuotes();
    auto days = std::make_unique<ChartMinuteDays>();
    DataRequestInfo minuteSlot{0, 0, TakeRequestId()};
    CUptrendData& minutes = CData::GetInstance()->GetUptrendData();
    minutes.GetUptrend(kGold, 0, -1, *days, minuteSlot, true, true);
    ASSERT_TRUE(waiter.Until([&] { return minuteWindow.Count(DN_UPTREND) > 0; }));
    minutes.GetUptrend(kGold, 0, -1, *days, minuteSlot, false, true);
    ASSERT_EQ(days->nDays, 1);
    const ChartMinuteBuffer& day = days->days[0];
    ASSERT_GT(day.nCount, 2);
    int moved = 0;
    for (int k = 1; k < day.nCount; ++k) {
        if (day.records[static_cast<std::size_t>(k)].fPrice != day.records[static_cast<std::size_t>(k - 1)].fPrice)
            ++moved;
    }
    EXPECT_GT(moved, (day.nCount - 1) / 2) << "of " << day.nCount << " minutes, reference " << day.fReferenceClose
                                           << ", first " << day.records[0].fPrice << " at " << day.records[0].nTime;
}

TEST_F(FeedEndToEndTest, RecoversFromADroppedConnection)
{
    StartQuotes();
    server->InjectFeedFault(sim::FeedFault::DropConnections);
    ASSERT_TRUE(waiter.Until([&] { return CState::GetInstance()->GetQuoteServerState() == CState::kStateDown; }));
    ASSERT_TRUE(waiter.Until([&] { return CState::GetInstance()->GetQuoteServerState() == CState::kStateLoggedIn; }));
    // The subscription is sent again after the new login, and live quotes flow again.
    CDataInterface::GetInstance()->SendSubscription(false);
    quoteWindow.notices.clear();
    ASSERT_TRUE(waiter.Until([&] { return Announced(DN_MARKET, kGold); }));
}

TEST_F(FeedEndToEndTest, SurvivesAMalformedFrame)
{
    StartQuotes();
    MarketItem before;
    ASSERT_TRUE(QuoteOf(kGold, before));
    server->InjectFeedFault(sim::FeedFault::MalformedFrame);
    ASSERT_TRUE(waiter.Until([&] { return CState::GetInstance()->GetQuoteServerState() == CState::kStateDown; }));
    ASSERT_TRUE(waiter.Until([&] { return CState::GetInstance()->GetQuoteServerState() == CState::kStateLoggedIn; }));
    CDataInterface::GetInstance()->SendSubscription(false);
    quoteWindow.notices.clear();
    ASSERT_TRUE(waiter.Until([&] { return Announced(DN_MARKET, kGold); }));
    MarketItem after;
    ASSERT_TRUE(QuoteOf(kGold, after));
    EXPECT_EQ(after.nCodeId, kGold);
    EXPECT_GT(after.quote.fPrice, 0.0f);
}

} // namespace
} // namespace pxr9::marketdata::testing
