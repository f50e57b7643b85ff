/*
 * Turns UTC seconds into calendar fields under one process-wide hour offset. SplitBarTime shifts
 * the time, separates whole days from the seconds within the day and passes the day count to
 * CivilFromDays. The offset is atomic, so one thread may set it while another splits times.
 */
#include "formula/BarTime.h"

#include <algorithm>
#include <atomic>

namespace pxr9::formula {
namespace {

constexpr int kMaxTimeZoneHours = 15;
constexpr std::int64_t kSecondsPerDay = 86400;

std::atomic<int> g_timeZoneHours{0};

// Days since 1970-01-01 to the civil date (proleptic Gregorian calendar).
void CivilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    // Moves day 0 to 0000-03-01. With years starting in March, the leap day comes last and does
    // not disturb the month arithmetic.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // Month index 0 is March; 10 and 11 are January and February, which belong to the next civil
    // year.
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

} // namespace

void SetFormulaTimeZone(int hours)
{
    g_timeZoneHours.store(std::clamp(hours, -kMaxTimeZoneHours, kMaxTimeZoneHours), std::memory_order_relaxed);
}

int GetFormulaTimeZone()
{
    return g_timeZoneHours.load(std::memory_order_relaxed);
}

BarClock SplitBarTime(std::int64_t utcSeconds)
{
    const std::int64_t shifted = utcSeconds + static_cast<std::int64_t>(GetFormulaTimeZone()) * 3600;
    std::int64_t days = shifted / kSecondsPerDay;
    std::int64_t seconds = shifted % kSecondsPerDay;
    // Division truncates towards zero, so -1 first gives day 0 and second -1, corrected here to
    // day -1 and second 86399.
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        --days;
    }
    BarClock clock{};
    CivilFromDays(days, clock.year, clock.month, clock.day);
    clock.hour = static_cast<int>(seconds / 3600);
    clock.minute = static_cast<int>(seconds % 3600 / 60);
    clock.second = static_cast<int>(seconds % 60);
    // 1970-01-01 was a Thursday.
    clock.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);
    return clock;
}

} // namespace pxr9::formula
