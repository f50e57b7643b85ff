#pragma once
// The tick chart as the page's indicator bar sees it: no main-chart indicators; a tab puts its
// formula on the active indicator pane.

#include "charts/intraday/TickWnd.h"
#include "charts/widgets/IndicatorBarChart.h"

namespace pxr9::intraday {

class TickIndicatorBarChart final : public pxr9::widgets::IIndicatorBarChart
{
public:
    explicit TickIndicatorBarChart(CTickWnd& chart) : m_chart(chart) {}

    [[nodiscard]] std::vector<CString> GetMainIndicatorNames() const override { return {}; }
    [[nodiscard]] CString GetActivePaneIndicator() const override { return m_chart.GetActivePaneIndicator(); }
    void SetIndicator(const CString& name) override { m_chart.SetIndicator(name); }
    void RemoveMainIndicator(const CString& /*name*/) override {}
    [[nodiscard]] int GetPaneCount() const override { return m_chart.GetPaneCount(); }
    [[nodiscard]] int GetChartNumber() const override { return m_chart.GetChartNumber(); }
    [[nodiscard]] int GetChartKind() const override { return pxr9::widgets::kTickChartKind; }

private:
    CTickWnd& m_chart;
};

} // namespace pxr9::intraday
