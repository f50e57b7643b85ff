#pragma once
// Which shipped formulas a chart's indicator menus list. The title bar's and the main window's
// menus and the chart page that carries out their commands build the menus alike, so a command
// names the same formula in each.

#include "platform/core/CString.h"

#include <vector>

namespace pxr9::charts {

// Null (every formula) on the K-line chart; the intraday and tick charts share one name list.
[[nodiscard]] const std::vector<CString>* IndicatorNamesOfMode(int chartMode);

} // namespace pxr9::charts
