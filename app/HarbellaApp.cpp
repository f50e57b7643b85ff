#include "app/HarbellaApp.h"

#include "app/AppMessages.h"
#include "app/CrashHandler.h"
#include "app/DesktopIntegration.h"
#include "app/DlgMessage.h"
#include "app/QKStatusBar.h"
#include "app/SessionEndSave.h"
#include "app/SignalWatcher.h"
#include "app/UsageStatsLink.h"
#include "app/WebProtocolCommandLine.h"

#include "foundation/BehaviorStats.h"
#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/HttpTrustSetting.h"
#include "foundation/KeySettings.h"
#include "foundation/RunLog.h"
#include "foundation/SysSetting.h"
#include "foundation/TraceLog.h"
#include "foundation/UserUsageHabit.h"
#include "login/AdService.h"
#include "login/DomainService.h"
#include "login/LoginLogic.h"
#include "login/LoginLogicConfigLink.h"
#include "formula/BarTime.h"
#include "formula/FormulaTexts.h"
#include "login/windows/DlgLogin.h"
#include "login/windows/LoginWindows.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/KDataFiles.h"
#include "marketdata/KLineData.h"
#include "marketdata/State.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/CoreLog.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Utf8.h"
#include "platform/gui/AppPreTranslate.h"
#include "platform/gui/MainWindow.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/SpeedTestServerLists.h"
#include "trading/session/TradeModule.h"
#include "ui/GridCtrl.h"
#include "ui/GridPublic.h"
#include "ui/LangPublic.h"
#include "ui/ShellServices.h"
#include "ui/TradeSkin.h"

#include <QCoreApplication>

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

namespace pxr9::app {
namespace {

// Set in the environment of end-to-end tests only: the login window presses its login button once
// it is first shown, as a user would.
constexpr const char* kTestPressLogin = "PXR9_TEST_PRESS_LOGIN";
// The brand's title in the client settings ([TEXT] main-title).
constexpr int kMainTitleText = 3;

// The watch list of the market-data hub that exists when the configuration asks: the saved blocks
// come back into it after each login (the hub is made afresh after a logout).
class HubWatchList final : public pxr9::foundation::IWatchListLink
{
public:
    int AddBlock(const CString& name) override { return CData::GetInstance()->GetZiXuan().AddBlock(name); }
    int ClearBlock(const CString& name) override { return CData::GetInstance()->GetZiXuan().ClearBlock(name); }
    int SetBlockCodes(const CString& name, const std::vector<UINT>& codes) override
    {
        return CData::GetInstance()->GetZiXuan().SetBlockCodes(name, codes);
    }
    void BeginRestore() override { CData::GetInstance()->GetZiXuan().BeginRestore(); }
    bool SaveBlocks() override { return CData::GetInstance()->GetZiXuan().SaveToStore(); }
};

// The language the saved account records: the user interface's, which outlives the text library's
// instance at exit.
class UiLanguageLink final : public pxr9::foundation::ILanguageLink
{
public:
    [[nodiscard]] int CurrentLanguage() const override { return CLangPublic::CurrentLanguage(); }
};

HubWatchList g_hubWatchList;
UiLanguageLink g_uiLanguageLink;
pxr9::login::LoginLogicConfigLink g_loginLogicLink;
UsageStatsLink g_usageStatsLink;

// The login window when it was made; null before and after the login windows' life.
CDlgLogin* ExistingLoginDlg()
{
    const LoginWindows* windows = LoginWindows::GetInstance();
    return windows != nullptr ? windows->FindLoginDlg() : nullptr;
}

// A second start "PXR9 --trade-command=<n>" is how another program of the user reaches the trading
// dialog with the command n of WM_COPYDATA (1 shows the dialog's own window, 4 and 5 the positions
// panel and the interest window, 3 tells whether the trade side is logged out, 0 closes it).
constexpr std::string_view kTradeCommandOption = "--trade-command=";

std::optional<DWORD_PTR> TradeCommandOf(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (!argument.starts_with(kTradeCommandOption))
            continue;
        const std::string_view digits = std::string_view(argument).substr(kTradeCommandOption.size());
        DWORD_PTR command = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), command);
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty())
            return command;
    }
    return std::nullopt;
}

} // namespace

