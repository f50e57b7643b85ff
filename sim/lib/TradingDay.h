#pragma once
// The broker's trading day: 24 hours from 18:00 UTC, named by the 00:00 UTC that follows its
// start (the terminal's trading-day arithmetic with its default six-hour lead). Every symbol
// trades the whole day, every day.

#include <cstdint>

namespace pxr9::sim {

inline constexpr std::int64_t kSecondsPerDay = 86400;
inline constexpr std::int64_t kTradingDayLead = 6 * 3600;
// Session begin and end as minutes after midnight UTC (begin = end: a whole-day session).
inline constexpr std::uint16_t kSessionBeginMinute = 18 * 60;

[[nodiscard]] constexpr std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// The trading day (00:00 UTC name) a time belongs to.
[[nodiscard]] constexpr std::int64_t TradingDayOf(std::int64_t time)
{
    return FloorDiv(time + kTradingDayLead, kSecondsPerDay) * kSecondsPerDay;
}

// The first second of a trading day.
[[nodiscard]] constexpr std::int64_t TradingDayBegin(std::int64_t day)
{
    return day - kTradingDayLead;
}

} // namespace pxr9::sim
