#include "app/ProgramPaneContents.h"

#include "app/AppMessages.h"
#include "app/ChartToolsHost.h"
#include "app/HotKeyDispatch.h"
#include "app/MainMenuRules.h"
#include "app/TickViewContent.h"
#include "app/MainFrame.h"
#include "workspace/ContentPane.h"
#include "workspace/MainView.h"
#include "workspace/WorkspaceMessages.h"
#include "charts/intraday/FenShiWnd.h"
#include "charts/intraday/TickWnd.h"
#include "charts/kline/ChartPageDrawing.h"
#include "charts/kline/ChartPageMaker.h"
#include "charts/kline/KLineView.h"
#include "charts/widgets/DlgZhouQiCiXu.h"
#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "quotes/BoardPages.h"
#include "quotes/DlgKeyAngel.h"
#include "quotes/DlgProduct.h"
#include "quotes/DlgSpecifications.h"
#include "quotes/EditBlockStock.h"
#include "quotes/EditColumn.h"
#include "quotes/ReportView.h"
#include "quotes/logic/ReportLayout.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"

#include <memory>
#include <vector>

namespace pxr9::app {
namespace {

using pxr9::workspace::IPaneContent;

// Commands of the main menu that reach the quote board's dialogs on any page.
constexpr UINT kCmdProductLookup = 32967;
// The trading dialog's web page of the news.
constexpr int kNewsPage = 2;
constexpr UINT kCmdEditBlocks = 33334;

// A symbol given to the linked charts leaves each of them in its chart (K-line, intraday, tick).
constexpr int kChartModeUnchanged = -1;

// A hot-key command chosen in a keyboard wizard goes where the hot key would.
void RunHotKeyCommandFromWizard(int command)
{
    CMainView* view = CMainView::GetMainView();
    if (auto* frame = view != nullptr ? dynamic_cast<CMainFrame*>(view->GetTopLevelParent()) : nullptr)
        DispatchHotKey(command, frame->GetHotKeyTargets());
}

// A keyboard wizard that went away leaves the keyboard to the active pane; when the wizard was the
// active window, the pane's window becomes the active one (as the system passes activation on).
void FocusActivePaneAfterWizard(bool activate)
{
    IBusinessWnd* pane = IBusinessWnd::GetActiveWnd();
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr)
        return;
    if (CWnd* top = pane->GetTopLevelParent(); activate && top != nullptr && top->IsWindowVisible())
        top->SetActiveWindow();
    // Only a pane whose content names its own keyboard window (the quote board) takes the keyboard;
    // the keys of a chart page reach its shown chart through the frame, which knows the chart the
    // wizard's command may just have switched to.
    if (CWnd* keys = pane->KeyboardWindow(); keys != static_cast<CWnd*>(pane))
        keys->SetFocus();
}

// A formula chosen in a keyboard wizard goes on the active chart page.
void ShowIndicatorOnActiveChart(const CString& formula)
{
    auto* pane = dynamic_cast<CContentPane*>(IBusinessWnd::GetActiveWnd());
    if (pane != nullptr && pane->GetBusinessType() == kPaneChart && pane->Content() != nullptr)
        pane->Content()->SetIndicator(formula);
}

// A symbol chosen in a keyboard wizard over a pane of the current page goes to every linked chart of
// the page, with the symbol's own category, and to the page's tick list. The tick list is no linked
// chart (a reloaded tick list shows the first symbol, whatever its state holds): it is given the
// symbol as a row chosen on the board gives it.
void ApplySymbolToPage(int codeId, IBusinessWnd& pane)
{
    CMainView* view = CMainView::GetMainView();
    CodeInfo info;
    if (view == nullptr || !CData::GetInstance()->GetDict().GetCodeInfo(codeId, info))
        return;
    bool onPage = false;
    CPaneLayout::ForEachPane(view->Layout().m_pRoot, [&](IBusinessWnd& shown) { onPage = onPage || &shown == &pane; });
    if (!onPage)
        return;
    const std::unique_ptr<PageParam> param =
        CMainView::MakeBoardChartParam(pane, codeId, info.CategoryKey(), kChartModeUnchanged, false, CString());
    view->Layout().ApplyToAllPanes(*param, &pane);
    if (auto* ticks = dynamic_cast<CContentPane*>(view->TickListPane()); ticks != nullptr && ticks != &pane)
        ticks->ShowSymbol(codeId);
}

// A symbol chosen in the program's keyboard wizard shows in the active pane and on the linked
// charts of its page.
void ShowSymbolInActivePane(int codeId)
{
    auto* pane = dynamic_cast<CContentPane*>(IBusinessWnd::GetActiveWnd());
    if (pane == nullptr || pane->Content() == nullptr)
        return;
    pane->Content()->ShowSymbol(codeId);
    ApplySymbolToPage(codeId, *pane);
}

// The quote board in a pane; its saved state is its own 104-byte layout record. Its chart requests
// go to the main view with the pane as the board.
class QuoteBoardContent final : public IPaneContent, private pxr9::quotes::IReportHost
{
public:
    CWnd* Window() override { return &m_board; }
    // The board hands the keyboard on to its grid.
    CWnd* KeyboardWindow() override { return &m_board; }
    bool Create(CWnd& pane)
    {
        m_pane = dynamic_cast<IBusinessWnd*>(&pane);
        m_board.SetHost(this);
        if (!m_board.Create(CRect(0, 0, 10, 10), &pane))
            return false;
        m_board.InitReportData();
        return true;
    }
    std::vector<std::uint8_t> SaveState() override
    {
        const std::unique_ptr<pxr9::quotes::ReportLayoutRecord> record = m_board.SaveLayout();
        if (record == nullptr)
            return {};
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.get());
        return {bytes, bytes + sizeof(*record)};
    }
    void LoadState(std::span<const std::uint8_t> state) override { m_board.LoadLayout(state.data(), state.size()); }
    int GetCodeId() const override { return const_cast<CReportView&>(m_board).GetSelectedSymbol(); }
    void ShowSymbol(int codeId) override { m_board.LocateSymbol(codeId); }
    std::optional<pxr9::workspace::SymbolList> ShownList() const override
    {
        const pxr9::quotes::ChartPageRequest shown = m_board.MakeChartRequest(0, 0, false);
        return pxr9::workspace::SymbolList{shown.categoryKey, shown.listIsBlock, shown.pageText};
    }
    void ReRequestData() override { m_board.ReRequestData(); }
    void UpdateSkin() override { m_board.UpdateSkin(); }

private:
    void OpenChartPage(const pxr9::quotes::ChartPageRequest& request) override
    {
        CMainView* view = CMainView::GetMainView();
        if (view == nullptr || m_pane == nullptr)
            return;
        view->OpenChartFromBoard(m_pane,
                                 CMainView::MakeBoardChartParam(*m_pane, request.codeId, request.categoryKey,
                                                                request.chartMode, request.listIsBlock,
                                                                request.pageText),
                                 request.apply);
    }

