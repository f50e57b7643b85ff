// The chart page's commands and its menus (the context menu of each chart, the pane-count menu):
// indicators, panes, scales, styles and the switches of the chart, each saved where the chart keeps
// it.

#include "charts/kline/KLineView.h"

#include "workspace/MainView.h"
#include "workspace/WorkspaceMessages.h"
#include "charts/kline/ChartPageDrawing.h"
#include "charts/kline/ChartCommands.h"
#include "charts/kline/ChartMenuTexts.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/ZiXuan.h"
#include "quotes/DlgProduct.h"
#include "trading/session/TradeModule.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Menu.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/WindowTypes.h"
#include "ui/IndicatorMenus.h"
#include "ui/LangPublic.h"
#include "ui/MenuFromTemplate.h"
#include "ui/ShellServices.h"

#include <algorithm>

using namespace pxr9::kline;

// Turns menu picks and hot keys into changes of the charts, the page's bars and the saved
// settings. OnChartCommand is the entry: it offers a command to the specialised handlers first,
// then tries the command ranges, then the single commands. The context menu is built anew from the
// current state each time and its picks come back to the page as commands, while the pane-count
// menu returns its choice directly to ApplyPaneCount. Settings shared between pages are stored
// first and announced afterwards, so that listeners read the new value.
bool CKLineView::BuildChartMenu(CMenu& menu)
{
    const UINT chartMenu = ChartMenuOfMode(m_nChartMode);
    if (chartMenu == 0) {
        return false; // the full tick list has no chart menu
    }
    const bool indicator = ShownChartHasSelectedIndicator();
    // A selected indicator replaces the chart's menu with its own, which gets neither the chart
    // texts nor the check marks below.
    if (!pxr9::ui::LoadContextMenu(indicator ? kIndicatorMenu : chartMenu, menu)) {
        return false;
    }
    if (!indicator) {
        ApplyChartMenuTexts(menu);
        CheckChartMenu(menu);
    }
    return true;
}

