/*
 * Stores the latest quote of each code and serves it to pages, lists and charts. Deliveries come
 * in through SaveOneMarket, which adjusts buy and sell, merges under m_lock and then hands live
 * pushes to the tick, minute and K-line stores. Changes are stamped for readers that poll by
 * stamp, and changed codes are queued for FlushNotify, which tells the windows later. Lists are
 * built from the rank tables OnMarketPage fills, or from the watch list, with each row's quote
 * derived from the quote table. Pointers into that table hold only under m_lock, as storing a new
 * code may move it.
 */
#include "marketdata/MarketData.h"

#include "foundation/RunLog.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/DetailData.h"
#include "marketdata/Dict.h"
#include "marketdata/FenLei.h"
#include "marketdata/KLineData.h"
#include "marketdata/ListPositionIndex.h"
#include "marketdata/MarketRowCompare.h"
#include "marketdata/QuoteBytes.h"
#include "marketdata/QuoteView.h"
#include "marketdata/TradeSide.h"
#include "marketdata/UptrendData.h"
#include "marketdata/ZiXuan.h"
#include "outside/barfetch/ZiXuanRequestBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <span>

namespace {

using namespace pxr9::marketdata;

// The bit pattern of an invalid float, shared by the whole process. Until SetInvalidMarker is
// called it is 0, the pattern of +0.0f, so a plain zero counts as invalid.
std::atomic<std::uint32_t> g_invalidMarker{0};

// Bytes of the quote copied from a delivery into the stored record.
constexpr std::size_t kDeliveredPart = 84;
// The quote time that marks an illegal (zero) delivered time.
constexpr std::int32_t kIllegalTime = -1;
// The status word of a kind-1 push that asks for the full quote.
constexpr std::uint32_t kFullQuoteStatus = 85;

CData& Hub()
{
    return *CData::GetInstance();
}

// With every byte 0xFF a float field reads as NaN and a signed 32-bit field as -1, so the time of
// an unset quote equals kIllegalTime and fails IsLegalTime.
MarketInfo UnsetQuote()
{
    MarketInfo quote;
    std::memset(&quote, 0xFF, sizeof(quote));
    return quote;
}

// The status byte sits at a different offset for each kind. Other kinds give 0, which neither
// IsSuspended nor HasHaltStatus takes for a stop.
char StatusOf(const MarketInfo& q, int kind)
{
    switch (kind) {
    case 1:
        return q.szStatus76[0];
    case 2:
        return q.szStatus88[0];
    case 3:
        return q.szStatus80[0];
    default:
        return 0;
    }
}

// A live push of a suspended code leaves the stored record untouched, and the minute and K-line
// stores get the stored last price in place of the pushed one.
bool IsSuspended(int kind, char status)
{
    return kind == 1 && (status == 'D' || status == 'M' || status == 'P' || status == 'X' || status == 'C');
}

// Kinds 2 and 3 with a status other than 0 and 1 keep the stored last price for charts.
bool HasHaltStatus(int kind, char status)
{
    return (kind == 2 || kind == 3) && status != 0 && status != 1;
}

void SendZiXuanRequest(int requestId, const std::vector<ZiXuanCodePair>& pairs)
{
    const pxr9::barfetch::ZiXuanRequestBuffer request(requestId, pairs);
    CDataInterface::GetInstance()->ReqZiXuan(*request.Get());
}

// The live push's changes to the stored record of a code that is not suspended; `takesBuySell`: the
// push's buy and sell are the code's prices (its spread applied, or no trade product prices it).
void MergeLivePush(MarketInfo& stored, const MarketInfo& q, int kind, bool takesBuySell)
{
    stored.fCurVolume = q.fCurVolume;
    stored.fAmount = q.fAmount;
    stored.nTime = q.nTime;
    stored.fVolume = q.fVolume;
    // A stored open of zero means that no price has come yet, so the first pushed price becomes
    // the open.
    if (IsZeroAt(4, stored.fOpen))
        stored.fOpen = q.fPrice;
    if (q.fPrice > stored.fHigh)
        stored.fHigh = q.fPrice;
    // The zero test is needed because no positive price is below a stored low of 0, which would
    // then stay for good.
    if (IsZeroAt(4, stored.fLow) || stored.fLow > q.fPrice)
        stored.fLow = q.fPrice;
    // For the other kinds a live push leaves the stored last price, buy, sell and change alone.
    if (kind == 4 || kind == 8) {
        stored.fPrice = q.fPrice;
        if (takesBuySell) {
            stored.fBuy = q.fBuy;
            stored.fSell = q.fSell;
        }
        const float base = ChangeBase(stored);
        // Without a usable base the change is 0, not the whole price.
        stored.fChange = IsNearZero(base) ? 0.0f : stored.fPrice - base;
    }
    // Highest/lowest buy (64, 68) and sell (72, 76) of the pushes; a near-zero lowest is unset.
    const auto follow = [&stored](std::size_t highOffset, std::size_t lowOffset, float price) {
        if (price > QuoteFloat(stored, highOffset))
            SetQuoteFloat(stored, highOffset, price);
        const float low = QuoteFloat(stored, lowOffset);
        if (IsNearZero(low) || price < low)
            SetQuoteFloat(stored, lowOffset, price);
    };
    follow(64, 68, q.fBuy);
    follow(72, 76, q.fSell);
    CopyQuoteBytes(stored, 76, q.szStatus76, 3);
}

bool IsLegalTime(std::int32_t time)
{
    return time != 0 && time != kIllegalTime;
}

// ApplySymbolSpread with the code's pricing already asked for.
bool ApplyProductSpread(float& buy, float& sell, const std::optional<TradeProductPricing>& pricing)
{
    if (!pricing)
        return false;
    // The spreads count in units of the last decimal. With 2 digits, spreadSell 3 and spreadBuy 5,
    // a sell of 10.00 becomes 9.97 and a buy of 10.00 becomes 10.02.
    const float scale = static_cast<float>(std::pow(10.0, pricing->digits));
    sell = sell - static_cast<float>(pricing->spreadSell) / scale;
    buy = buy + static_cast<float>(pricing->spreadBuy - pricing->spreadSell) / scale;
    return true;
}

} // namespace