    // The panes of the main view take drops; a chart page among them shows a dropped code.
    CWnd* GetDropArea() override { return CMainView::GetMainView(); }
    bool IsChartPage(CWnd& window) const override
    {
        const auto* pane = dynamic_cast<CContentPane*>(&window);
        return pane != nullptr && pane->GetBusinessType() == kPaneChart;
    }
    void ShowOnChartPage(CWnd& chartPage, const pxr9::quotes::ChartPageRequest& request) override
    {
        auto* pane = dynamic_cast<CContentPane*>(&chartPage);
        if (pane == nullptr || m_pane == nullptr)
            return;
        const std::unique_ptr<PageParam> param = CMainView::MakeBoardChartParam(
            *m_pane, request.codeId, request.categoryKey, request.chartMode, request.listIsBlock, request.pageText);
        CPaneLayout::ApplyToPane(*pane, *param);
    }

    void RunHotKeyCommand(int command) override { RunHotKeyCommandFromWizard(command); }
    void FocusActivePane(bool activate) override { FocusActivePaneAfterWizard(activate); }
    void ShowIndicator(const CString& formula) override { ShowIndicatorOnActiveChart(formula); }
    void ShowSymbolOnPage(int codeId) override
    {
        if (m_pane != nullptr)
            ApplySymbolToPage(codeId, *m_pane);
    }
    void EditBlock(UINT command, int codeId) override
    {
        if (CMainView* view = CMainView::GetMainView(); view != nullptr)
            view->PostMessage(WM_VIEW_EDITBLOCK, command, codeId);
    }
    bool IsMaximised() const override { return m_pane != nullptr && m_pane->m_bMaximised != 0; }
    bool IsFullScreen() const override
    {
        CMainView* view = CMainView::GetMainView();
        const auto* frame = view != nullptr ? dynamic_cast<CMainFrame*>(view->GetTopLevelParent()) : nullptr;
        return frame != nullptr && frame->IsFullScreen();
    }
    void AddHotKeyTexts(CMenu& menu) override
    {
        AppendKeyTexts(menu, CConfig::GetInstance()->GetHotKeyList(), CurrentFixedKeyTexts());
    }
    void PostMainViewCommand(UINT command) override
    {
        if (CMainView* view = CMainView::GetMainView(); view != nullptr)
            view->PostMessage(WM_COMMAND, command, 0);
    }
    void PostActivePaneCommand(UINT command) override
    {
        if (IBusinessWnd* active = IBusinessWnd::GetActiveWnd(); active != nullptr)
            active->PostMessage(WM_COMMAND, command, 0);
    }

