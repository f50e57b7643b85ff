/*
 * Exercises the K-line store through its public calls: bars come in as feed deliveries or live
 * quotes, and go out through buffered reads, series copies and time queries. Deliver packs bars
 * into a feed block and hands it to the store, GetOneKLine fills a KLineBuffer and may send a
 * request to the sandbox's history recorder, and a window registered in SetUp records the notices.
 * Notices are read only after Pump, since they reach the window through the message queue. The
 * store is reached through the CData singleton, and code 1 is put in the dictionary before each
 * test.
 */
#include "testsupport/MarketTestSupport.h"

#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/ServerClock.h"

namespace pxr9::marketdata::testing {
namespace {

constexpr int kKey = 0x080301;

class KLineDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Code 1 must be in the dictionary, and the server clock set, before a test delivers or
        // reads bars. The clock stands at 10:00, an hour after the newest bar that most tests
        // deliver.
        DeliverDict({MakeDictRecord(1, kKey, u"EURUSD", u"EURUSD")});
        sandbox.SetServerTime(static_cast<std::uint32_t>(Utc(2024, 1, 2, 10)));
        store().AddWnd(window.Handle());
    }

    static CKLineData& store() { return CData::GetInstance()->GetKLineData(); }

    // Delivers `count` bars of the type, `step` seconds apart, the newest at `newest`.
    static void Deliver(int codeId, int type, int count, std::uint32_t newest, std::uint32_t step, int direction = 0,
                        float price = 1.0f)
    {
        std::vector<FeedKLineBar> bars;
        // Counting down puts the oldest bar first. With count 3 and step 60 the times are newest -
        // 120, newest - 60 and newest.
        for (int i = count - 1; i >= 0; --i) {
            const auto time = static_cast<std::int32_t>(newest - static_cast<std::uint32_t>(i) * step);
            bars.push_back(FeedKLineBar{time, price, price + 1, price - 1, price, 10, 100});
        }
        const auto block = Block(KLineDelivery{codeId, type, direction, count}, bars);
        store().OnRecvKLine(codeId, type, As<KLineDelivery>(block));
    }

    // Codes 1 to 102 in the dictionary; codes 1 to `count` get a one-minute bar each, a second
    // apart. Returns the bar's time.
    std::uint32_t DeliverCodesOneSecondApart(int count)
    {
        std::vector<DictRecord> records;
        // All 102 codes are listed whatever the count, so a test can deliver one more code later
        // without another dictionary.
        for (int code = 1; code <= 102; ++code)
            records.push_back(MakeDictRecord(code, kKey, u"C", u"C"));
        DeliverDict(records);
        const auto newest = static_cast<std::uint32_t>(Utc(2024, 1, 2, 9, 0));
        for (int code = 1; code <= count; ++code) {
            Deliver(code, KLINE_1MIN, 1, newest, 60);
            // The second between deliveries gives each code its own time of last use, so which
            // code is the oldest is never a tie.
            sandbox.clock->Advance(1000);
        }
        return newest;
    }

    MarketSandbox sandbox;
    RecordingWindow window;
};

TEST_F(KLineDataTest, ThreeMinuteReadsUseTheNMinuteSeries)
{
    const auto newest = static_cast<std::uint32_t>(Utc(2024, 1, 2, 9, 0));
    Deliver(1, KLINE_1MIN, 30, newest, 60);
    KLineBuffer buffer;
    DataRequestInfo slot;
    // Thirty one-minute bars are enough for the five three-minute bars asked for. The negative
    // count reads backward, and position 0 means from the newest bar.
    ASSERT_TRUE(store().GetOneKLine(1, KLINE_3MIN, 0, -5, buffer, slot, false, 0, 0, false));
    KLineSeries series;
    // The read has stored its result under the N-minute type with N = 3, not under KLINE_3MIN.
    EXPECT_TRUE(store().CopySeries(1, KLINE_NMINUTES, 3, series));
    EXPECT_EQ(buffer.nReturned, 5);
}

