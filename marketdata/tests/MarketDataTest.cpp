/*
 * Exercises the quote store behind CData::GetMarketData() by putting quotes, pages and dictionary
 * records in, then checking what reads, lists, window notices and requests to the feed come out.
 * The fixture delivers a five-code dictionary, sets the server time and registers a recording
 * window; a test then usually stores a starting quote with Seed and changes it with live pushes.
 * Change marks become notices in FlushNotify, and Pump delivers notices to the window, so both run
 * in that order before the notices of changed codes are compared. The store is reached through the
 * CData instance, while the fake trade side and the recorded feed requests belong to the fixture's
 * sandbox. The last part runs one check over many kinds of write, to see which of them a reader
 * holding a write stamp is told about.
 */
#include "testsupport/MarketTestSupport.h"

#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DetailData.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/ListPositionIndex.h"
#include "marketdata/MarketData.h"
#include "marketdata/QuoteBytes.h"
#include "marketdata/ZiXuan.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pxr9::marketdata::testing {
namespace {

// A category key is the third piece of a dictionary record and comes back as nTypeId in requests
// to the feed. The forex key also serves as the list key of the pages built below.
constexpr int kForexKey = 0x080301;
constexpr int kStockKey = 0x010101;

// Codes 1 to 3 are forex and 4 and 5 are stocks. Code 99 is left out of the dictionary, and
// several tests use it as the unknown code, so adding it here would break them.
class MarketDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dictionary has to be there before any quote: the store refuses a quote of a code it
        // does not know, even from a page, so Seed would otherwise store nothing.
        DeliverDict(
            {MakeDictRecord(1, kForexKey, u"EURUSD", u"EURUSD"), MakeDictRecord(2, kForexKey, u"GBPUSD", u"GBPUSD"),
             MakeDictRecord(3, kForexKey, u"AUDUSD", u"AUDUSD"), MakeDictRecord(4, kStockKey, u"600000", u"Bank"),
             MakeDictRecord(5, kStockKey, u"600001", u"Steel")});
        // The same moment as the t from which many tests count their quote times, so a push at t +
        // 1 or t + 60 falls on the server's current day.
        sandbox.SetServerTime(static_cast<std::uint32_t>(Utc(2024, 1, 2, 10)));
        store().AddWnd(window.Handle());
    }

    // Static, so that a lambda without captures, such as listed in
    // PageReadAgainFollowsTheDictionaryAndTheStoredQuotes, can call it too.
    static CMarketData& store() { return CData::GetInstance()->GetMarketData(); }

    // Stores a first quote of the code (as a one-quote page would) and forgets the change marks.
    void Seed(int codeId, int key, float price, std::int32_t time)
    {
        // A page mode is needed here, because a live push only updates a quote that is already
        // stored and is dropped for a code without one.
        store().SaveOneMarket(codeId, MakeQuote(codeId, key, price, time), CMarketData::kModePageSingle);
        // The order of these three steps matters. The flush turns the change mark into notices,
        // Pump brings them to the window, and only then can clearing remove them; in another order
        // Seed's own notices would be counted in the test that follows.
        store().FlushNotify();
        Pump();
        window.notices.clear();
    }

    // The result of GetOneMarket is not passed on. For a known code without a quote the caller
    // gets a row whose quote bytes are all 0xFF, not a failure, so a test that cares about the
    // difference calls GetOneMarket itself.
    MarketItem Read(int codeId)
    {
        MarketItem row;
        DataRequestInfo slot;
        store().GetOneMarket(codeId, row, slot, false);
        return row;
    }

    // Lays out a page as the feed delivers it: one MarketPage header, then the quotes packed one
    // after another. With two quotes the block is sizeof(MarketPage) + 2 * kMarketPageQuoteSize
    // bytes, and the second quote starts at sizeof(MarketPage) + kMarketPageQuoteSize.
    static std::vector<unsigned char> Page(int listKey, int sortColumn, int order, int position,
                                           const std::vector<MarketInfo>& quotes)
    {
        std::vector<unsigned char> block(sizeof(MarketPage) + quotes.size() * kMarketPageQuoteSize);
        // The sort column, order, position and quote count are 16-bit in the header, so values
        // above 65535 would be cut by the casts. The count is taken from the vector and thus
        // agrees with the block's size.
        MarketPage header{listKey, static_cast<std::uint16_t>(sortColumn), static_cast<std::uint16_t>(order),
                          static_cast<std::uint16_t>(position), static_cast<std::uint16_t>(quotes.size())};
        std::memcpy(block.data(), &header, sizeof(header));
        // The step is kMarketPageQuoteSize and not sizeof(MarketInfo): just that many leading
        // bytes of each quote travel in a page, and the block was sized for the same step.
        for (std::size_t i = 0; i < quotes.size(); ++i)
            std::memcpy(block.data() + sizeof(header) + i * kMarketPageQuoteSize, &quotes[i], kMarketPageQuoteSize);
        return block;
    }

    // Declared ahead of the window, so it is built before it and destroyed after it. Tests change
    // its trade side to alter pricing, and read its market member for the requests and
    // cancellations that were sent.
    MarketSandbox sandbox;
    // Keeps each delivered notice as a kind and a value. Of(kind) gives the values of one kind in
    // order and Count(kind) their number, both since the list was last cleared.
    RecordingWindow window;
};

// Three pushes at 1.10, 1.11 and 1.12 leave one change mark on code 1, so a single flush sends one
// DN_MARKET and one DN_TICK_UPDATE and not three of each. The stored high still reaches 1.12,
// which shows that merging the notices does not drop the last push.
TEST_F(MarketDataTest, PushesBetweenFlushesGiveOneNotificationPair)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    Seed(1, kForexKey, 1.1f, t);
    // The first round repeats the seeded price and time exactly and must still be accepted.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(
            store().SaveOneMarket(1, MakeQuote(1, kForexKey, 1.1f + 0.01f * i, t + i), CMarketData::kModeLivePush));
    store().FlushNotify();
    Pump();
    EXPECT_EQ(window.notices, (std::vector<RecordingWindow::Notice>{{DN_MARKET, 1}, {DN_TICK_UPDATE, 1}}));
    EXPECT_FLOAT_EQ(Read(1).quote.fHigh, 1.12f);
}

// A code's change mark follows it when its first quote is stored and when the stored quotes are
// freed: each flush announces a marked code once, and a flushed code can be marked again.
TEST_F(MarketDataTest, CodeMarkedAcrossStoringAndFreeingIsAnnouncedOncePerFlush)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    const std::vector<RecordingWindow::Notice> once{{DN_MARKET, 2}, {DN_TICK_UPDATE, 2}};
    // Flushes, delivers, and hands back the notices while leaving an empty list behind, so each
    // call sees only what its own flush sent.
    const auto flushed = [this] {
        store().FlushNotify();
        Pump();
        return std::exchange(window.notices, {});
    };
    store().MarkChanged(2); // before any quote of the code is stored
    store().SaveOneMarket(2, MakeQuote(2, kForexKey, 1.2f, t), CMarketData::kModePageSingle);
    store().MarkChanged(2);
    EXPECT_EQ(flushed(), once);

    // Code 2 is pushed, freed, marked without a quote and stored anew before the next flush. A
    // mark kept both with the freed quote and apart from it would make the code appear twice.
    store().SaveOneMarket(2, MakeQuote(2, kForexKey, 1.21f, t + 1), CMarketData::kModeLivePush);
    store().Clear(); // frees the marked quote
    store().MarkChanged(2);
    store().SaveOneMarket(2, MakeQuote(2, kForexKey, 1.22f, t + 2), CMarketData::kModePageSingle);
    EXPECT_EQ(flushed(), once);

    store().SaveOneMarket(2, MakeQuote(2, kForexKey, 1.23f, t + 3), CMarketData::kModeLivePush);
    EXPECT_EQ(flushed(), once);
    // Nothing was marked since the flush just before, so this one has to stay silent.
    EXPECT_TRUE(flushed().empty());
}

