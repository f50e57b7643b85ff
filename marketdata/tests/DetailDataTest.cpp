/*
 * Checks the tick store held by CData: merging delivered blocks, adding ticks from live quotes,
 * reading windows of ticks, evicting codes and running formulas over what was read. The fixture
 * enters code 1 in the dictionary; a test then feeds ticks through Deliver or AddLiveTick and
 * reads them back with GetOneDetail into a TickBuffer. A negative count reads backward from the
 * given index, and index -1 stands for the newest tick. The ticks asked for begin at
 * buffer.nStart, not at slot 0. Requests for ticks the store lacks are recorded in
 * sandbox.history, where their number and fields are checked.
 */
#include "testsupport/MarketTestSupport.h"

#include "formula/IndicatorObject.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DetailData.h"
#include "marketdata/KLineData.h"

namespace pxr9::marketdata::testing {
namespace {

// The bits above the low 16 are the market kind that ResetQuotes takes: 0x080301 >> 16 is 8.
constexpr int kKey = 0x080301;

class DetailDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeliverDict({MakeDictRecord(1, kKey, u"EURUSD", u"EURUSD")});
        store().AddWnd(window.Handle());
    }

    static CDetailData& store() { return CData::GetInstance()->GetDetailData(); }

    // Delivers ticks with indices first..last, volume = index.
    static void Deliver(int codeId, int first, int last, std::int32_t time = 1000)
    {
        std::vector<TickItem> ticks;
        // Price and volume follow from the index, so expected results can be worked out by hand:
        // tick 60 has price 1.6 and volume 60.
        for (int index = first; index <= last; ++index)
            ticks.push_back(TickItem{time + index, 1.0f + index * 0.01f, static_cast<float>(index), 0, index});
        // The header carries the code, the tick count and the index of the last tick; Deliver(1,
        // 9, 10) sends count 2 and last index 10. That last index decides whether live ticks are
        // dropped.
        const auto block = Block(TickDelivery{codeId, static_cast<std::int32_t>(ticks.size()), last}, ticks);
        store().OnRecvTicks(codeId, As<TickDelivery>(block));
    }

    // Members are built in this order and destroyed in reverse, so the sandbox is there before the
    // window and outlasts it.
    MarketSandbox sandbox;
    RecordingWindow window;
};

TEST_F(DetailDataTest, NewestReadOfMoreTicksThanStoredAsksWithTheDeliveredBlock)
{
    Deliver(1, 1, 120);
    TickBuffer buffer;
    DataRequestInfo slot{0, 0, 9};
    // Only 120 of the 200 ticks are stored. The read still succeeds with those 120 and sends one
    // request for the full range, which names the stored block by its last index 120 and first
    // index 1.
    ASSERT_TRUE(store().GetOneDetail(1, -1, -200, buffer, slot, true, 0, 0));
    EXPECT_EQ(buffer.nReturned, 120);
    EXPECT_EQ(buffer.nCopied, 120);
    EXPECT_EQ(buffer.ticks[static_cast<std::size_t>(buffer.nStart)].nIndex, 1);
    EXPECT_EQ(buffer.nHighestIndex, 120);
    ASSERT_EQ(sandbox.history.ticks.size(), 1u);
    const TickRequest& request = sandbox.history.ticks[0];
    EXPECT_EQ(request.nIndex, -1);
    EXPECT_EQ(request.nCount, -200);
    EXPECT_EQ(request.nLastIndex, 120);
    EXPECT_EQ(request.nFirstBlockIndex, 1);
    // Notices are looked at only after the message queue has been pumped.
    Pump();
    EXPECT_EQ(window.Of(DN_TICK), std::vector<LPARAM>{1});
}

TEST_F(DetailDataTest, WrongParametersAndUnknownCodesReadNothing)
{
    TickBuffer buffer;
    DataRequestInfo slot;
    // Index -1 means the newest tick, so a positive count, which reads forward, makes no sense
    // with it. Neither this call nor the one for unknown code 77 may send a request.
    EXPECT_FALSE(store().GetOneDetail(1, -1, 5, buffer, slot, true, 0, 0));
    EXPECT_FALSE(store().GetOneDetail(77, -1, -5, buffer, slot, true, 0, 0));
    EXPECT_FALSE(store().GetOneDetail(1, -1, -5, buffer, slot, true, 0, 0));
    EXPECT_EQ(sandbox.history.ticks.size(), 1u); // only the last: a known code without ticks
}