TEST_F(KLineDataTest, BackwardReadBeyondTheStoredBarsAsksForOlderBars)
{
    const auto newest = static_cast<std::uint32_t>(Utc(2024, 1, 2, 9, 0));
    Deliver(1, KLINE_1MIN, 50, newest, 60);
    KLineBuffer buffer;
    // The third field is the request id, which must come back in the history request below.
    DataRequestInfo slot{0, 0, 42};
    // Only 50 of the 100 bars are stored. The read still succeeds with those 50 and asks for older
    // ones, starting at the oldest bar it has, 49 minutes before the newest.
    ASSERT_TRUE(store().GetOneKLine(1, KLINE_1MIN, newest, -100, buffer, slot, true, 0, 0, false));
    EXPECT_EQ(buffer.nReturned, 50);
    EXPECT_EQ(static_cast<std::uint32_t>(buffer.nFirstTime), newest - 49 * 60);
    EXPECT_EQ(buffer.nStart, buffer.nFirstFilled);
    EXPECT_TRUE(buffer.bHasNewest);
    ASSERT_EQ(sandbox.history.klines.size(), 1u);
    const KLineRequest& request = sandbox.history.klines[0];
    EXPECT_EQ(request.nStartTime, static_cast<std::int32_t>(newest - 49 * 60));
    EXPECT_EQ(request.nCount, -500); // (100 + 30) bars, at least 500
    EXPECT_EQ(request.nRequestId, 42);
    EXPECT_EQ(request.nKLineType, KLINE_1MIN);
    Pump();
    EXPECT_EQ(window.loadingCodes.size(), 1u);
}

TEST_F(KLineDataTest, LoadingNoticesSkipWindowsThatAreGone)
{
    auto gone = std::make_unique<RecordingWindow>();
    store().AddWnd(gone->Handle());
    // The window is destroyed without being taken out of the store, so the store still holds its
    // handle when the notice is sent.
    gone.reset();
    KLineBuffer buffer;
    DataRequestInfo slot;
    store().GetOneKLine(1, KLINE_1MIN, 0, -10, buffer, slot, true, 0, 0, false);
    store().GetOneKLine(1, KLINE_1MIN, 0, -10, buffer, slot, true, 0, 0, true); // paging: no notice
    Pump();
    // Two reads give one notice, as the second has the paging flag set.
    EXPECT_EQ(window.loadingCodes, (std::vector<std::pair<WPARAM, std::int32_t>>{{DN_KLINE_LOADING, 1}}));
}

TEST_F(KLineDataTest, NewestReadSendsOnlyTheRefreshRequest)
{
    const auto newest = static_cast<std::uint32_t>(Utc(2024, 1, 2, 9, 0));
    Deliver(1, KLINE_1MIN, 50, newest, 60);
    KLineBuffer buffer;
    DataRequestInfo slot;
    // Position 0 reads from the newest bar. Although 50 bars are too few for the 100 asked, a
    // single request goes out, and it is the one for fresh bars.
    ASSERT_TRUE(store().GetOneKLine(1, KLINE_1MIN, 0, -100, buffer, slot, true, 0, 0, false));
    ASSERT_EQ(sandbox.history.klines.size(), 1u);
    // The request starts 500 seconds past the server's time, so bars up to the present fall before
    // it, and it carries the newest stored bar as its edge.
    EXPECT_EQ(sandbox.history.klines[0].nStartTime, static_cast<std::int32_t>(GetQuoteServerTime() + 500));
    EXPECT_EQ(sandbox.history.klines[0].nEdgeTime, static_cast<std::int32_t>(newest));
}

TEST_F(KLineDataTest, ForwardRequestStartsAHundredPeriodsEarlier)
{
    KLineBuffer buffer;
    DataRequestInfo slot;
    const auto position = static_cast<std::uint32_t>(Utc(2024, 1, 2, 9, 0));
    // Nothing is stored, so the read fails, but it still sends the request. The start lies 100 x
    // 300 = 30000 seconds back, at 00:40 for a position of 09:00, and the positive count asks
    // forward.
    EXPECT_FALSE(store().GetOneKLine(1, KLINE_5MIN, position, 20, buffer, slot, true, 0, 0, false));
    ASSERT_EQ(sandbox.history.klines.size(), 1u);
    EXPECT_EQ(sandbox.history.klines[0].nStartTime, static_cast<std::int32_t>(position - 100 * 300));
    EXPECT_EQ(sandbox.history.klines[0].nCount, 500);
}

