#pragma once
// The snail calendar of the K-line charts: four columns of dates, each row a fixed number of days
// after the row above it, starting from a base date.

#include "platform/core/CString.h"

#include <array>
#include <cstdint>

namespace pxr9::drawing {

inline constexpr int kSnailColumnCount = 4;
inline constexpr int kSnailRowCount = 9;
using SnailDates = std::array<std::array<std::int64_t, kSnailRowCount>, kSnailColumnCount>;

// The column captions, left to right, in the interface language.
[[nodiscard]] std::array<CString, kSnailColumnCount> SnailColumnNames();
// The dates (seconds) of every cell: row 0 is the base plus the column's first step, each next
// row adds the column's next step.
[[nodiscard]] SnailDates SnailCalendarDates(std::int64_t baseTime);
// A local date as two-digit year, month and day joined by hyphens ("26-12-15").
[[nodiscard]] CString FormatSnailDate(std::int64_t time);

} // namespace pxr9::drawing