// Past kMaxPerCodeFlush marked codes, the flush gives up naming them and sends one DN_ALL, with -1
// where a code would stand. The count here is one above the limit; sent one by one, the marks
// would have given two notices per code. No quotes are stored, since marking a code does not need
// one.
TEST_F(MarketDataTest, ManyChangedCodesAreFlushedAsOneRefresh)
{
    CMarketData& quotes = store();
    for (int code = 1; code <= static_cast<int>(CMarketData::kMaxPerCodeFlush) + 1; ++code)
        quotes.MarkChanged(code);
    quotes.FlushNotify();
    Pump();
    EXPECT_EQ(window.notices, (std::vector<RecordingWindow::Notice>{{DN_ALL, -1}}));
}

// The two refusals have different causes. Code 2 is in the dictionary but has no stored quote,
// which a live push needs; code 99 is unknown, so not even a page quote is taken. Neither may
// leave a mark behind, or the flush would announce a code whose quote was never stored.
TEST_F(MarketDataTest, PushForAnUnknownQuoteIsDropped)
{
    EXPECT_FALSE(store().SaveOneMarket(2, MakeQuote(2, kForexKey, 1, 100), CMarketData::kModeLivePush));
    EXPECT_FALSE(store().SaveOneMarket(99, MakeQuote(99, kForexKey, 1, 100), CMarketData::kModePageSingle));
    store().FlushNotify();
    Pump();
    EXPECT_TRUE(window.notices.empty());
    EXPECT_EQ(store().GetStoredCount(), 0u);
}

// The store hands back the saved snapshot together with its code, so the reader learns from the
// same call which code it belongs to.
TEST_F(MarketDataTest, SnapshotsAreKeptAndAnnounced)
{
    MarketInfo snapshot = MakeQuote(3, kForexKey, 1.5f, 100);
    store().SaveSnapshot(3, snapshot);
    MarketInfo kept;
    int codeId = 0;
    store().GetSnapshot(kept, codeId);
    EXPECT_EQ(codeId, 3);
    EXPECT_FLOAT_EQ(kept.fPrice, 1.5f);
    // No FlushNotify comes first: a snapshot is announced on its own and not through the change
    // marks.
    Pump();
    EXPECT_EQ(window.Of(DN_SNAPSHOT), std::vector<LPARAM>{3});
}

// The read reports failure through its return value while the row is still marked valid, so nValid
// alone does not tell a caller that a quote exists.
TEST_F(MarketDataTest, KnownCodeWithoutAQuoteReadsAsUnset)
{
    MarketItem row;
    DataRequestInfo slot;
    EXPECT_FALSE(store().GetOneMarket(2, row, slot, false));
    EXPECT_EQ(row.nValid, 1);
    // Compared byte by byte because a float with all bits set is a NaN, which is unequal even to
    // itself; comparing the fields as floats could not succeed.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&row.quote);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(MarketInfo), [](unsigned char b) { return b == 0xFF; }));
}

// The trade side's lean read gives the prices a window's full read gives, rounded to the product's
// digits when the code is a trade product, and nothing where the full read finds no quote.
TEST_F(MarketDataTest, QuotePricesAreThePricesOfTheFullRead)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    MarketInfo quote = MakeQuote(1, kForexKey, 1.123456f, t);
    // Each price rounds on its own. At 2 digits the buy and sell both come to 1.12, the high to
    // 1.13 and the low to 1.11; at 0 digits all of them come to 1.
    quote.fBuy = 1.123449f;
    quote.fSell = 1.123551f;
    quote.fHigh = 1.129951f;
    quote.fLow = 1.110049f;
    store().SaveOneMarket(1, quote, CMarketData::kModePageSingle);
    // The empty optional stands for a code that no trade product prices, whose prices have to come
    // through unrounded in both reads. The trace shows that pass as -1.
    for (const std::optional<int> digits :
         {std::optional<int>(), std::optional<int>(5), std::optional<int>(2), std::optional<int>(0)}) {
        SCOPED_TRACE(digits ? *digits : -1);
        // Removing the product first keeps the digits of one pass from reaching the next, whatever
        // the order of the list.
        sandbox.tradeSide.RemoveProduct(1);
        if (digits)
            sandbox.tradeSide.SetProduct(1, TradeProductPricing{*digits, 0, 0});
        const MarketInfo full = Read(1).quote;
        const std::optional<QuotePrices> lean = store().GetQuotePrices(1);
        ASSERT_TRUE(lean);
        // Compared exactly and without a tolerance, so the two reads have to round in the same way
        // down to the last bit. Changing the rounding of one read alone would show here.
        EXPECT_EQ(lean->buy, full.fBuy);
        EXPECT_EQ(lean->sell, full.fSell);
        EXPECT_EQ(lean->last, full.fPrice);
        EXPECT_EQ(lean->high, full.fHigh);
        EXPECT_EQ(lean->low, full.fLow);
        EXPECT_EQ(lean->time, t);
    }
    EXPECT_FLOAT_EQ(store().GetQuotePrices(1)->buy, 1.0f); // rounded to 0 digits
    EXPECT_FALSE(store().GetQuotePrices(2));               // known code without a quote
    EXPECT_FALSE(store().GetQuotePrices(99));              // a code the dictionary does not know
}

// A suspended push is split: the stored quote and the one-minute bars keep their values, yet its
// price still becomes the newest tick. Code that skips such a push altogether would fail on the
// tick, and code that treats it as an ordinary push would fail on the high, the time and the bar.
TEST_F(MarketDataTest, SuspendedPushChangesNoStoredField)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    Seed(4, kStockKey, 10.0f, t);
    AskKLines(4);
    store().SaveOneMarket(4, MakeQuote(4, kStockKey, 10.0f, t), CMarketData::kModeLivePush); // enters the tick store
    // The feed's first ticks: live ticks continue their numbering.
    const auto delivered = Block(TickDelivery{4, 1, 1}, std::vector<TickItem>{TickItem{t - 10, 10.0f, 1.0f, 0, 1}});
    CData::GetInstance()->GetDetailData().OnRecvTicks(4, As<TickDelivery>(delivered));
    MarketInfo suspended = MakeQuote(4, kStockKey, 12.0f, t + 60);
    // This status byte is what makes the push a suspended one. Its price of 12 and its time a
    // minute later differ from the stored 10 and t, so any field it wrongly changed would show.
    suspended.szStatus76[0] = 'P';
    store().SaveOneMarket(4, suspended, CMarketData::kModeLivePush);
    EXPECT_FLOAT_EQ(Read(4).quote.fHigh, 10.0f);
    EXPECT_EQ(Read(4).quote.nTime, t);

    TickBuffer ticks;
    DataRequestInfo slot;
    ASSERT_TRUE(CData::GetInstance()->GetDetailData().GetOneDetail(4, -1, -5, ticks, slot, false, 0, 0));
    // The newest tick is the last of the returned range. With nStart 0 and nReturned 3, for
    // example, it stands at index 2.
    EXPECT_FLOAT_EQ(ticks.ticks[static_cast<std::size_t>(ticks.nStart + ticks.nReturned - 1)].fPrice, 12.0f);
    KLineSeries minutes;
    ASSERT_TRUE(CData::GetInstance()->GetKLineData().CopySeries(4, KLINE_1MIN, 0, minutes));
    EXPECT_FLOAT_EQ(minutes.Newest()->close, 10.0f);
}

