/*
 * Keeps the bars of the codes that charts ask for, hands out windows of them and runs formulas
 * over bars. When the store falls short, a read sends a request through RequestKLine; the answer
 * arrives in OnRecvKLine, which merges it into a base series and notifies the windows, and they
 * read again. Longer periods are built from the base series at read time. m_lock guards m_codes
 * and m_marks, and methods called under it take it again, so it has to be re-entrant. m_heldCodes
 * must change together with m_codes, because it decides which live quotes get through.
 */
#include "marketdata/KLineData.h"

#include "formula/FormularCompute.h"
#include "formula/IndicatorObject.h"
#include "foundation/RunLog.h"
#include "foundation/SyncObjectGuard.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/Dict.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/KLineSynthesizer.h"
#include "marketdata/LiveBars.h"
#include "marketdata/MarketData.h"
#include "marketdata/ServerClock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

// Counts the CalcFormula calls that were given bars, including those that then fail.
std::atomic<int> CKLineData::s_computations{0};

namespace {

using pxr9::marketdata::KLineSynthesizer;
using pxr9::marketdata::LiveBars;

constexpr std::uint32_t kEightHours = 28'800;
// A floor in base bars, applied after the period conversion, so a small window still fetches a
// longer stretch.
constexpr int kMinRequestBars = 500;

std::uint32_t TimeOf(const KLineBar& bar)
{
    return static_cast<std::uint32_t>(bar.time);
}

// The key a read looks its series up under: derived types with the caller's N, base types with 0.
std::uint32_t ReadKey(int type, int n)
{
    // Deliveries file base series under n = 0, so an n passed along with a base type must not
    // reach the key.
    return IsDerivedKLineType(type) ? SeriesKey(type, n) : SeriesKey(type, 0);
}

// The bar a loading read starts from when the asked time has no bar: the first bar found at growing
// steps after it (a holiday or a gap in the history), up to nine steps; -1 when none is.
std::ptrdiff_t FindNearbyBar(const KLineSeries& series, std::uint32_t position, std::int64_t period)
{
    std::ptrdiff_t anchor = -1;
    // 64 bits wide, so a probe past the 32-bit limit is caught below instead of wrapping round to
    // an early time.
    std::int64_t probe = position;
    for (int k = 1; k <= 9 && anchor < 0; ++k) {
        // The steps are 1, 2, 3, 8, 10, 18, 21, 32 and 36 periods, which puts the probes 1, 3, 6,
        // 14, 24, 42, 63, 95 and 131 periods after the position. For day bars and a missing
        // Saturday, Sunday is tried first, then Tuesday.
        probe += std::max(1, k / 2) * k * period;
        if (probe > std::numeric_limits<std::uint32_t>::max())
            break;
        anchor = series.Find(static_cast<std::uint32_t>(probe));
    }
    return anchor;
}

// Grows the buffer to every stored bar plus the lead bars the indicators need. A new array starts
// as all 0xFF bytes: slots no read fills stay recognisably empty (NaN prices) instead of zero bars.
void ReserveBars(KLineBuffer& buffer, int stored)
{
    constexpr int kLead = CKLineData::kIndicatorLeadBars;
    // A reused array still holds bars of earlier reads outside the slots the next copy writes;
    // nFirstFilled and nCopied tell which slots belong to the current read.
    if (buffer.nCapacity >= stored + kLead)
        return;
    // 300 stored bars give a capacity of 1300 and 1301 slots. The extra slot keeps bars[nStart] in
    // bounds when a read of 0 bars sets nStart to nCapacity.
    buffer.bars.assign(static_cast<std::size_t>(stored) + kLead + 1, KLineBar{});
    std::memset(buffer.bars.data(), 0xFF, buffer.bars.size() * sizeof(KLineBar));
    buffer.nCapacity = stored + kLead;
}

// Copies `wanted` bars ending at the anchor (and up to the lead bars before them) to the end of the
// buffer. Returns the time to ask the feed for more from when the store holds fewer than wanted.
std::optional<std::uint32_t> CopyBackward(const KLineSeries& series, int anchor, int wanted, KLineBuffer& buffer)
{
    // With 300 stored bars, the newest as anchor and 100 wanted, limit is 300: the copy fills
    // slots 1000 to 1299, nStart is 1200 and the 200 bars before it serve as lead. With 500
    // wanted, all 300 are returned from slot 1000 and the oldest bar's time becomes the follow-up
    // start.
    const int limit = std::min<int>({anchor + 1, wanted + CKLineData::kIndicatorLeadBars, buffer.nCapacity});
    const int firstSlot = buffer.nCapacity - limit;
    std::memcpy(&buffer.bars[firstSlot], &series.At(static_cast<std::size_t>(anchor) + 1 - limit),
                static_cast<std::size_t>(limit) * sizeof(KLineBar));
    buffer.nCopied = limit;
    buffer.nFirstFilled = firstSlot;
    buffer.nReturned = std::min(limit, wanted);
    if (limit >= wanted) {
        buffer.nStart = buffer.nCapacity - wanted;
        return std::nullopt;
    }
    buffer.nStart = firstSlot;
    return TimeOf(buffer.bars[firstSlot]);
}

// Copies `count` bars from the anchor on after the lead slots, and the lead bars before the anchor
// in front of them. Returns the time to ask the feed for more from when the store ends early.
std::optional<std::uint32_t> CopyForward(const KLineSeries& series, int anchor, int count, KLineBuffer& buffer)
{
    constexpr int kLead = CKLineData::kIndicatorLeadBars;
    // With 300 stored bars, anchor 250 and count 100, forward is 50: slots 1000 to 1049 are
    // returned and more bars are asked for.
    const int forward = std::min<int>(count, static_cast<int>(series.Size()) - anchor);
    std::memcpy(&buffer.bars[kLead], &series.At(static_cast<std::size_t>(anchor)),
                static_cast<std::size_t>(forward) * sizeof(KLineBar));
    const int backward = std::min<int>(anchor + 1, kLead);
    std::memcpy(&buffer.bars[kLead - backward], &series.At(static_cast<std::size_t>(anchor) + 1 - backward),
                static_cast<std::size_t>(backward) * sizeof(KLineBar));
    buffer.nStart = kLead;
    buffer.nReturned = forward;
    buffer.nCopied = forward + backward;
    buffer.nFirstFilled = kLead - backward;
    if (forward >= count)
        return std::nullopt;
    // The last copied bar is the newest stored one and may come from live quotes, later than the
    // last delivery. Starting at the earlier edge time also covers the bars between the two.
    return std::min(TimeOf(buffer.bars[kLead - 1 + forward]), series.m_nEdgeTime);
}

// The price and volume range of the returned bars, whether they reach the newest bar, and the
// first bar's time.
void MeasureReturnedBars(const KLineSeries& series, KLineBuffer& buffer)
{
    const KLineBar* newest = series.Newest();
    // Tested by time against the series, so it holds for forward and backward reads alike; with no
    // bars returned it is 0.
    buffer.bHasNewest =
        newest && buffer.nReturned > 0 && buffer.bars[buffer.nStart + buffer.nReturned - 1].time == newest->time;
    // These starting values remain when no bar is returned. fHighestVolume is not reset here;
    // GetOneKLine clears it before the copy.
    buffer.fHighest = 0;
    buffer.fLowest = 1'000'000;
    buffer.fHighestAmount = 0;
    for (int i = buffer.nStart; i < buffer.nStart + buffer.nReturned; ++i) {
        const KLineBar& bar = buffer.bars[i];
        // The close counts too, so a bar whose close lies outside its own high and low still fits
        // the range.
        buffer.fHighest = std::max({buffer.fHighest, bar.high, bar.close});
        buffer.fLowest = std::min({buffer.fLowest, bar.low, bar.close});
        buffer.fHighestVolume = std::max(buffer.fHighestVolume, bar.volume);
        buffer.fHighestAmount = std::max(buffer.fHighestAmount, bar.amount);
    }
    buffer.nFirstTime = buffer.bars[buffer.nStart].time;
}

} // namespace

