// The chart page's tick chart (chart mode 2): made with the page, given the page's code, store
// notices and, while it is shown, the page's commands.

#include "charts/kline/KLineView.h"

#include "charts/kline/ChartCommands.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "foundation/ConfigNotices.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DetailData.h"
#include "platform/gui/MessageBox.h"
#include "ui/LangPublic.h"
#include "marketdata/QuoteArrivals.h"

using namespace pxr9::kline;

namespace {

constexpr int kRightBlank = CTickWnd::kDefaultRightBlank;

} // namespace

void CKLineView::CreateTickChart()
{
    m_tick.SetPage(this);
    m_tick.SetIndicatorBar(&m_indicatorBar);
    m_tick.SetShowAskLine(pxr9::charts::LineSwitches().askPrice);
    m_tick.SetShowBidLine(pxr9::charts::LineSwitches().bidPrice);
    // Added hidden and with an empty rectangle; LayoutChildren later gives it the same area as the
    // K-line and intraday charts.
    m_screen.AddChild(&m_tick, nullptr, FALSE, CRect());
    m_tick.SetPaneCount(CUserUsageHabit::GetInstance()->GetTickViewCount(m_nChartNumber));
    m_tick.LoadPaneIndicatorsFromHabit(m_nChartNumber);
    // AddTickLists removes the page's window from this store before adding it again, so running it
    // after this still leaves one registration.
    CData::GetInstance()->GetDetailData().AddWnd(GetSafeHwnd());
}

bool CKLineView::OnTickCommand(UINT command)
{
    // Tested before the mode check because this command has to work while another chart is shown;
    // below that check it would return false in exactly those modes.
    if (command == kCmdTickChart) {
        SwitchChart(pxr9::charts::kChartModeTick);
        return true;
    }
    if (m_nChartMode != pxr9::charts::kChartModeTick) {
        return false;
    }
    switch (command) {
    case kCmdCrossHair:
        m_tick.ToggleCrossHair();
        return true;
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
        pxr9::marketdata::NoteQuotesTaken(pxr9::marketdata::QuoteScreen::Tick);
        m_tick.UpdateData(static_cast<int>(id), 0);
        break;
    // Here and on a timeout the notice's id is ignored and the page's own code is used; only this
    // case passes 1 as the second argument.
    case DN_REQUEST_AGAIN:
        m_tick.UpdateData(m_nCodeId, 1);
        break;
    case DN_DETAIL_TIMEOUT:
        m_tick.UpdateData(m_nCodeId, 0);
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

// The argument is a switch, not a width: any nonzero value sets the default space and 0 removes
// it. Every mode but the tick chart's, the intraday one included, changes the K-line chart.
void CKLineView::SetKLineRightSpace(int on)
{
    if (m_nChartMode == pxr9::charts::kChartModeTick) {
        m_tick.SetRightBlank(on != 0 ? kRightBlank : 0);
        m_tick.RecalcLayout();
        m_tick.Redraw();
        return;
    }
    m_kline.SetRightSpace(on != 0 ? CKLineWnd::kDefaultRightSpace : 0);
}
