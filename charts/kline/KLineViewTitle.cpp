// The chart page's title bar: made with the page, laid out above the K-line chart, told of the
// page's code, period, language and theme, and the commands that reach it or come from it.

#include "charts/kline/KLineView.h"

#include "charts/kline/ChartPageDrawing.h"
#include "charts/widgets/MinuteType.h"
#include "charts/widgets/RenYiZhouqi.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/ZiXuan.h"
#include "ui/LangPublic.h"

using namespace pxr9::kline;

namespace {

constexpr int kTitleBarHeight = 24;
constexpr int kTitleSeparatorBottom = 25;
constexpr UINT kCmdTitleRowFirst = 9513; // 9513 .. 9518: the title bar's actions 13 .. 18
constexpr UINT kCmdTitleRowLast = 9518;
constexpr UINT kCmdTitleActionBase = 9500;
constexpr UINT kCmdDrawingTools = 5004;
constexpr int kDrawingToolsAction = 26;

// The title bar's page buttons move the K-line chart by half the bars it shows, around the bar in
// the middle, and the tick chart by its whole window of ticks.
void PageChart(CKLineWnd& chart, bool forward)
{
    if (forward)
        chart.ShowNextHalfPage();
    else
        chart.ShowPreviousHalfPage();
}

void PageChart(CTickWnd& chart, bool forward)
{
    if (forward)
        chart.PageForward();
    else
        chart.PageBack();
}

// The actions of the K-line and the tick chart, which both scroll, zoom and show a cross-hair.
template <typename Chart>
void RunScrollingChartAction(Chart& chart, pxr9::widgets::TitleChartAction action)
{
    using pxr9::widgets::TitleChartAction;
    switch (action) {
    case TitleChartAction::PageForward:
        PageChart(chart, true);
        break;
    case TitleChartAction::PageBack:
        PageChart(chart, false);
        break;
    case TitleChartAction::ZoomOut:
        chart.ZoomOut();
        break;
    case TitleChartAction::ZoomIn:
        chart.ZoomIn();
        break;
    case TitleChartAction::CrossHair:
        chart.ToggleCrossHair();
        break;
    }
}

} // namespace

// --- What the title bar reaches of the page ------------------------------------------------------

CWnd* TitlePageLink::TitlePageWindow()
{
    return &m_page;
}

int TitlePageLink::TitleChartMode() const
{
    return m_page.GetChartMode();
}

int TitlePageLink::TitlePageCodeId() const
{
    return m_page.GetCodeId();
}

int TitlePageLink::TitleChartNumber() const
{
    return m_page.GetChartNumber();
}

bool TitlePageLink::TitlePageLinked() const
{
    return m_page.IsPageLinked();
}

bool TitlePageLink::TitleDrawingPaletteShown() const
{
    const ChartPageDrawing* drawing = m_page.GetDrawing();
    return drawing != nullptr && drawing->IsPaletteShown();
}

int TitlePageLink::TitleKLineType() const
{
    return m_page.GetKLineWnd().GetKLineType();
}

int TitlePageLink::TitleCustomCount() const
{
    return m_page.GetKLineWnd().GetCustomCount();
}

void TitlePageLink::TitleSetKLineType(int klineType)
{
    m_page.ShowKLinePeriod(klineType, 1);
}

void TitlePageLink::TitleSwitchChart(int chartMode)
{
    m_page.SwitchChart(chartMode);
}

void TitlePageLink::TitleChartAction(int chartMode, pxr9::widgets::TitleChartAction action)
{
    switch (chartMode) {
    case pxr9::charts::kChartModeKLine:
        RunScrollingChartAction(m_page.GetKLineWnd(), action);
        break;
    case pxr9::charts::kChartModeIntraday:
        // The intraday chart shows whole days: its row has the cross-hair only.
        if (action == pxr9::widgets::TitleChartAction::CrossHair) {
            m_page.GetFenShiWnd().ToggleCrossHair();
        }
        break;
    case pxr9::charts::kChartModeTick:
        RunScrollingChartAction(m_page.GetTickWnd(), action);
        break;
    default:
        break;
    }
}

void TitlePageLink::TitleLineTypeCommand(UINT command)
{
    m_page.OnChartCommand(command);
}

void TitlePageLink::TitleShowSymbol(int codeId)
{
    m_page.ShowChosenSymbol(codeId);
}

// --- The page's side ----------------------------------------------------------------------------

void CKLineView::CreateTitleBar()
{
    m_title.SetPage(&m_titleLink);
    const bool shown = m_pageFields.thirdSwitch != 0;
    m_screen.AddChild(&m_title, nullptr, shown ? TRUE : FALSE, CRect());
    m_screen.AddChild(&m_titleSeparator, nullptr, shown ? TRUE : FALSE, CRect());
    m_kline.SetTitleWnd(&m_title);
    // Block and dictionary changes rename the products (the page hears of a language change
    // already, for its indicator bar).
    CData::GetInstance()->GetZiXuan().AddWnd(GetSafeHwnd());
    CData::GetInstance()->GetDict().AddWnd(GetSafeHwnd());
    LayoutChildren();
    m_title.UpdatePeriodCaption();
    m_title.SetLineTypeCaption(m_kline.GetKLineStyle());
}