CHarbellaApp::CHarbellaApp(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {}

CHarbellaApp::~CHarbellaApp()
{
    if (LoginWindows* windows = LoginWindows::GetInstance(); windows != nullptr)
        windows->DestroyAll();
    m_sessionEndSave.reset();
    m_frame.reset();
}

bool CHarbellaApp::InitInstance()
{
    m_strAppDir = ::GetAppDir();
    pxr9::foundation::ConfigureTraceLogs();

    // One terminal per user and brand: a second start hands its command line over and ends.
    m_singleInstance = std::make_unique<SingleInstance>(BrandInstanceName());
    if (!m_singleInstance->AcquireFirst(
            [this](const std::vector<std::string>& arguments) { OnSecondStart(arguments); })) {
        if (!m_singleInstance->SendToFirst(m_arguments))
            WriteRunLog(1, L"The running terminal could not be reached.");
        return false;
    }
    m_bFirstInstance = true;

    RegisterUrlScheme(m_strAppDir);
    CConfig* config = CConfig::GetInstance();
    config->Init();
    // Every configured web address goes through the domain service.
    config->SetLinks({.loginLogic = &g_loginLogicLink,
                      .watchList = &g_hubWatchList,
                      .quoteColumns = m_quoteTables,
                      .selectInfo = m_webSession,
                      .appState = this,
                      .domainService = &pxr9::login::DomainService::GetInstance(),
                      .language = &g_uiLanguageLink});
    // The web services of the login (phone accounts, QR codes) trust the configured authority.
    pxr9::foundation::ApplyConfiguredHttpTrust();
    MigrateSysSetting();
    ApplyAutorunSetting(m_strAppDir);
    LoadConfiguration();

    OpenRunLog(pxr9::foundation::RunLogNameForToday());
    SetRunLogLevel(1);
    WriteRunLog(1, L"It is starting...");
    // Settings files refused while the configuration loaded above, and any later.
    pxr9::core::SetCoreLogSink(
        [](const std::string& line) { WriteRunLog(1, L"%s", pxr9::core::Utf8ToWide(line).c_str()); });
    // The authority applied above (the local broker's in the demo), named in the run log.
    if (const CString caFile = pxr9::foundation::ConfiguredCaFile(); !caFile.IsEmpty()) {
        WriteRunLog(1,
                    pxr9::core::FileExists(caFile)
                        ? L"Web requests trust the configured certificate authority %s."
                        : L"Web requests trust the configured certificate authority %s, which does not exist yet.",
                    caFile.GetString());
    }
    InstallCrashHandler();
    WriteRunLog(1, L"use dump out");
    MigrateDesktopShortcut(m_strAppDir, CClientConfig::GetInstance()->GetClientText(kMainTitleText), "NVQ", L"LMRB");

    CGridPublic::GetInstance()->LoadResources();
    LoadLanguage();
    // The quote tables once, before any login: a login reads the user's column lists over them.
    if (m_quoteTables != nullptr)
        m_quoteTables->Init();
    const int nameMode = config->m_nSessionValues[CConfig::kNameModeSession];
    if (nameMode == CConfig::kNamesSimplified || nameMode == CConfig::kNamesTraditional)
        config->m_nSessionValues[CConfig::kNameModeSession] =
            CLangPublic::CurrentLanguage() == 1 ? CConfig::kNamesTraditional : CConfig::kNamesSimplified;
    PrepareMarketAndFormulas();

    m_pingbench = trading::session::OpenConfiguredPingbench();
    if (m_pingbench != nullptr)
        m_pingbench->Init();
    m_frame = std::make_unique<CMainFrame>(*this);
    m_frame->SetPaneContentMaker(m_paneContentMaker);
    m_frame->SetPingbench(m_pingbench.get());
    if (!m_frame->CreateFrame()) {
        WriteRunLog(1, L"ProcessShellCommand exit");
        return false;
    }
    m_neighbours.SetMainFrame(m_frame.get());
    pxr9::gui::SetMainWindow(m_frame->GetSafeHwnd());
    m_frame->ShowWindow(SW_HIDE);
    // Every input message passes the positions panel's drag, every key the hot keys first.
    pxr9::gui::SetApplicationPreTranslate([this](MSG& msg) {
        if (m_frame != nullptr)
            m_frame->HandlePanelDrag(msg);
        return m_hotKeys.PreTranslate(msg);
    });
    WatchStopSignals();
    m_sessionEndSave = std::make_unique<SessionEndSave>([this] { m_frame->SaveWholeSession(); });

    LoginWindows* windows = LoginWindows::GetInstance();
    windows->SetHost(this, m_frame.get());
    if (windows->GetLoginDlg() == nullptr) {
        WriteRunLog(1, L"initinstance 10 fail...");
        return false;
    }
    StartDomainService();
    WriteRunLog(1, L"initinstance 10...");
    ShowFirstLogin();
    WriteRunLog(1, L"initinstance 11...");

    WriteRunLog(1, L"initinstance 16...");
    m_bStarted = 1;
    // Each usage event carries the user type, the account and the screen's work area.
    CBehaviorStats::GetInstance().SetLink(&g_usageStatsLink);
    CBehaviorStats::GetInstance().ReportEvent("Main", "Start", "1", "");
    WriteRunLog(1, L"initinstance 16.1..");
    return true;
}

void CHarbellaApp::LoadConfiguration()
{
    CConfig* config = CConfig::GetInstance();
    config->LoadServerList();
    config->LoadUserIni();
    // The shipped colour schemes and fonts: a user who saved none of their own keeps these.
    config->LoadDefaultColorSchemes();
    config->LoadDefaultFonts();
    CGridCtrl::SetPagedWheelMode(config->m_nWheelMode);
}

void CHarbellaApp::LoadLanguage()
{
    CLangPublic::GetInstance()->Init();
    // The session times come from the file of the language just chosen.
    CConfig::GetInstance()->LoadGameNames();
}

void CHarbellaApp::PrepareMarketAndFormulas()
{
    // Out-of-date bar files of the download library go before anything reads them.
    ScanKDataFiles();
    CState::GetInstance()->SetAccept(true);
    WriteRunLog(1, L"6...");
    CColorManager::GetInstance();
    WriteRunLog(1, L"7...");
    // The formula library's and the compiler's messages are language texts.
    pxr9::formula::SetLanguageTextSource([](int textId) { return LoadLangText(static_cast<UINT>(textId)); });
    CData::GetInstance()->GetKLineData().SetFormulaLibraryHost(&m_neighbours);
    // The windows below the shell (the formula dialogs among them) ask and tell through the
    // terminal's message dialog, and their trees show the shared tree images.
    pxr9::ui::SetMessageDialog(&pxr9::app::ShowOwnedMessageDlg);
    if (!pxr9::ui::BuildTreeImageList())
        WriteRunLog(1, L"the tree images (img/res/148, 149, 150, 156) cannot be read");
}

void CHarbellaApp::ShowFirstLogin()
{
    CDlgLogin* login = LoginWindows::GetInstance()->GetLoginDlg();
    CWebProtocolCommandLineInfo link(pxr9::foundation::KeySettings::Read(L"app-key"));
    for (std::size_t i = 0; i < m_arguments.size(); ++i)
        link.ParseParam(CString(m_arguments[i].c_str()), false, i + 1 == m_arguments.size());
    login->PrepareShow();
    // A login link fills the window; the user starts the login. Its token is not used.
    if (!link.m_strLoginName.IsEmpty())
        login->PrefillFromUrl(link.m_strLang, link.m_strAccountType, link.m_strLoginName, link.m_strPwd);
    login->ShowWindow(SW_SHOW);
    // The version question may come now that the login window is up.
    pxr9::login::DomainService::GetInstance().OnLoginWindowReady();
    if (std::getenv(kTestPressLogin) != nullptr)
        login->PostMessage(WM_LOGIN_BUTTON, 0, 0);
}

void CHarbellaApp::WatchStopSignals()
{
    if (m_signalWatcher == nullptr)
        return;
    const HWND frame = m_frame->GetSafeHwnd();
    for (const int signal : kStopSignals) {
        m_signalWatcher->Watch(signal, [frame, signal] {
            WriteRunLog(1, L"Stop signal %d received.", signal);
            ::PostMessage(frame, WM_APP_STOP_SIGNAL, 0, 0);
        });
    }
}

void CHarbellaApp::StartDomainService()
{
    CConfig* config = CConfig::GetInstance();
    pxr9::login::UpdateWindowSettings settings;
    config->SetEnvironment(settings.newsUrl, settings.companyId);
    settings.installedVersion = config->GetVersionNumber();
    settings.mainTitle = CClientConfig::GetInstance()->GetClientText(kMainTitleText);
    settings.ownFileName = CString(std::filesystem::read_symlink("/proc/self/exe").filename().string().c_str());
    settings.programFolder = m_strAppDir;
    m_updateHost = std::make_unique<AppUpdateHost>(*m_frame);
    m_updateWindow = std::make_unique<pxr9::login::CDlgDomainUpdateMgr>(pxr9::login::DomainService::GetInstance(),
                                                                        *m_updateHost, std::move(settings));
    m_updateWindow->SetWebSession(m_webSession);
    m_updateWindow->Start();
}

void CHarbellaApp::OnSecondStart(const std::vector<std::string>& arguments)
{
    std::string joined;
    for (const std::string& argument : arguments)
        joined += argument + " ";
    WriteRunLog(1, L"A second start handed over: %s", MaskLoginSecrets(CString(joined.c_str())).GetString());
    if (const std::optional<DWORD_PTR> command = TradeCommandOf(arguments)) {
        SendTradeCommand(*command);
        return;
    }
    if (m_frame != nullptr && m_frame->GetSafeHwnd() != nullptr)
        m_frame->PostMessage(WM_ACTIVATE_INSTANCE, 100, 0);
}

void CHarbellaApp::SendTradeCommand(DWORD_PTR command)
{
    // The dialog takes commands only from a window of this terminal: the main frame sends it.
    CBrasswickerDlg* dialog = GetTradeDialog();
    if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr || m_frame == nullptr ||
        m_frame->GetSafeHwnd() == nullptr) {
        WriteRunLog(1, L"Trade command %u: the trade side has not started.", static_cast<unsigned>(command));
        return;
    }
    COPYDATASTRUCT data{command, 0, nullptr};
    dialog->SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(m_frame->GetSafeHwnd()), reinterpret_cast<LPARAM>(&data));
}