TEST_F(MarketDataTest, LivePushReachesTheTickStoreAtTheProductsDigitsAndIsAnnouncedOnce)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    for (const std::optional<int> digits : {std::optional<int>(2), std::optional<int>()}) {
        SCOPED_TRACE(digits ? *digits : -1);
        sandbox.tradeSide.ClearProducts();
        if (digits)
            sandbox.tradeSide.SetProduct(4, TradeProductPricing{*digits, 0, 0});
        // Seed also empties the notices, so the DN_MARKET checked at the end of a pass comes from
        // that pass alone.
        Seed(4, kStockKey, 10.0f, t);
        store().SaveOneMarket(4, MakeQuote(4, kStockKey, 10.0f, t),
                              CMarketData::kModeLivePush); // enters the tick store
        const auto delivered = Block(TickDelivery{4, 1, 1}, std::vector<TickItem>{TickItem{t - 10, 10.0f, 1.0f, 0, 1}});
        CData::GetInstance()->GetDetailData().OnRecvTicks(4, As<TickDelivery>(delivered));
        store().SaveOneMarket(4, MakeQuote(4, kStockKey, 12.3456f, t + 1), CMarketData::kModeLivePush);

        TickBuffer ticks;
        DataRequestInfo slot;
        ASSERT_TRUE(CData::GetInstance()->GetDetailData().GetOneDetail(4, -1, -5, ticks, slot, false, 0, 0));
        EXPECT_FLOAT_EQ(ticks.ticks[static_cast<std::size_t>(ticks.nStart + ticks.nReturned - 1)].fPrice,
                        digits ? 12.35f : 12.3456f);
        store().FlushNotify();
        Pump();
        // Two live pushes came after Seed, yet the code is announced once, because both left the
        // same mark.
        EXPECT_EQ(window.Of(DN_MARKET), std::vector<LPARAM>{4});
        // Drops the ticks of this pass, so that the next one, with other digits, starts without
        // them.
        CData::GetInstance()->GetDetailData().ClearCode(4);
    }
}

// The quote store keeps the trade side's answers about a code beside its quote; each change of the
// trade side reaches the next push and the next read: the tick store's rounding, the spread of the
// stored buy and sell, and the rounding of what windows read.
TEST_F(MarketDataTest, PushesAndReadsFollowEveryChangeOfTheTradeSide)
{
    struct Case
    {
        const char* name;
        // The second trade side is passed in because one case installs it in place of the
        // sandbox's; the others leave it alone.
        std::function<void(MarketSandbox&, FakeTradeSide& other)> change;
        float tick; // the live tick's price after the change
        float buy;  // the buy windows read after the change
    };
    // The push brings a price of 12.3456 and a buy of 10.0015. Three digits give 12.346 and
    // 10.002. A spread of 30 points at two digits adds 0.30 to the buy, and 10.3015 rounds to
    // 10.3. Without a product both stay as pushed, and one digit gives 12.3 and 10.0.
    const std::vector<Case> cases = {
        {"other digits",
         [](MarketSandbox& box, FakeTradeSide&) {
             box.tradeSide.SetProduct(1, {3, 0, 0});
         },
         12.346f, 10.002f},
        {"other spread",
         [](MarketSandbox& box, FakeTradeSide&) {
             box.tradeSide.SetProduct(1, {2, 30, 0});
         },
         12.35f, 10.3f},
        {"product gone", [](MarketSandbox& box, FakeTradeSide&) { box.tradeSide.RemoveProduct(1); }, 12.3456f,
         10.0015f},
        {"products cleared", [](MarketSandbox& box, FakeTradeSide&) { box.tradeSide.ClearProducts(); }, 12.3456f,
         10.0015f},
        // A side installed anew whose own count of changes equals the old side's.
        {"another trade side",
         [](MarketSandbox& box, FakeTradeSide& other) {
             // Sets the same product again until both sides have counted equally many changes,
             // which relies on each SetProduct raising the count. With equal counts, a store that
             // compared only the numbers would take the new side for the old one and go on using
             // two digits.
             while (other.GetPricingGeneration() < box.tradeSide.GetPricingGeneration())
                 other.SetProduct(1, {1, 0, 0});
             // Shows that the loop did not step past the other count. A failed ASSERT leaves only
             // this lambda; the new side is then not installed and the checks after the change
             // fail as well.
             ASSERT_EQ(other.GetPricingGeneration(), box.tradeSide.GetPricingGeneration());
             SetTradeSide(&other);
         },
         12.3f, 10.0f},
    };
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTradeSide other; // a product of one digit
        other.SetProduct(1, {1, 0, 0});
        // Each pass returns to the sandbox's own side with one product of two digits, so the
        // change under test is the only difference between the two pushes.
        SetTradeSide(&sandbox.tradeSide);
        sandbox.tradeSide.ClearProducts();
        sandbox.tradeSide.SetProduct(1, {2, 10, 10}); // spreads that cancel out on the buy side
        Seed(1, kForexKey, 10.0f, t);
        store().SaveOneMarket(1, MakeQuote(1, kForexKey, 10.0f, t),
                              CMarketData::kModeLivePush); // enters the tick store
        const auto delivered = Block(TickDelivery{1, 1, 1}, std::vector<TickItem>{TickItem{t - 10, 10.0f, 1.0f, 0, 1}});
        CData::GetInstance()->GetDetailData().OnRecvTicks(1, As<TickDelivery>(delivered));
        MarketInfo push = MakeQuote(1, kForexKey, 12.3456f, t + 1);
        push.fBuy = 10.0015f;
        store().SaveOneMarket(1, push, CMarketData::kModeLivePush);
        // Two digits turn 10.0015 into 10.00. This proves that the store already works with the
        // old product's answers, without which the check after the change would prove nothing
        // about following it.
        ASSERT_FLOAT_EQ(Read(1).quote.fBuy, 10.0f);

        c.change(sandbox, other);
        // Only the time moves on; price and buy stay as they were, so a different result can come
        // only from the trade side.
        push.nTime = t + 2;
        store().SaveOneMarket(1, push, CMarketData::kModeLivePush);
        TickBuffer ticks;
        DataRequestInfo slot;
        ASSERT_TRUE(CData::GetInstance()->GetDetailData().GetOneDetail(1, -1, -5, ticks, slot, false, 0, 0));
        EXPECT_FLOAT_EQ(ticks.ticks[static_cast<std::size_t>(ticks.nStart + ticks.nReturned - 1)].fPrice, c.tick);
        EXPECT_FLOAT_EQ(Read(1).quote.fBuy, c.buy);
        EXPECT_EQ(store().GetQuotePrices(1)->buy, Read(1).quote.fBuy);
        CData::GetInstance()->GetDetailData().ClearCode(1);
        // The other side is a local of this pass and is destroyed at its end. The sandbox's side
        // has to be back in place before that, or the installed pointer would lead to a dead
        // object.
        SetTradeSide(&sandbox.tradeSide);
    }
}

