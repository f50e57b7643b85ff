/*
 * Keeps minute charts by code and trading day, padding minutes without a trade with the previous
 * price and no volume. A delivery is built into a whole day that replaces the stored one; a live
 * quote changes or appends a minute, but only in a day already held. Readers get copies, and
 * copying first extends the stored day towards the present. One lock guards the code map, the list
 * of held codes and the scratch bars; sessions are looked up while it is not held.
 */
#include "marketdata/UptrendData.h"

#include "formula/PeriodSlots.h"
#include "foundation/DecimalCompare.h"
#include "foundation/SyncObjectGuard.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/MarketData.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/ServerClock.h"
#include "marketdata/SessionMath.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

using namespace pxr9::marketdata;

constexpr int kLastMinuteIndex = MinuteBuffer::kCapacity - 1;

// Both bounds are exclusive. A reference close this small counts as missing, a volume this small
// as none.
bool NearZero(double value)
{
    return value > -1e-8 && value < 1e-8;
}

// Empty when the hub gives no session count within 1 to 3 or an invalid hour or minute; callers
// then skip all minute-index arithmetic for the day.
std::optional<TradeTimeInfo> SessionsOf(int codeId, std::int64_t tInfo)
{
    TradeTimeInfo info;
    CData::GetInstance()->GetSessionsAt(codeId, info, tInfo);
    if (!info.HasValidSessions())
        return std::nullopt;
    return info;
}

// Reads minute k - 1, so callers must fill the day in ascending order without skipping a minute.
// Minute 0 has no predecessor and takes the reference close as both price and average.
UptrendItem PaddedMinute(const MinuteBuffer& day, int k, std::int32_t time, std::int32_t tag)
{
    UptrendItem item{};
    const bool first = k == 0;
    item.fPrice = first ? day.fReferenceClose : day.records[static_cast<std::size_t>(k - 1)].fPrice;
    item.fAveragePrice = first ? day.fReferenceClose : day.records[static_cast<std::size_t>(k - 1)].fAveragePrice;
    item.fVolume = 0;
    item.nTime = time;
    item.nTag = tag;
    return item;
}

// The minute a delivered record belongs to. A day's first point lies on the instant its first
// session begins; for a whole-day session the session arithmetic names that instant the end of the
// day (1440), which would hold every later record back: it is the day's minute 0.
int DeliveredMinuteIndex(const TradeTimeInfo& sessions, std::int32_t day, std::int64_t time)
{
    if (time == TimeOfMinuteIndexIn(sessions, day, 0, ClientSettings::UptrendOneDayBack()))
        return 0;
    return MinuteIndexIn(sessions, time);
}

void CopyCarried(const std::int32_t (&from)[3], std::int32_t (&to)[3])
{
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

} // namespace

// Removes at most one code, the one with the oldest lastAccess, which reads, deliveries and live
// quotes all renew. The caller holds m_lock. The list of held codes is rebuilt from the map so
// that the two name the same codes.
void CUptrendData::EvictOldestCode()
{
    if (m_codes.size() <= kMaxCodes)
        return;
    const auto oldest = std::min_element(m_codes.begin(), m_codes.end(), [](const auto& a, const auto& b) {
        return a.second.lastAccess < b.second.lastAccess;
    });
    m_codes.erase(oldest);
    m_heldCodes.AssignKeysOf(m_codes);
}