TEST_F(KLineDataTest, LargeRequestsAreClampedNotWrapped)
{
    DeliverDict({MakeDictRecord(1, kKey, u"EURUSD", u"EURUSD")});
    KLineBuffer buffer;
    DataRequestInfo slot;
    // Year bars are built from day bars, so the request is for days: (95 + 30) x 264 = 33000,
    // which is past 32767 and has to stop there with its sign kept.
    EXPECT_FALSE(store().GetOneKLine(1, KLINE_YEAR, 0, -95, buffer, slot, true, 0, 0, false));
    ASSERT_EQ(sandbox.history.klines.size(), 1u);
    EXPECT_EQ(sandbox.history.klines[0].nCount, -32767); // (95 + 30) x 264 does not fit 16 bits
    EXPECT_EQ(sandbox.history.klines[0].nKLineType, KLINE_DAY);
}

TEST_F(KLineDataTest, ForwardWindowKeepsLeadBarsBeforeThePosition)
{
    const auto newest = static_cast<std::uint32_t>(Utc(2024, 1, 2, 9, 0));
    Deliver(1, KLINE_1MIN, 50, newest, 60);
    KLineBuffer buffer;
    DataRequestInfo slot;
    const std::uint32_t position = newest - 20 * 60;
    // The position is the 30th of the 50 bars, so there are just enough bars up to it to fill the
    // 30 lead slots, 970 to 999.
    ASSERT_TRUE(store().GetOneKLine(1, KLINE_1MIN, position, 10, buffer, slot, false, 0, 0, false));
    EXPECT_EQ(buffer.nStart, 1000);
    EXPECT_EQ(buffer.nReturned, 10);
    EXPECT_EQ(buffer.nCopied, 10 + 30);
    EXPECT_EQ(buffer.nFirstFilled, 1000 - 30);
    // The position's bar ends the lead and also opens the returned window, so it stands in both
    // slots. Code that walks across nStart meets the same time twice.
    EXPECT_EQ(static_cast<std::uint32_t>(buffer.bars[999].time), position);
    EXPECT_EQ(static_cast<std::uint32_t>(buffer.bars[1000].time), position);
    // Ten bars from the position end well before the newest one, which is 20 minutes after it.
    EXPECT_FALSE(buffer.bHasNewest);
}

TEST_F(KLineDataTest, LoadingReadProbesLaterBars)
{
    const auto newest = static_cast<std::uint32_t>(Utc(2024, 1, 2, 9, 0));
    Deliver(1, KLINE_1MIN, 50, newest, 60);
    KLineBuffer buffer;
    DataRequestInfo slot;
    // Two periods before the oldest bar: the probe at +3 periods finds a bar.
    const std::uint32_t position = newest - 49 * 60 - 2 * 60;
    // The oldest bar is at 08:11 and the position at 08:09, so nothing lies at or before it. The
    // last bar returned is the one at 08:12, three periods on.
    EXPECT_TRUE(store().GetOneKLine(1, KLINE_1MIN, position, -5, buffer, slot, false, 0, 0, true));
    EXPECT_EQ(static_cast<std::uint32_t>(buffer.bars[buffer.nStart + buffer.nReturned - 1].time), position + 3 * 60);
}

TEST_F(KLineDataTest, AHundredAndSecondCodeEvictsTheLeastRecentlyRead)
{
    const std::uint32_t newest = DeliverCodesOneSecondApart(101);
    KLineBuffer buffer;
    DataRequestInfo slot;
    // Code 1 was delivered first and would be the next to go. This read makes code 2 the oldest
    // instead.
    store().GetOneKLine(1, KLINE_1MIN, 0, -1, buffer, slot, false, 0, 0, false); // read: now the most recent
    Deliver(102, KLINE_1MIN, 1, newest, 60);
    // The store stays at 101 codes: the 102nd came in and code 2 went out.
    EXPECT_EQ(store().GetCodeCount(), 101u);
    EXPECT_TRUE(store().HasCode(1));
    EXPECT_FALSE(store().HasCode(2));
}

