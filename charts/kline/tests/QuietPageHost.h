#pragma once
// The program around a chart page as a test leaves it: the page is linked with no other page, the
// main view has no side columns and one chart, and nothing the page tells it has an effect. A
// test's host overrides what it looks at.

#include "charts/kline/KLineView.h"
#include "charts/widgets/ChartPageHost.h"

#include <functional>
#include <vector>

namespace pxr9::kline::testing {

class QuietPageHost : public pxr9::charts::IChartPageHost, private pxr9::charts::IChartToolsHost
{
public:
    bool IsPageLinked() const override { return false; }
    void TogglePageLinkage() override {}
    void ShowSymbolOnLinkedPages(int) override {}
    std::vector<CKLineView*> LinkedChartPages() override { return {}; }
    void AfterFormulaEdited() override {}
    void SelectToolbarButton(UINT) override {}
    void RestoreToolbarSelection() override {}
    pxr9::charts::IChartToolsHost& MainViewTools() override { return *this; }

private:
    void ForEachChartPage(const std::function<void(pxr9::charts::IChartPageSwitches&)>&) override {}
    bool HasSideColumn(pxr9::charts::SideColumn) const override { return false; }
    int ToggleSidePane(pxr9::charts::SideColumn) override { return 0; }
    int GetChartCount() const override { return 1; }
    void SetChartCount(int) override {}
    void OpenFormulaManager() override {}
    void ReRequestAllCharts() override {}
};

} // namespace pxr9::kline::testing
