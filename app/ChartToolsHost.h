#pragma once
// The chart side toolbar in the program: the tool pane's content (the toolbar, a child of the main
// view) and what the toolbar acts on, carried out over the main view: its chart pages, its quote
// board column, its chart layout, its data refresh, and the frame's formula manager command.
// UI thread.

#include "workspace/PaneContent.h"
#include "charts/widgets/ChartToolsHost.h"

#include <memory>

class CKLineView;
class CWnd;
class IBusinessWnd;

namespace pxr9::app {

class MainViewChartTools final : public charts::IChartToolsHost
{
public:
    // The frame command that opens the formula manager.
    static constexpr UINT kFormulaManagerCommand = 33333;

    void ForEachChartPage(const std::function<void(charts::IChartPageSwitches&)>& visit) override;
    [[nodiscard]] bool HasSideColumn(charts::SideColumn column) const override;
    int ToggleSidePane(charts::SideColumn column) override;
    [[nodiscard]] int GetChartCount() const override;
    void SetChartCount(int count) override;
    void OpenFormulaManager() override;
    void ReRequestAllCharts() override;
};

// The program's one host of the side toolbar's actions, shared by the toolbar and the chart pages'
// title bars.
[[nodiscard]] MainViewChartTools& ProgramChartTools();

// The chart page a main-view pane holds; none for a pane of another kind or one not filled yet.
[[nodiscard]] CKLineView* ChartPageIn(IBusinessWnd* pane);

// The tool pane's content: the toolbar as a hidden child of the pane's parent (the main view),
// with the user's price-line switches read.
[[nodiscard]] std::unique_ptr<workspace::IPaneContent> MakeToolStripContent(CWnd& pane);

} // namespace pxr9::app
