// The main view's chart menus (indicator popups, the view-combination submenu and the commands it
// passes on to the active pane), the fan-out after a trade change and printing of the view.

#include "workspace/ContentPane.h"
#include "workspace/MainView.h"
#include "workspace/WorkspaceMessages.h"
#include "workspace/WorkspaceTexts.h"

#include "foundation/ChartSwitches.h"
#include "foundation/DataBase.h"
#include "marketdata/DataNotifyKinds.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/PrintDialog.h"
#include "platform/gui/PrintPreview.h"

namespace {

using namespace pxr9::workspace;
using namespace pxr9::ui;

} // namespace

// Registers handlers only; no command runs here. Commands that concern a chart are passed on with
// ForwardToActivePane, while the update handlers read the state directly from ActiveChartPage or
// the configuration each time an item is refreshed, so no check state is stored in the view.
void CMainView::MapChartCommands()
{
    // Indicator items and chart periods, and the chart's own switches, go to the active pane.
    MapCommandRange(kMainIndicatorFirst, kIndicatorCommandLast, [this](UINT id) { ForwardToActivePane(id); });
    MapCommandRange(ID_CHART_PERIOD_FIRST, ID_CHART_PERIOD_LAST, [this](UINT id) { ForwardToActivePane(id); });
    MapCommand(ID_INDICATOR_OVERLAY, [this] { ForwardToActivePane(ID_INDICATOR_OVERLAY); });
    MapCommand(ID_CROSS_HAIR, [this] { ForwardToActivePane(ID_CROSS_HAIR); });
    MapCommand(ID_REFERENCE_LINES, [this] { ForwardToActivePane(ID_REFERENCE_LINES); });
    // Greyed both when the active pane is no chart page and when the chart is in a mode other than
    // 0.
    MapUpdateCommandUi(ID_REFERENCE_LINES, [this](CCmdUI* cmdUI) {
        const CContentPane* chart = ActiveChartPage();
        cmdUI->Enable(chart != nullptr && chart->GetChartMode() == 0 ? TRUE : FALSE);
    });
    MapCommand(ID_PERIOD_BAR, [this] { ForwardToActivePane(ID_PERIOD_BAR); });
    // The id is captured by value because the handler outlives the loop; a reference would dangle
    // once the loop has ended.
    for (const UINT id : {ID_OVERLAY_SYMBOL, ID_SCALE_LINEAR, ID_SCALE_LOG, ID_SCALE_PERCENT})
        MapCommand(id, [this, id] { ForwardToActivePane(id); });
    // The one command here that reaches the pane under another id than the menu's, so it cannot
    // join the loop above.
    MapCommand(ID_PERIOD_CYCLE, [this] { ForwardToActivePane(ID_CHART_PERIOD_CYCLE); });
    // The price adjustment is the configuration's: the item of the current mode is checked.
    MapCommandRange(ID_EX_RIGHTS_FIRST, ID_EX_RIGHTS_LAST, [this](UINT id) { ForwardToActivePane(id); });
    MapUpdateCommandUiRange(ID_EX_RIGHTS_FIRST, ID_EX_RIGHTS_LAST, [](CCmdUI* cmdUI) {
        cmdUI->SetCheck(static_cast<int>(cmdUI->m_nID - ID_EX_RIGHTS_FIRST) == pxr9::foundation::GetExRightsMode());
    });
    MapCommandRange(ID_VIEW_COMBINATION_FIRST, ID_VIEW_COMBINATION_LAST, [this](UINT id) { ForwardToActivePane(id); });
    // Item offsets start at 0 and pane counts at 1, hence the + 1: the item at offset 2 is checked
    // when the chart shows 3 panes. Without an active chart page the check is left as it was.
    MapUpdateCommandUiRange(ID_VIEW_COMBINATION_FIRST, ID_VIEW_COMBINATION_LAST, [this](CCmdUI* cmdUI) {
        if (const CContentPane* chart = ActiveChartPage(); chart != nullptr)
            cmdUI->SetCheck(static_cast<int>(cmdUI->m_nID - ID_VIEW_COMBINATION_FIRST) + 1 == chart->GetPaneCount());
    });
    // In chart mode 2 the item is unchecked even if the chart reports the overlay as on.
    MapUpdateCommandUi(ID_INDICATOR_OVERLAY, [this](CCmdUI* cmdUI) {
        if (const CContentPane* chart = ActiveChartPage(); chart != nullptr)
            cmdUI->SetCheck(chart->GetChartMode() != 2 && chart->IsIndicatorOverlay() ? 1 : 0);
    });
    // The linkage item goes to the chart page and is checked while its K-lines are linked.
    MapCommand(ID_KLINE_LINKAGE, [this] { ForwardToActivePane(ID_KLINE_LINKAGE); });
    MapUpdateCommandUi(ID_KLINE_LINKAGE, [this](CCmdUI* cmdUI) {
        if (const CContentPane* chart = ActiveChartPage(); chart != nullptr)
            cmdUI->SetCheck(chart->IsKLineLinked() ? 1 : 0);
    });
    // The drawing tools go to the active pane and bring up the frame's drawing-tool bar.
    MapCommandRange(ID_DRAW_TOOL_FIRST, ID_DRAW_TOOL_LAST, [this](UINT id) {
        ForwardToActivePane(id);
        if (m_menuBarHost != nullptr && !m_menuBarHost->IsDrawBarVisible()) {
            m_menuBarHost->ShowDrawBar();
            m_bDrawToolbar = 1;
        }
    });
    MapCommand(ID_PRINT, [this] { OnPrintCommand(); });
    MapCommand(ID_PRINT_PREVIEW, [this] { OnPrintPreviewCommand(); });
}

