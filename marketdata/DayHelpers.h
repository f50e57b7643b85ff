#pragma once
// Breaking times down and the day arithmetic of charts and minute lines. "UTC" forms break down
// t + s_nTimeDiff in UTC; "local" forms use the computer's time zone; the display forms add the
// user's display time zone.

#include "marketdata/TradeTimeInfo.h"
#include "platform/core/CString.h"

#include <cstdint>

// Minute, hour, weekday (0 Sunday) of t + s_nTimeDiff in UTC; -1 for t = 0.
[[nodiscard]] int GetMinuteOf(std::int64_t t);
[[nodiscard]] int GetHourOf(std::int64_t t);
[[nodiscard]] int GetWeekdayOf(std::int64_t t);
// The language text id of a weekday's name, 0 Sunday to 6 Saturday (the weekdays of the broker's
// trade times and triple-swap day).
[[nodiscard]] constexpr UINT WeekdayNameTextId(int weekday)
{
    return 26804 + 4 * static_cast<UINT>(weekday);
}
// The local-time minute of t; 0 for t = 0; -1 when t cannot be broken down.
[[nodiscard]] int GetLocalMinute(std::int64_t t);
// Local midnight of t's local calendar date.
[[nodiscard]] std::int32_t LocalDayStart(std::int64_t t);
// UTC breakdown of t into `parts`; returns the weekday; t = 0 returns 0 and leaves `parts`.
int SplitTime(std::int64_t t, TimeParts& parts);
// Breakdown in UTC of t + display zone x 3600; t = 0 returns 0 and leaves `parts`.
int SplitLocalTime(std::int64_t t, TimeParts& parts);
// t + display zone x 3600 as "%Y-%m-%d %H:%M:%S"; empty from the year 3001 on.
[[nodiscard]] CString FormatDisplayTime(std::int64_t t);
// The start (UTC seconds) of the trading day of t: the day turns `GetForeignTimeSpan` seconds before
// UTC midnight. 0 for t = 0. The category key is not used.
[[nodiscard]] std::int32_t GetTradingDay(std::int64_t t, int categoryKey);
// GetTradingDay of two times with the day settings read once: the quote store compares the days of
// a code's stored and pushed quote times on every push.
struct TradingDays
{
    std::int32_t first = 0;
    std::int32_t second = 0;
};
[[nodiscard]] TradingDays GetTradingDays(std::int64_t first, std::int64_t second, int categoryKey);
// The client setting "timespan-foreign" (seconds), default 21600.
[[nodiscard]] int GetForeignTimeSpan();
// -1 for t = 0; 1 when t lies outside US daylight-saving time of its year (at or before its start,
// after its end), 0 inside.
[[nodiscard]] int IsUsStandardTime(std::int64_t t);

namespace pxr9::marketdata {

// The display time zone in hours (-12..12), 0 at start.
[[nodiscard]] int GetDisplayTimeZone();
void SetDisplayTimeZone(int hours);
// UTC breakdown of a time (no offsets added); false when it cannot be broken down.
bool BreakDownUtc(std::int64_t t, TimeParts& parts);

} // namespace pxr9::marketdata

// Reads the user's display time zone; takes it when it lies in -12..12. Returns the value read.
int GetTimeZoneSetting();
// Stores and saves a changed zone; posts DN_DETAIL_TIMEOUT to the hub's windows in every case.
void SetTimeZoneSetting(int hours);