void CMarketData::SetInvalidMarker(std::uint32_t bits)
{
    g_invalidMarker.store(bits);
}

// Compares bits and not values, because a marker that is a NaN would not equal itself under ==.
bool CMarketData::IsInvalidValue(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits == g_invalidMarker.load(std::memory_order_relaxed);
}

bool ApplySymbolSpread(float& buy, float& sell, int codeId)
{
    return ApplyProductSpread(buy, sell, GetTradeSide().GetProductPricing(codeId));
}

// Fills a row with names and quote. False has two meanings: for a code the dictionary does not
// know, the row gets nothing but an unset quote; for a known code without a stored quote, the
// names, the id and nValid = 1 are set all the same. A caller that must tell rows with prices from
// waiting ones goes by the result, as GetZiXuanMarkets does when it overwrites nValid.
bool CMarketData::GetOneMarket(int codeId, MarketItem& row, DataRequestInfo& slot, bool ask)
{
    row.quote = UnsetQuote();
    // Pages read a thousand rows at a time: the names are copied straight from the dictionary.
    int categoryKey = 0;
    const bool known = Hub().GetDict().ReadCodeInfo(codeId, [&](const CodeInfo& code) {
        CopyCodeNames(code, row);
        categoryKey = code.CategoryKey();
    });
    if (!known)
        return false;
    if (ask) {
        // The slot's earlier request is cancelled before the new one goes out under the slot's
        // current id.
        if (slot.nPrevRequestId != 0)
            CDataInterface::GetInstance()->ReqCancel(CancelRequest{categoryKey, codeId, slot.nPrevRequestId});
        SendZiXuanRequest(slot.nRequestId, {ZiXuanCodePair{codeId, categoryKey}});
    }
    row.nValid = 1;
    row.nCodeId = codeId;
    return DeriveStoredQuote(codeId, row);
}

// Needs row.nCategoryHigh set beforehand, since the view is derived by kind: GetOneMarket fills
// the row from the dictionary first, and SortedRowOrder sets the category itself. Without a stored
// quote the row's quote is left as the caller prepared it.
bool CMarketData::DeriveStoredQuote(int codeId, MarketItem& row)
{
    std::lock_guard guard(m_lock);
    const StoredQuote* const stored = m_quotes.Find(codeId);
    if (stored == nullptr) {
        WriteRunLog(5, L"GetOneMarket: id=%d, marketmap not FOUND. size=%d", codeId, static_cast<int>(m_quotes.Size()));
        return false;
    }
    DeriveQuoteView(stored->quote, row.nCategoryHigh, ProductDigitsLocked(codeId, *stored), row.quote);
    return true;
}

// Gives prices without building a row. The result is empty when the code has no stored quote or
// the dictionary no longer knows it, so a stored quote alone is not enough.
std::optional<pxr9::marketdata::QuotePrices> CMarketData::GetQuotePrices(int codeId) const
{
    std::lock_guard guard(m_lock);
    const StoredQuote* const stored = m_quotes.Find(codeId);
    const CDict& dictionary = Hub().GetDict();
    if (stored == nullptr || !stored->facts.CategoryKey(dictionary, dictionary.GetBriefsPublication(), codeId))
        return std::nullopt;
    return pxr9::marketdata::DeriveQuotePrices(stored->quote, ProductDigitsLocked(codeId, *stored));
}

// Call with m_lock held: `stored` is a reference into the quote table. Empty means that no trade
// product prices the code.
std::optional<int> CMarketData::ProductDigitsLocked(int codeId, const StoredQuote& stored)
{
    const auto& pricing = stored.facts.Pricing(codeId);
    return pricing ? std::optional<int>(pricing->digits) : std::nullopt;
}

