#pragma once
// Bar times as the formula language sees them: the bar's UTC seconds shifted by the formula
// time-zone offset, split into calendar fields.

#include <cstdint>

namespace pxr9::formula {

struct BarClock
{
    int year;
    int month; // 1 .. 12
    int day;   // 1 .. 31
    int hour;
    int minute;
    int second;
    int weekday; // 0 = Sunday
};

// The process-wide formula time-zone offset in hours, a copy of the user's display time zone that
// the K-line chart page stores; kept within -15 .. 15.
void SetFormulaTimeZone(int hours);
[[nodiscard]] int GetFormulaTimeZone();

// Splits UTC seconds plus the offset as UTC.
[[nodiscard]] BarClock SplitBarTime(std::int64_t utcSeconds);

} // namespace pxr9::formula
