/*
 * Keeps each code's ticks in index order, mixing those the feed delivered with live ones made from
 * quotes. A read copies a window of them into the caller's buffer and asks the feed for what the
 * delivered ticks do not cover. The answer is merged by OnRecvTicks, which recomputes the entry's
 * index marks and notifies the windows. Between deliveries AddLiveTick numbers new ticks on from
 * the highest index, and a later delivery can replace them. The code map, the refill state and the
 * scratch bars are shared, so they are used under the recursive store lock.
 */
#include "marketdata/DetailData.h"

#include "formula/PeriodSlots.h"
#include "foundation/RunLog.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/MarketData.h"
#include "marketdata/ServerClock.h"
#include "marketdata/TradeSide.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A delivered tick this far below the last delivered tick taken marks a gap a read asks to fill.
constexpr int kGapIndices = 5;
constexpr std::int32_t kIllegalTime = -1;

// Empty when the trade side has no pricing for the code; prices are then stored unrounded.
std::optional<int> ProductDigits(int codeId)
{
    const auto pricing = pxr9::marketdata::GetTradeSide().GetProductPricing(codeId);
    return pricing ? std::optional<int>(pricing->digits) : std::nullopt;
}

bool IsBound(float value)
{
    return std::fabs(value) >= 1e-8f;
}

} // namespace

// Each end is tested on its own and is inclusive: bounds 0 and 5 accept a volume of 5 and refuse
// 5.5, while 0 and 0 accept everything.
bool CDetailData::VolumeBounds::Accepts(float volume) const
{
    if (IsBound(lowest) && volume < lowest)
        return false;
    if (IsBound(highest) && volume > highest)
        return false;
    return true;
}