TEST_F(KLineDataTest, CodesKeptAfterAnEvictionOrAClearStillTakeLiveQuotes)
{
    const std::uint32_t newest = DeliverCodesOneSecondApart(102);
    ASSERT_FALSE(store().HasCode(1)); // evicted by the 102nd
    // Sends one live quote and returns the close of the newest one-minute bar, or 0 when the code
    // has no series. The quote's time, 09:00:30, falls in the minute after the delivered 09:00
    // bar.
    const auto liveClose = [](int codeId, float price) -> float {
        MarketInfo quote = MakeQuote(codeId, kKey, price, static_cast<std::int32_t>(Utc(2024, 1, 2, 9, 0, 30)));
        store().UpdateLiveBars(codeId, &quote);
        KLineSeries series;
        if (!store().CopySeries(codeId, KLINE_1MIN, 0, series) || !series.Newest())
            return 0;
        return series.Newest()->close;
    };
    EXPECT_FLOAT_EQ(liveClose(2, 3.5f), 3.5f);
    EXPECT_FLOAT_EQ(liveClose(102, 4.5f), 4.5f);
    // The quotes for other codes must not have brought the evicted code back.
    EXPECT_FALSE(store().HasCode(1));

    store().Clear();
    AskKLines(7);
    Deliver(7, KLINE_1MIN, 1, newest, 60);
    EXPECT_FLOAT_EQ(liveClose(7, 5.5f), 5.5f);
    // Code 2 has been neither asked for nor delivered since the Clear, so its quote builds no bar
    // and the helper returns 0.
    EXPECT_FLOAT_EQ(liveClose(2, 3.75f), 0.0f);
}

TEST_F(KLineDataTest, DeliveredButUnreadCodesAreEvictedFirst)
{
    std::vector<DictRecord> records;
    for (int code = 1; code <= 102; ++code)
        records.push_back(MakeDictRecord(code, kKey, u"C", u"C"));
    DeliverDict(records);
    const auto newest = static_cast<std::uint32_t>(Utc(2024, 1, 2, 9, 0));
    KLineBuffer buffer;
    DataRequestInfo slot;
    for (int code = 1; code <= 101; ++code) {
        Deliver(code, KLINE_1MIN, 1, newest, 60);
        // The clock is not moved in this loop, so code 50 differs from the others only in never
        // having been read.
        if (code != 50)
            store().GetOneKLine(code, KLINE_1MIN, 0, -1, buffer, slot, false, 0, 0, false);
    }
    Deliver(102, KLINE_1MIN, 1, newest, 60);
    EXPECT_FALSE(store().HasCode(50));
}

TEST_F(KLineDataTest, DeliveryOverlappingTheLiveBarKeepsItsClose)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10, 0, 30));
    MarketInfo quote = MakeQuote(1, kKey, 2.0f, t);
    AskKLines(1); // the chart's request is on its way while the quotes come
    store().UpdateLiveBars(1, &quote);
    quote.fPrice = 2.5f;
    store().UpdateLiveBars(1, &quote);
    // The delivered bar covers the same minute as the quotes, 10:00 to 10:01, with open 1, high 2,
    // low 0 and close 1. The live close of 2.5 survives and lifts the high from 2 to 2.5, while
    // open and volume come from the delivery.
    Deliver(1, KLINE_1MIN, 1, static_cast<std::uint32_t>(Utc(2024, 1, 2, 10, 1)), 60, 0, 1.0f);
    KLineSeries series;
    ASSERT_TRUE(store().CopySeries(1, KLINE_1MIN, 0, series));
    const KLineBar& bar = *series.Newest();
    EXPECT_FLOAT_EQ(bar.close, 2.5f);
    EXPECT_FLOAT_EQ(bar.open, 1.0f);
    EXPECT_FLOAT_EQ(bar.high, 2.5f);
    EXPECT_FLOAT_EQ(bar.volume, 10.0f);
    // Once the feed has delivered the bar it no longer counts as a live one.
    EXPECT_EQ(bar.liveMark, 0);
    Pump();
    EXPECT_EQ(window.Of(DN_KLINE), std::vector<LPARAM>{1});
}