void CKLineData::AddWnd(HWND hWnd)
{
    CDataBase::AddWnd(hWnd);
    // The list has its own mutex, so PostLoading can use it without waiting for the store lock.
    std::lock_guard lock(m_loadingWndsMutex);
    m_loadingWnds.push_back(hWnd);
}

bool CKLineData::Init()
{
    // Without a library the flag stays false, so an Init after a host has been installed still
    // loads the set.
    if (m_library && !m_formulasLoaded) {
        m_library->LoadFormulars(true);
        m_formulasLoaded = true;
    }
    return true;
}

void CKLineData::Clear()
{
    // The set has to be saved before ClearWorking below empties the lists the library works on.
    if (m_library)
        m_library->LoadFormulars(false);
    m_formulasLoaded = false;
    {
        SyncObjectGuard guard(m_lock);
        m_codes.clear();
        // Emptied under the same lock as m_codes, so live quotes of the dropped codes stop at
        // UpdateLiveBars.
        m_heldCodes.Assign({});
    }
    m_formulas.ClearWorking();
}

bool CKLineData::IsFormulaLibraryPending()
{
    return m_library && !(m_formulasLoaded && m_library->IsReadForCurrentUser());
}

bool CKLineData::KeepsIndicatorChoice(const CString& name)
{
    // The pending test comes first: until the library is read, a failed lookup says nothing about
    // whether the name is valid. An empty name is refused even then.
    return !name.IsEmpty() && (IsFormulaLibraryPending() || m_formulas.GetFormula(name) != nullptr);
}

