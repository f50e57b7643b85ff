// The chart page's charts: which one it shows (0 the K-line chart, 1 the intraday chart), the
// switch and the Enter/Esc cycling between them, and the intraday chart's commands and store
// notifications. A further chart is one more case in ChartOfMode, SetChartActive and
// IndicatorBarChartOf.

#include "charts/kline/KLineView.h"

#include "workspace/WorkspaceMessages.h"
#include "charts/kline/ChartCommands.h"
#include "charts/kline/ChartPageDrawing.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/UptrendData.h"
#include "foundation/ConfigNotices.h"
#include "platform/core/Clock.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/LangPublic.h"
#include "ui/SelectDayDlg.h"
#include "marketdata/QuoteArrivals.h"

using namespace pxr9::kline;

namespace {

using pxr9::charts::kChartModeFullTickList;
using pxr9::charts::kChartModeIntraday;
using pxr9::charts::kChartModeKLine;
using pxr9::charts::kChartModeTick;
// Holds the chart page's charts as children of one screen window, of which the current mode shows
// at most one. SwitchChart is where the mode changes: it retires the old chart, brings up the new
// one and points the indicator bar at it, and the menu commands and key cycling end there. The
// remembered previous mode is what stepping back relies on. Commands for the intraday chart set
// its days before switching to it. Store notices reach that chart through RouteToIntradayChart,
// which drops quote data while the chart is hidden or the page inactive.
constexpr int kIntradayChartKind = 1; // the settings section of the intraday chart's pane counts
constexpr WPARAM kQuoteNotice = 4;    // the quote store's second per-code notice

} // namespace

// Sets the chart up in order: its page and indicator bar, its place in the screen, the saved pane
// count, then the saved pane indicators. The uptrend store gets the page's window handle last, so
// that window must exist before this runs.
void CKLineView::CreateIntradayChart()
{
    m_fenshi.SetPage(this);
    m_fenshi.SetIndicatorBar(&m_indicatorBar);
    m_screen.AddChild(&m_fenshi, nullptr, FALSE, CRect());
    m_fenshi.SetPaneCount(CUserUsageHabit::GetInstance()->GetFenShiViewCount(m_nChartNumber));
    m_fenshi.LoadPaneIndicatorsFromHabit();
    CData::GetInstance()->GetUptrendData().AddWnd(GetSafeHwnd());
}

// Has to run while the page still has its window: once the handle is null nothing is removed, and
// the store would keep the handle CreateIntradayChart gave it.
void CKLineView::DetachIntradayChart()
{
    if (GetSafeHwnd() != nullptr) {
        CData::GetInstance()->GetUptrendData().RemoveWnd(GetSafeHwnd());
    }
}

// Null stands for a mode without a chart, so callers test the result before using it.
CVirtualWnd* CKLineView::ChartOfMode(int mode)
{
    switch (mode) {
    case kChartModeKLine:
        return &m_kline;
    case kChartModeIntraday:
        return &m_fenshi;
    case kChartModeTick:
        return &m_tick;
    case kChartModeFullTickList:
        return &m_fullTickList;
    default:
        return nullptr;
    }
}

void CKLineView::SetChartActive(int mode, int active)
{
    switch (mode) {
    case kChartModeKLine:
        m_kline.SetActive(active);
        break;
    case kChartModeIntraday:
        m_fenshi.SetActive(active);
        break;
    case kChartModeTick:
        m_tick.SetActive(active);
        break;
    case kChartModeFullTickList:
        m_fullTickList.SetActive(active);
        break;
    default:
        break;
    }
}

// Never returns null, which lets GetPaneCount and StepPaneIndicator use the result unchecked.
// Modes without a case of their own, the full tick list included, get the K-line chart's adapter.
pxr9::widgets::IIndicatorBarChart* CKLineView::IndicatorBarChartOf(int mode)
{
    switch (mode) {
    case kChartModeIntraday:
        return &m_fenshi;
    case kChartModeTick:
        return &m_tickBarChart;
    default:
        return &m_indicatorBarChart;
    }
}

int CKLineView::GetPaneCount()
{
    return IndicatorBarChartOf(m_nChartMode)->GetPaneCount();
}