// Stores the first quote of a code and returns false when the code already has a record.
// SaveOneMarket calls this while holding m_lock and the lock is taken again here, so m_lock has to
// stay recursive.
bool CMarketData::AddOneMarket(int codeId, const MarketInfo& delivered)
{
    std::lock_guard guard(m_lock);
    if (m_quotes.Contains(codeId))
        return false;
    MarketInfo stored = UnsetQuote();
    CopyQuoteBytes(stored, 0, &delivered, kDeliveredPart);
    // Bytes 88 to 127 of a stored record belong to the finance figures, so the four bytes at 100
    // of the delivery are kept at 128. What is not copied stays unset.
    CopyQuoteBytes(stored, 128, QuoteData(delivered) + 100, 4);
    StoreLocked(codeId, stored);
    WriteRunLog(4, L"AddOneMarket: nid=%d", codeId);
    return true;
}

// Takes a delivery in two stages. Under m_lock it finds the code, applies the spread, then adds,
// overwrites or merges the record and queues the code as changed. With its own hold released, a
// live push goes on to the tick, minute and K-line stores. `mode` chooses the path: a page
// delivery overwrites the delivered part, a live push merges into it and needs a stored record.
// False means that the code was unknown or, for a push, not stored.
bool CMarketData::SaveOneMarket(int codeId, const MarketInfo& delivered, int mode)
{
    MarketInfo q = delivered;
    if (q.nTime == 0) {
        // A zero time is replaced so that the record holds one illegal value; the trading-day
        // comparison below skips it.
        q.nTime = kIllegalTime;
        WriteRunLog(2, L"CMarketData::SaveOneMarket(), Market time is illegal!");
    }
    CData& hub = Hub();
    const int kind = q.nCategoryHigh;
    const char status = StatusOf(q, kind);
    const bool suspended = IsSuspended(kind, status);

    int categoryKey = 0;
    // One question to the trade side serves the spread here and the tick store's rounding.
    std::optional<TradeProductPricing> pricing;
    float rememberedLast = 0;
    bool forexDayChanged = false;
    bool asksFullQuote = false;
    {
        std::lock_guard guard(m_lock);
        StoredQuote* const found = m_quotes.Find(codeId);
        // The dictionary and the trade side are asked once the code is found: a stored code keeps
        // their answers until they change. A live push of a code not stored is dropped either way.
        if (found == nullptr) {
            if (mode == kModeLivePush || !hub.GetDict().GetCategoryKey(codeId, categoryKey))
                return false;
            pricing = GetTradeSide().GetProductPricing(codeId);
        } else {
            const CDict& dictionary = hub.GetDict();
            const auto key = found->facts.CategoryKey(dictionary, dictionary.GetBriefsPublication(), codeId);
            if (!key)
                return false;
            categoryKey = *key;
            pricing = found->facts.Pricing(codeId);
        }
        float buy = q.fBuy;
        float sell = q.fSell;
        // The spread goes into q before any branch, so the stored record and the tick, minute and
        // K-line stores work from the same adjusted buy and sell.
        const bool spreadApplied = ApplyProductSpread(buy, sell, pricing);
        q.fBuy = buy;
        q.fSell = sell;

        // A code priced before keeps the buy and sell with its spread while its pricing is gone.
        const bool takesBuySell = spreadApplied || found == nullptr || !found->tradePriced;
        if (found == nullptr) {
            AddOneMarket(codeId, q);
            // `found` is still null here, so the record AddOneMarket has just stored must be
            // looked up again.
            if (spreadApplied)
                m_quotes.Find(codeId)->tradePriced = true;
        } else if (mode != kModeLivePush) {
            MarketInfo& stored = found->quote;
            found->tradePriced = found->tradePriced || spreadApplied;
            // The copy below overwrites buy and sell as well, so the stored ones are put into q
            // first to survive it.
            if (!takesBuySell) {
                q.fBuy = stored.fBuy;
                q.fSell = stored.fSell;
            }
            // The copy ends at byte 84 and so leaves the finance figures from SaveFinance, at 88
            // to 127, in place.
            CopyQuoteBytes(stored, 0, &q, kDeliveredPart);
            StampWriteLocked(*found);
        } else {
            MarketInfo& stored = found->quote;
            // Price and time are read before MergeLivePush overwrites them. The old price serves
            // halted codes and the full-quote test, the old time the trading-day test.
            rememberedLast = stored.fPrice;
            const std::int32_t rememberedTime = stored.nTime;
            if (!suspended) {
                MergeLivePush(stored, q, kind, takesBuySell);
                found->tradePriced = found->tradePriced || spreadApplied;
                StampWriteLocked(*found);
                // A push without a legal time says nothing about the trading day, and one of the
                // same second stays on its day.
                if ((kind == 4 || kind == 8) && IsLegalTime(rememberedTime) && IsLegalTime(q.nTime) &&
                    rememberedTime != q.nTime) {
                    const TradingDays days = GetTradingDays(static_cast<std::uint32_t>(rememberedTime),
                                                            static_cast<std::uint32_t>(q.nTime), categoryKey);
                    // Two pushes on different trading days of the code's category mean that a new
                    // day has begun. The reset is only noted here and runs once the block has
                    // given up the lock.
                    if (days.first != days.second) {
                        WriteRunLog(1, L"Clear forex local data. oldtime=%lld,newtime=%lld,oldday=%lld,newday=%lld",
                                    static_cast<long long>(rememberedTime), static_cast<long long>(q.nTime),
                                    static_cast<long long>(days.first), static_cast<long long>(days.second));
                        forexDayChanged = true;
                    }
                }
            }
            // The last price the minute and K-line stores get: the stored one while the code is
            // suspended or halted.
            const float handedLast = suspended || HasHaltStatus(kind, status) ? rememberedLast : q.fPrice;
            // A code that goes from no price to a price, such as 0 to 12.5, has its full quote
            // asked for. A suspended or halted code hands on its remembered price, so it cannot
            // meet this first condition.
            asksFullQuote = (IsZeroAt(4, rememberedLast) && !IsZeroAt(4, handedLast)) ||
                            (kind == 1 && QuoteWord(q, 76) == kFullQuoteStatus);
        }
        // The code is marked while the lock is held anyway, unless asking for its full quote may
        // still find it gone from the dictionary (then it is marked only once it was asked for).
        if (mode != kModePageMulti && !asksFullQuote) {
            // A code stored just now is found again by its id: storing it may have moved the table.
            if (found != nullptr)
                MarkChangedLocked(codeId, *found);
            else
                MarkChangedLocked(codeId);
        }
    }
    // The reset comes before the push reaches the other stores, so it cannot remove what this push
    // adds to them.
    if (forexDayChanged)
        hub.ResetQuotes(8);

    if (mode == kModeLivePush) {
        // The tick store must get the push before q.fPrice is replaced below: ticks keep the
        // pushed price even for a suspended or halted code.
        hub.GetDetailData().AddLiveTick(codeId, q, pricing ? std::optional<int>(pricing->digits) : std::nullopt);
        if (suspended || HasHaltStatus(kind, status))
            q.fPrice = rememberedLast;
        // A halted code of kind 2 or 3 gets no minute update, while its K-line bars are still
        // updated, with the remembered price.
        if (!HasHaltStatus(kind, status))
            hub.GetUptrendData().UpdateLiveMinute(codeId, q);
        hub.GetKLineData().UpdateLiveBars(codeId, &q);
        if (asksFullQuote) {
            if (!hub.GetDict().IsCodeExist(codeId))
                return false;
            AskFullQuote(codeId, categoryKey);
            MarkChanged(codeId);
        }
    }
    return true;
}

