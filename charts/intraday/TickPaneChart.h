/*
 * Lets the indicator-pane painter work on the tick chart through a general interface, without
 * knowing the window class. Answers are fetched from the window at the moment of the call, so
 * nothing has to be updated here when the chart scrolls or changes size.
 */
#pragma once
// The tick chart as the indicator-pane painter sees it: the window's ticks are the data indices
// (buffer positions), one slot of pixels-per-tick apart.

#include "charts/intraday/IndicatorPaneChart.h"

class CTickWnd;

namespace pxr9::intraday {

class TickPaneChart final : public IIndicatorPaneChart
{
public:
    explicit TickPaneChart(const CTickWnd& chart) : m_chart(chart) {}

    [[nodiscard]] bool HasCode() const override;
    [[nodiscard]] bool IsPaneShown(int pane) const override;
    [[nodiscard]] int FirstDataIndex() const override;
    // Exclusive end: the data runs from FirstDataIndex up to, but not including, this value.
    [[nodiscard]] int EndDataIndex() const override;
    // A buffer position like the other indices, not an offset from FirstDataIndex.
    [[nodiscard]] int LegendValueIndex() const override;
    [[nodiscard]] double IndexToX(int index) const override;
    [[nodiscard]] double PixelsPerIndex() const override;
    [[nodiscard]] double ValueToY(double value, int pane) const override;
    [[nodiscard]] int GetPlotLeft() const override;
    [[nodiscard]] int GetPlotRight() const override;
    [[nodiscard]] int GetPaneBodyTop(int pane) const override;
    [[nodiscard]] double PaneMinimum(int pane) const override;
    [[nodiscard]] double PaneMaximum(int pane) const override;
    [[nodiscard]] int GridDivisions(int pane) const override;
    [[nodiscard]] int GetValueAxisLeft() const override;
    [[nodiscard]] int GetValueAxisWidth() const override;
    [[nodiscard]] int GetPriceDigits() const override;

private:
    // Not owned: the chart window must outlive this object.
    const CTickWnd& m_chart;
};

} // namespace pxr9::intraday
