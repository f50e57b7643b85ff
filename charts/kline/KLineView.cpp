/*
 * Runs a chart page: it builds the virtual screen with its charts, bars and lists, gives them the
 * code to show, and passes on window messages and store notices. Create registers the window with
 * the stores and the destructor takes it off them again. Notices come in through WindowProc to
 * OnDataNotify; live quotes of a shown code wait in the pacer until it calls RefreshKLine, while
 * other notices act at once or, for most chart data, are dropped while the page is at the back.
 * The code and period of a destroyed page live on in two process-wide values that InitSymbol
 * reads.
 */
#include "charts/kline/KLineView.h"

#include "workspace/WorkspaceMessages.h"
#include "charts/kline/ChartPageDrawing.h"
#include "charts/kline/ChartLayout.h"
#include "charts/kline/ChartTradeLines.h"
#include "charts/widgets/ChartLineSwitches.h"

#include "foundation/ConfigNotices.h"
#include "foundation/DataBase.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DetailData.h"
#include "marketdata/KLineData.h"
#include "marketdata/MarketData.h"
#include "platform/core/Clock.h"
#include "trading/TradeData.h"
#include "ui/LangPublic.h"
#include "marketdata/QuoteArrivals.h"

namespace {

constexpr int kScreenId = 100;
constexpr int kDrawingLayers = 3;
constexpr int kCategoryKeyMask = 0xFFFFFF;

// What the chart page closed last showed: a new page starts there.
int s_nPresetCode = 0;
// Written together with s_nPresetCode; 0 in either means there is nothing to take over. UI thread
// only, as no lock guards them.
int s_nPresetKLineType = 0;

} // namespace

int CKLineView::GetPresetCode()
{
    return s_nPresetCode;
}

void CKLineView::ClearPresets()
{
    s_nPresetCode = 0;
    s_nPresetKLineType = 0;
}

CKLineView::CKLineView() = default;

CKLineView::~CKLineView()
{
    m_kline.SetIndicatorBar(nullptr); // the bars go before the chart
    DetachIntradayChart();
    DetachTitleBar();
    // Still null when Create failed before making it.
    if (m_drawing != nullptr) {
        m_drawing->Destroy();
    }
    pxr9::kline::ChartTradeLines::Instance().RemovePage(*this);
    MoveSubscription(0);
    // A page that never showed a code leaves the presets of an earlier page as they are.
    if (m_nCodeId != 0) {
        s_nPresetCode = m_nCodeId;
        s_nPresetKLineType = m_kline.GetKLineType();
    }
    // The stores know the page by its window handle, so it is taken off them while that handle
    // still exists; a page whose window was never created has nothing to remove.
    if (GetSafeHwnd()) {
        CData::GetInstance()->GetKLineData().RemoveWnd(GetSafeHwnd());
        CData::GetInstance()->GetMarketData().RemoveWnd(GetSafeHwnd());
        CData::GetInstance()->GetDetailData().RemoveWnd(GetSafeHwnd());
        pxr9::foundation::ConfigChanges().RemoveWnd(GetSafeHwnd());
        CLangPublic::GetInstance()->RemoveWnd(GetSafeHwnd());
        CUserUsageHabit::GetInstance()->RemoveWnd(GetSafeHwnd());
        CData::GetInstance()->RemoveWnd(GetSafeHwnd());
    }
}