bool CHarbellaApp::ShowMainFrameAfterLogin()
{
    if (m_frame == nullptr || m_frame->GetSafeHwnd() == nullptr)
        return false;
    const int state = CState::GetInstance()->GetQuoteServerState();
    if (state != CState::kStateConnected && state != CState::kStateLoggedIn) {
        // The login window says why the login ended.
        m_frame->ShowReLoginDlg(CTextRes::GetInstance()->LoadStringW(CMainFrame::kTextNetBreak));
        return false;
    }
    m_frame->AllowRestore();
    // The quote columns' captions in the language of this login; their lists stay as loaded.
    ReloadQuoteCaptions();
    // The user's settings, now that the account is known (the status bar's time-zone list was
    // filled before the user's zone was known).
    CQKStatusBar::ApplyUserTimeZone();
    m_frame->ApplyTheme();
    // In mini mode (also after a forced logout in it) the mini-mode window comes back in place of
    // the frame, which stays hidden.
    pxr9::trading::session::IMiniModeWindow* miniMode =
        CState::GetInstance()->m_nMiniMode != 0 ? GetMiniModeWindow() : nullptr;
    if (miniMode == nullptr)
        m_frame->ShowWindow(SW_SHOWMAXIMIZED);
    m_bMainShown = 1;
    m_bLoginDone = 1;
    // From now on the exit remembers this account and its servers for the next start.
    CConfig::GetInstance()->m_bySaveAccount = 1;
    m_frame->ShowMainView();
    // The positions panel goes where the user left it, once the main view's dock site exists.
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->SendMessage(WM_TRADE_PLACE_PANEL, 0, 0);
    m_frame->TitleBar().StartAdvertisements();
    // The login's web session; its portfolio read back fills the default watch-list block.
    if (m_webSession != nullptr)
        m_webSession->OpenSessionAfterLogin();
    if (miniMode != nullptr) {
        miniMode->ShowMiniWindow(1);
        m_frame->AnnounceShownAfterLogin();
        WriteRunLog(1, L"ShowMainFrameAfterLogin: the mini mode is shown (theme %d, language %d).", m_frame->GetTheme(),
                    CLangPublic::CurrentLanguage());
        return true;
    }
    m_frame->UpdateWindow();
    m_frame->SetActiveWindow();
    m_frame->AnnounceShownAfterLogin();
    // The bank-binding status already in: the frame checks its reminder (else the login window asks
    // when the status arrives).
    if (pxr9::web::COpenApiInterface::GetInstance().HasResult())
        m_frame->PostMessage(WM_FRAME_BINDBANK, 0, 0);
    WriteRunLog(1, L"ShowMainFrameAfterLogin: the main frame is shown (theme %d, language %d).", m_frame->GetTheme(),
                CLangPublic::CurrentLanguage());
    return true;
}

