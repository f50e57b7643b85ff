#pragma once
// Fast breakdowns for the per-bar and per-quote paths, where the C library's time functions (which
// take a process-wide lock) would dominate: the UTC calendar date by integer arithmetic, and the
// local time zone's offset, looked up once per UTC day and reused when it is the same at both ends
// of the day.

#include <cstdint>

namespace pxr9::marketdata {

struct CivilDate
{
    int year = 1970;
    int month = 1; // 1-12
    int day = 1;
    int weekday = 4; // 0 Sunday
};

// The UTC calendar date of t (seconds since 1970, any sign).
[[nodiscard]] CivilDate UtcDateOf(std::int64_t t);
// The offset of local time from UTC at t, in seconds. Thread-safe.
[[nodiscard]] std::int64_t LocalOffsetAt(std::int64_t t);
// The local minute of the hour and hour of the day of t.
[[nodiscard]] int LocalMinuteOf(std::int64_t t);
[[nodiscard]] int LocalHourOf(std::int64_t t);

} // namespace pxr9::marketdata
