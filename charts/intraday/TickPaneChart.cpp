/*
 * Answers the indicator-pane painter by forwarding to the tick chart window and its geometry.
 * Indices are buffer positions, so the window's first index is added wherever it counts from its
 * own start. PaneMinimum, PaneMaximum and GridDivisions index the pane array directly, so they
 * need a pane number already known to be in range.
 */
#include "charts/intraday/TickPaneChart.h"

#include "charts/intraday/TickWnd.h"

namespace pxr9::intraday {

namespace {

const TickPane& PaneOf(const CTickWnd& chart, int pane)
{
    return chart.GetGeometry().panes[static_cast<std::size_t>(pane)];
}

} // namespace

bool TickPaneChart::HasCode() const
{
    return m_chart.HasCode();
}

bool TickPaneChart::IsPaneShown(int pane) const
{
    // The range test has to stand before PaneOf, whose cast would turn -1 into a huge index.
    return pane >= 0 && pane < CTickWnd::kPaneCount && PaneOf(m_chart, pane).shown != 0;
}

int TickPaneChart::FirstDataIndex() const
{
    return m_chart.GetFirstIndex();
}

int TickPaneChart::EndDataIndex() const
{
    // One past the last tick: first index 100 with 50 ticks gives 150, and 149 is the last
    // position.
    return m_chart.GetFirstIndex() + m_chart.GetTickCount();
}

int TickPaneChart::LegendValueIndex() const
{
    // The legend offset counts from the first index: 100 and offset 20 give buffer position 120.
    return m_chart.GetFirstIndex() + m_chart.GetLegendOffset();
}

double TickPaneChart::IndexToX(int index) const
{
    return m_chart.GetGeometry().IndexToX(index);
}

double TickPaneChart::PixelsPerIndex() const
{
    return m_chart.GetGeometry().pixelsPerTick;
}

double TickPaneChart::ValueToY(double value, int pane) const
{
    return m_chart.GetGeometry().ValueToY(value, pane);
}

int TickPaneChart::GetPlotLeft() const
{
    return m_chart.GetGeometry().GetPlotLeft();
}

int TickPaneChart::GetPlotRight() const
{
    return m_chart.GetGeometry().GetPlotRight();
}

int TickPaneChart::GetPaneBodyTop(int pane) const
{
    return m_chart.GetGeometry().GetPaneBodyTop(pane);
}

double TickPaneChart::PaneMinimum(int pane) const
{
    return PaneOf(m_chart, pane).minimum;
}

double TickPaneChart::PaneMaximum(int pane) const
{
    return PaneOf(m_chart, pane).maximum;
}

int TickPaneChart::GridDivisions(int pane) const
{
    return PaneOf(m_chart, pane).gridDivisions;
}

int TickPaneChart::GetValueAxisLeft() const
{
    return m_chart.GetGeometry().GetAxisLeft();
}

int TickPaneChart::GetValueAxisWidth() const
{
    return m_chart.GetGeometry().axisWidth;
}

int TickPaneChart::GetPriceDigits() const
{
    return m_chart.GetDigits();
}

} // namespace pxr9::intraday
