// End-to-end: the broker's feed service in this process, the download libraries connected to it
// over loopback sockets.

#include "outside/barfetch/KDataClient.h"
#include "outside/barfetch/Log.h"
#include "outside/barfetch/Utf16Field.h"
#include "outside/barfetch/ZiXuanRequestBuffer.h"
#include "testsupport/RecordingCallBack.h"
#include "platform/core/Clock.h"
#include "platform/core/Utf8.h"
#include "sim/lib/SimServer.h"
#include "sim/lib/TickHistory.h"
#include "sim/lib/TradingDay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <mutex>

namespace pxr9::sim {
namespace {

using barfetch::KDataClient;
using barfetch::KDataClientOptions;
using barfetch::LibraryRole;
using barfetch::testing::Recorded;
using barfetch::testing::RecordingCallBack;

const std::int32_t kXauUsd = SymbolCatalog::MakeCodeId("101");
const std::int32_t kEurUsd = SymbolCatalog::MakeCodeId("111");
const std::int32_t kUsdJpy = SymbolCatalog::MakeCodeId("113");

// Collects the libraries' log lines while it exists.
class LogCapture
{
public:
    LogCapture()
    {
        // The handler keeps a pointer to this object and may be called while the test thread is
        // waiting in WaitForLine, so the lines are added under the mutex.
        barfetch::SetLogHandler([this](int level, const std::string& text) {
            {
                std::lock_guard lock(m_mutex);
                m_lines.push_back({level, text});
            }
            // Notified after the inner block has released the mutex, so a woken waiter does not
            // run straight into a lock that is still held.
            m_changed.notify_all();
        });
    }
    // Taking the handler out keeps later log lines from reaching a destroyed object. The tests
    // declare the capture before the libraries, so the libraries are destroyed first and can still
    // log while they shut down.
    ~LogCapture() { barfetch::SetLogHandler({}); }

    // Searches all the lines collected so far, so a line logged before the call counts too and the
    // test cannot miss it by asking late. The level must match exactly, the text only in part.
    // Returns false when the default wait runs out.
    bool WaitForLine(int level, const std::string& part)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, RecordingCallBack::kDefaultWait, [&] {
            return std::any_of(m_lines.begin(), m_lines.end(), [&](const auto& line) {
                return line.first == level && line.second.find(part) != std::string::npos;
            });
        });
    }

private:
    // Guards m_lines; m_changed is waited on with it.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Level and text in the order logged. Nothing is removed while the object lives, so a test
    // that waits for two similar lines must search for text that tells them apart, such as the
    // request's number.
    std::vector<std::pair<int, std::string>> m_lines;
};

// Gives each test a broker of its own in this process, and the steps the tests share: connect a
// library, log it in, subscribe, and collect pushes. The order matters, since Attach waits for the
// connection before it logs in, and the tests subscribe or send requests only after that. What the
// library reports is read from the RecordingCallBack, with waits in place of fixed sleeps.
class FeedServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { StartServer(0); }

    void StartServer(std::size_t syntheticSymbols)
    {
        SimOptions options;
        // Port 0 leaves the choice to the system, so test runs side by side do not compete for one
        // port. Attach asks the running server for the port it got.
        options.feedPort = 0;
        options.seed = 42;
        // Short, so that the tests waiting for several pushes of one symbol finish quickly.
        options.quoteInterval = std::chrono::milliseconds(20);
        options.syntheticSymbols = syntheticSymbols;
        // The old server is destroyed before the new one is built. The assignment alone would
        // build the new one first, and for a while both would exist. This matters for a test that
        // calls StartServer again after SetUp.
        m_server.reset();
        m_server = std::make_unique<SimServer>(options);
        std::string error;
        // A fatal failure here during SetUp makes the test framework skip the test body, so no
        // test runs against a server that did not start.
        ASSERT_TRUE(m_server->Start(error)) << error;
    }

    // Delays cut down for tests: a lost connection is retried after 20 ms. The idle timeout is a
    // hundred times the keep-alive interval, so that it stays out of the way; the test of a
    // stalled connection lowers it for itself.
    static KDataClientOptions FastOptions(LibraryRole role)
    {
        KDataClientOptions options;
        options.role = role;
        options.reconnectDelay = std::chrono::milliseconds(20);
        options.keepAliveInterval = std::chrono::milliseconds(50);
        options.idleTimeout = std::chrono::milliseconds(5000);
        return options;
    }

    // Connects a library to the broker and logs it in.
    void Attach(KDataClient& client, RecordingCallBack& callBack)
    {
        FeedServerList servers;
        servers.AddServer(1, L"127.0.0.1", m_server->FeedPort());
        ASSERT_EQ(client.Init(&callBack, &servers), 1);
        // A return of 1 from Init is not yet a connection, so the login waits for the connected
        // state. The count starts at zero because each test gives every library a callback of its
        // own.
        ASSERT_TRUE(callBack.WaitUntil(
            [](const Recorded& r) { return r.CountServerState(barfetch::kServerStateConnected) > 0; }));
        LogIn(client, callBack);
    }

    void LogIn(KDataClient& client, RecordingCallBack& callBack)
    {
        // Counted before the login is sent: an answer that arrives at once is still seen as new,
        // and after a reconnect the state of the first login does not pass for that of the second.
        const std::size_t before = callBack.Get().loginStates.size();
        ASSERT_EQ(client.Login(L"demo.8001"), 1);
        ASSERT_TRUE(callBack.WaitUntil([before](const Recorded& r) { return r.loginStates.size() > before; }));
        // Waiting for a new state is not enough, because a refusal arrives as a login state as
        // well. This helper takes zero and above as logged in.
        ASSERT_GE(callBack.Get().loginStates.back().nState, 0);
    }

    static void Subscribe(KDataClient& client, const std::vector<std::int32_t>& codes)
    {
        SubscriptionRequest request;
        request.nCount = static_cast<std::int32_t>(codes.size());
        // The request only points at the caller's vector, which has to live until Subscribe
        // returns. A braced list at the call does, as the temporary lasts to the end of that
        // statement.
        request.pCodeIds = codes.data();
        // A return of 1 does not show that the feed has read the subscription yet. Tests that
        // depend on that wait for a push or for the answer to a later request.
        ASSERT_EQ(client.Subscribe(&request), 1);
    }

    // Waits until pushes of `marker` arrive after everything sent before, then forgets every push
    // and waits for `count` more pushes of `marker`: what arrives meanwhile is the live set.
    static std::vector<MarketInfo> PushesAfterSettling(RecordingCallBack& callBack, std::int32_t marker, int count)
    {
        const auto pushesOf = [marker](const Recorded& r) {
            return std::count_if(r.pushes.begin(), r.pushes.end(),
                                 [marker](const MarketInfo& q) { return q.nCodeId == marker; });
        };
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one. After a timeout the function goes on and returns what it has.
        EXPECT_TRUE(callBack.WaitUntil([&](const Recorded& r) { return pushesOf(r) > 0; }));
        callBack.Edit([](Recorded& r) { r.pushes.clear(); });
        EXPECT_TRUE(callBack.WaitUntil([&](const Recorded& r) { return pushesOf(r) >= count; }));
        // Returns the pushes of every code, not just the marker's, so that the caller can check
        // that no other code slipped in.
        return callBack.Get().pushes;
    }

    // Belongs to the fixture, so it outlives the libraries, which are locals of the test bodies.
    std::unique_ptr<SimServer> m_server;
};