void CKLineData::SetFormulaLibraryHost(pxr9::formula::FormulaLibraryHost* host)
{
    // m_formulasLoaded is left alone, so a library installed while it is true is not loaded by
    // Init until Clear resets the flag.
    m_library = host ? std::make_unique<pxr9::formula::FormulaLibrary>(m_formulas, *host) : nullptr;
}

void CKLineData::PostLoading(int codeId, std::uint32_t position, int count)
{
    std::vector<HWND> windows;
    {
        // Handles are never reused, so a window that is gone is dropped for good.
        std::lock_guard lock(m_loadingWndsMutex);
        std::erase_if(m_loadingWnds, [](HWND hWnd) { return !IsWindow(hWnd); });
        // Posting from a copy keeps the mutex free while the messages go out.
        windows = m_loadingWnds;
    }
    for (HWND hWnd : windows) {
        // Each window gets its own record, because the receiver takes ownership of the one posted
        // to it.
        auto info = std::make_unique<KLineLoadingInfo>();
        info->nCodeId = codeId;
        info->nPosition = position;
        info->nDirection = count > 0 ? 1 : -1;
        pxr9::core::PostPayload(hWnd, WM_DATA_NOTIFY, DN_KLINE_LOADING, std::move(info));
    }
}

// The caller must hold m_lock for as long as it uses the pointer, since an eviction or ClearKLine
// destroys the series. Looking a series up does not refresh lastAccess.
const KLineSeries* CKLineData::FindSeries(int codeId, std::uint32_t key) const
{
    const auto code = m_codes.find(codeId);
    if (code == m_codes.end())
        return nullptr;
    const auto series = code->second.series.find(key);
    return series == code->second.series.end() ? nullptr : &series->second;
}

