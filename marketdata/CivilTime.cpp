#include "marketdata/CivilTime.h"

#include <ctime>

namespace pxr9::marketdata {
namespace {

constexpr std::int64_t kDay = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::int64_t OffsetByLibrary(std::int64_t t)
{
    const auto time = static_cast<std::time_t>(t);
    std::tm tm{};
    if (!localtime_r(&time, &tm))
        return 0;
    return tm.tm_gmtoff;
}

// The offset of one UTC day, when it is the same at the day's first and last second.
struct DayOffset
{
    std::int64_t day = INT64_MIN;
    std::int64_t offset = 0;
    bool constant = false;
};

thread_local DayOffset t_kept;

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
    date.weekday = static_cast<int>(((days % 7) + 11) % 7);
    return date;
}

std::int64_t LocalOffsetAt(std::int64_t t)
{
    const std::int64_t day = FloorDiv(t, kDay);
    if (t_kept.day != day) {
        t_kept.day = day;
        t_kept.offset = OffsetByLibrary(day * kDay);
        t_kept.constant = t_kept.offset == OffsetByLibrary(day * kDay + kDay - 1);
    }
    return t_kept.constant ? t_kept.offset : OffsetByLibrary(t);
}

int LocalMinuteOf(std::int64_t t)
{
    const std::int64_t local = t + LocalOffsetAt(t);
    return static_cast<int>(((local % 3600) + 3600) % 3600 / 60);
}

int LocalHourOf(std::int64_t t)
{
    const std::int64_t local = t + LocalOffsetAt(t);
    return static_cast<int>(((local % kDay) + kDay) % kDay / 3600);
}

} // namespace pxr9::marketdata
