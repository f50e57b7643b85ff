#pragma once
// The title bar's period choices. A MinuteType (1..14) names one choice of the period button, the
// period row buttons and the period menu; the chart page keeps the last one under the settings key
// "MinuteType" of its chart section. Choices 1..11 are K-line periods (MinuteTypeTable), 12 the
// intraday chart, 13 the tick chart and 14 a custom period (15 N days, 16 N minutes, 17 N hours).

#include "platform/core/CString.h"

#include <array>

namespace pxr9::widgets {

inline constexpr int kMinuteTypeIntraday = 12;
inline constexpr int kMinuteTypeTick = 13;
inline constexpr int kMinuteTypeCustom = 14;
inline constexpr int kMinuteTypeCount = 14;

// The custom K-line periods.
inline constexpr int kCustomDays = 15;
inline constexpr int kCustomMinutes = 16;
inline constexpr int kCustomHours = 17;

struct MinuteTypeEntry
{
    int minuteType = 0;
    int klineType = 0;
};

// The K-line periods of choices 1..11, in choice order.
inline constexpr std::array<MinuteTypeEntry, 11> MinuteTypeTable{{
    {1, 35},
    {2, 36},
    {3, 1},
    {4, 2},
    {5, 3},
    {6, 4},
    {7, 37},
    {8, 38},
    {9, 5},
    {10, 6},
    {11, 7},
}};

// The K-line period of a choice 1..11; -1 for any other choice.
[[nodiscard]] int KLineTypeOfMinuteType(int minuteType);
// The choice of a K-line period; 0 when the table has none.
[[nodiscard]] int MinuteTypeOfKLineType(int klineType);
// The period menu's text of a choice 1..14 in the current language; empty for any other.
[[nodiscard]] CString MinuteTypeMenuText(int minuteType);
// The count of a custom period followed by its unit text (minutes, hours or days) in the current
// language; empty for a period that is not custom.
[[nodiscard]] CString CustomPeriodUnitCaption(int klineType, int count);
// The caption of the custom choice itself, before its period is known, in the current language.
[[nodiscard]] CString CustomPeriodCaption();

} // namespace pxr9::widgets