// The command is posted, not sent: the caller carries on before the pane has handled it and gets
// no result. Without an active pane that has a window the command is dropped silently.
void CMainView::ForwardToActivePane(UINT command)
{
    if (IBusinessWnd* active = IBusinessWnd::GetActiveWnd(); active != nullptr && active->GetSafeHwnd() != nullptr)
        active->PostMessage(WM_COMMAND, command, 0);
}

// The kind test is what permits the static_cast, so kPaneChart must be reported by CContentPane
// objects only. Callers have to expect null whenever another kind of pane is active.
CContentPane* CMainView::ActiveChartPage() const
{
    IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
    return active != nullptr && active->GetBusinessType() == kPaneChart ? static_cast<CContentPane*>(active) : nullptr;
}

void CMainView::BuildIndicatorMenu(CMenu* menu, int position, bool mainOnly, bool selected, const CString& caption,
                                   const std::vector<CString>* names)
{
    if (menu == nullptr)
        return;
    // The main-chart choice wins when both flags are set; with neither, the indicators are
    // grouped.
    const IndicatorPopupKind kind = mainOnly   ? IndicatorPopupKind::MainOnly
                                    : selected ? IndicatorPopupKind::Selected
                                               : IndicatorPopupKind::Grouped;
    m_indicatorMenus.BuildIndicatorMenu(menu, position, kind, caption, names, CurrentIndicatorLibrary());
}

void CMainView::BuildIndicatorSubMenu(CMenu* menu, int position)
{
    m_indicatorMenus.BuildIndicatorSubMenu(menu, position, text::Load(text::kUnrestrictedIndicators));
}

void CMainView::UpdateViewCombinationMenu(CMenu* menu)
{
    const CContentPane* chart = ActiveChartPage();
    if (menu == nullptr || chart == nullptr)
        return;
    const int shown = chart->GetPaneCount();
    // A chart in mode 0 is offered all five combinations however many panes it shows now; in other
    // modes the number shown decides.
    const int count = chart->GetChartMode() == 0 ? 5 : shown;
    // Deleting position 2 repeatedly removes the third, fourth and fifth items, because the later
    // ones move up each time. The first two stay, so repeated calls do not pile up items.
    for (int removed = 0; removed < 3; ++removed)
        menu->DeleteMenu(2, MF_BYPOSITION);
    if (count == 2)
        return;
    menu->AppendMenu(MF_STRING, ID_VIEW_COMBINATION_FIRST + 2, text::Load(text::kViewCombinationThree));
    if (count == 3)
        return;
    if (count == 5) {
        menu->AppendMenu(MF_STRING, ID_VIEW_COMBINATION_FIRST + 3, text::Load(text::kViewCombinationFour));
        menu->AppendMenu(MF_STRING, ID_VIEW_COMBINATION_FIRST + 4, text::Load(text::kViewCombinationFive));
    }
    // Positions start at 0. A mode 0 chart showing 3 panes gets items three to five appended
    // again, then position 2 is checked and the others are cleared.
    for (int position = 0; position < menu->GetMenuItemCount(); ++position)
        menu->CheckMenuItem(static_cast<UINT>(position),
                            MF_BYPOSITION | (position == shown - 1 ? MF_CHECKED : MF_UNCHECKED));
}

// The tick list is refreshed by a direct call, so it has been told its code before the posted
// notifications to the charts and the board are handled. Only the first tick list and the first
// quote board are served, but every chart page is. A kind the page lacks is skipped.
void CMainView::RefreshTradePanes()
{
    std::list<IBusinessWnd*> ticks;
    CollectPanes(m_layout.m_pRoot, kPaneTickList, ticks);
    if (auto* tick = ticks.empty() ? nullptr : dynamic_cast<CContentPane*>(ticks.front()); tick != nullptr)
        tick->ShowSymbol(tick->GetCodeId());
    std::list<IBusinessWnd*> charts;
    CollectPanes(m_layout.m_pRoot, kPaneChart, charts);
    for (IBusinessWnd* chart : charts)
        chart->PostMessage(WM_DATA_NOTIFY, DN_TRADE_VIEWS, 0);
    std::list<IBusinessWnd*> boards;
    CollectPanes(m_layout.m_pRoot, kPaneQuoteBoard, boards);
    if (!boards.empty())
        boards.front()->PostMessage(WM_DATA_NOTIFY, DN_MARKET, 0);
}

void CMainView::OnPrintCommand()
{
    if (!pxr9::gui::HasDefaultPrinter()) {
        ShowPrompt(text::Load(text::kNoDefaultPrinter));
        return;
    }
    // The toolbar has to slide away before the capture, while the picture is still to be taken.
    SlideFloatingToolbarAway();
    m_printCapture.Capture(*this, CurrentPrintColorKeys());
    const CString title = text::Load(text::kPrintTitle);
    // The callback draws from the stored capture, not from the live view. It holds the local title
    // by reference, so it must not be kept for use after this method returns.
    pxr9::gui::PrintWithDialog(
        this, title, [this, &title](CDC& printer) { m_printCapture.PrintDocument(printer, title); },
        pxr9::gui::PageOrientation::Landscape);
}

void CMainView::OnPrintPreviewCommand()
{
    m_printCapture.Capture(*this, CurrentPrintColorKeys());
    const CString title = text::Load(text::kPrintTitle);
    // The preview draws through the same PrintDocument call and landscape setting as the print
    // command, and the same limit on the title reference applies.
    pxr9::gui::ShowPrintPreview(
        this, title, [this, &title](CDC& printer) { m_printCapture.PrintDocument(printer, title); },
        pxr9::gui::PageOrientation::Landscape);
}
