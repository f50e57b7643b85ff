#include "app/ChartToolsHost.h"

#include "app/workspace/ContentPane.h"
#include "app/workspace/MainView.h"
#include "app/workspace/WorkspaceMessages.h"
#include "charts/kline/KLineView.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "charts/widgets/ToolsWnd.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"

#include <list>

namespace pxr9::app {
namespace {

constexpr int kPaneRestoreRequest = 2;

// The chart mode of the user habits (0, 1, 2) for a chart count (1, 2, 4).
int ChartModeOf(int count)
{
    return count == 4 ? 2 : (count == 2 ? 1 : 0);
}

class ToolStripContent final : public workspace::IPaneContent
{
public:
    ToolStripContent() : m_strip(&ProgramChartTools()) {}
    bool Create(CWnd& pane)
    {
        charts::LoadPriceLineSwitches();
        charts::LoadTradeLineSwitches();
        return pane.GetParent() != nullptr && m_strip.Create(pane.GetParent()) != FALSE;
    }
    CWnd* Window() override { return &m_strip; }
    std::vector<std::uint8_t> SaveState() override { return {}; }
    void LoadState(std::span<const std::uint8_t>) override {}
    void UpdateSkin() override { m_strip.UpdateSkin(); }

private:
    CToolsWnd m_strip;
};

} // namespace

void MainViewChartTools::ForEachChartPage(const std::function<void(charts::IChartPageSwitches&)>& visit)
{
    CMainView* view = CMainView::GetMainView();
    if (view == nullptr)
        return;
    std::list<IBusinessWnd*> panes;
    view->CollectPanes(view->Root(), kPaneChart, panes);
    for (IBusinessWnd* pane : panes) {
        const auto* chart = dynamic_cast<CContentPane*>(pane);
        if (chart == nullptr || chart->Content() == nullptr)
            continue;
        if (auto* page = dynamic_cast<CKLineView*>(chart->Content()->Window()); page != nullptr)
            visit(*page);
    }
}

int MainViewChartTools::ToggleSidePane(charts::SideColumn column)
{
    CMainView* view = CMainView::GetMainView();
    if (view == nullptr)
        return -1;
    if (IBusinessWnd* maximised = view->MaximisedPane(); maximised != nullptr) {
        view->PostMessage(WM_PANE_COMMAND, kPaneRestoreRequest, reinterpret_cast<LPARAM>(maximised));
        return 0;
    }
    bool collapsed = false;
    if (column == charts::SideColumn::QuoteBoard) {
        IBusinessWnd* board = view->Layout().m_pQuoteBoard;
        if (board == nullptr)
            return 0;
        collapsed = view->Layout().ToggleColumn(*board, CContentPane::kQuoteBoardMinWidth,
                                                CUserUsageHabit::GetInstance()->GetLeftFrameWidth());
        WriteUserSettingInt(L"MainGrid", L"ReportViewShow", collapsed ? 0 : 1);
    } else {
        IBusinessWnd* ticks = view->TickListPane();
        if (ticks == nullptr)
            return 0;
        collapsed = view->Layout().ToggleColumn(*ticks, 0, CMainView::kTickListWidth);
        WriteUserSettingInt(L"MainGrid", L"FenbiViewShow", collapsed ? 0 : 1);
    }
    view->Invalidate(FALSE);
    return 0;
}

int MainViewChartTools::GetChartCount() const
{
    const CMainView* view = CMainView::GetMainView();
    return view != nullptr ? static_cast<int>(view->Layout().ChartPanes().size()) : 0;
}

void MainViewChartTools::SetChartCount(int count)
{
    const int mode = ChartModeOf(count);
    CUserUsageHabit::GetInstance()->SetChartMode(mode);
    if (CMainView* view = CMainView::GetMainView(); view != nullptr)
        view->ApplyChartMode(mode);
}

void MainViewChartTools::OpenFormulaManager()
{
    CMainView* view = CMainView::GetMainView();
    if (CWnd* frame = view != nullptr ? view->GetTopLevelParent() : nullptr; frame != nullptr)
        frame->PostMessage(WM_COMMAND, kFormulaManagerCommand, 0);
}

void MainViewChartTools::ReRequestAllCharts()
{
    CMainView* view = CMainView::GetMainView();
    if (view == nullptr)
        return;
    std::list<IBusinessWnd*> panes;
    view->CollectPanes(view->Root(), kPaneChart, panes);
    for (IBusinessWnd* pane : panes)
        pane->ReRequestData();
}

MainViewChartTools& ProgramChartTools()
{
    static MainViewChartTools tools;
    return tools;
}

std::unique_ptr<workspace::IPaneContent> MakeToolStripContent(CWnd& pane)
{
    auto content = std::make_unique<ToolStripContent>();
    return content->Create(pane) ? std::move(content) : nullptr;
}

} // namespace pxr9::app