// Returns false when the code is unknown or the asked index is not stored; with `send` the latter
// case has already asked the feed. True does not mean a full window: the caller has to look at
// nReturned.
bool CDetailData::GetOneDetail(int codeId, int index, int count, TickBuffer& buffer, DataRequestInfo& slot, bool send,
                               float lowestVolume, float highestVolume)
{
    if (send)
        WriteRunLog(4, L"CDetailData::GetOneDetail(), index:%d, num:%d,", index, count);
    // Nothing follows the newest tick, so -1 is valid only for a backward read.
    if (index == -1 && count >= 0) {
        WriteRunLog(2, L"CDetailData::GetOneDetail(), Param is wrong!");
        return false;
    }
    CodeInfo code;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(codeId, code))
        return false;
    CopyCodeNames(code, buffer);
    const int categoryKey = code.CategoryKey();
    const VolumeBounds bounds{lowestVolume, highestVolume};

    std::lock_guard guard(m_lock);
    // Marked before the ticks are looked at, so that a read which finds none still lets later live
    // quotes append.
    TickCodeEntry* const found = m_codes.Find(codeId);
    if (found != nullptr)
        found->watched = true;
    const bool stored = found != nullptr && !found->ticks.Empty();
    const std::uint32_t resolved =
        stored && index == -1 ? found->ticks.Back().index : static_cast<std::uint32_t>(index);
    const std::ptrdiff_t anchor = stored ? found->ticks.Find(resolved) : -1;
    // The request carries the caller's own index, so -1 stays -1, and no stored range to build on.
    if (anchor < 0) {
        if (send)
            RequestTicks(categoryKey, codeId, index, count, slot, 0, 0);
        return false;
    }
    TickCodeEntry& entry = *found;
    const TickSeries& ticks = entry.ticks;
    // Protects a code in use from EvictOldestCode, which removes the entry with the lowest stamp.
    entry.lastAccess = GetQuoteServerTime();

    // A forward window starts at slot 50, so a store of 30 ticks needs at most 80 slots however
    // many are asked for: count 200 gives min(300, 80) = 80. A larger buffer is left as it is.
    const std::size_t wantedCapacity =
        std::min<std::size_t>(static_cast<std::size_t>(std::abs(count)) + 100, ticks.Size() + kLeadTicks);
    if (buffer.ticks.size() < wantedCapacity)
        buffer.ticks.resize(wantedCapacity, TickItem{});

    if (count <= 0) {
        const int wanted = -count;
        const BackwardCopy copy = CopyBackward(ticks, anchor, wanted, bounds, send, buffer);
        if (send) {
            // A read of the newest ticks asks every time, even with a full window, and names the
            // newest unbroken block of delivered ticks. A read at a fixed index asks only when
            // delivered ticks fall short.
            if (index == -1)
                RequestTicks(categoryKey, codeId, -1, count, slot, entry.nLastDeliveredIndex, entry.nFirstBlockIndex);
            else if (copy.deliveredTaken < wanted)
                RequestTicks(categoryKey, codeId, copy.oldestDelivered, -MissingBefore(copy, wanted), slot, 0, 0);
        } else {
            RequestBoundRefill(categoryKey, codeId, ticks, wanted - copy.deliveredTaken, lowestVolume, highestVolume);
        }
        // With 300 slots, 200 wanted and 250 taken, the ticks fill slots 50 to 299: the window
        // starts at slot 100, and slots 50 to 99 are lead ticks. When fewer than wanted were
        // taken, the window starts at the first filled slot.
        buffer.nStart = copy.wantedSlot >= 0 ? copy.wantedSlot : copy.firstFilled;
        buffer.nFirstFilled = copy.firstFilled;
        buffer.nReturned = std::min(copy.taken, wanted);
        buffer.nCopied = copy.taken;
    } else {
        const ForwardCopy copy = CopyForward(ticks, anchor, count, bounds, buffer);
        // Live ticks after the newest delivered one do not count, so a window that ends in them
        // still asks the feed.
        if (send && copy.deliveredTaken < count)
            RequestTicks(categoryKey, codeId, copy.newestDelivered - 1, count - copy.deliveredTaken, slot, 0, 0);
        // The window's start is fixed; with only 20 lead ticks the first filled slot is 30.
        buffer.nStart = kLeadTicks;
        buffer.nReturned = copy.forward;
        buffer.nCopied = copy.forward + copy.backward;
        buffer.nFirstFilled = kLeadTicks - copy.backward;
    }
    buffer.nHighestIndex = entry.nHighestIndex;
    return true;
}

// With 100 wanted, 60 covered and the oldest delivered tick at 541, the result is 41, and the read
// asks for 41 ticks ending at 541. When no delivered tick was taken there is no overlap to add.
int CDetailData::MissingBefore(const BackwardCopy& copy, int wanted)
{
    // The feed's answer ends with the tick it is asked from, which the store holds already: one
    // more is asked for, so that the older ticks it sends fill the window.
    const int missing = wanted - copy.deliveredTaken;
    return copy.oldestDelivered >= 0 ? missing + 1 : missing;
}

// The index comes from the series entry because AddLiveTick does not set one in the record it
// hands over. The slot must lie inside the buffer; the copy loops check that.
void CDetailData::Take(TickBuffer& buffer, int slotIndex, const TickSeries::Entry& tick)
{
    TickItem& out = buffer.ticks[static_cast<std::size_t>(slotIndex)];
    out = tick.item;
    out.nIndex = static_cast<std::int32_t>(tick.index);
}

