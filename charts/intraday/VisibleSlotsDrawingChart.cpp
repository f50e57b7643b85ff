/*
 * Answers a drawing tool's questions about an intraday or tick chart by passing each one on and
 * computing nothing here. Counting and stepping over slots go to shared functions that are given
 * this adapter itself, rows and prices go to the geometry the derived adapter supplies, and the
 * screen and window come from the chart.
 */
#include "charts/intraday/VisibleSlotsDrawingChart.h"

#include "charts/drawing/DrawingKind.h"
#include "charts/intraday/FenShiWnd.h"
#include "charts/intraday/TickWnd.h"

namespace pxr9::intraday {

template <class Chart, class Geometry>
const drawing::DrawingKind& CVisibleSlotsDrawingChart<Chart, Geometry>::Kind() const
{
    return drawing::KindOf(m_kind);
}

template <class Chart, class Geometry>
int CVisibleSlotsDrawingChart<Chart, Geometry>::GetPlotLeft() const
{
    return ChartGeometry().GetPlotLeft();
}

template <class Chart, class Geometry>
int CVisibleSlotsDrawingChart<Chart, Geometry>::GetBarCountBetween(std::uint32_t time1, std::uint32_t time2) const
{
    return drawing::CountVisibleSlots(*this, time1, time2);
}

template <class Chart, class Geometry>
std::uint32_t CVisibleSlotsDrawingChart<Chart, Geometry>::GetBarTimeByOffset(std::uint32_t time, int offset) const
{
    return drawing::StepVisibleSlots(*this, time, offset, m_beyondEnd);
}

template <class Chart, class Geometry>
float CVisibleSlotsDrawingChart<Chart, Geometry>::PriceToY(float price, int pane) const
{
    return static_cast<float>(ChartGeometry().ValueToY(price, pane));
}

template <class Chart, class Geometry>
float CVisibleSlotsDrawingChart<Chart, Geometry>::YToPrice(double y, int pane) const
{
    return ChartGeometry().YToValue(y, pane);
}

template <class Chart, class Geometry>
CVirtualScreen* CVisibleSlotsDrawingChart<Chart, Geometry>::GetScreen() const
{
    return m_chart.GetScreen();
}

template <class Chart, class Geometry>
CVirtualWnd* CVisibleSlotsDrawingChart<Chart, Geometry>::GetWnd() const
{
    // The conversion to the base pointer needs the full chart class, hence the two window includes
    // above.
    return &m_chart;
}

// The member bodies are visible only here, so a further chart and geometry pair needs its own
// line, or its functions stay undefined at link time.
template class CVisibleSlotsDrawingChart<CFenShiWnd, FenShiGeometry>;
template class CVisibleSlotsDrawingChart<CTickWnd, TickChartGeometry>;

} // namespace pxr9::intraday