void CMarketData::AskFullQuote(int codeId, int categoryKey)
{
    const int requestId = TakeRequestId();
    SendZiXuanRequest(requestId, {ZiXuanCodePair{codeId, categoryKey}});
    CDataInterface::GetInstance()->ReqCancel(CancelRequest{categoryKey, codeId, requestId});
}

// Handles two sorts of page. Sort column 255 carries a single quote, which is saved and marked and
// ends the work. Any other column is a part of a ranked list: the ranks are recorded first, then
// the quotes are saved one by one, each under its own hold of the lock, so a reader may meet new
// ranks with quotes not yet saved.
void CMarketData::OnMarketPage(const MarketPage& page, bool notify)
{
    const auto quoteAt = [&page](int i) {
        // The page's quotes are shorter than or as long as MarketInfo; what they do not cover
        // stays unset. Copying the bytes also avoids reading a MarketInfo at an unaligned address.
        MarketInfo quote = UnsetQuote();
        std::memcpy(&quote, page.QuoteBytes(i), kMarketPageQuoteSize);
        return quote;
    };
    const int count = page.nCount;
    if (page.nSortColumn == 255) {
        if (count >= 1) {
            const MarketInfo quote = quoteAt(0);
            if (GetTradeSide().IsLockSymbolKnown(quote.nCodeId)) {
                SaveOneMarket(quote.nCodeId, quote, kModePageSingle);
                MarkChanged(quote.nCodeId);
            }
        }
        return;
    }

    const int listKey = page.nListKey & 0xFFFFFF;
    const int codeCount = Hub().GetFenLei().GetCodeCount(listKey);
    {
        std::lock_guard guard(m_lock);
        RankTable& ranks = m_pageRanks[page.nListKey][page.nSortColumn];
        for (int i = 0; i < count; ++i) {
            // Both orders share one table that counts from the ascending end. With 100 codes, row
            // 0 of a descending page at position 20 has rank 79, and ReadRankedCodes looks up its
            // descending row 20 at 100 - 20 - 1 = 79.
            const int rank = page.nOrder == 2 ? codeCount - i - page.nPosition - 1 : i + page.nPosition;
            ranks[rank] = quoteAt(i).nCodeId;
        }
    }
    for (int i = 0; i < count; ++i) {
        const MarketInfo quote = quoteAt(i);
        // Ranks are recorded for all rows but quotes only for codes that pass this test, so a
        // ranked code may have no stored quote.
        if (GetTradeSide().HasLockSymbolEntry(quote.nCodeId))
            SaveOneMarket(quote.nCodeId, quote, kModePageMulti);
    }
    // kModePageMulti does not mark codes in SaveOneMarket. A page of one row marks its code here,
    // a longer page tells the windows about the list as a whole.
    if (count == 1) {
        const int codeId = quoteAt(0).nCodeId;
        MarkChanged(codeId);
        if (notify) {
            NotifyWnds(DN_MARKET_LIST, codeId);
            NotifyWnds(DN_ALL, -1);
        }
    } else if (notify) {
        NotifyWnds(DN_MARKET_LIST, page.nListKey);
        NotifyWnds(DN_ALL, -1);
    }
    // Sent for an empty page and without `notify` too, so whoever waits for the end of a list page
    // hears of it.
    NotifyWnds(DN_MARKET_PAGE_END, 0);
}

