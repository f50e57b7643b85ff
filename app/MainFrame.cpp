#include "app/MainFrame.h"

#include "app/MenuBarSkins.h"

#include "charts/drawing/DrawLineCommands.h"

#include "app/MainMenuRules.h"

#include "workspace/BusinessWnd.h"
#include "workspace/ContentPane.h"
#include "workspace/WorkspaceMessages.h"

#include "app/AppMessages.h"
#include "app/DlgMessage.h"
#include "app/ExitMarket.h"
#include "app/FullScreenTishi.h"
#include "app/MainMenu.h"
#include "app/ProcessPopups.h"
#include "app/ProgramPaneContents.h"
#include "app/ShellColors.h"
#include "app/TradeWindowHooks.h"

#include "foundation/BehaviorStats.h"
#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/DomainServiceLink.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "foundation/SysSetting.h"
#include "foundation/UserUsageHabit.h"
#include "formula/FormulaLibrary.h"
#include "login/windows/DlgLogin.h"
#include "login/windows/DlgLoginSM.h"
#include "login/windows/LoginWindows.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/KLineData.h"
#include "marketdata/MarketData.h"
#include "marketdata/ServerClock.h"
#include "marketdata/State.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Paths.h"
#include "platform/gui/DesktopBrowser.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/SysCommand.h"
#include "platform/gui/WindowIcon.h"
#include "quotes/DlgEditBlockName.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/InterfaceSymbol.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeModule.h"
#include "ui/GridPublic.h"
#include "ui/LangPublic.h"
#include "ui/PageWnd.h"

#include <QWidget>

#include <array>

namespace pxr9::app {
namespace {

// Language texts of the frame.
constexpr UINT kTextWatchdog = 23944;
constexpr UINT kMenuLoadFailedText = 19896;
// The daily quote reset: market kind 4 at 04:05 quote-server time.
constexpr int kResetMarketKind = 4;
constexpr int kResetHour = 4;
constexpr int kResetMinute = 5;
constexpr int kWatchdogLimit = 10;
// The feed's state while it restarts on the servers a retry test found.
constexpr int kFeedRestartState = 5;
// The login window's connection states the speed test leads to.
constexpr int kLoginStateTradeServerChosen = 0;
constexpr int kLoginStateNoMarketServer = 6;
constexpr int kLoginStateNoBackupTradeServer = 13;
constexpr UINT kMainViewId = 0xE900; // AFX_IDW_PANE_FIRST

// A band is shown by its own style, whether the frame is visible or not.
bool IsBandShown(const CWnd& band)
{
    return band.GetSafeHwnd() != nullptr && (band.GetStyle() & WS_VISIBLE) != 0;
}

CString MainTitle()
{
    return CClientConfig::GetInstance()->GetClientText(3);
}

// The frame's icon: the brand's picture "main-ico", or img/main.ico when the brand names none.
CString MainIconPath()
{
    const CString brand = CClientConfig::GetInstance()->GetClientPicPath(9);
    return brand.IsEmpty() ? GetAppDir() + L"img/main.ico" : brand;
}

bool IsTradeDialogLive()
{
    const CBrasswickerDlg* dialog = GetTradeDialog();
    return dialog != nullptr && dialog->GetSafeHwnd() != nullptr;
}

// The login disclaimer or, after it, the login window when it is on the screen; null when neither is.
CWnd* VisibleLoginWindow()
{
    const LoginWindows* windows = LoginWindows::GetInstance();
    if (windows == nullptr)
        return nullptr;
    for (CWnd* window : std::initializer_list<CWnd*>{windows->FindDisclaimerDlg(), windows->FindLoginDlg()})
        if (window != nullptr && window->GetSafeHwnd() != nullptr && window->IsWindowVisible())
            return window;
    return nullptr;
}

// The frame's accelerators, the keys its menu items name after their captions: Ctrl+P prints the
// view, Ctrl+F4 closes the active pane and Ctrl+Alt+X ends the program.
struct Accelerator
{
    UINT key;
    bool alt;
    UINT command;
};
constexpr std::array kAccelerators = {
    Accelerator{'P', false, pxr9::workspace::ID_PRINT},
    Accelerator{VK_F4, false, pxr9::workspace::ID_PAGE_CLOSE_PANE},
    Accelerator{'X', true, ID_APP_EXIT},
};

// The command of the accelerator the key message gives (all of them are held with Ctrl); 0 for none.
UINT AcceleratorCommand(const MSG& msg)
{
    if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || GetKeyState(VK_CONTROL) >= 0 ||
        GetKeyState(VK_SHIFT) < 0)
        return 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    for (const Accelerator& accelerator : kAccelerators)
        if (accelerator.key == msg.wParam && accelerator.alt == alt)
            return accelerator.command;
    return 0;
}

// Asks the command route whether a command is enabled, as its menu item would show it.
class EnabledProbe final : public CCmdUI
{
public:
    void Enable(BOOL on) override { enabled = on != FALSE; }
    bool enabled = true;
};

} // namespace