// Finds the series, turns the position into an anchor index, copies the window round it into the
// buffer and measures it. A false result can still have sent a request; the window is then filled
// by a later read, after DN_KLINE.
bool CKLineData::GetOneKLine(int codeId, int type, std::uint32_t position, int count, KLineBuffer& buffer,
                             DataRequestInfo& slot, bool send, int n, int noRefresh, bool loading)
{
    if (send) {
        WriteRunLog(4, L"CKLineData::GetOneKLine(), ID:%d, kind:%d, pos:%d, num:%d", codeId, type,
                    static_cast<int>(position), count);
        if (!loading)
            PostLoading(codeId, position, count);
    }
    // Must run before n is used, because it may replace it: KLINE_3MIN becomes KLINE_NMINUTES with
    // n = 3, and the keys, periods and requests below depend on that pair.
    type = MapKLineType(type, n);
    // Bars are looked up by their exact time, so a loading position inside a period is moved back
    // to the period's start. Position 0 stays 0 and keeps its meaning.
    if (loading)
        position = AlignPeriodStart(type, position, n);

    CodeInfo code;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(codeId, code))
        return false;
    CopyCodeNames(code, buffer);
    const int categoryKey = code.CategoryKey();
    // Every request of this read passes here, so a read without `send` never reaches the feed. It
    // uses the mapped type and n.
    const auto request = [&](std::uint32_t start, std::uint32_t edge) {
        if (send)
            RequestKLine(categoryKey, codeId, type, start, count, slot, n, edge);
    };

    SyncObjectGuard guard(m_lock);
    // Only these fields are reset up front. After a false result nReturned, nCopied and the price
    // range may still describe an earlier read, so callers must check the result first.
    buffer.nStart = 0;
    buffer.nFirstFilled = 0;
    buffer.fHighestVolume = 0;

    const auto entry = m_codes.find(codeId);
    if (entry == m_codes.end()) {
        // A code a chart asks for is kept from the ask on, so the live quotes until its bars
        // arrive build the newest bar the delivery then completes.
        if (send)
            KeepCode(codeId);
        request(position, 0);
        return false;
    }
    // Has to precede the lookup, as it creates or extends the derived series. Without a base
    // series it creates nothing, and the lookup below then leads to a request.
    if (IsDerivedKLineType(type))
        SynthesizeSeries(codeId, type, n);
    entry->second.lastAccess = GetQuoteServerTime();

    const auto found = entry->second.series.find(ReadKey(type, n));
    if (found == entry->second.series.end()) {
        request(position, 0);
        return false;
    }
    const KLineSeries& series = found->second;

    // Position 0 reads back from the newest bar (and asks the feed for anything newer); any other
    // position reads from the bar at that time.
    bool newestRequested = false;
    std::ptrdiff_t anchor = -1;
    if (position == 0) {
        // noRefresh = 1 drops this request for newer bars. Otherwise it is sent before the checks
        // below, so an empty series asks the feed as well.
        if (send && noRefresh != 1) {
            request(0, series.m_nEdgeTime);
            newestRequested = true;
        }
        // No bars follow the newest one, so a forward read from position 0 has nothing to return.
        if (count > 0 || series.Empty())
            return false;
        anchor = static_cast<std::ptrdiff_t>(series.Size()) - 1;
    } else {
        anchor = series.Find(position);
        if (anchor < 0) {
            request(position, 0);
            // An ordinary read waits for the delivery of the exact time; a loading read goes on
            // and shows the nearest bars the probes find.
            if (!loading)
                return false;
            anchor = FindNearbyBar(series, position, GetPeriodSeconds(type, n));
            if (anchor < 0)
                return false;
        }
    }

    ReserveBars(buffer, static_cast<int>(series.Size()));
    // The sign of count picks the direction, and 0 counts as backward: it returns no bars but
    // still copies lead bars.
    const std::optional<std::uint32_t> followUpStart =
        count <= 0 ? CopyBackward(series, static_cast<int>(anchor), -count, buffer)
                   : CopyForward(series, static_cast<int>(anchor), count, buffer);
    MeasureReturnedBars(series, buffer);

    // A read at position 0 that already asked for newer bars sends no second request on the same
    // slot. With noRefresh = 1 a store that holds too few bars still asks here.
    if (followUpStart && send && !newestRequested)
        request(*followUpStart, 0);
    return true;
}

// Converts a count of chart bars into a request for base bars and sends it, after cancelling the
// slot's previous request if it has one.
void CKLineData::RequestKLine(int categoryKey, int codeId, int type, std::uint32_t startTime, int count,
                              DataRequestInfo& slot, int n, std::uint32_t edgeTime)
{
    CDataInterface& feed = *CDataInterface::GetInstance();
    if (slot.nPrevRequestId != 0)
        feed.ReqCancel(CancelRequest{categoryKey, codeId, slot.nPrevRequestId});
    // Asks for more than the window: 30 extra bars backward, or a start 100 periods earlier and
    // 100 extra bars forward. The 64-bit type keeps the later multiplication from overflowing an
    // int.
    long long adjusted = count;
    if (adjusted <= 0)
        adjusted -= 30;
    else {
        startTime -= static_cast<std::uint32_t>(100 * GetPeriodSeconds(type, n));
        adjusted += 100;
    }
    // For KLINE_30MIN and count -200, adjusted is -230 and 230 * 6 gives 1380 five-minute bars,
    // sent as -1380. For KLINE_DAY and count 50, 150 bars are raised to the minimum of 500.
    const long long bars = std::max<long long>(GetBaseBarsPerBar(type, n) * std::llabs(adjusted), kMinRequestBars);

    KLineRequest request{};
    request.nRequestId = slot.nRequestId;
    request.nCategoryKey = categoryKey & 0xFFFFFF;
    request.nCodeId = codeId;
    // Start 0 stands for the newest end and becomes a time 500 seconds ahead of the server clock,
    // so the range runs past the present.
    request.nStartTime =
        startTime == 0 ? static_cast<std::int32_t>(GetQuoteServerTime() + 500) : static_cast<std::int32_t>(startTime);
    // A count beyond the 16-bit field asks for as many bars as it holds, never for the opposite side.
    request.nCount = pxr9::barfetch::ClampKLineCount(adjusted <= 0 ? -bars : bars);
    // The feed is asked for the base type only; SynthesizeSeries builds the longer period when the
    // chart reads again.
    request.nKLineType = GetBaseKLineType(type);
    request.nEdgeTime = static_cast<std::int32_t>(edgeTime);
    feed.ReqKLine(request);
}