// The old chart is deactivated before it is hidden, and the new one is shown and focused before it
// is activated. Asking for the chart already shown does nothing, so the previous mode survives a
// repeated command.
void CKLineView::SwitchChart(int mode)
{
    if (mode == m_nChartMode) {
        return;
    }
    if (CVirtualWnd* shown = ChartOfMode(m_nChartMode)) {
        SetChartActive(m_nChartMode, 0);
        m_screen.ShowChild(shown, FALSE);
    }
    m_nPreviousMode = m_nChartMode;
    m_nChartMode = mode;
    if (CVirtualWnd* chart = ChartOfMode(mode)) {
        m_screen.ShowChild(chart, TRUE);
        m_screen.SetFocusChild(chart);
        // Passes on the page's own state: on an inactive page the chart is shown but not
        // activated.
        SetChartActive(mode, m_bActive);
    }
    m_indicatorBar.SetChart(IndicatorBarChartOf(mode));
    LayoutChildren();
    // The full tick list is never a chart to step back to. Going from intraday (1) to the list
    // stores 1 as previous; returning first stores the list's mode, and this turns it into -1.
    if (m_nPreviousMode == kChartModeFullTickList) {
        m_nPreviousMode = -1;
    }
    m_title.RefreshLayout();
    m_indicatorBar.UpdateIndicatorList();
    m_title.UpdatePeriodCaption();
}

// Returns false when there is nowhere to go back to, and CycleChart then asks the parent instead.
bool CKLineView::StepBackChart()
{
    if (m_nChartMode == kChartModeFullTickList) {
        // With no remembered chart the list falls back to mode 0, the K-line chart. SwitchChart
        // clears the previous mode itself when it leaves the list.
        SwitchChart(m_nPreviousMode >= 0 ? m_nPreviousMode : 0);
        return true;
    }
    if (m_nPreviousMode < 0)
        return false;
    SwitchChart(m_nPreviousMode);
    // SwitchChart has just recorded the chart being left as the previous one. Clearing it allows a
    // single step back, so a second one goes to the parent rather than swinging between two
    // charts.
    m_nPreviousMode = -1;
    return true;
}

// A cycle of 0 steps back; any other value moves on to the next chart.
void CKLineView::CycleChart(int cycle)
{
    if (cycle == 0) {
        if (!StepBackChart()) {
            if (CWnd* parent = GetParent(); parent != nullptr) {
                parent->PostMessage(WM_PANE_COMMAND, kPaneGoBack, reinterpret_cast<LPARAM>(this));
            }
        }
        return;
    }
    switch (m_nChartMode) {
    case kChartModeKLine:
        // The day is read and set before the switch, while the K-line chart with its cross hair is
        // still the one shown.
        m_fenshi.ShowDays(CrossHairDay(), 1);
        SwitchChart(kChartModeIntraday);
        break;
    case kChartModeIntraday:
        SwitchChart(ChartOfMode(kChartModeTick) != nullptr ? kChartModeTick : kChartModeKLine);
        break;
    default:
        SwitchChart(kChartModeKLine);
        break;
    }
}

// Gives the time of the bar under the cross hair, or 0 when no day can be named: no cross hair, a
// period other than day, week or month, or a position off the bars. The intraday commands pass the
// same 0 when they ask for no particular day.
std::int32_t CKLineView::CrossHairDay() const
{
    const int type = m_kline.GetKLineType();
    if (!m_kline.IsCrossHair() || (type != KLINE_DAY && type != KLINE_WEEK && type != KLINE_MONTH)) {
        return 0;
    }
    const int index = m_kline.Geometry().XToIndex(m_kline.GetCrossHairX());
    // The shown range can reach past the loaded bars. With 100 as first shown, a bar count of 50
    // and 120 bars loaded, 100 to 119 pass, while 120 to 149 fail the size test.
    if (index < m_kline.GetFirstShown() || index >= m_kline.GetFirstShown() + m_kline.GetBarCount() ||
        static_cast<std::size_t>(index) >= m_kline.Bars().bars.size()) {
        return 0;
    }
    return m_kline.Bars().bars[static_cast<std::size_t>(index)].time;
}

void CKLineView::RefreshShownChart()
{
    if (m_nChartMode == kChartModeIntraday) {
        // Cleared before the activation, so that the chart does not start again from the stored
        // data of this code.
        CData::GetInstance()->GetUptrendData().ClearUptrend(m_nCodeId);
        m_fenshi.SetActive(1);
        return;
    }
    if (m_nChartMode == kChartModeTick) {
        m_tick.SetActive(1);
        return;
    }
    m_kline.RefreshBars();
}

bool CKLineView::ShownChartHasSelectedIndicator() const
{
    switch (m_nChartMode) {
    case kChartModeIntraday:
        return !m_fenshi.GetSelectedIndicatorName().IsEmpty();
    case kChartModeTick:
        return !m_tick.GetSelectedIndicatorName().IsEmpty();
    default:
        return m_kline.GetSelectedIndicator() != nullptr;
    }
}

