/*
 * Answers from the chart mode alone; the intraday and tick modes get the address of one shared
 * list, which the caller does not own.
 */
#include "charts/widgets/ChartIndicatorNames.h"

#include "charts/drawing/ChartModes.h"
#include "ui/IndicatorMenus.h"

namespace pxr9::charts {

const std::vector<CString>* IndicatorNamesOfMode(int chartMode)
{
    return chartMode == kChartModeIntraday || chartMode == kChartModeTick ? &pxr9::ui::IntradayIndicatorNames()
                                                                          : nullptr;
}

} // namespace pxr9::charts
