#pragma once
// CKLineView: the chart page. A child window that any parent can host (the workspace's pane, a
// test's frame): it makes one CVirtualScreen over its client area with the drawing layers 0, 1
// and 2, puts its K-line window into it, registers with the K-line and quote stores and routes
// their WM_DATA_NOTIFY changes to the chart.
//
// Hosting: MakeChartPage (charts/kline/ChartPageMaker.h) creates a page as a child of any window;
// size it with MoveWindow; show a code with SetSymbol (the page holds that code's live-quote
// subscription) or, for a new page, InitSymbol (which prefers the code and period of the page
// closed last); Activate(TRUE) when its pane comes to the front (cached bars are shown at once,
// nothing is downloaded again when nothing changed), Activate(FALSE) when it goes to the back.
// UI thread.

#include "workspace/PageRecords.h"
#include "charts/drawing/ChartModes.h"
#include "charts/intraday/FenBiWnd.h"
#include "charts/intraday/FullFenBiWnd.h"
#include "charts/intraday/TickListOwner.h"
#include "charts/intraday/ChartTradeColumn.h"
#include "charts/kline/KLineIndicatorBarChart.h"
#include "charts/intraday/TickIndicatorBarChart.h"
#include "charts/intraday/TickWnd.h"
#include "charts/kline/KLineWnd.h"
#include "charts/kline/TitlePageLink.h"
#include "charts/kline/TradeLineOverlay.h"
#include "charts/intraday/ChartPageLink.h"
#include "charts/intraday/FenShiWnd.h"
#include "charts/intraday/PacedLiveRefresh.h"
#include "charts/widgets/ZhiBiaoSwitchWnd.h"
#include "charts/widgets/ChartPageHost.h"
#include "charts/widgets/ChartToolsHost.h"
#include "charts/widgets/TitleWnd.h"
#include "foundation/ChartSwitches.h"
#include "platform/gui/Wnd.h"
#include "ui/VirtualBorderWnd.h"
#include "ui/VirtualScreen.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CMenu;
namespace pxr9::kline {
class ChartPageDrawing;
} // namespace pxr9::kline