TEST_F(DetailDataTest, DeliveryEndingAtTheLastDeliveredIndexDropsTheLiveTail)
{
    Deliver(1, 1, 10);
    MarketInfo quote = MakeQuote(1, kKey, 2.0f, 2000);
    quote.fCurVolume = 7;
    std::memcpy(quote.szStatus76, "ABC", 3);
    // The two quotes are equal, yet each adds a tick: the store numbers them 11 and 12 after the
    // delivered 10.
    store().AddLiveTick(1, quote);
    store().AddLiveTick(1, quote);
    EXPECT_EQ(store().GetStoredTickCount(1), 12u);

    TickBuffer buffer;
    DataRequestInfo slot;
    ASSERT_TRUE(store().GetOneDetail(1, -1, -1, buffer, slot, false, 0, 0));
    const TickItem& live = buffer.ticks[static_cast<std::size_t>(buffer.nStart)];
    EXPECT_EQ(live.nIndex, 12);
    EXPECT_FLOAT_EQ(live.fVolume, 7); // the quote's volume, not its status bytes
    EXPECT_EQ(live.nAttribute, static_cast<std::uint32_t>('A'));

    // The block ends at index 10, already the last delivered one, so live ticks 11 and 12 go.
    // Ticks 9 and 10 are stored already and are not doubled, which leaves 10.
    Deliver(1, 9, 10);
    EXPECT_EQ(store().GetStoredTickCount(1), 10u);
}

TEST_F(DetailDataTest, LiveTicksAreBounded)
{
    Deliver(1, 1, 1);
    const MarketInfo quote = MakeQuote(1, kKey, 2.0f, 2000);
    for (std::size_t i = 0; i < 3 * CDetailData::kMaxLiveTicks; ++i) {
        store().AddLiveTick(1, quote);
        // The store may exceed kMaxLiveTicks by the slack before it trims; the extra 1 is the
        // delivered tick, which the limit does not cover.
        ASSERT_LE(store().GetStoredTickCount(1), CDetailData::kMaxLiveTicks + CDetailData::kLiveTrimSlack + 1);
    }
    TickBuffer buffer;
    DataRequestInfo slot;
    ASSERT_TRUE(store().GetOneDetail(1, -1, -1, buffer, slot, false, 0, 0));
    // Trimming does not renumber: the delivered tick has index 1, so the newest live one has 1
    // plus the number of quotes added.
    EXPECT_EQ(buffer.ticks[static_cast<std::size_t>(buffer.nStart)].nIndex,
              1 + 3 * static_cast<int>(CDetailData::kMaxLiveTicks));
    ASSERT_TRUE(store().GetOneDetail(1, 1, 1, buffer, slot, false, 0, 0)); // the delivered tick stays
}

TEST_F(DetailDataTest, LiveQuoteOfANewCodeOnlyEntersIt)
{
    store().AddLiveTick(1, MakeQuote(1, kKey, 2.0f, 2000));
    EXPECT_TRUE(store().HasCode(1));
    EXPECT_EQ(store().GetStoredTickCount(1), 0u);
    store().AddLiveTick(1, MakeQuote(1, kKey, 2.0f, 0));
    EXPECT_EQ(store().GetStoredTickCount(1), 0u);
}

TEST_F(DetailDataTest, LiveQuotesBeforeTheFirstDeliveryAddNoTicksAfterItTheyContinueItsNumbering)
{
    store().AddLiveTick(1, MakeQuote(1, kKey, 2.0f, 2000)); // enters the code
    store().AddLiveTick(1, MakeQuote(1, kKey, 2.1f, 2001));
    store().AddLiveTick(1, MakeQuote(1, kKey, 2.2f, 2002));
    EXPECT_EQ(store().GetStoredTickCount(1), 0u);
    Deliver(1, 500, 510);
    store().AddLiveTick(1, MakeQuote(1, kKey, 2.3f, 3000));
    TickBuffer buffer;
    DataRequestInfo slot;
    // Eleven delivered ticks, 500 to 510, and one live tick numbered 511 make up the 12. The three
    // early quotes would break this run if they had left ticks behind.
    ASSERT_TRUE(store().GetOneDetail(1, -1, -12, buffer, slot, false, 0, 0));
    ASSERT_EQ(buffer.nReturned, 12);
    for (int i = 0; i < buffer.nReturned; ++i) {
        EXPECT_EQ(buffer.ticks[static_cast<std::size_t>(buffer.nStart + i)].nIndex, 500 + i) << i;
    }
}

