/*
 * Exercises the store of a day's minute prices that CData hands out, from a broker delivery to the
 * day a chart reads back. Each test sets the sandbox's server clock before it delivers, because
 * the clock decides how far the store fills the day. The delivery then goes through OnRecvUptrend,
 * and some tests add live quotes on top through UpdateLiveMinute. Results are read from a copied
 * day, from the requests and clears the sandbox recorded, or from the notices a registered window
 * received. Two tests replace the 09:00 to 15:00 session with a whole-day one.
 */
#include "testsupport/MarketTestSupport.h"

#include "formula/IndicatorObject.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/KLineData.h"
#include "marketdata/UptrendData.h"

#include <memory>

namespace pxr9::marketdata::testing {
namespace {

constexpr int kKey = 0x080301;

// A session of 09:00 to 15:00 UTC for code 1; minute times count from the day itself.
class UptrendDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Code 1 gets its dictionary record and its session before a test delivers anything, since
        // the expected minute counts are measured from the session's 09:00.
        DeliverDict({MakeDictRecord(1, kKey, u"EURUSD", u"EURUSD")});
        sandbox.UseDaySession(1);
        store().AddWnd(window.Handle());
    }

    static CUptrendData& store() { return CData::GetInstance()->GetUptrendData(); }
    static std::int32_t Day() { return static_cast<std::int32_t>(Utc(2024, 1, 2)); }
    static std::int32_t At(int hour, int minute) { return static_cast<std::int32_t>(Utc(2024, 1, 2, hour, minute)); }

    // Passes one day of minutes for code 1 to the store as the broker would. The header's item
    // count is taken from the vector, so header and items agree. The block is local and is gone
    // when this returns; later checks read the store, not the block.
    static void Deliver(float close, const std::vector<FeedUptrendItem>& minutes)
    {
        UptrendDelivery header{1, Day(), close, {1, 2, 3}, static_cast<std::int32_t>(minutes.size())};
        const auto block = Block(header, minutes);
        store().OnRecvUptrend(1, Day(), As<UptrendDelivery>(block));
    }

    // Uses EXPECT rather than ASSERT because a fatal assertion needs a function returning void.
    // After a failed copy the test goes on with the buffer as it stands.
    ChartMinuteBuffer Copy()
    {
        ChartMinuteBuffer day;
        EXPECT_TRUE(store().CopyDay(1, Day(), day));
        return day;
    }

    // Declared before the window, so the window is destroyed first, while the sandbox still
    // exists.
    MarketSandbox sandbox;
    RecordingWindow window;
};

TEST_F(UptrendDataTest, MissingMinutesArePaddedWithThePreviousPrice)
{
    // The clock stands at the last delivered minute, so the day ends at 09:06: minutes 0 to 6,
    // seven records, of which 3, 4 and 5 were not delivered.
    sandbox.SetServerTime(static_cast<std::uint32_t>(At(9, 6)));
    Deliver(
        2.0f,
        {{At(9, 0), 2.0f, 2.0f, 5}, {At(9, 1), 2.1f, 2.05f, 6}, {At(9, 2), 2.2f, 2.1f, 7}, {At(9, 6), 2.3f, 2.2f, 8}});
    const ChartMinuteBuffer day = Copy();
    ASSERT_EQ(day.nCount, 7);
    // The gap takes over 2.2, the price of 09:02, with no volume, and each padded record still
    // carries its own minute's time.
    for (int k = 3; k <= 5; ++k) {
        EXPECT_FLOAT_EQ(day.records[static_cast<std::size_t>(k)].fPrice, 2.2f) << k;
        EXPECT_FLOAT_EQ(day.records[static_cast<std::size_t>(k)].fVolume, 0) << k;
        EXPECT_EQ(day.records[static_cast<std::size_t>(k)].nTime, At(9, k)) << k;
        EXPECT_EQ(day.records[static_cast<std::size_t>(k)].nTag, 5) << k; // the first record's volume
    }
    EXPECT_FLOAT_EQ(day.records[6].fPrice, 2.3f);
    // The notice is read after pumping the messages. One delivery gives exactly one notice, and
    // its LPARAM is the code, 1.
    Pump();
    EXPECT_EQ(window.Of(DN_UPTREND), std::vector<LPARAM>{1});
}

TEST_F(UptrendDataTest, OpenDayIsFilledUpToTheCurrentMinute)
{
    sandbox.SetServerTime(static_cast<std::uint32_t>(At(9, 10)));
    Deliver(2.0f, {{At(9, 0), 2.0f, 2.0f, 5}});
    // One delivered minute and a clock at 09:10 give the minutes 09:00 to 09:10 with both ends
    // counted, so 11.
    EXPECT_EQ(Copy().nCount, 11);
}

TEST_F(UptrendDataTest, EndedDayCoversTheWholeSession)
{
    // 01:00 on the next day lies after the session's end, so the fill no longer stops at the
    // clock.
    sandbox.SetServerTime(static_cast<std::uint32_t>(Utc(2024, 1, 3, 1)));
    Deliver(2.0f, {{At(9, 0), 2.0f, 2.0f, 5}});
    // Six hours are 360 minutes, and the closing minute 15:00 counts as well.
    EXPECT_EQ(Copy().nCount, 361);
}

