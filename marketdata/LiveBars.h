#pragma once
// Moves the newest bars of the four live base periods (one minute, five minutes, day, one hour)
// with a live quote: a quote inside the newest bar's period merges into it, a quote of a new period
// opens a new bar. Intraday bars are stamped with the end of their UTC period, and a quote merges
// into the newest bar only when that bar is stamped with the end of the quote's own period: the
// computer's time zone plays no part (a half-hour zone's local hour spans two hour bars). Not
// thread-safe: the K-line store calls it under its lock.

#include "marketdata/KLineSeries.h"
#include "marketdata/TradeTimeInfo.h"
#include "outside/barfetch/KDataRecords.h"

#include <optional>

namespace pxr9::marketdata {

// What the live update knows of the code's trading sessions at the quote's time.
struct LiveSessionContext
{
    TradeTimeInfo sessions;        // the sessions valid at the quote's time
    bool hasSessionRecord = false; // the feed gave the code a session record
    int openHour = 0;              // its current opening and closing hour and minute
    int openMinute = 0;
    int closeHour = 0;
};

class LiveBars final
{
public:
    // The amount a quote adds: the current amount at 72 (kind 1), 84 (kind 2), 76 (kind 3); else 0.
    [[nodiscard]] static float CurrentAmount(const MarketInfo& quote);
    // Opens a live bar at `barTime` from the quote (replacing a bar of that time); nothing for 0.
    static void AddLiveBar(KLineSeries& series, const MarketInfo& quote, std::uint32_t barTime);

    static void UpdateMinute(KLineSeries& series, const MarketInfo& quote, const LiveSessionContext& context);
    static void UpdateFiveMinutes(KLineSeries& series, const MarketInfo& quote, const LiveSessionContext& context);
    // False when the code has no session record: the day and hour bars are not moved then.
    static bool UpdateDay(KLineSeries& series, const MarketInfo& quote, const LiveSessionContext& context);
    static void UpdateHour(KLineSeries& series, const MarketInfo& quote);

private:
    static void Merge(KLineBar& bar, const MarketInfo& quote);
    // The outside-session rule shared by one and five minutes: a quote at a session's opening
    // minute merges into the bar of that minute or opens it; other quotes are not taken.
    static void TakeAtSessionOpening(KLineSeries& series, const MarketInfo& quote, const LiveSessionContext& context);
};

} // namespace pxr9::marketdata
