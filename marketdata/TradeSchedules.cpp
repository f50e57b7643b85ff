#include "marketdata/TradeSchedules.h"

#include "marketdata/DayHelpers.h"
#include "marketdata/ServerClock.h"

#include <algorithm>
#include <atomic>

namespace pxr9::marketdata {
namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kDaysPerWeek = 7;

std::atomic<const ITradeSchedules*> g_schedules{nullptr};

// Whether the entry covers `minute` of `weekday`: its own day from begin to end, and, when it runs
// past midnight, the next day's minutes from begin - 1440 (from midnight when it began the day
// before) up to end - 1440 (the way the trade-time texts show it).
bool Covers(const TradeTimeEntry& entry, int weekday, int minute)
{
    const int day = entry.weekday % kDaysPerWeek;
    if (day == weekday && entry.beginMinute <= minute && minute <= entry.endMinute)
        return true;
    const int nextDay = (day + 1) % kDaysPerWeek;
    return nextDay == weekday && entry.endMinute > kMinutesPerDay && entry.beginMinute - kMinutesPerDay <= minute &&
           minute <= entry.endMinute - kMinutesPerDay;
}

} // namespace

void SetTradeSchedules(const ITradeSchedules* schedules)
{
    g_schedules.store(schedules, std::memory_order_release);
}

bool IsInTradeTime(std::uint32_t symbolId)
{
    const ITradeSchedules* schedules = g_schedules.load(std::memory_order_acquire);
    const std::int64_t now = GetTradeServerTime();
    TimeParts parts;
    if (!schedules || now == 0 || !BreakDownUtc(now, parts))
        return false;
    const int minute = parts.hour * 60 + parts.minute;
    const std::vector<TradeTimeEntry> entries = schedules->GetTradeTimes();
    return std::any_of(entries.begin(), entries.end(), [&](const TradeTimeEntry& entry) {
        return entry.symbolId == symbolId && entry.inForce && entry.enabled && Covers(entry, parts.weekday, minute);
    });
}

bool IsHoliday(const CString& symbolName)
{
    const ITradeSchedules* schedules = g_schedules.load(std::memory_order_acquire);
    const std::int64_t now = GetTradeServerTime();
    if (!schedules || now == 0)
        return false;
    const std::vector<HolidayEntry> holidays = schedules->GetHolidays();
    return std::any_of(holidays.begin(), holidays.end(), [&](const HolidayEntry& holiday) {
        return holiday.enabled && holiday.fromTime <= now && now <= holiday.toTime &&
               holiday.symbols.Find(symbolName) >= 0;
    });
}

} // namespace pxr9::marketdata
