// The main frame's chart submenu: the analysis menu of the language, inserted into the menu bar
// while a chart page is the active pane, with its indicator popups built from the formula library.

#include "ui/IndicatorMenus.h"
#include "app/MainFrame.h"
#include "charts/widgets/ChartIndicatorNames.h"
#include "app/MainMenuRules.h"

#include "workspace/ContentPane.h"
#include "charts/drawing/ChartModes.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "ui/LangPublic.h"
#include "ui/MenuFromTemplate.h"

namespace pxr9::app {
namespace {

// The analysis menus, by language: simplified Chinese, traditional Chinese, the others.
constexpr UINT kAnalysisMenuSimplified = 178;
constexpr UINT kAnalysisMenuTraditional = 441;
constexpr UINT kAnalysisMenuOther = 1428;

// Texts of the chart submenu and its indicator popups.
constexpr UINT kChartMenuCaption = 16464;
constexpr UINT kCommonIndicatorsCaption = 16468;
constexpr UINT kMainIndicatorsCaption = 16472;
constexpr UINT kSubIndicatorsCaption = 16476;

// Items of the chart submenu.
constexpr int kCommonIndicatorItem = 3; // a popup whose item 0 becomes the ticked indicators
constexpr int kMainIndicatorItem = 4;   // a popup whose item 1 becomes the main-chart indicators
constexpr int kSubIndicatorItem = 5;    // becomes the sub-chart indicators by group
constexpr int kCustomIndicatorItem = 6; // becomes the user's own formulas
constexpr int kViewCombinationItem = 9;

UINT AnalysisMenuId(int language)
{
    if (language == 0)
        return kAnalysisMenuSimplified;
    return language == 1 ? kAnalysisMenuTraditional : kAnalysisMenuOther;
}

CString MenuText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

CContentPane* AsChartPage(IBusinessWnd* pane)
{
    return pane != nullptr && pane->GetBusinessType() == kPaneChart ? static_cast<CContentPane*>(pane) : nullptr;
}

} // namespace

CMenu* CMainFrame::ChartSubmenu()
{
    return m_menuPositions.HasChartSubmenu() ? m_mainMenu.GetSubMenu(m_menuPositions.ChartPosition()) : nullptr;
}

void CMainFrame::InsertChartSubmenu(HMENU submenu, const CString& caption)
{
    const int position = m_menuPositions.InsertChart();
    if (!m_mainMenu.InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP,
                               reinterpret_cast<UINT_PTR>(submenu), caption)) {
        m_menuPositions.RemoveChart();
        CMenu refused;
        refused.Attach(submenu); // destroyed with it
    }
}

void CMainFrame::RemoveChartSubmenu()
{
    if (const int position = m_menuPositions.RemoveChart(); position >= 0)
        m_mainMenu.DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
}

void CMainFrame::RefreshMenuBar()
{
    m_titleBar.MenuBar().SetBarMenu(&m_mainMenu);
    m_titleBar.Layout();
}

void CMainFrame::SwitchChartMenu(int flag)
{
    if (m_mainView == nullptr)
        return;
    if (flag == 0) {
        if (!m_menuPositions.HasChartSubmenu())
            return;
        RemoveChartSubmenu();
        m_nMenusBuiltKind = -1;
        RefreshMenuBar();
        HideDrawBar();
        return;
    }
    if (flag != 1 || m_menuPositions.HasChartSubmenu())
        return;
    CMenu analysis;
    if (!pxr9::ui::LoadContextMenu(AnalysisMenuId(CLangPublic::CurrentLanguage()), analysis)) {
        WriteRunLog(1, L"CMainFrame::SwitchChartMenu the analysis menu is missing");
        return;
    }
    InsertChartSubmenu(analysis.Detach(), MenuText(kChartMenuCaption));
    CMenu* chartMenu = ChartSubmenu();
    if (const CContentPane* page = AsChartPage(IBusinessWnd::GetActiveWnd()); chartMenu != nullptr && page != nullptr) {
        const int mode = page->GetChartMode();
        if (mode >= 0 && mode <= 2)
            BuildChartIndicatorMenus(*chartMenu, mode);
    }
    RefreshMenuBar();
}

void CMainFrame::BuildChartIndicatorMenus(CMenu& chartMenu, int chartMode)
{
    const std::vector<CString>* names = pxr9::charts::IndicatorNamesOfMode(chartMode);
    m_mainView->BuildIndicatorMenu(chartMenu.GetSubMenu(kCommonIndicatorItem), 0, false, true,
                                   MenuText(kCommonIndicatorsCaption), names);
    m_mainView->BuildIndicatorMenu(chartMenu.GetSubMenu(kMainIndicatorItem), 1, true, false,
                                   MenuText(kMainIndicatorsCaption), names);
    m_mainView->BuildIndicatorMenu(&chartMenu, kSubIndicatorItem, false, false, MenuText(kSubIndicatorsCaption), names);
    m_mainView->BuildIndicatorSubMenu(&chartMenu, kCustomIndicatorItem);
}

void CMainFrame::UpdateChartMenus(int flag)
{
    const CContentPane* page = AsChartPage(IBusinessWnd::GetActiveWnd());
    if (page == nullptr || m_mainView == nullptr || page->GetChartMode() == m_nMenusBuiltKind)
        return;
    CMenu* chartMenu = ChartSubmenu();
    if (chartMenu == nullptr)
        return;
    const int mode = page->GetChartMode();
    m_mainView->UpdateViewCombinationMenu(chartMenu->GetSubMenu(kViewCombinationItem));
    // The drawing-tool bar comes back with a chart page when a drawing command showed it and the
    // user has not closed it since; otherwise it stays away.
    if (m_mainView->IsDrawToolbarShown())
        ShowDrawBar();
    else
        HideDrawBar();
    chartMenu->EnableMenuItem(kMainIndicatorItem, MF_BYPOSITION | (flag != 0 ? MF_GRAYED : MF_ENABLED));
    if (mode >= 0 && mode <= 2)
        BuildChartIndicatorMenus(*chartMenu, mode);
    AppendKeyTexts(m_mainMenu, CConfig::GetInstance()->GetHotKeyList(), CurrentFixedKeyTexts());
    m_nMenusBuiltKind = mode;
}

void CMainFrame::UpdateMenusForPane(IBusinessWnd* pane)
{
    if (const CContentPane* page = AsChartPage(pane); page != nullptr) {
        // The submenu stays in the bar while the chart page is active, so its commands are there
        // to choose.
        SwitchChartMenu(1);
        if (const int mode = page->GetChartMode(); mode != pxr9::charts::kChartModeFullTickList)
            UpdateChartMenus(mode == pxr9::charts::kChartModeKLine ? 0 : 1);
    } else {
        SwitchChartMenu(0);
    }
    RefreshMenuBar();
}

void CMainFrame::ReloadMenus()
{
    BuildMainMenu();
    RecalcLayout();
}

void CMainFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    if (pPopupMenu != nullptr)
        pxr9::gui::UpdateMenuCommands(*pPopupMenu, *this, FALSE);
}

} // namespace pxr9::app
