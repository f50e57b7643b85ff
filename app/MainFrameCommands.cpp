// The main frame's menu commands: language, theme, bars, full screen, web pages, about and exit.

#include "app/MainFrame.h"

#include "app/AboutDlg.h"
#include "app/AppMessages.h"
#include "app/DesktopCalculator.h"
#include "app/DlgHotKey.h"
#include "app/DlgMessage.h"
#include "app/DlgSysSetting.h"
#include "app/FullScreenTishi.h"
#include "app/MenuBarSkins.h"
#include "app/TradeWindowHooks.h"

#include "foundation/BehaviorStats.h"
#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/ColorScheme.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "foundation/UserUsageHabit.h"
#include "login/windows/DialogMZSM.h"
#include "login/windows/DlgLogin.h"
#include "login/windows/DlgTestServerSpeed.h"
#include "login/windows/LoginWindows.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/DesktopFiles.h"
#include "platform/gui/PrintDialog.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"
#include "ui/StandardControlTheme.h"

#include <QWidget>

#include <array>
#include <utility>

namespace pxr9::app {
namespace {

// Commands that open a page of the customer centre, by the page's caption there (the menu's,
// the toolbar's configured buttons' and the tray's). Contract specs (33716) is not among them: the
// customer centre has no page for its caption "合约细则", which would leave the item doing nothing,
// so the main view answers it with the contract table of the active product.
const std::array<std::pair<UINT, const wchar_t*>, 9> kCustomerPageCommands{{
    {33712, L"存款"},
    {51056, L"存款"},
    {33713, L"取款"},
    {33714, L"更改密码"},
    {33715, L"更改个人资料"},
    {33719, L"在线客服"},
    {33780, L"客户中心"},
    {51063, L"客户中心"},
    {51066, L"推荐好友"},
}};

// Commands that open one of the trading dialog's web pages, by its page code (-2: the reports).
constexpr std::array<std::pair<UINT, int>, 7> kWebPageCommands{{
    {33237, 2},
    {33429, 4}, // the economic calendar
    {33723, -2},
    {33842, -1},
    {33843, 3},
    {33845, 5},
    {33846, 6},
}};

// Commands that open a web page of the client settings, by its page id (CClientConfig::GetWebUrl:
// 10 the FAQ, 11 the live room, 12 the online service with the account, 13 the service chat); the
// support pages report which support the user asked for (the usage event's label; none for the
// other pages).
struct ClientPageCommand
{
    UINT command;
    int page;
    const char* supportLabel;
};
constexpr std::array<ClientPageCommand, 6> kClientPageCommands{{
    {ID_ONLINE_SERVICE, 12, "Live800"},
    {33753, 12, "Live800"},
    {33765, 13, "QQ"},
    {ID_COMMON_QUESTIONS, 10, nullptr},
    {ID_LIVE_ROOM, 11, nullptr},
    {33778, 11, nullptr},
}};

// The page the pane command below turns the active pane into.
constexpr UINT kPaneQuoteBoardCommand = 33228;
constexpr UINT kNoHelpFileText = 90725;
// The client settings' page of the real-account registration.
constexpr int kRegRealPage = 1;

constexpr UINT kNoCalculatorText = 90721;
constexpr UINT kNoDefaultPrinterText = 18828;

} // namespace

void CMainFrame::MapCommands()
{
    MapCommandRange(ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST,
                    [this](UINT id) { SwitchLanguage(static_cast<int>(id - ID_LANGUAGE_FIRST)); });
    // Each theme command selects one whole theme: colours, pictures and bands together.
    MapCommandRange(ID_THEME_DARK, ID_THEME_LIGHT, [this](UINT id) {
        CUserUsageHabit::GetInstance()->SetTheme(id == ID_THEME_LIGHT ? 1 : 0);
        ApplyTheme();
    });
    MapCommandRange(ID_SKIN_FIRST, ID_SKIN_LAST, [this](UINT id) { ApplySkinCommand(id); });
    MapCommand(ID_VIEW_TOOLBAR, [this] { ToggleToolbar(); });
    MapCommand(ID_VIEW_STATUSBAR, [this] { ToggleStatusBar(); });
    MapCommand(ID_VIEW_FULLSCREEN, [this] { OnFullScreenCommand(); });
    for (const ClientPageCommand& page : kClientPageCommands)
        MapCommand(page.command, [this, page] {
            OpenWebPage(page.page);
            if (page.supportLabel != nullptr)
                CBehaviorStats::GetInstance().ReportEvent("Advisory", "Begin", page.supportLabel, "");
        });
    MapCommand(ID_HELP_FILE, [this] { OpenHelpFile(); });
    MapCommand(ID_ACTIVE_PANE_QUOTES, [] {
        if (IBusinessWnd* pane = IBusinessWnd::GetActiveWnd(); pane != nullptr && pane->GetSafeHwnd() != nullptr)
            pane->PostMessage(WM_COMMAND, kPaneQuoteBoardCommand, 0);
    });
    MapCommand(ID_REAL_ACCOUNT_OR_HOME, [this] {
        if (CConfig::GetInstance()->IsDemo()) {
            OpenWebPage(kRegRealPage);
        } else if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr) {
            // The customer centre's home page: the centre names no page of its own for "首页".
            dialog->WebPages().OpenCustomerPageByCaption(L"客户中心");
        }
    });
    MapCommand(ID_TRADE_RECORD, [] {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->WebPages().OpenTradeRecord();
    });
    MapCommand(ID_WEB_INDEX, [] {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->WebPages().OpenWebIndexUrl();
    });
    MapCommand(ID_REFRESH_DATA, [this] {
        if (m_mainView != nullptr && m_mainView->GetSafeHwnd() != nullptr)
            m_mainView->ReRequestAllPanes();
    });
    MapCommand(ID_ACCOUNT_INFORMATION, [] {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->ShowAccountWindow();
    });
    MapCommand(ID_POSITIONS_PANEL, [] {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->ShowIndentPanel();
    });
    MapCommand(ID_CALCULATOR, [this] { StartCalculator(); });
    // The menu's picture command and the toolbar's new-order button are the main view's.
    for (const auto& [command, viewCommand] : {std::pair{ID_SAVE_PICTURE, pxr9::workspace::ID_VIEW_SCREENSHOT},
                                               std::pair{ID_TOOLBAR_NEW_ORDER, pxr9::workspace::ID_NEW_ORDER}})
        MapCommand(command, [this, viewCommand] {
            if (m_mainView != nullptr && m_mainView->GetSafeHwnd() != nullptr)
                m_mainView->SendMessage(WM_COMMAND, viewCommand, 0);
        });
    MapCommand(ID_MESSAGE_CENTRE, [] {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->WebPages().ShowNoticePage(0);
    });
    MapCommand(ID_APP_ABOUT, [this] { ShowAbout(); });
    MapCommand(ID_FILE_PRINT_SETUP, [this] { ShowPrintSetup(); });
    MapCommand(ID_DISCLAIMER_VIEWER, [this] { pxr9::login::ShowDisclaimerViewer(this); });
    MapCommand(ID_REGISTER_REAL_ACCOUNT, [] {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
            dialog->RealDemo().RegisterRealAccount();
    });
    for (const UINT command : {ID_SYSTEM_SETTINGS, ID_TOOLBAR_SYSTEM_SETTINGS, ID_SYSTEM_SETTINGS_OTHER})
        MapCommand(command, [this] { ShowSystemSettings(); });
    MapCommand(ID_TRADE_SETTINGS, [] { OpenTradeSettings(); });
    MapCommand(ID_SWAP_REPORT, [] {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->ShowSwapReport();
    });
    MapCommand(CQKStatusBar::kSpeedOrderCommand, [this] { m_statusBar.ShowSpeedOrders(); });
    MapCommand(CQKToolBar::kOverflowCommand, [this] { m_toolbar.ShowOverflowMenu(this); });
    MapCommand(ID_HOTKEY_SETTINGS, [this] { ShowHotKeySettings(); });
    MapFormulaManagerCommands();
    MapCommand(ID_SERVER_SPEED_TEST, [this] { ShowServerSpeedTest(); });
    MapCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    MapCommand(ID_TRAY_RESTORE, [this] { RestoreFromTray(); });
    MapCommand(ID_TRAY_CUSTOMER_CENTRE, [] {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->WebPages().OpenCustomerPageByCaption(L"客户中心");
    });
    MapCommand(ID_TRAY_DEPOSIT, [] {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->WebPages().OpenCustomerPageByCaption(L"存款");
    });
    // The customer centre's pages by caption and the trading dialog's web pages by code.
    for (const auto& [command, caption] : kCustomerPageCommands)
        MapCommand(command, [caption = caption] {
            if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
                dialog->WebPages().OpenCustomerPageByCaption(caption);
        });
    for (const auto& [command, code] : kWebPageCommands)
        MapCommand(command, [code = code] {
            if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
                dialog->WebPages().OpenWebPage(code);
        });
    // The trading dialog, centred and in front (the trade menu's item and the F2 key).
    for (const UINT command : {ID_SHOW_TRADE_DIALOG, ID_SHOW_TRADE_DIALOG_KEY})
        MapCommand(command, [] {
            if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr) {
                dialog->CenterWindow();
                dialog->ShowWindow(SW_SHOW);
                dialog->BringWindowToTop();
            }
        });
    MapCommand(ID_TRAY_EXIT, [this] { ExitFromTray(); });
    // Closing a pane leaves its split's other side; a page's only pane stays. Without an active
    // pane the command explains itself.
    MapUpdateCommandUi(pxr9::workspace::ID_PAGE_CLOSE_PANE, [](CCmdUI* cmdUI) {
        const IBusinessWnd* pane = IBusinessWnd::GetActiveWnd();
        cmdUI->Enable(pane == nullptr || pane->m_pParent != nullptr);
    });
    // The column editor edits a quote board's columns, or those of every board without a pane or
    // on a page that holds no board.
    MapUpdateCommandUi(ID_EDIT_COLUMNS, [this](CCmdUI* cmdUI) {
        const IBusinessWnd* pane = IBusinessWnd::GetActiveWnd();
        cmdUI->Enable(pane == nullptr || pane->GetBusinessType() == kPaneQuoteBoard || !PageHoldsQuoteBoard());
    });
}