// The operator gives a trade symbol the feed price of the broker's quote: from then on every live
// quote of the symbol carries it, so the terminal values positions at the prices the broker values
// them at.
TEST_F(FeedServiceTest, AFeedPriceTheOperatorSetsIsEveryLiveQuoteOfTheSymbolFromThenOn)
{
    RecordingCallBack callBack;
    KDataClient market(FastOptions(LibraryRole::Market));
    Attach(market, callBack);
    Subscribe(market, {kUsdJpy});
    ASSERT_EQ(m_server->RunControl("feed price USDJPY 151.234"), "ok");
    // An exact comparison, so that a generated price lying close to the set one does not end the
    // wait too soon.
    const auto quoted = [](const MarketInfo& q) { return q.nCodeId == kUsdJpy && q.fPrice == 151.234f; };
    ASSERT_TRUE(
        callBack.WaitUntil([&](const Recorded& r) { return std::any_of(r.pushes.begin(), r.pushes.end(), quoted); }));
    // Whatever comes after it on the connection was sent after it.
    callBack.Edit([](Recorded& r) { r.pushes.clear(); });
    const auto ofTheSymbol = [](const Recorded& r) {
        return std::count_if(r.pushes.begin(), r.pushes.end(),
                             [](const MarketInfo& q) { return q.nCodeId == kUsdJpy; });
    };
    // Three quotes rather than one, to show that the price stays and is not just sent once before
    // generated prices take over again.
    ASSERT_TRUE(callBack.WaitUntil([&](const Recorded& r) { return ofTheSymbol(r) >= 3; }));
    for (const MarketInfo& quote : callBack.Get().pushes) {
        if (quote.nCodeId != kUsdJpy)
            continue;
        EXPECT_FLOAT_EQ(quote.fPrice, 151.234f);
        EXPECT_FLOAT_EQ(quote.fBuy, 151.234f);
        EXPECT_FLOAT_EQ(quote.fSell, 151.234f);
    }
}

