#pragma once
// The charts a chart page shows, by the number the page, its saved layout, the title bar, the
// drawing tools and the main window's menus know them by.

namespace pxr9::charts {

inline constexpr int kChartModeKLine = 0;
inline constexpr int kChartModeIntraday = 1;
inline constexpr int kChartModeTick = 2;
// The full-page tick list the page shows in place of its chart.
inline constexpr int kChartModeFullTickList = 4;

} // namespace pxr9::charts