void CKLineData::EvictOldestCode()
{
    // Runs before the new code is inserted: with 100 codes nothing goes and the store grows to
    // 101; with 101 one goes and the new code makes it 101 again.
    if (m_codes.size() <= kMaxCodes)
        return;
    const auto oldest = std::min_element(m_codes.begin(), m_codes.end(), [](const auto& a, const auto& b) {
        return a.second.lastAccess < b.second.lastAccess;
    });
    // Takes all series of the code with it, so references into them end here. Marked bar times are
    // kept apart in m_marks and stay.
    m_codes.erase(oldest);
    m_heldCodes.AssignKeysOf(m_codes);
}

std::map<int, CKLineData::KLineCodeEntry>::iterator CKLineData::KeepCode(int codeId)
{
    auto entry = m_codes.find(codeId);
    if (entry == m_codes.end()) {
        // Evicting before the insertion means the new code cannot be the one dropped, and the
        // returned iterator stays valid.
        EvictOldestCode();
        entry = m_codes.emplace(codeId, KLineCodeEntry{.lastAccess = GetQuoteServerTime()}).first;
        m_heldCodes.Add(codeId);
    }
    return entry;
}

// Merges a delivery into the base series: known times are updated in place, new ones are collected
// and inserted together. A code the store no longer keeps is taken in again. An empty delivery
// still creates the series and notifies the windows.
void CKLineData::OnRecvKLine(int codeId, int type, const KLineDelivery& delivery)
{
    const int count = std::max(delivery.nCount, 0);
    const FeedKLineBar* feedBars = delivery.Bars();
    // Direction 1 means the records run from newest to oldest, so the newest is at index 0;
    // otherwise it is the last.
    const int newestEnd = delivery.nDirection == 1 ? 0 : count - 1;
    {
        SyncObjectGuard guard(m_lock);
        const auto entry = KeepCode(codeId);
        const std::uint32_t now = GetQuoteServerTime();
        // With this setting the code ranks 28,800 seconds older in the eviction order until a read
        // or live quote refreshes it.
        entry->second.lastAccess = pxr9::marketdata::ClientSettings::KLineEightHours() ? now - kEightHours : now;
        KLineSeries& series = entry->second.series[SeriesKey(type, 0)];
        ResetSynthesis(codeId);

        // Keeps the new bars sorted by time and one per time; a time repeated within the delivery
        // ends with its last record. Inserting after the loop also leaves the series' indexes
        // unchanged while it runs.
        std::map<std::uint32_t, KLineBar> added; // bars of times the series did not hold
        for (int i = 0; i < count; ++i) {
            FeedKLineBar feed{};
            // Copied into a local record so that the read does not depend on the alignment of the
            // delivered bytes.
            std::memcpy(&feed, feedBars + i, sizeof(feed));
            const auto time = static_cast<std::uint32_t>(feed.nTime);
            const std::ptrdiff_t index = series.Find(time);
            KLineBar* bar = index >= 0 ? &series.At(static_cast<std::size_t>(index)) : nullptr;
            if (!bar) {
                const auto [it, inserted] = added.try_emplace(time, KLineBar{});
                bar = &it->second;
            }
            // The newest bar may have moved on with live quotes since the feed took its record, so
            // it keeps its close and the wider range. A live high of 10.5 and low of 10.1 merged
            // with 10.4 and 9.9 give 10.5 and 9.9.
            if (index >= 0 && bar->liveMark == 1 && i == newestEnd) {
                bar->open = feed.fOpen;
                bar->high = std::max(bar->high, feed.fHigh);
                bar->low = std::min(bar->low, feed.fLow);
                bar->volume = feed.fVolume;
            } else {
                bar->time = feed.nTime;
                bar->open = feed.fOpen;
                bar->high = feed.fHigh;
                bar->low = feed.fLow;
                bar->close = feed.fClose;
                bar->volume = feed.fVolume;
            }
            bar->amount = feed.fAmount;
            // With the mark cleared, the next delivery overwrites the bar in full unless it has
            // been marked again.
            bar->liveMark = 0;
            bar->tag = static_cast<std::int32_t>(feed.fVolume);
        }
        std::vector<KLineBar> newBars;
        newBars.reserve(added.size());
        for (auto& [time, bar] : added)
            newBars.push_back(bar);
        series.InsertNew(std::move(newBars));
        // The edge is the time of this delivery's newest bar, and the next read at position 0
        // passes it to the feed. An empty delivery leaves it as it was.
        if (count != 0) {
            std::int32_t edge = 0;
            std::memcpy(&edge, &feedBars[newestEnd].nTime, sizeof(edge));
            series.m_nEdgeTime = static_cast<std::uint32_t>(edge);
        }
        NotifyWnds(DN_KLINE, codeId);
    }
    CData::GetInstance()->GetMarketData().NotifyWnds(DN_ALL, -1);
}

