#include "charts/intraday/TickDrawingChart.h"

#include "charts/drawing/DrawingKind.h"
#include "charts/drawing/LineAnchors.h"
#include "charts/intraday/TickWnd.h"

namespace pxr9::intraday {

const drawing::DrawingKind& CTickDrawingChart::Kind() const
{
    return drawing::KindOf(drawing::ChartKind::Tick);
}

int CTickDrawingChart::GetPlotLeft() const
{
    return m_chart.GetGeometry().GetPlotLeft();
}

double CTickDrawingChart::GetSlotWidth() const
{
    return m_chart.GetGeometry().pixelsPerTick;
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
    const int offset = index - m_chart.GetFirstIndex();
    if (offset < 0 || offset >= m_chart.GetTickCount())
        return 0;
    return static_cast<std::uint32_t>(m_chart.GetTick(offset).nTime);
}

int CTickDrawingChart::GetBarCountBetween(std::uint32_t time1, std::uint32_t time2) const
{
    return drawing::CountVisibleSlots(*this, time1, time2);
}

std::uint32_t CTickDrawingChart::GetBarTimeByOffset(std::uint32_t time, int offset) const
{
    return drawing::StepVisibleSlots(*this, time, offset, drawing::StepBeyondEnd::StopAtLast);
}

bool CTickDrawingChart::IsPaneShown(int pane) const
{
    return pane >= 0 && pane < CTickWnd::kPaneCount &&
           m_chart.GetGeometry().panes[static_cast<std::size_t>(pane)].shown;
}

CRect CTickDrawingChart::GetPaneRect(int pane) const
{
    const TickChartGeometry& geometry = m_chart.GetGeometry();
    return {geometry.GetPlotLeft(), geometry.GetPaneDrawTop(pane), geometry.GetPlotRight(),
            geometry.GetPaneDrawBottom(pane)};
}

float CTickDrawingChart::PriceToY(float price, int pane) const
{
    return static_cast<float>(m_chart.GetGeometry().ValueToY(price, pane));
}

float CTickDrawingChart::YToPrice(double y, int pane) const
{
    return m_chart.GetGeometry().YToValue(y, pane);
}

void CTickDrawingChart::CollectPricePoints(int xFrom, int xTo, drawing::PriceKind kind,
                                           std::vector<CPoint>& points) const
{
    m_chart.CollectPricePoints(xFrom, xTo, static_cast<int>(kind), points);
}

CVirtualScreen* CTickDrawingChart::GetScreen() const
{
    return m_chart.GetScreen();
}

CVirtualWnd* CTickDrawingChart::GetWnd() const
{
    return &m_chart;
}

COLORREF CTickDrawingChart::GetBackgroundColor() const
{
    return m_chart.Palette().background;
}

} // namespace pxr9::intraday