// Walks from the anchor to older ticks while filling slots from the end of the buffer down, so the
// result is in ascending order without a second pass.
CDetailData::BackwardCopy CDetailData::CopyBackward(const TickSeries& ticks, std::ptrdiff_t anchor, int wanted,
                                                    const VolumeBounds& bounds, bool stopAtGap, TickBuffer& buffer)
{
    BackwardCopy copy;
    int slotIndex = static_cast<int>(buffer.ticks.size()) - 1;
    std::int64_t lastDeliveredTaken = -1;
    for (std::ptrdiff_t position = anchor; position >= 0; --position) {
        if (copy.taken >= wanted + kLeadTicks || slotIndex < 0)
            break;
        const TickSeries::Entry& tick = ticks.At(static_cast<std::size_t>(position));
        // After a delivered tick 1000, index 995 still continues and 994 ends the copy, leaving
        // the older part to be requested. The mark moves only with ticks taken, so a run skipped
        // by the volume bounds can end it as well. Signed 64-bit values keep the subtraction from
        // wrapping near index 0.
        if (stopAtGap && lastDeliveredTaken >= 0 &&
            static_cast<std::int64_t>(tick.index) < lastDeliveredTaken - kGapIndices)
            break;
        // A skipped tick uses no slot, so the filled slots have no holes.
        if (!bounds.Accepts(tick.item.fVolume))
            continue;
        Take(buffer, slotIndex, tick);
        ++copy.taken;
        if (copy.taken == wanted)
            copy.wantedSlot = slotIndex;
        // The count covers the live ticks newer than this one too, but not live ticks older than
        // the last delivered one.
        if (!tick.IsLive()) {
            copy.oldestDelivered = static_cast<std::int32_t>(tick.index);
            copy.deliveredTaken = copy.taken;
            lastDeliveredTaken = tick.index;
        }
        --slotIndex;
    }
    // The loop leaves slotIndex one below the last slot written; with nothing taken this gives the
    // buffer size.
    copy.firstFilled = slotIndex + 1;
    return copy;
}

// Fills the window upwards from slot 50, then the lead slots downwards from 49. GetOneDetail's
// sizing gives at least 51 slots whenever a tick is stored, so the lead slots exist.
CDetailData::ForwardCopy CDetailData::CopyForward(const TickSeries& ticks, std::ptrdiff_t anchor, int count,
                                                  const VolumeBounds& bounds, TickBuffer& buffer)
{
    ForwardCopy copy;
    const int capacity = static_cast<int>(buffer.ticks.size());
    for (std::size_t position = static_cast<std::size_t>(anchor);
         position < ticks.Size() && copy.forward < count && kLeadTicks + copy.forward < capacity; ++position) {
        const TickSeries::Entry& tick = ticks.At(position);
        if (!bounds.Accepts(tick.item.fVolume))
            continue;
        Take(buffer, kLeadTicks + copy.forward, tick);
        ++copy.forward;
        if (!tick.IsLive()) {
            copy.newestDelivered = static_cast<std::int32_t>(tick.index);
            copy.deliveredTaken = copy.forward;
        }
    }
    for (std::ptrdiff_t position = anchor; position >= 0 && copy.backward < kLeadTicks; --position) {
        const TickSeries::Entry& tick = ticks.At(static_cast<std::size_t>(position));
        if (!bounds.Accepts(tick.item.fVolume))
            continue;
        Take(buffer, kLeadTicks - 1 - copy.backward, tick);
        ++copy.backward;
    }
    return copy;
}

// Asks for ticks older than the oldest stored one, for example 30 ending at index 5000. The
// remembered index stops the same request from being repeated until the store's oldest tick
// changes, and index 0 has nothing before it. The series must not be empty. The remembered index
// and the sent flag are shared by all codes.
void CDetailData::RequestBoundRefill(int categoryKey, int codeId, const TickSeries& ticks, int missing,
                                     float lowestVolume, float highestVolume)
{
    const bool boundActive = (!pxr9::marketdata::IsZeroAt(4, lowestVolume) && lowestVolume > 0 && !m_refillSent) ||
                             (!pxr9::marketdata::IsZeroAt(4, highestVolume) && highestVolume > 0);
    const auto lowest = static_cast<std::int32_t>(ticks.Front().index);
    if (!boundActive || lowest == m_rememberedFirstIndex || lowest == 0)
        return;
    // Set even when nothing is missing; it holds back only the lower-bound case until the next
    // delivery clears it.
    m_refillSent = true;
    if (missing <= 0)
        return;
    m_rememberedFirstIndex = lowest;
    DataRequestInfo refill;
    refill.nRequestId = TakeRequestId();
    RequestTicks(categoryKey, codeId, lowest, -missing, refill, 0, 0);
}

