#pragma once
// The side toolbar's commands without its window: the price-line switches (saved at once and
// applied to every chart page), the trade lines, the K-line charts' right-hand space, the side
// columns, the formula manager and the data refresh, carried out through the program's host.
// The chart-layout menu needs the window and is CToolsWnd's own. UI thread.

#include "charts/widgets/ChartToolsHost.h"

namespace pxr9::charts {

// Command ids: the toolbar's buttons, and the ones only the chart page's menu forwards.
enum ToolCommand : int
{
    kToolQuoteBoardColumn = 101,
    kToolTickListColumn = 102,
    kToolChartLayout = 103,
    kToolTradeLines = 104,
    kToolRightSpace = 105,
    kToolFormulaManager = 107,
    kToolRefreshData = 108,
    kToolAskLine = 109,
    kToolBidLine = 110,
    kToolDealAverageLine = 111,
    kToolConsignLine = 112,
    kToolResetLines = 113,
};

class ChartToolCommands final
{
public:
    explicit ChartToolCommands(IChartToolsHost* host) : m_host(host) {}

    // Carries out a command other than the chart-layout menu; false for a command it does not know.
    bool Run(int command);

    // Deal lines on or off on every chart page; the pending-order lines follow them.
    void SetDealLine(int on);
    void SetDealAverageLine(int on);
    void ToggleKLineRightSpace();
    [[nodiscard]] int GetRightSpaceState() const { return m_nRightSpace; }

private:
    void ApplyDealLine(int on);
    void SetConsignLine(int on);
    void ResetLines();
    void EachPage(const std::function<void(IChartPageSwitches&)>& visit);

    IChartToolsHost* m_host;
    int m_nRightSpace = 1;
};

} // namespace pxr9::charts
