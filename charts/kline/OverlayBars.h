#pragma once
// How the bars of an overlay symbol line up with the chart's own bars: the bar times compared in
// the chart's period (whole years for the year period, year and month for the month period, the
// exact time otherwise), the overlay bar drawn at each shown bar, and the overlay bar whose open is
// the base of the overlay's percent scale. The overlay's bars are walked forward once.

#include "formula/KLineBar.h"

#include <cstdint>
#include <vector>

namespace pxr9::kline {

// 1 when t1 is later than t2 in the period `kLineType`, -1 when earlier, 0 when equal.
[[nodiscard]] int CompareBarTime(std::int32_t t1, std::int32_t t2, int kLineType);

// A run of bars in a buffer: [first, first + count).
struct BarSpan
{
    const std::vector<KLineBar>* bars = nullptr;
    int first = 0;
    int count = 0;

    [[nodiscard]] const KLineBar& At(int i) const { return (*bars)[static_cast<std::size_t>(i)]; }
};

// For each of the window's bars, the buffer index of the overlay bar of the same time, or -1 when
// the overlay has none there (a gap, or its bars ran out).
[[nodiscard]] std::vector<int> AlignOverlayBars(const BarSpan& window, const BarSpan& overlay, int kLineType);

// The buffer index of the overlay bar that lines up with the window's first shown bar: the first
// overlay bar of the same time as a window bar; when none does, the last overlay bar looked at;
// -1 when either run is empty.
[[nodiscard]] int OverlayPercentBaseIndex(const BarSpan& window, const BarSpan& overlay, int kLineType);

} // namespace pxr9::kline