// A reset of the symbol's kind (a new trading day) drops its ticks: the live quotes of a code a
// window reads fill it again before the feed delivers, and the feed's first delivery takes their
// place (its ticks include the trades they stood for).
TEST_F(DetailDataTest, AfterAResetLiveQuotesOfAReadCodeAreTicksUntilTheFeedDelivers)
{
    Deliver(1, 1, 10);
    TickBuffer buffer;
    DataRequestInfo slot;
    // This read is what marks the code as read. Without one, live quotes ahead of a delivery leave
    // no ticks, as the test before this shows.
    ASSERT_TRUE(store().GetOneDetail(1, -1, -5, buffer, slot, false, 0, 0));
    CData::GetInstance()->ResetQuotes(kKey >> 16);
    store().AddLiveTick(1, MakeQuote(1, kKey, 2.0f, 2000)); // enters the code again
    EXPECT_FALSE(store().GetOneDetail(1, -1, -5, buffer, slot, false, 0, 0)) << "no tick stored yet";
    store().AddLiveTick(1, MakeQuote(1, kKey, 2.1f, 2001));
    store().AddLiveTick(1, MakeQuote(1, kKey, 2.2f, 2002));
    ASSERT_TRUE(store().GetOneDetail(1, -1, -5, buffer, slot, false, 0, 0));
    // The quote that entered the code again is not a tick, so two of the three quotes count, the
    // newest in the second place.
    ASSERT_EQ(buffer.nReturned, 2);
    EXPECT_FLOAT_EQ(buffer.ticks[static_cast<std::size_t>(buffer.nStart + 1)].fPrice, 2.2f);

    Deliver(1, 500, 510);
    EXPECT_EQ(store().GetStoredTickCount(1), 11u) << "the delivery replaces the live ticks";
    ASSERT_TRUE(store().GetOneDetail(1, -1, -20, buffer, slot, false, 0, 0));
    EXPECT_EQ(buffer.ticks[static_cast<std::size_t>(buffer.nStart)].nIndex, 500);
}

TEST_F(DetailDataTest, ABackwardReadShortOfTicksAsksForExactlyTheMissingOlderOnes)
{
    Deliver(1, 100, 200);
    TickBuffer buffer;
    DataRequestInfo slot{0, 0, 9};
    // The read wants ticks 71 to 150 and the store begins at 100, so 51 are returned and 80 - 51 =
    // 29 are missing.
    ASSERT_TRUE(store().GetOneDetail(1, 150, -80, buffer, slot, true, 0, 0));
    EXPECT_EQ(buffer.nReturned, 51); // ticks 100 .. 150
    ASSERT_EQ(sandbox.history.ticks.size(), 1u);
    const TickRequest& request = sandbox.history.ticks[0];
    EXPECT_EQ(request.nIndex, 100);
    EXPECT_EQ(request.nCount, -30); // 71 .. 100: the 29 missing ticks and the one it ends with
    // The answer overlaps the stored ticks at index 100. That tick must be kept once for the range
    // to join up to exactly 80.
    Deliver(1, 71, 100);
    ASSERT_TRUE(store().GetOneDetail(1, 150, -80, buffer, slot, false, 0, 0));
    EXPECT_EQ(buffer.nReturned, 80);
}

TEST_F(DetailDataTest, VolumeFilterAsksForOlderTicksOncePerLowestIndex)
{
    Deliver(1, 50, 100);
    TickBuffer buffer;
    DataRequestInfo slot;
    // Volumes equal indices, so just 60 to 70 pass, 11 ticks instead of 30. The store then asks
    // for ticks older than its lowest index, 50, although the sixth argument is false.
    ASSERT_TRUE(store().GetOneDetail(1, -1, -30, buffer, slot, false, 60.0f, 70.0f));
    for (int i = buffer.nStart; i < buffer.nStart + buffer.nReturned; ++i) {
        EXPECT_GE(buffer.ticks[static_cast<std::size_t>(i)].fVolume, 60.0f);
        EXPECT_LE(buffer.ticks[static_cast<std::size_t>(i)].fVolume, 70.0f);
    }
    ASSERT_EQ(sandbox.history.ticks.size(), 1u);
    EXPECT_EQ(sandbox.history.ticks[0].nIndex, 50);
    // The lowest stored index is still 50, so the same read must not ask again; otherwise repeated
    // reads would repeat the request until an answer came.
    ASSERT_TRUE(store().GetOneDetail(1, -1, -30, buffer, slot, false, 60.0f, 70.0f));
    EXPECT_EQ(sandbox.history.ticks.size(), 1u);
}

TEST_F(DetailDataTest, ForwardReadKeepsLeadTicks)
{
    Deliver(1, 1, 100);
    TickBuffer buffer;
    DataRequestInfo slot;
    ASSERT_TRUE(store().GetOneDetail(1, 60, 10, buffer, slot, true, 0, 0));
    // A forward read puts the first tick asked for at slot 50 and fills the slots before it from
    // 0. Slot 49 carries index 60 as well, so do not count back from nStart by index.
    EXPECT_EQ(buffer.nStart, 50);
    EXPECT_EQ(buffer.nReturned, 10);
    EXPECT_EQ(buffer.nFirstFilled, 0);
    EXPECT_EQ(buffer.ticks[50].nIndex, 60);
    EXPECT_EQ(buffer.ticks[49].nIndex, 60);
    EXPECT_TRUE(sandbox.history.ticks.empty());
}

