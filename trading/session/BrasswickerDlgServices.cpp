// Services of the main trading dialog for the rest of the terminal: store notifications (quotes,
// the dictionary, the time zone), the server clock, the positions panel's showing and tabs, the
// topmost and compact modes, and the refreshes after name and theme changes.

#include "trading/session/BrasswickerDlg.h"

#include "foundation/ConfigPaths.h"
#include "foundation/RunLog.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/ServerClock.h"
#include "platform/gui/MessageBox.h"
#include "trading/SymbolSpecBuilder.h"
#include "trading/TradeData.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeTexts.h"

#include <cstdio>

using namespace pxr9::trading::session;

namespace {

// The quote store's second kind of a changed quote (lParam: the code id).
constexpr int kQuoteChanged = 4;
constexpr UINT kMessageBoxWarning = 32;
// Switching to the topmost mode waits until the open notice is closed.
constexpr UINT kCloseNoticeFirstText = 62612;

} // namespace

// Routes the store's notifications. lParam is read only for the two single-quote kinds, where it
// is the code id. Quote work is dropped while there is no dispatcher, and the account figures are
// refreshed only if the panel window exists.
void CBrasswickerDlg::OnDataNotify(int kind, LPARAM lParam)
{
    switch (kind) {
    case DN_MARKET:
    case kQuoteChanged:
        if (m_dispatcher)
            m_dispatcher->Refresher().RefreshQuote(static_cast<int>(lParam));
        break;
    case DN_ALL:
        // Too many codes changed at once to name them: every product whose quote was written since
        // the last sweep takes it (every product when what a refresh reads besides changed).
        if (m_dispatcher)
            m_dispatcher->Refresher().RefreshChangedQuotes();
        break;
    case DN_MARKET_LIST:
        if (m_dispatcher)
            m_dispatcher->Refresher().QuoteUnquotedProducts();
        break;
    case DN_NET_STATE:
    case DN_TRADE_RECONNECT:
        if (m_neighbours.panel->HasPanelWindow())
            m_neighbours.panel->UpdateAccountInfo();
        break;
    case DN_DICT_CHANGED:
        OnDictionaryChanged();
        break;
    case DN_DETAIL_TIMEOUT:
        m_neighbours.windows->ApplyTimeZone();
        if (m_neighbours.web->CanReloadFirstNews())
            m_neighbours.web->ReloadFirstNews();
        break;
    default:
        break;
    }
}

// Without a dispatcher the whole step is skipped, including the mark that the dictionary has
// arrived.
void CBrasswickerDlg::OnDictionaryChanged()
{
    if (!m_dispatcher)
        return;
    WriteRunLog(1, L"recv DMP_DICT.");
    // Product data is renewed before the profit rule and the first fill run.
    m_dispatcher->Refresher().UpdateAllProductData();
    // The group's currency may only now be quoted: look for its USD cross again.
    m_dispatcher->Positions().ApplyGroupProfitRule(
        L"OnDataUpdate.DMP_DICT: %s cannot find group profit symbol in PXR9!");
    // This does the panel fills that RefreshQuotes leaves out until the dictionary is there.
    m_dispatcher->Refresher().FirstReqTick();
    CTradeData::GetInstance()->SetDictArrived();
    m_neighbours.shell->NotifyMiniMode(kMiniModeTradeChanged, false);
    if (m_neighbours.panel->HasPanelWindow())
        m_neighbours.panel->RefreshAllProductNames();
}

// A code for which no table can be built opens no window.
void CBrasswickerDlg::ShowSymbolSpecifications(int codeId)
{
    if (const auto table = pxr9::trading::SymbolSpecBuilder(*CTradeData::GetInstance()).BuildSymbolSpec(codeId))
        m_neighbours.windows->ShowContractTerms(*table);
}

void CBrasswickerDlg::ShowSymbolInViews(int codeId, int value)
{
    m_neighbours.shell->ShowSymbolInViews(codeId, value);
}

// The zone is set again on each tick, so a changed display zone shows with the next one. The time
// is widened to 64 bits before the multiplication: 1,700,000,000 times 1000 does not fit in 32
// bits.
void CBrasswickerDlg::OnServerClockTick()
{
    m_tradeWnd.SetClockZone(pxr9::marketdata::GetDisplayTimeZone());
    m_tradeWnd.SetSvrTime(static_cast<std::int64_t>(GetQuoteServerTime()) * 1000);
}

void CBrasswickerDlg::ShowAccountWindow()
{
    m_neighbours.windows->ShowAccount();
}

void CBrasswickerDlg::ShowSwapReport()
{
    m_neighbours.windows->ShowInterestCentred();
}