void CKLineView::ShowChartMenu()
{
    CMenu menu;
    if (!BuildChartMenu(menu)) {
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    // Without TPM_RETURNCMD the pick arrives at this page as a command message, so nothing is read
    // from the call here.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

// Marks go by command id, and CheckMenuItem passes over an id the loaded menu does not contain.
// One routine can therefore serve the menus of the different charts.
void CKLineView::CheckChartMenu(CMenu& menu)
{
    const auto check = [&menu](UINT command, bool on) {
        menu.CheckMenuItem(command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    };
    const int panes = GetPaneCount();
    for (UINT command = kCmdPaneCountFirst; command <= kCmdPaneCountLast; ++command) {
        // The first command stands for one pane, so with three panes kCmdPaneCountFirst + 2 is the
        // one checked.
        check(command, static_cast<int>(command - kCmdPaneCountFirst) + 1 == panes);
    }
    if (m_nChartMode == pxr9::charts::kChartModeKLine) {
        const CKLineWnd& kline = m_kline;
        const KLineGeometry& geometry = kline.Geometry();
        check(kCmdLinearScale, geometry.coordinateType == kCoordinateLinear);
        check(kCmdPercentScale, geometry.coordinateType == kCoordinatePercent);
        check(kCmdReverseScale, geometry.reversed != 0);
        check(kCmdReverseSubPanes, geometry.subReversed != 0);
        check(kCmdIndicatorOverlay, kline.GetZhiBiaoOverlay() != 0);
        check(kCmdAddOverlay, !kline.GetOverlays().empty());
        // The opposite of the line above: exactly one of the two overlay items is checked, this
        // one when no overlay is present.
        check(kCmdRemoveOverlays, kline.GetOverlays().empty());
        using pxr9::foundation::ChartSwitch;
        check(kCmdFallBarsHollow, IsChartSwitchOn(ChartSwitch::FallBarsHollow));
        check(kCmdRiseBarsFilled, IsChartSwitchOn(ChartSwitch::RiseBarsFilled));
        check(kCmdSmoothLines, IsChartSwitchOn(ChartSwitch::SmoothLines));
        check(kCmdDealLines, m_tradeLines.Switches().dealLines);
    }
    if (m_nChartMode == pxr9::charts::kChartModeIntraday && m_fenshi.GetDaysLoaded() > 0) {
        const int days = m_fenshi.GetDayCount();
        // Mirrors the offsets in OnChartModeCommand: 2 days gives kCmdDaysFirst and 6 days gives
        // kCmdDaysFirst + 4. Until some days are loaded no item is marked.
        const UINT dayItem = days == 1                ? kCmdOneDay
                             : days >= 2 && days <= 6 ? kCmdDaysFirst + static_cast<UINT>(days - 2)
                                                      : kCmdPickDay;
        check(dayItem, true);
    }
    check(kCmdIndicatorBar, pxr9::foundation::IsPageBarShown(pxr9::foundation::PageBar::Indicator));
    check(kCmdGridLines, CUserUsageHabit::GetInstance()->GetGridLine() != 0);
    for (UINT command = kCmdChartLayoutFirst; command <= kCmdChartLayoutLast; ++command) {
        check(command,
              static_cast<int>(command - kCmdChartLayoutFirst) == CUserUsageHabit::GetInstance()->GetChartMode());
    }
}

// Takes a point in the page's client coordinates. It does nothing for a mode without a chart menu,
// or while an earlier pane menu is still open.
void CKLineView::ShowPaneCountMenu(CPoint point)
{
    if (m_paneMenuOpen || ChartMenuOfMode(m_nChartMode) == 0) {
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    const int panes = GetPaneCount();
    for (int count = 1; count <= kMaxPaneCount; ++count) {
        // The item id is the pane count itself, starting at 1 because TrackPopupMenu returns 0
        // when the menu is dismissed.
        menu.AppendMenu(MF_STRING | (count == panes ? MF_CHECKED : MF_UNCHECKED), static_cast<UINT>(count),
                        PaneCountText(count));
    }
    ClientToScreen(&point);
    // The count applies to the chart the menu was opened over, whatever the page shows meanwhile.
    const int mode = m_nChartMode;
    // Copied to a local because the menu runs its own message loop, during which the page can be
    // destroyed. Reading m_hWnd or any other member afterwards would then touch a dead object.
    const HWND page = m_hWnd;
    // Guards against a second menu, since messages keep arriving while TrackPopupMenu waits. It is
    // reset only after the window is known to have survived.
    m_paneMenuOpen = true;
    const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, this);
    if (!::IsWindow(page)) {
        return; // the page was destroyed while its menu was open
    }
    m_paneMenuOpen = false;
    // Drops the 0 of a dismissed menu.
    if (chosen >= 1 && chosen <= static_cast<UINT>(kMaxPaneCount)) {
        ApplyPaneCount(mode, static_cast<int>(chosen));
    }
}

// Sets the count on the chart of the given mode, which need not be the one shown, and saves it for
// that chart kind and this page's chart number.
void CKLineView::ApplyPaneCount(int mode, int count)
{
    switch (mode) {
    case pxr9::charts::kChartModeKLine:
        m_kline.SetPaneCount(count);
        break;
    case pxr9::charts::kChartModeIntraday:
        m_fenshi.SetPaneCount(count);
        break;
    case pxr9::charts::kChartModeTick:
        m_tick.SetPaneCount(count);
        break;
    default:
        return; // the full tick list has no panes
    }
    // The mode is handed to SavePaneCount as the chart kind, so the two numberings must agree.
    // Renumbering either would store a count under another chart's settings, and this stops the
    // build instead.
    static_assert(pxr9::widgets::kKLineChartKind == pxr9::charts::kChartModeKLine &&
                  pxr9::widgets::kIntradayChartKind == pxr9::charts::kChartModeIntraday &&
                  pxr9::widgets::kTickChartKind == pxr9::charts::kChartModeTick);
    pxr9::widgets::SavePaneCount(mode, m_nChartNumber, count);
    m_indicatorBar.UpdateIndicatorList();
}

void CKLineView::ShowKLinePeriod(int type, int takeCustomCount)
{
    // The period is set before the switch, so the chart comes to the front with its new period
    // already chosen.
    m_kline.SetKLineType(type, takeCustomCount);
    SwitchChart(pxr9::charts::kChartModeKLine);
}

void CKLineView::SelectToolbarButton(UINT command)
{
    if (m_pPageHost != nullptr) {
        m_pPageHost->SelectToolbarButton(command);
    }
}

// Does nothing on the intraday chart and the full tick list, which are not part of the cycle.
void CKLineView::StepPeriod(bool forward)
{
    // The cycle runs through the K-line periods and the tick chart (its entry 0).
    const bool tick = m_nChartMode == pxr9::charts::kChartModeTick;
    if (m_nChartMode != pxr9::charts::kChartModeKLine && !tick) {
        return;
    }
    // The tick chart enters the cycle as 0 and a K-line chart as its own type. A result of 0 means
    // the tick chart, a positive one a K-line period, and a negative one leaves the page as it is.
    const int period =
        NextPeriodInCycle(CConfig::GetInstance()->m_vecPeriods, tick ? 0 : m_kline.GetKLineType(), forward);
    if (period == 0) {
        SwitchChart(pxr9::charts::kChartModeTick);
    } else if (period > 0) {
        ShowKLinePeriod(period, 0);
    }
}

// Moves the active pane to the next or previous indicator. The candidates are the working formulas
// not meant for the main chart, narrowed to those the shown chart accepts.
void CKLineView::StepPaneIndicator(bool forward)
{
    if (m_nChartMode == pxr9::charts::kChartModeFullTickList) {
        return; // no chart shows
    }
    pxr9::widgets::IIndicatorBarChart& chart = *IndicatorBarChartOf(m_nChartMode);
    const CString current = chart.GetActivePaneIndicator();
    // Without a current indicator the cycle has no starting point.
    if (current.IsEmpty()) {
        return;
    }
    std::vector<CString> paneFormulas;
    for (const CFormularContent* formula : CData::GetInstance()->GetKLineData().GetFormulas().GetWorkingFormulas()) {
        if (formula->m_fixed.mainChart == 0) {
            paneFormulas.push_back(formula->m_name);
        }
    }
    // The filter is asked about the shown chart while the cycle runs, so names it cannot take are
    // skipped over. An empty result means there is nothing to change to.
    const CString next = NextNameInCycle(std::move(paneFormulas), current, forward,
                                         [this](const CString& name) { return ShownChartAccepts(name); });
    if (!next.IsEmpty()) {
        chart.SetIndicator(next);
        m_indicatorBar.UpdateIndicatorList();
    }
}

// The K-line chart takes every name; the other modes take only names from the intraday list.
bool CKLineView::ShownChartAccepts(const CString& name) const
{
    if (m_nChartMode == pxr9::charts::kChartModeKLine) {
        return true;
    }
    const std::vector<CString>& accepted = pxr9::ui::IntradayIndicatorNames();
    return std::find(accepted.begin(), accepted.end(), name) != accepted.end();
}

void CKLineView::ToggleDisplaySwitch(pxr9::foundation::ChartSwitch which)
{
    // Stored before the notice goes out, because the charts read the switch again when they are
    // told.
    pxr9::foundation::ToggleChartSwitch(which);
    CConfig::GetInstance()->NotifyConfig16();
}

void CKLineView::ApplyExRightsMode(int mode)
{
    // The mode has to be in place before the activation, which is what sets off the new request
    // for bars.
    pxr9::foundation::SetExRightsMode(mode);
    m_kline.SetActive(1); // the bars are asked for again
}

// Nothing changes until the user has agreed, and without a selected indicator the question is not
// even asked.
void CKLineView::DeleteSelectedIndicator()
{
    if (ShownSelectedIndicatorName().IsEmpty() ||
        !pxr9::ui::Accepted(pxr9::ui::ShowMessageDlg(LoadLangText(kAskDeleteIndicatorText), MB_YESNO | MB_ICONQUESTION,
                                                     GetSafeHwnd()))) {
        return;
    }
    // The indicator bar goes away with the indicator, and stays away on the next start.
    SetPageBarShown(pxr9::foundation::PageBar::Indicator, false);
    switch (m_nChartMode) {
    case pxr9::charts::kChartModeIntraday:
        m_fenshi.DeleteSelectedIndicator();
        break;
    case pxr9::charts::kChartModeTick:
        m_tick.DeleteSelectedIndicator();
        break;
    default:
        m_kline.DeleteSelectedIndicator();
        break;
    }
    m_indicatorBar.UpdateIndicatorList();
    // Needed although SetPageBarShown lays out too: that call returns early when the bar was
    // already hidden, and otherwise ran before the indicator was deleted.
    LayoutChildren();
}

void CKLineView::ChooseOverlay()
{
    CDlgProduct lookup(this);
    lookup.m_nMode = CDlgProduct::kOverlayProduct;
    // OK alone is not enough: the dialog can close without a result, which is tested before the
    // code is read.
    if (lookup.DoModal() == IDOK && lookup.GetResult()) {
        m_kline.AddOverlay(lookup.GetResult()->codeId);
    }
}

// A cancelled dialog, a missing result and a code id of -1 all leave the symbol unchanged.
void CKLineView::ChangeSymbol()
{
    CDlgProduct lookup(this);
    lookup.m_nMode = CDlgProduct::kChangeProduct;
    if (lookup.DoModal() != IDOK || !lookup.GetResult() || lookup.GetResult()->codeId == -1) {
        return;
    }
    const int codeId = lookup.GetResult()->codeId;
    CodeInfo info;
    CData::GetInstance()->GetDict().GetCodeInfo(codeId, info);
    // The code no longer comes from a watch list, on every page that shows it.
    if (IsPageLinked()) {
        ShowOnLinkedPages(codeId, false, CString(), info.CategoryKey());
        return;
    }
    m_pageFields.nonCategory = 0;
    SetSymbol(codeId, info.CategoryKey(), -1, 0);
}

// The target list is found by its name, which is a language text. A count equal to the limit is
// already full; one below it still takes a code.
void CKLineView::AddToWatchList()
{
    CZiXuan& watchLists = CData::GetInstance()->GetZiXuan();
    const CString name = LoadLangText(kDefaultWatchListText);
    if (watchLists.GetCodeCount(name) >= kWatchListLimit) {
        pxr9::ui::ShowMessageDlg(CZiXuan::WatchListFullText(), MB_OK, GetSafeHwnd());
        return;
    }
    watchLists.AddCode(name, m_nCodeId);
}

// Treats every non-zero value as on, so 1 and 5 both become 0, and 0 becomes 1.
void CKLineView::ToggleSwitch(std::int32_t& barSwitch)
{
    barSwitch = barSwitch ? 0 : 1;
}

void CKLineView::SetPageBarShown(pxr9::foundation::PageBar which, bool shown)
{
    // An unchanged state ends here, which spares this page a layout and the other pages a notice.
    if (pxr9::foundation::IsPageBarShown(which) == shown) {
        return;
    }
    pxr9::foundation::SetPageBarShown(which, shown);
    LayoutChildren();
    CConfig::GetInstance()->NotifyPageBars(); // the other pages lay themselves out again
}

// Everything that is not one of the three scale types flips the reversal. Callers must therefore
// pass only the four scale commands, or an unrelated one would turn the chart over.
void CKLineView::ApplyScaleCommand(UINT command)
{
    switch (command) {
    case kCmdLinearScale:
        m_kline.SetCoordinateType(kCoordinateLinear);
        break;
    case kCmdPercentScale:
        m_kline.SetCoordinateType(kCoordinatePercent);
        break;
    case kCmdLogScale:
        m_kline.SetCoordinateType(kCoordinateLog);
        break;
    default:
        m_kline.SetCoordinateReverse(m_kline.Geometry().reversed ? 0 : 1);
        break;
    }
}

// Three cases follow from the two flags. With neither set, the user is asked and the main pane is
// reversed first. With only the main pane reversed, the indicator panes follow without a question.
// With the indicator panes reversed, they turn back and the main pane stays as it is.
void CKLineView::ReverseSubPanes()
{
    const KLineGeometry& geometry = m_kline.Geometry();
    if (!geometry.reversed && !geometry.subReversed) {
        // The indicator panes turn only with the main pane: ask before turning both.
        if (!pxr9::ui::Accepted(pxr9::ui::ShowMessageDlg(LoadLangText(kAskReverseSubPanesText),
                                                         MB_YESNO | MB_ICONQUESTION, GetSafeHwnd()))) {
            return;
        }
        m_kline.SetCoordinateReverse(1);
    }
    m_kline.SetFuTuCoordinateReverse(geometry.subReversed ? 0 : 1);
}

// Returns true when the command has been dealt with, even if it had no effect in the current mode,
// and false when no branch knows it.
bool CKLineView::OnChartCommand(UINT command)
{
    // The order decides who gets a shared command: evaluation stops at the first handler that
    // claims it. That is how the intraday chart takes the overlay and cross-hair commands before
    // the K-line cases below see them. The drawing part is asked last and may not exist.
    if (OnTickCommand(command) || OnChartModeCommand(command) || OnToolCommand(command) || OnTitleCommand(command) ||
        (m_drawing != nullptr && m_drawing->OnCommand(command))) {
        return true;
    }
    // An empty name means the command is not one of the indicator commands, and the search goes
    // on.
    if (const CString name = IndicatorOfCommand(command); !name.IsEmpty()) {
        m_kline.SetIndicatorByName(name);
        return true;
    }
    if (command >= kCmdCustomIndicatorFirst && command <= kCmdCustomIndicatorLast) {
        OnCustomIndicatorCommand(command);
        return true;
    }
    // Zero counts as a period here; only a negative result means that the command names none.
    if (const int period = PeriodOfCommand(command); period >= 0) {
        ShowKLinePeriod(period, 1);
        SelectToolbarButton(command);
        return true;
    }
    // Reported as handled although nothing is done, so that the caller does not pass these
    // commands on.
    if ((command >= kCmdIgnoredFirst && command <= kCmdIgnoredLast) || command == kCmdIgnored) {
        return true;
    }
    if (const int style = StyleOfCommand(command); style >= 0) {
        m_kline.SetKLineStyle(style);
        return true;
    }
    if (command >= kCmdChartLayoutFirst && command <= kCmdChartLayoutLast) {
        CUserUsageHabit::GetInstance()->SetChartMode(static_cast<int>(command - kCmdChartLayoutFirst));
        // The main frame lays its page out again at once; a hidden frame does so when it is shown.
        if (CWnd* frame = GetTopLevelParent(); frame != nullptr && frame != this && frame->IsWindowVisible())
            frame->SendMessage(WM_APPLY_CHART_MODE);
        return true;
    }
    if (command >= ID_EDITBLOCK_ADD_FIRST && command <= ID_EDITBLOCK_NEW) {
        // The main view answers the watch-list block requests of every pane.
        if (CMainView* view = CMainView::GetMainView(); view != nullptr) {
            // Posted with the command and the page's code, so the view acts on it after this
            // command has finished. Without a main view the request is dropped, but still counts
            // as handled.
            view->PostMessage(WM_VIEW_EDITBLOCK, command, m_nCodeId);
        }
        return true;
    }
    if (command >= kCmdPaneCountFirst && command <= kCmdPaneCountLast) {
        // Applies to the chart shown now: the first command gives one pane, the third gives three.
        // The pop-up menu passes the mode it remembered instead.
        ApplyPaneCount(m_nChartMode, static_cast<int>(command - kCmdPaneCountFirst) + 1);
        return true;
    }
    if (command >= kCmdExRightsFirst && command <= kCmdExRightsLast) {
        // The offset in the range is the mode, so the first command sets mode 0.
        ApplyExRightsMode(static_cast<int>(command - kCmdExRightsFirst));
        return true;
    }
    switch (command) {
    case kCmdDeleteIndicator:
        DeleteSelectedIndicator();
        return true;
    case kCmdIndicatorParameters:
        ShowSelectedIndicatorParams();
        return true;
    case kCmdIndicatorUsage:
        ShowSelectedIndicatorUsage();
        return true;
    case kCmdIndicatorFormula:
        EditSelectedIndicatorFormula();
        return true;
    case kCmdLinearScale:
    case kCmdPercentScale:
    case kCmdLogScale:
    case kCmdReverseScale:
        // The scales are the K-line chart's: its hot keys leave the hidden chart alone elsewhere.
        if (m_nChartMode == pxr9::charts::kChartModeKLine) {
            ApplyScaleCommand(command);
        }
        return true;
    case kCmdReverseSubPanes:
        ReverseSubPanes();
        return true;
    case kCmdIndicatorOverlay:
        // The intraday chart takes its own; the tick chart and the full tick list have none.
        if (m_nChartMode == pxr9::charts::kChartModeKLine) {
            m_kline.SetZhiBiaoOverlay(m_kline.GetZhiBiaoOverlay() ? 0 : 1);
            m_indicatorBar.UpdateIndicatorList();
        }
        return true;
    case kCmdAddOverlay:
        ChooseOverlay();
        return true;
    case kCmdRemoveOverlays:
        m_kline.RemoveAllOverlays();
        return true;
    case kCmdCrossHair:
        // The intraday chart's cross hair was already toggled through OnChartModeCommand. In other
        // modes the command ends here without touching the hidden K-line chart.
        if (m_nChartMode == pxr9::charts::kChartModeKLine) {
            m_kline.ToggleCrossHair();
        }
        return true;
    case kCmdFullTickList:
        ShowFullTickList(true);
        return true;
    case kCmdChartLinkage:
        m_kline.SetLinked(m_kline.IsLinked() ? 0 : 1);
        return true;
    case kCmdOrderWindow:
        OpenOrderWindow(m_nCodeId, 0, 0); // buy, market
        return true;
    case kCmdAddToWatchList:
        AddToWatchList();
        return true;
    case kCmdChangeSymbol:
        ChangeSymbol();
        return true;
    case kCmdFallBarsHollow:
        ToggleDisplaySwitch(pxr9::foundation::ChartSwitch::FallBarsHollow);
        return true;
    case kCmdRiseBarsFilled:
        ToggleDisplaySwitch(pxr9::foundation::ChartSwitch::RiseBarsFilled);
        return true;
    case kCmdSmoothLines:
        ToggleDisplaySwitch(pxr9::foundation::ChartSwitch::SmoothLines);
        return true;
    case kCmdDealLines:
        SetShowDealLine(!m_tradeLines.Switches().dealLines);
        m_kline.Redraw();
        return true;
    case kCmdGridLines: {
        CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
        habits.SetGridLine(habits.GetGridLine() ? 0 : 1);
        // The switch is the user's habit for every chart: each page's charts take it into their
        // palettes when told, as with the display switches.
        CConfig::GetInstance()->NotifyConfig16();
        return true;
    }
    case kCmdNextPeriod:
    case kCmdPreviousPeriod:
        StepPeriod(command == kCmdNextPeriod);
        return true;
    case kCmdNextPaneIndicator:
    case kCmdPreviousPaneIndicator:
        StepPaneIndicator(command == kCmdNextPaneIndicator);
        return true;
    case kCmdInfoBar:
        if (m_nChartMode != pxr9::charts::kChartModeFullTickList) { // the full tick list has no bars around it
            using pxr9::foundation::PageBar;
            SetPageBarShown(PageBar::Information, !pxr9::foundation::IsPageBarShown(PageBar::Information));
        }
        return true;
    case kCmdTitleBar:
        // This switch is one of the page's own fields, so only this page is laid out again. The
        // information bar goes through SetPageBarShown, which also tells the other pages.
        ToggleSwitch(m_pageFields.thirdSwitch);
        LayoutChildren();
        return true;
    case kCmdIndicatorBar:
        ToggleIndicatorBar();
        return true;
    case kCmdRequestAgain:
        ReRequestData();
        return true;
    default:
        return false;
    }
}