// The snapshot is one slot apart from the quote table: the last code saved replaces the one
// before. Quote and code id change under one hold of the lock, so GetSnapshot returns a pair that
// belongs together.
void CMarketData::SaveSnapshot(int codeId, const MarketInfo& delivered)
{
    std::lock_guard guard(m_lock);
    CopyQuoteBytes(m_snapshot, 0, &delivered, kDeliveredPart);
    m_snapshotCodeId = codeId;
    NotifyWnds(DN_SNAPSHOT, codeId);
}

void CMarketData::GetSnapshot(MarketInfo& snapshot, int& codeId) const
{
    std::lock_guard guard(m_lock);
    snapshot = m_snapshot;
    codeId = m_snapshotCodeId;
}

// The 40 bytes of the record land at 88 to 127. The write is stamped but the code is not queued,
// so GetCodesWrittenSince reports it while FlushNotify sends nothing for it.
void CMarketData::SaveFinance(int codeId, const FinanceRecord& record)
{
    std::lock_guard guard(m_lock);
    StoredQuote* const found = m_quotes.Find(codeId);
    if (found == nullptr) {
        AddFinance(codeId, record);
        return;
    }
    CopyQuoteBytes(found->quote, 88, record.aData, 32);
    CopyQuoteBytes(found->quote, 120, record.aData + 32, 8);
    StampWriteLocked(*found);
}

// Call with m_lock held. The new record has finance figures and an otherwise unset quote; a later
// page delivery finds it and fills in the first 84 bytes.
void CMarketData::AddFinance(int codeId, const FinanceRecord& record)
{
    MarketInfo stored = UnsetQuote();
    CopyQuoteBytes(stored, 88, record.aData, 32);
    CopyQuoteBytes(stored, 120, record.aData + 32, 8);
    StoreLocked(codeId, stored);
}

// Adds a record for a code that has none; m_lock must be held. A mark set while the code was not
// stored moves into the record, so the code is not queued twice. The stored generation goes up
// because the set of stored codes has changed, which makes RecordListPositions work out its lists
// again.
void CMarketData::StoreLocked(int codeId, const MarketInfo& quote)
{
    StoredQuote& stored = m_quotes.Emplace(codeId);
    stored.quote = quote;
    stored.marked = m_markedUnstored.erase(codeId) > 0;
    StampWriteLocked(stored);
    ++m_storedGeneration;
}

// A code without a record is skipped, so the price has an effect only after its quote. The change
// is worked out again from the previous close: 10.5 against 10.0 gives 0.5.
void CMarketData::SetNominalPrice(int codeId, const CodePriceRecord& price)
{
    std::lock_guard guard(m_lock);
    StoredQuote* const found = m_quotes.Find(codeId);
    if (found == nullptr)
        return;
    MarketInfo& stored = found->quote;
    stored.fPrice = price.fPrice;
    stored.fChange = price.fPrice - stored.fPreClose;
    StampWriteLocked(*found);
    MarkChangedLocked(codeId, *found);
}

void CMarketData::SetFairPrice(int codeId, const FairPriceRecord& price)
{
    std::lock_guard guard(m_lock);
    StoredQuote* const found = m_quotes.Find(codeId);
    if (found == nullptr)
        return;
    SetQuoteFloat(found->quote, 68, price.fPrice);
    SetQuoteFloat(found->quote, 80, price.fSecondValue);
    StampWriteLocked(*found);
    MarkChangedLocked(codeId, *found);
}

void CMarketData::SetJiesuanPrice(int codeId, const CodePriceRecord& price)
{
    std::lock_guard guard(m_lock);
    StoredQuote* const found = m_quotes.Find(codeId);
    if (found == nullptr)
        return;
    SetQuoteFloat(found->quote, 64, price.fPrice);
    StampWriteLocked(*found);
    MarkChangedLocked(codeId, *found);
}

void CMarketData::MarkChanged(int codeId)
{
    std::lock_guard guard(m_lock);
    MarkChangedLocked(codeId);
}

// A code waits in m_changed at most once. Its mark is kept in the stored record or, for a code
// without one, in m_markedUnstored; StoreLocked and Clear carry the mark across when a record
// comes or goes. A code put into m_changed without its mark could be announced twice in one flush.
void CMarketData::MarkChangedLocked(int codeId)
{
    if (StoredQuote* const found = m_quotes.Find(codeId))
        MarkChangedLocked(codeId, *found);
    else if (m_markedUnstored.insert(codeId).second)
        m_changed.push_back(codeId);
}