// Requests days from the feed if asked to, then copies what is already stored; the delivery itself
// arrives later through OnRecvUptrend. Day 0 stands for the current trading day. A negative
// dayCount walks back from the day, a positive one forward, and 0 sends no request and copies
// nothing. For an unknown code, or when no starting day is held, the output is left as it was.
void CUptrendData::GetUptrend(int codeId, std::int32_t day, int dayCount, ChartMinuteDays& output,
                              DataRequestInfo& slot, bool send, bool keepDay)
{
    CodeInfo code;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(codeId, code))
        return;
    const bool today = day == 0;
    if (today)
        day = GetTradingDay(GetQuoteServerTime(), code.CategoryKey());
    if (send) {
        CDataInterface& feed = *CDataInterface::GetInstance();
        // The slot's earlier request is cancelled before the new one goes out under nRequestId.
        if (slot.nPrevRequestId != 0)
            feed.ReqCancel(CancelRequest{code.CategoryKey(), codeId, slot.nPrevRequestId});
        if (today && !keepDay)
            day -= 86400;
        if (dayCount != 0)
            feed.ReqUptrend(
                UptrendRequest{slot.nRequestId, code.CategoryKey(), codeId, day, static_cast<std::int16_t>(dayCount)});
    }

    // Only the day keys are collected under the lock; CopyDay takes the lock itself for each day.
    std::vector<std::int32_t> daysToCopy;
    {
        SyncObjectGuard guard(m_lock);
        const auto entry = m_codes.find(codeId);
        if (entry == m_codes.end())
            return;
        entry->second.lastAccess = GetQuoteServerTime();
        const auto& days = entry->second.days;
        auto found = days.find(day);
        if (found == days.end()) {
            // Only a request for the current day may fall back, to the newest stored day; a day
            // asked for by date must be held exactly.
            if (!today || days.empty())
                return;
            found = std::prev(days.end());
        }
        const int wanted = std::min(dayCount <= 0 ? -dayCount : dayCount, ChartMinuteDays::kMaxDays);
        if (dayCount <= 0) {
            // The reverse iterator made from the position after the found day points at the found
            // day itself. With days A, B, C stored in that order, C found and dayCount -2, the
            // result is C, B.
            for (auto it = std::make_reverse_iterator(std::next(found));
                 it != days.rend() && static_cast<int>(daysToCopy.size()) < wanted; ++it)
                daysToCopy.push_back(it->first);
        } else {
            for (auto it = found; it != days.end() && static_cast<int>(daysToCopy.size()) < wanted; ++it)
                daysToCopy.push_back(it->first);
        }
    }

    output.nDays = 0;
    output.fHighest = 0;
    output.fLowest = 0;
    output.fHighestVolume = 0;
    for (std::int32_t copyDay : daysToCopy) {
        ChartMinuteBuffer& record = output.days[static_cast<std::size_t>(output.nDays)];
        // A day can be evicted or cleared since its key was collected. Its output slot is then
        // reused by the next day, because nDays has not moved.
        if (!CopyDay(codeId, copyDay, record))
            continue;
        // The first copied day seeds the range; otherwise the initial 0 would remain the lowest
        // price for good.
        if (output.nDays == 0) {
            output.fHighest = record.fHighest;
            output.fLowest = record.fLowest;
        }
        output.fHighest = std::max(output.fHighest, record.fHighest);
        output.fLowest = std::min(output.fLowest, record.fLowest);
        output.fHighestVolume = std::max(output.fHighestVolume, record.fHighestVolume);
        ++output.nDays;
    }
    // Both branches pick the latest copied day: it comes first when walking back and last when
    // walking forward.
    if (output.nDays > 0)
        output.fReferenceClose = dayCount <= 0
                                     ? output.days[0].fReferenceClose
                                     : output.days[static_cast<std::size_t>(output.nDays - 1)].fReferenceClose;
}