void CMainFrame::SwitchLanguage(int language)
{
    if (language == m_nMenuLang)
        return;
    if (!CLangPublic::GetInstance()->SetLanguage(language))
        return;
    // The choice is the user's: the next start reads it back.
    CLangPublic::GetInstance()->SaveSetting();
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->ChangeLanguage();
}

void CMainFrame::RelabelFrame()
{
    m_nMenuLang = CLangPublic::CurrentLanguage();
    const CString title = CClientConfig::GetInstance()->GetClientText(3);
    SetWindowText(title);
    // The tray icon's tip is the frame's title: it speaks the new language too.
    m_tray.SetTip(title);
    BuildMainMenu();
    m_toolbar.RefreshCaptions();
    m_wndDrawBar.ApplyLook();
    RecalcLayout();
}

void CMainFrame::ApplyTheme()
{
    CUserUsageHabit* habits = CUserUsageHabit::GetInstance();
    const int theme = habits->GetTheme();
    habits->SetTheme(theme);
    CColorManager::GetInstance()->SetUpDownColors(theme != 0);
    SetTheme(theme != 0 ? 1 : 0);
}

void CMainFrame::ApplyChartMode()
{
    if (CMainView* view = MainView(); view != nullptr && view->GetSafeHwnd() != nullptr)
        view->ApplyChartMode(CUserUsageHabit::GetInstance()->GetChartMode());
}