BOOL CKLineView::Create(const RECT& rect, CWnd* parent, UINT id, int chartNumber)
{
    if (!CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id)) {
        return FALSE;
    }
    // The screen is a child of this window, so its rectangle starts at 0,0 and takes only the size
    // of `rect`, which is in the parent's coordinates.
    const CRect client(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    if (!m_screen.CreateHost(client, this, kScreenId)) {
        return FALSE;
    }
    for (int layer = 0; layer < kDrawingLayers; ++layer) {
        m_screen.CreateLayer(layer);
    }
    m_kline.SetChartNumber(chartNumber);
    m_nChartNumber = chartNumber;
    m_dwRefreshTick = GetTickCount();
    pxr9::kline::TradeLineSwitches switches;
    // The choice saved for this chart number wins; the user setting is only the fallback for a
    // chart without one. SetShowDealLine writes the same key.
    switches.dealLines = CUserUsageHabit::GetInstance()->GetChartInt(
                             chartNumber, L"JYX", ReadUserSettingInt(L"ChartParas", L"DealLine", 0)) != 0;
    switches.dealAverageLines = ReadUserSettingInt(L"ChartParas", L"DealAverageLine", 0) != 0;
    switches.consignLines = ReadUserSettingInt(L"ChartParas", L"ConsignLine", 0) != 0;
    m_tradeLines.SetSwitches(switches);
    // Every chart starts from the side toolbar's switches as the trader left them: the first page of
    // a login may come before the toolbar, which reads them too.
    pxr9::charts::LoadPriceLineSwitches();
    SetShowAskLine(pxr9::charts::LineSwitches().askPrice);
    SetShowBidLine(pxr9::charts::LineSwitches().bidPrice);
    m_kline.SetTradeLineOverlay(&m_tradeLines);
    m_kline.SetChartMenuHandler([this] { ShowChartMenu(); });
    m_kline.SetSymbolStepHandler([this](int direction) { StepSymbol(direction); });
    m_tradeLines.SetMenuOwner(this);
    pxr9::kline::ChartTradeLines::Instance().AddPage(*this);
    m_screen.AddChild(&m_kline, nullptr, TRUE, client);
    // The mode is passed as a function, not a value, so the drawing tools see each later switch of
    // chart.
    m_drawing =
        std::make_unique<pxr9::kline::ChartPageDrawing>(m_kline, m_fenshi, m_tick, [this] { return m_nChartMode; });
    m_drawing->Create(*this, m_screen);
    // The tooltip belongs to m_drawing, so this has to come after the drawing is made.
    m_tradeLines.SetToolTip(&m_drawing->ToolTip());
    m_drawing->SetPaletteAnchor(
        [this] { return m_pageFields.thirdSwitch != 0 ? m_title.GetLinkButtonRect() : CRect(); });
    m_drawing->SetPaletteShownHandler([this] { m_title.UpdateCheckedButtons(); });
    // The pane count the trader chose last on this page (the pane-count commands save it).
    if (CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
        habits.HasViewCount(CUserUsageHabit::kKLineChart, chartNumber)) {
        m_kline.SetPaneCount(habits.GetKLineViewCount(chartNumber));
    }
    m_kline.LoadPaneIndicators();
    AddIndicatorBar();
    CreateIntradayChart();
    CreateTickChart();
    CreateTradeColumn();
    CData::GetInstance()->GetKLineData().AddWnd(GetSafeHwnd());
    CData::GetInstance()->GetMarketData().AddWnd(GetSafeHwnd());
    pxr9::foundation::ConfigChanges().AddWnd(GetSafeHwnd());
    CLangPublic::GetInstance()->AddWnd(GetSafeHwnd());     // the bars' texts
    CUserUsageHabit::GetInstance()->AddWnd(GetSafeHwnd()); // the trade lines are rebuilt when a habit changes
    CData::GetInstance()->AddWnd(GetSafeHwnd());           // the hub's notices: a new display time zone among them
    m_pageFields = pxr9::kline::DefaultChartPageRecord(1, 1, 1);
    CreateTitleBar();
    AddTickLists();
    // Posted rather than called, so the period and overlay are restored from the message queue
    // after Create has returned to the host.
    PostMessage(kChartRestoreMessage);
    return TRUE;
}

// Swaps the page's single live-quote subscription: the old code and the new one go to the data
// interface in one call, with 0 for none on either side. The destructor passes 0 to give the
// subscription up.
void CKLineView::MoveSubscription(int codeId)
{
    if (codeId == m_nSubscribedCode) {
        return;
    }
    CDataInterface::GetInstance()->ChangeSubscription(m_nSubscribedCode, codeId, false);
    m_nSubscribedCode = codeId;
}

// Gives one code to the charts, lists and trade column without touching the live-quote
// subscription; SetSymbol moves that itself beforehand.
void CKLineView::ShowCode(int codeId, int categoryKey, int keepLines)
{
    m_nCodeId = codeId;
    // Only the low three bytes are kept: 0x02000015 becomes 0x000015.
    m_nCategoryKey = categoryKey & kCategoryKeyMask;
    SetChartActive(m_nChartMode, 1);
    // Set directly, so an Activate(TRUE) that follows finds the page already active and returns at
    // once.
    m_bActive = 1;
    m_kline.SetCode(codeId, keepLines);
    ShowTickListCode(codeId);
    m_fenshi.SetCode(codeId, keepLines);
    m_tick.SetCode(codeId, keepLines);
    m_tradeColumn.SetCode(codeId);
    m_indicatorBar.UpdateIndicatorList();
    ReloadTradeLines();
    ShowTitleForCode();
}

void CKLineView::ReloadTradeLines()
{
    m_tradeLines.Reload(*CTradeData::GetInstance());
}

void CKLineView::SetShowDealLine(bool show)
{
    // Changes a copy of the current switches, so the average-price and pending-order lines keep
    // their settings.
    pxr9::kline::TradeLineSwitches switches = m_tradeLines.Switches();
    switches.dealLines = show;
    m_tradeLines.SetSwitches(switches);
    ReloadTradeLines();
    CUserUsageHabit::GetInstance()->SetChartInt(m_nChartNumber, L"JYX", show ? 1 : 0);
}

