// The main frame's formula manager commands: the full manager, and its two smaller tasks of adding
// and removing a common indicator.

#include "app/MainFrame.h"

#include "workspace/BusinessWnd.h"
#include "workspace/PageRecords.h"
#include "formulaui/KlineIndicatorsManage.h"

#include <array>
#include <utility>

namespace pxr9::app {
namespace {

// The commands that open the manager, with the mode text each gives it.
constexpr std::array<std::pair<UINT, UINT>, 4> kFormulaManagerCommands{{
    {33333, CKlineIndicatorsManage::kManagerMode},
    {51061, CKlineIndicatorsManage::kManagerMode},
    {33265, CKlineIndicatorsManage::kAddCommonMode},
    {33266, CKlineIndicatorsManage::kRemoveCommonMode},
}};

} // namespace

void CMainFrame::MapFormulaManagerCommands()
{
    for (const auto& [command, mode] : kFormulaManagerCommands)
        MapCommand(command, [this, mode = mode] { ShowFormulaManager(mode); });
}

void CMainFrame::ShowFormulaManager(UINT modeText)
{
    {
        CKlineIndicatorsManage manager(this);
        manager.SetMode(modeText);
        manager.DoModal();
    }
    // The indicator popups are built again for the active pane; the full manager asks only when
    // that pane is a chart page.
    IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
    if (modeText == CKlineIndicatorsManage::kManagerMode &&
        (active == nullptr || active->GetBusinessType() != kPaneChart))
        return;
    RebuildIndicatorMenus();
    if (active != nullptr)
        IBusinessWnd::SetActiveWnd(active);
    RefreshMenuBar();
}

void CMainFrame::RebuildIndicatorMenus()
{
    RemoveChartSubmenu();
    m_nMenusBuiltKind = -1;
}

} // namespace pxr9::app