class CKLineView final : public CWnd,
                         public pxr9::charts::IChartPageSwitches,
                         public pxr9::intraday::IChartPageLink,
                         public pxr9::intraday::ITickListOwner
{
public:
    CKLineView();
    ~CKLineView() override;

    // The kind of business pane the main view's layouts know a chart page by.
    static constexpr int kBusinessType = 2;
    // Posted to itself once created: restore the overlay its settings name.
    static constexpr UINT kChartRestoreMessage = WM_USER + 3331;

    // Creates the page as a child of `parent`; `chartNumber` (1..4) selects its settings sections.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, int chartNumber = 1);
    [[nodiscard]] int GetBusinessType() const { return kBusinessType; }

    // Shows a code of the list with category key `categoryKey` (its low three bytes), moving the
    // page's live-quote subscription to it; `keepLines` keeps the drawn lines of the chart. Mode
    // -1 keeps the chart shown; the page shows the K-line chart.
    void SetSymbol(int codeId, int categoryKey, int mode, int keepLines);
    // The first code of a new page: the code and period of the chart page closed last win over
    // `codeId`; the subscription is left as it is.
    void InitSymbol(int codeId, int categoryKey, int mode, int unused);
    // Shows a code another view chose; a key whose low three bytes are 0 keeps the page's list.
    void ShowSymbolInList(int codeId, int categoryKey);
    // The next (direction non-zero) or previous code of the page's list (its watch-list block, else
    // its category) that the trade store knows; the configured first code when the list gives none.
    // Linked pages all show it, with this page's list.
    void StepSymbol(int direction) override;
    // Whether the shown code came from a watch-list block, and the block's name.
    [[nodiscard]] bool IsListBlock() const { return m_pageFields.nonCategory == 1; }
    [[nodiscard]] CString GetListBlockName() const;
    void SetListBlock(bool isBlock, const CString& name);
    void SetKLineType(int type);
    [[nodiscard]] int GetCodeId() const { return m_nCodeId; }
    [[nodiscard]] int GetCategoryKey() const { return m_nCategoryKey; }
    [[nodiscard]] int GetSubscribedCode() const { return m_nSubscribedCode; }
    // The code of the chart page destroyed last (0 before the first).
    [[nodiscard]] static int GetPresetCode();
    // Forgets the chart page destroyed last: the next new page starts from the code it is given.
    static void ClearPresets();
    // The page came to the front (TRUE) or went to the back.
    void Activate(BOOL active);
    // The activation refresh: at most once every 5 s (the first 5 s after the page was made
    // included) the page drops the cached bars of its code and period and asks for them again;
    // without a code it shows the configured first code. TRUE when it refreshed.
    BOOL ReRequestData();
    // The refresh itself, for a host that keeps its own interval (the main view's pane).
    void RefreshData();
    static constexpr DWORD kRefreshIntervalMs = 5000;
    static constexpr UINT kRequestAgainMessage = WM_USER + 889;

    // The trader's positions and orders of the shown code as lines (reloaded at every code change).
    [[nodiscard]] pxr9::kline::CTradeLineOverlay& GetTradeLines() { return m_tradeLines; }
    // Shows or hides the deal lines and keeps the choice for this page's chart number.
    void SetShowDealLine(bool show) override;
    // The side toolbar's switches (charts/kline/KLineViewTools.cpp): the ask and bid lines, the
    // average-price and pending-order lines as the process-wide switches say, the right-hand space.
    void SetShowAskLine(int show) override;
    void SetShowBidLine(int show) override;
    // Repaints the K-line, intraday and tick charts.
    void RedrawCharts();
    void SetShowDealAverageLine() override;
    void SetShowConsignLine() override;
    void SetKLineRightSpace(int on) override;
    // The reference prices of the shown code: read from its file, edited in the reference-line
    // dialog, written back on OK (a missing folder is made; a failed save is told the trader).
    void OnReferenceLines();
    // The trade session changed a position (kind 3) or an order (kind 7) of `codeId`.
    void OnTradeEvent(std::uint32_t id, int kind, int event, int codeId);
    void ReloadTradeLines();
    // The main view refreshed its trade views: the trade lines are rebuilt and the title bar names
    // the product again.
    void OnTradeViewsRefreshed();

    // The chart's context menu at the cursor (BuildChartMenu). The choice comes back as WM_COMMAND.
    void ShowChartMenu() override;
    // The chart's context menu as it is shown: the indicator menu while an indicator is selected,
    // else the shown chart's menu in the language with its check marks; false for the full tick
    // list, which has none.
    bool BuildChartMenu(CMenu& menu);
    // The pane-count menu at a point of the page (WM_CHART_PANEMENU): one to five panes for the
    // shown chart, its count checked; the choice applies at once. Nothing in the full tick list.
    void ShowPaneCountMenu(CPoint point);
    // Carries out one of the page's commands; false for a command the page does not handle.
    bool OnChartCommand(UINT command);
    // The theme changed: the chart reloads its colours and repaints.
    void UpdateSkin();

    // The page's saved layout (charts/kline/ChartLayout.h): its own fields, then the K-line
    // chart's full state block (with its overlays), the intraday chart's block and the tick chart's.
    [[nodiscard]] std::vector<std::uint8_t> SaveLayout();
    // Restores a saved layout or a page parameter record from the main view: empty does nothing,
    // a head of kind 0 shows the dictionary's first code; fields written as -1 keep the page's.
    void LoadLayout(std::span<const std::uint8_t> layout);
    // The page's own fields as the layout keeps them (bars' switches, the list the code came from).
    [[nodiscard]] const PageParam& GetPageFields() const { return m_pageFields; }
    // Adds the overlay symbol the page's chart section names ("OverlayID") when the chart shows
    // none yet; the page asks itself for this once it is created.
    void RestoreOverlay();

    [[nodiscard]] CKLineWnd& GetKLineWnd() { return m_kline; }
    // The charts (charts/kline/KLineViewCharts.cpp): 0 the K-line chart, 1 the intraday chart.
    [[nodiscard]] CFenShiWnd& GetFenShiWnd() { return m_fenshi; }
    [[nodiscard]] int GetChartMode() const { return m_nChartMode; }
    // The panes the shown chart shows.
    [[nodiscard]] int GetPaneCount();
    // Shows the chart of the mode and activates it; nothing when it is shown already.
    void SwitchChart(int mode);
    // Shows the K-line chart in a period, whichever chart was shown (KLineViewCommands.cpp).
    void ShowKLinePeriod(int type, int takeCustomCount);
    // Enter (1): K-line, intraday, tick in turn; Esc (0): back to the previous chart, or the page's
    // parent is asked to go back.
    void CycleChart(int cycle) override;
    // Back to the chart shown before: from the full tick list to the chart it was opened over (the
    // K-line chart when none), else to the previous chart, which is then forgotten. False when the
    // page has no previous chart: going back is then the page's parent's.
    bool StepBackChart();
    void PostPageCommand(UINT command) override;
    void PostPageMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    [[nodiscard]] int ChartPageNumber() const override { return m_nChartNumber; }
    [[nodiscard]] CZhiBiaoSwitchWnd& GetIndicatorBar() { return m_indicatorBar; }
    // The quick-trade column at the right of the charts (charts/kline/KLineViewTrade.cpp).
    [[nodiscard]] pxr9::intraday::ChartTradeColumn& GetTradeColumn() { return m_tradeColumn; }
    // Puts a formula on the chart (a main-chart formula over the bars, any other on the active
    // pane) and lists the indicator tabs again.
    void SetIndicatorByName(const CString& name);
    // The drawn lines' pane tools and palette (charts/kline/ChartPageDrawing.h); null before Create.
    [[nodiscard]] pxr9::kline::ChartPageDrawing* GetDrawing() { return m_drawing.get(); }
    [[nodiscard]] CVirtualScreen& GetScreen() { return m_screen; }
    [[nodiscard]] pxr9::widgets::CTitleWnd& GetTitleWnd() { return m_title; }
    [[nodiscard]] int GetChartNumber() const { return m_nChartNumber; }
    // The pane and main view around the page (linkage, side columns); null: none.
    void SetPageHost(pxr9::charts::IChartPageHost* host) { m_pPageHost = host; }
    [[nodiscard]] pxr9::charts::IChartPageHost* GetPageHost() const { return m_pPageHost; }
    [[nodiscard]] bool IsPageLinked() const { return m_pPageHost != nullptr && m_pPageHost->IsPageLinked(); }
    // A code chosen on the page's title bar: a linked page first shows it on the other linked pages.
    void ShowChosenSymbol(int codeId);

    // The tick chart (charts/kline/KLineViewTick.cpp), shown in chart mode kChartModeTick.
    [[nodiscard]] CTickWnd& GetTickWnd() { return m_tick; }
    // The tick lists (charts/kline/KLineViewTickList.cpp): the compact list of the quick-trade
    // column and the full-page list the page shows in place of its chart (kChartModeFullTickList).
    [[nodiscard]] CFenBiWnd& GetTickList() { return m_tradeColumn.TickList(); }
    [[nodiscard]] CFullFenBiWnd& GetFullTickList() { return m_fullTickList; }
    void ShowFullTickList(bool show);
    [[nodiscard]] bool IsFullTickListShown() const { return m_nChartMode == pxr9::charts::kChartModeFullTickList; }
    // The chart page has no list to switch to on a double click.
    void OnTickListDoubleClick() override {}
    // Esc in the full-page list: the page shows its previous chart again (the K-line chart when it
    // has none).
    void OnTickListEscape() override { ShowFullTickList(false); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Esc on the page belongs to its chart (the chart shown before, else the pane goes back through
    // the page): the pane around the page never acts on it as well. The screen's mouse messages go
    // to the page's tip first, so that it shows once the mouse rests on a line.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void OnDataNotify(WPARAM kind, LPARAM id);
    // A live quote of the code moved the K-line chart's newest bar: the chart re-reads it at most
    // once per interval of the pacer, with every quote held until then.
    void HoldLiveRefresh(int codeId);
    void RefreshKLine(int codeId);
    void ShowCode(int codeId, int categoryKey, int keepLines);
    void MoveSubscription(int codeId);
    void CheckChartMenu(CMenu& menu);
    // The trader's period cycle from the K-line or the tick chart; its tick entry shows the tick chart.
    void StepPeriod(bool forward);
    // The main toolbar's button of a period command the K-line chart took.
    void SelectToolbarButton(UINT command);
    // The next (or previous) pane formula by name that the shown chart accepts, on its active pane.
    void StepPaneIndicator(bool forward);
    [[nodiscard]] bool ShownChartAccepts(const CString& name) const;
    // The shown chart shows `count` panes (1..5); the page's saved counts follow (KLineViewCommands.cpp).
    void ApplyPaneCount(int mode, int count);
    // The configuration's display switches and ex-rights mode; the windows that read them hear of
    // the change (DN_CONFIG_16), the K-line chart asks for its bars again after a new mode.
    static void ToggleDisplaySwitch(pxr9::foundation::ChartSwitch which);
    void ApplyExRightsMode(int mode);
    // KLineViewList.cpp: a trade symbol was removed (DN_TRADE_SYMBOL_DELETED).
    void OnSymbolRemoved(int codeId);
    [[nodiscard]] int NextCodeInList(bool forward) const;
    // The category the page steps through: its list's when that holds the shown code, else the
    // code's own.
    [[nodiscard]] int StepCategoryKey() const;
    // A linked page's new code: every linked page takes the list and shows the code.
    void ShowOnLinkedPages(int codeId, bool isBlock, const CString& block, int categoryKey);
    void DeleteSelectedIndicator();
    // The formula dialogs of the shown chart's selected indicator (charts/kline/KLineViewFormula.cpp).
    [[nodiscard]] CString ShownSelectedIndicatorName() const;
    void RecalcShownSelectedIndicator();
    void ShowSelectedIndicatorParams();
    void ShowSelectedIndicatorUsage();
    void EditSelectedIndicatorFormula();
    // The main pane's scale commands (linear, percent, logarithmic, reversed).
    void ApplyScaleCommand(UINT command);
    void ReverseSubPanes();
    void ChooseOverlay();
    void ChangeSymbol();
    void AddToWatchList();
    // Turns one of the page's bar switches (kept in its saved layout) over.
    static void ToggleSwitch(std::int32_t& barSwitch);
    // Shows or hides one of the bars on every chart page: this one at once, the others on the
    // configuration's notice.
    void SetPageBarShown(pxr9::foundation::PageBar which, bool shown);
    // The page's copies of the bars' switches, saved with its layout, take the configuration's.
    void CopyPageBars();
    void ApplyPageFields(const PageParam& record);
    // Shows the dictionary's first code in the chart of `mode`; nothing before the dictionary came.
    void ShowFirstCode(int mode);
    // KLineViewIndicators.cpp: the indicator bar under the chart and the indicator menu commands.
    void AddIndicatorBar();
    // Places the bar at the bottom when its switch is on; the chart's bottom edge.
    int LayoutIndicatorBar(int width, int height);
    void ToggleIndicatorBar();
    void OnCustomIndicatorCommand(UINT command);
    // The reference-line command and the side toolbar's forwarders; false for another command.
    bool OnToolCommand(UINT command);
    // The title bar (KLineViewTitle.cpp).
    void CreateTitleBar();
    void DetachTitleBar();
    // Places the title bar, its separator and the chart (the title bar shown by its switch).
    void LayoutChildren();
    void ShowTitleForCode();
    // The period this page's number chose last, for a new page; a page read back from its saved
    // layout keeps the chart and period the layout holds.
    void RestoreTitlePeriod();
    void ChooseCustomPeriod();
    bool OnTitleCommand(UINT command);
    void NotifyTitleBar(WPARAM kind);
    // The title bar's collapse buttons; false for another message.
    bool OnTitleMessage(UINT message);
    void OnLinkage();
    // KLineViewTickList.cpp.
    void AddTickLists();
    void RouteTickListNotice(WPARAM kind, LPARAM id);
    // Activates the lists (the full-page one only while shown) and gives them the page's code.
    void ActivateTickLists();
    void ShowTickListCode(int codeId);
    // Places the full-page list over the chart area below `top` while it is shown.
    void LayoutFullTickList(int width, int height, int top);
    bool OnTickListKey(UINT key);
    // The charts (KLineViewCharts.cpp).
    void CreateIntradayChart();
    void DetachIntradayChart();
    [[nodiscard]] CVirtualWnd* ChartOfMode(int mode);
    void SetChartActive(int mode, int active);
    [[nodiscard]] pxr9::widgets::IIndicatorBarChart* IndicatorBarChartOf(int mode);
    [[nodiscard]] std::int32_t CrossHairDay() const;
    void RefreshShownChart();
    bool OnChartModeCommand(UINT command);
    bool OnIntradayCommand(UINT command);
    void RouteToIntradayChart(WPARAM kind, LPARAM id);
    // A key the page received (the main window forwards the keys that are no hot key): to the
    // focused windowless child, else the chart shown.
    void PassKeyToChart(UINT key);
    [[nodiscard]] bool ShownChartHasSelectedIndicator() const;
    // The tick chart (KLineViewTick.cpp): creation, its commands in tick mode, store notices.
    void CreateTickChart();
    bool OnTickCommand(UINT command);
    void RouteTickNotify(WPARAM kind, LPARAM id);
    // The quick-trade column (KLineViewTrade.cpp): made once, placed right of the charts while the
    // information-bar switch is on and the page is wide enough; the charts' right edge.
    void CreateTradeColumn();
    int LayoutTradeColumn(int width, int top, int bottom);

    CVirtualScreen m_screen;
    CKLineWnd m_kline;
    static constexpr UINT_PTR kLiveRefreshTimer = 1;
    pxr9::intraday::PacedLiveRefresh m_liveRefresh{*this, kLiveRefreshTimer,
                                                   [this](int codeId) { RefreshKLine(codeId); }};
    pxr9::kline::CTradeLineOverlay m_tradeLines{m_kline};
    pxr9::kline::KLineIndicatorBarChart m_indicatorBarChart{m_kline};
    CZhiBiaoSwitchWnd m_indicatorBar;
    CFenShiWnd m_fenshi;
    int m_nChartMode = 0; // the K-line chart is shown from the start
    int m_nPreviousMode = -1;
    pxr9::intraday::ChartTradeColumn m_tradeColumn;
    int m_nChartNumber = 1;
    int m_bActive = 0;
    bool m_bReadFromLayout = false; // a saved layout gave the page its chart and period
    int m_nCodeId = 0;
    int m_nCategoryKey = 0;
    int m_nSubscribedCode = 0; // the code whose live quotes this page subscribed (0 none)
    PageParam m_pageFields;    // mode, bar switches, list-is-block flag and list name
    DWORD m_dwRefreshTick = 0; // when the last activation refresh (or the page's making) was
    pxr9::kline::TitlePageLink m_titleLink{*this};
    pxr9::widgets::CTitleWnd m_title;
    CVirtualBorderWnd m_titleSeparator;
    pxr9::charts::IChartPageHost* m_pPageHost = nullptr;
    CTickWnd m_tick;
    pxr9::intraday::TickIndicatorBarChart m_tickBarChart{m_tick};
    CFullFenBiWnd m_fullTickList;
    // Its pane tools point at the K-line, intraday and tick charts above: declared after all of
    // them, it is destroyed before any.
    std::unique_ptr<pxr9::kline::ChartPageDrawing> m_drawing;
    bool m_paneMenuOpen = false; // the pane-count menu is up: a second one waits for it
};
