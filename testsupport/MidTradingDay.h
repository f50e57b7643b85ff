#pragma once
// The time the end-to-end tests run the broker and the terminal at: the nearest Wednesday's 06:00
// UTC, the middle of the broker's trading day (18:00 to 18:00 UTC). A test on it sees the same
// day, the same share of the day's minutes and the same weekday at whatever hour it runs.

#include <cstdint>

namespace pxr9::testing {

// The shift (seconds) that moves `now` to the nearest Wednesday's 06:00 UTC (at most three and a
// half days away).
[[nodiscard]] std::int64_t ShiftToMidTradingDay(std::int64_t now);

} // namespace pxr9::testing