// A code that no trade product prices (a dictionary's USD pair that converts a profit, which no
// board shows) has only the feed's buy and sell: each push and page moves them, or the profit
// converted through them keeps its first rate. A product whose pricing is being reloaded keeps the
// buy and sell with its spread instead of the feed's raw ones.
TEST_F(MarketDataTest, BuyAndSellFollowTheFeedForACodeNoTradeProductPrices)
{
    struct Case
    {
        const char* name;
        int mode;
        bool pricedBefore; // a trade product priced the code before its pricing went
        float buy;         // the stored buy after the delivery of buy 1.25
    };
    // In the first two cases the feed's buy of 1.25 and sell of 1.248 replace the stored 1.2. In
    // the last two the stored 1.2 stays on both sides, whether the delivery is a push or a page,
    // because a product had priced the code when the quote was stored.
    const Case cases[] = {
        {"push of an unpriced code", CMarketData::kModeLivePush, false, 1.25f},
        {"page of an unpriced code", CMarketData::kModePageSingle, false, 1.25f},
        {"push while the product reloads", CMarketData::kModeLivePush, true, 1.2f},
        {"page while the product reloads", CMarketData::kModePageSingle, true, 1.2f},
    };
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored quote is dropped between cases, since whether the code was priced before is
        // part of what a case sets up. A quote left by another case would bring its own past
        // along.
        store().Clear();
        if (c.pricedBefore)
            sandbox.tradeSide.SetProduct(3, {4, 0, 0});
        Seed(3, kForexKey, 1.2f, t);
        // Comes after Seed on purpose of the case: the quote is stored while the product exists
        // and the next delivery finds it gone, which is the state during a reload. For the
        // unpriced cases there is nothing to remove.
        sandbox.tradeSide.RemoveProduct(3);
        MarketInfo quote = MakeQuote(3, kForexKey, 1.249f, t + 1);
        quote.fBuy = 1.25f;
        quote.fSell = 1.248f;
        store().SaveOneMarket(3, quote, c.mode);
        EXPECT_FLOAT_EQ(c.buy, Read(3).quote.fBuy);
        EXPECT_FLOAT_EQ(c.pricedBefore ? 1.2f : 1.248f, Read(3).quote.fSell);
        EXPECT_FLOAT_EQ(c.buy, static_cast<float>(store().GetQuotePrices(3)->buy));
    }
}

// The same for the dictionary's answers: a code the new dictionary no longer knows takes no push,
// and one it moved to another category is asked for under its new category.
TEST_F(MarketDataTest, PushesFollowANewDictionary)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    // Stored with a price of 0, because the first price a push then brings makes the store ask the
    // feed for the full quote. That request carries the category, which is how the test sees which
    // dictionary the store used.
    Seed(1, kForexKey, 0.0f, t);
    Seed(2, kForexKey, 1.5f, t);
    store().SaveOneMarket(1, MakeQuote(1, kForexKey, 0.0f, t + 1), CMarketData::kModeLivePush);
    store().SaveOneMarket(2, MakeQuote(2, kForexKey, 1.5f, t + 1), CMarketData::kModeLivePush);
    // Pushes with a zero price send no request, so the one counted further down can only come from
    // the push after the dictionary changed.
    ASSERT_TRUE(sandbox.market.ziXuans.empty());

    constexpr int kMovedKey = 0x080302;
    // The new dictionary holds code 1 under another key and leaves code 2 out. Clearing first is
    // what makes code 2 unknown.
    CData::GetInstance()->GetDict().Clear();
    DeliverDict({MakeDictRecord(1, kMovedKey, u"EURUSD", u"EURUSD")});
    EXPECT_FALSE(store().SaveOneMarket(2, MakeQuote(2, kForexKey, 1.7f, t + 2), CMarketData::kModeLivePush));
    EXPECT_FALSE(store().GetQuotePrices(2));
    store().SaveOneMarket(1, MakeQuote(1, kForexKey, 1.2f, t + 2), CMarketData::kModeLivePush);
    ASSERT_EQ(sandbox.market.ziXuans.size(), 1u);
    // The pushed quote still carries the old forex key; the request takes the category from the
    // dictionary and not from the quote.
    EXPECT_EQ(sandbox.market.ziXuans[0][0].nTypeId, kMovedKey);

    // Bringing code 2 back makes its quote readable again. It was kept while the code was unknown,
    // with 1.5 and not the 1.7 of the refused push.
    DeliverDict(
        {MakeDictRecord(1, kMovedKey, u"EURUSD", u"EURUSD"), MakeDictRecord(2, kForexKey, u"GBPUSD", u"GBPUSD")});
    EXPECT_FLOAT_EQ(Read(2).quote.fPrice, 1.5f); // the refused push left the stored quote alone
}

// A quote time of 0 must not count as a day of its own. Otherwise the push with 0, or the one
// after it, would look like a change of day and make the windows request their data again.
TEST_F(MarketDataTest, ZeroQuoteTimeDoesNotResetForexQuotes)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    Seed(1, kForexKey, 1.1f, t);
    store().SaveOneMarket(1, MakeQuote(1, kForexKey, 1.1f, 0), CMarketData::kModeLivePush);
    store().SaveOneMarket(1, MakeQuote(1, kForexKey, 1.1f, t + 60), CMarketData::kModeLivePush);
    Pump();
    EXPECT_EQ(window.Count(DN_REQUEST_AGAIN), 0);
    // 86400 seconds are one full day, so this quote belongs to January 3 and brings the one
    // DN_REQUEST_AGAIN that the earlier pushes must not cause.
    store().SaveOneMarket(1, MakeQuote(1, kForexKey, 1.1f, t + 86400), CMarketData::kModeLivePush);
    Pump();
    EXPECT_EQ(window.Count(DN_REQUEST_AGAIN), 1);
}

// The request is tied to the step from a stored price of 0 to a real one. The push of 1.2 makes
// that step; at the push of 1.3 the stored price is no longer 0, so no second request goes out.
TEST_F(MarketDataTest, FirstPriceAsksTheFeedOnceForTheFullQuote)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    Seed(1, kForexKey, 0.0f, t);
    store().SaveOneMarket(1, MakeQuote(1, kForexKey, 1.2f, t + 1), CMarketData::kModeLivePush);
    ASSERT_EQ(sandbox.market.ziXuans.size(), 1u);
    ASSERT_EQ(sandbox.market.cancels.size(), 1u);
    // The request is withdrawn under its own id within the same push, so it stays a single
    // question and not a lasting subscription.
    EXPECT_EQ(sandbox.market.cancels[0].nRequestId, sandbox.market.ziXuanIds[0]);
    store().SaveOneMarket(1, MakeQuote(1, kForexKey, 1.3f, t + 2), CMarketData::kModeLivePush);
    EXPECT_EQ(sandbox.market.ziXuans.size(), 1u);
}