BOOL CKLineView::PreTranslateMessage(MSG* pMsg)
{
    const CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    const bool mine = target == this || (target != nullptr && IsChild(target));
    // Esc is taken here, before dispatch, so it reaches the chart whichever child window of the
    // page has the keyboard. TRUE ends its handling, so that child never sees the key.
    if (mine && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        PassKeyToChart(VK_ESCAPE);
        return TRUE;
    }
    // The screen's mouse messages tell the page's tip where the mouse rests: the pane tools and
    // the trade lines only set its text and place.
    if (m_drawing != nullptr && pMsg->hwnd == m_screen.GetSafeHwnd()) {
        m_drawing->RelayToToolTip(*pMsg);
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// The screen's focused child comes first; the shown chart is only the fallback when nothing on the
// screen has the focus.
void CKLineView::PassKeyToChart(UINT key)
{
    CVirtualWnd* target = m_screen.GetFocusChild();
    if (target == nullptr) {
        target = ChartOfMode(m_nChartMode);
    }
    if (target != nullptr) {
        target->OnKeyDown(key);
    }
}

// --- What the intraday chart reaches of the page -------------------------------------------------

void CKLineView::PostPageCommand(UINT command)
{
    PostMessage(WM_COMMAND, command, 0);
}

void CKLineView::PostPageMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessage(message, wParam, lParam);
}

// --- Commands -------------------------------------------------------------------------------------

bool CKLineView::OnChartModeCommand(UINT command)
{
    switch (command) {
    case kCmdKLineChart:
        SwitchChart(kChartModeKLine);
        return true;
    case kCmdPreviousChart:
        CycleChart(0);
        return true;
    case kCmdIntradayChart:
        m_fenshi.ShowDays(0, 1);
        SwitchChart(kChartModeIntraday);
        return true;
    case kCmdCrossHairDay:
        m_fenshi.ShowDays(CrossHairDay(), 1);
        SwitchChart(kChartModeIntraday);
        return true;
    case kCmdOneDay:
        // Changes the days only; unlike kCmdIntradayChart it does not bring the intraday chart to
        // the front.
        m_fenshi.ShowDays(0, 1);
        return true;
    case kCmdPickDay: {
        CSelectDayDlg dialog;
        dialog.m_day = pxr9::core::WallNow(); // the calendar opens on today
        if (dialog.DoModal() == IDOK) {
            // The picked day (local midnight) as its UTC midnight.
            std::tm local{};
            localtime_r(&dialog.m_day, &local);
            // Only the calendar date is carried over, with the time left at zero. At UTC+8, local
            // midnight of 5 March is 16:00 UTC on 4 March, so the unconverted value would fall on
            // the wrong UTC day.
            std::tm utc{};
            utc.tm_year = local.tm_year;
            utc.tm_mon = local.tm_mon;
            utc.tm_mday = local.tm_mday;
            m_fenshi.ShowDays(static_cast<std::int32_t>(timegm(&utc)), 1);
        }
        return true;
    }
    default:
        break;
    }
    if (command >= kCmdDaysFirst && command <= kCmdDaysLast) {
        // The range starts at two days: kCmdDaysFirst gives 2 and kCmdDaysFirst + 3 gives 5. One
        // day has its own command.
        m_fenshi.ShowDays(0, static_cast<int>(command - kCmdDaysFirst) + 2);
        return true;
    }
    // The overlay and cross-hair commands are claimed here only while the intraday chart shows;
    // otherwise they go on to the K-line cases of OnChartCommand.
    return m_nChartMode == kChartModeIntraday && OnIntradayCommand(command);
}

bool CKLineView::OnIntradayCommand(UINT command)
{
    switch (command) {
    case kCmdIndicatorOverlay:
        m_fenshi.SetIndicatorOverlay(m_fenshi.GetIndicatorOverlay() ? 0 : 1);
        m_indicatorBar.UpdateIndicatorList();
        return true;
    case kCmdCrossHair:
        m_fenshi.ToggleCrossHair();
        return true;
    default:
        return false;
    }
}

// --- Store notifications ------------------------------------------------------------------------

void CKLineView::RouteToIntradayChart(WPARAM kind, LPARAM id)
{
    switch (kind) {
    case DN_CONFIG_16:
        m_fenshi.ApplyTheme();
        return;
    case DN_LANGUAGE_CHANGED:
        m_fenshi.ResetAxisWidth();
        return;
    case DN_INDICATORS_CHANGED:
        m_fenshi.OnIndicatorsChanged();
        return;
    default:
        break;
    }
    if (!m_bActive || m_nChartMode != kChartModeIntraday) {
        return;
    }
    switch (kind) {
    case DN_MARKET:
    case kQuoteNotice:
    case DN_UPTREND:
    case DN_ALL:
    case DN_DETAIL_TIMEOUT:
        pxr9::marketdata::NoteQuotesTaken(pxr9::marketdata::QuoteScreen::Intraday);
        // For a timeout the page's own code is used in place of the notice's id; the other kinds
        // carry the code in id.
        m_fenshi.UpdateData(kind == DN_DETAIL_TIMEOUT ? m_nCodeId : static_cast<int>(id), 0);
        break;
    case DN_REQUEST_AGAIN:
        m_fenshi.SetActive(1);
        break;
    default:
        break;
    }
}