// Fills the stored day up to the present and then copies it, so the padding is kept and the next
// copy continues from there. The adjustments to the price range and volume at the end touch only
// the copy.
bool CUptrendData::CopyDay(int codeId, std::int32_t day, ChartMinuteBuffer& output)
{
    CodeInfo code;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(codeId, code))
        return false;
    CopyCodeNames(code, output);
    output.records.assign(MinuteBuffer::kCapacity, UptrendItem{});
    output.fHighest = output.fLowest = output.fHighestVolume = 0;
    output.nCount = 0;

    const auto sessions = SessionsOf(codeId, day);
    SyncObjectGuard guard(m_lock);
    const auto entry = m_codes.find(codeId);
    if (entry == m_codes.end())
        return false;
    const auto found = entry->second.days.find(day);
    if (found == entry->second.days.end())
        return false;
    entry->second.lastAccess = GetQuoteServerTime();
    MinuteBuffer& stored = found->second;

    output.nDay = stored.nDay;
    output.fReferenceClose = stored.fReferenceClose;
    // Without a reference close there is no price to pad from: the caller gets true with an empty
    // day and only carried values 1 and 2.
    if (NearZero(stored.fReferenceClose)) {
        output.aCarried[1] = stored.aCarried[1];
        output.aCarried[2] = stored.aCarried[2];
        return true;
    }
    // An empty day gets its opening minute at the reference close, which gives the fill below a
    // previous minute to copy.
    if (stored.nCount == 0 && sessions) {
        UptrendItem& first = stored.records[0];
        first.fPrice = first.fAveragePrice = stored.fReferenceClose;
        first.fVolume = 0;
        first.nTime = TimeOfMinuteIndexIn(*sessions, day, 0, ClientSettings::UptrendOneDayBack());
        stored.nCount = 1;
    }
    const std::int64_t now = GetQuoteServerTime();
    std::int64_t target = now + 60;
    // Fills only once the last minute is more than 60 seconds old. With the last minute at 36000,
    // a clock at 36050 gives 36120 < 36110 and nothing happens; at 36061 it gives 36120 < 36121
    // and the fill runs.
    if (sessions && stored.nCount > 0 &&
        static_cast<std::int64_t>(stored.records[static_cast<std::size_t>(stored.nCount - 1)].nTime) + 120 < target) {
        // Outside the sessions the fill stops at the last session end, so breaks and the time
        // after the close add no minutes; 0 means there is no such end and nothing is filled.
        if (IsOutOfSessions(*sessions, target))
            target = LastSessionEndIn(*sessions, target);
        if (target != 0) {
            const int lastIndex = std::min(std::max(MinuteIndexIn(*sessions, target), 0), kLastMinuteIndex);
            // The count is at least 1 here, so k - 1 is a valid index.
            for (int k = stored.nCount; k <= lastIndex; ++k) {
                UptrendItem& item = stored.records[static_cast<std::size_t>(k)];
                const UptrendItem& previous = stored.records[static_cast<std::size_t>(k - 1)];
                item.fPrice = previous.fPrice;
                item.fAveragePrice = previous.fAveragePrice;
                item.fVolume = 0;
                item.nTime = previous.nTime + 60;
                stored.nCount = k + 1;
            }
        }
    }
    std::copy(stored.records.begin(), stored.records.begin() + stored.nCount, output.records.begin());
    output.fHighest = stored.fHighest;
    output.fLowest = stored.fLowest;
    output.fHighestVolume = stored.fHighestVolume;
    output.nCount = stored.nCount;
    CopyCarried(stored.aCarried, output.aCarried);

    // Widens a flat price range by lowering the low, with limits that depend on the price level.
    // At a close of 10 with high and low both 10, the low becomes 9.9. At a close of 2 with 2.01
    // and 2.00, the spread is 0.5 percent, under the 1 percent limit, and the low becomes about
    // 1.99. Below 0.5 the limit is 3 percent and the low becomes 97 percent of the high.
    const float close = output.fReferenceClose;
    const float spread = output.fHighest - output.fLowest;
    if (close >= 5 && output.fHighest == output.fLowest)
        output.fLowest = output.fHighest * 0.99f;
    else if (close >= 0.5f && close < 5 && output.fLowest != 0 && spread / output.fLowest < 0.01f)
        output.fLowest = output.fHighest * 0.99f;
    else if (close < 0.5f && output.fLowest != 0 && spread / output.fLowest < 0.03f)
        output.fLowest = output.fHighest * 0.97f;
    if (NearZero(output.fHighestVolume))
        output.fHighestVolume = 1.0f;
    return true;
}