// DN_MARKET_LIST carries a different kind of value depending on the page: the code when the page
// holds one quote, the list key when it holds more. Here that gives 1 and then kForexKey. The
// DN_ALL and the DN_MARKET_PAGE_END come once per page in both cases.
TEST_F(MarketDataTest, PagesNotifyByListKeyOrByTheirOneCode)
{
    const auto one = Page(kForexKey, 1, 0, 0, {MakeQuote(1, kForexKey, 1, 100)});
    store().OnMarketPage(As<MarketPage>(one), true);
    const auto two = Page(kForexKey, 1, 0, 0, {MakeQuote(1, kForexKey, 1, 100), MakeQuote(2, kForexKey, 2, 100)});
    store().OnMarketPage(As<MarketPage>(two), true);
    Pump();
    EXPECT_EQ(window.Of(DN_MARKET_LIST), (std::vector<LPARAM>{1, kForexKey}));
    EXPECT_EQ(window.Count(DN_ALL), 2);
    EXPECT_EQ(window.Count(DN_MARKET_PAGE_END), 2);
    EXPECT_TRUE(Read(2).nValid);
}

// The page is delivered with order 2 and read with direction 2, and its two quotes come out in the
// order in which they were sent. Five rows were asked for, so nCount is 5 and rows 2 to 4 are
// padding; a reader has to look at nValid and not only at the count. Padding rows are numbered
// too, from 1, so the last has position 5.
TEST_F(MarketDataTest, DescendingCategoryListPadsMissingRows)
{
    const auto page = Page(kForexKey, 1, 2, 0, {MakeQuote(3, kForexKey, 3, 100), MakeQuote(2, kForexKey, 2, 100)});
    store().OnMarketPage(As<MarketPage>(page), false);
    auto list = std::make_unique<MarketItemList>();
    DataRequestInfo slot;
    store().GetFenLeiMarkets(kForexKey, 1, 2, 5, *list, slot, false);
    EXPECT_EQ(list->nCount, 5);
    EXPECT_EQ(list->rows[0].nCodeId, 3);
    EXPECT_EQ(list->rows[1].nCodeId, 2);
    EXPECT_EQ(list->rows[2].nValid, 0);
    EXPECT_EQ(list->rows[4].nValid, 0);
    EXPECT_EQ(list->rows[4].nPosition, 5);
}

// Without any ranks the list stays empty and is not padded, and the store turns to the feed.
// Column 21, the spread, is ordered by the store itself, so the request asks for column 0 instead,
// and the 2000 rows wanted are cut to the most a list can hold.
TEST_F(MarketDataTest, CategoryListWithoutRanksAsksTheFeed)
{
    // Requests recorded before this point would upset the counts of exactly one below.
    sandbox.market.markets.clear();
    sandbox.market.cancels.clear();
    auto list = std::make_unique<MarketItemList>();
    // The slot already holds request 7. Asking anew has to cancel that request, or two of them
    // would run for one slot.
    DataRequestInfo slot{7, 0, 8};
    store().GetFenLeiMarkets(kForexKey, 21, 1, 2000, *list, slot, true);
    EXPECT_EQ(list->nCount, 0);
    ASSERT_EQ(sandbox.market.markets.size(), 1u);
    EXPECT_EQ(sandbox.market.markets[0].nSortColumn, 0);
    EXPECT_EQ(sandbox.market.markets[0].nCount, MarketItemList::kMaxRows);
    ASSERT_EQ(sandbox.market.cancels.size(), 1u);
    EXPECT_EQ(sandbox.market.cancels[0].nRequestId, 7);
}

// The two categories the store orders itself: contracts by name (five-character names first) and
// indices by class (others, HK, CHINA, JPN, DJ, SP, TECH; names with brackets last); rows that
// compare equal keep the feed's order.
TEST_F(MarketDataTest, ContractAndIndexCategoriesComeInTheirOwnOrder)
{
    struct Case
    {
        const char* what;
        int key;
        std::vector<std::u16string> englishNames; // in the feed's order, codes 101, 102, ...
        std::vector<int> expected;                // the codes in the listed order
    };
    // For the contracts, AB123 leads as the only five-character name, then CL2405, CL2405X, GC2406
    // and SI2407 follow by name. For the indices, US30 and UK100 belong to no named class and keep
    // the feed's order, which is not alphabetical. The names hk50 and China50 show that case does
    // not matter, and HK50(MINI) goes last despite its HK because of the bracket.
    const Case cases[] = {
        {"contracts", 0x80304, {u"CL2405X", u"GC2406", u"CL2405", u"AB123", u"SI2407"}, {104, 103, 101, 102, 105}},
        {"indices",
         0x80305,
         {u"SP500", u"US30", u"hk50", u"DJ30", u"HK50(MINI)", u"TECH100", u"China50", u"UK100", u"JPN225"},
         {102, 108, 103, 107, 109, 104, 101, 106, 105}},
    };
    for (const Case& c : cases) {
        std::vector<DictRecord> records;
        std::vector<MarketInfo> quotes;
        for (std::size_t index = 0; index < c.englishNames.size(); ++index) {
            // Codes follow the place in the feed's order, so an expected code tells directly which
            // name it stands for: 103 is the third.
            const int code = 101 + static_cast<int>(index);
            records.push_back(MakeDictRecord(code, c.key, c.englishNames[index], c.englishNames[index]));
            quotes.push_back(MakeQuote(code, c.key, 10.0f + static_cast<float>(index), 100));
        }
        DeliverDict(records);
        const auto page = Page(c.key, 0, 1, 0, quotes);
        store().OnMarketPage(As<MarketPage>(page), false);
        auto list = std::make_unique<MarketItemList>();
        DataRequestInfo slot;
        store().GetFenLeiMarkets(c.key, 0, 1, static_cast<int>(quotes.size()), *list, slot, false);
        std::vector<int> listed;
        for (int row = 0; row < list->nCount; ++row)
            listed.push_back(list->rows[static_cast<std::size_t>(row)].nCodeId);
        EXPECT_EQ(listed, c.expected) << c.what;
    }
}

