/*
 * Lets the drawing tools read the intraday chart without keeping a copy of it: each answer comes
 * live from the chart window's geometry, minute list and palette. The x and y positions are worked
 * out by FenShiGeometry, so drawn lines fall on the same pixels as the price line. Answers hold
 * only until the chart's layout or minute list next changes.
 */
#include "charts/intraday/FenShiDrawingChart.h"

#include "charts/drawing/LineAnchors.h"
#include "charts/intraday/FenShiWnd.h"

namespace pxr9::intraday {

const FenShiGeometry& CFenShiDrawingChart::ChartGeometry() const
{
    return m_chart.Geometry();
}

double CFenShiDrawingChart::GetSlotWidth() const
{
    return ChartGeometry().pixelsPerMinute;
}

int CFenShiDrawingChart::GetVisibleBarCount() const
{
    return m_chart.HasCode() ? static_cast<int>(m_chart.Minutes().size()) : 0;
}

std::uint32_t CFenShiDrawingChart::GetBarTime(int index) const
{
    const auto& minutes = m_chart.Minutes();
    // An index outside the shown minutes gives time 0 instead of reading past the list.
    if (index < 0 || static_cast<std::size_t>(index) >= minutes.size())
        return 0;
    return static_cast<std::uint32_t>(minutes[static_cast<std::size_t>(index)]->nTime);
}

bool CFenShiDrawingChart::IsPaneShown(int pane) const
{
    return m_chart.IsPaneShown(pane);
}

CRect CFenShiDrawingChart::GetPaneRect(int pane) const
{
    const FenShiGeometry& geometry = ChartGeometry();
    // The right edge is one past GetPlotRight(), as a CRect leaves its right column out.
    return {geometry.GetPlotLeft(), geometry.GetPaneDrawTop(pane), geometry.width - geometry.axisWidth - 1,
            geometry.GetPaneDrawBottom(pane)};
}

void CFenShiDrawingChart::CollectPricePoints(int xFrom, int xTo, drawing::PriceKind /*kind*/,
                                             std::vector<CPoint>& points) const
{
    const FenShiGeometry& geometry = ChartGeometry();
    const auto& minutes = m_chart.Minutes();
    const int count = static_cast<int>(minutes.size());
    const int from = geometry.XToIndex(xFrom);
    const int to = geometry.XToIndex(xTo);
    // Both ends must hit a loaded minute, or nothing is added. The test against the plot's left
    // edge is separate because a point just left of it could still round to minute 0.
    if (count == 0 || xFrom < geometry.GetPlotLeft() || from < 0 || to < 0 || from >= count || to >= count)
        return;
    // The end minute is left out: from 3 to 6 adds minutes 3, 4 and 5.
    for (int index = from; index < to; ++index) {
        const double y = geometry.ValueToY(minutes[static_cast<std::size_t>(index)]->fPrice, 0);
        points.emplace_back(static_cast<int>(std::trunc(geometry.IndexToX(index))),
                            drawing::RoundFloatSnap(static_cast<float>(y)));
    }
}

COLORREF CFenShiDrawingChart::GetBackgroundColor() const
{
    return m_chart.Palette().background;
}

} // namespace pxr9::intraday