TEST_F(FeedServiceTest, LoginDeliversStateThenDictionaryTradeTimesServerTimeAndSourceState)
{
    RecordingCallBack callBack;
    KDataClient market(FastOptions(LibraryRole::Market));
    Attach(market, callBack);
    // Attach returns at the login state, while the dictionary and the rest are still on their way.
    // The source state is the last of the sequence, so once it is there the trade times and the
    // server time have been recorded too.
    ASSERT_TRUE(callBack.WaitUntil(
        [](const Recorded& r) { return r.dictionaryDeliveries == 1 && !r.dataSourceStates.empty(); }));

    // One copy for all the checks below, so that they look at the same moment while the library's
    // callbacks go on.
    const Recorded r = callBack.Get();
    // Connected, then logged in (state 3) before the login state itself.
    ASSERT_EQ(r.stateOrder, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(r.serverStates[0].nState, barfetch::kServerStateConnected);
    EXPECT_EQ(r.serverStates[1].nState, barfetch::kServerStateLoggedIn);
    EXPECT_EQ(r.serverStates[1].nKind, barfetch::kMarketLibraryKind);
    EXPECT_EQ(r.serverStates[1].nServerType, barfetch::kQuoteServerType);
    EXPECT_EQ(r.loginStates[0].nServerKind, 1);

    const SymbolCatalog& catalog = m_server->Catalog();
    ASSERT_EQ(r.dictionary.size(), catalog.All().size());
    EXPECT_EQ(r.tradeTimes.size(), catalog.All().size());
    const auto gold = std::find_if(r.dictionary.begin(), r.dictionary.end(),
                                   [](const DictRecord& d) { return d.nCodeId == kXauUsd; });
    // Ends the test before the iterator is used if the symbol is absent.
    ASSERT_NE(gold, r.dictionary.end());
    EXPECT_EQ(gold->nCategory, kCategoryMetals);
    EXPECT_EQ(gold->nDigits, 2);
    // The text sits in a field of fixed size, and the reader is given that size in bytes, not in
    // characters.
    EXPECT_EQ(barfetch::ReadUtf16Field(gold->szCode, sizeof gold->szCode), L"XAUUSD");
    EXPECT_EQ(barfetch::ReadUtf16Field(gold->szSimplifiedName, sizeof gold->szSimplifiedName), L"现货黄金");
    // Currency pairs go by their codes in English, the other products by names of their own.
    for (const char* name : {"Spot Silver", "US Dollar Index", "Dow Jones 30", "Hang Seng Index", "USDCNH",
                             "Brent Crude Oil", "US Crude Oil", "EURUSD", "USDJPY"}) {
        EXPECT_TRUE(std::any_of(r.dictionary.begin(), r.dictionary.end(), [&](const DictRecord& d) {
            return barfetch::ReadUtf16Field(d.szEnglishName, sizeof d.szEnglishName) == core::Utf8ToWide(name);
        })) << name;
    }
    ASSERT_FALSE(r.serverTimes.empty());
    // The broker's time was taken a little before this check, so a few seconds of difference are
    // allowed.
    EXPECT_NEAR(r.serverTimes.front(), core::WallNow(), 5);
    EXPECT_EQ(r.dataSourceStates.front().nConnected, 1);
}

// A broker listing more symbols than one dictionary delivery carries had its dictionary refused by
// every terminal, at each login again: the broker now lists at most that many.
TEST_F(FeedServiceTest, TheLargestSymbolListTheBrokerTakesStillReachesTheLibraryInOneDictionary)
{
    // SetUp has already started a broker without synthetic symbols. This one replaces it, and must
    // do so before Attach asks for the port.
    StartServer(SymbolCatalog::MaxSyntheticSymbols());
    RecordingCallBack callBack;
    KDataClient market(FastOptions(LibraryRole::Market));
    Attach(market, callBack);
    ASSERT_TRUE(callBack.WaitUntil([](const Recorded& r) { return r.dictionaryDeliveries == 1; }));
    // The catalog's own symbols and the largest number of synthetic ones together fill one
    // delivery exactly, which is why one more synthetic symbol has to throw below.
    EXPECT_EQ(callBack.Get().dictionary.size(), static_cast<std::size_t>(barfetch::kMaxDictSymbols));
    EXPECT_THROW(static_cast<void>(SymbolCatalog::WithSyntheticSymbols(SymbolCatalog::MaxSyntheticSymbols() + 1)),
                 std::length_error);
}

// Quotes by rate on a clock the test moves: a slice's quotes go out once its 10 ms are over, so
// after the clock moves a whole second on, the feed has dealt out exactly that second's quotes.
class FeedRateTest : public FeedServiceTest
{
protected:
    // Leaves out the base class's broker, which sends quotes at an interval. Each test here calls
    // StartByRate itself, with its own rate and queue bound.
    void SetUp() override {}

    void StartByRate(std::uint32_t perSecond, std::size_t liveQueueBytes)
    {
        SimOptions options;
        options.feedPort = 0;
        options.seed = 42;
        options.quotesPerSecond = perSecond;
        options.liveQueueBytes = liveQueueBytes;
        m_server = std::make_unique<SimServer>(options);
        std::string error;
        ASSERT_TRUE(m_server->Start(error)) << error;
    }

    // Waits until the feed has read everything the library sent so far (its subscription too): it
    // answers a request that follows it.
    static void WaitUntilTheFeedHasRead(KDataClient& client, RecordingCallBack& callBack)
    {
        // Counted before the request goes out, so that a quick answer is not missed.
        const std::size_t before = callBack.Get().kLines.size();
        KLineRequest request{};
        request.nRequestId = 77;
        request.nCodeId = kXauUsd;
        request.nKLineType = 5;
        // A negative count reaches back from the newest bar, so -1 asks for a single day bar. The
        // answer matters only as a sign that the feed has got this far in reading the connection.
        request.nCount = -1;
        ASSERT_EQ(client.ReqKLine(&request), 1);
        ASSERT_TRUE(callBack.WaitUntil([before](const Recorded& r) { return r.kLines.size() > before; }));
    }

    // Moves the clock a second on and waits until the feed's record reads `expected`.
    bool NextSecondReads(const std::string& expected)
    {
        // One step of 1000 ms. The clock then stands still again, so the totals settle at their
        // new values and the exact text stays there for the polling loop to find.
        m_clock.Advance(1000);
        // The time limit uses the real steady clock, as the test's own clock no longer moves while
        // the loop waits.
        const auto deadline = std::chrono::steady_clock::now() + RecordingCallBack::kDefaultWait;
        while (m_server->RunControl("stats") != expected) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "stats reads \"" << m_server->RunControl("stats") << "\", not \"" << expected << "\"";
                // The failure is already recorded; false lets the caller's ASSERT_TRUE end the
                // test, since the later totals build on this one.
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Created with the fixture, thus before StartByRate builds the server. The feed starts on a
    // clock that stands still and deals out no quotes by rate until NextSecondReads moves it.
    core::ManualClock m_clock;
};

TEST_F(FeedRateTest, EachSecondSendsExactlyTheRateInTurnOverTheWatchedCodesAndTheLibraryGetsThemAll)
{
    // A bound of 1 MiB leaves about 1048 bytes for each of the second's 1000 quotes, so none is
    // expected to be held back.
    StartByRate(1'000, 1u << 20);
    RecordingCallBack callBack;
    KDataClient market(FastOptions(LibraryRole::Market));
    Attach(market, callBack);
    Subscribe(market, {kXauUsd, kEurUsd, kUsdJpy});
    // Without this wait the clock could move before the feed knows the three codes, and the first
    // second would fall short of its 1000 quotes.
    WaitUntilTheFeedHasRead(market, callBack);
    ASSERT_EQ(m_server->RunControl("stats"), "ok sent=0 held=0 symbols=0") << "the clock stands still";
    // Pushes recorded before the clock moves are taken off, so that only the quotes of the two
    // seconds are compared.
    const std::size_t before = callBack.Get().pushes.size();

    // The totals run on from second to second: 1000 after the first, 2000 after the second.
    ASSERT_TRUE(NextSecondReads("ok sent=1000 held=0 symbols=3"));
    ASSERT_TRUE(NextSecondReads("ok sent=2000 held=0 symbols=3"));
    ASSERT_TRUE(callBack.WaitUntil([before](const Recorded& r) { return r.pushes.size() >= before + 2000; }));
    // The wait above is content with more than 2000, so this exact check catches a quote delivered
    // twice or sent beyond the rate.
    EXPECT_EQ(callBack.Get().pushes.size(), before + 2000) << "the library receives what the feed sent";
    int perSymbol = 0;
    for (const char* symbol : {"XAUUSD", "EURUSD", "USDJPY"}) {
        const std::string reply = m_server->RunControl(std::string("stats ") + symbol);
        SCOPED_TRACE(reply);
        // The beginning "sent=66" fits both 666 and 667, so the test does not fix which code gets
        // the smaller share; the sum below makes sure that nothing is lost.
        ASSERT_TRUE(reply.starts_with(std::string("ok ") + symbol + " sent=66"));
        // The 5 skips the text "sent=", and the conversion stops at the space before "held".
        perSymbol += std::stoi(reply.substr(reply.find("sent=") + 5));
    }
    EXPECT_EQ(perSymbol, 2000) << "in turn: 667, 667 and 666";
    // A known symbol that nobody watches reads as zeros, while an unknown name is an error, as the
    // table below shows.
    EXPECT_EQ(m_server->RunControl("stats GBPUSD"), "ok GBPUSD sent=0 held=0");

    const struct
    {
        const char* command;
        const char* reply;
    } wrong[] = {
        {"stats NOSUCH", "error unknown symbol"},
        {"stats XAUUSD EURUSD", "error wrong arguments"},
    };
    for (const auto& row : wrong)
        EXPECT_EQ(m_server->RunControl(row.command), row.reply) << row.command;
    EXPECT_EQ(m_server->RunControl("stats reset"), "ok");
    // The clock has not moved since the reset, so no new quotes can blur the zeros. The count of
    // symbols starts again as well.
    EXPECT_EQ(m_server->RunControl("stats"), "ok sent=0 held=0 symbols=0");
}

// A reader slower than the feed gets no unbounded queue: a quote that finds more than the bound
// unsent is held back, and counted, so sent and held back still make the rate.
TEST_F(FeedRateTest, QuotesBeyondWhatTheConnectionCarriesAreHeldBackAndCounted)
{
    // With no room at all, a quote goes out only onto an empty connection.
    StartByRate(5'000, 0);
    RecordingCallBack callBack;
    KDataClient market(FastOptions(LibraryRole::Market));
    Attach(market, callBack);
    Subscribe(market, {kXauUsd, kEurUsd});
    // The subscription must be in place before the clock moves, or the second's 5000 quotes would
    // not be dealt over both codes.
    WaitUntilTheFeedHasRead(market, callBack);
    // The whole second goes out in one go: its first quote is still unsent when the rest come.
    ASSERT_TRUE(NextSecondReads("ok sent=1 held=4999 symbols=2"));
    // The first second's quote has left the connection by now, so again one goes out and 4999 are
    // held back: 1 + 1 sent, 4999 + 4999 held.
    ASSERT_TRUE(NextSecondReads("ok sent=2 held=9998 symbols=2"));
    // Each of the two codes gets 2500 turns a second, thus 5000 in two seconds: 2 sent and 4998
    // held back here. The other 5000 held back are all EURUSD's.
    EXPECT_EQ(m_server->RunControl("stats XAUUSD"), "ok XAUUSD sent=2 held=4998") << "each second starts on it";
}

TEST_F(FeedServiceTest, RefusesAnInvalidUserNameWithoutLoggingIn)
{
    RecordingCallBack callBack;
    KDataClient market(FastOptions(LibraryRole::Market));
    FeedServerList servers;
    servers.AddServer(1, L"127.0.0.1", m_server->FeedPort());
    // Connects by hand instead of through Attach, which would also log in with a good name and
    // require it to succeed.
    ASSERT_EQ(market.Init(&callBack, &servers), 1);
    ASSERT_TRUE(callBack.WaitUntil([](const Recorded& r) { return !r.serverStates.empty(); }));
    // Login still returns 1 for this name: the return value says nothing about the service's
    // verdict, which arrives as a login state.
    ASSERT_EQ(market.Login(L"bad user;drop"), 1);
    ASSERT_TRUE(callBack.WaitUntil([](const Recorded& r) { return !r.loginStates.empty(); }));

    // A request after the refusal proves the refusal was all the service sent for the login.
    KLineRequest request{};
    request.nCodeId = kXauUsd;
    request.nKLineType = 5;
    request.nCount = -5;
    market.ReqKLine(&request);
    market.Exit();
    const Recorded r = callBack.Get();
    EXPECT_EQ(r.loginStates[0].nState, barfetch::kLoginRejectedUser);
    EXPECT_EQ(r.CountServerState(barfetch::kServerStateLoggedIn), 0);
    EXPECT_EQ(r.dictionaryDeliveries, 0);
    EXPECT_TRUE(r.kLines.empty());
}

TEST_F(FeedServiceTest, PushesLiveQuotesAndDepthOfTheSubscribedCodesOnly)
{
    RecordingCallBack callBack;
    KDataClient market(FastOptions(LibraryRole::Market));
    Attach(market, callBack);

    Subscribe(market, {kXauUsd, kEurUsd});
    // Both codes are allowed in the result, but the wait counts only EURUSD; the check on the next
    // line makes sure that XAUUSD came as well.
    auto pushes = PushesAfterSettling(callBack, kEurUsd, 3);
    EXPECT_TRUE(std::any_of(pushes.begin(), pushes.end(), [](const MarketInfo& q) { return q.nCodeId == kXauUsd; }));
    for (const MarketInfo& quote : pushes) {
        EXPECT_TRUE(quote.nCodeId == kXauUsd || quote.nCodeId == kEurUsd);
        EXPECT_EQ(quote.fBuy, quote.fPrice);
        EXPECT_EQ(quote.fSell, quote.fPrice);
        EXPECT_LE(quote.fLow, quote.fPrice);
        EXPECT_GE(quote.fHigh, quote.fPrice);
        EXPECT_EQ(quote.nCategoryHigh, 8);
    }
    const Recorded r = callBack.Get();
    ASSERT_FALSE(r.depths.empty());
    const BuySellRecord& depth = r.depths.back();
    EXPECT_EQ(depth.nFlags, kBuySellHasBuy | kBuySellHasSell);
    // The best price comes first on either side: bids fall from level 0 to level 4, asks rise.
    EXPECT_GT(depth.buy.aLevels[0].fPrice, depth.buy.aLevels[4].fPrice);
    EXPECT_LT(depth.sell.aLevels[0].fPrice, depth.sell.aLevels[4].fPrice);

    // A new subscription replaces the old set.
    Subscribe(market, {kUsdJpy});
    // USDJPY was not in the old set, so its first push shows that the new subscription is in
    // force. Pushes of the old codes that were still on their way are cleared before the checked
    // ones are collected.
    for (const MarketInfo& quote : PushesAfterSettling(callBack, kUsdJpy, 3))
        EXPECT_EQ(quote.nCodeId, kUsdJpy);
}

TEST_F(FeedServiceTest, SubscriptionBeyond128CodesIsSentInFull)
{
    RecordingCallBack callBack;
    KDataClient market(FastOptions(LibraryRole::Market));
    Attach(market, callBack);

    // 300 codes, the only known one last: it travels in the third subscription record.
    std::vector<std::int32_t> codes;
    // Makes 299 codes, 1 to 299. With XAUUSD as the 300th, records of 128 codes hold 1 to 128, 129
    // to 256 and 257 to 300, so a sender that stopped after the first or second would bring no
    // push.
    for (std::int32_t filler = 1; filler < 300; ++filler)
        codes.push_back(filler);
    codes.push_back(kXauUsd);
    Subscribe(market, codes);
    EXPECT_TRUE(callBack.WaitUntil([](const Recorded& r) {
        return std::any_of(r.pushes.begin(), r.pushes.end(), [](const MarketInfo& q) { return q.nCodeId == kXauUsd; });
    }));
}

TEST_F(FeedServiceTest, WatchListRequestAnswersOneQuotePagesAndPushesUntilCancelled)
{
    RecordingCallBack callBack;
    KDataClient market(FastOptions(LibraryRole::Market));
    Attach(market, callBack);

    const ZiXuanCodePair pairs[] = {{kXauUsd, kCategoryMetals}, {kEurUsd, kCategoryForex}};
    const barfetch::ZiXuanRequestBuffer request(7, pairs);
    ASSERT_EQ(market.ReqZiXuan(request.Get()), 1);
    // Each code of the request gets a page of its own and a depth, hence two of either.
    ASSERT_TRUE(callBack.WaitUntil([](const Recorded& r) { return r.pages.size() == 2 && r.depths.size() >= 2; }));
    const Recorded r = callBack.Get();
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(r.pages[i].header.nSortColumn, 255);
        ASSERT_EQ(r.pages[i].header.nCount, 1);
        // The pages come in the order of the pairs in the request, so page i belongs to pair i.
        EXPECT_EQ(r.pages[i].quotes[0].nCodeId, pairs[i].nCodeId);
        EXPECT_EQ(r.pages[i].header.nListKey, static_cast<std::int32_t>(pairs[i].nTypeId));
    }
    ASSERT_TRUE(callBack.WaitUntil([](const Recorded& r) {
        return std::any_of(r.pushes.begin(), r.pushes.end(), [](const MarketInfo& q) { return q.nCodeId == kXauUsd; });
    }));

    // Cancelling one code of the request stops its pushes; the other code still comes.
    const CancelRequest cancel{kCategoryMetals, kXauUsd, 7};
    ASSERT_EQ(market.ReqCancel(&cancel), 1);
    for (const MarketInfo& quote : PushesAfterSettling(callBack, kEurUsd, 3))
        EXPECT_EQ(quote.nCodeId, kEurUsd);
}

TEST_F(FeedServiceTest, MarketListPageIsRankedBySortColumnAndOrder)
{
    RecordingCallBack callBack;
    KDataClient market(FastOptions(LibraryRole::Market));
    Attach(market, callBack);

    const MarketListRequest request{11, static_cast<std::int32_t>(kCategoryForex), 1, 2, 0, 5};
    ASSERT_EQ(market.ReqMarket(&request), 1);
    ASSERT_TRUE(callBack.WaitUntil([](const Recorded& r) { return !r.pages.empty(); }));
    const barfetch::testing::PageCopy page = callBack.Get().pages[0];
    EXPECT_EQ(page.header.nListKey, static_cast<std::int32_t>(kCategoryForex));
    // Fatal, because the ranking below would prove nothing on an empty or shortened page.
    ASSERT_EQ(page.header.nCount, 5);
    // Compares neighbours, highest price first; equal prices are allowed. Starting at 1 keeps the
    // index i - 1 in range.
    for (std::size_t i = 1; i < page.quotes.size(); ++i)
        EXPECT_GE(page.quotes[i - 1].fPrice, page.quotes[i].fPrice) << "rank " << i;
    for (const MarketInfo& quote : page.quotes)
        EXPECT_EQ(m_server->Catalog().Find(quote.nCodeId)->categoryKey, kCategoryForex);
}

TEST_F(FeedServiceTest, DeliversTheNewestKLinesOfEveryServedPeriod)
{
    RecordingCallBack callBack;
    KDataClient history(FastOptions(LibraryRole::History));
    Attach(history, callBack);

    struct Period
    {
        std::int32_t type;
        std::int64_t seconds;
        std::int64_t stampAfterStart; // intraday bars carry their end, day bars their trading day's name
    };
    // Each row holds the requested type, the length of a bar in seconds, and how far a bar's stamp
    // lies after its start. A one-minute bar that starts at second 600 is stamped 660.
    const Period periods[] = {{35, 60, 60},    {1, 300, 300},   {2, 900, 900},
                              {3, 1800, 1800}, {4, 3600, 3600}, {5, kSecondsPerDay, kTradingDayLead}};
    for (const Period& period : periods) {
        KLineRequest request{};
        request.nRequestId = period.type;
        request.nCategoryKey = kCategoryMetals;
        request.nCodeId = kXauUsd;
        // Negative counts back from the newest bar, so -120 asks for the last 120.
        request.nCount = -120;
        request.nKLineType = period.type;
        ASSERT_EQ(history.ReqKLine(&request), 1);
    }
    // The six requests went out on one connection in the order of the table, and the checks below
    // rely on the deliveries coming in that order.
    ASSERT_TRUE(callBack.WaitUntil([](const Recorded& r) { return r.kLines.size() == 6; }));
    // Read after the deliveries, so it is never earlier than the moment the newest bars were
    // built, as long as the system clock is not set back.
    const std::int64_t now = core::WallNow();
    const Recorded r = callBack.Get();
    for (std::size_t i = 0; i < std::size(periods); ++i) {
        const auto& delivery = r.kLines[i];
        SCOPED_TRACE("type " + std::to_string(periods[i].type));
        EXPECT_EQ(delivery.header.nKLineType, periods[i].type);
        EXPECT_EQ(delivery.header.nDirection, 0);
        ASSERT_EQ(delivery.bars.size(), 120u);
        for (std::size_t b = 1; b < delivery.bars.size(); ++b) {
            // Every step is exactly one period, so the series has neither gaps nor doubled bars.
            // Each bar also opens where the one before it closed.
            ASSERT_EQ(delivery.bars[b].nTime - delivery.bars[b - 1].nTime, periods[i].seconds);
            EXPECT_FLOAT_EQ(delivery.bars[b].fOpen, delivery.bars[b - 1].fClose);
        }
        for (const FeedKLineBar& bar : delivery.bars) {
            EXPECT_LE(bar.fLow, std::min(bar.fOpen, bar.fClose));
            EXPECT_GE(bar.fHigh, std::max(bar.fOpen, bar.fClose));
        }
        // The newest bar is the one in progress.
        const std::int64_t newestStart = delivery.bars.back().nTime - periods[i].stampAfterStart;
        EXPECT_LE(newestStart, now);
        // A bar may end between its delivery and the reading of the clock, so 5 seconds are
        // allowed. A one-minute bar that starts at 600 passes while now is from 600 to 664.
        EXPECT_GT(newestStart + periods[i].seconds + 5, now);
    }
}

TEST_F(FeedServiceTest, TheIndexsDayBarsComeWithItsExRightsDaysAndOtherProductsHaveNone)
{
    RecordingCallBack callBack;
    KDataClient history(FastOptions(LibraryRole::History));
    Attach(history, callBack);
    const std::int32_t hk50 = SymbolCatalog::MakeCodeId("152");
    // The index is asked for first. Its ex-rights days follow its bars, so they have been received
    // by the time the second delivery arrives, and kLines[0] is the index's.
    for (const std::int32_t code : {hk50, kXauUsd}) {
        KLineRequest request{};
        request.nRequestId = code;
        request.nCodeId = code;
        request.nCount = -120;
        request.nKLineType = 5;
        ASSERT_EQ(history.ReqKLine(&request), 1);
    }
    ASSERT_TRUE(callBack.WaitUntil([](const Recorded& r) { return r.kLines.size() == 2; }));
    const Recorded r = callBack.Get();
    ASSERT_TRUE(r.exRights.contains(hk50)) << "HK50's ex-rights days follow its day bars";
    EXPECT_FALSE(r.exRights.contains(kXauUsd));
    const std::vector<std::int32_t>& days = r.exRights.at(hk50);
    // Any 120 consecutive days contain at least five multiples of 23, since 5 times 23 is 115, so
    // asking for four leaves one to spare.
    ASSERT_GE(days.size(), 4u) << "every 23rd day of 120";
    const auto& bars = r.kLines[0].bars;
    for (const std::int32_t day : days) {
        // The stamps are whole days in seconds, so the remainder shows that the day's number is a
        // multiple of 23.
        EXPECT_EQ(day % (23 * kSecondsPerDay), 0);
        // Day bars are stamped with the name of their trading day, as ex-rights days are, so the
        // two can be compared directly.
        EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [day](const FeedKLineBar& bar) { return bar.nTime == day; }))
            << "an ex-rights day is a delivered bar's";
    }
}

TEST_F(FeedServiceTest, DeliversTicksAndMinuteLines)
{
    RecordingCallBack callBack;
    KDataClient history(FastOptions(LibraryRole::History));
    Attach(history, callBack);

    // The -50 asks for the newest 50 ticks, and the last one delivered must carry the header's
    // newest index.
    const TickRequest ticks{1, static_cast<std::int32_t>(kCategoryForex), kEurUsd, -1, -50, 0, 0};
    ASSERT_EQ(history.ReqTick(&ticks), 1);
    const std::int64_t today = TradingDayOf(core::WallNow());
    // Starts from today's trading day, and -2 asks for two days going back. They arrive as
    // separate deliveries, today first.
    const UptrendRequest minutes{2, static_cast<std::int32_t>(kCategoryForex), kEurUsd,
                                 static_cast<std::int32_t>(today), -2};
    ASSERT_EQ(history.ReqUptrend(&minutes), 1);
    ASSERT_TRUE(callBack.WaitUntil([](const Recorded& r) { return r.ticks.size() == 1 && r.uptrends.size() == 2; }));

    const Recorded r = callBack.Get();
    const auto& tickDelivery = r.ticks[0];
    ASSERT_EQ(tickDelivery.ticks.size(), 50u);
    EXPECT_EQ(tickDelivery.ticks.back().nIndex, tickDelivery.header.nNewestIndex);
    for (std::size_t i = 1; i < tickDelivery.ticks.size(); ++i) {
        // Neighbouring ticks differ by one in the index and by a fixed spacing in time, so a
        // missing or repeated tick would show in both.
        EXPECT_EQ(tickDelivery.ticks[i].nIndex, tickDelivery.ticks[i - 1].nIndex + 1);
        EXPECT_EQ(tickDelivery.ticks[i].nTime - tickDelivery.ticks[i - 1].nTime, kTickSpacing);
    }

    EXPECT_EQ(r.uptrends[0].header.nDay, today);
    EXPECT_EQ(r.uptrends[1].header.nDay, today - kSecondsPerDay);
    // Yesterday is checked for completeness because it is over; today holds only the minutes up to
    // now. A full day is 24 times 60 minutes plus the opening point, which makes 1441.
    const auto& yesterday = r.uptrends[1];
    ASSERT_EQ(yesterday.items.size(), 1441u); // the opening point and every minute of the day
    EXPECT_EQ(yesterday.items.front().nTime, TradingDayBegin(yesterday.header.nDay));
    // The header's close is the price of the day's opening point, just as a quote's previous close
    // equals its open.
    EXPECT_FLOAT_EQ(yesterday.items.front().fPrice, yesterday.header.fClose);
    for (std::size_t i = 1; i < yesterday.items.size(); ++i)
        ASSERT_EQ(yesterday.items[i].nTime - yesterday.items[i - 1].nTime, 60);
}

TEST_F(FeedServiceTest, RefusesUnknownCodesAndPeriodsWithAnErrorAndKeepsServing)
{
    // Declared before the library, so it is destroyed after it and catches its lines to the end.
    LogCapture log;
    RecordingCallBack callBack;
    KDataClient history(FastOptions(LibraryRole::History));
    Attach(history, callBack);

    KLineRequest request{};
    request.nRequestId = 31;
    request.nCodeId = 12345;
    request.nKLineType = 35;
    request.nCount = -10;
    ASSERT_EQ(history.ReqKLine(&request), 1);
    // The library logs a refused request with its number, which is how the two refusals are told
    // apart: error 2 for the unknown code, error 3 for the period that is not served.
    EXPECT_TRUE(log.WaitForLine(2, "request 31 (error 2)"));
    request.nRequestId = 32;
    request.nCodeId = kXauUsd;
    request.nKLineType = 6; // weeks are built by the terminal, not served
    ASSERT_EQ(history.ReqKLine(&request), 1);
    EXPECT_TRUE(log.WaitForLine(2, "request 32 (error 3)"));

    // The same request with only the period changed back to a served one. Its answer, and no
    // disconnect in the record, show that the refusals cost neither the connection nor the login.
    request.nKLineType = 35;
    ASSERT_EQ(history.ReqKLine(&request), 1);
    EXPECT_TRUE(callBack.WaitUntil([](const Recorded& r) { return r.kLines.size() == 1; }));
    EXPECT_EQ(callBack.Get().CountServerState(barfetch::kServerStateDisconnected), 0);
}

TEST_F(FeedServiceTest, ClientReconnectsAfterTheServiceDropsTheConnection)
{
    RecordingCallBack callBack;
    KDataClient market(FastOptions(LibraryRole::Market));
    Attach(market, callBack);

    m_server->InjectFeedFault(FeedFault::DropConnections);
    ASSERT_TRUE(callBack.WaitUntil([](const Recorded& r) {
        // Attach has already brought one connected state, so the second one is the reconnect.
        return r.CountServerState(barfetch::kServerStateDisconnected) == 1 &&
               r.CountServerState(barfetch::kServerStateConnected) == 2;
    }));
    LogIn(market, callBack);
    Subscribe(market, {kXauUsd});
    // Nothing was subscribed before the connection was dropped, so any push here belongs to the
    // new one.
    EXPECT_TRUE(callBack.WaitUntil([](const Recorded& r) { return !r.pushes.empty(); }));
}

// The history feed taken down closes the history library's connection and refuses its reconnects
// (it stays disconnected, never "connected" for a moment), while the market library stays served;
// back, the history library connects and logs in again.
TEST_F(FeedServiceTest, TheHistoryFeedDownKeepsTheHistoryLibraryOutUntilItIsBackAndServesTheMarketLibrary)
{
    LogCapture log;
    RecordingCallBack historyCallBack;
    RecordingCallBack marketCallBack;
    KDataClient history(FastOptions(LibraryRole::History));
    KDataClient market(FastOptions(LibraryRole::Market));
    Attach(history, historyCallBack);
    Attach(market, marketCallBack);

    ASSERT_EQ("ok", m_server->RunControl("feed drop-history"));
    // Waits until the library itself has noticed the loss, so that a refusal logged afterwards
    // concerns a reconnect.
    ASSERT_TRUE(historyCallBack.WaitUntil(
        [](const Recorded& r) { return r.CountServerState(barfetch::kServerStateDisconnected) == 1; }));
    EXPECT_TRUE(log.WaitForLine(2, "cannot connect to")) << "the reconnect is refused";
    Subscribe(market, {kXauUsd});
    // Starts the count of pushes afresh while the history feed is down, so that the wait below is
    // met by quotes sent to the market library during that time.
    marketCallBack.Edit([](Recorded& r) { r.pushes.clear(); });
    EXPECT_TRUE(marketCallBack.WaitUntil([](const Recorded& r) { return !r.pushes.empty(); }));
    // Still just the connection from Attach: the refused attempts were never reported as
    // connected.
    EXPECT_EQ(1, historyCallBack.Get().CountServerState(barfetch::kServerStateConnected));
    EXPECT_EQ(0, marketCallBack.Get().CountServerState(barfetch::kServerStateDisconnected));

    ASSERT_EQ("ok", m_server->RunControl("feed restore-history"));
    // The library keeps trying by itself, so restoring the feed is enough to bring the second
    // connected state. The login, however, is sent again by the test.
    ASSERT_TRUE(historyCallBack.WaitUntil(
        [](const Recorded& r) { return r.CountServerState(barfetch::kServerStateConnected) == 2; }));
    LogIn(history, historyCallBack);
    EXPECT_EQ("ok", m_server->RunControl("feed restore-history")) << "a feed that is up stays up";
}

TEST_F(FeedServiceTest, MalformedFrameClosesTheConnectionWithAnErrorAndTheClientRecovers)
{
    LogCapture log;
    RecordingCallBack callBack;
    KDataClient history(FastOptions(LibraryRole::History));
    Attach(history, callBack);

    m_server->InjectFeedFault(FeedFault::MalformedFrame);
    // Logged at level 1, where a refused request is logged at level 2. A record of the wrong size
    // ends the connection, while a refusal leaves it open.
    EXPECT_TRUE(log.WaitForLine(1, "bad frame: record of the wrong size"));
    ASSERT_TRUE(
        callBack.WaitUntil([](const Recorded& r) { return r.CountServerState(barfetch::kServerStateConnected) == 2; }));
    EXPECT_EQ(callBack.Get().CountServerState(barfetch::kServerStateDisconnected), 1);
    EXPECT_TRUE(callBack.Get().pushes.empty()); // the broken push never reached the terminal

    LogIn(history, callBack);
    KLineRequest request{};
    request.nCodeId = kEurUsd;
    request.nKLineType = 4;
    request.nCount = -10;
    ASSERT_EQ(history.ReqKLine(&request), 1);
    // No bars were asked for before the fault, so this single delivery comes over the new
    // connection.
    EXPECT_TRUE(callBack.WaitUntil([](const Recorded& r) { return r.kLines.size() == 1; }));
}

TEST_F(FeedServiceTest, ClientDropsAStalledConnectionAfterItsIdleTimeout)
{
    LogCapture log;
    RecordingCallBack callBack;
    KDataClientOptions options = FastOptions(LibraryRole::Market);
    // Short enough for the test to wait out, yet still six keep-alive intervals of 50 ms.
    options.idleTimeout = std::chrono::milliseconds(300);
    KDataClient market(options);
    Attach(market, callBack);

    m_server->InjectFeedFault(FeedFault::Stall);
    // The stalled connection brings no disconnect from the broker's side, so the library has to
    // notice by its own timeout that nothing arrives. The line in the log shows that this was the
    // reason for the reconnect.
    EXPECT_TRUE(log.WaitForLine(1, "no data for"));
    ASSERT_TRUE(
        callBack.WaitUntil([](const Recorded& r) { return r.CountServerState(barfetch::kServerStateConnected) == 2; }));
    // The login must be answered on the new connection, so being connected again is not taken as
    // proof enough that the broker responds.
    LogIn(market, callBack);
}

} // namespace
} // namespace pxr9::sim