// A windowed read gives exactly the rows a whole read would, filtered and sliced the same way: for
// each order the store knows (the feed's ranks, the index classes, the spread, both directions), a
// page with a rank the feed never sent and a code the dictionary does not know, and windows at the
// page's edges and past them.
TEST_F(MarketDataTest, WindowOfAPageIsTheSliceOfTheWholeRead)
{
    constexpr int kIndicesKey = 0x80305;
    const std::vector<std::u16string> names{u"SP500", u"HK50", u"US30", u"DJ30", u"HK50(MINI)", u"JPN225", u"UK100"};
    std::vector<DictRecord> records;
    std::vector<MarketInfo> quotes;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const int code = 101 + static_cast<int>(index);
        records.push_back(MakeDictRecord(code, kIndicesKey, names[index], names[index]));
        // Two display digits make one point 0.01, the unit of the spreads given to the quotes
        // below.
        sandbox.tradeSide.displayDigits[code] = 2;
        // Over the seven names (index * 5) % 7 runs through 0, 5, 3, 1, 6, 4, 2, so the prices all
        // differ and are in neither rising nor falling order.
        MarketInfo quote = MakeQuote(code, kIndicesKey, 100.0f + static_cast<float>((index * 5) % 7), 100);
        // Repeating every three rows makes spreads tie: codes 101, 104 and 107 share 0. The window
        // read then has to settle equal rows just as the whole read does.
        quote.fBuy = quote.fSell + 0.01f * static_cast<float>(index % 3); // spreads 0, 1, 2 points
        quotes.push_back(quote);
    }
    records.push_back(MakeDictRecord(120, kIndicesKey, u"TECH100", u"TECH100")); // listed, never ranked
    DeliverDict(records);
    quotes.push_back(MakeQuote(199, kIndicesKey, 1.0f, 100)); // ranked, not in the dictionary
    store().OnMarketPage(As<MarketPage>(Page(kIndicesKey, 0, 1, 0, quotes)), false);
    // The second page gives column 1 the opposite ranks of column 0, so a read that took the ranks
    // of the wrong column would not go unnoticed.
    std::reverse(quotes.begin(), quotes.end());
    store().OnMarketPage(As<MarketPage>(Page(kIndicesKey, 1, 1, 0, quotes)), false);

    // An empty function stands for no filter and must not be called; the reference below tests it
    // before use for that reason.
    const std::function<bool(int)> everyRow;
    const std::function<bool(int)> oddCodes = [](int code) { return code % 2 == 1; };
    auto whole = std::make_unique<MarketItemList>();
    auto window = std::make_unique<MarketItemList>();
    DataRequestInfo slot;
    for (const int sortColumn : {0, 1, 21}) {
        for (const int direction : {1, 2}) {
            // The page ranks eight quotes, so 5 rows cut the list short and 12 ask for more than
            // there is.
            for (const int rowCount : {5, 12}) {
                for (const auto& keep : {everyRow, oddCodes}) {
                    store().GetFenLeiMarkets(kIndicesKey, sortColumn, direction, rowCount, *whole, slot, false);
                    // Points into the rows of the whole read. The windowed reads write to a list
                    // of their own, so the pointers stay good until the next whole read, which
                    // comes with a new vector.
                    std::vector<const MarketItem*> kept;
                    for (int row = 0; row < whole->nCount; ++row) {
                        if (!keep || keep(whole->rows[static_cast<std::size_t>(row)].nCodeId))
                            kept.push_back(&whole->rows[static_cast<std::size_t>(row)]);
                    }
                    // Windows at the start, in the middle, running past the end (0+20 and 4+20),
                    // on the twelfth row, starting past twelve rows, and one of no rows at all.
                    for (const auto& [first, count] : std::vector<std::pair<int, int>>{
                             {0, 3}, {0, 20}, {2, 1}, {3, 4}, {4, 20}, {11, 1}, {12, 3}, {3, 0}}) {
                        const CMarketData::PageWindow asked{keep, first, count};
                        store().GetFenLeiWindow(kIndicesKey, sortColumn, direction, rowCount, asked, *window, slot,
                                                false);
                        const std::string what = "sort " + std::to_string(sortColumn) + " direction " +
                                                 std::to_string(direction) + " rows " + std::to_string(rowCount) +
                                                 (keep ? " odd codes" : " every row") + " window " +
                                                 std::to_string(first) + "+" + std::to_string(count);
                        // Cuts the window to the rows that exist. With 12 kept rows, 4+20 gives
                        // begin 4 and end 12, so 8 rows are expected; 12+3 gives 12 and 12, so
                        // none.
                        const std::size_t begin = std::min<std::size_t>(first, kept.size());
                        const std::size_t end = std::min<std::size_t>(begin + count, kept.size());
                        // An ASSERT, because the loop below reads as many rows of the window as
                        // expected here; with a wrong count it would compare rows that this read
                        // did not fill.
                        ASSERT_EQ(window->nCount, static_cast<int>(end - begin)) << what;
                        for (std::size_t index = begin; index < end; ++index) {
                            const MarketItem& expected = *kept[index];
                            const MarketItem& got = window->rows[index - begin];
                            EXPECT_EQ(got.nCodeId, expected.nCodeId) << what << " row " << index;
                            EXPECT_EQ(got.nValid, expected.nValid) << what << " row " << index;
                            EXPECT_EQ(got.nPosition, expected.nPosition) << what << " row " << index;
                            EXPECT_EQ(got.strCode, expected.strCode) << what << " row " << index;
                            // Compares the whole quote as bytes, so that fields holding the
                            // no-value marker, which as floats are unequal to themselves, still
                            // match.
                            EXPECT_EQ(std::memcmp(&got.quote, &expected.quote, sizeof(MarketInfo)), 0)
                                << what << " row " << index;
                        }
                    }
                }
            }
        }
    }
}

// The list buffer belongs to the caller and may hold rows of an earlier read past the new count.
// One row is asked for, so the spread sort may order row 0 only; if it took in the whole buffer, a
// leftover row such as 999 could move into the result.
TEST_F(MarketDataTest, SpreadSortLeavesRowsOutsideTheListedRangeAlone)
{
    sandbox.tradeSide.displayDigits = {{1, 2}, {2, 2}, {3, 2}};
    const auto page =
        Page(kForexKey, 0, 0, 0,
             {MakeQuote(1, kForexKey, 1, 100), MakeQuote(2, kForexKey, 2, 100), MakeQuote(3, kForexKey, 3, 100)});
    store().OnMarketPage(As<MarketPage>(page), false);
    auto list = std::make_unique<MarketItemList>();
    list->rows[1].quote.nPriority = 1; // a row left from an earlier, longer listing
    list->rows[2].nCodeId = 999;
    list->rows[2].quote.nPriority = 1;
    DataRequestInfo slot;
    store().GetFenLeiMarkets(kForexKey, 21, 1, 1, *list, slot, false);
    EXPECT_EQ(list->nCount, 1);
    EXPECT_EQ(list->rows[0].nCodeId, 1);
}

// Reading the same page again follows what changed since: names the dictionary changed reorder
// the index rows, and a row's list position appears once its code has a quote and is known.
TEST_F(MarketDataTest, PageReadAgainFollowsTheDictionaryAndTheStoredQuotes)
{
    constexpr int kIndicesKey = 0x80305;
    sandbox.tradeSide.lockAll = false;
    sandbox.tradeSide.lockSymbols = {101, 102};
    DeliverDict({MakeDictRecord(101, kIndicesKey, u"SP500", u"SP500"),
                 MakeDictRecord(102, kIndicesKey, u"HK50", u"HK50"),
                 MakeDictRecord(103, kIndicesKey, u"DJ30", u"DJ30")});
    const std::vector<MarketInfo> quotes{MakeQuote(101, kIndicesKey, 1, 100), MakeQuote(102, kIndicesKey, 2, 100),
                                         MakeQuote(103, kIndicesKey, 3, 100)};
    store().OnMarketPage(As<MarketPage>(Page(kIndicesKey, 0, 1, 0, quotes)), false);
    // Reads the same list with the same arguments each time, so a different order can come only
    // from what changed between two calls.
    const auto listed = [] {
        auto list = std::make_unique<MarketItemList>();
        DataRequestInfo slot;
        store().GetFenLeiMarkets(kIndicesKey, 0, 1, 3, *list, slot, false);
        std::vector<int> codes;
        for (int row = 0; row < list->nCount; ++row)
            codes.push_back(list->rows[static_cast<std::size_t>(row)].nCodeId);
        return codes;
    };
    ListPositionIndex& positions = CData::GetInstance()->GetListPositions();
    // By class HK50 comes first, then DJ30, then SP500, although the feed ranked them 101, 102,
    // 103.
    EXPECT_EQ(listed(), (std::vector<int>{102, 103, 101}));
    EXPECT_FALSE(positions.GetPosition(kIndicesKey, 103).has_value()); // no quote stored yet

    Seed(103, kIndicesKey, 3, 100);
    // Codes 101 and 102 swap their names while the page is not delivered again. An order worked
    // out once and kept with the page would still list 102 first.
    DeliverDict({MakeDictRecord(101, kIndicesKey, u"HK50", u"HK50"),
                 MakeDictRecord(102, kIndicesKey, u"SP500", u"SP500"),
                 MakeDictRecord(103, kIndicesKey, u"DJ30", u"DJ30")});
    EXPECT_EQ(listed(), (std::vector<int>{101, 103, 102}));
    // Code 103 is the second row of the listing but the third quote of the page, and the index
    // gives the place in the page.
    EXPECT_EQ(positions.GetPosition(kIndicesKey, 103), 3);
}