    IBusinessWnd* m_pane = nullptr;
    CReportView m_board;
};

// The chart page in a pane; its saved state is the chart page's layout (its fields and its chart's
// state). The page's linkage flag is the pane's; the main view keeps the register of linked pages.
class ChartPageContent final : public IPaneContent, private pxr9::charts::IChartPageHost
{
public:
    CWnd* Window() override { return m_chart.get(); }
    bool Create(CWnd& pane, int chartNumber)
    {
        m_pane = dynamic_cast<CContentPane*>(&pane);
        m_chart = pxr9::kline::MakeChartPage(pane, CRect(0, 0, 10, 10), chartNumber, 1);
        if (!m_chart)
            return false;
        m_chart->SetPageHost(this);
        m_chart->Activate(TRUE);
        return true;
    }
    std::vector<std::uint8_t> SaveState() override { return m_chart->SaveLayout(); }
    void LoadState(std::span<const std::uint8_t> state) override { m_chart->LoadLayout(state); }
    int GetCodeId() const override { return m_chart->GetKLineWnd().GetCodeId(); }
    // The shown chart stays, and so does the list the page steps through.
    void ShowSymbol(int codeId) override { m_chart->ShowSymbolInList(codeId, 0); }
    // The page takes the list given (a category, or a watch-list block by its name).
    void ShowSymbolInList(int codeId, const pxr9::workspace::SymbolList& list) override
    {
        m_chart->SetListBlock(list.isBlock, list.blockName);
        m_chart->ShowSymbolInList(codeId, list.categoryKey);
    }
    void ShowSymbolInChart(int codeId, int chartMode, int klinePeriod) override
    {
        m_chart->ShowSymbolInList(codeId, 0);
        if (klinePeriod > 0)
            m_chart->SetKLineType(klinePeriod);
        m_chart->SwitchChart(chartMode);
    }
    void UpdateSkin() override { m_chart->UpdateSkin(); }
    void HideFloatingPalettes() override
    {
        if (pxr9::kline::ChartPageDrawing* drawing = m_chart->GetDrawing(); drawing != nullptr)
            drawing->OnPageHidden();
    }
    void ReRequestData() override { m_chart->RefreshData(); } // the pane keeps the interval
    bool StepBack() override { return m_chart->StepBackChart(); }
    void ReloadTradeLines() override { m_chart->OnTradeViewsRefreshed(); }
    int GetChartMode() const override { return m_chart->GetChartMode(); }
    int GetPaneCount() const override { return m_chart->GetPaneCount(); }
    bool IsIndicatorOverlay() const override { return m_chart->GetKLineWnd().GetZhiBiaoOverlay() != 0; }
    bool IsKLineLinked() const override { return m_chart->GetKLineWnd().IsLinked() != 0; }
    void SetIndicator(const CString& formulaName) override { m_chart->SetIndicatorByName(formulaName); }

private:
    bool IsPageLinked() const override { return m_pane != nullptr && m_pane->m_bLinkage != 0; }
    void TogglePageLinkage() override
    {
        if (m_pane == nullptr)
            return;
        m_pane->m_bLinkage = m_pane->m_bLinkage != 0 ? 0 : 1;
        if (CMainView* view = CMainView::GetMainView(); view != nullptr)
            view->Layout().UpdateLinkage(m_pane);
    }
    void ShowSymbolOnLinkedPages(int codeId) override
    {
        if (CMainView* view = CMainView::GetMainView(); view != nullptr)
            view->SyncSymbol(codeId, 0);
    }
    std::vector<CKLineView*> LinkedChartPages() override
    {
        std::vector<CKLineView*> pages;
        if (CMainView* view = CMainView::GetMainView(); view != nullptr) {
            for (const auto& [window, pane] : view->Layout().LinkedPanes()) {
                if (CKLineView* page = ChartPageIn(pane); page != nullptr)
                    pages.push_back(page);
            }
        }
        return pages;
    }
    void AfterFormulaEdited() override
    {
        if (CMainView* view = CMainView::GetMainView(); view != nullptr)
            view->RebuildIndicatorMenus();
        if (m_pane != nullptr)
            IBusinessWnd::SetActiveWnd(m_pane);
    }
    void SelectToolbarButton(UINT commandId) override { CQKToolBar::SelectButton(commandId); }
    void RestoreToolbarSelection() override { CQKToolBar::RestoreSelection(); }
    pxr9::charts::IChartToolsHost& MainViewTools() override { return ProgramChartTools(); }

