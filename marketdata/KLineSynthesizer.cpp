#include "marketdata/KLineSynthesizer.h"

#include "marketdata/CivilTime.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/ServerClock.h"

#include <algorithm>
#include <vector>

namespace pxr9::marketdata {
namespace {

std::uint32_t TimeOf(const KLineBar& bar)
{
    return static_cast<std::uint32_t>(bar.time);
}

CivilDate DateOf(const KLineBar& bar)
{
    return UtcDateOf(static_cast<std::int64_t>(TimeOf(bar)) + s_nTimeDiff.load(std::memory_order_relaxed));
}

bool NeedsNewestRebuilt(int type)
{
    return type == KLINE_WEEK || type == KLINE_MONTH || type == KLINE_YEAR || type == KLINE_NDAYS;
}

// Where the range a refresh keeps ends: at the newest built bar stamped at or before two periods
// before the high mark. A derived bar carries the time of its group's last base bar (the end of its
// period for the intraday kinds) and the next group's base bars all come later, so the base bars
// after it start a group of their own and the refresh rebuilds whole periods. A cut at a time
// inside a period would rebuild that period from its last days alone and store it over the whole
// one. 0 when no built bar lies that far back.
std::uint32_t BuiltRangeEnd(const KLineSeries& derived, int type, int n)
{
    const std::int64_t limit =
        static_cast<std::int64_t>(AlignPeriodStart(type, derived.m_nSynthesisHigh, n)) - 2 * GetPeriodSeconds(type, n);
    if (limit <= 0)
        return 0;
    const std::size_t after = derived.UpperBound(static_cast<std::uint32_t>(limit));
    return after == 0 ? 0 : TimeOf(derived.At(after - 1));
}

} // namespace

void KLineSynthesizer::AccumulateBar(bool first, const KLineBar& baseBar, KLineBar& building)
{
    if (first) {
        building = baseBar;
        building.liveMark = 1;
        return;
    }
    building.high = std::max(building.high, baseBar.high);
    building.low = std::min(building.low, baseBar.low);
    building.close = baseBar.close;
    building.volume += baseBar.volume;
    building.amount += baseBar.amount;
    building.time = baseBar.time;
}

void KLineSynthesizer::CloseBar(KLineBar& building, KLineSeries& derived, int type, int n)
{
    building.time = static_cast<std::int32_t>(AlignPeriodEnd(type, TimeOf(building), n));
    derived.Put(building);
}

bool KLineSynthesizer::IsGroupComplete(int type, int n, const KLineBar& current, const KLineBar* next,
                                       std::uint32_t groupStart)
{
    if (!next)
        return true;
    const std::int64_t sinceStart = static_cast<std::int64_t>(TimeOf(*next)) - groupStart;
    switch (type) {
    case KLINE_15MIN:
    case KLINE_30MIN: {
        const int span = type == KLINE_15MIN ? 15 : 30;
        // Bars are stamped with the end of their UTC period: the minute of the UTC hour closes it, so
        // a time zone of a half or three quarters of an hour moves no bar's end.
        return TimeOf(current) / 60 % span == 0 || sinceStart / 60 > span;
    }
    case KLINE_WEEK:
        return DateOf(*next).weekday < DateOf(current).weekday;
    case KLINE_MONTH: {
        const CivilDate a = DateOf(current);
        const CivilDate b = DateOf(*next);
        return a.month != b.month || a.year != b.year;
    }
    case KLINE_YEAR:
        return DateOf(current).year != DateOf(*next).year;
    case KLINE_NDAYS:
        return sinceStart / 86400 > n;
    case KLINE_NMINUTES:
        return n <= 0 || (TimeOf(current) / 60) % n == 0 || sinceStart / 60 > n;
    case KLINE_NHOURS:
        return n <= 0 || (TimeOf(current) / 3600) % n == 0 || sinceStart / 3600 > n;
    default:
        return true;
    }
}

void KLineSynthesizer::Synthesize(const KLineSeries& base, KLineSeries& derived, int type, int n)
{
    if (NeedsNewestRebuilt(type) && !derived.Empty())
        derived.EraseNewest();
    derived.m_nEdgeTime = base.m_nEdgeTime;

    const bool marked = derived.m_nSynthesisLow != 0 && derived.m_nSynthesisHigh != 0;
    const std::uint32_t builtEnd = marked ? BuiltRangeEnd(derived, type, n) : 0;
    const int alignN = (type == KLINE_15MIN || type == KLINE_30MIN) ? 0 : n;

    std::vector<std::uint32_t> feedGroupTimes; // completed groups ending in a feed bar, until a live one
    bool liveGroupSeen = false;
    bool firstGroup = true;
    const std::size_t count = base.Size();
    std::size_t i = 0;
    while (i < count) {
        if (marked && TimeOf(base.At(i)) > derived.m_nSynthesisLow && TimeOf(base.At(i)) <= builtEnd) {
            i = std::max(i + 1, base.UpperBound(builtEnd)); // the marked range is already built
            continue;
        }
        const std::uint32_t groupStart = AlignPeriodStart(type, TimeOf(base.At(i)), alignN);
        KLineBar building{};
        bool first = true;
        for (;;) {
            const KLineBar& current = base.At(i);
            AccumulateBar(first, current, building);
            first = false;
            const KLineBar* next = i + 1 < count ? &base.At(i + 1) : nullptr;
            ++i;
            if (IsGroupComplete(type, n, current, next, groupStart)) {
                CloseBar(building, derived, type, n);
                const std::uint32_t groupTime = TimeOf(building);
                if (firstGroup && (derived.m_nSynthesisLow == 0 || groupTime < derived.m_nSynthesisLow))
                    derived.m_nSynthesisLow = groupTime;
                firstGroup = false;
                if (current.liveMark != 0)
                    liveGroupSeen = true;
                else if (!liveGroupSeen)
                    feedGroupTimes.push_back(groupTime);
                break;
            }
        }
    }
    if (feedGroupTimes.size() >= 2) {
        const std::uint32_t secondNewest = feedGroupTimes[feedGroupTimes.size() - 2];
        if (secondNewest > derived.m_nSynthesisHigh)
            derived.m_nSynthesisHigh = secondNewest;
    }
}

} // namespace pxr9::marketdata
