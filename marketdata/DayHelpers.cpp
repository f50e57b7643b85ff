/*
 * Turns times in seconds into calendar parts, display text and trading days. BreakDownUtc does the
 * arithmetic, and its callers add their offset first: s_nTimeDiff for the Get...Of functions, the
 * display zone for SplitLocalTime and FormatDisplayTime. GetLocalMinute and LocalDayStart use the
 * machine's own zone instead. A time of 0 generally means no time and gets a result of its own,
 * tested before any offset is added.
 */
#include "marketdata/DayHelpers.h"

#include "marketdata/CivilTime.h"
#include "marketdata/ServerClock.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<int> g_displayTimeZone{0};

constexpr std::int64_t kYear3001 = 32'535'244'800;

bool BreakDownLocal(std::int64_t t, std::tm& tm)
{
    const auto time = static_cast<std::time_t>(t);
    return localtime_r(&time, &tm) != nullptr;
}

// Day of the week (0 Sunday) of the first of month m of year y, by the rule the feed's servers use.
int FirstWeekdayRule(int y, int m)
{
    // Counts from Monday as 0 to Sunday as 6: March 2024 gives 2524 % 7 = 4, a Friday.
    return (y + y / 4 + (3 * m + 3) / 5 + y / 400 + 2 * m - y / 100 + 1) % 7;
}

std::int64_t UtcTimeOf(int year, int month, int day, int hour)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    return static_cast<std::int64_t>(timegm(&tm));
}

} // namespace

namespace pxr9::marketdata {

int GetDisplayTimeZone()
{
    return g_displayTimeZone.load();
}

void SetDisplayTimeZone(int hours)
{
    g_displayTimeZone.store(hours);
}

bool BreakDownUtc(std::int64_t t, TimeParts& parts)
{
    // By arithmetic: the C library's breakdown takes a process-wide lock on every quote.
    const CivilDate date = UtcDateOf(t);
    // The second modulo keeps times before 1970 in range: -1 gives 86399, which is 23:59:59.
    const std::int64_t second = ((t % 86400) + 86400) % 86400;
    parts.year = date.year;
    parts.month = date.month;
    parts.day = date.day;
    parts.hour = static_cast<std::int32_t>(second / 3600);
    parts.minute = static_cast<std::int32_t>(second / 60 % 60);
    parts.second = static_cast<std::int32_t>(second % 60);
    parts.weekday = date.weekday;
    static constexpr int kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    // Counts from 0, with the leap day added after February: 1 March 2024 is 59 + 1 - 1 + 1 = 60.
    parts.dayOfYear = kDaysBeforeMonth[date.month - 1] + date.day - 1 + (leap && date.month > 2 ? 1 : 0);
    return true;
}

} // namespace pxr9::marketdata

using pxr9::marketdata::BreakDownUtc;

int GetMinuteOf(std::int64_t t)
{
    TimeParts parts;
    if (t == 0 || !BreakDownUtc(t + s_nTimeDiff, parts))
        return -1;
    return parts.minute;
}

int GetHourOf(std::int64_t t)
{
    TimeParts parts;
    if (t == 0 || !BreakDownUtc(t + s_nTimeDiff, parts))
        return -1;
    return parts.hour;
}

int GetWeekdayOf(std::int64_t t)
{
    TimeParts parts;
    if (t == 0 || !BreakDownUtc(t + s_nTimeDiff, parts))
        return -1;
    return parts.weekday;
}

int GetLocalMinute(std::int64_t t)
{
    if (t == 0)
        return 0;
    std::tm tm{};
    return BreakDownLocal(t, tm) ? tm.tm_min : -1;
}

std::int32_t LocalDayStart(std::int64_t t)
{
    std::tm tm{};
    if (!BreakDownLocal(t, tm))
        return 0;
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // Lets mktime work out whether summer time holds at midnight, which may differ from the state
    // at t.
    tm.tm_isdst = -1;
    return static_cast<std::int32_t>(std::mktime(&tm));
}

int SplitTime(std::int64_t t, TimeParts& parts)
{
    if (t == 0)
        return 0;
    TimeParts result;
    if (!BreakDownUtc(t, result))
        return 0;
    // Written only on success, so the caller's parts stay untouched for a time of 0.
    parts = result;
    return parts.weekday;
}

int SplitLocalTime(std::int64_t t, TimeParts& parts)
{
    if (t == 0)
        return 0;
    return SplitTime(t + std::int64_t{pxr9::marketdata::GetDisplayTimeZone()} * 3600, parts);
}

CString FormatDisplayTime(std::int64_t t)
{
    if (t >= kYear3001)
        return {};
    TimeParts parts;
    if (!BreakDownUtc(t + std::int64_t{pxr9::marketdata::GetDisplayTimeZone()} * 3600, parts))
        return {};
    CString text;
    text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month, parts.day, parts.hour, parts.minute,
                parts.second);
    return text;
}

namespace {

// The settings a trading day is worked out with, read once.
struct DaySettings
{
    std::uint32_t timeDiff = static_cast<std::uint32_t>(s_nTimeDiff.load());
    std::uint32_t foreignSpan = static_cast<std::uint32_t>(GetForeignTimeSpan());

    [[nodiscard]] std::int32_t TradingDay(std::int64_t t) const
    {
        if (t == 0)
            return 0;
        const std::uint32_t shifted = static_cast<std::uint32_t>(t) + timeDiff + foreignSpan;
        // With timeDiff 28800 and no foreign span, 1700000000 shifts to 1700028800, rounds down to
        // 1700006400 and gives 1699977600. The foreign span is not taken off again, so a span of
        // 3600 starts the new day an hour earlier.
        return static_cast<std::int32_t>((shifted / 86400u) * 86400u - timeDiff);
    }
};

} // namespace

std::int32_t GetTradingDay(std::int64_t t, int /*categoryKey*/)
{
    return t == 0 ? 0 : DaySettings{}.TradingDay(t);
}

TradingDays GetTradingDays(std::int64_t first, std::int64_t second, int /*categoryKey*/)
{
    // One settings object serves both times, so a change of s_nTimeDiff between them cannot make
    // the two days disagree.
    const DaySettings settings;
    return TradingDays{settings.TradingDay(first), settings.TradingDay(second)};
}

// Returns 0 after the March bound up to and including the November one, 1 outside that span and -1
// for a time of 0.
int IsUsStandardTime(std::int64_t t)
{
    if (t == 0)
        return -1;
    TimeParts parts;
    // Goes back five hours before taking the year, so the first hours of 1 January in UTC still
    // belong to the old year.
    if (!BreakDownUtc(t - 18000, parts))
        return -1;
    const int y = parts.year;
    // With 0 as Monday, 14 minus the weekday is the second Sunday and 7 minus it the first: for
    // 2024, 14 - 4 = 10 March and 7 - 4 = 3 November.
    const std::int64_t start = UtcTimeOf(y, 3, 14 - FirstWeekdayRule(y, 3), 2);
    const std::int64_t end = UtcTimeOf(y, 11, 7 - FirstWeekdayRule(y, 11), 2);
    return (t <= start || t > end) ? 1 : 0;
}