// Turns the delivered records, which may skip minutes, into a day with one record for each minute
// from 0 to the last one due. Records must be in ascending time order, as the merge passes over
// them once. Returns false only for an unknown code; a day without a reference close or valid
// sessions is still stored, without merged minutes.
bool CUptrendData::OnRecvUptrend(int codeId, std::int32_t day, const UptrendDelivery& delivery)
{
    CodeInfo code;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(codeId, code))
        return false;
    const auto sessions = SessionsOf(codeId, day);
    const int count = std::max(delivery.nCount, 0);
    std::vector<FeedUptrendItem> records(static_cast<std::size_t>(count));
    // The records are copied out of the delivery as bytes, so they are read from properly typed
    // storage.
    if (count > 0)
        std::memcpy(records.data(), delivery.Items(), records.size() * sizeof(FeedUptrendItem));
    const std::int32_t paddingTag =
        count == 0 ? (IsUsStandardTime(day) == 1 ? 1 : 0) : static_cast<std::int32_t>(records.front().fVolume);
    const std::int64_t now = GetQuoteServerTime();

    // Built completely before it replaces the stored day, so no reader sees half a delivery.
    MinuteBuffer built;
    built.nDay = day;
    built.fReferenceClose = delivery.fClose;
    CopyCarried(delivery.aCarried, built.aCarried);
    if (!NearZero(delivery.fClose) && sessions) {
        const std::int32_t dayEnd = TradeDayEndIn(*sessions, day);
        // A finished day is filled to its last session minute. A running day ends at its last
        // record, or at the current time if that is later and in session. An empty delivery for a
        // running day yields just minute 0.
        int last = 0;
        if (dayEnd != 0 && now > dayEnd)
            last = DayMinuteCount(*sessions) - 1;
        else if (count > 0) {
            // Read as unsigned, a 32-bit time past 2147483647 stays positive when widened.
            std::int64_t lastTime = static_cast<std::uint32_t>(records.back().nTime);
            if (now > lastTime && !IsOutOfSessions(*sessions, now))
                lastTime = now;
            last = std::max(MinuteIndexIn(*sessions, lastTime), 0);
        }
        last = std::clamp(last, 0, kLastMinuteIndex);

        // For categories 4 and 8 the average price does not widen the price range.
        const bool withAverage = code.nCategoryHigh != 4 && code.nCategoryHigh != 8;
        built.fHighest = built.fLowest = delivery.fClose;
        built.fHighestVolume = 0;
        std::size_t cursor = 0;
        for (int k = 0; k <= last; ++k) {
            const auto indexAt = [&](std::size_t at) {
                return DeliveredMinuteIndex(*sessions, day, static_cast<std::uint32_t>(records[at].nTime));
            };
            // Skips records of minutes already written, so the first record of a minute wins. With
            // records in minutes 0, 0 and 2, minute 0 takes the first, minute 1 skips the second
            // and is padded, and minute 2 takes the third.
            while (cursor < records.size() && indexAt(cursor) < k)
                ++cursor;
            UptrendItem& item = built.records[static_cast<std::size_t>(k)];
            if (cursor < records.size() && indexAt(cursor) == k) {
                const FeedUptrendItem& record = records[cursor++];
                item = UptrendItem{record.nTime, record.fPrice, record.fAveragePrice, record.fVolume,
                                   static_cast<std::int32_t>(record.fVolume)};
            } else {
                item = PaddedMinute(
                    built, k, TimeOfMinuteIndexIn(*sessions, day, k, ClientSettings::UptrendOneDayBack()), paddingTag);
            }
            built.fHighest = std::max(built.fHighest, item.fPrice);
            built.fLowest = std::min(built.fLowest, item.fPrice);
            if (withAverage) {
                built.fHighest = std::max(built.fHighest, item.fAveragePrice);
                built.fLowest = std::min(built.fLowest, item.fAveragePrice);
            }
            built.fHighestVolume = std::max(built.fHighestVolume, item.fVolume);
        }
        built.nCount = last + 1;
    }
    {
        SyncObjectGuard guard(m_lock);
        auto entry = m_codes.find(codeId);
        if (entry == m_codes.end()) {
            EvictOldestCode();
            entry = m_codes.emplace(codeId, UptrendCodeEntry{}).first;
            m_heldCodes.Add(codeId);
        }
        entry->second.lastAccess = static_cast<std::uint32_t>(now);
        // Replaces the whole day, including minutes that live quotes had added; the windows are
        // notified once it is in place.
        entry->second.days[day] = std::move(built);
        NotifyWnds(DN_UPTREND, codeId);
    }
    CData::GetInstance()->GetMarketData().NotifyWnds(DN_ALL, -1);
    return true;
}