void CHarbellaApp::ShowLoginWindow(const CString& statusText)
{
    BringLoginWindowBack(statusText, 1, SW_SHOW);
}

void CHarbellaApp::RestoreLoginWindow()
{
    BringLoginWindowBack(CString(), 0, SW_RESTORE);
}

void CHarbellaApp::RestoreLoginWindowAsLeft()
{
    LoginWindows* windows = LoginWindows::GetInstance();
    if (CDlgLogin* login = windows != nullptr ? windows->GetLoginDlg() : nullptr; login != nullptr)
        login->RestoreAsLeft();
}

void CHarbellaApp::BringLoginWindowBack(const CString& statusText, int colourKind, int showCommand)
{
    LoginWindows* windows = LoginWindows::GetInstance();
    CDlgLogin* login = windows != nullptr ? windows->GetLoginDlg() : nullptr;
    if (login == nullptr)
        return;
    login->PrepareShow();
    login->SetDemoChoice(CConfig::GetInstance()->IsDemo());
    login->RefreshTexts();
    login->SetStatusText(statusText, colourKind);
    login->ShowWindow(showCommand);
}

bool CHarbellaApp::IsLoginWindowVisible() const
{
    const CDlgLogin* login = ExistingLoginDlg();
    return login != nullptr && login->GetSafeHwnd() != nullptr && login->IsWindowVisible();
}