// The docking mode is not the pane argument: mode 1 asks for 2, mode 2 for 1, mode 3 for 2 and
// others for 1. Modes 1 and 2 show the panel first, and mode 3 restores its floating size instead.
// Raising comes last, after the pane has been arranged.
void CBrasswickerDlg::ShowIndentPanel()
{
    IEmbeddedTradeWindows& windows = *m_neighbours.windows;
    windows.CentrePanel();
    const HWND panel = windows.PanelWindow();
    switch (m_neighbours.shell->DockMode()) {
    case 1:
        windows.ShowPanel();
        m_neighbours.shell->ShowTradePane(2, panel);
        break;
    case 2:
        windows.ShowPanel();
        m_neighbours.shell->ShowTradePane(1, panel);
        break;
    case 3:
        windows.RestorePanelFloatSize();
        m_neighbours.shell->ShowTradePane(2, panel);
        break;
    default:
        m_neighbours.shell->ShowTradePane(1, panel);
        break;
    }
    windows.BringPanelToTop();
}

// The tab is selected in every case, even if the panel then stays hidden. Pending orders outside
// topmost mode stop there, as does a panel already visible. Otherwise deals follow the docking
// mode, positions outside topmost mode use pane 2, and the remaining cases centre the panel and
// use pane 1.
void CBrasswickerDlg::ShowPanelTab(PanelTab tab)
{
    IEmbeddedTradeWindows& windows = *m_neighbours.windows;
    windows.SelectPanelTab(tab);
    if (tab == PanelTab::PendingOrders && m_topMost == 0)
        return;
    if (windows.IsPanelVisible())
        return;
    if (tab == PanelTab::Deals) {
        ShowIndentPanel();
        return;
    }
    if (tab == PanelTab::Positions && m_topMost == 0) {
        m_neighbours.shell->ShowTradePane(2, windows.PanelWindow());
        return;
    }
    windows.CentrePanel();
    windows.ShowPanel();
    m_neighbours.shell->ShowTradePane(1, windows.PanelWindow());
    windows.BringPanelToTop();
}

// Only switching on is refused while a message box is open, and m_topMost then keeps its old
// value; switching off goes through regardless.
void CBrasswickerDlg::SetTopMost(int on)
{
    if (on != 0 && pxr9::gui::CountOpenMessageBoxes() > 0) {
        m_neighbours.shell->ShowMessageDlgEx(LangText(kCloseNoticeFirstText), LangText(kNoticeTitleText),
                                             kMessageBoxWarning);
        return;
    }
    // Any nonzero argument is stored as 1. ShowPanelTab reads this state to choose the pane.
    m_topMost = on != 0 ? 1 : 0;
    // The zero position and size are ignored because of the NOMOVE and NOSIZE flags; only the
    // stacking order changes, and the focus stays where it was.
    SetWindowPos(m_topMost != 0 ? &wndTopMost : &wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The other windows follow the same state, since one left non-topmost could end up behind the
    // topmost dialog.
    m_neighbours.windows->SetTopMost(m_topMost != 0);
    m_webPages.SetWebWindowsTopMost(m_topMost != 0);
    m_neighbours.shell->ApplyTopMost(m_topMost != 0);
    Invalidate();
}

void CBrasswickerDlg::ToggleWindowMode()
{
    // Mode 0 is compact and 1 is full. The value flips first because the strip's mode and the
    // window height below are both chosen from it.
    m_windowMode = m_windowMode != 0 ? 0 : 1;
    m_tradeWnd.SetMode(m_windowMode == 0 ? CBrasswickWnd::kCompactMode : CBrasswickWnd::kFullMode);
    SetWindowPos(nullptr, 0, 0, SessionSurface::kWidth,
                 m_windowMode == 0 ? SessionSurface::kCompactHeight : SessionSurface::kFullHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The surface is laid out after the resize and repainted last, so the paint shows the new
    // arrangement.
    LayoutSurface();
    Invalidate(TRUE);
}

void CBrasswickerDlg::RefreshTradeViews()
{
    m_neighbours.windows->RefreshNames();
    m_neighbours.shell->NotifyMiniMode(kMiniModeTradeChanged, false);
    m_neighbours.shell->RefreshViews();
}

void CBrasswickerDlg::RefreshTradeSkins()
{
    m_neighbours.windows->ApplySkin();
    m_neighbours.shell->RefreshMiniModeSkin();
}

// Clears the messages in the web neighbour as well as their files. StartAfterLogin deletes only
// the files, just before it requests the latest notices.
void CBrasswickerDlg::ClearWebMessages()
{
    m_neighbours.web->ClearWebMessages();
    DeleteWebMessageFiles();
}

// The result of each removal is ignored: a file that does not exist is no error, and the second is
// tried whatever happened to the first.
void CBrasswickerDlg::DeleteWebMessageFiles()
{
    for (const wchar_t* name : {L"webmsg.txt", L"webmsgD.txt"}) {
        const std::string path = pxr9::foundation::AppConfigFile(name).ToUtf8();
        std::remove(path.c_str());
    }
}