// The index must follow the block as it is read now. After code 2 leaves, its old place 1 goes to
// code 1, and code 2 must have no place at all; a leftover entry would leave two codes on the same
// place.
TEST_F(MarketDataTest, PositionIndexForgetsCodesThatLeftTheList)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    Seed(1, kForexKey, 1, t);
    Seed(2, kForexKey, 2, t);
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    watchList.AddBlock(L"mine");
    watchList.SetBlockCodes(L"mine", {1, 2});
    auto list = std::make_unique<MarketItemList>();
    DataRequestInfo slot;
    store().GetZiXuanMarkets(L"mine", 255, 1, 2, 0, 10, *list, slot, true);
    ListPositionIndex& positions = CData::GetInstance()->GetListPositions();
    // Column 1 in direction 2 lists the higher price first, so code 2 at 2 precedes code 1 at 1.
    EXPECT_EQ(positions.GetPosition(255, 2), 1);
    EXPECT_EQ(positions.GetPosition(255, 1), 2);
    ASSERT_EQ(sandbox.market.ziXuans.size(), 1u);
    // Both codes are asked for in one request and not in one request each.
    EXPECT_EQ(sandbox.market.ziXuans[0].size(), 2u);

    watchList.SetBlockCodes(L"mine", {1});
    store().GetZiXuanMarkets(L"mine", 255, 1, 2, 0, 10, *list, slot, false);
    EXPECT_EQ(positions.GetPosition(255, 1), 1);
    EXPECT_FALSE(positions.GetPosition(255, 2).has_value());
}

// A code of the block whose quote has not come yet is listed after the quoted ones, without
// prices, so that a window shows it and asks for its quote; each part keeps the order asked for.
TEST_F(MarketDataTest, WatchListCodesWithoutAQuoteFollowTheQuotedOnes)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    Seed(2, kForexKey, 1.25F, t);
    Seed(4, kStockKey, 10, t);
    constexpr int kUnknown = 99; // not in the dictionary
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    watchList.AddBlock(L"mine");
    watchList.SetBlockCodes(L"mine", {3, 2, 5, 4, kUnknown});
    struct Case
    {
        const char* order;
        int column;
        int direction;
        std::vector<int> codes;
    };
    // The quoted codes are 4 (600000) and 2 (GBPUSD); the others are 3 (AUDUSD), 5 (600001) and
    // the unknown one, whose empty name is the shortest. The two parts are ordered separately:
    // last first turns each of them round, yet the quoted codes stay in front.
    const Case cases[] = {
        {"by code", 0, 1, {4, 2, kUnknown, 5, 3}}, // shorter codes first, then text order
        {"by place in the block", 26, 1, {2, 4, 3, 5, kUnknown}},
        {"by place, last first", 26, 2, {4, 2, kUnknown, 5, 3}},
    };
    // One buffer serves all the cases, so a name left in a row by an earlier read would show in
    // the unknown code's row, where it has to be empty.
    auto list = std::make_unique<MarketItemList>();
    DataRequestInfo slot;
    for (const Case& c : cases) {
        store().GetZiXuanMarkets(L"mine", 255, c.column, c.direction, 0, 10, *list, slot, false);
        ASSERT_EQ(list->nCount, 5) << c.order;
        for (int index = 0; index < list->nCount; ++index) {
            const MarketItem& row = list->rows[static_cast<std::size_t>(index)];
            EXPECT_EQ(row.nCodeId, c.codes[static_cast<std::size_t>(index)]) << c.order << " row " << index;
            EXPECT_EQ(row.nPosition, index + 1) << c.order;
            EXPECT_EQ(row.nValid, index < 2 ? 1 : 0) << c.order << " row " << index;
            if (index >= 2) {
                // The buy and sell prices hold the feed's no-value marker (all bits set).
                EXPECT_EQ(QuoteWord(row.quote, 36), 0xFFFFFFFFU) << c.order << " row " << index;
                EXPECT_EQ(QuoteWord(row.quote, 40), 0xFFFFFFFFU) << c.order << " row " << index;
            }
            if (row.nCodeId == kUnknown) {
                EXPECT_TRUE(row.strCode.IsEmpty()) << c.order << ": no name of an earlier row";
            }
        }
    }
    // Only the quoted rows take a place in the list's position index, as in a category's.
    const ListPositionIndex& positions = CData::GetInstance()->GetListPositions();
    // The last read listed code 2 second, hence place 2. Code 3 was listed as well, in row 5 with
    // a position of its own, but has no entry in the index.
    EXPECT_EQ(positions.GetPosition(255, 2), 2);
    EXPECT_FALSE(positions.GetPosition(255, 3).has_value());
}

// Sorted by column 13, the forex code 1 stands apart from the two stocks: first when ascending,
// last when descending. The order between the stocks themselves is not checked.
TEST_F(MarketDataTest, KindColumnsSortOtherKindsFirstAscending)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    Seed(1, kForexKey, 1, t);
    Seed(4, kStockKey, 10, t);
    Seed(5, kStockKey, 20, t);
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    watchList.AddBlock(L"mine");
    watchList.SetBlockCodes(L"mine", {5, 4, 1});
    auto list = std::make_unique<MarketItemList>();
    DataRequestInfo slot;
    store().GetZiXuanMarkets(L"mine", 0xFF0000, 13, 1, 0, 10, *list, slot, false);
    ASSERT_EQ(list->nCount, 3);
    EXPECT_EQ(list->rows[0].nCodeId, 1);
    store().GetZiXuanMarkets(L"mine", 0xFF0000, 13, 2, 0, 10, *list, slot, false);
    EXPECT_EQ(list->rows[2].nCodeId, 1);
    // Positions are numbered after sorting, so the first row has 1 in the descending list too.
    EXPECT_EQ(list->rows[0].nPosition, 1);
    store().GetZiXuanMarkets(L"mine", 0x080301, 13, 2, 0, 10, *list, slot, false);
    EXPECT_EQ(list->nCount, 0); // not a watch-list key
}