    CContentPane* m_pane = nullptr;
    std::unique_ptr<CKLineView> m_chart;
};

} // namespace

std::unique_ptr<IPaneContent> ProgramPaneContents::MakeContent(int kind, CWnd& pane, int chartNumber)
{
    if (kind == kPaneQuoteBoard) {
        auto board = std::make_unique<QuoteBoardContent>();
        return board->Create(pane) ? std::move(board) : nullptr;
    }
    if (kind == kPaneToolStrip)
        return MakeToolStripContent(pane);
    if (kind == kPaneTickList)
        return MakeTickViewContent(pane);
    if (kind == kPaneChart) {
        auto chart = std::make_unique<ChartPageContent>();
        return chart->Create(pane, chartNumber) ? std::move(chart) : nullptr;
    }
    return nullptr;
}

bool ProgramPaneContents::RunCommand(UINT command, CWnd& owner)
{
    switch (command) {
    case pxr9::workspace::ID_PERIOD_ORDER: {
        CDlgZhouQiCiXu dialog(&owner);
        dialog.DoModal();
        return true;
    }
    case kCmdProductLookup: {
        // Look-up only: the lookup's choice is not used.
        CDlgProduct dialog(&owner);
        dialog.m_nMode = CDlgProduct::kLookupOnly;
        dialog.DoModal();
        return true;
    }
    case ID_EDIT_COLUMNS: {
        // Without a quote board on the page: the column editor over the pages a board would offer.
        CEditColumn dialog(&owner, 0);
        dialog.SetPages(pxr9::quotes::ListBoardPages());
        if (dialog.DoModal() == IDOK) {
            dialog.ApplyColumns();
            CConfig::GetInstance()->NotifyConfigChanged();
        }
        return true;
    }
    case kCmdEditBlocks: {
        CEditBlockStock dialog(&owner, ActiveQuoteBoardPages());
        dialog.DoModal();
        return true;
    }
    case pxr9::workspace::ID_PAGE_NEWS:
        // The main view's news command (a pane's, such as the quote board menu's): the news page of
        // the trading dialog.
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->WebPages().OpenWebPage(kNewsPage);
        return true;
    default:
        return false;
    }
}

void ProgramPaneContents::OpenNewOrder(int codeId)
{
    ::OpenOrderWindow(codeId, 0, 0);
}

void ProgramPaneContents::ShowSpecifications(int codeId, CWnd& owner)
{
    ShowProductSpecifications(codeId, &owner);
}

void ProgramPaneContents::ForgetChartTemplates()
{
    CKLineWnd::ClearLastState();
    CFenShiWnd::ClearLastState();
    CTickWnd::ClearLastState();
}

ProgramPaneContents::ProgramPaneContents() = default;
ProgramPaneContents::~ProgramPaneContents() = default;

CReportView* ActiveQuoteBoard()
{
    auto* pane = dynamic_cast<CContentPane*>(IBusinessWnd::GetActiveWnd());
    if (pane == nullptr || pane->GetBusinessType() != kPaneQuoteBoard || pane->Content() == nullptr)
        return nullptr;
    return dynamic_cast<CReportView*>(pane->Content()->Window());
}

const CPageWnd* ActiveQuoteBoardPages()
{
    CReportView* board = ActiveQuoteBoard();
    return board != nullptr ? &board->GetPageWnd() : nullptr;
}

void ProgramPaneContents::OpenKeyWizard(wchar_t typed, CWnd& mainWindow)
{
    // The quote board's own wizard locates the symbol in the board.
    if (CReportView* board = ActiveQuoteBoard(); board != nullptr && board->GetSafeHwnd() != nullptr) {
        board->OpenKeyWizard(typed);
        return;
    }
    if (m_keyWizard == nullptr) {
        CDLGKeyAngel::Handlers handlers;
        handlers.showSymbol = &ShowSymbolInActivePane;
        handlers.showFormula = &ShowIndicatorOnActiveChart;
        handlers.runCommand = &RunHotKeyCommandFromWizard;
        handlers.focusActivePane = &FocusActivePaneAfterWizard;
        auto wizard = std::make_unique<CDLGKeyAngel>(std::move(handlers));
        if (!wizard->Create(CDLGKeyAngel::kTemplateId, nullptr))
            return;
        m_keyWizard = std::move(wizard);
    }
    CRect client;
    mainWindow.GetClientRect(&client);
    mainWindow.ClientToScreen(&client);
    m_keyWizard->Open(typed, client);
}

} // namespace pxr9::app