// Works in two locked steps with the session lookup between them. The first step leaves early if
// the code or day is not held; the second finds both again, because the map may have changed in
// the meantime.
void CUptrendData::UpdateHeldLiveMinute(int codeId, MarketInfo& quote)
{
    const int categoryKey = quote.nCategoryHigh << 16 | quote.nCategoryMiddle << 8 | quote.nCategoryLow;
    const std::int64_t time = static_cast<std::uint32_t>(quote.nTime);
    std::int32_t day = 0;
    {
        SyncObjectGuard guard(m_lock);
        const auto known = m_codes.find(codeId);
        if (known == m_codes.end())
            return;
        day = quote.nTime == 0 ? 0 : GetTradingDay(time, categoryKey);
        // A quote never creates a day; that takes a delivery. It still renews the code's access
        // time.
        if (!known->second.days.contains(day)) {
            known->second.lastAccess = GetQuoteServerTime();
            return;
        }
    }
    const auto sessions = SessionsOf(codeId, time);
    {
        SyncObjectGuard guard(m_lock);
        const auto entry = m_codes.find(codeId);
        if (entry == m_codes.end())
            return;
        entry->second.lastAccess = GetQuoteServerTime();
        const auto found = entry->second.days.find(day);
        if (found == entry->second.days.end() || !sessions || IsOutOfSessions(*sessions, time))
            return;
        // If the next full minute is already out of session, the quote counts one minute earlier,
        // so it opens no minute past the close. This changes the caller's quote.
        if (IsOutOfSessions(*sessions, (time / 60 + 1) * 60))
            quote.nTime -= 60;
        MinuteBuffer& stored = found->second;
        // Minute 0 is the opening point, so quotes of the first session minute go into minute 1.
        // Minutes carry the time they end: a quote at 36030 is stamped (600 + 1) * 60 = 36060.
        const int i = MinuteIndexIn(*sessions, static_cast<std::uint32_t>(quote.nTime)) + 1;
        // The day's array holds kCapacity minutes; a later minute is not kept.
        if (i < 0 || stored.nCount < 0 || i > kLastMinuteIndex)
            return;
        const std::int32_t season = s_nDataSeason.load(std::memory_order_relaxed);
        // Pads the minutes skipped since the last stored one, so that minute i directly follows
        // its predecessor.
        if (stored.nCount < i) {
            for (int k = stored.nCount; k < i; ++k)
                stored.records[static_cast<std::size_t>(k)] = PaddedMinute(
                    stored, k, TimeOfMinuteIndexIn(*sessions, day, k, ClientSettings::UptrendOneDayBack()), season);
            stored.nCount = i;
        }

        UptrendItem& minute = stored.records[static_cast<std::size_t>(i)];
        // A minute that already exists, perhaps as padding from CopyDay, takes the new price and
        // adds the volume; a new one starts from this quote alone.
        if (i < stored.nCount) {
            minute.fPrice = quote.fPrice;
            minute.fVolume += quote.fCurVolume;
        } else {
            minute.nTime = static_cast<std::int32_t>((static_cast<std::uint32_t>(quote.nTime) / 60 + 1) * 60);
            minute.fPrice = quote.fPrice;
            minute.fVolume = quote.fCurVolume;
        }
        minute.fAveragePrice = quote.fPrice;
        const int kind = quote.nCategoryHigh;
        // Categories 1 to 3 use amount divided by volume as the average. With zero volume they
        // keep the previous minute's average instead of dividing; the other categories use the
        // price.
        if (kind == 1 || kind == 2 || kind == 3) {
            if (CompareDecimal(4, quote.fVolume, 0.0) != 0)
                minute.fAveragePrice = quote.fAmount / quote.fVolume;
            else if (i > 0)
                minute.fAveragePrice = stored.records[static_cast<std::size_t>(i - 1)].fAveragePrice;
        }
        stored.fHighest = std::max({stored.fHighest, minute.fPrice, minute.fAveragePrice});
        stored.fLowest = std::min({stored.fLowest, minute.fPrice, minute.fAveragePrice});
        stored.fHighestVolume = std::max(stored.fHighestVolume, minute.fVolume);
        minute.nTag = season;
        stored.nCount = i + 1;
    }
    // Sent after the lock is released.
    NotifyWndsCoalesced(DN_UPTREND_UPDATE, codeId);
}