void CMainFrame::ApplyChartModeWhenShown()
{
    if (IsWindowVisible())
        ApplyChartMode();
    else
        m_chartModePending = true;
}

void CMainFrame::SetTheme(int theme)
{
    CConfig* config = CConfig::GetInstance();
    config->m_nStyle = theme;
    m_nTheme = theme;
    // The charts' colours come from the theme's scheme, then the theme's own positions go over it.
    config->SelectThemeColorScheme(theme);
    CColorManager::GetInstance()->SetTheme(theme);
    ApplyThemeToStandardControls();
    pxr9::foundation::ApplyThemeColors(config->m_clrScheme, theme);
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->RefreshTradeSkins();
    config->NotifyConfig16();
    if (CMainView* view = MainView(); view != nullptr && view->GetSafeHwnd() != nullptr)
        view->UpdateAllPaneSkins();
    m_nSkinCmd = 0;
    m_titleBar.MenuBar().SetSkin(nullptr);
    m_titleBar.ApplyTheme(theme);
    m_toolbar.ApplySkin(theme);
    m_wndDrawBar.ApplyLook();
    UpdateMenuChecks();
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CMainFrame::ApplySkinCommand(UINT command)
{
    const MenuBarSkin* skin = FindMenuBarSkin(command);
    if (skin == nullptr)
        return;
    m_nSkinCmd = command;
    UpdateMenuChecks();
    RecalcLayout();
    m_titleBar.MenuBar().SetSkin(skin);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CMainFrame::ToggleToolbar()
{
    if (m_bFullScreen)
        return;
    m_toolbar.ShowWindow(IsToolbarVisible() ? SW_HIDE : SW_SHOW);
    UpdateMenuChecks();
    RecalcLayout();
}

void CMainFrame::ToggleStatusBar()
{
    m_statusBar.ShowWindow(IsStatusBarVisible() ? SW_HIDE : SW_SHOW);
    UpdateMenuChecks();
    RecalcLayout();
}

void CMainFrame::ToggleFullScreen()
{
    QWidget* widget = GetWidget();
    if (m_bFullScreen) {
        m_bFullScreen = 0;
        if (CFloatingToolbar* bar = FloatingToolbar(); bar != nullptr)
            bar->ShowWindow(SW_HIDE);
        m_toolbar.ShowWindow(SW_SHOW);
        if (widget != nullptr) {
            widget->showNormal();
            if (m_normalWasMaximized)
                widget->showMaximized();
        }
    } else {
        m_bFullScreen = 1;
        m_normalWasMaximized = IsZoomed() != FALSE;
        m_toolbar.ShowWindow(SW_HIDE);
        if (widget != nullptr)
            widget->showFullScreen();
        ShowFloatingToolbar();
    }
    UpdateMenuChecks();
    RecalcLayout();
}

CFloatingToolbar* CMainFrame::FloatingToolbar() const
{
    if (m_mainView == nullptr || m_mainView->FloatingToolbar().GetSafeHwnd() == nullptr)
        return nullptr;
    return &m_mainView->FloatingToolbar();
}

void CMainFrame::ShowFloatingToolbar()
{
    CFloatingToolbar* bar = FloatingToolbar();
    if (bar == nullptr)
        return;
    bar->ShowWindow(SW_SHOWNOACTIVATE);
    CenterFloatingToolbar();
    bar->StartSlide(FALSE);
}

void CMainFrame::CenterFloatingToolbar()
{
    if (CFloatingToolbar* bar = FloatingToolbar(); bar != nullptr) {
        CRect window;
        GetWindowRect(&window);
        bar->CenterOnFrame(window.left, window.right);
    }
}

void CMainFrame::ShowSystemSettings()
{
    CDlgSysSetting dialog(this);
    dialog.DoModal();
}

void CMainFrame::ShowServerSpeedTest()
{
    const std::optional<pxr9::login::ServerSpeedChoice> choice = pxr9::login::ShowServerSpeedTest(this);
    if (!choice)
        return;
    if (choice->market) {
        LoginWindows* windows = LoginWindows::GetInstance();
        if (CDlgLogin* login = windows != nullptr ? windows->GetLoginDlg() : nullptr; login != nullptr)
            login->SwitchFeedServer(choice->market->host, choice->market->port);
    }
    if (choice->trade)
        CDlgLogin::SwitchTradeServer(choice->trade->host, choice->trade->port);
}

void CMainFrame::ShowHotKeySettings()
{
    CDlgHotKey dialog(this);
    dialog.DoModal();
    // The views read the new keys at once, the menu shows them after its captions.
    BuildMainMenu();
    if (m_mainView != nullptr && m_mainView->GetSafeHwnd() != nullptr)
        m_mainView->Invalidate(FALSE);
}

void CMainFrame::OnFullScreenCommand()
{
    // Entering full-screen mode tells the key that leaves it, unless the user turned the hint off.
    if (!m_bFullScreen && m_confirmFullScreen && !m_confirmFullScreen(this))
        return;
    ToggleFullScreen();
}

void CMainFrame::StartCalculator()
{
    if (!StartDesktopCalculator())
        ShowMessageDlg(LoadLangText(kNoCalculatorText), MB_ICONWARNING, GetSafeHwnd());
}

void CMainFrame::OpenHelpFile()
{
    const CString path = GetAppDir() + CClientConfig::GetInstance()->GetConfigText(CClientConfig::kHelpPdfKind);
    if (pxr9::gui::OpenDesktopFile(path))
        return;
    CString message;
    message.Format(LoadLangText(kNoHelpFileText).GetString(), path.GetString());
    ShowMessageDlg(message, MB_ICONWARNING, GetSafeHwnd());
}

void CMainFrame::ShowPrintSetup()
{
    if (!pxr9::gui::HasDefaultPrinter()) {
        ShowMessageDlg(LoadLangText(kNoDefaultPrinterText), MB_ICONWARNING, GetSafeHwnd());
        return;
    }
    if (m_mainView != nullptr)
        m_mainView->SlideFloatingToolbarAway();
    pxr9::gui::ShowPrintSetup(this);
}

void CMainFrame::ShowAbout()
{
    CAboutDlg about(this);
    about.DoModal();
}

} // namespace pxr9::app