void CKLineView::DetachTitleBar()
{
    m_kline.SetTitleWnd(nullptr);
    if (GetSafeHwnd() != nullptr) {
        CData::GetInstance()->GetZiXuan().RemoveWnd(GetSafeHwnd());
        CData::GetInstance()->GetDict().RemoveWnd(GetSafeHwnd());
    }
}

void CKLineView::LayoutChildren()
{
    CopyPageBars();
    if (m_screen.GetSafeHwnd() == nullptr) {
        return;
    }
    CRect client;
    m_screen.GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    const bool titleShown = m_pageFields.thirdSwitch != 0;
    m_screen.ShowChild(&m_title, titleShown ? TRUE : FALSE);
    m_screen.ShowChild(&m_titleSeparator, titleShown ? TRUE : FALSE);
    m_screen.MoveChild(&m_title, 0, 0, width, kTitleBarHeight);
    m_screen.MoveChild(&m_titleSeparator, 0, kTitleBarHeight, width, kTitleSeparatorBottom);
    const int chartBottom = LayoutIndicatorBar(width, height);
    const int chartTop = titleShown ? kTitleSeparatorBottom : 0;
    const int chartRight = LayoutTradeColumn(width, chartTop, chartBottom);
    m_screen.MoveChild(&m_kline, 0, chartTop, chartRight, chartBottom);
    m_screen.MoveChild(&m_fenshi, 0, chartTop, chartRight, chartBottom);
    m_screen.MoveChild(&m_tick, 0, chartTop, chartRight, chartBottom);
    LayoutFullTickList(chartRight, height, chartTop);
}

void CKLineView::ShowTitleForCode()
{
    m_title.RefreshLayout();
    m_title.UpdatePeriodCaption();
    m_title.SwitchProduct(m_nCodeId);
}

void CKLineView::RestoreTitlePeriod()
{
    if (m_bReadFromLayout) {
        return;
    }
    const int saved = CUserUsageHabit::GetInstance()->GetChartInt(m_nChartNumber, L"MinuteType", -1);
    if (saved >= 1 && saved <= pxr9::widgets::kMinuteTypeCount) {
        m_title.RestorePeriod(saved);
    }
}

void CKLineView::ChooseCustomPeriod()
{
    CRenYiZhouqi dialog(this);
    if (dialog.DoModal() == IDOK) {
        ShowKLinePeriod(dialog.GetKLineType(), 1);
        SelectToolbarButton(pxr9::widgets::kCmdCustomPeriod);
    } else {
        m_title.RestorePeriodCaption();
        if (m_pPageHost != nullptr) {
            m_pPageHost->RestoreToolbarSelection();
        }
    }
}

bool CKLineView::OnTitleCommand(UINT command)
{
    if (command >= kCmdTitleRowFirst && command <= kCmdTitleRowLast) {
        m_title.OnButtonClick(static_cast<int>(command - kCmdTitleActionBase));
        return true;
    }
    switch (command) {
    case kCmdDrawingTools:
        m_title.OnButtonClick(kDrawingToolsAction);
        return true;
    case pxr9::widgets::kCmdCustomPeriod:
        ChooseCustomPeriod();
        return true;
    case pxr9::widgets::kCmdPageLinkage:
        OnLinkage();
        return true;
    default:
        return false;
    }
}

void CKLineView::ShowChosenSymbol(int codeId)
{
    // A product of the title bar's list keeps the list the page's code came from. A linked page is
    // one of the linked pages the main view shows the code on, once.
    if (IsPageLinked()) {
        m_pPageHost->ShowSymbolOnLinkedPages(codeId);
        return;
    }
    SetSymbol(codeId, m_nCategoryKey, -1, 0);
}

void CKLineView::OnLinkage()
{
    // A page outside the main view has no linked pages to join.
    if (m_pPageHost != nullptr) {
        m_pPageHost->TogglePageLinkage();
        CUserUsageHabit::GetInstance()->SetChartBool(m_nChartNumber, L"Linkage", m_pPageHost->IsPageLinked());
    }
    // The link button shows the flag, whatever its own click made of its check.
    m_title.RefreshLayout();
}

bool CKLineView::OnTitleMessage(UINT message)
{
    if (message != pxr9::widgets::kTitleLeftCollapseMessage && message != pxr9::widgets::kTitleRightCollapseMessage) {
        return false;
    }
    if (m_pPageHost != nullptr) {
        m_pPageHost->MainViewTools().ToggleSidePane(message == pxr9::widgets::kTitleLeftCollapseMessage
                                                        ? pxr9::charts::SideColumn::QuoteBoard
                                                        : pxr9::charts::SideColumn::TickList);
    }
    return true;
}

void CKLineView::NotifyTitleBar(WPARAM kind)
{
    switch (kind) {
    case DN_ZIXUAN_BLOCKS:
    case DN_DICT_CHANGED:
        m_title.LoadBlockKeys();
        m_title.RebuildBlockSets();
        break;
    case DN_LANGUAGE_CHANGED:
        m_title.RebuildBlockSets(); // the products' names in the new language
        m_title.UpdateLang();
        break;
    default:
        break;
    }
}