// The delivered prices span just 2.00 to 2.01. The low is therefore expected at 1% under the high,
// 2.01 * 0.99 = 1.9899, which is below the lowest delivered price.
TEST_F(UptrendDataTest, FlatDayGetsAVisibleRange)
{
    sandbox.SetServerTime(static_cast<std::uint32_t>(At(9, 1)));
    Deliver(2.0f, {{At(9, 0), 2.01f, 2.0f, 5}, {At(9, 1), 2.0f, 2.0f, 5}});
    const ChartMinuteBuffer day = Copy();
    EXPECT_FLOAT_EQ(day.fHighest, 2.01f);
    EXPECT_FLOAT_EQ(day.fLowest, 2.01f * 0.99f);
}

TEST_F(UptrendDataTest, TodayWithSendAsksForThePreviousDayAndShowsTheNewestStored)
{
    sandbox.SetServerTime(static_cast<std::uint32_t>(At(10, 0)));
    Deliver(2.0f, {{At(9, 0), 2.0f, 2.0f, 5}});
    auto days = std::make_unique<ChartMinuteDays>();
    DataRequestInfo slot{0, 0, 3};
    // Start day 0 with sending switched on: the request goes out for the day before today, while
    // the output already holds today's stored day.
    store().GetUptrend(1, 0, -1, *days, slot, true, false);
    ASSERT_EQ(sandbox.history.uptrends.size(), 1u);
    EXPECT_EQ(sandbox.history.uptrends[0].nStartDay, Day() - 86400);
    EXPECT_EQ(sandbox.history.uptrends[0].nCount, -1);
    EXPECT_EQ(days->nDays, 1);
    EXPECT_EQ(days->days[0].nDay, Day());
}

TEST_F(UptrendDataTest, LiveQuotesMoveTheCurrentMinute)
{
    sandbox.SetServerTime(static_cast<std::uint32_t>(At(9, 2)));
    Deliver(2.0f, {{At(9, 0), 2.0f, 2.0f, 5}, {At(9, 1), 2.0f, 2.0f, 5}});
    // A quote at 09:04:30 belongs to the minute that ends at 09:05, which has index 5, so the day
    // grows to six records.
    MarketInfo quote = MakeQuote(1, kKey, 2.5f, At(9, 4) + 30);
    quote.fCurVolume = 3;
    store().UpdateLiveMinute(1, quote);
    ChartMinuteBuffer day = Copy();
    ASSERT_EQ(day.nCount, 6);
    EXPECT_FLOAT_EQ(day.records[5].fPrice, 2.5f);
    EXPECT_EQ(day.records[5].nTime, At(9, 5));
    // Minute 4 was neither delivered nor quoted; it is padding and has no volume.
    EXPECT_FLOAT_EQ(day.records[4].fVolume, 0);

    // 20:00 is outside the session. This quote must neither lengthen the day nor add a second
    // update notice.
    MarketInfo outside = MakeQuote(1, kKey, 9.0f, At(20, 0));
    store().UpdateLiveMinute(1, outside);
    EXPECT_EQ(Copy().nCount, 6);
    Pump();
    EXPECT_EQ(window.Count(DN_UPTREND_UPDATE), 1);
}

TEST_F(UptrendDataTest, LiveQuotesReachACodeDeliveredAgainAfterItWasCleared)
{
    sandbox.SetServerTime(static_cast<std::uint32_t>(At(9, 2)));
    Deliver(2.0f, {{At(9, 0), 2.0f, 2.0f, 5}});
    store().ClearUptrend(1);
    // After the clear there is no day to extend, and a quote alone must not create one.
    MarketInfo dropped = MakeQuote(1, kKey, 2.25f, At(9, 1) + 30);
    store().UpdateLiveMinute(1, dropped);
    EXPECT_FALSE(store().HasDay(1, Day()));

    Deliver(2.0f, {{At(9, 0), 2.0f, 2.0f, 5}});
    // The new delivery makes the code live again: 09:01:30 falls into the minute ending at 09:02,
    // index 2, which makes three records.
    MarketInfo quote = MakeQuote(1, kKey, 2.5f, At(9, 1) + 30);
    store().UpdateLiveMinute(1, quote);
    ChartMinuteBuffer day = Copy();
    ASSERT_EQ(day.nCount, 3);
    EXPECT_FLOAT_EQ(day.records[2].fPrice, 2.5f);
}

TEST_F(UptrendDataTest, QuoteWhoseMinuteEndsOutsideCountsAMinuteEarlier)
{
    sandbox.SetServerTime(static_cast<std::uint32_t>(At(15, 0)));
    Deliver(2.0f, {{At(9, 0), 2.0f, 2.0f, 5}});
    // The minute of 15:00:20 would end at 15:01, past the session. The store moves the quote back
    // one minute and writes the new time into the caller's record, which is why the quote is
    // checked here and not the day.
    MarketInfo quote = MakeQuote(1, kKey, 2.5f, At(15, 0) + 20);
    store().UpdateLiveMinute(1, quote);
    EXPECT_EQ(quote.nTime, At(14, 59) + 20);
}

