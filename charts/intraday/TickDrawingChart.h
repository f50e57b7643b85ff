#pragma once
// CTickDrawingChart: the tick chart as its drawing tools see it (IDrawingChart). The slots are the
// visible ticks (buffer index i at plot left + (i - first index) * pixels per tick); several ticks
// may share a second. Counting and stepping go over the visible ticks; a step beyond the last stops
// there. UI thread only.

#include "charts/intraday/VisibleSlotsDrawingChart.h"

namespace pxr9::intraday {

class CTickDrawingChart final : public CVisibleSlotsDrawingChart<CTickWnd, TickChartGeometry>
{
public:
    explicit CTickDrawingChart(CTickWnd& chart)
        : CVisibleSlotsDrawingChart(chart, drawing::ChartKind::Tick, drawing::StepBeyondEnd::StopAtLast)
    {
    }

    [[nodiscard]] double GetSlotWidth() const override;
    [[nodiscard]] int GetFirstVisibleBar() const override;
    [[nodiscard]] int GetVisibleBarCount() const override;
    [[nodiscard]] std::uint32_t GetBarTime(int index) const override;
    [[nodiscard]] bool IsPaneShown(int pane) const override;
    [[nodiscard]] CRect GetPaneRect(int pane) const override;
    // The tick prices for all three kinds (ticks have no highs and lows).
    void CollectPricePoints(int xFrom, int xTo, drawing::PriceKind kind, std::vector<CPoint>& points) const override;
    [[nodiscard]] COLORREF GetBackgroundColor() const override;

private:
    [[nodiscard]] const TickChartGeometry& ChartGeometry() const override;
};

} // namespace pxr9::intraday