// The slot must already carry the new request id. An earlier request of the same slot is cancelled
// first, so that the slot follows one request at a time.
void CDetailData::RequestTicks(int categoryKey, int codeId, int index, int count, DataRequestInfo& slot, int lastIndex,
                               int firstBlockIndex)
{
    CDataInterface& feed = *CDataInterface::GetInstance();
    if (slot.nPrevRequestId != 0)
        feed.ReqCancel(CancelRequest{categoryKey, codeId, slot.nPrevRequestId});
    feed.ReqTick(
        TickRequest{slot.nRequestId, categoryKey & 0xFFFFFF, codeId, index, count, lastIndex, firstBlockIndex});
}

// Compares the last record that has a time with the newest stored tick. Stored index 900 at time
// 5000 against a record 950 at time 4000 is outdated: the index went up while the time went back.
// A live newest tick proves nothing, since its index was assigned here.
bool CDetailData::IsOutdated(int codeId, const TickDelivery& delivery) const
{
    if (delivery.nCount <= 0)
        return false;
    std::lock_guard guard(m_lock);
    const TickCodeEntry* const found = m_codes.Find(codeId);
    if (found == nullptr || found->ticks.Empty())
        return false;
    const TickItem* ticks = delivery.Ticks();
    for (int i = delivery.nCount - 1; i >= 0; --i) {
        TickItem record{};
        // Copied bytewise, so the record in the delivery need not be aligned.
        std::memcpy(&record, ticks + i, sizeof(record));
        if (record.nTime == 0)
            continue;
        const TickCodeEntry& entry = *found;
        const TickSeries::Entry& newest = entry.ticks.Back();
        return entry.nHighestIndex < record.nIndex && !newest.IsLive() && newest.item.nTime > record.nTime;
    }
    return false;
}

// Removes at most one code. OnRecvTicks calls it before adding a code: with 101 stored, one goes
// and the new one makes 101 again.
void CDetailData::EvictOldestCode()
{
    if (m_codes.Size() <= kMaxCodes)
        return;
    // Of codes last used in the same second the lowest id goes.
    std::optional<std::pair<std::uint32_t, int>> oldest;
    m_codes.ForEach([&oldest](int codeId, const TickCodeEntry& entry) {
        const std::pair candidate(entry.lastAccess, codeId);
        if (!oldest || candidate < *oldest)
            oldest = candidate;
    });
    m_codes.Erase(oldest->second);
}

// For delivered ticks 5, 6, 9, 10, 11 and a live 12, the highest index becomes 12, the last
// delivered 11 and the first of the block 9. With live ticks only, the two delivered marks keep
// their values.
void CDetailData::UpdateDeliveredIndices(TickCodeEntry& entry)
{
    const TickSeries& ticks = entry.ticks;
    if (ticks.Empty())
        return;
    entry.nHighestIndex = static_cast<std::int32_t>(ticks.Back().index);
    std::ptrdiff_t position = static_cast<std::ptrdiff_t>(ticks.Size()) - 1;
    while (position >= 0 && ticks.At(static_cast<std::size_t>(position)).IsLive())
        --position;
    if (position < 0)
        return;
    std::uint32_t first = ticks.At(static_cast<std::size_t>(position)).index;
    entry.nLastDeliveredIndex = static_cast<std::int32_t>(first);
    for (--position; position >= 0; --position) {
        const TickSeries::Entry& tick = ticks.At(static_cast<std::size_t>(position));
        if (tick.IsLive() || tick.index + 1 != first)
            break;
        first = tick.index;
    }
    entry.nFirstBlockIndex = static_cast<std::int32_t>(first);
}

