#include "testsupport/MarketTestSupport.h"

#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DetailData.h"
#include "marketdata/MarketData.h"
#include "marketdata/ServerClock.h"
#include "marketdata/State.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <numeric>
#include <thread>

namespace pxr9::marketdata::testing {
namespace {

// Fetches the instance on every call, because some tests destroy it; a reference kept across that
// would dangle.
CDataInterface& Feed()
{
    return *CDataInterface::GetInstance();
}

// Codes(1, 130) gives 1 to 130 in rising order.
std::vector<int> Codes(int first, int count)
{
    std::vector<int> codes(static_cast<std::size_t>(count));
    std::iota(codes.begin(), codes.end(), first);
    return codes;
}

TEST(DataInterface, SendsEverySubscribedCodeEvenBeyond128)
{
    MarketSandbox sandbox;
    const std::vector<int> codes = Codes(1, 130);
    Feed().GetSubscribeSet().Update(1, false, 0, codes);
    EXPECT_EQ(Feed().SendSubscription(true), 1);
    // An assertion that ends the test, because the next line reads the first element.
    ASSERT_EQ(sandbox.market.subscriptions.size(), 1u);
    EXPECT_EQ(sandbox.market.subscriptions[0], codes);
    // With true, an unchanged set is not sent again and the result is 0; with false, as below, the
    // same set goes out once more.
    EXPECT_EQ(Feed().SendSubscription(true), 0);
    EXPECT_EQ(sandbox.market.subscriptions.size(), 1u);
    EXPECT_EQ(Feed().SendSubscription(false), 1);
    EXPECT_EQ(sandbox.market.subscriptions.size(), 2u);
}

TEST(DataInterface, ChangedSubscriptionIsSentAgain)
{
    MarketSandbox sandbox;
    Feed().AddSubscription(5);
    Feed().AddSubscription(6);
    Feed().SendSubscription(true);
    // The change sends the new list by itself: the second recorded subscription has 7 in place of
    // 6, with no further call to SendSubscription.
    EXPECT_EQ(Feed().ChangeSubscription(6, 7, false), 1);
    ASSERT_EQ(sandbox.market.subscriptions.size(), 2u);
    EXPECT_EQ(sandbox.market.subscriptions[1], (std::vector<std::int32_t>{5, 7}));
}

TEST(DataInterface, ReleasingAnUnknownCodeCountsZeroAndIsNotSent)
{
    MarketSandbox sandbox;
    // The count must stay at 0 and not become -1, which would swallow a later subscription. Even a
    // send with false then has nothing to deliver.
    Feed().Unsubscribe(9, false);
    EXPECT_EQ(Feed().GetSubscribeSet().GetCount(9), 0);
    EXPECT_EQ(Feed().SendSubscription(false), 0);
    EXPECT_TRUE(sandbox.market.subscriptions.empty());
}

TEST(DataInterface, CrossCodesFollowTheirCodes)
{
    MarketSandbox sandbox;
    sandbox.tradeSide.crossCodes[10] = 20;
    const int code = 10;
    // Code 10 is paired with 20 above. With true passed, subscribing or releasing 10 alone changes
    // the count of 20 too.
    Feed().GetSubscribeSet().Update(1, true, 0, std::span<const int>(&code, 1));
    EXPECT_EQ(Feed().GetSubscribeSet().GetCount(20), 1);
    Feed().Unsubscribe(10, true);
    EXPECT_EQ(Feed().GetSubscribeSet().GetCount(20), 0);
}

TEST(DataInterface, OwnerUpdatesOnlyOnce)
{
    CSubscribeSet set;
    const int code = 4;
    set.Update(1, false, 7, std::span<const int>(&code, 1));
    // Owner 7 repeats its update, and the count stays at 1 instead of rising to 2.
    set.Update(1, false, 7, std::span<const int>(&code, 1));
    EXPECT_EQ(set.GetCount(4), 1);
}

TEST(DataInterface, ZeroServerTimeKeepsTheClockButResetsTheSeason)
{
    MarketSandbox sandbox;
    Feed().OnServerTime(1'700'000'000);
    EXPECT_EQ(GetQuoteServerTime(), 1'700'000'000u);
    // Values that differ from the expected results, so the checks below can only pass if the zero
    // time really resets both.
    s_nTimeDiff = 5;
    s_nDataSeason = 3;
    Feed().OnServerTime(0);
    EXPECT_EQ(GetQuoteServerTime(), 1'700'000'000u);
    EXPECT_EQ(s_nTimeDiff.load(), 0);
    EXPECT_EQ(s_nDataSeason.load(), -1);
    // The zero is still handed on to the trade side, although the clock ignores it.
    EXPECT_EQ(sandbox.tradeSide.ServerTimes(), (std::vector<std::int64_t>{1'700'000'000, 0}));
}

// The market and the history library each hand their server time on their own thread, at once
// when both log in: every time reaches the trade side, none is lost and nothing is corrupted.
TEST(DataInterface, ServerTimesOfBothLibrariesAtOnceAllReachTheTradeSide)
{
    MarketSandbox sandbox;
    constexpr int kTimesPerLibrary = 20'000;
    const auto library = [](std::int32_t first) {
        return std::thread([first] {
            for (int i = 0; i < kTimesPerLibrary; ++i)
                Feed().OnServerTime(first + i);
        });
    };
    std::thread market = library(1'700'000'000);
    std::thread history = library(1'800'000'000);
    market.join();
    history.join();
    std::vector<std::int64_t> times = sandbox.tradeSide.ServerTimes();
    ASSERT_EQ(times.size(), 2u * kTimesPerLibrary);
    // The two ranges do not overlap, so after sorting the first 20,000 entries are the market's
    // and index 20,000 holds the history library's first time.
    std::sort(times.begin(), times.end());
    EXPECT_EQ(times.front(), 1'700'000'000);
    EXPECT_EQ(times[kTimesPerLibrary], 1'800'000'000);
    // In a sorted list equal times would be neighbours. Finding none, with 40,000 entries in all,
    // shows that no time was lost or doubled.
    EXPECT_EQ(std::adjacent_find(times.begin(), times.end()), times.end()) << "each time once";
}

TEST(DataInterface, DataCallbacksDropRecordsWhileNotAccepting)
{
    MarketSandbox sandbox;
    CState::GetInstance()->SetAccept(false);
    const MarketInfo quote = MakeQuote(1, 0x080301, 1, 100);
    // A quote that is dropped still returns 1, while null returns 0: the result tells whether a
    // record was handed over, not whether it was kept.
    EXPECT_EQ(Feed().OnNotifyMarket(&quote), 1);
    EXPECT_EQ(Feed().OnNotifyMarket(nullptr), 0);
    EXPECT_EQ(Feed().OnKLine(nullptr), 0);
    EXPECT_EQ(Feed().OnServerState(nullptr), 0);
}

TEST(DataInterface, RequestsNeedTheirInterface)
{
    MarketSandbox sandbox;
    // With both interfaces taken away, requests and logins must return 0 instead of calling
    // through a null pointer.
    Feed().SetInterfaces(nullptr, nullptr);
    EXPECT_EQ(Feed().ReqKLine(KLineRequest{}), 0);
    EXPECT_EQ(Feed().Login(L"user", 1), 0);
    EXPECT_FALSE(Feed().IsHistoryLoggedIn());
}

TEST(DataInterface, DestroyingTheAdapterFirstStopsTheLibraries)
{
    MarketSandbox sandbox;
    Feed().InitInterfaces(FeedServerList{});
    EXPECT_EQ(sandbox.market.callBack, &Feed());
    EXPECT_EQ(sandbox.history.callBack, &Feed());
    // Each library must be exited once and the callback taken back, or a library could still call
    // an adapter that no longer exists.
    CDataInterface::DestroyInstance();
    EXPECT_EQ(sandbox.market.exits.load(), 1);
    EXPECT_EQ(sandbox.history.exits.load(), 1);
    EXPECT_EQ(sandbox.market.callBack, nullptr);
}

TEST(DataInterface, FeedRestartExitsWaitsASecondAndReattaches)
{
    MarketSandbox sandbox;
    auto block = std::make_unique<FeedRestartBlock>();
    block->pAdapter = &Feed();
    block->pServers = std::make_unique<FeedServerList>();
    Feed().StartFeedRestart(std::move(block));
    // The restart goes on after StartFeedRestart has returned, so the test waits for the exit
    // before it looks at the interface.
    while (sandbox.market.exits.load() == 0)
        std::this_thread::yield();
    EXPECT_EQ(Feed().GetMarketInterface(), &sandbox.market); // still waiting its second
    // The restart may start its wait after any advance, so time moves on until it has reattached.
    while (Feed().GetMarketInterface() == &sandbox.market) {
        sandbox.clock->Advance(250);
        std::this_thread::yield();
    }
    // The restart attaches what the global getters return, which is no longer the sandbox's market
    // interface.
    EXPECT_EQ(Feed().GetMarketInterface(), GetKDataInterface_Market());
    EXPECT_EQ(Feed().GetHistoryInterface(), GetKDataInterface());
}

// A second switch of the market servers while a restart waits out its second does not wait for it
// (the switch comes from the window): its restart runs once the first is over.
TEST(DataInterface, ASecondRestartWhileOneRunsReturnsAtOnceAndFollowsIt)
{
    MarketSandbox sandbox;
    const auto restart = [] {
        auto block = std::make_unique<FeedRestartBlock>();
        block->pAdapter = &Feed();
        block->pServers = std::make_unique<FeedServerList>();
        Feed().StartFeedRestart(std::move(block));
    };
    restart();
    while (sandbox.market.exits.load() == 0)
        std::this_thread::yield();
    // The test clock stands still: the first restart waits its second until time moves on.
    std::future<void> second = std::async(std::launch::async, restart);
    // The 30 seconds are real time and only an upper limit. The test clock does not move
    // meanwhile, so a ready future proves that the call did not wait for the first restart.
    const bool returned = second.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the second switch waited for the first restart";
    EXPECT_EQ(Feed().GetMarketInterface(), &sandbox.market) << "the first restart still waits";
    // Time moves on until both restarts are over (the adapter's end waits for the one under way).
    std::future<void> ended = std::async(std::launch::async, [&second] {
        // The second call uses the adapter, so it must be over before the adapter is destroyed.
        second.wait();
        CDataInterface::DestroyInstance();
    });
    // The destruction waits on another thread because this one has to keep the clock moving; done
    // here, it would block the very time it waits for.
    while (ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        sandbox.clock->Advance(250);
        std::this_thread::yield();
    }
    // By the time the second restart runs, the first has replaced the sandbox's interface, so its
    // exit count stays at 1.
    EXPECT_EQ(sandbox.market.exits.load(), 1) << "the first restart exited the interfaces once";
}

TEST(DataInterface, TimedOutTicksAreClearedBeforeTheDelivery)
{
    MarketSandbox sandbox;
    DeliverDict({MakeDictRecord(1, 0x080301, u"A", u"A")});
    RecordingWindow window;
    CData::GetInstance()->AddWnd(window.Handle());
    const auto first = Block(TickDelivery{1, 1, 0}, std::vector<TickItem>{TickItem{5000, 1, 1, 0, 10}});
    Feed().OnTick(&As<TickDelivery>(first));
    const auto older = Block(TickDelivery{1, 1, 0}, std::vector<TickItem>{TickItem{4000, 1, 1, 0, 20}});
    // This tick's time, 4000, lies before the stored 5000, so the stored tick is cleared first and
    // one tick remains, not two.
    Feed().OnTick(&As<TickDelivery>(older));
    Pump();
    EXPECT_EQ(window.Count(DN_DETAIL_TIMEOUT), 1);
    EXPECT_EQ(CData::GetInstance()->GetDetailData().GetStoredTickCount(1), 1u);
}

// ---------------------------------------------------------------------------------------------
// CState

ServerStateRecord StateRecord(int state, int serverType, int kind)
{
    return ServerStateRecord{state, serverType, kind};
}

TEST(State, RepeatedStateLogsInAgainWithoutANetStateNotice)
{
    MarketSandbox sandbox;
    RecordingWindow window;
    CState::GetInstance()->AddWnd(window.Handle());
    const ServerStateRecord connected = StateRecord(1, 1, 0);
    Feed().OnServerState(&connected);
    // The same state again is no change, so DN_NET_STATE comes once, but DN_FEED_STATE and the
    // login follow each of the two records.
    Feed().OnServerState(&connected);
    Pump();
    EXPECT_EQ(window.Count(DN_NET_STATE), 1);
    EXPECT_EQ(window.Count(DN_FEED_STATE), 2);
    EXPECT_EQ(sandbox.market.logins.size(), 2u);
}

TEST(State, DisconnectOfTheHistoryKindIsSilent)
{
    MarketSandbox sandbox;
    RecordingWindow window;
    CState::GetInstance()->AddWnd(window.Handle());
    // The last value, 1, directs the record to the history state: 4 is stored there, but no window
    // hears of it.
    const ServerStateRecord down = StateRecord(4, 1, 1);
    Feed().OnServerState(&down);
    Pump();
    EXPECT_TRUE(window.notices.empty());
    EXPECT_EQ(CState::GetInstance()->GetHistoryState(), 4);
}

TEST(State, LoggedInStateArmsOneClearingOfQuotes)
{
    MarketSandbox sandbox;
    RecordingWindow quotes;
    // This window listens to the quote store itself, not to CData or CState.
    CData::GetInstance()->GetMarketData().AddWnd(quotes.Handle());
    const ServerStateRecord loggedIn = StateRecord(3, 1, 0);
    Feed().OnServerState(&loggedIn);
    Feed().OnServerState(&loggedIn);
    const LoginStateRecord login{4, 0, 0};
    Feed().OnLoginState(&login);
    // The first login state uses up what the server states armed, however often they came, so this
    // one causes no second notice.
    Feed().OnLoginState(&login);
    Pump();
    EXPECT_EQ(quotes.Count(DN_REQUEST_AGAIN), 1);
}

TEST(State, NegativeLoginStateReachesTheWindows)
{
    MarketSandbox sandbox;
    RecordingWindow window;
    CState::GetInstance()->AddWnd(window.Handle());
    const LoginStateRecord failed{1, -7, 0};
    Feed().OnLoginState(&failed);
    Pump();
    // The negative value arrives unchanged as the notice's LPARAM.
    EXPECT_EQ(window.Of(DN_LOGIN_ERROR), std::vector<LPARAM>{-7});
}

TEST(State, LoginAccountIsCutAtEightyCharacters)
{
    MarketSandbox sandbox;
    CConfig::GetInstance()->SetLoginAccount(CString(L'a', 100), L"", false);
    // Kind 1 sends the login to the history library, where kind 0 would log in to the market.
    const ServerStateRecord connected = StateRecord(1, 1, 1);
    Feed().OnServerState(&connected);
    ASSERT_EQ(sandbox.history.logins.size(), 1u);
    EXPECT_EQ(sandbox.history.logins[0].size(), 80u);
}

TEST(State, ClearKeepsTheAcceptFlag)
{
    MarketSandbox sandbox;
    CState& state = *CState::GetInstance();
    state.SetTradeReconnectState(5);
    state.Clear();
    // Clear sets the quote server state to 2, not to 0. The accept flag must survive it, or the
    // data callbacks would drop records from then on.
    EXPECT_EQ(state.GetQuoteServerState(), 2);
    EXPECT_EQ(state.GetTradeReconnectState(), 0);
    EXPECT_TRUE(state.IsAccepting());
}

} // namespace
} // namespace pxr9::marketdata::testing
