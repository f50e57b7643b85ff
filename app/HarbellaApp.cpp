#include "app/HarbellaApp.h"

#include "app/AppMessages.h"
#include "app/CrashHandler.h"
#include "app/DesktopIntegration.h"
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
#include "login/AdService.h"
#include "login/LoginLogic.h"
#include "formula/BarTime.h"
#include "formula/PeriodSlots.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/KDataFiles.h"
#include "marketdata/KLineData.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/AppPreTranslate.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeModule.h"
#include "ui/GridPublic.h"
#include "ui/LangPublic.h"
#include "ui/TradeSkin.h"

#include <QCoreApplication>

namespace pxr9::app {
namespace {

// The ready demo account of the brand's broker (company/<id>/config/qkclt.ini [DemoAccount]).
constexpr const wchar_t* kDemoAccountSection = L"DemoAccount";

void ApplyFormulaPeriodKeys()
{
    pxr9::formula::PeriodKeyList keys = pxr9::formula::DefaultPeriodKeys();
    const int unset = keys.back();
    const std::vector<KLinePeriodEntry>& periods = CConfig::GetInstance()->m_vecPeriods;
    if (periods.empty())
        return;
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = i < periods.size() ? periods[i].nPeriod : unset;
    pxr9::formula::SetFormulaPeriodKeys(keys);
}

} // namespace

const std::vector<CString>& CHarbellaApp::IntradayIndicators()
{
    static const std::vector<CString> names = {L"VOL",  L"MACD", L"KD",  L"KDJ", L"OBV",   L"RSI", L"W&R",
                                               L"LW&R", L"PSY",  L"ASI", L"ROC", L"B3612", L"BIAS"};
    return names;
}

CHarbellaApp::CHarbellaApp(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {}

CHarbellaApp::~CHarbellaApp()
{
    m_loginStep.reset();
    m_frame.reset();
}

bool CHarbellaApp::InitInstance()
{
    m_strAppDir = ::GetAppDir();
    pxr9::foundation::ConfigureTraceLogs();

    // One terminal per user: a second start hands its command line over and ends.
    if (!m_singleInstance.AcquireFirst(
            [this](const std::vector<std::string>& arguments) { OnSecondStart(arguments); })) {
        if (!SingleInstance::SendToFirst(m_arguments))
            WriteRunLog(1, L"The running terminal could not be reached.");
        return false;
    }
    m_bFirstInstance = true;

    RegisterUrlScheme(m_strAppDir);
    CConfig* config = CConfig::GetInstance();
    config->Init();
    config->SetLinks({.appState = this});
    MigrateSysSetting();
    ApplyAutorunSetting(m_strAppDir);
    LoadConfiguration();

    OpenRunLog(pxr9::foundation::RunLogNameForToday());
    SetRunLogLevel(1);
    WriteRunLog(1, L"It is starting...");
    // Web requests trust the configured authority (the local broker's in the demo) when one is set.
    if (pxr9::foundation::ApplyConfiguredHttpTrust())
        WriteRunLog(1, L"Web requests trust the configured certificate authority.");
    InstallCrashHandler();
    WriteRunLog(1, L"use dump out");

    CGridPublic::GetInstance()->LoadResources();
    CLangPublic::GetInstance()->Init();
    const int nameMode = config->m_nSessionValues[CConfig::kNameModeSession];
    if (nameMode == CConfig::kNamesSimplified || nameMode == CConfig::kNamesTraditional)
        config->m_nSessionValues[CConfig::kNameModeSession] =
            CLangPublic::CurrentLanguage() == 1 ? CConfig::kNamesTraditional : CConfig::kNamesSimplified;
    PrepareMarketAndFormulas();

    m_frame = std::make_unique<CMainFrame>(*this);
    m_frame->SetPaneContentMaker(m_paneContentMaker);
    if (!m_frame->CreateFrame()) {
        WriteRunLog(1, L"ProcessShellCommand exit");
        return false;
    }
    m_neighbours.SetMainFrame(m_frame.get());
    m_frame->ShowWindow(SW_HIDE);
    // Every key pressed in the main frame passes the hot keys first.
    pxr9::gui::SetApplicationPreTranslate([this](MSG& msg) { return m_hotKeys.PreTranslate(msg); });
    m_stopSignals.Watch(m_frame->GetSafeHwnd(), WM_APP_STOP_SIGNAL);

    m_loginStep = std::make_unique<CTradeLoginStep>(*this);
    if (!m_loginStep->CreateStep()) {
        WriteRunLog(1, L"initinstance 10 fail...");
        return false;
    }
    WriteRunLog(1, L"initinstance 10...");
    pxr9::trading::session::SessionNeighbours neighbours;
    neighbours.shell = &m_neighbours;
    neighbours.realDemo = &m_realDemo;
    m_loginStep->Start(StartCredentials(), m_frame.get(), neighbours);
    WriteRunLog(1, L"initinstance 11...");

    WriteRunLog(1, L"initinstance 16...");
    m_bStarted = 1;
    CBehaviorStats::GetInstance().ReportEvent("Main", "Start", "1", "");
    WriteRunLog(1, L"initinstance 16.1..");
    return true;
}

void CHarbellaApp::LoadConfiguration()
{
    CConfig* config = CConfig::GetInstance();
    config->LoadServerList();
    config->LoadUserIni();
    config->LoadGameNames();
}

void CHarbellaApp::PrepareMarketAndFormulas()
{
    // Out-of-date bar files of the download library go before anything reads them.
    ScanKDataFiles();
    CState::GetInstance()->SetAccept(true);
    WriteRunLog(1, L"6...");
    CColorManager::GetInstance();
    WriteRunLog(1, L"7...");
    CData::GetInstance()->GetKLineData().SetFormulaLibraryHost(&m_neighbours);
}

LoginCredentials CHarbellaApp::StartCredentials()
{
    CWebProtocolCommandLineInfo link(pxr9::foundation::KeySettings::Read(L"app-key"));
    for (std::size_t i = 0; i < m_arguments.size(); ++i)
        link.ParseParam(CString(m_arguments[i].c_str()), false, i + 1 == m_arguments.size());
    LoginCredentials credentials;
    if (link.bRgsLogin != 0) {
        // A login link fills the login step, which logs in at once; its token is not used.
        credentials.account = link.m_strLoginName;
        credentials.password = link.m_strPwd;
        CString accountType = link.m_strAccountType;
        accountType.MakeLower();
        credentials.demo = accountType.Left(4) != L"real";
        credentials.connectNow = true;
        CLangPublic::GetInstance()->SetLanguage(link.m_strLang.CompareNoCase(L"zh_CN") == 0 ? 0 : 2);
        return credentials;
    }
    const CString file = pxr9::foundation::CompanyFile(CConfig::GetInstance()->GetCompanyId(), L"config/qkclt.ini");
    credentials.account = pxr9::core::ReadProfileString(file, kDemoAccountSection, L"login", L"");
    credentials.password = pxr9::core::ReadProfileString(file, kDemoAccountSection, L"password", L"");
    credentials.demo = true;
    return credentials;
}

void CHarbellaApp::OnSecondStart(const std::vector<std::string>& arguments)
{
    std::string joined;
    for (const std::string& argument : arguments)
        joined += argument + " ";
    WriteRunLog(1, L"A second start handed over: %s", MaskLoginSecrets(CString(joined.c_str())).GetString());
    if (m_frame != nullptr && m_frame->GetSafeHwnd() != nullptr)
        m_frame->PostMessage(WM_ACTIVATE_INSTANCE, 100, 0);
}

bool CHarbellaApp::ShowMainFrameAfterLogin()
{
    if (m_frame == nullptr || m_frame->GetSafeHwnd() == nullptr)
        return false;
    const int state = CState::GetInstance()->GetQuoteServerState();
    if (state != CState::kStateConnected && state != CState::kStateLoggedIn) {
        m_frame->ShowReLoginDlg(CString());
        return false;
    }
    m_frame->AllowRestore();
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->SendMessage(WM_TRADE_PLACE_PANEL, 0, 0);
    // The user's settings, now that the account is known.
    pxr9::formula::SetFormulaTimeZone(GetTimeZoneSetting());
    ApplyFormulaPeriodKeys();
    m_frame->ApplyTheme();
    m_frame->ShowWindow(SW_SHOWMAXIMIZED);
    m_bMainShown = 1;
    m_frame->ShowMainView();
    m_frame->TitleBar().StartAdvertisements();
    m_frame->UpdateWindow();
    m_frame->SetActiveWindow();
    WriteRunLog(1, L"ShowMainFrameAfterLogin: the main frame is shown (theme %d, language %d).", m_frame->GetTheme(),
                CLangPublic::CurrentLanguage());
    return true;
}

void CHarbellaApp::ShowLoginWindow(const CString& statusText)
{
    if (m_loginStep != nullptr)
        m_loginStep->ShowAgain(statusText);
}

bool CHarbellaApp::IsLoginWindowVisible() const
{
    return m_loginStep != nullptr && m_loginStep->IsPopupVisible();
}

void CHarbellaApp::DestroyLoginWindows()
{
    m_loginStep.reset();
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
    if (m_bStarted != 0)
        CBehaviorStats::GetInstance().ReportEvent("Main", "Quit", "", "");
    // The web workers end before the windows and the run log they report to.
    pxr9::login::CAdService::GetInstance()->Stop();
    pxr9::login::CLoginLogic::GetInstance()->CancelRequests();
    m_loginStep.reset();
    pxr9::gui::SetApplicationPreTranslate({});
    m_neighbours.SetMainFrame(nullptr);
    m_frame.reset();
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
