/*
 * Tests session arithmetic and the clocks behind it. The first tests work on TradeTimeInfo values
 * built by hand and convert between times and minute indexes. Later ones pass feed records to the
 * hub, which picks the summer or winter hours before the same kind of arithmetic is applied. The
 * rest cover daylight saving, the trading day, the display time zone and the quote server clock,
 * which runs on from the last time received by the tick count.
 */
#include "testsupport/MarketTestSupport.h"

#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/ServerClock.h"
#include "marketdata/SessionMath.h"

#include <cstring>

namespace pxr9::marketdata::testing {
namespace {

// TradeSession lists the minute before the hour, the reverse of these parameters. The casts keep
// only the low byte, so pass real hours and minutes.
TradeSession Session(int beginHour, int beginMinute, int endHour, int endMinute)
{
    return TradeSession{static_cast<std::uint8_t>(beginMinute), static_cast<std::uint8_t>(beginHour),
                        static_cast<std::uint8_t>(endMinute), static_cast<std::uint8_t>(endHour)};
}

TradeTimeInfo OneSession(TradeSession session)
{
    TradeTimeInfo info;
    info.sessionCount = 1;
    info.sessions[0] = session;
    return info;
}

// The four times are minutes from midnight, 22 * 60 for 22:00, and an end below its begin lies on
// the next day.
TradeTimeRecord SessionRecord(int codeId, int summerBegin, int summerEnd, int winterBegin, int winterEnd)
{
    TradeTimeRecord record;
    std::memset(&record, 0, sizeof(record));
    record.nCodeId = codeId;
    record.nSummerBegin = static_cast<std::uint16_t>(summerBegin);
    record.nSummerEnd = static_cast<std::uint16_t>(summerEnd);
    record.nWinterBegin = static_cast<std::uint16_t>(winterBegin);
    record.nWinterEnd = static_cast<std::uint16_t>(winterEnd);
    return record;
}

TEST(TradeTime, SessionPointsCountBothEndsAndWholeDays)
{
    // Both end minutes count, so an hour has 61 points and 21:00 to 05:00 has 480 + 1. Equal begin
    // and end mean a whole day, 1440 + 1, not an empty session.
    EXPECT_EQ(SessionPoints(Session(9, 0, 10, 0)), 61);
    EXPECT_EQ(SessionPoints(Session(21, 0, 5, 0)), 481);
    EXPECT_EQ(SessionPoints(Session(6, 0, 6, 0)), 1441);
}

TEST(TradeTime, NightSessionContainsTimesUpToItsEnd)
{
    MarketSandbox sandbox;
    const TradeSession night = Session(21, 0, 5, 0);
    struct Case
    {
        int hour;
        int minute;
        bool inside;
    };
    for (const Case c :
         {Case{23, 30, true}, Case{4, 59, true}, Case{5, 0, true}, Case{5, 1, false}, Case{20, 59, false}})
        EXPECT_EQ(IsTimeInSession(Utc(2024, 1, 2, c.hour, c.minute), night), c.inside) << c.hour << ":" << c.minute;
}

TEST(TradeTime, MinuteIndexOfAWholeDayBeginIsTheEndOfTheDay)
{
    MarketSandbox sandbox;
    const TradeTimeInfo info = OneSession(Session(6, 0, 6, 0));
    // 06:00 is both the first and the last minute of this session, and the last one wins. Half a
    // minute past 06:01 still gives 1, since seconds are dropped.
    EXPECT_EQ(MinuteIndexIn(info, Utc(2024, 1, 2, 6, 0)), 1440);
    EXPECT_EQ(MinuteIndexIn(info, Utc(2024, 1, 2, 6, 1, 30)), 1);
    EXPECT_EQ(DayMinuteCount(info), 1441);
}

TEST(TradeTime, MinuteIndexAndItsTimeRoundTripOverTwoSessions)
{
    MarketSandbox sandbox;
    TradeTimeInfo info;
    info.sessionCount = 2;
    info.sessions[0] = Session(9, 0, 11, 30);
    info.sessions[1] = Session(13, 0, 15, 0);
    const std::int32_t day = static_cast<std::int32_t>(Utc(2024, 1, 2));
    EXPECT_EQ(MinuteIndexIn(info, Utc(2024, 1, 2, 9, 0)), 0);
    // The first session spans 150 minutes, 09:00 to 11:30, and the second carries on from that
    // number without counting the break.
    EXPECT_EQ(MinuteIndexIn(info, Utc(2024, 1, 2, 13, 0)), 150);
    // The closing minute of one session and the opening minute of the next share an index.
    EXPECT_EQ(TimeOfMinuteIndexIn(info, day, 150, false), Utc(2024, 1, 2, 11, 30));
    EXPECT_EQ(TimeOfMinuteIndexIn(info, day, 151, false), Utc(2024, 1, 2, 13, 1));
    // With the last argument true the index is counted on the day before the one given.
    EXPECT_EQ(TimeOfMinuteIndexIn(info, day, 10, true), Utc(2024, 1, 1, 9, 10));
    // The two sessions end at index 270; an index beyond them has no time and gives 0. In the
    // other direction a time in the break gives -1.
    EXPECT_EQ(TimeOfMinuteIndexIn(info, day, 5000, false), 0);
    EXPECT_EQ(MinuteIndexIn(info, Utc(2024, 1, 2, 12, 0)), -1);
}

TEST(TradeTime, LastSessionEndAndTradeDayEnd)
{
    MarketSandbox sandbox;
    TradeTimeInfo info;
    info.sessionCount = 2;
    info.sessions[0] = Session(9, 0, 11, 30);
    info.sessions[1] = Session(13, 0, 15, 0);
    // No session has ended yet at 10:00, which is answered with 0 and not with the previous day's
    // end.
    EXPECT_EQ(LastSessionEndIn(info, Utc(2024, 1, 2, 10, 0)), 0);
    EXPECT_EQ(LastSessionEndIn(info, Utc(2024, 1, 2, 12, 0)), Utc(2024, 1, 2, 11, 30));
    EXPECT_EQ(LastSessionEndIn(info, Utc(2024, 1, 2, 16, 0)), Utc(2024, 1, 2, 15, 0));
    const std::int32_t day = static_cast<std::int32_t>(Utc(2024, 1, 2));
    EXPECT_EQ(TradeDayEndIn(info, day), Utc(2024, 1, 2, 15, 0));
    // A session that ends at an earlier hour than it begins closes on the following day, so the
    // trade day of 2 January ends on the 3rd.
    EXPECT_EQ(TradeDayEndIn(OneSession(Session(6, 0, 5, 0)), day), Utc(2024, 1, 3, 5, 0));
}

TEST(TradeTime, FeedSessionRecordsAreLookedUpAndSurviveClear)
{
    MarketSandbox sandbox;
    sandbox.SetServerTime(static_cast<std::uint32_t>(Utc(2024, 1, 10)));
    CData& hub = *CData::GetInstance();
    hub.SetTradeTime(SessionRecord(7, 22 * 60, 21 * 60, 23 * 60, 22 * 60));
    // Clear must leave the session records in place; the lookups below rely on the one set just
    // before.
    hub.Clear();
    int beginHour = 0, beginMinute = 0, endHour = 0, endMinute = 0;
    ASSERT_TRUE(hub.GetSessionTime(7, beginHour, beginMinute, &endHour, &endMinute));
    EXPECT_EQ(beginHour, 23); // January: winter
    EXPECT_EQ(endHour, 22);
    // The record is unchanged: moving the server time to July is enough to switch the lookup to
    // the summer hours.
    sandbox.SetServerTime(static_cast<std::uint32_t>(Utc(2024, 7, 10)));
    ASSERT_TRUE(hub.GetSessionTime(7, beginHour, beginMinute, &endHour, &endMinute));
    EXPECT_EQ(beginHour, 22);
    EXPECT_EQ(endHour, 21);
    EXPECT_FALSE(hub.GetSessionTime(8, beginHour, beginMinute));
}

TEST(TradeTime, TimesBeforeMidJuly2011UseAZeroLengthSessionAtTheBegin)
{
    MarketSandbox sandbox;
    sandbox.SetServerTime(static_cast<std::uint32_t>(Utc(2024, 1, 10)));
    CData::GetInstance()->SetTradeTime(SessionRecord(7, 22 * 60, 21 * 60, 23 * 60, 22 * 60));
    TradeTimeInfo info;
    // The end is set equal to the begin here. The begin is the winter one, 23:00, although the
    // time asked about lies in July.
    ASSERT_TRUE(CData::GetInstance()->GetTradeTimeInfoAt(7, info, Utc(2011, 7, 1)));
    EXPECT_EQ(info.sessions[0].beginHour, 23);
    EXPECT_EQ(info.sessions[0].endHour, 23);
    EXPECT_EQ(info.digits, 2);
}

// Hours past the day are refused, those that would wrap to a valid hour in the session's byte
// (256 to 279) as well.
TEST(TradeTime, DamagedSessionRecordIsReportedAsFailure)
{
    // 1500 minutes are 25:00. In a byte, hours 256 and 257 would turn into 0 and 1, 279:59 into
    // 23:59, and an end of 265:00 into 09:00, which with its valid begin would pass for a whole
    // day.
    const struct
    {
        int begin;
        int end;
    } damaged[] = {{1500, 1600}, {256 * 60, 257 * 60}, {279 * 60 + 59, 256 * 60 + 30}, {9 * 60, 265 * 60}};
    for (const auto& minutes : damaged) {
        SCOPED_TRACE(::testing::Message() << minutes.begin << " to " << minutes.end);
        MarketSandbox sandbox;
        sandbox.SetServerTime(static_cast<std::uint32_t>(Utc(2024, 1, 10)));
        // The same minutes go in for summer and winter, so the result does not depend on the
        // season picked.
        CData::GetInstance()->SetTradeTime(SessionRecord(7, minutes.begin, minutes.end, minutes.begin, minutes.end));
        const std::int64_t t = Utc(2024, 1, 10, 12);
        // Each function has its own answer for failure: -1 for an index, 0 for a count or a time,
        // and true for being out of session.
        EXPECT_EQ(GetMinuteIndex(7, t, t), -1);
        EXPECT_EQ(GetDayMinuteCount(7, t), 0);
        EXPECT_TRUE(IsOutOfSession(7, t, t));
        EXPECT_EQ(GetTimeOfMinuteIndex(static_cast<std::int32_t>(Utc(2024, 1, 10)), 7, 0, t), 0);
    }
}

TEST(TradeTime, UsDaylightSavingOf2024RunsFromTenMarchToThreeNovember)
{
    EXPECT_EQ(IsUsStandardTime(0), -1);
    // 1 is standard time, 0 daylight time and -1 no answer, as for time 0. The second of the
    // change itself still belongs to the season that ends: 02:00:00 is the old one, 02:00:01 the
    // new one.
    EXPECT_EQ(IsUsStandardTime(Utc(2024, 3, 10, 2)), 1);
    EXPECT_EQ(IsUsStandardTime(Utc(2024, 3, 10, 2, 0, 1)), 0);
    EXPECT_EQ(IsUsStandardTime(Utc(2024, 11, 3, 2)), 0);
    EXPECT_EQ(IsUsStandardTime(Utc(2024, 11, 3, 2, 0, 1)), 1);
}

TEST(TradeTime, TradingDayTurnsSixHoursBeforeUtcMidnight)
{
    MarketSandbox sandbox;
    EXPECT_EQ(GetTradingDay(0, 0), 0);
    // 18:00 plus six hours is midnight, so the next day begins; at 17:59 the sum is 23:59 and the
    // day stays. The result is midnight of the trading day, and time 0 stays 0.
    EXPECT_EQ(GetTradingDay(Utc(2024, 1, 2, 18), 0), Utc(2024, 1, 3));
    EXPECT_EQ(GetTradingDay(Utc(2024, 1, 2, 17, 59), 0), Utc(2024, 1, 2));
}

TEST(TradeTime, SettingTheSameTimeZoneStillNotifies)
{
    MarketSandbox sandbox;
    RecordingWindow window;
    CData::GetInstance()->AddWnd(window.Handle());
    SetTimeZoneSetting(0);
    Pump();
    EXPECT_EQ(window.Count(DN_DETAIL_TIMEOUT), 1);
    EXPECT_EQ(GetDisplayTimeZone(), 0);
}

TEST(TradeTime, DisplayFormsAddTheTimeZone)
{
    MarketSandbox sandbox;
    SetDisplayTimeZone(8);
    // 20:00 plus eight hours passes midnight, so the date moves on with the hour.
    EXPECT_EQ(FormatDisplayTime(Utc(2024, 1, 2, 20)), L"2024-01-03 04:00:00");
    // A time too large to be shown gives an empty text.
    EXPECT_EQ(FormatDisplayTime(32'535'244'800LL), L"");
    TimeParts parts;
    EXPECT_EQ(SplitLocalTime(0, parts), 0);
    EXPECT_EQ(SplitLocalTime(Utc(2024, 1, 2, 20), parts), 3);
    EXPECT_EQ(parts.day, 3);
}

TEST(TradeTime, QuoteServerClockAdvancesWithTheTickCount)
{
    MarketSandbox sandbox;
    SetQuoteServerTime(1'700'000'000u);
    sandbox.clock->Advance(2500);
    // 2500 ms add two seconds: the part of a second is dropped, and both readings agree on the
    // sandbox's clock.
    EXPECT_EQ(GetQuoteServerTime(), 1'700'000'002u);
    EXPECT_EQ(GetQuoteServerTimeCoarse(), 1'700'000'002u);
}

// The coarse clock can stand a few milliseconds before the tick a time arrived at: read right
// after it arrives, no time has passed (not the whole unsigned range of the tick count).
TEST(TradeTime, ACoarseReadingRightAfterAQuoteServerTimeIsThatTime)
{
    // Uses the system's real ticks, because a clock moved by hand would not show the coarse one
    // lagging. The loop repeats the reading to meet different moments within a coarse tick.
    MarketSandbox sandbox(MarketSandbox::ClockKind::System);
    for (int i = 0; i < 50; ++i) {
        SetQuoteServerTime(1'700'000'000u);
        const std::uint32_t coarse = GetQuoteServerTimeCoarse();
        EXPECT_GE(coarse, 1'700'000'000u);
        // The coarse value was read first, so the finer clock, read after it, may not be behind
        // it.
        EXPECT_LE(coarse, GetQuoteServerTime());
    }
}

} // namespace
} // namespace pxr9::marketdata::testing
