/*
 * Gives the indicator bar one interface onto the K-line chart: queries and commands go straight to
 * the chart it was built with, so the bar sees the chart's current state and nothing is cached
 * here.
 */
#pragma once
// The K-line chart as the page's indicator bar sees it.

#include "charts/kline/KLineWnd.h"
#include "charts/widgets/IndicatorBarChart.h"

namespace pxr9::kline {

class KLineIndicatorBarChart final : public pxr9::widgets::IIndicatorBarChart
{
public:
    explicit KLineIndicatorBarChart(CKLineWnd& chart) : m_chart(chart) {}

    [[nodiscard]] std::vector<CString> GetMainIndicatorNames() const override
    {
        // Built anew on each call, in the order the chart keeps its indicators; empty when it has
        // none.
        std::vector<CString> names;
        for (const auto& indicator : m_chart.GetMainIndicators()) {
            names.push_back(indicator->Name());
        }
        return names;
    }
    [[nodiscard]] CString GetActivePaneIndicator() const override { return m_chart.GetActivePaneIndicator(); }
    void SetIndicator(const CString& name) override { m_chart.SetIndicatorByName(name); }
    void RemoveMainIndicator(const CString& name) override { m_chart.RemoveMainIndicator(name); }
    [[nodiscard]] int GetPaneCount() const override { return m_chart.GetPaneCount(); }
    [[nodiscard]] int GetChartNumber() const override { return m_chart.GetChartNumber(); }
    [[nodiscard]] int GetChartKind() const override { return pxr9::widgets::kKLineChartKind; }

private:
    // Not owned: the chart has to outlive this object.
    CKLineWnd& m_chart;
};

} // namespace pxr9::kline
