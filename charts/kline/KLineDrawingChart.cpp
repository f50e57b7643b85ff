/*
 * Answers the drawing tools' questions about a K-line chart from the window's current state.
 * Positions come from the window's geometry, bar data from its buffer, and time arithmetic from
 * the shared K-line data. Bar indices count from the start of the buffer, not from the left edge
 * of the view. Because nothing is cached, answers can change between calls when the window
 * scrolls, zooms or loads bars.
 */
#include "charts/kline/KLineDrawingChart.h"

#include "charts/drawing/DrawingKind.h"
#include "charts/drawing/LineAnchors.h"
#include "charts/kline/KLineWnd.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"

namespace pxr9::kline {

const drawing::DrawingKind& CKLineDrawingChart::Kind() const
{
    return drawing::KindOf(drawing::ChartKind::KLine);
}

int CKLineDrawingChart::GetPlotLeft() const
{
    return m_chart.Geometry().GetPlotLeft();
}

int CKLineDrawingChart::GetBarWidth() const
{
    return m_chart.Geometry().barWidth;
}

int CKLineDrawingChart::GetBarPitch() const
{
    return m_chart.Geometry().BarSlot();
}

int CKLineDrawingChart::GetFirstVisibleBar() const
{
    return m_chart.GetFirstShown();
}

int CKLineDrawingChart::GetVisibleBarCount() const
{
    // A negative count becomes 0, so an empty chart reads as having no visible bars.
    return std::max(0, m_chart.GetBarCount());
}

std::uint32_t CKLineDrawingChart::GetBarTime(int index) const
{
    const auto& bars = m_chart.Bars().bars;
    // Any bar of the buffer may be asked for, shown or not; an index outside it gives time 0.
    if (index < 0 || static_cast<std::size_t>(index) >= bars.size())
        return 0;
    return static_cast<std::uint32_t>(bars[static_cast<std::size_t>(index)].time);
}

int CKLineDrawingChart::GetRightSpace() const
{
    return m_chart.GetRightSpace();
}

int CKLineDrawingChart::GetBarCountBetween(std::uint32_t time1, std::uint32_t time2) const
{
    // The window's code, K-line type and custom count select the series, so the two times need not
    // belong to bars in view.
    return CData::GetInstance()->GetKLineData().GetBarCountBetween(m_chart.GetCodeId(), m_chart.GetKLineType(), time1,
                                                                   time2, m_chart.GetCustomCount());
}

std::uint32_t CKLineDrawingChart::GetBarTimeByOffset(std::uint32_t time, int offset) const
{
    return CData::GetInstance()->GetKLineData().GetBarTimeByOffset(m_chart.GetCodeId(), m_chart.GetKLineType(), time,
                                                                   offset, m_chart.GetCustomCount());
}

int CKLineDrawingChart::GetKLineType() const
{
    return m_chart.GetKLineType();
}

bool CKLineDrawingChart::IsPaneShown(int pane) const
{
    if (pane < 0 || pane >= kPaneCount)
        return false;
    return m_chart.Geometry().panes[static_cast<std::size_t>(pane)].shown != 0;
}

CRect CKLineDrawingChart::GetPaneRect(int pane) const
{
    const KLineGeometry& geometry = m_chart.Geometry();
    const int top = geometry.GetPaneDrawTop(pane);
    // Draw top plus draw height equals the geometry's draw bottom, so the box is exactly the
    // pane's drawing area.
    return {geometry.GetPlotLeft(), top, geometry.GetPlotRight(), top + geometry.GetPaneDrawHeight(pane)};
}

float CKLineDrawingChart::PriceToY(float price, int pane) const
{
    return m_chart.PriceToY(price, pane);
}

float CKLineDrawingChart::YToPrice(double y, int pane) const
{
    const KLineGeometry& geometry = m_chart.Geometry();
    // Two steps: the row becomes an axis value, then the value becomes a price. The percent base
    // matters only for the main pane on a percent scale.
    return static_cast<float>(geometry.ValueToPrice(geometry.YToValue(y, pane), pane, PercentBase()));
}

float CKLineDrawingChart::PercentBase() const
{
    // Without bars there is no first shown bar to read. A base of 0 makes the geometry turn every
    // percent value into price 0.
    if (m_chart.GetBarCount() <= 0)
        return 0.0F;
    return m_chart.Bars().bars[static_cast<std::size_t>(m_chart.GetFirstShown())].open;
}

void CKLineDrawingChart::CollectPricePoints(int xFrom, int xTo, drawing::PriceKind kind,
                                            std::vector<CPoint>& points) const
{
    const int count = GetVisibleBarCount();
    if (count <= 0)
        return;
    const KLineGeometry& geometry = m_chart.Geometry();
    const int first = m_chart.GetFirstShown();
    const int from = geometry.XToIndex(xFrom);
    const int to = geometry.XToIndex(xTo);
    const auto inView = [first, count](int index) { return index >= first && index < first + count; };
    // The plot's left edge needs its own test because XToIndex truncates towards zero: with
    // 7-pixel slots, x three pixels left of the plot still gives the first shown bar. If either
    // end fails, no points are added; the range is not cut to the view.
    if (xFrom < geometry.GetPlotLeft() || xTo < geometry.GetPlotLeft() || !inView(from) || !inView(to))
        return;
    const auto& bars = m_chart.Bars().bars;
    // The bar under xTo is left out, so two positions on the same bar, or xTo on an earlier bar,
    // add nothing.
    for (int index = from; index < to; ++index) {
        const KLineBar& bar = bars[static_cast<std::size_t>(index)];
        const float value = kind == drawing::PriceKind::High  ? bar.high
                            : kind == drawing::PriceKind::Low ? bar.low
                                                              : bar.close;
        // Points are appended at the bar's middle, on the main pane's scale; what the vector
        // already holds stays.
        points.emplace_back(geometry.IndexToX(index) + geometry.barWidth / 2,
                            drawing::RoundFloatSnap(m_chart.PriceToY(value, 0)));
    }
}

CVirtualScreen* CKLineDrawingChart::GetScreen() const
{
    return m_chart.GetScreen();
}

CVirtualWnd* CKLineDrawingChart::GetWnd() const
{
    return &m_chart;
}

COLORREF CKLineDrawingChart::GetBackgroundColor() const
{
    return m_chart.Palette().background;
}

} // namespace pxr9::kline