// The highest index has to move back with the ticks: after delivered 500 and dropped live ticks
// 501 to 503, the next live tick must be 501 again, or the numbering would have a gap.
void CDetailData::DropLiveTail(TickCodeEntry& entry)
{
    entry.ticks.DropLiveAfter(static_cast<std::uint32_t>(entry.nLastDeliveredIndex));
    entry.nHighestIndex = entry.ticks.Empty() ? 0 : static_cast<std::int32_t>(entry.ticks.Back().index);
}

// Records are filtered and rounded before the lock is taken, which keeps the locked part short. An
// empty delivery still creates the entry and marks it watched, so live quotes can append from then
// on.
bool CDetailData::OnRecvTicks(int codeId, const TickDelivery& delivery)
{
    const std::optional<int> digits = ProductDigits(codeId);
    const int count = std::max(delivery.nCount, 0);
    std::map<std::uint32_t, TickSeries::Entry> received; // by index; a later record of an index wins
    std::int32_t lastRecordIndex = 0;
    for (int i = 0; i < count; ++i) {
        TickItem record{};
        std::memcpy(&record, delivery.Ticks() + i, sizeof(record));
        // Noted before the filter, so it is the index of the final record even if that record is
        // skipped.
        lastRecordIndex = record.nIndex;
        if (record.nTime == 0 || record.nIndex < 0)
            continue;
        if (digits)
            record.fPrice = static_cast<float>(RoundHalfUp(*digits, record.fPrice));
        received[static_cast<std::uint32_t>(record.nIndex)] =
            TickSeries::Entry{static_cast<std::uint32_t>(record.nIndex), record};
    }
    // The map yields ascending indices, so the series receives its ticks in order.
    std::vector<TickSeries::Entry> ordered;
    ordered.reserve(received.size());
    for (const auto& [index, tick] : received)
        ordered.push_back(tick);
    {
        std::lock_guard guard(m_lock);
        m_refillSent = false;
        if (!m_codes.Contains(codeId))
            EvictOldestCode();
        TickCodeEntry& entry = m_codes.Emplace(codeId);
        entry.lastAccess = GetQuoteServerTime();
        entry.watched = true;
        // Live ticks stored before the feed delivered any were numbered on from 0: the delivered
        // ticks take their place, as they include the trades the live ticks stood for.
        if (!ordered.empty() && entry.ticks.LiveCount() == entry.ticks.Size())
            entry.ticks.DropLiveAfter(0);
        entry.ticks.PutDelivered(ordered);
        if (count > 0) {
            UpdateDeliveredIndices(entry);
            // The delivery ends at the newest delivered tick, so the live ticks beyond it are
            // dropped. A delivery of an older range, ending at 300 while the store reaches 500,
            // leaves them alone.
            if (lastRecordIndex == entry.nLastDeliveredIndex)
                DropLiveTail(entry);
        }
        NotifyWnds(DN_TICK, codeId);
    }
    CData::GetInstance()->GetMarketData().NotifyWnds(DN_ALL, -1);
    return true;
}

void CDetailData::AddLiveTick(int codeId, const MarketInfo& quote)
{
    AddLiveTick(codeId, quote, ProductDigits(codeId));
}

