/*
 * Carries out the side toolbar's actions on whatever main view exists at the moment of the call.
 * The host keeps no view pointer: each action fetches the view again and does without it when
 * there is none. Chart actions collect the chart panes from the layout tree, column actions go
 * through SideColumnPane, and lasting choices are also written to the user habits. The toolbar's
 * own window is wrapped as pane content and points back to the one shared host.
 */
#include "app/ChartToolsHost.h"

#include "workspace/ContentPane.h"
#include "workspace/MainView.h"
#include "workspace/SeparateBar.h"
#include "workspace/WorkspaceMessages.h"
#include "charts/kline/KLineView.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "charts/widgets/ToolsWnd.h"
#include "foundation/UserUsageHabit.h"

#include <list>

namespace pxr9::app {
namespace {

constexpr int kPaneRestoreRequest = 2;

// The chart mode of the user habits (0, 1, 2) for a chart count (1, 2, 4).
int ChartModeOf(int count)
{
    // Counts other than 2 and 4 fall back to mode 0, so 3 gives the single-chart mode.
    return count == 4 ? 2 : (count == 2 ? 1 : 0);
}

class ToolStripContent final : public workspace::IPaneContent
{
public:
    // The strip keeps working with this pointer, which stays valid because the host is a
    // function-local static.
    ToolStripContent() : m_strip(&ProgramChartTools()) {}
    bool Create(CWnd& pane)
    {
        charts::LoadPriceLineSwitches();
        charts::LoadTradeLineSwitches();
        // The strip becomes a sibling of the pane, not its child, so a pane without a parent makes
        // creation fail.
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

// Two casts decide: the pane must be a content pane, and its content's window must be a chart
// page. A null pane passes through the first cast as null, so callers need no check of their own.
CKLineView* ChartPageIn(IBusinessWnd* pane)
{
    const auto* chart = dynamic_cast<CContentPane*>(pane);
    workspace::IPaneContent* content = chart != nullptr ? chart->Content() : nullptr;
    return content != nullptr ? dynamic_cast<CKLineView*>(content->Window()) : nullptr;
}

void MainViewChartTools::ForEachChartPage(const std::function<void(charts::IChartPageSwitches&)>& visit)
{
    CMainView* view = CMainView::GetMainView();
    if (view == nullptr)
        return;
    std::list<IBusinessWnd*> panes;
    // The panes are gathered into a list first, so the visitor runs after the walk over the layout
    // tree has finished.
    view->CollectPanes(view->Root(), kPaneChart, panes);
    for (IBusinessWnd* pane : panes) {
        if (CKLineView* page = ChartPageIn(pane); page != nullptr)
            visit(*page);
    }
}

namespace {

// The pane of the column, when the page has it as a column: beside its neighbour in a side-by-side
// split (the default page's board left of the charts, a tick list right of them). A board above
// the charts (the wide default page) is no column: its width does not show.
IBusinessWnd* SideColumnPane(const CMainView& view, charts::SideColumn column)
{
    IBusinessWnd* pane = column == charts::SideColumn::QuoteBoard ? view.Layout().m_pQuoteBoard : view.TickListPane();
    // The window and parent checks come before IsSideBySide(), which needs a parent to be called
    // on.
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr || pane->m_pParent == nullptr ||
        !pane->m_pParent->IsSideBySide())
        return nullptr;
    return pane;
}

} // namespace

bool MainViewChartTools::HasSideColumn(charts::SideColumn column) const
{
    const CMainView* view = CMainView::GetMainView();
    return view != nullptr && SideColumnPane(*view, column) != nullptr;
}

// Returns -1 only when there is no main view; 0 covers a toggle, a missing column and a restore
// request alike, so it does not prove that the column changed.
int MainViewChartTools::ToggleSidePane(charts::SideColumn column)
{
    CMainView* view = CMainView::GetMainView();
    if (view == nullptr)
        return -1;
    IBusinessWnd* pane = SideColumnPane(*view, column);
    if (pane == nullptr)
        return 0;
    // While a pane is maximised the call only posts a request to restore it. The column and its
    // saved state stay as they were, and another call is needed to toggle it.
    if (IBusinessWnd* maximised = view->MaximisedPane(); maximised != nullptr) {
        view->PostMessage(WM_PANE_COMMAND, kPaneRestoreRequest, reinterpret_cast<LPARAM>(maximised));
        return 0;
    }
    const bool isBoard = column == charts::SideColumn::QuoteBoard;
    CUserUsageHabit* habit = CUserUsageHabit::GetInstance();
    const bool collapsed =
        isBoard ? view->Layout().ToggleColumn(*pane, CContentPane::kQuoteBoardMinWidth, habit->GetLeftFrameWidth())
                : view->Layout().ToggleColumn(*pane, 0, CMainView::kTickListWidth);
    // The habit stores visibility, the opposite of the toggle's result: collapsing the quote board
    // saves false under 0, and expanding the tick list saves true under 1.
    habit->SetMainGridShow(isBoard ? 0 : 1, !collapsed);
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
    // The mode is saved even without a main view; a count of 4 is stored as 2.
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
    // If creation fails, the content is destroyed here and the caller gets null.
    return content->Create(pane) ? std::move(content) : nullptr;
}

} // namespace pxr9::app
