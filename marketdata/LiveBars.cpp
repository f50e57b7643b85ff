/*
 * Turns one live quote into a change of a series' newest bar. Each update works out the stamp of
 * the quote's period, then merges into the newest bar when it belongs to that period, or stores a
 * new bar through AddLiveBar. One- and five-minute quotes outside the sessions go to
 * TakeAtSessionOpening instead. A merge adds the quote's volume and amount, so a quote handed in
 * twice counts twice.
 */
#include "marketdata/LiveBars.h"

#include "marketdata/DayHelpers.h"
#include "marketdata/QuoteBytes.h"
#include "marketdata/ServerClock.h"
#include "marketdata/SessionMath.h"

#include <algorithm>

namespace pxr9::marketdata {
namespace {

std::uint32_t TimeOf(const MarketInfo& quote)
{
    return static_cast<std::uint32_t>(quote.nTime);
}

std::uint32_t MinuteStart(std::uint32_t t)
{
    return t - t % 60;
}

} // namespace

float LiveBars::CurrentAmount(const MarketInfo& quote)
{
    switch (quote.nCategoryHigh) {
    case 1:
        return QuoteFloat(quote, 72);
    case 2:
        return QuoteFloat(quote, 84);
    case 3:
        return QuoteFloat(quote, 76);
    default:
        return 0.0f;
    }
}

void LiveBars::AddLiveBar(KLineSeries& series, const MarketInfo& quote, std::uint32_t barTime)
{
    if (barTime == 0)
        return;
    KLineBar bar{};
    bar.time = static_cast<std::int32_t>(barTime);
    bar.open = bar.high = bar.low = bar.close = quote.fPrice;
    bar.volume = quote.fCurVolume;
    bar.amount = CurrentAmount(quote);
    bar.tag = s_nDataSeason.load(std::memory_order_relaxed);
    bar.liveMark = 1;
    series.Put(bar);
}

// The open, the time and the tag stay as they were when the bar was opened.
void LiveBars::Merge(KLineBar& bar, const MarketInfo& quote)
{
    bar.high = std::max(bar.high, quote.fPrice);
    bar.low = std::min(bar.low, quote.fPrice);
    bar.close = quote.fPrice;
    bar.volume += quote.fCurVolume;
    bar.amount += CurrentAmount(quote);
    bar.liveMark = 1;
}

void LiveBars::TakeAtSessionOpening(KLineSeries& series, const MarketInfo& quote, const LiveSessionContext& context)
{
    const std::uint32_t t = TimeOf(quote);
    const int hour = GetHourOf(t);
    const int minute = GetMinuteOf(t);
    const auto& sessions = context.sessions;
    const bool opensNow =
        std::any_of(sessions.sessions, sessions.sessions + sessions.sessionCount,
                    [hour, minute](const TradeSession& s) { return s.beginHour == hour && s.beginMinute == minute; });
    if (!opensNow)
        return;
    // An opening bar carries the start of its minute: a quote at 09:30:20 goes to the bar stamped
    // 09:30, while a quote taken by the ordinary rule would go to 09:31.
    const std::uint32_t m0 = MinuteStart(t);
    KLineBar* last = series.Newest();
    if (last && MinuteStart(static_cast<std::uint32_t>(last->time)) == m0)
        Merge(*last, quote);
    else
        AddLiveBar(series, quote, m0);
}

void LiveBars::UpdateMinute(KLineSeries& series, const MarketInfo& quote, const LiveSessionContext& context)
{
    const std::uint32_t t = TimeOf(quote);
    const std::uint32_t m0 = MinuteStart(t);
    KLineBar* last = series.Newest();
    if (!last) {
        AddLiveBar(series, quote, m0 + 60);
        return;
    }
    // A quote at second 125 lies in the minute that starts at 120, so its bar is stamped 180.
    if (static_cast<std::uint32_t>(last->time) == m0 + 60) {
        Merge(*last, quote);
        return;
    }
    // The sessions are asked about the end of the minute, which is the new bar's stamp. An empty
    // series has taken its first bar above without this question.
    if (!IsOutOfSessions(context.sessions, m0 + 60))
        AddLiveBar(series, quote, m0 + 60);
    else
        TakeAtSessionOpening(series, quote, context);
}

void LiveBars::UpdateFiveMinutes(KLineSeries& series, const MarketInfo& quote, const LiveSessionContext& context)
{
    const std::uint32_t t = TimeOf(quote);
    const std::uint32_t start = t - t % 300;
    const std::uint32_t end = (t / 300 + 1) * 300;
    KLineBar* last = series.Newest();
    if (last) {
        const std::uint32_t lastMinute = MinuteStart(static_cast<std::uint32_t>(last->time));
        // For a quote at 1000 the period runs from 900 to 1200. A bar stamped 900 closes the
        // period before and must not match, hence the + 1; a bar stamped 960 to 1200 takes the
        // quote.
        if (lastMinute >= start + 1 && lastMinute <= end) {
            Merge(*last, quote);
            return;
        }
    }
    if (!last || !IsOutOfSessions(context.sessions, MinuteStart(t) + 60))
        AddLiveBar(series, quote, end);
    else
        TakeAtSessionOpening(series, quote, context);
}

bool LiveBars::UpdateDay(KLineSeries& series, const MarketInfo& quote, const LiveSessionContext& context)
{
    if (!context.hasSessionRecord)
        return false;
    std::int64_t shifted = static_cast<std::int64_t>(TimeOf(quote)) - context.openHour * 3600 - context.openMinute * 60;
    // A session that opens after hour 8 and closes at or before its opening hour runs past
    // midnight and counts for the day it ends on. With 22:00 to 05:00, a quote at 23:00 and one at
    // 04:00 the next morning both give that next day.
    if (context.openHour > 8 && context.closeHour <= context.openHour)
        shifted += 86400;
    // The double remainder rounds down to midnight for negative values too, where a plain % would
    // round towards zero.
    const auto dayStart = static_cast<std::uint32_t>(shifted - ((shifted % 86400) + 86400) % 86400);
    KLineBar* last = series.Newest();
    if (last && static_cast<std::uint32_t>(last->time) == dayStart)
        Merge(*last, quote);
    else
        AddLiveBar(series, quote, dayStart);
    return true;
}

void LiveBars::UpdateHour(KLineSeries& series, const MarketInfo& quote)
{
    const std::uint32_t t = TimeOf(quote);
    // A quote exactly on the hour opens the next period: 7200 gives the bar stamped 10800.
    const std::uint32_t end = (t / 3600 + 1) * 3600;
    KLineBar* last = series.Newest();
    if (last && static_cast<std::uint32_t>(last->time) == end)
        Merge(*last, quote);
    else
        AddLiveBar(series, quote, end);
}

} // namespace pxr9::marketdata