// The derived fields are worked out from the stored prices. The change is 1.0 - 0.8 = 0.2 and its
// ratio 0.2 / 0.8 = 0.25; the amplitude is 1.04 - 0.96 = 0.08, which over the previous close gives
// 0.1.
TEST_F(MarketDataTest, WindowsGetDerivedAndRoundedFields)
{
    // At two digits a point is 0.01. The 10 is the full distance opened between buy and sell, and
    // the 4 is the share taken off the sell, which leaves 6 for the buy: 1.06 - 0.96 is 10 points
    // again.
    sandbox.tradeSide.SetProduct(1, TradeProductPricing{2, 10, 4});
    MarketInfo quote = MakeQuote(1, kForexKey, 1.0f, 100);
    quote.fPreClose = 0.8f;
    quote.fHigh = 1.04f;
    quote.fLow = 0.96f;
    quote.fBuy = 1.0f;
    quote.fSell = 1.0f;
    store().SaveOneMarket(1, quote, CMarketData::kModePageSingle);
    const MarketInfo view = Read(1).quote;
    EXPECT_FLOAT_EQ(view.fSell, 0.96f); // 1.0 - 4 points
    EXPECT_FLOAT_EQ(view.fBuy, 1.06f);  // 1.0 + (10 - 4) points
    EXPECT_NEAR(view.fChange, 0.2f, 1e-6);
    EXPECT_NEAR(QuoteFloat(view, 64), 0.25f, 1e-6);        // change ratio
    EXPECT_NEAR(QuoteFloat(view, 68), 0.08f / 0.8f, 1e-6); // amplitude ratio
}

// The result follows the order of the question, 3 before 1, and not the order of the writes, which
// was 1, 2, 3.
TEST_F(MarketDataTest, CodesWrittenAmongAFewAreThoseOfTheFewInTheirOrder)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    Seed(1, kForexKey, 1.1f, t);
    Seed(2, kForexKey, 1.3f, t);
    Seed(3, kForexKey, 0.7f, t);
    // Taken after the seeds, because storing those quotes counts as writing too.
    const std::uint64_t before = store().GetWriteStamp();
    for (const int codeId : {1, 2, 3})
        store().SaveOneMarket(codeId, MakeQuote(codeId, kForexKey, 1.5f, t + 5), CMarketData::kModeLivePush);
    const CMarketData::WrittenCodes written = store().GetCodesWrittenSince(before, {3, 5, 1, 99});
    EXPECT_EQ(written.codeIds, (std::vector<int>{3, 1})); // 2 not asked about; 5 unwritten; 99 unknown
    // The stamp handed back is the current one, so a reader that keeps it for its next question
    // neither misses a write nor hears of one twice.
    EXPECT_EQ(written.stamp, store().GetWriteStamp());
    EXPECT_TRUE(store().GetCodesWrittenSince(written.stamp, {1, 2, 3}).codeIds.empty());
}

struct QuoteWriteCase
{
    // Becomes part of the test's name, so it has to be unique among the cases and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    std::function<void(CMarketData&, std::int32_t time)> write; // writes to code 1 (or stores code 3)
    std::vector<int> written;                                   // the codes then listed as written
};

// Joins the fixture to the parameter, so SetUp runs anew for each case and no write of one case is
// seen by the next.
class QuoteWrites : public MarketDataTest, public ::testing::WithParamInterface<QuoteWriteCase>
{};

// A reader that remembers the write stamp of its last pass is told exactly the codes written since,
// whatever the kind of write, and nothing more when it asks again with the stamp it was given.
TEST_P(QuoteWrites, ListTheCodesWrittenSinceAStamp)
{
    const std::int32_t t = static_cast<std::int32_t>(Utc(2024, 1, 2, 10));
    Seed(1, kForexKey, 1.1f, t);
    // No case writes to code 2, so it would appear in the result if the store listed codes that
    // were not written since the stamp.
    Seed(2, kForexKey, 1.3f, t);
    const std::uint64_t before = store().GetWriteStamp();
    GetParam().write(store(), t + 5);
    const CMarketData::WrittenCodes written = store().GetCodesWrittenSince(before);
    EXPECT_EQ(written.codeIds, GetParam().written);
    EXPECT_TRUE(store().GetCodesWrittenSince(written.stamp).codeIds.empty());
}

// Code 3 has no quote at the start and shows where the kinds of write differ. A page quote or a
// finance record is kept for it and lists it; a live push or a nominal price is not, so nothing
// may be listed. For code 1, which has a quote, every kind of write here lists it except freeing
// everything.
INSTANTIATE_TEST_SUITE_P(
    MarketDataTest, QuoteWrites,
    ::testing::Values(
        QuoteWriteCase{"LivePush",
                       [](CMarketData& s, std::int32_t t) {
                           s.SaveOneMarket(1, MakeQuote(1, kForexKey, 1.2f, t), CMarketData::kModeLivePush);
                       },
                       {1}},
        QuoteWriteCase{"QuoteOfAPage",
                       [](CMarketData& s, std::int32_t t) {
                           s.SaveOneMarket(1, MakeQuote(1, kForexKey, 1.2f, t), CMarketData::kModePageMulti);
                       },
                       {1}},
        QuoteWriteCase{"FirstQuoteOfACode",
                       [](CMarketData& s, std::int32_t t) {
                           s.SaveOneMarket(3, MakeQuote(3, kForexKey, 0.7f, t), CMarketData::kModePageSingle);
                       },
                       {3}},
        QuoteWriteCase{"Finance", [](CMarketData& s, std::int32_t) { s.SaveFinance(1, FinanceRecord{}); }, {1}},
        QuoteWriteCase{
            "FinanceBeforeAnyQuote", [](CMarketData& s, std::int32_t) { s.SaveFinance(3, FinanceRecord{}); }, {3}},
        QuoteWriteCase{"NominalPrice",
                       [](CMarketData& s, std::int32_t) {
                           s.SetNominalPrice(1, CodePriceRecord{1, 1.25f});
                       },
                       {1}},
        QuoteWriteCase{"FairPrice",
                       [](CMarketData& s, std::int32_t) {
                           s.SetFairPrice(1, FairPriceRecord{1, 1.25f, 1.5f});
                       },
                       {1}},
        QuoteWriteCase{"SettlementPrice",
                       [](CMarketData& s, std::int32_t) {
                           s.SetJiesuanPrice(1, CodePriceRecord{1, 1.25f});
                       },
                       {1}},
        QuoteWriteCase{"PushOfAnUnstoredCode",
                       [](CMarketData& s, std::int32_t t) {
                           s.SaveOneMarket(3, MakeQuote(3, kForexKey, 0.7f, t), CMarketData::kModeLivePush);
                       },
                       {}},
        QuoteWriteCase{"PriceOfAnUnstoredCode",
                       [](CMarketData& s, std::int32_t) {
                           s.SetNominalPrice(3, CodePriceRecord{3, 0.7f});
                       },
                       {}},
        // Freed quotes are no longer there to be read: the codes are not listed.
        QuoteWriteCase{"AllFreed", [](CMarketData& s, std::int32_t) { s.Clear(); }, {}}),
    [](const ::testing::TestParamInfo<QuoteWriteCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pxr9::marketdata::testing