CMainFrame::CMainFrame(IFrameHost& host) : m_host(host)
{
    WriteRunLog(1, L"cmainframe construct...");
    m_nMenuLang = CLangPublic::CurrentLanguage();
    m_confirmExit = [](CWnd* parent) {
        CExitMarket dialog(parent);
        return static_cast<int>(dialog.DoModal());
    };
    m_confirmFullScreen = [](CWnd* parent) {
        if (!CFullScreenTishi::IsDue())
            return true;
        CFullScreenTishi hint(parent);
        return hint.DoModal() == IDOK;
    };
    MapCommands();
    WriteRunLog(1, L"cmainframe construct end...");
}

CMainFrame::~CMainFrame()
{
    m_tray.Remove();
    if (pxr9::drawing::DrawToolbarWindow() == m_wndDrawBar.Bar().GetSafeHwnd())
        pxr9::drawing::SetDrawToolbarWindow(nullptr);
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CMainFrame::CreateFrame()
{
    // No system caption: the title bar is the frame's own.
    const DWORD style = (WS_OVERLAPPEDWINDOW & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CreateEx(0, nullptr, MainTitle(), style, CRect(0, 0, kMinWidth, kMinHeight + 120), nullptr, 0);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    WriteRunLog(1, L"cmainframe oncreate 1...");
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (QWidget* widget = GetWidget(); widget != nullptr)
        widget->setMinimumSize(kMinWidth, kMinHeight);
    if (!m_statusBar.Init(this)) {
        WriteRunLog(1, L"cmainframe oncreate create statusbar fail...");
        return -1;
    }
    m_statusBar.SetReLoginOffer([this](const CString& text) { ShowReLoginDlg(text); });
    if (!m_titleBar.CreateBar(this)) {
        WriteRunLog(1, L"cmainframe oncreate create toolbar fail...");
        return -1;
    }
    if (!BuildMainMenu()) {
        WriteRunLog(1, L"cmainframe oncreate create commandbars fail...");
        return -1;
    }
    if (!m_toolbar.Init(this)) {
        WriteRunLog(1, L"cmainframe oncreate toolbar fail...");
        return -1;
    }
    m_mainViewSlot.CreateSlot(L"MainView", this, 5);
    CreateToolDrawLine();
    RecalcLayout();
    SetTimer(kTimerDailyReset, kDailyResetPeriodMs, nullptr);
    CState::GetInstance()->AddWnd(GetSafeHwnd());
    CLangPublic::GetInstance()->AddWnd(GetSafeHwnd());
    CConfig::GetInstance()->AddWnd(GetSafeHwnd());
    CTradeData::GetInstance()->AddWnd(GetSafeHwnd());
    if (IPingbench* pingbench = m_speedTest.Interface(); pingbench != nullptr)
        pingbench->SetNotifyWindow(GetSafeHwnd(), WM_SPEEDTEST_RESULT);
    SetWindowText(MainTitle());
    if (const CString icon = MainIconPath(); !pxr9::gui::SetWindowIconFile(*this, icon))
        WriteRunLog(1, L"cmainframe cannot read the application icon %s", icon.GetString());
    m_tray.Add(GetSafeHwnd(), WM_TRAY_NOTIFY, kTrayIconId, MainTitle(), GetAppDir() + L"img/main.ico");
    WriteRunLog(1, L"cmainframe inittray ...");
    WriteRunLog(1, L"cmainframe inittraydata ... lock=%d", IsSysLock());
    RestartQuoteFlush();
    WriteRunLog(1, L"cmainframe oncreate end...");
    return 0;
}

bool CMainFrame::BuildMainMenu()
{
    // The language's menu table is read before the bar changes: a table that cannot be read leaves
    // the bar as it was, and the trader is told.
    CMenu loaded;
    if (!LoadMainMenu(loaded)) {
        WriteRunLog(1, L"CMainFrame::BuildMainMenu the menu of language %d could not be loaded",
                    CLangPublic::CurrentLanguage());
        ShowMessageDlg(LoadLangText(kMenuLoadFailedText), MB_ICONWARNING, GetSafeHwnd());
        return false;
    }
    m_mainMenu.DestroyMenu();
    m_mainMenu.Attach(loaded.Detach());
    m_menuPositions.Reset();
    m_nMenusBuiltKind = -1;
    MenuFeatureSwitches switches;
    switches.simplifiedChineseOnly = CClientConfig::GetInstance()->GetClientIniInt(L"FUNCCTL", L"onlychsimple", 0) != 0;
    switches.demo = CConfig::GetInstance()->IsDemo();
    switches.liveRoom = IsLiveRoomOffered();
    switches.financeVideo = CClientConfig::GetInstance()->GetClientIniInt(L"FUNCCTL", L"mn_financevideo", 1) != 0;
    switches.dropFirstSystemItem = CClientConfig::GetInstance()->GetClientIniInt(L"FUNCCTL", L"mn_rm0item", 0) != 0;
    ApplyMenuFeatureSwitches(m_mainMenu, switches, m_menuPositions);
    if (CMenu* trade = m_mainMenu.GetSubMenu(m_menuPositions.At(pxr9::workspace::MenuPositions::kTradeEntry));
        trade != nullptr)
        ApplyTradeButtonItem(*trade, TradeButtonCaption());
    AppendKeyTexts(m_mainMenu, CConfig::GetInstance()->GetHotKeyList(), CurrentFixedKeyTexts());
    if (m_mainView != nullptr) {
        m_mainView->AppendPageItems(m_mainMenu);
        m_pageMenuSignature = m_mainView->PageMenuSignature();
        UpdateMenusForPane(IBusinessWnd::GetActiveWnd());
    }
    RefreshMenuBar();
    UpdateMenuChecks();
    return true;
}

void CMainFrame::UpdateMenuChecks()
{
    for (UINT language = 0; language <= ID_LANGUAGE_LAST - ID_LANGUAGE_FIRST; ++language)
        m_mainMenu.CheckMenuItem(ID_LANGUAGE_FIRST + language,
                                 static_cast<int>(language) == m_nMenuLang ? MF_CHECKED : MF_UNCHECKED);
    m_mainMenu.CheckMenuItem(ID_THEME_DARK, m_nTheme == 0 ? MF_CHECKED : MF_UNCHECKED);
    for (UINT skin = ID_SKIN_FIRST; skin <= ID_SKIN_LAST; ++skin)
        m_mainMenu.CheckMenuItem(skin, skin == m_nSkinCmd ? MF_CHECKED : MF_UNCHECKED);
    m_mainMenu.CheckMenuItem(ID_VIEW_TOOLBAR, IsToolbarVisible() ? MF_CHECKED : MF_UNCHECKED);
    // The toolbar cannot be hidden from the menu in full-screen mode.
    m_mainMenu.EnableMenuItem(ID_VIEW_TOOLBAR, m_bFullScreen ? MF_DISABLED : MF_ENABLED);
    m_mainMenu.CheckMenuItem(ID_VIEW_STATUSBAR, IsStatusBarVisible() ? MF_CHECKED : MF_UNCHECKED);
    m_mainMenu.CheckMenuItem(ID_VIEW_FULLSCREEN, m_bFullScreen ? MF_CHECKED : MF_UNCHECKED);
}

void CMainFrame::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    int top = client.top;
    if (m_titleBar.GetSafeHwnd() != nullptr && !m_bFullScreen) {
        m_titleBar.ShowWindow(SW_SHOW);
        m_titleBar.MoveWindow(client.left, top, client.Width(), CTitlBar::kHeight);
        top += CTitlBar::kHeight;
    } else if (m_titleBar.GetSafeHwnd() != nullptr) {
        m_titleBar.ShowWindow(SW_HIDE);
    }
    if (IsBandShown(m_toolbar)) {
        m_toolbar.MoveWindow(client.left, top, client.Width(), kToolbarHeight);
        top += kToolbarHeight;
    }
    int bottom = client.bottom;
    if (IsBandShown(m_statusBar)) {
        m_statusBar.MoveWindow(client.left, bottom - kStatusBarHeight, client.Width(), kStatusBarHeight);
        bottom -= kStatusBarHeight;
    }
    const CRect view(client.left, top, client.right, std::max(top, bottom));
    if (m_mainView != nullptr && m_mainView->GetSafeHwnd() != nullptr)
        m_mainView->MoveWindow(&view);
    else if (m_mainViewSlot.GetSafeHwnd() != nullptr)
        m_mainViewSlot.MoveWindow(&view);
    Invalidate(FALSE);
}

void CMainFrame::ShowMainView()
{
    if (m_mainView == nullptr && m_mainViewSlot.GetSafeHwnd() != nullptr) {
        CRect view;
        m_mainViewSlot.GetWindowRect(&view);
        ScreenToClient(&view);
        auto mainView = std::make_unique<CMainView>(m_paneContentMaker);
        if (!mainView->CreateView(this, view, kMainViewId)) {
            WriteRunLog(1, L"CMainFrame::ShowMainView the main view could not be created");
            return;
        }
        m_mainView = std::move(mainView);
        m_mainView->SetPageNameTarget(m_statusBar.GetSafeHwnd());
        m_mainView->SetMenuBarHost(this);
        m_mainView->SetBlockNameAsker([this]() -> std::optional<CString> {
            CDlgEditBlockName dialog(this, ActiveQuoteBoardPages());
            if (dialog.DoModal() != IDOK)
                return std::nullopt;
            return dialog.GetName();
        });
        m_mainView->FloatingToolbar().SetMenuBarSource([this] { return &m_mainMenu; });
        // A page change may change the page items of the menu bar.
        m_mainView->SetFrameRelayout([this] {
            if (m_mainView->PageMenuSignature() != m_pageMenuSignature)
                BuildMainMenu();
            RecalcLayout();
        });
        m_mainViewSlot.ShowWindow(SW_HIDE);
        RecalcLayout();
        m_panelFloat.Init(this, &m_mainView->DockSite());
        m_panelFloat.Reposition();
    }
    if (m_mainView == nullptr)
        return;
    // Every login reads the user's page list and shows the page to start with.
    m_mainView->LoadPageList();
    m_mainView->LoadLatestPage();
    // Every login builds the menu bar anew: the environment logged into (demo or real) and its
    // toolbar decide the trade menu's items.
    BuildMainMenu();
}

void CMainFrame::AnnounceShownAfterLogin()
{
    if (auto* pane = dynamic_cast<CContentPane*>(IBusinessWnd::GetActiveWnd());
        pane != nullptr && pane->GetSafeHwnd() != nullptr && pane->GetBusinessType() == kPaneQuoteBoard &&
        pane->Content() != nullptr && pane->Content()->Window() != nullptr &&
        pane->Content()->Window()->GetSafeHwnd() != nullptr)
        pane->Content()->Window()->PostMessage(WM_PAGEWND_SELECT, 0, 0);
    CDeepReportData::GetInstance()->NotifyWnds(DN_TRADE_SYMBOLS, 0);
    CData::GetInstance()->GetMarketData().NotifyWnds(DN_REQUEST_AGAIN, 0);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_mainView != nullptr && m_mainView->GetSafeHwnd() != nullptr &&
        m_mainView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

HotKeyTargets CMainFrame::GetHotKeyTargets()
{
    HotKeyTargets targets;
    targets.mainWindow = this;
    targets.mainView = m_mainView.get();
    if (IBusinessWnd* pane = IBusinessWnd::GetActiveWnd(); pane != nullptr && pane->GetSafeHwnd() != nullptr)
        targets.pane = {pane, pane->GetBusinessType()};
    if (m_paneContentMaker != nullptr)
        targets.openKeyWizard = [this](wchar_t typed) { m_paneContentMaker->OpenKeyWizard(typed, *this); };
    return targets;
}

void CMainFrame::OnPaint()
{
    // The bands cover the client area; what shows between them is the view's colour.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetShellColor(ShellColor::ViewBackground));
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Restored from the window menu, the caption, the tray or the window manager alike: the trading
    // dialog's waiting window does not stay over the frame.
    const bool restored = nType != m_nShownKind && nType != SIZE_MINIMIZED && m_nShownKind != SIZE_RESTORED;
    m_nShownKind = nType;
    if (restored && IsTradeDialogLive())
        GetTradeDialog()->CloseWaitingWindow();
    // Maximised or restored by the caption button, the window menu, the window manager or the
    // program itself: the caption button shows the picture of the state the frame is in.
    m_titleBar.FollowFrameState();
    RecalcLayout();
    CenterFloatingToolbar();
    PlaceNetTip();
    m_panelFloat.Reposition();
}

void CMainFrame::OnMove(int x, int y)
{
    CWnd::OnMove(x, y);
    PlaceNetTip();
    m_panelFloat.Reposition();
}

void CMainFrame::HandlePanelDrag(const MSG& msg)
{
    if (m_mainView == nullptr || m_panelFloat.GetSafeHwnd() == nullptr)
        return;
    // The panel's title strip is the first window the panel made; the panel is in the dock or in
    // the floating window.
    CWnd* panel = m_panelFloat.AttachedPanel();
    if (panel == nullptr)
        panel = m_mainView->DockSite().DockedPanel();
    CWnd* handle = nullptr;
    if (panel != nullptr && panel->GetSafeHwnd() != nullptr && !panel->GetChildren().empty())
        handle = panel->GetChildren().front();
    m_panelFloat.HandleDragMessage(&msg, handle);
}

void CMainFrame::PlaceNetTip()
{
    const LoginWindows* windows = LoginWindows::GetInstance();
    CDlgNetTip* tip = windows != nullptr ? windows->FindNetTip() : nullptr;
    if (tip == nullptr)
        return;
    CRect frame;
    GetWindowRect(&frame);
    tip->PlaceOver(frame);
}

bool CMainFrame::IsToolbarVisible() const
{
    return IsBandShown(m_toolbar);
}

bool CMainFrame::PageHoldsQuoteBoard() const
{
    if (m_mainView == nullptr || m_mainView->GetSafeHwnd() == nullptr)
        return false;
    std::list<IBusinessWnd*> boards;
    m_mainView->CollectPanes(m_mainView->Root(), kPaneQuoteBoard, boards);
    return !boards.empty();
}

bool CMainFrame::IsStatusBarVisible() const
{
    return IsBandShown(m_statusBar);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DATA_NOTIFY:
        OnDataNotify(wParam, lParam);
        return -1;
    case WM_ACTIVATE_INSTANCE:
        OnActivateInstance(wParam);
        return 0;
    case WM_NET_BREAK:
        NetBreakProcess(static_cast<UINT>(wParam));
        return 0;
    case WM_SPEEDTEST_RESULT:
        OnPingbench(static_cast<int>(lParam));
        return 0;
    case WM_TRAY_NOTIFY:
        OnTrayNotify(wParam, lParam);
        return wParam == kTrayIconId ? 0 : 1;
    case WM_APPLY_CHART_MODE:
        ApplyChartMode();
        return 0;
    case WM_FRAME_POPUPS:
        // The trading dialog's windows took the top (0): the popups over the frame go. They left
        // it (1): in full-screen mode the bar comes back.
        if (wParam == 0)
            HideProcessPopups();
        else if (wParam == 1 && m_bFullScreen)
            ShowFloatingToolbar();
        return 1;
    case WM_QUERYOPEN:
        // A minimised frame stays minimised until the application shows it after the next login.
        return m_bRestoreAllowed != 0 ? CWnd::WindowProc(message, wParam, lParam) : FALSE;
    case WM_FRAME_BINDBANK:
        OnBindBankReminder();
        return 0;
    case WM_APP_STOP_SIGNAL:
        WriteRunLog(1, L"CMainFrame: stop signal, closing.");
        OnAppExit();
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CMainFrame::OnBindBankReminder()
{
    pxr9::web::COpenApiInterface& openApi = pxr9::web::COpenApiInterface::GetInstance();
    if (!openApi.TakeFrameReminder())
        return;
    WriteRunLog(1, L"CMainFrame: bank-binding reminder, status %d.", openApi.Status());
    pxr9::app::OpenBindBankPrompt(this, openApi.Status(), CString());
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // The frame restored: the trading dialog's waiting window does not stay over it.
    if (pMsg->message == WM_SYSCOMMAND && pMsg->hwnd == GetSafeHwnd() && (pMsg->wParam & 0xFFF0) == SC_RESTORE &&
        IsTradeDialogLive())
        GetTradeDialog()->CloseWaitingWindow();
    // Restoring, minimising and maximising wait until the frame is shown after the next login.
    if (pMsg->message == WM_SYSCOMMAND && pMsg->hwnd == GetSafeHwnd() && m_bRestoreAllowed == 0) {
        const WPARAM command = pMsg->wParam & 0xFFF0;
        if (command == SC_RESTORE || command == SC_MINIMIZE || command == SC_MAXIMIZE)
            return TRUE;
    }
    if (pMsg->message == WM_MOUSEMOVE)
        CMainView::TrackToolViewHover(CPoint(pMsg->pt.x, pMsg->pt.y));
    // An accelerator runs its command once the view is there; a disabled command takes the key and
    // does nothing, as its greyed menu item would.
    if (const UINT command = AcceleratorCommand(*pMsg); command != 0 && m_mainView != nullptr) {
        EnabledProbe probe;
        probe.m_nID = command;
        probe.DoUpdate(this, FALSE);
        if (probe.enabled)
            SendMessage(WM_COMMAND, command, 0);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CWnd::OnShowWindow(bShow, nStatus);
    CState::GetInstance()->m_nMainWindowShown = bShow ? 1 : 0;
    if (bShow && m_chartModePending) {
        m_chartModePending = false;
        PostMessage(WM_APPLY_CHART_MODE);
    }
    if (!bShow) {
        HideChartPalettes();
        HideDrawBar();
    }
}

void CMainFrame::CreateToolDrawLine()
{
    if (!m_wndDrawBar.CreateBar(this, [this] {
            if (CMainView* view = MainView(); view != nullptr)
                view->SetDrawToolbarShown(false);
        })) {
        WriteRunLog(1, L"cmainframe createtooldrawline fail...");
        return;
    }
    pxr9::drawing::SetDrawToolbarWindow(m_wndDrawBar.Bar().GetSafeHwnd());
    WriteRunLog(1, L"cmainframe createtooldrawline end...");
}

bool CMainFrame::IsDrawBarVisible() const
{
    return m_wndDrawBar.GetSafeHwnd() != nullptr && m_wndDrawBar.IsWindowVisible();
}

void CMainFrame::ShowDrawBar()
{
    if (m_wndDrawBar.GetSafeHwnd() != nullptr)
        m_wndDrawBar.ShowWindow(SW_SHOWNOACTIVATE);
}

void CMainFrame::HideDrawBar()
{
    if (m_wndDrawBar.GetSafeHwnd() != nullptr)
        m_wndDrawBar.ShowWindow(SW_HIDE);
}

void CMainFrame::HideChartPalettes()
{
    if (m_mainView == nullptr || m_mainView->GetSafeHwnd() == nullptr)
        return;
    std::list<IBusinessWnd*> panes;
    m_mainView->CollectPanes(m_mainView->Root(), kPaneChart, panes);
    for (IBusinessWnd* pane : panes) {
        if (auto* chart = dynamic_cast<CContentPane*>(pane); chart != nullptr && chart->Content() != nullptr)
            chart->Content()->HideFloatingPalettes();
    }
}

void CMainFrame::OnDataNotify(WPARAM kind, LPARAM lParam)
{
    switch (kind) {
    case DN_CONFIG_16:
        RestartQuoteFlush();
        break;
    case DN_NET_STATE: {
        const int state = CState::GetInstance()->GetQuoteServerState();
        // A feed that (re)connected gets its quote notifications flushed again.
        if (state == CState::kStateConnected || state == CState::kStateLoggedIn)
            RestartQuoteFlush();
        if (state == CState::kStateDown || (state == CState::kStateCleared && !m_host.IsMainShown())) {
            KillTimer(kTimerWatchdog);
            // Also before the frame first shows: a feed lost while the first-run settings or the
            // disclaimer are open (the login window hidden) ends the login with the reason.
            if (!m_host.IsLoginWindowVisible())
                PostMessage(WM_NET_BREAK, kTextNetBreak, 0);
        }
        break;
    }
    case DN_LANGUAGE_CHANGED:
        m_host.ReloadQuoteCaptions();
        RelabelFrame();
        break;
    case DN_DATA_SOURCE:
        WriteRunLog(3, L"data src state disconnected from(%d).", static_cast<int>(lParam));
        RetryServerTest();
        break;
    default:
        break;
    }
}

void CMainFrame::RestartQuoteFlush()
{
    KillTimer(kTimerQuoteFlush);
    SetTimer(kTimerQuoteFlush, kQuoteFlushPeriodMs, nullptr);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerQuoteFlush:
        CData::GetInstance()->GetMarketData().FlushNotify();
        break;
    case kTimerDailyReset:
        DailyQuoteReset();
        break;
    case kTimerSpeedRetry:
        RetryServerTest();
        break;
    case kTimerWatchdog:
        if (m_nWatchdogTicks < kWatchdogLimit) {
            ++m_nWatchdogTicks;
        } else {
            KillTimer(kTimerWatchdog);
            m_nWatchdogTicks = 0;
            WriteRunLog(1, L"OnTimer keepalive timeout.count=%d", m_nWatchdogTicks);
            ShowReLoginDlg(CTextRes::GetInstance()->LoadStringW(kTextWatchdog));
        }
        break;
    default:
        break;
    }
    CWnd::OnTimer(nIDEvent);
}

void CMainFrame::DailyQuoteReset()
{
    TimeParts parts;
    SplitTime(static_cast<std::int64_t>(GetQuoteServerTime()), parts);
    if (parts.hour == kResetHour && parts.minute == kResetMinute)
        CData::GetInstance()->ResetQuotes(kResetMarketKind);
}

void CMainFrame::SaveSession()
{
    // Whatever the trader changed is written into the store of the account it belongs to before that
    // store is closed, reloaded or replaced: when the session ends for a new login (into the store
    // still open), before an account switch opens the next account's store, and at exit. Until the
    // frame was shown after a login the settings in memory belong to no open store: nothing is
    // written.
    if (!m_host.IsMainShown())
        return;
    if (m_mainView != nullptr && m_mainView->GetSafeHwnd() != nullptr) {
        m_mainView->SaveLatestPage();
        m_mainView->SavePageList();
    }
    CConfig::GetInstance()->SaveSession();
}

void CMainFrame::SaveWholeSession()
{
    WriteRunLog(1, L"MainFrm: the whole session is saved before an end without the ordered shutdown.");
    SaveSession();
    // The watch list and the formulas write only what they read from this account's store.
    CData& data = *CData::GetInstance();
    data.GetZiXuan().SaveToStore();
    if (pxr9::formula::FormulaLibrary* formulas = data.GetKLineData().GetFormulaLibrary(); formulas != nullptr)
        formulas->Save();
}

void CMainFrame::ResetData()
{
    WriteRunLog(4, L"CMainFrame::ResetData()");
    // The next login (of this account or another) reads its store: the session's changes are in it.
    SaveSession();
    m_host.StopLoginTimers();
    m_host.EndWebSession();
    KillTimer(kTimerWatchdog);
    m_nWatchdogTicks = 0;
    // The daily reset timer is not stopped: it only acts at 04:05 and must keep running for the
    // next login of this process.
    if (IsTradeDialogLive()) {
        // The next login (a relogin prompt's) is never taken as the login of a switch still waiting.
        GetTradeDialog()->CancelAccountSwitch();
        GetTradeDialog()->Reset();
    }
    CState::GetInstance()->Clear();
    CData::GetInstance()->Clear();
    m_host.ClearLoggedIn();
    CDataInterface::GetInstance()->InformExit();
    KillTimer(kTimerSpeedRetry);
    m_speedTest.ResetTestResults();
    m_host.FocusLoginWindow();
}

void CMainFrame::StartServerTest(int kind)
{
    m_speedTest.Start(kind);
}

void CMainFrame::StartServerTestBackup(int kind, int list)
{
    m_speedTest.StartBackup(kind, list);
}

void CMainFrame::RetryServerTest()
{
    m_speedTest.SetRetry(true);
    StartServerTest(m_speedTest.LastTestKind());
}

void CMainFrame::OnPingbench(int kind)
{
    const SpeedTestOutcome outcome = m_speedTest.OnResult(kind);
    switch (outcome) {
    case SpeedTestOutcome::RetryLater:
        SetTimer(kTimerSpeedRetry, kSpeedRetryPeriodMs, nullptr);
        return;
    case SpeedTestOutcome::RetryNotNeeded:
        KillTimer(kTimerSpeedRetry);
        return;
    case SpeedTestOutcome::ReconnectMarketFeed:
        // The feed restarts from the servers found: its old links are told to end first.
        CState::GetInstance()->ChangeNetState({kFeedRestartState, 1, 0});
        WriteRunLog(1, L"Test speed over, begin connect server!");
        CDataInterface::GetInstance()->InformExit();
        [[fallthrough]];
    case SpeedTestOutcome::ConnectMarketFeed:
        KillTimer(kTimerSpeedRetry);
        m_speedTest.NoteFeedHosts();
        m_host.ConnectMarketFeed();
        return;
    case SpeedTestOutcome::NoMarketServer:
        KillTimer(kTimerQuoteFlush);
        m_host.SetLoginState(kLoginStateNoMarketServer);
        return;
    case SpeedTestOutcome::TradeServerChosen:
        if (IsTradeDialogLive())
            ReconnectToChosenServer();
        m_host.SetLoginState(kLoginStateTradeServerChosen);
        WriteRunLog(1, L"Test speed over, begin connect server!");
        return;
    case SpeedTestOutcome::BackupListExhausted:
        m_host.SetLoginState(kLoginStateNoBackupTradeServer);
        return;
    case SpeedTestOutcome::OwnListDropped:
    case SpeedTestOutcome::Ignored:
        return;
    }
}

void CMainFrame::ShowReLoginDlg(const CString& text)
{
    WriteRunLog(4, L"ShowReLoginDlg %s", text.GetString());
    // The session's changes, the store's configuration version among them, go into the store first.
    ResetData();
    m_bRestoreAllowed = 0;
    if (m_bFullScreen)
        ToggleFullScreen();
    ShowWindow(SW_HIDE);
    // The mini-mode window leaves the screen with the session; the mini mode stays on, so the next
    // login brings it back.
    if (pxr9::trading::session::IMiniModeWindow* miniMode = GetMiniModeWindow(); miniMode != nullptr)
        miniMode->ShowWithoutHandOver(false);
    ClosePopupsForRelogin();
    m_host.ShowLoginWindow(text);
}

void CMainFrame::HideProcessPopups()
{
    SweepProcessPopups(*this, PopupSweep::SpareTradingWindows);
}

void CMainFrame::ClosePopupsForRelogin()
{
    // The positions panel closes with the session, floating or docked.
    if (m_mainView != nullptr && m_mainView->DockSite().GetSafeHwnd() != nullptr)
        m_mainView->DockSite().CloseWithSession();
    SweepProcessPopups(*this, PopupSweep::SpareNone);
}

void CMainFrame::NetBreakProcess(UINT textId)
{
    WriteRunLog(4, L"OnNetBreakProcess");
    ReleaseCapture();
    CState::GetInstance()->m_nLoginFlag = 0;
    const CString text = CTextRes::GetInstance()->LoadStringW(textId);
    ClosePopupsForRelogin();
    TradeModuleLogout();
    WriteRunLog(1, L"MainFrm NetBreakProcess ");
    ShowReLoginDlg(text);
}

void CMainFrame::OnActivateInstance(WPARAM wParam)
{
    if (wParam == 100) {
        if (!m_host.IsLoginDone())
            return;
        WriteRunLog(1, L"recv active [%s]...m_bExitApp=%d", MainTitle().GetString(), m_bExitApp);
        // The terminal comes back in the mode it is in: the mini-mode window in mini mode, the
        // frame otherwise.
        const int miniMode = CState::GetInstance()->m_nMiniMode;
        pxr9::trading::session::IMiniModeWindow* miniWindow = GetMiniModeWindow();
        if (const auto* miniWnd = dynamic_cast<const CWnd*>(miniWindow);
            miniWnd != nullptr && miniWnd->GetSafeHwnd() != nullptr)
            miniWindow->ShowMiniWindow(miniMode);
        if (miniMode == 0) {
            if (IsIconic())
                ShowWindow(SW_SHOWNOACTIVATE);
            if (IsWindowVisible())
                SetForegroundWindow();
            else
                RestoreFromTray();
        }
        WriteRunLog(1, L"recv active end...");
        return;
    }
    if (CState::GetInstance()->m_nMiniMode != 0)
        return;
    // The first window on the screen of the frame, the login disclaimer and the login window comes
    // forward; with none, the login is offered again.
    CWnd* front = IsWindowVisible() ? this : VisibleLoginWindow();
    if (front == nullptr) {
        WriteRunLog(1, L"MainFrm OnActiveShow.");
        ShowReLoginDlg(CString());
        return;
    }
    if (front->IsIconic())
        front->ShowWindow(SW_SHOWNOACTIVATE);
    front->SetForegroundWindow();
}

void CMainFrame::OpenWebPage(int page)
{
    // Only http and https addresses are opened; the desktop browser tells the trader what failed,
    // and that the page has no address when the settings name none.
    const CString url = pxr9::foundation::ConfiguredPageUrl(page);
    if (url.IsEmpty()) {
        WriteRunLog(1, L"CMainFrame: no address is configured for the page %d.", page);
        pxr9::gui::TellPageHasNoAddress();
    } else {
        pxr9::gui::OpenWebAddress(url);
    }
}

void CMainFrame::OnAppExit()
{
    m_bExitApp = 1;
    OnClose();
}

void CMainFrame::RequestExit()
{
    m_bExitApp = 1;
    PostMessage(WM_CLOSE, 0, 0);
}

void CMainFrame::OnClose()
{
    if (m_bShutDown)
        return;
    const bool tradeDialog = IsTradeDialogLive();
    // Before a login, closing returns to the login window (a declined disclaimer comes here). What
    // the login read of its account (watch list, formulas) goes with it, as after a failed login:
    // the next login, of this account or another, reads its own.
    if (!m_host.IsMainShown() && m_bExitApp == 0 && tradeDialog) {
        GetTradeDialog()->ShowWindow(SW_HIDE);
        ShowWindow(SW_HIDE);
        TradeModuleLogout();
        CDataInterface::GetInstance()->InformExit();
        CData::GetInstance()->Clear();
        m_host.StopLoginTimers();
        m_host.RestoreLoginWindow();
        return;
    }
    // In mini mode the frame is hidden, yet closing (the mini-mode window's close button) still
    // follows the tray rule and asks first, over the mini-mode window the user sees (a question
    // owned by a hidden window would never show).
    const bool miniMode = CState::GetInstance()->m_nMiniMode != 0;
    if ((IsWindowVisible() || miniMode) && m_bExitApp == 0) {
        if (IsSysAutoTray()) {
            WriteRunLog(1, L"MainFrm: OnClose. hidden to the tray");
            HideToTray();
            return;
        }
        CWnd* miniWindow = miniMode ? dynamic_cast<CWnd*>(GetMiniModeWindow()) : nullptr;
        CWnd* parent = miniWindow != nullptr && miniWindow->GetSafeHwnd() != nullptr ? miniWindow : this;
        WriteRunLog(1, L"MainFrm: OnClose. the exit is confirmed first");
        if (m_confirmExit(parent) != IDOK)
            return;
    }
    Shutdown();
}

void CMainFrame::NoteShutdownStep(const wchar_t* step)
{
    m_shutdownSteps.emplace_back(step);
    WriteRunLog(1, L"MainFrm: OnClose. %s", step);
}

void CMainFrame::Shutdown()
{
    m_bShutDown = true;
    m_tray.Remove();
    NoteShutdownStep(L"tray icon removed");
    CDataInterface::GetInstance()->InformExit();
    NoteShutdownStep(L"feed told to exit");
    CState::GetInstance()->SetAccept(false);
    // The page in use is kept as the latest page; the command bars keep no state of their own.
    if (m_mainView != nullptr && m_mainView->GetSafeHwnd() != nullptr && m_host.IsMainShown())
        m_mainView->SaveLatestPage();
    NoteShutdownStep(L"latest page saved");
    CData::GetInstance()->Clear();
    NoteShutdownStep(L"market data cleared");
    // The quit event, sent after the trade store is gone, names the session as it ends.
    CBehaviorStats::GetInstance().KeepSessionFigures();
    if (IsTradeDialogLive()) {
        GetTradeDialog()->LogoutAndClose();
        NoteShutdownStep(L"gateway logged out");
    }
    DestroyTradeModule();
    // The trade store and the symbol tables go with the trading module, while the record pools
    // their records return to still exist.
    CTradeData::DestroyInstance();
    CInterfaceSymbol::DestroyInstance();
    CInterfaceLockSymbol::GetInstance()->Clear();
    CConfig::GetInstance()->Clear();
    NoteShutdownStep(L"configuration saved");
    CGridPublic::GetInstance()->DeleteResources();
    m_host.DestroyLoginWindows();
    NoteShutdownStep(L"login windows destroyed");
    DestroyWindow();
    m_host.QuitEventLoop();
}

} // namespace pxr9::app
