// The chart page's tick chart: made with the page, shown in place of the K-line chart in chart
// mode 2, given the page's code, notifications and commands while it is shown.

#include "charts/kline/KLineView.h"

#include "app/workspace/WorkspaceMessages.h"
#include "charts/kline/ChartCommands.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "formulaui/KlineDlgChangeIndexParam.h"
#include "foundation/ConfigNotices.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DetailData.h"
#include "platform/gui/MessageBox.h"
#include "ui/LangPublic.h"

using namespace pxr9::kline;

namespace {

constexpr UINT kCmdTickChart = 33231;
constexpr UINT kCmdPreviousChart = 33337;
constexpr int kKLineChartMode = 0;
constexpr int kRightBlank = CTickWnd::kDefaultRightBlank;

} // namespace

// --- What the tick chart reaches of the page ---------------------------------------------------------

int TickPageLink::GetChartNumber() const
{
    return m_page.GetChartNumber();
}

void TickPageLink::CycleChart()
{
    m_page.ShowTickChart(false); // K-line -> intraday -> tick -> K-line
}

void TickPageLink::LeaveChart()
{
    m_page.LeaveTickChart();
}

void TickPageLink::StepSymbol(bool /*next*/)
{
    // The page steps through no list of codes yet.
}

void TickPageLink::ShowChartMenu()
{
    m_page.ShowChartMenu();
}

void TickPageLink::PostPageCommand(UINT command)
{
    m_page.PostMessage(WM_COMMAND, command, 0);
}

// --- The page's side -------------------------------------------------------------------------------------

void CKLineView::CreateTickChart()
{
    m_tick.SetPage(&m_tickLink);
    m_tick.SetIndicatorBar(&m_indicatorBar);
    m_tick.SetShowAskLine(pxr9::charts::LineSwitches().askPrice);
    m_tick.SetShowBidLine(pxr9::charts::LineSwitches().bidPrice);
    m_screen.AddChild(&m_tick, nullptr, FALSE, CRect());
    m_tick.SetPaneCount(CUserUsageHabit::GetInstance()->GetTickViewCount(m_nChartNumber));
    m_tick.LoadPaneIndicatorsFromHabit(m_nChartNumber);
    CData::GetInstance()->GetDetailData().AddWnd(GetSafeHwnd());
}

void CKLineView::ShowTickChart(bool show)
{
    if (show == m_bTickShown) {
        return;
    }
    if (show) {
        m_nPreviousChartMode = m_bChartChosen ? kKLineChartMode : -1;
        m_kline.SetActive(0);
        m_screen.ShowChild(&m_kline, FALSE);
    } else {
        m_tick.SetActive(0);
        m_screen.ShowChild(&m_tick, FALSE);
        m_nPreviousChartMode = -1;
    }
    m_bTickShown = show;
    m_bChartChosen = true;
    m_pageFields.chartMode = show ? kTickChartMode : kKLineChartMode; // kept in the saved layout
    LayoutChildren();
    CVirtualWnd& chart = show ? static_cast<CVirtualWnd&>(m_tick) : static_cast<CVirtualWnd&>(m_kline);
    m_screen.ShowChild(&chart, TRUE);
    m_screen.SetFocusChild(&chart);
    if (show) {
        m_tick.SetActive(m_bActive);
        m_indicatorBar.SetChart(&m_tickBarChart);
    } else {
        m_kline.SetActive(m_bActive);
        m_indicatorBar.SetChart(&m_indicatorBarChart);
    }
    m_indicatorBar.UpdateIndicatorList();
    m_title.RefreshLayout();
}

void CKLineView::LeaveTickChart()
{
    if (m_nPreviousChartMode == kKLineChartMode) {
        ShowTickChart(false);
        return;
    }
    if (CWnd* parent = GetParent(); parent != nullptr) {
        parent->PostMessage(WM_PANE_COMMAND, pxr9::workspace::kRequestBack, reinterpret_cast<LPARAM>(this));
    }
}

void CKLineView::ApplyRequestedChartMode(int mode)
{
    if (mode == kTickChartMode) {
        ShowTickChart(true);
    } else if (mode >= 0) {
        ShowTickChart(false);
    }
    m_bChartChosen = true;
}

bool CKLineView::OnTickCommand(UINT command)
{
    if (command == kCmdTickChart) {
        ShowTickChart(true);
        return true;
    }
    if (!m_bTickShown) {
        return false;
    }
    if (PeriodOfCommand(command) >= 0) {
        ShowTickChart(false); // a period is a K-line chart's: the K-line chart takes it
        return false;
    }
    if (command >= kCmdPaneCountFirst && command <= kCmdPaneCountLast) {
        const int count = static_cast<int>(command - kCmdPaneCountFirst) + 1;
        m_tick.SetPaneCount(count);
        CUserUsageHabit::GetInstance()->SetTickViewCount(m_nChartNumber, count);
        m_indicatorBar.UpdateIndicatorList();
        return true;
    }
    switch (command) {
    case kCmdKLineChart:
        ShowTickChart(false);
        return true;
    case kCmdPreviousChart:
        LeaveTickChart();
        return true;
    case kCmdCrossHair:
        m_tick.ToggleCrossHair();
        return true;
    case kCmdDeleteIndicator:
        if (!m_tick.GetSelectedIndicatorName().IsEmpty() &&
            AfxMessageBox(LoadLangText(kAskDeleteIndicatorText), MB_YESNO | MB_ICONQUESTION) == IDYES) {
            m_tick.DeleteSelectedIndicator();
            m_indicatorBar.UpdateIndicatorList();
        }
        return true;
    case kCmdIndicatorParameters: {
        const CString name = m_tick.GetSelectedIndicatorName();
        if (name.IsEmpty()) {
            return true;
        }
        CKlineDlgChangeIndexParam dialog(this);
        dialog.m_strFormulaName = name;
        dialog.SetChart(kTickChartMode, 0);
        if (dialog.DoModal() == IDOK) {
            m_tick.RecalcSelectedIndicator();
        }
        return true;
    }
    default:
        return false;
    }
}

void CKLineView::RouteTickNotify(WPARAM kind, LPARAM id)
{
    switch (kind) {
    case DN_MARKET:
    case DN_TICK:
    case DN_ALL:
        m_tick.UpdateData(static_cast<int>(id), 0);
        break;
    case DN_REQUEST_AGAIN:
        m_tick.UpdateData(m_nCodeId, 1);
        break;
    case DN_DETAIL_TIMEOUT:
        m_tick.UpdateData(m_nCodeId, 0);
        break;
    case DN_CONFIG_16:
        m_tick.RefreshLineColours();
        break;
    case DN_LANGUAGE_CHANGED:
        m_tick.ResetAxisWidth();
        break;
    case DN_INDICATORS_CHANGED:
        m_tick.OnIndicatorsChanged();
        break;
    default:
        break;
    }
}

void CKLineView::SetKLineRightSpace(int on)
{
    if (m_bTickShown) {
        m_tick.SetRightBlank(on != 0 ? kRightBlank : 0);
        m_tick.RecalcLayout();
        m_tick.Redraw();
        return;
    }
    m_kline.SetRightSpace(on != 0 ? CKLineWnd::kDefaultRightSpace : 0);
}
