/*
 * Finds the shift by whole-day arithmetic on UTC seconds, with no calendar or time zone call.
 */
#include "testsupport/MidTradingDay.h"

namespace pxr9::testing {

std::int64_t ShiftToMidTradingDay(std::int64_t now)
{
    constexpr std::int64_t kDay = 86400;
    constexpr std::int64_t kFirstWednesday = 6; // 1970-01-01 was a Thursday
    constexpr std::int64_t kSixOClock = 6 * 3600;
    // Rounds down before 1970 too: -1 gives day -1, where plain division gives 0.
    const std::int64_t day = (now >= 0 ? now : now - (kDay - 1)) / kDay;
    const std::int64_t weekday = ((day - kFirstWednesday) % 7 + 7) % 7; // days since a Wednesday
    const std::int64_t daysToWednesday = weekday <= 3 ? -weekday : 7 - weekday;
    return (day + daysToWednesday) * kDay + kSixOClock - now;
}

} // namespace pxr9::testing