void CHarbellaApp::DestroyLoginWindows()
{
    LoginWindows::Release();
}

HWND CHarbellaApp::MainFrameWindow() const
{
    return m_frame != nullptr ? m_frame->GetSafeHwnd() : nullptr;
}

bool CHarbellaApp::IsMainFrameVisible() const
{
    return m_frame != nullptr && m_frame->GetSafeHwnd() != nullptr && m_frame->IsWindowVisible();
}

void CHarbellaApp::ResetData()
{
    if (m_frame != nullptr)
        m_frame->ResetData();
}

void CHarbellaApp::ReportNetBreak(UINT textId)
{
    if (m_frame != nullptr && m_frame->GetSafeHwnd() != nullptr)
        m_frame->PostMessage(WM_NET_BREAK, textId, 0);
}

void CHarbellaApp::RequestClose()
{
    if (m_frame != nullptr)
        m_frame->RequestExit();
}

int CHarbellaApp::AskWithButtons(const CString& text, const CString& caption, const CString& first,
                                 const CString& second)
{
    const CDlgLogin* login = ExistingLoginDlg();
    return ShowMessageDlgWithButtons(text, caption, login != nullptr ? login->GetSafeHwnd() : nullptr, first, second);
}

bool CHarbellaApp::RunFirstRunSettings()
{
    return m_firstRunSettings.RunOnce(m_frame.get());
}

void CHarbellaApp::UpdateTimeZone()
{
    CQKStatusBar::ApplyUserTimeZone();
}

pxr9::trading::session::SessionNeighbours CHarbellaApp::TradeNeighbours() const
{
    pxr9::trading::session::SessionNeighbours neighbours;
    neighbours.shell = const_cast<ShellNeighbours*>(&m_neighbours);
    neighbours.realDemo = const_cast<CLoginRealDemoLogic*>(&m_realDemo);
    neighbours.proxy = const_cast<pxr9::trading::session::SetWebProxySettings*>(&m_proxySettings);
    neighbours.lines = m_tradeLines;
    neighbours.windows = m_tradeWindows;
    neighbours.orders = m_orderWindows;
    neighbours.panel = m_positionsPanel;
    neighbours.messages = m_tradeMessages;
    neighbours.web = m_webPages;
    neighbours.push = m_pushNotices;
    return neighbours;
}

void CHarbellaApp::StartServerTest(HWND /*loginWindow*/, int /*retry*/)
{
    // Both the login's first test and its repeat measure the market servers; the frame tells the
    // login window (the program's one) what it found. The login starts a test of its own, so a
    // retry of a lost feed is not running any more.
    if (m_frame == nullptr)
        return;
    m_frame->SpeedTest().SetRetry(false);
    m_frame->StartServerTest(kPingbenchMarketServers);
}

void CHarbellaApp::StartServerTestBackup(int list)
{
    // Both lists of the broker are trade lists: the backup list and the account's own list (read
    // while the login uses it).
    if (m_frame == nullptr)
        return;
    m_frame->StartServerTestBackup(kPingbenchTradeServers, list);
}

std::vector<pxr9::login::windows::MarketServerResult> CHarbellaApp::ServerTestResults() const
{
    std::vector<pxr9::login::windows::MarketServerResult> results;
    if (m_frame == nullptr)
        return results;
    for (const ServerTestRecord& server : m_frame->SpeedTest().Servers())
        results.push_back({server.kind, server.host, server.port});
    return results;
}

