#pragma once
// What the indicator bar needs of the chart it serves: the names it shows and the indicator
// changes a tab makes. The chart page implements it over its chart; the bar never sees the
// chart's own class.

#include "platform/core/CString.h"

#include <vector>

namespace pxr9::widgets {

inline constexpr int kKLineChartKind = 0;
inline constexpr int kIntradayChartKind = 1;
inline constexpr int kTickChartKind = 2;

// Keeps `panes` as the saved pane count of chart `kind` on page `chartNumber`, and of the page's
// charts after it (K-line, intraday, tick), which start from the same count.
void SavePaneCount(int kind, int chartNumber, int panes);

class IIndicatorBarChart
{
public:
    virtual ~IIndicatorBarChart() = default;
    // The main-chart indicators the chart draws over its bars.
    [[nodiscard]] virtual std::vector<CString> GetMainIndicatorNames() const = 0;
    // The indicator of the active indicator pane; empty without one.
    [[nodiscard]] virtual CString GetActivePaneIndicator() const = 0;
    // Puts a formula on the chart: a main-chart one over the bars, any other on the active pane.
    virtual void SetIndicator(const CString& name) = 0;
    virtual void RemoveMainIndicator(const CString& name) = 0;
    // The panes the chart shows, and the page number (1..4) its settings are kept under.
    [[nodiscard]] virtual int GetPaneCount() const = 0;
    [[nodiscard]] virtual int GetChartNumber() const = 0;
    // Which of the page's charts it is (0 K-line, 1 intraday, 2 tick): the intraday and tick charts
    // take only some of the shipped formulas, and a pane count chosen on a chart is the count the
    // page's later charts start from.
    [[nodiscard]] virtual int GetChartKind() const = 0;
};

} // namespace pxr9::widgets