// The feed interface is told before the lock is taken; then the code's days go and the list of
// held codes is rebuilt to match.
void CUptrendData::ClearUptrend(int codeId)
{
    CDataInterface::GetInstance()->ClearData(ClearDataRequest{1, 0, codeId});
    SyncObjectGuard guard(m_lock);
    m_codes.erase(codeId);
    m_heldCodes.AssignKeysOf(m_codes);
}

// Joins the days into one run of bars and hands it to the K-line formula engine. The scratch bars
// are shared, so the lock is held until the engine returns. Returns false when there are no
// minutes.
bool CUptrendData::CalcFormula(const CString& name, const ChartMinuteDays& days, int /*unused*/,
                               IndicatorOutput& output)
{
    if (days.nDays < 0)
        return false;
    const int dayCount = std::min(days.nDays, ChartMinuteDays::kMaxDays);
    int total = 0;
    for (int d = 0; d < dayCount; ++d)
        total += std::max(days.days[static_cast<std::size_t>(d)].nCount, 0);
    SyncObjectGuard guard(m_lock);
    // The buffer only grows. Bars left from a longer earlier run are harmless, as the engine gets
    // total - 1 as its end index.
    if (static_cast<int>(m_scratchBars.size()) < total + 1)
        m_scratchBars.assign(static_cast<std::size_t>(total) + 1, KLineBar{});
    int position = 0;
    // Runs from the last day to the first: days copied newest first, as GetUptrend does for a
    // negative dayCount, thus become bars in ascending time.
    for (int d = dayCount - 1; d >= 0; --d) {
        const ChartMinuteBuffer& day = days.days[static_cast<std::size_t>(d)];
        const int minutes = std::min<int>(std::max(day.nCount, 0), static_cast<int>(day.records.size()));
        for (int k = 0; k < minutes; ++k) {
            const UptrendItem& item = day.records[static_cast<std::size_t>(k)];
            KLineBar& bar = m_scratchBars[static_cast<std::size_t>(position++)];
            bar.time = item.nTime;
            // A minute has a single price, so all four bar prices are equal.
            bar.open = bar.high = bar.low = bar.close = item.fPrice;
            bar.volume = item.fVolume;
        }
    }
    if (total == 0)
        return false;
    // The engine runs over bars 0 .. its end index, the last minute included.
    return CData::GetInstance()->GetKLineData().CalcFormula(
        name, m_scratchBars.data(), pxr9::formula::kTimeChartPeriodKey, 0, total - 1, 0, output);
}

// Drops the stored days of all codes; unlike ClearUptrend it sends nothing to the feed interface.
void CUptrendData::Clear()
{
    SyncObjectGuard guard(m_lock);
    m_codes.clear();
    m_heldCodes.Assign({});
}

// Looks for exactly this day, without GetUptrend's fallback to the newest, and does not renew the
// access time.
bool CUptrendData::HasDay(int codeId, std::int32_t day) const
{
    SyncObjectGuard guard(m_lock);
    const auto entry = m_codes.find(codeId);
    return entry != m_codes.end() && entry->second.days.contains(day);
}
