/*
 * Covers the two ways bars are made on the client: live quotes moving the newest bar, and longer
 * periods synthesized from shorter ones. The first tests call LiveBars directly on a bare
 * KLineSeries, later ones go through the store to check which codes get bars and when windows are
 * told. The synthesis tests feed a base series to KLineSynthesizer and check the derived one,
 * which is kept between calls so that a refresh redoes only part of it. The last test joins both:
 * quotes move day bars, and each refreshed result must equal a build from scratch.
 */
#include "testsupport/MarketTestSupport.h"

#include "testsupport/ScopedTimeZone.h"

#include "marketdata/CivilTime.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/KLineSynthesizer.h"
#include "marketdata/LiveBars.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace pxr9::marketdata::testing {
namespace {

constexpr int kKey = 0x080301;

// One session between two full hours. Sessions(0, 0) does not mean closed: the tests that use it
// expect quotes at 10:03 and 11:03 to be taken.
TradeTimeInfo Sessions(int beginHour, int endHour)
{
    TradeTimeInfo info;
    info.sessionCount = 1;
    info.sessions[0] = TradeSession{0, static_cast<std::uint8_t>(beginHour), 0, static_cast<std::uint8_t>(endHour)};
    return info;
}

MarketInfo QuoteAt(std::int64_t t, float price)
{
    return MakeQuote(1, kKey, price, static_cast<std::int32_t>(t));
}

// A time on 2 January 2024 in UTC, the day on which most tests here run.
std::uint32_t T(int hour, int minute, int second = 0)
{
    return static_cast<std::uint32_t>(Utc(2024, 1, 2, hour, minute, second));
}

TEST(LiveBars, OneMinuteBarsAreStampedWithTheEndOfTheirMinute)
{
    MarketSandbox sandbox;
    LiveSessionContext context;
    context.sessions = Sessions(0, 0);
    KLineSeries series;
    // 10:03:20 lies in the minute that ends at 10:04, so that is the bar's stamp. A later quote of
    // the same minute moves the bar and adds none.
    LiveBars::UpdateMinute(series, QuoteAt(T(10, 3, 20), 1), context);
    EXPECT_EQ(static_cast<std::uint32_t>(series.Newest()->time), T(10, 4));
    LiveBars::UpdateMinute(series, QuoteAt(T(10, 3, 50), 2), context);
    EXPECT_EQ(series.Size(), 1u);
    EXPECT_FLOAT_EQ(series.Newest()->close, 2);
    // A quote exactly on the boundary belongs to the minute that starts there, so 10:04:00 goes to
    // the bar stamped 10:05 and not to the one stamped 10:04.
    LiveBars::UpdateMinute(series, QuoteAt(T(10, 4, 0), 3), context);
    EXPECT_EQ(static_cast<std::uint32_t>(series.Newest()->time), T(10, 5));
    // A bar opened by a quote carries the live mark, which sets it apart from one the feed
    // delivered.
    EXPECT_EQ(series.Newest()->liveMark, 1);
}

TEST(LiveBars, QuotesOutsideSessionsAreNotTaken)
{
    MarketSandbox sandbox;
    LiveSessionContext context;
    context.sessions = Sessions(9, 15);
    KLineSeries series;
    // With a bar already in the series, a refused quote shows as an unchanged size.
    series.Put(KLineBar{static_cast<std::int32_t>(T(8, 30)), 1, 1, 1, 1, 1, 1, 0, 0});
    LiveBars::UpdateMinute(series, QuoteAt(T(20, 0, 10), 5), context);
    EXPECT_EQ(series.Size(), 1u);
    LiveBars::UpdateMinute(series, QuoteAt(T(8, 59, 30), 5), context); // its minute ends at 09:00, inside
    ASSERT_EQ(series.Size(), 2u);
    EXPECT_EQ(static_cast<std::uint32_t>(series.Newest()->time), T(9, 0));
}

TEST(LiveBars, FiveMinuteBarTakesItsWholePeriod)
{
    MarketSandbox sandbox;
    LiveSessionContext context;
    context.sessions = Sessions(0, 0);
    KLineSeries series;
    LiveBars::UpdateFiveMinutes(series, QuoteAt(T(10, 0, 0), 1), context);
    // 10:00:00 and 10:04:59 are the first and last seconds of one period, so both go to the bar
    // stamped 10:05. One second later the bar of 10:10 opens.
    LiveBars::UpdateFiveMinutes(series, QuoteAt(T(10, 4, 59), 2), context);
    EXPECT_EQ(series.Size(), 1u);
    EXPECT_EQ(static_cast<std::uint32_t>(series.Newest()->time), T(10, 5));
    LiveBars::UpdateFiveMinutes(series, QuoteAt(T(10, 5, 0), 3), context);
    EXPECT_EQ(static_cast<std::uint32_t>(series.Newest()->time), T(10, 10));
}

// Time zones whose local hour or half hour starts inside a UTC one, and UTC itself.
constexpr const char* kOffHourZones[] = {"<+0545>-05:45", "<+0530>-05:30", "<-0930>+09:30", "UTC"};

// Bars are stamped with the end of their UTC minute or hour: a quote belongs to the bar of its own
// minute or hour, whatever the computer's time zone and however old the newest bar is.
TEST(LiveBars, HourBarHoldsEveryQuoteOfItsUtcHourInAnyTimeZone)
{
    MarketSandbox sandbox;
    for (const char* zone : kOffHourZones) {
        SCOPED_TRACE(zone);
        // The process runs in this zone until the end of the loop pass. In these zone strings the
        // sign after the name is reversed: <+0545>-05:45 is 5 hours 45 minutes ahead of UTC.
        const pxr9::testing::ScopedTimeZone local(zone);
        KLineSeries series;
        // Twelve quotes, one every five minutes. The price 10 + minute % 7 goes 10, 15, 13, 11, 16
        // and so on up to 16 at minute 55, which gives the open, high, low and close expected
        // below.
        for (int minute = 0; minute < 60; minute += 5)
            LiveBars::UpdateHour(series, QuoteAt(T(10, minute, 30), static_cast<float>(10 + minute % 7)));
        ASSERT_EQ(series.Size(), 1u) << "every quote of 10:00 to 10:59 in the bar stamped 11:00";
        const KLineBar& bar = *series.Newest();
        EXPECT_EQ(static_cast<std::uint32_t>(bar.time), T(11, 0));
        EXPECT_FLOAT_EQ(bar.open, 10);
        EXPECT_FLOAT_EQ(bar.high, 16);
        EXPECT_FLOAT_EQ(bar.low, 10);
        EXPECT_FLOAT_EQ(bar.close, 10 + 55 % 7);
        // Each quote adds 1 to the volume, so the twelve quotes make 12.
        EXPECT_FLOAT_EQ(bar.volume, 12);
        // 11:00 sharp already belongs to the next hour, so a second bar opens, stamped 12:00.
        LiveBars::UpdateHour(series, QuoteAt(T(11, 0), 20));
        ASSERT_EQ(series.Size(), 2u);
        EXPECT_EQ(static_cast<std::uint32_t>(series.Newest()->time), T(12, 0));
    }
}

TEST(LiveBars, AQuoteADayOrAnHourAfterTheNewestBarOpensItsOwnBar)
{
    MarketSandbox sandbox;
    const std::uint32_t day = 86400;
    KLineSeries hours;
    LiveBars::UpdateHour(hours, QuoteAt(T(10, 30), 1));
    // Both quotes have the same hour of the day. A match on the hour alone would overwrite
    // yesterday's bar, so the whole time has to be compared.
    LiveBars::UpdateHour(hours, QuoteAt(T(10, 30) + day, 2)); // the same hour of the next day
    ASSERT_EQ(hours.Size(), 2u);
    EXPECT_FLOAT_EQ(hours.At(0).close, 1) << "the day before keeps its bar";
    EXPECT_EQ(static_cast<std::uint32_t>(hours.Newest()->time), T(11, 0) + day);

    LiveSessionContext context;
    context.sessions = Sessions(0, 0);
    KLineSeries minutes;
    LiveBars::UpdateMinute(minutes, QuoteAt(T(10, 3, 20), 1), context);
    // The same trap one level down: both quotes are in minute 3 of their hour.
    LiveBars::UpdateMinute(minutes, QuoteAt(T(11, 3, 20), 2), context); // the same minute an hour later
    ASSERT_EQ(minutes.Size(), 2u);
    EXPECT_FLOAT_EQ(minutes.At(0).close, 1) << "the hour before keeps its bar";
    EXPECT_EQ(static_cast<std::uint32_t>(minutes.Newest()->time), T(11, 4));
}

TEST(LiveBars, NightSessionQuoteBelongsToTheNextDaysBar)
{
    LiveSessionContext context;
    context.hasSessionRecord = true;
    // The session opens at 21:00 and closes at 04:00, so it runs past midnight. A quote at 22:00
    // on Monday 1 January counts for the trading day of the 2nd.
    context.openHour = 21;
    context.closeHour = 4;
    KLineSeries series;
    const std::int64_t mondayNight = Utc(2024, 1, 1, 22, 0);
    EXPECT_TRUE(LiveBars::UpdateDay(series, QuoteAt(mondayNight, 1), context));
    EXPECT_EQ(series.Newest()->time, Utc(2024, 1, 2));
    // Without a session record the trading day can't be told, so UpdateDay refuses the quote and
    // returns false.
    LiveSessionContext none;
    EXPECT_FALSE(LiveBars::UpdateDay(series, QuoteAt(mondayNight, 1), none));
}

TEST(LiveBars, CodeWithoutSessionRecordMovesMinutesButNotHoursAndIsNotAnnounced)
{
    MarketSandbox sandbox;
    DeliverDict({MakeDictRecord(1, kKey, u"EURUSD", u"EURUSD")});
    RecordingWindow window;
    CKLineData& store = CData::GetInstance()->GetKLineData();
    store.AddWnd(window.Handle());
    // No trade time is set for this code, only the request for its bars. That is enough for the
    // one-minute and five-minute series, while the hour series is never created.
    AskKLines(1);
    const MarketInfo quote = QuoteAt(T(10, 0, 30), 1);
    store.UpdateLiveBars(1, &quote);
    KLineSeries series;
    // The size is checked only when the copy succeeded, as both conditions sit in one expectation.
    EXPECT_TRUE(store.CopySeries(1, KLINE_1MIN, 0, series) && series.Size() == 1);
    EXPECT_TRUE(store.CopySeries(1, KLINE_5MIN, 0, series) && series.Size() == 1);
    EXPECT_FALSE(store.CopySeries(1, KLINE_1HOUR, 0, series));
    Pump();
    // Bars have moved, yet the window hears nothing, because the code has no session record.
    EXPECT_EQ(window.Count(DN_KLINE_UPDATE), 0);
    // A null quote has to be tolerated; the test only needs the call to return.
    store.UpdateLiveBars(1, nullptr);
}

// Code 1 in the dictionary, trading from 01:00 to 23:00, at 10:00 on the server.
void GiveCodeOneASession(MarketSandbox& sandbox)
{
    // The clock is set before the trade time goes in, so both refer to 10:00 on the test day.
    sandbox.SetServerTime(T(10, 0));
    DeliverDict({MakeDictRecord(1, kKey, u"EURUSD", u"EURUSD")});
    TradeTimeRecord record;
    // The record is zeroed as a whole first, so the fields not set below are zero and not stray
    // memory.
    std::memset(&record, 0, sizeof(record));
    record.nCodeId = 1;
    // Begin and end are minutes after midnight: 60 is 01:00 and 23 * 60 = 1380 is 23:00. Winter
    // and summer get the same hours, so the result does not depend on the season.
    record.nWinterBegin = record.nSummerBegin = 60;
    record.nWinterEnd = record.nSummerEnd = 23 * 60;
    CData::GetInstance()->SetTradeTime(record);
    // Live quotes build bars only for a code that was asked for, so without this call the tests
    // that use the helper would see no series.
    AskKLines(1);
}

// A busy feed brings quotes of every listed code: bars are built, and windows told, only for the
// codes a chart asked for, never for the thousands no chart shows.
TEST(LiveBars, QuotesOfACodeNoChartAskedForBuildNoBarsAndTellNoWindow)
{
    MarketSandbox sandbox;
    GiveCodeOneASession(sandbox);
    // The helper listed only code 1, so the dictionary is delivered again with both codes. Code 2
    // is then known but still not asked for.
    DeliverDict({MakeDictRecord(1, kKey, u"EURUSD", u"EURUSD"), MakeDictRecord(2, kKey, u"GBPUSD", u"GBPUSD")});
    RecordingWindow window;
    CKLineData& store = CData::GetInstance()->GetKLineData();
    store.AddWnd(window.Handle());
    for (const int code : {1, 2}) {
        MarketInfo quote = QuoteAt(T(10, 0, 30), 1);
        quote.nCodeId = code;
        // Both codes get the same quote in the same state, so the missing request for code 2
        // accounts for what differs below.
        store.UpdateLiveBars(code, &quote);
    }
    Pump();
    EXPECT_EQ(window.Of(DN_KLINE_UPDATE), std::vector<LPARAM>{1});
    EXPECT_FALSE(store.HasCode(2));
    KLineSeries series;
    EXPECT_TRUE(store.CopySeries(1, KLINE_1MIN, 0, series));
    EXPECT_FALSE(store.CopySeries(2, KLINE_1MIN, 0, series));
}

TEST(LiveBars, CodeWithSessionRecordMovesAllFourPeriods)
{
    MarketSandbox sandbox;
    GiveCodeOneASession(sandbox);
    RecordingWindow window;
    CKLineData& store = CData::GetInstance()->GetKLineData();
    store.AddWnd(window.Handle());
    const MarketInfo quote = QuoteAt(T(10, 0, 30), 1);
    // A single quote at 10:00:30 must reach every live period. The hour bar is stamped with its
    // end, 11:00, but the day bar with the midnight that starts its day.
    store.UpdateLiveBars(1, &quote);
    KLineSeries series;
    ASSERT_TRUE(store.CopySeries(1, KLINE_1HOUR, 0, series));
    EXPECT_EQ(static_cast<std::uint32_t>(series.Newest()->time), T(11, 0));
    ASSERT_TRUE(store.CopySeries(1, KLINE_DAY, 0, series));
    EXPECT_EQ(series.Newest()->time, Utc(2024, 1, 2));
    Pump();
    // One quote touches several series, but the window gets one notice for the code.
    EXPECT_EQ(window.Of(DN_KLINE_UPDATE), std::vector<LPARAM>{1});
}

// A busy feed moves the bars many times before the UI thread turns to the store's windows: each
// window is told once per turn, and what it then reads is the newest quote; a quote after that turn
// is told again.
TEST(LiveBars, QuotesBetweenTwoTurnsAreAnnouncedOnceAndTheStoreHoldsTheNewest)
{
    MarketSandbox sandbox;
    GiveCodeOneASession(sandbox);
    RecordingWindow window;
    CKLineData& store = CData::GetInstance()->GetKLineData();
    store.AddWnd(window.Handle());
    // No Pump runs between the three quotes, so they all fall into one turn of the message queue.
    for (const float price : {1.0f, 3.0f, 2.0f}) {
        const MarketInfo quote = QuoteAt(T(10, 0, 30), price);
        store.UpdateLiveBars(1, &quote);
    }
    Pump();
    EXPECT_EQ(window.Of(DN_KLINE_UPDATE), std::vector<LPARAM>{1});
    KLineSeries series;
    ASSERT_TRUE(store.CopySeries(1, KLINE_1MIN, 0, series));
    // The last quote sets the close to 2, and the high keeps the 3 from the quote before it, so no
    // quote was lost by joining the notices.
    EXPECT_FLOAT_EQ(series.Newest()->close, 2);
    EXPECT_FLOAT_EQ(series.Newest()->high, 3);

    const MarketInfo later = QuoteAt(T(10, 0, 40), 4);
    store.UpdateLiveBars(1, &later);
    Pump();
    // The window's record covers the whole test: the first entry is from the turn before, the
    // second from this quote.
    EXPECT_EQ(window.Of(DN_KLINE_UPDATE), (std::vector<LPARAM>{1, 1}));
}

// ---------------------------------------------------------------------------------------------
// Synthesis

KLineSeries BaseSeries(std::initializer_list<std::uint32_t> times, int liveMarkOfNewest = 0)
{
    // Bar number k, counted from 1, opens and closes at k with high k + 1 and low k - 1, so a
    // derived bar's values show which base bars went into it. The list must not be empty, since
    // the newest bar is written to at the end.
    KLineSeries series;
    float price = 1;
    for (std::uint32_t time : times) {
        series.Put(KLineBar{static_cast<std::int32_t>(time), price, price + 1, price - 1, price, 1, 10, 5, 0});
        price += 1;
    }
    series.Newest()->liveMark = liveMarkOfNewest;
    return series;
}

TEST(KLineSynthesis, FifteenMinutesFromFiveMinuteBars)
{
    MarketSandbox sandbox;
    const KLineSeries base = BaseSeries({T(10, 5), T(10, 10), T(10, 15), T(10, 20)});
    KLineSeries derived;
    // The bars at 10:05, 10:10 and 10:15 form the first group: open 1 from the first, close 3 from
    // the last, high 3 + 1 = 4, low 1 - 1 = 0 and volume 3.
    KLineSynthesizer::Synthesize(base, derived, KLINE_15MIN, 0);
    ASSERT_EQ(derived.Size(), 2u);
    const KLineBar& first = derived.At(0);
    EXPECT_EQ(static_cast<std::uint32_t>(first.time), T(10, 15));
    EXPECT_FLOAT_EQ(first.open, 1);
    EXPECT_FLOAT_EQ(first.close, 3);
    EXPECT_FLOAT_EQ(first.high, 4);
    EXPECT_FLOAT_EQ(first.low, 0);
    EXPECT_FLOAT_EQ(first.volume, 3);
    // The live mark is 1 although no base bar here is live, so on a derived bar it does not show
    // that a quote made it. The tag is taken over from the base.
    EXPECT_EQ(first.liveMark, 1);
    EXPECT_EQ(first.tag, 5);
    // The second group has only the 10:20 bar so far, yet it already carries the end of its full
    // period, 10:30.
    EXPECT_EQ(static_cast<std::uint32_t>(derived.At(1).time), T(10, 30));
}

TEST(KLineSynthesis, WeeksEndWhenTheWeekdayGoesBack)
{
    MarketSandbox sandbox;
    const auto day = [](int d) { return static_cast<std::uint32_t>(Utc(2024, 1, d)); };
    // Thursday 4th, Friday 5th, Monday 8th, Tuesday 9th.
    const KLineSeries base = BaseSeries({day(4), day(5), day(8), day(9)});
    KLineSeries derived;
    // From Friday to Monday the weekday falls from 5 to 1, which closes the first week. Week bars
    // are stamped with their last day bar, here the 5th and the 9th, unlike minute periods, which
    // carry the end of the period.
    KLineSynthesizer::Synthesize(base, derived, KLINE_WEEK, 0);
    ASSERT_EQ(derived.Size(), 2u);
    EXPECT_EQ(static_cast<std::uint32_t>(derived.At(0).time), day(5));
    EXPECT_EQ(static_cast<std::uint32_t>(derived.At(1).time), day(9));
}

TEST(KLineSynthesis, RefreshRedoesOnlyTheEndsOfTheMarkedRange)
{
    MarketSandbox sandbox;
    std::vector<std::uint32_t> times;
    // 36 five-minute bars from 10:05 to 13:00 make twelve groups of three, stamped 10:15 to 13:00.
    for (int i = 1; i <= 36; ++i)
        times.push_back(T(10, 0) + static_cast<std::uint32_t>(i) * 300);
    KLineSeries base;
    for (std::uint32_t time : times)
        base.Put(KLineBar{static_cast<std::int32_t>(time), 1, 1, 1, 1, 1, 1, 0, 0});
    KLineSeries derived;
    KLineSynthesizer::Synthesize(base, derived, KLINE_15MIN, 0);
    ASSERT_EQ(derived.Size(), 12u);
    EXPECT_EQ(derived.m_nSynthesisLow, T(10, 15));
    // The range ends one group short of the newest: 12:45 and not 13:00. The newest group may
    // still grow, so it has to stay outside and be built again.
    EXPECT_EQ(derived.m_nSynthesisHigh, T(12, 45));

    // A bar inside the built range changes in the base: the refresh does not redo that group.
    base.At(10).high = 50;
    KLineSynthesizer::Synthesize(base, derived, KLINE_15MIN, 0);
    EXPECT_FLOAT_EQ(derived.At(3).high, 1);
    // The newest group is rebuilt.
    base.At(35).high = 70;
    KLineSynthesizer::Synthesize(base, derived, KLINE_15MIN, 0);
    EXPECT_FLOAT_EQ(derived.At(11).high, 70);
}

TEST(KLineSynthesis, ReadsOfDerivedPeriodsBuildThemFromTheBase)
{
    MarketSandbox sandbox;
    DeliverDict({MakeDictRecord(1, kKey, u"EURUSD", u"EURUSD")});
    std::vector<FeedKLineBar> bars;
    for (int i = 1; i <= 12; ++i)
        bars.push_back(FeedKLineBar{static_cast<std::int32_t>(T(10, 0) + i * 300), 1, 2, 0.5f, 1, 1, 1});
    const auto block = Block(KLineDelivery{1, KLINE_5MIN, 0, 12}, bars);
    CKLineData& store = CData::GetInstance()->GetKLineData();
    store.OnRecvKLine(1, KLINE_5MIN, As<KLineDelivery>(block));
    KLineBuffer buffer;
    DataRequestInfo slot;
    // Only five-minute bars were delivered, 10:05 to 11:00, so the read itself has to build the
    // half hours. Ten are asked for and the two that exist are returned, stamped 10:30 and 11:00.
    ASSERT_TRUE(store.GetOneKLine(1, KLINE_30MIN, 0, -10, buffer, slot, false, 0, 0, false));
    EXPECT_EQ(buffer.nReturned, 2);
    EXPECT_EQ(static_cast<std::uint32_t>(buffer.bars[static_cast<std::size_t>(buffer.nStart)].time), T(10, 30));
}

TEST(KLineSynthesis, FifteenAndThirtyMinuteBarsHoldTheirWholeUtcPeriodInAnyTimeZone)
{
    MarketSandbox sandbox;
    KLineSeries base;
    for (int i = 1; i <= 12; ++i) // 10:05 to 11:00
        base.Put(KLineBar{static_cast<std::int32_t>(T(10, 0) + i * 300), 1, 1, 1, 1, 1, 0, 0, 0});
    for (const char* zone : kOffHourZones) {
        SCOPED_TRACE(zone);
        // Zones that are 30 or 45 minutes off UTC move the local half hour or quarter hour, so
        // grouping by local time could split these periods.
        const pxr9::testing::ScopedTimeZone local(zone);
        for (const int type : {KLINE_15MIN, KLINE_30MIN}) {
            const int span = type == KLINE_15MIN ? 15 : 30;
            SCOPED_TRACE(span);
            KLineSeries derived;
            KLineSynthesizer::Synthesize(base, derived, type, 0);
            // The base covers one hour, which gives four bars of 15 minutes or two of 30.
            ASSERT_EQ(derived.Size(), static_cast<std::size_t>(60 / span));
            for (std::size_t k = 0; k < derived.Size(); ++k) {
                // Bar k ends k + 1 spans after 10:00: for 15 minutes the stamps are 10:15, 10:30,
                // 10:45 and 11:00.
                EXPECT_EQ(static_cast<std::uint32_t>(derived.At(k).time),
                          T(10, 0) + static_cast<std::uint32_t>((k + 1) * static_cast<std::size_t>(span) * 60));
                // Each base bar has volume 1, so the volume counts the bars in a group: 3 for 15
                // minutes and 6 for 30.
                EXPECT_FLOAT_EQ(derived.At(k).volume, static_cast<float>(span / 5)) << "a whole period of base bars";
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Refreshes of the derived periods equal a build in one pass

using Candle = std::tuple<std::uint32_t, float, float, float, float, float, float>;

// Reduces a series to the values a chart draws. The tag and the live mark are left out, so two
// series that differ only in those compare equal.
std::vector<Candle> Candles(const KLineSeries& series)
{
    std::vector<Candle> candles;
    for (const KLineBar& bar : series.Bars())
        candles.emplace_back(static_cast<std::uint32_t>(bar.time), bar.open, bar.high, bar.low, bar.close, bar.volume,
                             bar.amount);
    return candles;
}

// The candles of `derived` are those a build in one pass makes from `base`.
::testing::AssertionResult BuiltAsInOnePass(const KLineSeries& base, const KLineSeries& derived, int type, int n)
{
    // The empty series has no built range to keep, so this synthesis goes through all base bars
    // and serves as the reference.
    KLineSeries whole;
    KLineSynthesizer::Synthesize(base, whole, type, n);
    // Floats are compared exactly. This works only if a refresh adds up the same base bars in the
    // same order as the full build.
    if (Candles(derived) == Candles(whole))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Candles(derived).size() << " candles, " << Candles(whole).size()
                                         << " in one pass, or candles that differ";
}

// The trading days (UTC midnights) from `first` to `last`: weekdays, without holidays that end
// weeks on a Thursday and months and years before their last weekday.
std::vector<std::int64_t> TradingDays(std::int64_t first, std::int64_t last)
{
    std::set<std::int64_t> holidays;
    // Fixed holidays for each year, followed by single dates. Friday 25 March 2016 makes a week
    // end on Thursday, and Friday 30 December 2022 makes the 29th the last trading day of that
    // year.
    for (int year = 2015; year <= 2023; ++year) {
        for (const auto& [month, day] : {std::pair{1, 1}, std::pair{12, 25}, std::pair{12, 26}})
            holidays.insert(Utc(year, month, day));
    }
    for (const auto& [year, month, day] :
         {std::tuple{2016, 3, 25}, std::tuple{2017, 4, 14}, std::tuple{2018, 3, 30}, std::tuple{2019, 4, 19},
          std::tuple{2020, 4, 10}, std::tuple{2021, 4, 2}, std::tuple{2021, 5, 31}, std::tuple{2022, 4, 15},
          std::tuple{2022, 6, 30}, std::tuple{2022, 11, 25}, std::tuple{2022, 12, 30}, std::tuple{2023, 1, 31},
          std::tuple{2023, 2, 24}, std::tuple{2023, 3, 24}, std::tuple{2023, 4, 7}, std::tuple{2023, 5, 1}})
        holidays.insert(Utc(year, month, day));
    std::vector<std::int64_t> days;
    // Days are stepped in fixed 86400 seconds, which holds because the times are UTC midnights
    // with no daylight saving shifts.
    for (std::int64_t day = first; day <= last; day += 86400) {
        const int weekday = UtcDateOf(day).weekday;
        // Weekday 0 is Sunday and 6 is Saturday.
        if (weekday != 0 && weekday != 6 && !holidays.contains(day))
            days.push_back(day);
    }
    return days;
}

// Feed day bars of the days, prices wandering with the day's index.
KLineSeries FeedDayBars(const std::vector<std::int64_t>& days, std::size_t count)
{
    KLineSeries series;
    // The count must not exceed the number of days, as days[i] is read without a check.
    for (std::size_t i = 0; i < count; ++i) {
        // 37 and 101 share no factor, so the price takes 101 different values between 1.000 and
        // 1.100 before it repeats. Volume and amount cycle with lengths 13 and 17, so a day bar
        // missing from a candle, or counted twice, changes its sums.
        const float price = 1.0f + 0.001f * static_cast<float>((i * 37) % 101);
        series.Put(KLineBar{static_cast<std::int32_t>(days[i]), price, price + 0.01f, price - 0.01f, price + 0.002f,
                            static_cast<float>(10 + i % 13), static_cast<float>(100 + i % 17), 0, 0});
    }
    return series;
}

// Each history ends on another day (its newest weeks, months and years end on all sorts of days);
// the chart reads the derived period, live quotes open and move the next days' bars, and the chart
// reads again after every quote and once more after each day.
TEST(KLineSynthesis, CalendarAndNDayCandlesStayWholeThroughReReadsAndLiveQuotes)
{
    MarketSandbox sandbox;
    struct Case
    {
        const char* name;
        int type;
        int n;
    };
    const Case cases[] = {{"week", KLINE_WEEK, 0},
                          {"month", KLINE_MONTH, 0},
                          {"year", KLINE_YEAR, 0},
                          {"3 days", KLINE_NDAYS, 3},
                          {"5 days", KLINE_NDAYS, 5}};
    const std::vector<std::int64_t> days = TradingDays(Utc(2016, 1, 1), Utc(2023, 5, 12));
    // Index of the first trading day on or after 1 November 2022. The histories start years
    // earlier, but only their last day moves from here on.
    const auto firstEnd =
        static_cast<std::size_t>(std::lower_bound(days.begin(), days.end(), Utc(2022, 11, 1)) - days.begin());
    LiveSessionContext context;
    // UpdateDay takes no quote without a session record, so the live days would otherwise add
    // nothing to the base.
    context.hasSessionRecord = true;
    constexpr std::size_t kLiveDays = 3;
    for (const Case& c : cases) {
        // Three more days must follow the end of the history, because days[end + live] is read for
        // live from 1 to 3.
        for (std::size_t end = firstEnd; end + kLiveDays < days.size(); ++end) {
            // The count is end + 1, so days[end] is the last day bar in the history.
            KLineSeries base = FeedDayBars(days, end + 1);
            KLineSeries derived;
            std::string step = "first read";
            // The same derived series is refreshed on every call, so each read builds on what
            // earlier ones left behind. The result is then compared with a build into an empty
            // series.
            const auto read = [&]() {
                KLineSynthesizer::Synthesize(base, derived, c.type, c.n);
                return BuiltAsInOnePass(base, derived, c.type, c.n);
            };
            ::testing::AssertionResult same = read();
            for (std::size_t live = 1; same && live <= kLiveDays; ++live) {
                // The first quote opens the day's bar and the next two move it, so the newest
                // candle is refreshed both when a day is added and when a day changes.
                for (const int hour : {9, 12, 15}) {
                    const std::int64_t t = days[end + live] + hour * 3600;
                    LiveBars::UpdateDay(base, QuoteAt(t, 1.05f + 0.001f * static_cast<float>(hour)), context);
                    step = "after the quote of day +" + std::to_string(live) + " at " + std::to_string(hour) + ":00";
                    if (!(same = read()))
                        break;
                }
                step = "re-read after day +" + std::to_string(live);
                // Nothing has changed in the base since the last quote, so this read must leave
                // the candles as they are; a refresh that added the newest day again would show in
                // the volume.
                if (same)
                    same = read();
            }
            EXPECT_TRUE(same) << c.name << ", history up to day " << UtcDateOf(days[end]).year << "-"
                              << UtcDateOf(days[end]).month << "-" << UtcDateOf(days[end]).day << ", " << step;
            // Stops at the first history that fails for this period and goes on with the next
            // period, so one fault does not repeat for every later end day.
            if (!same)
                break;
        }
    }
}

} // namespace
} // namespace pxr9::marketdata::testing
