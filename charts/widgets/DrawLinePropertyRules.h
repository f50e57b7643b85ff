#pragma once
// The rules of the drawn-line properties dialog that need no window: which part of a picked time
// of day a period keeps, whether a period's time pickers are off, and how a price is shown.

#include "platform/core/CString.h"

#include <cstdint>

namespace pxr9::widgets {

// The seconds of the day a period keeps of a picked time: hours and minutes for the minute
// periods (1, 2, 3, 4, 16, 35, 36), hours for the hour periods (17, 37, 38), all for the rest.
[[nodiscard]] int KeptSecondsOfDay(int periodCode, int hours, int minutes, int seconds);
// Day periods and longer (5 to 8 and 15) take no time of day: their time pickers are off.
[[nodiscard]] bool PeriodHasNoTimeOfDay(int periodCode);
// A price text cut (not rounded) to at most seven digits after the point.
[[nodiscard]] CString CutPriceText(const CString& text);
// The local date of a time at 00:00:00, and a local date plus seconds of the day, as times.
[[nodiscard]] std::int64_t LocalMidnight(std::int64_t time);

} // namespace pxr9::widgets
