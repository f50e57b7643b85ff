#pragma once
// The language texts the chart page's context menus carry by number: the language library's menus
// give the items and their order, the page gives the numbered items the texts of the current
// language.

#include "platform/core/CString.h"

class CMenu;

namespace pxr9::kline {

// The context menu of a chart mode: K-line, intraday, tick; 0 for a mode without one (the full
// tick list).
[[nodiscard]] UINT ChartMenuOfMode(int mode);
// Puts the numbered texts on the items of a chart's context menu that it holds, the caption of the
// chart-layout submenu included.
void ApplyChartMenuTexts(CMenu& popup);
// The text of the pane-count choice `count` (1..5): the main chart alone, then "+1" .. "+4" panes.
[[nodiscard]] CString PaneCountText(int count);

} // namespace pxr9::kline