void CMarketData::MarkChangedLocked(int codeId, StoredQuote& stored)
{
    if (!stored.marked) {
        stored.marked = true;
        m_changed.push_back(codeId);
    }
}

// Stamps are handed out in rising order, one for each write. A write to a stored quote that skips
// this step stays unseen by GetCodesWrittenSince.
void CMarketData::StampWriteLocked(StoredQuote& stored)
{
    stored.writtenAt = ++m_writeStamp;
}

std::uint64_t CMarketData::GetWriteStamp() const
{
    std::lock_guard guard(m_lock);
    return m_writeStamp;
}

// Returns the current stamp with the codes, both read under one hold of the lock. A caller that
// passes this stamp next time misses no write and gets none twice: after stamp 7, a code written
// at 8 is reported and one written at 7 is not.
CMarketData::WrittenCodes CMarketData::GetCodesWrittenSince(std::uint64_t stamp) const
{
    std::lock_guard guard(m_lock);
    WrittenCodes written;
    written.stamp = m_writeStamp;
    m_quotes.ForEach([&written, stamp](int codeId, const StoredQuote& stored) {
        if (stored.writtenAt > stamp)
            written.codeIds.push_back(codeId);
    });
    return written;
}

// Looks up just the codes given, in their order, and does not walk the whole table. Codes without
// a record are left out.
CMarketData::WrittenCodes CMarketData::GetCodesWrittenSince(std::uint64_t stamp, const std::vector<int>& among) const
{
    std::lock_guard guard(m_lock);
    WrittenCodes written;
    written.stamp = m_writeStamp;
    for (const int codeId : among) {
        const StoredQuote* const stored = m_quotes.Find(codeId);
        if (stored != nullptr && stored->writtenAt > stamp)
            written.codeIds.push_back(codeId);
    }
    return written;
}

// Takes the whole queue and clears the marks under the lock, then notifies with that hold
// released. A code that changes while the windows are being told is marked again and waits for the
// next flush.
void CMarketData::FlushNotify()
{
    std::vector<int> changed;
    {
        std::lock_guard guard(m_lock);
        changed.swap(m_changed);
        for (int codeId : changed) {
            if (StoredQuote* const found = m_quotes.Find(codeId))
                found->marked = false;
            else
                m_markedUnstored.erase(codeId);
        }
    }
    if (changed.empty())
        return;
    // Beyond this size one general notice replaces two notices per code.
    if (changed.size() > kMaxPerCodeFlush) {
        NotifyWnds(DN_ALL, -1);
        return;
    }
    std::sort(changed.begin(), changed.end());
    for (int codeId : changed) {
        NotifyWnds(DN_MARKET, codeId);
        NotifyWnds(DN_TICK_UPDATE, codeId);
    }
}

void CMarketData::NotifyRequestAgain()
{
    NotifyWnds(DN_REQUEST_AGAIN, 0);
}

void CMarketData::CancelQuote(int codeId)
{
    CodeInfo code;
    if (!Hub().GetDict().GetCodeInfo(codeId, code))
        return;
    CDataInterface::GetInstance()->ReqCancel(CancelRequest{code.CategoryKey(), codeId, codeId});
}

// Builds a page of a watch-list block in the shared sort buffer. m_sortMutex stays held to the end
// because the buffer is used throughout, and m_lock is taken inside it for each row; code that
// holds m_lock must therefore not wait for m_sortMutex. The request goes out after the stored
// quotes have been read, so its answers show in a later call.
void CMarketData::GetZiXuanMarkets(const CString& blockName, int listKey, int sortColumn, int direction, int firstRow,
                                   int rowCount, MarketItemList& list, DataRequestInfo& slot, bool ask)
{
    list.Clear();
    // A key names a watch list when bits 16 to 23 or the lowest byte are 0xFF: both 0xFF0000 and
    // 255 pass. For other keys the list stays empty.
    const bool isWatchList = ((listKey >> 16) & 0xFF) == 0xFF || (listKey & 0xFF) == 0xFF;
    if (!isWatchList)
        return;
    CZiXuan& watchList = Hub().GetZiXuan();
    std::vector<int> codes;
    watchList.GetCodes(blockName, codes);
    const int blockSize = static_cast<int>(codes.size());

    std::lock_guard sortLock(m_sortMutex);
    // The buffer grows but does not shrink, so rows past blockSize may be left from a larger
    // block. The sorting below ends at begin + blockSize for that reason.
    if (static_cast<int>(m_sortBuffer.size()) < blockSize)
        m_sortBuffer.resize(blockSize);

    std::vector<ZiXuanCodePair> pairs;
    for (int h = 0; h < blockSize; ++h) {
        MarketItem& row = m_sortBuffer[h];
        // A code the dictionary does not know keeps no names or category of an earlier read.
        row = MarketItem{};
        row.nCodeId = codes[h];
        row.nPosition = h;
        // Asking is off for the single rows; one request for the whole block follows the loop.
        row.nValid = GetOneMarket(codes[h], row, slot, false) ? 1 : 0;
        if (row.nCodeId != 0)
            pairs.push_back(
                ZiXuanCodePair{codes[h], row.nCategoryHigh << 16 | row.nCategoryMiddle << 8 | row.nCategoryLow});
    }
    if (ask) {
        if (slot.nPrevRequestId != 0)
            CDataInterface::GetInstance()->ReqCancel(CancelRequest{0, 0, slot.nPrevRequestId});
        if (!pairs.empty())
            SendZiXuanRequest(slot.nRequestId, pairs);
    }
    // Rows with a stored quote come first, then the codes still waiting for theirs (shown without
    // prices until a quote arrives); each part in the order asked for.
    const auto begin = m_sortBuffer.begin();
    const auto end = begin + blockSize;
    // The partition is stable, and so are the sorts, so rows that compare equal stay in the order
    // of the block.
    const auto waiting = std::stable_partition(begin, end, [](const MarketItem& row) { return row.nValid != 0; });
    const MarketRowCompare compare(sortColumn, direction);
    std::stable_sort(begin, waiting, compare);
    std::stable_sort(waiting, end, compare);

    ListPositionIndex::Positions positions;
    int copied = 0;
    for (int h = std::max(firstRow, 0); h < blockSize && copied < rowCount && copied < MarketItemList::kMaxRows; ++h) {
        const MarketItem& row = m_sortBuffer[h];
        MarketItem& out = list.rows[copied];
        out = row;
        out.nPosition = firstRow + copied + 1;
        // A row still waiting for its quote is shown with a number, but no position is published
        // for it.
        if (row.nValid)
            positions[row.nCodeId] = out.nPosition;
        ++copied;
    }
    list.nCount = copied;
    // The positions of this page replace those published before, so codes outside the rows copied
    // have none under key 255.
    Hub().GetListPositions().ReplaceList(255, std::move(positions));
}