void CDetailData::AddLiveTick(int codeId, const MarketInfo& quote, const std::optional<int>& digits)
{
    {
        std::lock_guard guard(m_lock);
        TickCodeEntry* const found = m_codes.Find(codeId);
        // The first quote of an unknown code only creates an empty, unwatched entry; its access
        // stamp stays 0 until the next quote or read.
        if (found == nullptr) {
            m_codes.Emplace(codeId);
            return;
        }
        TickCodeEntry& entry = *found;
        entry.lastAccess = GetQuoteServerTimeCoarse();
        if (quote.nTime == 0 || quote.nTime == kIllegalTime)
            return;
        if (!entry.watched)
            return;
        TickItem tick{};
        tick.nTime = quote.nTime;
        // Rounded as in OnRecvTicks, so live and delivered prices agree.
        tick.fPrice = digits ? static_cast<float>(RoundHalfUp(*digits, quote.fPrice)) : quote.fPrice;
        tick.fVolume = quote.fCurVolume;
        tick.nAttribute = static_cast<std::uint8_t>(quote.szStatus76[0]);
        // An entry that never held ticks starts at 1, which lets DropLiveAfter(0) clear such ticks
        // later.
        const auto index = static_cast<std::uint32_t>(entry.nHighestIndex + 1);
        entry.ticks.AppendLive(index, tick);
        entry.nHighestIndex = static_cast<std::int32_t>(index);
        // Trimming starts at 12,501 live ticks and goes down to 10,000, so its cost falls on about
        // one quote in 2,500.
        if (entry.ticks.LiveCount() > kMaxLiveTicks + kLiveTrimSlack)
            entry.ticks.TrimLive(kMaxLiveTicks);
    }
    // Sent after the lock is released, and only when a tick was appended.
    NotifyWndsCoalesced(DN_TICK_UPDATE, codeId);
}

// The watched flag goes with the entry, so live quotes append again only after a new read or
// delivery has set it.
void CDetailData::ClearCode(int codeId)
{
    std::lock_guard guard(m_lock);
    m_codes.Erase(codeId);
}

// Codes the dictionary does not know are kept.
void CDetailData::ClearMarketKind(int marketKind)
{
    CDict& dict = CData::GetInstance()->GetDict();
    std::lock_guard guard(m_lock);
    m_codes.EraseIf([&dict, marketKind](int codeId, const TickCodeEntry&) {
        CodeInfo code;
        return dict.GetCodeInfo(codeId, code) && code.nCategoryHigh == marketKind;
    });
}

// Turns each tick into a bar at the same slot as in the buffer, so the caller's indices apply to
// the bars unchanged. The lock is held through the calculation because the scratch bars are
// shared.
bool CDetailData::CalcFormula(const CString& name, const TickBuffer& buffer, int firstIndex, int endIndex,
                              IndicatorOutput& output)
{
    std::lock_guard guard(m_lock);
    // Rounds up to blocks of 1024 with at least one spare bar: 300 gives 1024, and 1024 gives
    // 2048.
    const std::size_t needed = static_cast<std::size_t>((buffer.nCopied + buffer.nFirstFilled + 1024) / 1024 * 1024);
    if (m_scratchBars.size() < needed)
        m_scratchBars.assign(needed, KLineBar{});
    const int last = std::min<int>(buffer.nFirstFilled + buffer.nCopied, static_cast<int>(buffer.ticks.size()));
    for (int i = std::max(buffer.nFirstFilled, 0); i < last; ++i) {
        const TickItem& tick = buffer.ticks[static_cast<std::size_t>(i)];
        KLineBar& bar = m_scratchBars[static_cast<std::size_t>(i)];
        bar.time = tick.nTime;
        // A tick has one price, which serves as all four bar prices.
        bar.open = bar.high = bar.low = bar.close = tick.fPrice;
        bar.volume = tick.fVolume;
    }
    // Refuses an end index beyond the scratch bars before the formula can read there.
    if (endIndex >= static_cast<int>(m_scratchBars.size()))
        return false;
    return CData::GetInstance()->GetKLineData().CalcFormula(name, m_scratchBars.data(),
                                                            pxr9::formula::kTimeChartPeriodKey, firstIndex, endIndex,
                                                            buffer.nFirstFilled, output);
}

void CDetailData::Clear()
{
    std::lock_guard guard(m_lock);
    m_codes.Clear();
}

std::size_t CDetailData::GetStoredTickCount(int codeId) const
{
    std::lock_guard guard(m_lock);
    const TickCodeEntry* const found = m_codes.Find(codeId);
    return found == nullptr ? 0 : found->ticks.Size();
}

// True also for an entry without ticks, for which GetStoredTickCount returns 0.
bool CDetailData::HasCode(int codeId) const
{
    std::lock_guard guard(m_lock);
    return m_codes.Contains(codeId);
}
