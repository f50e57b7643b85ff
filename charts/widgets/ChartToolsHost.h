#pragma once
// What the chart side toolbar (CToolsWnd) acts on, without knowing the windows that do it: the
// chart pages of the main view's current page (each an IChartPageSwitches, which the chart page
// implements) and the main view's columns and chart layout (IChartToolsHost, which the program
// implements over its main view). UI thread.

#include <functional>

namespace pxr9::charts {

// One chart page's share of the toolbar's switches.
class IChartPageSwitches
{
public:
    virtual ~IChartPageSwitches() = default;
    virtual void SetShowAskLine(int show) = 0;
    virtual void SetShowBidLine(int show) = 0;
    virtual void SetShowDealLine(bool show) = 0;
    // These two read the process-wide switches (ChartLineSwitches).
    virtual void SetShowDealAverageLine() = 0;
    virtual void SetShowConsignLine() = 0;
    // The blank bar slots right of the newest bar of the K-line chart: on or off.
    virtual void SetKLineRightSpace(int on) = 0;
};

// The two side columns of the main view the toolbar collapses and restores.
enum class SideColumn
{
    TickList,
    QuoteBoard,
};

class IChartToolsHost
{
public:
    virtual ~IChartToolsHost() = default;
    // Visits every chart page of the current page layout.
    virtual void ForEachChartPage(const std::function<void(IChartPageSwitches&)>& visit) = 0;
    // Whether the page has that column beside its charts to collapse and restore: the strip offers
    // a column's button only then.
    [[nodiscard]] virtual bool HasSideColumn(SideColumn column) const = 0;
    // Collapses a shown column or restores a collapsed one (a maximised pane is only restored); a
    // page without the column is left as it is. -1 without a main view.
    virtual int ToggleSidePane(SideColumn column) = 0;
    // The number of chart pages of the layout's chart mode (1, 2 or 4), and a change of it.
    [[nodiscard]] virtual int GetChartCount() const = 0;
    virtual void SetChartCount(int count) = 0;
    virtual void OpenFormulaManager() = 0;
    // Every chart pane of the page asks for its data again.
    virtual void ReRequestAllCharts() = 0;
};

} // namespace pxr9::charts