void CMarketData::GetFenLeiMarkets(int listKey, int sortColumn, int direction, int rowCount, MarketItemList& list,
                                   DataRequestInfo& slot, bool ask)
{
    GetFenLeiWindow(listKey, sortColumn, direction, rowCount, PageWindow{}, list, slot, ask);
}

// Shows the rows known from pages already received, then asks for fresh ones; OnMarketPage puts
// the later pages into the rank tables for a following call. The rows pass through three steps:
// the order is chosen, window.keep drops codes, and the window cuts out its part of those left.
// Without a rank table for the list and column the list stays empty.
void CMarketData::GetFenLeiWindow(int listKey, int sortColumn, int direction, int rowCount, const PageWindow& window,
                                  MarketItemList& list, DataRequestInfo& slot, bool ask)
{
    const int rows = std::clamp(rowCount, 0, MarketItemList::kMaxRows);
    // Column 21 is sorted here and not by the server, so its rows are asked for and looked up
    // under column 0.
    const int columnSent = sortColumn == 21 ? 0 : sortColumn;
    list.Clear();
    const int codeCount = Hub().GetFenLei().GetCodeCount(listKey);
    if (const auto codes = ReadRankedCodes(listKey, columnSent, direction, codeCount, rows)) {
        RecordListPositions(listKey, *codes);
        const int first = std::max(window.first, 0);
        const int count = std::clamp(window.count, 0, MarketItemList::kMaxRows);
        int kept = 0;
        int copied = 0;
        for (const std::size_t index :
             SortedRowOrder(listKey, sortColumn, direction, *codes, std::min(codeCount, rows))) {
            if (copied == count)
                break;
            const int code = (*codes)[index];
            if (window.keep && !window.keep(code))
                continue;
            // Only codes that passed the filter count towards the start of the window. With first
            // = 2 and places 0, 1, 3, 4 kept, the rows shown begin at place 3.
            if (kept++ < first)
                continue;
            MarketItem& row = list.rows[static_cast<std::size_t>(copied++)];
            // The position is the code's place in the ranking received, not in the order sorted
            // here, and so agrees with the one RecordListPositions publishes.
            row.nPosition = static_cast<int>(index) + 1;
            row.strCode.Empty();
            row.strDisplayName.Empty();
            row.nCodeId = code;
            // A rank without a code stays a blank row, but it takes up a place in the window.
            if (code != 0)
                GetOneMarket(code, row, slot, false);
        }
        list.nCount = copied;
    }
    if (ask)
        CDataInterface::GetInstance()->ReqMarket(listKey, columnSent, direction, rows, slot);
}

// Copies the ranks out under the lock so that the caller can work without it. An empty result
// means that no page of this list and column has come; a 0 inside the vector marks one rank not
// yet received.
std::optional<std::vector<int>> CMarketData::ReadRankedCodes(int listKey, int columnSent, int direction, int codeCount,
                                                             int rows) const
{
    std::lock_guard guard(m_lock);
    const auto byList = m_pageRanks.find(listKey);
    if (byList == m_pageRanks.end())
        return std::nullopt;
    const auto byColumn = byList->second.find(columnSent);
    if (byColumn == byList->second.end())
        return std::nullopt;
    const RankTable& ranks = byColumn->second;
    std::vector<int> codes(static_cast<std::size_t>(rows), 0);
    for (int i = 0; i < rows; ++i) {
        const auto code = ranks.find(direction == 2 ? codeCount - i - 1 : i);
        if (code != ranks.end())
            codes[static_cast<std::size_t>(i)] = code->second;
    }
    return codes;
}