// Both times must match stored bars exactly and be in order, otherwise the result is -1. Equal
// times give 0, neighbouring bars 1. A derived series is used as last built, not synthesized here.
int CKLineData::GetBarCountBetween(int codeId, int type, std::uint32_t time1, std::uint32_t time2, int n) const
{
    type = MapKLineType(type, n);
    SyncObjectGuard guard(m_lock);
    const KLineSeries* series = FindSeries(codeId, SeriesKey(type, n));
    if (!series)
        return -1;
    const std::ptrdiff_t first = series->Find(time1);
    const std::ptrdiff_t second = series->Find(time2);
    if (first < 0 || second < 0 || second < first)
        return -1;
    return static_cast<int>(second - first);
}

std::uint32_t CKLineData::GetBarTimeByOffset(int codeId, int type, std::uint32_t time, int offset, int n) const
{
    type = MapKLineType(type, n);
    SyncObjectGuard guard(m_lock);
    const KLineSeries* series = FindSeries(codeId, SeriesKey(type, n));
    if (!series)
        return time;
    const std::ptrdiff_t index = series->Find(time);
    if (index < 0)
        return time;
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(series->Size()) - 1;
    // The target stops at either end of the series: with 300 bars and index 295, offset 10 gives
    // the bar at 299 and offset -400 the one at 0.
    const std::ptrdiff_t target =
        offset > 0 ? std::min<std::ptrdiff_t>(index + offset, last) : std::max<std::ptrdiff_t>(index + offset, 0);
    return TimeOf(series->At(static_cast<std::size_t>(target)));
}

bool CKLineData::GetMarkedBarTimes(int codeId, std::vector<std::uint32_t>& times) const
{
    SyncObjectGuard guard(m_lock);
    const auto found = m_marks.find(codeId);
    if (found == m_marks.end() || found->second.empty())
        return false;
    // The times come from a set, so they are ascending and unique. On false the caller's vector is
    // left unchanged.
    times.assign(found->second.begin(), found->second.end());
    return true;
}

void CKLineData::AddMarkedBarTime(int codeId, std::uint32_t time)
{
    SyncObjectGuard guard(m_lock);
    // Marking a time twice has no further effect. The code need not be in the store, and Clear
    // leaves the marks in place.
    m_marks[codeId].insert(time);
}

void CKLineData::ClearKLine(int codeId, int type, int n)
{
    type = MapKLineType(type, n);
    const int baseType = GetBaseKLineType(type);
    {
        SyncObjectGuard guard(m_lock);
        const auto entry = m_codes.find(codeId);
        if (entry != m_codes.end()) {
            // The base series goes as well, since the next read would otherwise rebuild the same
            // bars from it: clearing KLINE_WEEK also drops KLINE_DAY. The code itself stays kept.
            entry->second.series.erase(SeriesKey(baseType, 0));
            if (IsDerivedKLineType(type))
                entry->second.series.erase(SeriesKey(type, n));
        }
    }
    CDataInterface::GetInstance()->ClearData(ClearDataRequest{0, baseType, codeId});
}