void CHarbellaApp::NoteFeedHosts(const FeedServerList& servers)
{
    if (m_frame != nullptr)
        m_frame->SpeedTest().NoteFeedHosts(servers);
}

void CHarbellaApp::ConnectMarketFeed()
{
    if (const CDlgLogin* login = ExistingLoginDlg(); login != nullptr)
        ::PostMessage(login->GetSafeHwnd(), WM_LOGIN_MARKET_CONNECT, 2, 0);
}

void CHarbellaApp::SetLoginState(int state)
{
    if (CDlgLogin* login = ExistingLoginDlg(); login != nullptr)
        login->OnTypeStates(state);
}

void CHarbellaApp::StopLoginTimers()
{
    if (CDlgLogin* login = ExistingLoginDlg(); login != nullptr)
        login->KillLoginTimers();
}

void CHarbellaApp::EndWebSession()
{
    m_neighbours.EndWebSession();
}

void CHarbellaApp::ClearLoggedIn()
{
    m_bMainShown = 0;
    CConfig::GetInstance()->m_bySaveAccount = 0;
}

void CHarbellaApp::FocusLoginWindow()
{
    if (CDlgLogin* login = ExistingLoginDlg(); login != nullptr && IsLoginWindowVisible())
        login->SetFocus();
}

void CHarbellaApp::ReloadQuoteCaptions()
{
    if (m_quoteTables != nullptr)
        m_quoteTables->LoadFieldNames();
}

bool CHarbellaApp::ShowDisclaimer(std::function<void()> accepted)
{
    // An account that ticked "do not show again" goes straight on.
    CUserUsageHabit* habits = CUserUsageHabit::GetInstance();
    LoginWindows* windows = LoginWindows::GetInstance();
    if (habits->GetDisclaimerNotShowAgain() || windows == nullptr) {
        habits->CheckDisclaimerFirstShow();
        return false;
    }
    m_disclaimerAccepted = std::move(accepted);
    pxr9::login::CDlgLoginSM* disclaimer = windows->GetDisclaimerDlg({[this] {
                                                                          if (m_disclaimerAccepted)
                                                                              m_disclaimerAccepted();
                                                                          return m_bMainShown != 0;
                                                                      },
                                                                      [this] {
                                                                          // The plain close: before the
                                                                          // frame was shown it returns
                                                                          // to the login window.
                                                                          if (m_frame != nullptr)
                                                                              m_frame->SendMessage(WM_CLOSE);
                                                                      }});
    if (disclaimer == nullptr)
        return false;
    disclaimer->ShowAfterLogin();
    return true;
}

void CHarbellaApp::QuitEventLoop()
{
    QCoreApplication::quit();
}

int CHarbellaApp::ExitInstance()
{
    // A second start made nothing that needs releasing.
    if (!m_bFirstInstance)
        return 0;
    // The trade store went with the frame's shutdown, which kept the session's figures for the quit
    // event: the link is read no more.
    CBehaviorStats::GetInstance().SetLink(nullptr);
    if (m_bStarted != 0)
        CBehaviorStats::GetInstance().ReportEvent("Main", "Quit", "", "");
    // The web workers end before the windows and the run log they report to.
    pxr9::login::CAdService::GetInstance()->Stop();
    pxr9::login::CLoginLogic::GetInstance()->CancelRequests();
    LoginWindows::Release();
    pxr9::gui::SetApplicationPreTranslate({});
    pxr9::ui::SetMessageDialog({});
    pxr9::ui::ReleaseTreeImageList();
    m_neighbours.SetMainFrame(nullptr);
    pxr9::gui::SetMainWindow(nullptr);
    m_sessionEndSave.reset();
    m_frame.reset();
    // The frame's shutdown saved the user's column lists with the configuration.
    if (m_quoteTables != nullptr)
        m_quoteTables->Release();
    m_pingbench.reset();
    if (m_bStarted != 0)
        CData::GetInstance()->GetKLineData().SetFormulaLibraryHost(nullptr);
    // The feed's libraries stop calling back before the stores they fill go.
    CDataInterface::DestroyInstance();
    CData::DestroyInstance();
    CConfig::ReleaseInstance();
    CState::DestroyInstance();
    CLangPublic::FreeLanguage();
    CStashbook::ReleaseInstance();
    ReleaseTradeSkinResources();
    WriteRunLog(1, L"ExitInstance: done.");
    return 0;
}

} // namespace pxr9::app
