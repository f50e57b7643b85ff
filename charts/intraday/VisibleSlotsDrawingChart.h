#pragma once
// CVisibleSlotsDrawingChart: what the intraday and tick charts share as their drawing tools see them
// (IDrawingChart). Both place their slots (minutes, ticks) one after another from the plot's left
// edge with no bar width and no right space; counting and stepping go over the visible slots, and a
// price turns into a row by the chart's geometry. A derived adapter gives the slots, the pane rects
// and the price points; a step beyond the last slot fails or stops there, as the kind asks. It reads
// the chart on every call and keeps nothing of its own. UI thread only.

#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/DrawingChart.h"
#include "charts/drawing/LineAnchors.h"

class CFenShiWnd;
class CTickWnd;

namespace pxr9::intraday {

class FenShiGeometry;
class TickChartGeometry;

template <class Chart, class Geometry>
class CVisibleSlotsDrawingChart : public drawing::IDrawingChart
{
public:
    [[nodiscard]] const drawing::DrawingKind& Kind() const override;
    [[nodiscard]] int GetPlotLeft() const override;
    [[nodiscard]] int GetBarWidth() const override { return 0; }
    [[nodiscard]] int GetRightSpace() const override { return 0; }
    [[nodiscard]] int GetBarCountBetween(std::uint32_t time1, std::uint32_t time2) const override;
    [[nodiscard]] std::uint32_t GetBarTimeByOffset(std::uint32_t time, int offset) const override;
    [[nodiscard]] int GetKLineType() const override { return 0; }
    [[nodiscard]] float PriceToY(float price, int pane) const override;
    [[nodiscard]] float YToPrice(double y, int pane) const override;
    [[nodiscard]] CVirtualScreen* GetScreen() const override;
    [[nodiscard]] CVirtualWnd* GetWnd() const override;

protected:
    CVisibleSlotsDrawingChart(Chart& chart, drawing::ChartKind kind, drawing::StepBeyondEnd beyondEnd)
        : m_chart(chart), m_kind(kind), m_beyondEnd(beyondEnd)
    {
    }
    [[nodiscard]] virtual const Geometry& ChartGeometry() const = 0;

    Chart& m_chart;

private:
    drawing::ChartKind m_kind;
    drawing::StepBeyondEnd m_beyondEnd;
};

extern template class CVisibleSlotsDrawingChart<CFenShiWnd, FenShiGeometry>;
extern template class CVisibleSlotsDrawingChart<CTickWnd, TickChartGeometry>;

} // namespace pxr9::intraday
