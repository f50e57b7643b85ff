#pragma once
// A fast breakdown for the per-bar and per-quote paths, where the C library's time functions (which
// take a process-wide lock) would dominate: the UTC calendar date by integer arithmetic.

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

} // namespace pxr9::marketdata
