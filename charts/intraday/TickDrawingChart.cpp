/*
 * Answers the drawing tools' questions about the tick chart by forwarding them to the chart window
 * and its geometry. Bar indexes are buffer indexes, not offsets into the window, so GetBarTime
 * subtracts the first index before it fetches a tick.
 */
#include "charts/intraday/TickDrawingChart.h"

#include "charts/intraday/TickWnd.h"

namespace pxr9::intraday {

const TickChartGeometry& CTickDrawingChart::ChartGeometry() const
{
    return m_chart.GetGeometry();
}

double CTickDrawingChart::GetSlotWidth() const
{
    return ChartGeometry().pixelsPerTick;
}

int CTickDrawingChart::GetFirstVisibleBar() const
{
    return m_chart.GetFirstIndex();
}

int CTickDrawingChart::GetVisibleBarCount() const
{
    return m_chart.HasCode() ? m_chart.GetTickCount() : 0;
}

std::uint32_t CTickDrawingChart::GetBarTime(int index) const
{
    // With first index 100 and 50 ticks, index 120 reads offset 20, while 99 and 150 give 0.
    const int offset = index - m_chart.GetFirstIndex();
    if (offset < 0 || offset >= m_chart.GetTickCount())
        return 0;
    return static_cast<std::uint32_t>(m_chart.GetTick(offset).nTime);
}

bool CTickDrawingChart::IsPaneShown(int pane) const
{
    // The range check must come first, because the pane number indexes the array.
    return pane >= 0 && pane < CTickWnd::kPaneCount && ChartGeometry().panes[static_cast<std::size_t>(pane)].shown;
}

CRect CTickDrawingChart::GetPaneRect(int pane) const
{
    const TickChartGeometry& geometry = ChartGeometry();
    // Starts below the legend band, so drawings keep out of it.
    return {geometry.GetPlotLeft(), geometry.GetPaneDrawTop(pane), geometry.GetPlotRight(),
            geometry.GetPaneDrawBottom(pane)};
}

void CTickDrawingChart::CollectPricePoints(int xFrom, int xTo, drawing::PriceKind kind,
                                           std::vector<CPoint>& points) const
{
    m_chart.CollectPricePoints(xFrom, xTo, static_cast<int>(kind), points);
}

COLORREF CTickDrawingChart::GetBackgroundColor() const
{
    return m_chart.Palette().background;
}

} // namespace pxr9::intraday
