/*
 * Turns seconds since 1970 into a UTC calendar date with integer arithmetic alone, flooring to
 * whole days first so that times before 1970 land on the right day.
 */
#include "marketdata/CivilTime.h"

namespace pxr9::marketdata {
namespace {

constexpr std::int64_t kDay = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Division truncates toward zero: -1 / 86400 is 0, and the correction makes it -1, the day
    // before.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

CivilDate UtcDateOf(std::int64_t t)
{
    // Days to civil date (proleptic Gregorian), after H. Hinnant's algorithm.
    const std::int64_t days = FloorDiv(t, kDay);
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    // days % 7 lies in -6..6, so adding 11 keeps the sum positive: day 0 gives 4, a Thursday, and
    // day -4 gives 0, a Sunday.
    date.weekday = static_cast<int>(((days % 7) + 11) % 7);
    return date;
}

} // namespace pxr9::marketdata