// Returns indices into `codes` and leaves the codes where they are, so a row's rank is still known
// after sorting. Just the first `sortedCount` places are ordered, and the blank rows behind the
// last code stay at the end. `sortedCount` must not exceed the number of codes.
std::vector<std::size_t> CMarketData::SortedRowOrder(int listKey, int sortColumn, int direction,
                                                     const std::vector<int>& codes, int sortedCount)
{
    std::vector<std::size_t> order(codes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto sorted = static_cast<std::size_t>(std::max(sortedCount, 0));
    if (sortColumn == 21) {
        // The spread needs each row's quote, not its names.
        std::vector<MarketItem> keys(sorted);
        for (std::size_t index = 0; index < sorted; ++index) {
            MarketItem& key = keys[index];
            key.nCodeId = codes[index];
            int categoryKey = 0;
            if (key.nCodeId == 0)
                continue;
            // A code the dictionary does not know, or one without a stored quote, takes part in
            // the sort with an unset quote.
            key.quote = UnsetQuote();
            if (!Hub().GetDict().GetCategoryKey(key.nCodeId, categoryKey))
                continue;
            key.nCategoryHigh = static_cast<std::uint8_t>(categoryKey >> 16);
            DeriveStoredQuote(key.nCodeId, key);
        }
        const MarketRowCompare compare(21, direction);
        std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(sorted),
                         [&](std::size_t a, std::size_t b) { return compare(keys[a], keys[b]); });
    } else if (listKey == 0x80304 || listKey == 0x80305) {
        std::vector<int> ordered(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(sorted));
        // The generation is read before the order is worked out. If the dictionary's generation
        // moves meanwhile, the memo holds the old number, no longer matches, and is built again by
        // the next call.
        const std::uint64_t dictionary = Hub().GetDict().GetGeneration();
        std::lock_guard memoLock(m_memoMutex);
        CategoryOrderMemo& memo = m_categoryOrder;
        if (memo.listKey != listKey || memo.dictionary != dictionary || memo.codes != ordered) {
            // The order must be ready before the next statement, which moves `ordered` into the
            // memo.
            std::vector<std::size_t> fresh = CategoryRowOrder(listKey, ordered);
            memo = CategoryOrderMemo{listKey, dictionary, std::move(ordered), std::move(fresh)};
        }
        std::copy(memo.order.begin(), memo.order.end(), order.begin());
    }
    return order;
}

// Publishes the 1-based ranks of a list for codes that have both a stored quote and a dictionary
// entry. The memo spares this work while the codes, the set of stored codes and the dictionary are
// unchanged; a quote that merely gets new prices does not move the stored generation.
void CMarketData::RecordListPositions(int listKey, const std::vector<int>& codes)
{
    std::vector<bool> stored(codes.size());
    std::uint64_t storedGeneration = 0;
    {
        std::lock_guard guard(m_lock);
        // Read under the same hold as the Contains answers, so the number in the memo belongs to
        // exactly these answers.
        storedGeneration = m_storedGeneration;
        for (std::size_t index = 0; index < codes.size(); ++index)
            stored[index] = codes[index] != 0 && m_quotes.Contains(codes[index]);
    }
    // The dictionary is asked outside the store's lock, as GetOneMarket does.
    const CDict& dictionary = Hub().GetDict();
    const std::uint64_t dictionaryGeneration = dictionary.GetGeneration();
    {
        std::lock_guard memoLock(m_memoMutex);
        PositionsMemo& memo = m_recordedPositions[listKey];
        if (memo.dictionary == dictionaryGeneration && memo.stored == storedGeneration && memo.codes == codes)
            return;
        memo = PositionsMemo{dictionaryGeneration, storedGeneration, codes};
    }
    ListPositionIndex::Positions positions;
    for (std::size_t index = 0; index < codes.size(); ++index) {
        if (stored[index] && dictionary.IsCodeExist(codes[index]))
            positions[codes[index]] = static_cast<int>(index) + 1;
    }
    Hub().GetListPositions().ReplaceList(listKey & 0xFFFFFF, std::move(positions));
}

// Drops quotes and ranks but keeps the queue of changed codes. Their marks move to
// m_markedUnstored first, so FlushNotify still announces them once. The write stamp is not reset,
// so stamps that readers hold stay comparable with later writes.
void CMarketData::Clear()
{
    std::lock_guard guard(m_lock);
    m_quotes.ForEach([this](int codeId, const StoredQuote& stored) {
        if (stored.marked)
            m_markedUnstored.insert(codeId);
    });
    m_quotes.Clear();
    // The higher generation makes the position memos stale, so the next listing publishes
    // positions without the dropped quotes.
    ++m_storedGeneration;
    m_pageRanks.clear();
}

// Counts records that hold nothing but finance figures as well.
std::size_t CMarketData::GetStoredCount() const
{
    std::lock_guard guard(m_lock);
    return m_quotes.Size();
}
