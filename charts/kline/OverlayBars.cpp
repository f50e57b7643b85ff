/*
 * Pairs two runs of bars by time in the chart's period. Both functions step through the window's
 * bars and move one overlay index forward through SkipEarlierBars, which relies on CompareBarTime
 * for the order. The index does not go back, so both runs must be in ascending time order.
 */
#include "charts/kline/OverlayBars.h"

#include "marketdata/DayHelpers.h"
#include "marketdata/KLinePeriod.h"

#include <algorithm>

namespace pxr9::kline {
namespace {

int Compare(int a, int b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

// The first overlay bar from `j` on that is not earlier than `time` (`end` when none is): both spans
// are in time order, so the window's bars walk the overlay once.
int SkipEarlierBars(const BarSpan& overlay, int j, int end, std::int32_t time, int kLineType)
{
    while (j < end && CompareBarTime(overlay.At(j).time, time, kLineType) < 0) {
        ++j;
    }
    return j;
}

} // namespace

// For months the year decides first: December 2023 is earlier than January 2024, while 2 and 31
// January 2024 are equal. The other periods compare the raw times as unsigned, so a negative value
// counts as later than any positive one.
int CompareBarTime(std::int32_t t1, std::int32_t t2, int kLineType)
{
    if (kLineType == KLINE_YEAR || kLineType == KLINE_MONTH) {
        TimeParts a;
        TimeParts b;
        SplitLocalTime(t1, a);
        SplitLocalTime(t2, b);
        if (a.year != b.year || kLineType == KLINE_YEAR) {
            return Compare(a.year, b.year);
        }
        return Compare(a.month, b.month);
    }
    const auto u1 = static_cast<std::uint32_t>(t1);
    const auto u2 = static_cast<std::uint32_t>(t2);
    return u1 > u2 ? 1 : (u1 < u2 ? -1 : 0);
}

// Window times 10, 20, 30 against overlay times 10, 30, 40 at indices 0 to 2 give 0, -1, 1. A
// negative window count gives an empty result.
std::vector<int> AlignOverlayBars(const BarSpan& window, const BarSpan& overlay, int kLineType)
{
    std::vector<int> aligned(static_cast<std::size_t>(std::max(window.count, 0)), -1);
    int j = overlay.first;
    const int end = overlay.first + overlay.count;
    for (int i = 0; i < window.count; ++i) {
        const std::int32_t time = window.At(window.first + i).time;
        j = SkipEarlierBars(overlay, j, end, time, kLineType);
        if (j >= end) {
            break;
        }
        if (CompareBarTime(overlay.At(j).time, time, kLineType) == 0) {
            aligned[static_cast<std::size_t>(i)] = j;
        }
    }
    return aligned;
}

int OverlayPercentBaseIndex(const BarSpan& window, const BarSpan& overlay, int kLineType)
{
    if (window.count <= 0 || overlay.count <= 0) {
        return -1;
    }
    int j = overlay.first;
    const int end = overlay.first + overlay.count;
    for (int i = 0; i < window.count; ++i) {
        const std::int32_t time = window.At(window.first + i).time;
        j = SkipEarlierBars(overlay, j, end, time, kLineType);
        if (j >= end) {
            return end - 1;
        }
        if (CompareBarTime(overlay.At(j).time, time, kLineType) == 0) {
            return j;
        }
    }
    // No time matched, so j is the first overlay bar later than the last window bar: window 10, 20
    // and overlay 15, 25 give the bar at 25.
    return j;
}

} // namespace pxr9::kline