void CKLineData::UpdateHeldLiveBars(int codeId, const MarketInfo& quote)
{
    // A first check that spares the session lookups below. They run without the store lock, so the
    // code may be evicted meanwhile and is looked up again once the lock is held.
    if (!HasCode(codeId))
        return;
    CData& hub = *CData::GetInstance();
    pxr9::marketdata::LiveSessionContext context;
    const std::int64_t t = static_cast<std::uint32_t>(quote.nTime);
    hub.GetSessionsAt(codeId, context.sessions, t);
    int closeMinute = 0;
    context.hasSessionRecord =
        hub.GetSessionTime(codeId, context.openHour, context.openMinute, &context.closeHour, &closeMinute);

    bool moved = true;
    {
        SyncObjectGuard guard(m_lock);
        // Bars are built only for the codes a chart asked for and the store keeps: a busy feed
        // brings quotes of every listed code, most of which no chart shows.
        const auto kept = m_codes.find(codeId);
        if (kept == m_codes.end())
            return;
        KLineCodeEntry& entry = kept->second;
        const std::uint32_t now = GetQuoteServerTime();
        for (int type : kLiveTypes) {
            entry.lastAccess = now;
            // Creates the series if needed, so live bars can build up before the first delivery.
            // The entry's lastAccess is refreshed too, which protects a quoted code from eviction.
            KLineSeries& series = entry.series[SeriesKey(type, 0)];
            if (type == KLINE_1MIN)
                LiveBars::UpdateMinute(series, quote, context);
            else if (type == KLINE_5MIN)
                LiveBars::UpdateFiveMinutes(series, quote, context);
            else if (type == KLINE_DAY)
                moved = LiveBars::UpdateDay(series, quote, context);
            else
                LiveBars::UpdateHour(series, quote);
            // Only UpdateDay can clear `moved`. The types after the day in kLiveTypes are then
            // skipped and no window is notified, so the order of that array matters.
            if (!moved)
                break;
        }
    }
    if (moved)
        NotifyWndsCoalesced(DN_KLINE_UPDATE, codeId);
}

void CKLineData::SynthesizeSeries(int codeId, int type, int n)
{
    SyncObjectGuard guard(m_lock);
    const auto entry = m_codes.find(codeId);
    if (entry == m_codes.end() || !IsDerivedKLineType(type))
        return;
    const auto base = entry->second.series.find(SeriesKey(GetBaseKLineType(type), 0));
    if (base == entry->second.series.end())
        return;
    // Inserting the derived series into the same map is fine here: std::map keeps the `base`
    // iterator valid.
    KLineSynthesizer::Synthesize(base->second, entry->second.series[SeriesKey(type, n)], type, n);
}

// Clears the recorded synthesis range of each series of the code but leaves its bars. OnRecvKLine
// calls it because a delivery can change base bars that were already used.
void CKLineData::ResetSynthesis(int codeId)
{
    SyncObjectGuard guard(m_lock);
    const auto entry = m_codes.find(codeId);
    if (entry == m_codes.end())
        return;
    for (auto& [key, series] : entry->second.series) {
        series.m_nSynthesisLow = 0;
        series.m_nSynthesisHigh = 0;
    }
}

bool CKLineData::CopySeries(int codeId, int type, int n, KLineSeries& series) const
{
    SyncObjectGuard guard(m_lock);
    // Type and n are used as passed, without MapKLineType, so KLINE_3MIN has to be given as
    // KLINE_NMINUTES with n = 3.
    const KLineSeries* found = FindSeries(codeId, SeriesKey(type, n));
    if (!found)
        return false;
    series = *found;
    return true;
}

std::size_t CKLineData::GetCodeCount() const
{
    SyncObjectGuard guard(m_lock);
    return m_codes.size();
}

bool CKLineData::HasCode(int codeId) const
{
    SyncObjectGuard guard(m_lock);
    return m_codes.contains(codeId);
}

// Works on the caller's bars and takes no store lock. Null bars leave the output untouched; later
// failures leave it with lineCount 0, so no lines of an earlier run remain.
bool CKLineData::CalcFormula(const CString& name, const KLineBar* bars, int klineType, int firstIndex, int endIndex,
                             int extra, IndicatorOutput& output)
{
    if (!bars)
        return false;
    ++s_computations;
    output.lineCount = 0;
    CFormularContent* formula = m_formulas.GetFormula(name);
    if (!formula)
        return false;

    FormularComputeRequest request;
    request.endIndex = endIndex;
    // The engine starts from `extra`; firstIndex matters only when the finished lines are copied
    // to the output.
    request.startIndex = extra;
    request.bars = bars;
    request.formula = formula;
    request.name = name;
    request.periodKey = klineType;
    std::unique_ptr<CFormularCompute> evaluator;
    if (CreateFormularCompute(evaluator, request) != 0)
        return false;
    pxr9::formula::FillIndicatorOutput(*evaluator, firstIndex, endIndex, output);
    return true;
}