TEST_F(KLineDataTest, OlderDeliveriesMergeIntoTheSeriesInOrder)
{
    const auto newest = static_cast<std::uint32_t>(Utc(2024, 1, 2, 9, 0));
    Deliver(1, KLINE_1MIN, 10, newest, 60);
    // The first delivery covers 08:51 to 09:00 and this one 08:46 to 08:55. Five times are in
    // both, so 15 bars remain and not 20.
    Deliver(1, KLINE_1MIN, 10, newest - 5 * 60, 60);
    KLineSeries series;
    ASSERT_TRUE(store().CopySeries(1, KLINE_1MIN, 0, series));
    ASSERT_EQ(series.Size(), 15u);
    for (std::size_t i = 1; i < series.Size(); ++i)
        EXPECT_LT(series.At(i - 1).time, series.At(i).time);
    // The count is the distance between two bars, so 15 bars give 14. An end before the start
    // gives -1.
    EXPECT_EQ(store().GetBarCountBetween(1, KLINE_1MIN, newest - 14 * 60, newest, 0), 14);
    EXPECT_EQ(store().GetBarCountBetween(1, KLINE_1MIN, newest, newest - 60, 0), -1);
    EXPECT_EQ(store().GetBarTimeByOffset(1, KLINE_1MIN, newest, -3, 0), newest - 180);
    // An offset past the newest bar stops at that bar. A time at which no bar stands, as in the
    // next line, comes back unchanged.
    EXPECT_EQ(store().GetBarTimeByOffset(1, KLINE_1MIN, newest, 5, 0), newest);
    EXPECT_EQ(store().GetBarTimeByOffset(1, KLINE_1MIN, newest + 1, 5, 0), newest + 1);
}

// The 3-minute, 2-hour and 4-hour periods are kept as N-minute and N-hour series: the drawn lines'
// bar counts and offsets find their bars there, whatever N the chart passes with them.
TEST_F(KLineDataTest, BarCountsAndOffsetsOfTheMappedPeriodsReadTheirNSeries)
{
    struct Case
    {
        int type;
        int baseType;
        std::uint32_t baseStep;
    };
    const auto newest = static_cast<std::uint32_t>(Utc(2024, 1, 2, 0, 0));
    for (const Case c : {Case{KLINE_3MIN, KLINE_1MIN, 60}, Case{KLINE_2HOUR, KLINE_1HOUR, 3600},
                         Case{KLINE_4HOUR, KLINE_1HOUR, 3600}}) {
        SCOPED_TRACE(c.type);
        // The 120 base bars make 40 three-minute, 60 two-hour or 30 four-hour bars, enough for the
        // ten read below.
        Deliver(1, c.baseType, 120, newest, c.baseStep);
        KLineBuffer buffer;
        DataRequestInfo slot;
        ASSERT_TRUE(store().GetOneKLine(1, c.type, 0, -10, buffer, slot, false, 0, 0, false));
        ASSERT_EQ(buffer.nReturned, 10);
        // Index 0 is the oldest bar returned. Slots before nStart may hold lead bars, so they are
        // skipped.
        const auto timeAt = [&](int i) { return static_cast<std::uint32_t>(buffer.bars[buffer.nStart + i].time); };
        // The last argument is N, passed as 0, so the store has to find the series from the type
        // alone.
        EXPECT_EQ(store().GetBarCountBetween(1, c.type, timeAt(0), timeAt(9), 0), 9);
        EXPECT_EQ(store().GetBarTimeByOffset(1, c.type, timeAt(9), -4, 0), timeAt(5));
        EXPECT_EQ(store().GetBarTimeByOffset(1, c.type, timeAt(0), 2, 0), timeAt(2));
    }
}

TEST_F(KLineDataTest, ClearingAPeriodDropsItsSeriesAndTellsTheLibrary)
{
    const auto newest = static_cast<std::uint32_t>(Utc(2024, 1, 2, 9, 0));
    Deliver(1, KLINE_5MIN, 10, newest, 300);
    // Fifteen-minute bars are built from five-minute ones, so clearing the derived period drops
    // the base series, and the history library is told to clear the base type too.
    store().ClearKLine(1, KLINE_15MIN, 0);
    KLineSeries series;
    EXPECT_FALSE(store().CopySeries(1, KLINE_5MIN, 0, series));
    ASSERT_EQ(sandbox.history.clears.size(), 1u);
    EXPECT_EQ(sandbox.history.clears[0].nBaseKLineType, KLINE_5MIN);
}

TEST_F(KLineDataTest, MarkedBarTimesComeBackInOrder)
{
    std::vector<std::uint32_t> times;
    EXPECT_FALSE(store().GetMarkedBarTimes(1, times));
    // The times are added out of order on purpose; the store returns them ascending.
    store().AddMarkedBarTime(1, 300);
    store().AddMarkedBarTime(1, 100);
    ASSERT_TRUE(store().GetMarkedBarTimes(1, times));
    EXPECT_EQ(times, (std::vector<std::uint32_t>{100, 300}));
}

} // namespace
} // namespace pxr9::marketdata::testing