TEST_F(DetailDataTest, MarketKindClearDropsOnlyThatKind)
{
    DeliverDict({MakeDictRecord(1, kKey, u"EURUSD", u"EURUSD"), MakeDictRecord(2, 0x010101, u"600000", u"S")});
    Deliver(1, 1, 3);
    Deliver(2, 1, 3);
    // Kind 8 covers code 1; code 2 has key 0x010101, which is kind 1, and keeps its ticks.
    CData::GetInstance()->ResetQuotes(8);
    EXPECT_FALSE(store().HasCode(1));
    EXPECT_TRUE(store().HasCode(2));
}

TEST_F(DetailDataTest, AHundredAndSecondCodeEvictsTheLeastRecentlyRead)
{
    std::vector<DictRecord> records;
    for (int code = 1; code <= 102; ++code)
        records.push_back(MakeDictRecord(code, kKey, u"C", u"C"));
    DeliverDict(records);
    for (int code = 1; code <= 101; ++code) {
        Deliver(code, 1, 1);
        // The clock moves between deliveries, so each code has its own time of use and code 1 the
        // oldest. The store holds 101 codes, and the next one pushes a code out.
        sandbox.clock->Advance(1000);
    }
    Deliver(102, 1, 1);
    EXPECT_FALSE(store().HasCode(1));
    EXPECT_TRUE(store().HasCode(102));
}

// A live quote counts as a use of its code; of codes used in the same second the lowest id goes.
TEST_F(DetailDataTest, ALiveQuoteKeepsItsCodeAndTheLowestIdOfASecondGoesFirst)
{
    std::vector<DictRecord> records;
    for (int code = 1; code <= 103; ++code)
        records.push_back(MakeDictRecord(code, kKey, u"C", u"C"));
    DeliverDict(records);
    for (int code = 1; code <= 101; ++code)
        Deliver(code, 1, 1);
    // The first 101 codes share one time of use. The live quote then gives code 1 a later one,
    // which leaves code 2 as the lowest id among the oldest, and after it code 3.
    sandbox.clock->Advance(1000);
    store().AddLiveTick(1, MakeQuote(1, kKey, 1.5f, 1100));
    Deliver(102, 1, 1);
    EXPECT_TRUE(store().HasCode(1));
    EXPECT_FALSE(store().HasCode(2));
    Deliver(103, 1, 1);
    EXPECT_FALSE(store().HasCode(3));
    EXPECT_TRUE(store().HasCode(4));
}

TEST_F(DetailDataTest, TicksBecomeBarsForIndicators)
{
    AddFormula(L"TICKMA", L"MA2:MA(CLOSE,N);\nTICKVOL:VOL;", {{L"N", 2}});
    Deliver(1, 1, 10);
    TickBuffer buffer;
    DataRequestInfo slot;
    ASSERT_TRUE(store().GetOneDetail(1, -1, -10, buffer, slot, false, 0, 0));
    IndicatorObject indicator(L"TICKMA");
    const int end = buffer.nStart + buffer.nReturned - 1;
    ASSERT_TRUE(store().CalcFormula(L"TICKMA", buffer, buffer.nStart, end, indicator.Output()));

    // Tick i of the window (price 1.0i, volume i) is bar nStart + i - 1; the average needs two bars.
    const IndicatorOutput& output = indicator.Output();
    ASSERT_EQ(output.lineCount, 2);
    const IndicatorLine& average = output.lines[0];
    EXPECT_EQ(average.name, L"ma2");
    EXPECT_EQ(average.begin, buffer.nStart + 1);
    EXPECT_EQ(average.end, end + 1);
    for (int bar = average.begin; bar < average.end; ++bar) {
        const int tick = bar - buffer.nStart + 1;
        // The mean of prices 1 + 0.01t and 1 + 0.01(t - 1) is 1 + (2t - 1) * 0.005; the first bar
        // with a value is tick 2, giving 1.015.
        EXPECT_NEAR(average.values[bar], 1.0 + (2 * tick - 1) * 0.005, 1e-5) << "bar " << bar;
    }
    EXPECT_DOUBLE_EQ(output.lines[1].values[end], 10.0);
    EXPECT_NEAR(output.maximum, 10.0, 1e-9); // the volume line widens the range
}

} // namespace
} // namespace pxr9::marketdata::testing