TEST_F(UptrendDataTest, WholeDayBeginIsTheLastMinuteOfTheDayArray)
{
    TradeTimeRecord record;
    // Zeroing the record sets its begin and end times to 00:00; the code is filled in afterwards.
    std::memset(&record, 0, sizeof(record));
    record.nCodeId = 1; // 00:00 to 00:00: a whole day, whose begin minute has index 1440
    CData::GetInstance()->SetTradeTime(record);
    sandbox.SetServerTime(static_cast<std::uint32_t>(At(0, 1)));
    Deliver(2.0f, {{At(0, 1), 2.0f, 2.0f, 5}});
    // The quote at 00:00 lands in the minute after index 1440, so record 1441 holds its price and
    // the day counts 1442 records. The buffer's capacity must have room for that one too.
    MarketInfo quote = MakeQuote(1, kKey, 2.5f, At(0, 0));
    store().UpdateLiveMinute(1, quote);
    const ChartMinuteBuffer day = Copy();
    EXPECT_EQ(day.nCount, 1442);
    EXPECT_LE(day.nCount, MinuteBuffer::kCapacity);
    EXPECT_FLOAT_EQ(day.records[1441].fPrice, 2.5f);
}

// The broker's first point of a whole-day session lies on the session's begin, whose minute index
// is 1440: it is the day's minute 0 and the minutes after it keep their own prices.
TEST_F(UptrendDataTest, AWholeDaySessionsFirstPointDoesNotHoldTheDayBack)
{
    TradeTimeRecord record;
    std::memset(&record, 0, sizeof(record));
    record.nCodeId = 1; // 00:00 to 00:00: a whole day
    CData::GetInstance()->SetTradeTime(record);
    sandbox.SetServerTime(static_cast<std::uint32_t>(At(0, 3)));
    // Each minute has a different price, so a first point placed at index 1440 instead of 0 would
    // show up in the records and in the day's high.
    Deliver(2.0f, {{At(0, 0), 2.0f, 2.0f, 0}, {At(0, 1), 3.0f, 2.5f, 5}, {At(0, 2), 4.0f, 3.0f, 5}});
    const ChartMinuteBuffer day = Copy();
    ASSERT_GE(day.nCount, 3);
    EXPECT_FLOAT_EQ(day.records[0].fPrice, 2.0f);
    EXPECT_FLOAT_EQ(day.records[1].fPrice, 3.0f);
    EXPECT_FLOAT_EQ(day.records[2].fPrice, 4.0f);
    EXPECT_FLOAT_EQ(day.fHighest, 4.0f);
}

TEST_F(UptrendDataTest, MinutesBecomeBarsForIndicators)
{
    AddFormula(L"MINMA", L"MA2:MA(CLOSE,2);");
    sandbox.SetServerTime(static_cast<std::uint32_t>(At(9, 2)));
    Deliver(2.0f, {{At(9, 0), 2.0f, 2.0f, 5}, {At(9, 1), 3.0f, 2.0f, 5}, {At(9, 2), 5.0f, 2.0f, 5}});
    auto days = std::make_unique<ChartMinuteDays>();
    DataRequestInfo slot;
    // This asks for the given day without sending and fills the chart days that the formula reads.
    store().GetUptrend(1, Day(), -1, *days, slot, false, true);
    IndicatorObject indicator(L"MINMA");
    ASSERT_TRUE(store().CalcFormula(L"MINMA", *days, 0, indicator.Output()));
    const IndicatorLine& average = indicator.Output().lines[0];
    // A two-minute average needs two closes, so the line begins at index 1: (2 + 3) / 2 = 2.5,
    // then (3 + 5) / 2 = 4.
    EXPECT_EQ(average.begin, 1);
    EXPECT_DOUBLE_EQ(average.values[1], 2.5);
    EXPECT_DOUBLE_EQ(average.values[2], 4.0);
    // The bars are the minutes and nothing after them: no empty bar drags the line to zero.
    EXPECT_EQ(average.end, 3);
    EXPECT_DOUBLE_EQ(indicator.Output().minimum, 2.5);
    EXPECT_DOUBLE_EQ(indicator.Output().maximum, 4.0);
}

TEST_F(UptrendDataTest, ClearingACodeTellsTheLibrary)
{
    sandbox.SetServerTime(static_cast<std::uint32_t>(At(9, 1)));
    Deliver(2.0f, {{At(9, 0), 2.0f, 2.0f, 5}});
    store().ClearUptrend(1);
    EXPECT_FALSE(store().HasDay(1, Day()));
    // Clearing drops the stored day and also passes exactly one clear on to the history library.
    ASSERT_EQ(sandbox.history.clears.size(), 1u);
    EXPECT_EQ(sandbox.history.clears[0].nDataKind, 1);
}

} // namespace
} // namespace pxr9::marketdata::testing