void CKLineView::OnTradeEvent(std::uint32_t id, int kind, int event, int codeId)
{
    m_tradeLines.OnTradeEvent(*CTradeData::GetInstance(), id, kind, event, codeId);
}

void CKLineView::SetSymbol(int codeId, int categoryKey, int mode, int keepLines)
{
    MoveSubscription(codeId);
    ShowCode(codeId, categoryKey, keepLines);
    // A negative mode leaves the shown chart alone.
    if (mode >= 0) {
        SwitchChart(mode);
    }
}

void CKLineView::InitSymbol(int codeId, int categoryKey, int mode, int /*unused*/)
{
    ShowCode(s_nPresetCode != 0 ? s_nPresetCode : codeId, categoryKey, 0);
    // The presets are read but not cleared, so further new pages start from them too, until
    // ClearPresets or the end of another page that showed a code.
    if (s_nPresetKLineType != 0) {
        m_kline.SetKLineType(s_nPresetKLineType, 1);
    }
    if (mode >= 0) {
        SwitchChart(mode);
    }
}

void CKLineView::SetKLineType(int type)
{
    m_kline.SetKLineType(type, 1);
    m_title.UpdatePeriodCaption();
    m_title.UpdateCheckedButtons();
}

void CKLineView::Activate(BOOL active)
{
    const int flag = active ? 1 : 0;
    if (flag == m_bActive) {
        return; // nothing changed: the bars in hand stay, nothing is fetched again
    }
    m_bActive = flag;
    if (active) {
        m_kline.ResetAnchor();
    }
    SetChartActive(m_nChartMode, flag);
    if (active) {
        m_tradeColumn.Activate();
    }
}

BOOL CKLineView::ReRequestData()
{
    const DWORD now = GetTickCount();
    // Unsigned subtraction keeps the interval right when the tick count wraps: from 0xFFFFFF00 to
    // 0x00000100 gives 0x200, or 512 ms, which is still under 5000 and is refused.
    if (now - m_dwRefreshTick < kRefreshIntervalMs) {
        return FALSE;
    }
    m_dwRefreshTick = now;
    RefreshData();
    return TRUE;
}

void CKLineView::RefreshData()
{
    // Without a code there is nothing to ask for, so the configured first code is shown before the
    // refresh below; key 0 keeps the page's list.
    if (m_nCodeId == 0) {
        ShowSymbolInList(pxr9::marketdata::ClientSettings::FirstQueryId(), 0);
    }
    RefreshShownChart();
    ActivateTickLists();
    m_tradeColumn.Activate();
}

void CKLineView::OnSize(UINT nType, int cx, int cy)
{
    // A size message can come while the window is still being created, before the screen host
    // exists.
    if (m_screen.GetSafeHwnd()) {
        m_screen.MoveWindow(0, 0, cx, cy);
        LayoutChildren();
    }
}

LRESULT CKLineView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DATA_NOTIFY) {
        OnDataNotify(wParam, lParam);
        return 0;
    }
    if (message == kChartRestoreMessage) {
        RestoreTitlePeriod();
        RestoreOverlay();
        return 0;
    }
    if (message == kRequestAgainMessage) {
        return ReRequestData();
    }
    if (message == WM_CHART_PANEMENU) {
        ShowPaneCountMenu(CPoint(static_cast<int>(wParam), static_cast<int>(lParam)));
        return 0;
    }
    // The key is passed on but not used up: the same message still reaches the title bar, the tick
    // list and the drawing tools below.
    if (message == WM_KEYDOWN) {
        PassKeyToChart(static_cast<UINT>(wParam));
    }
    if (OnTitleMessage(message)) {
        return 0;
    }
    if (message == WM_KEYDOWN && OnTickListKey(static_cast<UINT>(wParam))) {
        return 0;
    }
    // A zero lParam marks a command from a menu or accelerator; a control's notification carries
    // its window handle there and goes on to the handlers below.
    if (message == WM_COMMAND && lParam == 0 && OnChartCommand(LOWORD(wParam))) {
        return 0;
    }
    if (m_drawing != nullptr && m_drawing->OnMessage(message, wParam, lParam)) {
        return 0;
    }
    // No return here: the base class has to see the hide message as well.
    if (message == WM_SHOWWINDOW && wParam == FALSE && m_drawing != nullptr) {
        m_drawing->OnPageHidden();
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CKLineView::UpdateSkin()
{
    m_title.ApplyTheme();
    m_kline.ApplyTheme();
    m_fenshi.ApplyTheme();
    m_tick.ApplyTheme();
    m_tick.Redraw();
    m_indicatorBar.Repaint();
    if (m_drawing != nullptr) {
        m_drawing->ApplyTheme();
    }
    m_tradeColumn.UpdateSkin();
}

void CKLineView::OnDataNotify(WPARAM kind, LPARAM id)
{
    // Has to stay first: here `id` carries a payload the page must free, not a code, and the
    // handlers below would take it for one.
    if (kind == DN_KLINE_LOADING) { // the store's record of a read that starts loading: the page only frees it
        pxr9::core::TakePayload<KLineLoadingInfo>(id).reset();
        return;
    }
    // These forwards run for a page at the back too, and before the page's own handling, which may
    // return early.
    m_tradeColumn.OnDataNotify(kind, id, m_nCodeId);
    NotifyTitleBar(kind);
    RouteTickListNotice(kind, id);
    RouteToIntradayChart(kind, id);
    RouteTickNotify(kind, id);
    if (kind == DN_CONFIG_16) { // the theme changed: a page at the back shows the new one when it comes forward
        UpdateSkin();
        return;
    }
    if (kind == DN_PAGE_BARS) { // another page showed or hid a bar: this one follows
        using pxr9::foundation::PageBar;
        // Lays the page out only when one of its own copies differs from the configuration, so a
        // page that already matches does no work.
        if ((m_pageFields.infoBarSwitch != 0) != pxr9::foundation::IsPageBarShown(PageBar::Information) ||
            (m_pageFields.indicatorBarSwitch != 0) != pxr9::foundation::IsPageBarShown(PageBar::Indicator)) {
            LayoutChildren();
        }
        return;
    }
    if (kind == DN_LANGUAGE_CHANGED) {
        m_kline.OnLanguageChanged();
        m_indicatorBar.Repaint();
        if (m_drawing != nullptr) {
            m_drawing->ReloadTexts();
        }
        return;
    }
    if (kind == DN_INDICATORS_CHANGED) { // the formula set or the bar settings changed, here or elsewhere
        m_kline.OnIndicatorsChanged();
        m_indicatorBar.UpdateIndicatorList();
        return;
    }
    if (kind == DN_TRADE_SYMBOL_DELETED) {
        OnSymbolRemoved(static_cast<int>(id));
        return;
    }
    if (kind == DN_USER_HABIT) {
        ReloadTradeLines();
        return;
    }
    if (kind == DN_TRADE_VIEWS) {
        OnTradeViewsRefreshed();
        return;
    }
    if (kind == DN_DETAIL_TIMEOUT) { // also a new display time zone: every bar's time is written anew
        // A page at the back skips the re-read, but it is redrawn either way.
        if (m_bActive) {
            m_kline.UpdateData(m_kline.GetCodeId(), 0);
        }
        m_kline.Redraw();
        return;
    }
    // From here on the notices are about chart data, and a page at the back ignores them. The
    // kinds above are handled whether or not the page is in front.
    if (!m_bActive) {
        return;
    }
    switch (kind) {
    case DN_MARKET:
    case DN_KLINE_UPDATE:
        HoldLiveRefresh(static_cast<int>(id));
        break;
    case DN_ALL:
        // An id of -1 stands for every code, so codes still held by the pacer need no later read
        // of their own. For a single code the held ones stay.
        if (id == -1) {
            m_liveRefresh.Forget(); // every code is read again now
        }
        RefreshKLine(static_cast<int>(id));
        break;
    case DN_KLINE:
        RefreshKLine(static_cast<int>(id));
        break;
    case DN_REQUEST_AGAIN:
        m_kline.UpdateData(m_kline.GetCodeId(), 1);
        break;

    default:
        break;
    }
}

// Spreads out the cost of live quotes: a shown code is handed to the pacer, whose callback, set in
// the class, is RefreshKLine.
void CKLineView::HoldLiveRefresh(int codeId)
{
    if (!m_kline.ShowsCode(codeId)) {
        m_kline.UpdateData(codeId, 0); // not a code of the chart: nothing to read
        return;
    }
    m_liveRefresh.Hold(codeId);
}

void CKLineView::RefreshKLine(int codeId)
{
    // Noted here because both paths meet in this method: notices that refresh at once and codes
    // the pacer lets go.
    pxr9::marketdata::NoteQuotesTaken(pxr9::marketdata::QuoteScreen::KLine);
    m_kline.UpdateData(codeId, 0);
}

void CKLineView::OnTimer(UINT_PTR nIDEvent)
{
    // The pacer is asked first and is told whether the page is in front; a timer it does not take
    // goes to the base class.
    if (!m_liveRefresh.OnTimer(nIDEvent, m_bActive != 0)) {
        CWnd::OnTimer(nIDEvent);
    }
}
