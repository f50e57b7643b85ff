// The login flow of CDlgLogin: from the login button to the shown main frame (see DlgLogin.h).

#include "login/windows/DlgLogin.h"

#include "login/AccountReplies.h"
#include "login/LoginLogic.h"
#include "login/LoginMessages.h"
#include "login/QrLoginClient.h"
#include "login/windows/DlgConfirmPwd.h"

#include "foundation/AppMessenger.h"
#include "foundation/BehaviorStats.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/State.h"
#include "marketdata/ZiXuan.h"
#include "outside/barfetch/FeedServerList.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "trading/TradeData.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"
#include "web/OpenApiSettings.h"

#include <sys/utsname.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// Ids of language texts. LoadLangText turns them into status lines and dialog texts; kTextNetBreak
// instead goes to the host as a number, in ReportNetBreak.
constexpr UINT kTextEmptyAccount = 11917;
constexpr UINT kTextEmptyPassword = 11913;
constexpr UINT kTextConnectingTrade = 23508;
constexpr UINT kTextMarketFailed = 23520;
constexpr UINT kTextNoTradeServer = 23528;
constexpr UINT kTextMarketTimeout = 8224;
constexpr UINT kTextDictionaryTimeout = 24512;
constexpr UINT kTextFeedLoginError = 26204;
constexpr UINT kTextRealAccountOfPhone = 9534;
constexpr UINT kTextSeveralDemoAccounts = 13579;
constexpr UINT kTextNoUsableAccount = 13611;
constexpr UINT kTextPhoneLookupFailed = 13575;
constexpr UINT kTextLookupCaption = 10441;
constexpr UINT kTextRetryReal = 7222;
constexpr UINT kTextRetryDemo = 7226;
constexpr UINT kTextNetBreak = 33730;

// Status bits of a login by phone.
constexpr int kStatusLogin = 16;
constexpr int kStatusSeveralDemo = 512;
constexpr int kStatusRealOfPhone = 2048;
constexpr int kStatusNoAccount = 4096;
// The value is 4096 + 2, so it contains the kStatusNoAccount bit. A test for "no account" must
// therefore rule this value out first, as ExecuteLogin does.
constexpr int kStatusBoundDemo = 4098;

// The feed's first start happens once per process; later logins restart it.
bool g_firstFeedStart = true;

// The market time-out, or the whole positive number of milliseconds the tests' variable names.
UINT MarketTimeoutMs()
{
    // Read from the environment on each call, so the time-out can differ from one login to the
    // next in the same process.
    const char* value = std::getenv(CDlgLogin::kMarketTimeoutVariable);
    if (value == nullptr)
        return CDlgLogin::kMarketTimeoutMs;
    UINT ms = 0;
    const char* end = value + std::strlen(value);
    const auto [rest, error] = std::from_chars(value, end, ms);
    // The variable counts only if the parse consumed the whole text. "8000" gives 8000, while
    // "8000ms" leaves a rest, "0" is not positive, and "-5" or a number too large for UINT sets an
    // error: these all fall back to the default.
    return error == std::errc{} && rest == end && ms > 0 ? ms : CDlgLogin::kMarketTimeoutMs;
}

// The feed counts as up from the connection on, before its own login is done. AfterLogin and the
// reconnect test in OnTradeLoginState both rely on this wider meaning.
bool IsFeedUp(int state)
{
    return state == CState::kStateConnected || state == CState::kStateLoggedIn;
}

CString Utf8Text(const std::string& text)
{
    return CString(text);
}

} // namespace

// A logic object set in m_logic takes precedence over the process-wide instance. Go through this
// accessor and not the singleton, or one login could be split over two objects.
pxr9::login::CLoginLogic* CDlgLogin::LoginLogic() const
{
    return m_logic != nullptr ? m_logic : pxr9::login::CLoginLogic::GetInstance();
}

// Starts a login from the two input fields. A mobile number is first looked up for its accounts,
// and OnPhoneAccounts goes on from the answer; any other text is taken as an account number and
// goes straight to Login.
int CDlgLogin::OnBtnLogin()
{
    CConfig* config = CConfig::GetInstance();
    config->LoadServerList();
    config->LoadLogLevel();
    // From the login on, the run log records as much as the environment's settings ask for.
    SetRunLogLevel(config->m_nClientLogLevel);
    WriteRunLog(1, L"Login btn Click begin!");
    // A second click during a running login ends here, before the members that the running login
    // still uses are overwritten from the fields.
    if (m_bBusy)
        return 0;
    utsname system{};
    ::uname(&system);
    WriteRunLog(1, L"LocalInfo: osver=%s[%s], CurDir=[%s]", CString(system.release).GetString(),
                CString(system.sysname).GetString(), ::GetAppDir().GetString());
    m_strAccount = GetAccountText();
    m_strPassword = GetPasswordText();
    if (CheckData() == 0) {
        WriteRunLog(1, L"Login CheckData return!");
        return 0;
    }
    SetStatusText(CString(), 0);
    // Busy must be on before the phone query starts, because OnPhoneAccounts drops an answer that
    // finds the window not busy.
    ShowBusyState(true);
    if (IsMobileNumber(m_strAccount)) {
        LoginLogic()->SetLoginWindow(GetSafeHwnd());
        LoginLogic()->StartQueryMultiAccountByPhone(m_strAccount, config->GetQueryCompanyId());
        return 0;
    }
    ApplyAccountType(config->GetAccountType(m_strAccount));
    Login();
    return 0;
}

// Returns 1 when both fields are filled. It trims the members in place, so the login uses the
// account and password without surrounding blanks, and a field holding only blanks counts as
// empty. On 0 the focus is on the field to fill in.
int CDlgLogin::CheckData()
{
    m_strAccount.Trim();
    if (m_strAccount.IsEmpty()) {
        SetStatusText(LoadLangText(kTextEmptyAccount), 1);
        ShowBusyState(false);
        m_accountBox.SetFocus();
        return 0;
    }
    m_strPassword.Trim();
    if (!m_strPassword.IsEmpty())
        return 1;
    CString text = LoadLangText(kTextEmptyPassword);
    // The stored text contains line breaks; the status gets it as a single line.
    text.Replace(L"\r\n", L" ");
    SetStatusText(text, 1);
    ShowBusyState(false);
    m_passwordEdit.SetFocus();
    return 0;
}

// Resets what belongs to a single login and then branches on m_strAccount. A mobile number goes to
// LoginByPhone, whose result ExecuteLogin evaluates; an account number gets its environment here
// and goes to StartLogin.
void CDlgLogin::Login()
{
    ShowBusyState(true);
    CConfig* config = CConfig::GetInstance();
    m_nDemo = config->IsDemo() ? 1 : 0;
    m_nTradeHostCount = static_cast<int>(config->GetTradeHosts().size());
    // Each login may repeat the market speed test once. The flag also affects OnTimer, which
    // accepts a dictionary time-out when it is set.
    m_bMarketTestRetried = false;
    // Cleared so that AfterLogin waits for the trade side of this login and is not satisfied by
    // that of an earlier one.
    m_bTradeLoggedIn = false;
    ++m_nLoginRound;
    m_nServerListStep = 0;
    config->m_nSessionValues[CConfig::kServerFileListSession] = 0;
    ReopenTradeSession();
    // State 1 marks a full login. With 0 and a running feed, OnTradeLoginState would take the
    // trade login for a mere reconnect and return without completing anything.
    CState::GetInstance()->SetTradeReconnectState(1);
    const bool mobile = IsMobileNumber(m_strAccount);
    RelabelTradingWindows();
    if (mobile) {
        // The arguments are phone, account, password, real flag and by-phone flag. The account
        // stays empty because it is not known yet; a phone number without an account is what
        // IsPhoneLogin recognises.
        LoginLogic()->SetLoginInfo(m_strAccount, CString(), m_strPassword, 1, 1);
        WriteRunLog(1, L"[realdemo] login::IsPhoneNumber %s", m_strAccount.GetString());
        LoginLogic()->LoginByPhone(m_strAccount, m_strPassword, GetSafeHwnd());
        return;
    }
    // The environment a login link chose for its account; else an account outside the login
    // company's number pattern is a demo account.
    const bool demo = m_linkEnvironment && m_strAccount == m_strLinkAccount
                          ? *m_linkEnvironment == 1
                          : !pxr9::login::CLoginLogic::MatchAccountPattern(config->GetQueryCompanyId(), m_strAccount);
    WriteRunLog(1, L"[realdemo] login::IsAccountNumber %s, env=%s", m_strAccount.GetString(), demo ? L"demo" : L"real");
    config->m_byEnvironment = demo ? 1 : 0;
    // The two flags run in opposite directions: m_byEnvironment is 1 for demo, while the login
    // logic takes 1 for real. A demo account is thus stored as 1 above and passed as 0 here.
    LoginLogic()->SetLoginInfo(CString(), m_strAccount, m_strPassword, demo ? 0 : 1, 0);
    StartLogin(!demo, m_strAccount, m_strPassword);
    WriteRunLog(1, L"Login btn Click !");
}

// Prepares fields, environment, user store and server list for one account, then starts the trade
// connection through step 0. Callers must have called SetLoginInfo before, since step 0 takes
// account and password from the login logic and not from these parameters.
void CDlgLogin::StartLogin(bool real, const CString& account, const CString& password)
{
    WriteRunLog(1, L"[realdemo] login::_startlogin breal=%d, account=%s", real ? 1 : 0, account.GetString());
    // When the login data hold a phone number but no account, the account box keeps showing the
    // phone number. This happens after a real/demo retry whose reply named no account.
    const CString shown = IsPhoneLogin() ? GetPhoneNumber() : account;
    SetAccountText(shown);
    SetPasswordText(password);
    CConfig* config = CConfig::GetInstance();
    config->m_byEnvironment = real ? 0 : 1;
    m_nDemo = config->m_byEnvironment;
    GetAppMessenger()->m_strEnv = real ? L"Real" : L"Demo";
    config->SetLoginAccount(account, CString(), m_nRemember);
    // Every path of this window (account number, phone, binding result, real/demo retry) comes
    // here with the account that logs in: its own store, checked once.
    if (!account.IsEmpty() && !config->OpenUserStore(account))
        WriteRunLog(1, L"[login] the local store of account %s could not be opened.", account.GetString());
    // Loaded again now that the environment and the account's store are set. The host count taken
    // from it replaces the one from Login and decides in step 0 whether the login can start.
    config->LoadServerList();
    m_nTradeHostCount = static_cast<int>(config->GetTradeHosts().size());
    config->LoadDefaultMarket();
    // The account's quick-trade, close and volume settings (TradeSetting.ini) of earlier runs.
    CTradeData::GetInstance()->LoadTradeSetting();
    config->m_nSessionValues[CConfig::kAccountServerListSession] = 0;
    OnTypeStates(0);
}

// Carries out one numbered step of the connection: 0 starts the trade side, 7 notes the connected
// feed, and 6, 8, 9 and 13 end the login with a message. The result is 1 on every path, so it does
// not tell success from failure.
int CDlgLogin::OnTypeStates(int type)
{
    switch (type) {
    case 0: {
        if (m_nTradeHostCount == 0) {
            // No trade server is configured: the login cannot start, and the window says so.
            FailLogin(kTextNoTradeServer, L"ERR: no trade server is configured.", false);
            return 1;
        }
        SetStatusText(LoadLangText(kTextConnectingTrade), 0);
        ShowBusyState(true);
        pxr9::login::CLoginLogic* logic = LoginLogic();
        const CString account = logic->GetAccount();
        WriteRunLog(1, L"[login]: OnTypeStates StartLinkSrv Brasswick::start acc=%s,phone=%s,bloginbyphone=%d",
                    account.GetString(), logic->GetPhoneNo().GetString(), IsPhoneLogin() ? 1 : 0);
        // Cleared here as well as in Login, because RetryTradeLogin enters this step directly. A
        // leftover flag would let AfterLogin complete the login before the new trade session is
        // in.
        m_bTradeLoggedIn = false;
        m_bDictReceived = false;
        // The market servers are measured on the speed test's own thread while the trade windows
        // are made here; its answer is taken once this handler returns.
        m_host.StartServerTest(GetSafeHwnd(), 0);
        pxr9::trading::session::SessionNeighbours neighbours = m_host.TradeNeighbours();
        neighbours.loginWindow = this;
        Brasswick::start(GetSafeHwnd(), 0, account, logic->GetPassword(), m_host.MainFrameWindow(), true, neighbours);
        return 1;
    }
    case 6:
        KillTimer(kMarketTimer);
        FailLogin(kTextMarketFailed, L"ERR: connect market server.", true);
        return 1;
    case 7:
        WriteRunLog(1, L"Success connect market server, start get init information...");
        KillTimer(kMarketTimer);
        // The limit for connecting is replaced by the limit for receiving the dictionary.
        // AfterLogin stops the new timer; if it fires, OnTimer decides whether step 9 follows.
        SetTimer(kDictionaryTimer, kDictionaryTimeoutMs, nullptr);
        return 1;
    case 8:
        // A window timer repeats until it is killed. Without this the same time-out would be
        // reported again after the login has failed.
        KillTimer(kMarketTimer);
        FailLogin(kTextMarketTimeout, L"ERR: connect market server timeout.", true);
        return 1;
    case 9:
        KillTimer(kDictionaryTimer);
        FailLogin(kTextDictionaryTimeout, L"ERR: load dictionary timeout.", true);
        return 1;
    case 13:
        FailLogin(kTextNoTradeServer, L"ERR: no trade server answered.", false);
        return 1;
    default:
        return 1;
    }
}

// The common end of a failed login. Turning busy off also makes AfterLogin and OnPhoneAccounts
// ignore answers that arrive late. resetData is passed as true by failures on the feed side, where
// the trade session has to be logged out and loaded data dropped; the failures for lack of a trade
// server pass false.
void CDlgLogin::FailLogin(UINT textId, const wchar_t* logLine, bool resetData)
{
    ShowBusyState(false);
    SetStatusText(LoadLangText(textId), 1);
    WriteRunLog(4, L"%s", logLine);
    if (resetData) {
        TradeModuleLogout();
        m_host.ResetData();
    }
}

// Handles the trade session's reports. In states 0 and 1 lParam carries an owned text, in state 2
// it tells success (not 0) from failure (0), and in state 3 it is the new reconnect state. Reading
// it under the wrong state would treat a number as a pointer.
void CDlgLogin::OnTradeLoginState(int state, LPARAM lParam)
{
    switch (state) {
    case 0:
        // The text is not shown, but it is still taken, because taking it passes ownership here
        // and frees it at the end of the statement.
        if (lParam != 0) [[maybe_unused]]
            const auto text = pxr9::core::TakePayload<CString>(lParam);
        return;
    case 1: {
        const auto text = lParam != 0 ? pxr9::core::TakePayload<CString>(lParam) : nullptr;
        ShowBusyState(false);
        SetStatusText(text != nullptr ? *text : CString(), 0);
        return;
    }
    case 2:
        if (IsFeedUp(CState::GetInstance()->GetQuoteServerState()) &&
            CState::GetInstance()->GetTradeReconnectState() == 0) {
            // A trade reconnect while the feed runs: nothing to start.
            CState::GetInstance()->SetTradeReconnectState(1);
            return;
        }
        if (lParam != 0) {
            WriteRunLog(1, L"Start test market server....");
            // The bank-binding check of the account now logged in.
            pxr9::web::COpenApiInterface::GetInstance().StartCheckThread(pxr9::web::LoginOpenApiRequest(GetSafeHwnd()));
            // Must be set before the dictionary is applied again below: the loaded notice that
            // follows runs AfterLogin, which returns early while this flag is false.
            m_bTradeLoggedIn = true;
            // From here the feed has a limited time to connect. Step 7 or the loaded dictionary
            // stops the timer; otherwise OnTimer ends the login with step 8.
            SetTimer(kMarketTimer, MarketTimeoutMs(), nullptr);
            // A dictionary that came before the trade side was applied without the account's
            // currency: applied again, it subscribes what the account needs, and its loaded
            // notice completes the login (the only completion of this login: a dictionary after
            // the trade side completes it alone).
            if (m_bDictReceived)
                CData::GetInstance()->GetDict().ReapplyDict();
            return;
        }
        ShowBusyState(false);
        m_host.ResetData();
        Invalidate(FALSE);
        return;
    case 3:
        if (lParam == 0) {
            WriteRunLog(1, L"Set trade server reconnect state!!!");
        }
        // A stored 0 announces a reconnect: the next state 2 then finds the feed running, sets the
        // value back to 1 and starts nothing.
        CState::GetInstance()->SetTradeReconnectState(static_cast<int>(lParam));
        return;
    default:
        return;
    }
}

// Takes the notices about the market servers: 2 says that the speed test has results to fetch, 3
// tries to complete the login. Other values are left unhandled with 0.
int CDlgLogin::OnConnectMarket(int what)
{
    if (what == 3) {
        AfterLogin();
        return 1;
    }
    if (what != 2)
        return 0;
    const std::vector<pxr9::login::windows::MarketServerResult> results = m_host.ServerTestResults();
    // No server answered the test. The first time it is run again with 1 as its argument; a second
    // empty result in the same login ends it as failed.
    if (results.empty()) {
        if (m_bMarketTestRetried) {
            FailLogin(kTextMarketFailed, L"ERR: test connect market server.", true);
            return 0;
        }
        m_bMarketTestRetried = true;
        m_host.StartServerTest(GetSafeHwnd(), 1);
        return 0;
    }
    StartMarketFeed(results);
    return 1;
}

void CDlgLogin::StartMarketFeed(const std::vector<pxr9::login::windows::MarketServerResult>& results)
{
    std::unique_ptr<FeedServerList> servers =
        pxr9::login::windows::MakeFeedServerList(results, CConfig::GetInstance()->IsDemo());
    WriteRunLog(1, L"CDataInterface::Initialize start.");
    CDataInterface* feed = CDataInterface::GetInstance();
    // Only the first start fetches and initialises the interfaces directly. InitInterfaces gets
    // the list by reference and this function still owns it, whereas RestartFeed takes the list
    // over.
    if (g_firstFeedStart) {
        g_firstFeedStart = false;
        feed->FetchInterfaces();
        feed->InitInterfaces(*servers);
    } else {
        RestartFeed(std::move(servers));
    }
    WriteRunLog(1, L"CDataInterface::Initialize end.");
}

void CDlgLogin::RestartFeed(std::unique_ptr<FeedServerList> servers)
{
    // The restart exits the interfaces before it fetches and initialises them again, so a later
    // login restarts the feed as well.
    g_firstFeedStart = false;
    CDataInterface* feed = CDataInterface::GetInstance();
    // The block carries the feed and the server list together, and its ownership passes to
    // StartFeedRestart, so nothing here may touch the list afterwards.
    auto block = std::make_unique<FeedRestartBlock>();
    block->pAdapter = feed;
    block->pServers = std::move(servers);
    feed->StartFeedRestart(std::move(block));
}

// Moves the running feed to a chosen server. The new list is built from that server together with
// the results of the last speed test. Before a main frame exists the call does nothing.
void CDlgLogin::SwitchFeedServer(const CString& host, int port)
{
    if (m_host.MainFrameWindow() == nullptr)
        return;
    WriteRunLog(1, L"Switch market server %s:%d.", host.GetString(), port);
    std::unique_ptr<FeedServerList> servers = pxr9::login::windows::MakeFeedServerList(
        pxr9::login::windows::FeedSwitchServers(host, port, m_host.ServerTestResults()),
        CConfig::GetInstance()->IsDemo());
    // Has to come before the restart, because the move in the next statement leaves the pointer
    // empty.
    m_host.NoteFeedHosts(*servers);
    RestartFeed(std::move(servers));
}

void CDlgLogin::SwitchTradeServer(const CString& host, int port)
{
    CConfig* config = CConfig::GetInstance();
    config->m_nServerChosen = 1;
    config->m_strLastTradeHost = host;
    // Keeps the low 16 bits of the port, so 70000 would be stored as 4464. The log line below
    // prints the stored value and not the one passed in.
    config->m_nTradeServerPort = static_cast<USHORT>(port & 0xFFFF);
    WriteRunLog(1, L"Switch trade server %s:%d.", host.GetString(), static_cast<int>(config->m_nTradeServerPort));
    // Without a trading window the choice waits for the next connection.
    ReconnectToChosenServer();
}

int CDlgLogin::OnDataNotify(int kind, int lParam)
{
    // Only the low byte selects the notice, so a kind of 0x0105 is handled like 0x05.
    switch (kind & 0xFF) {
    case DN_NET_STATE: {
        // Changes of the connection drive the login steps only while this window is visible and a
        // login runs. Later ones must not fail a login that is already complete.
        if (!IsWindowVisible() || !m_bBusy)
            return 0;
        const int state = CState::GetInstance()->GetQuoteServerState();
        if (state == CState::kStateDown)
            OnTypeStates(6);
        else if (state == CState::kStateConnected)
            OnTypeStates(7);
        return 1;
    }
    case DN_LOGIN_ERROR:
        // Just these two codes end the login; other login errors are accepted without any effect
        // here.
        if (lParam == -4147 || lParam == -4116) {
            WriteRunLog(4, L"ERR: login market server.");
            CString text;
            // The code is negated and shown in hexadecimal: -4147 appears as 1033 and -4116 as
            // 1014.
            text.Format(L"%s-%x)", LoadLangText(kTextFeedLoginError).GetString(), -lParam);
            ShowBusyState(false);
            SetStatusText(text, 1);
            TradeModuleLogout();
            m_host.ResetData();
        }
        return 1;
    case DN_LANGUAGE_CHANGED:
        // The status line was loaded in the previous language, so it is cleared and not kept
        // beside the refreshed labels.
        SetStatusText(CString(), 0);
        RefreshTexts();
        return 1;
    case DN_DICT_LOADED:
        KillTimer(kMarketTimer);
        // Remembered because the dictionary may come before the trade side. AfterLogin then
        // returns early, and OnTradeLoginState uses this flag to apply the dictionary again.
        m_bDictReceived = true;
        WriteRunLog(1, L"DlgLogin DMP_DICT3");
        AfterLogin();
        return 1;
    case DN_FEED_STATE: {
        const int state = CState::GetInstance()->GetQuoteServerState();
        CDataInterface* feed = CDataInterface::GetInstance();
        // A logged-in feed gets the subscription in any case, a merely connected one only if codes
        // are already subscribed.
        if (state == CState::kStateLoggedIn ||
            (state == CState::kStateConnected && !feed->GetSubscribeSet().GetSubscribedCodes().empty()))
            feed->SendSubscription(false);
        return 1;
    }
    default:
        return 1;
    }
}

// Completes the login once the feed is up, this window is visible and busy, and the trade side is
// in. It may be called at any time and in any order of the two sides, since a call that comes too
// early simply returns.
void CDlgLogin::AfterLogin()
{
    if (!IsFeedUp(CState::GetInstance()->GetQuoteServerState()))
        return;
    // Nothing to complete when no login runs (a dictionary of a feed reconnect after the login).
    if (!m_bBusy || !IsWindowVisible())
        return;
    // Stopped before the trade side is tested, so it does not run on when only the trade side is
    // late. The market timer armed by the trade login then limits the wait.
    KillTimer(kDictionaryTimer);
    // The trade side has not finished: its logged-in state completes the login.
    if (!m_bTradeLoggedIn)
        return;
    CUserUsageHabit::GetInstance()->LoadHabits();
    CConfig* config = CConfig::GetInstance();
    // The account's settings are loaded before the notifications below, so that whoever reacts to
    // them reads the values of this account.
    config->LoadUserConfig();
    // Codes the broker no longer lists leave the watch list.
    CData::GetInstance()->GetZiXuan().PurgeUnknownCodes();
    config->NotifyIndicatorsChanged();
    config->NotifyConfigChanged();
    config->NotifyConfig16();
    // The window is hidden and no longer busy before the remaining steps. A further notice then
    // stops at the checks above, and a window visible again after the first-run settings means
    // that the login was ended meanwhile.
    ShowWindow(SW_HIDE);
    ShowBusyState(false);
    RememberAccount();
    // A user whose display defaults were never saved chooses them before the main frame shows it
    // (the frame applies the theme as it shows).
    if (!m_host.IsMainFrameVisible()) {
        m_host.RunFirstRunSettings();
        // A feed lost while the settings were open ended the login: the login window is back.
        if (IsWindowVisible())
            return;
    }
    // Empty when the user did not ask to be remembered, which also overwrites the account stored
    // by an earlier login. Demo and real accounts are kept apart.
    const CString last = m_nRemember != 0 ? m_strAccount : CString();
    if (config->IsDemo())
        config->SetLastDemoAccount(last);
    else
        config->SetLastRealAccount(last);
    // If ShowDisclaimer returns false the main frame is shown at once, otherwise the callback does
    // it. The callback holds a plain pointer to this window, which must still exist when it runs.
    if (!m_host.ShowDisclaimer([this] { FinishAfterDisclaimer(); }))
        FinishAfterDisclaimer();
    m_host.UpdateTimeZone();
    CBehaviorStats::GetInstance().ReportEvent("Main", "Login", "", "");
}

void CDlgLogin::RememberAccount()
{
    // The account box offers the account next time; its password only when the user asked.
    UserAccountInfo record;
    // Taken from the login logic because after a login by phone m_strAccount still holds the phone
    // number. Without an account nothing is stored.
    record.strName = LoginLogic()->GetAccount();
    record.bCheck = m_nRemember != 0;
    record.nLang = CLangPublic::CurrentLanguage();
    record.nStyle = CConfig::GetInstance()->IsWhiteStyle() ? 1 : 0;
    record.nLastTime = pxr9::core::WallNow();
    if (!record.strName.IsEmpty())
        pxr9::foundation::StoreUserAccount(record, LoginLogic()->GetPassword());
}

void CDlgLogin::FinishAfterDisclaimer()
{
    m_host.ShowMainFrameAfterLogin();
}

void CDlgLogin::OnOpenApiResult(int status)
{
    WriteRunLog(3, L"login OpenApiInterface nDataCode=%d", status);
    // Stored before the message is posted, since the message itself carries no data. With no
    // visible main frame the result is only stored.
    pxr9::web::COpenApiInterface::GetInstance().StoreResult(status);
    if (m_host.IsMainFrameVisible())
        ::PostMessage(m_host.MainFrameWindow(), WM_OPENAPI_CHECK_BIND, 0, 0);
}

// Stops the two time limits of a login and forgets the received dictionary, even if the window has
// no handle. The relogin and QR polling timers are left running.
void CDlgLogin::KillLoginTimers()
{
    if (GetSafeHwnd() != nullptr) {
        KillTimer(kDictionaryTimer);
        KillTimer(kMarketTimer);
    }
    m_bDictReceived = false;
}

void CDlgLogin::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kDictionaryTimer:
        // No dictionary a minute after the feed connected. While the trade side is still logging in
        // (and the market test was not retried) the timer runs on: the market-connection time-out
        // armed by the trade login ends a stuck login. Once the trade side is in, that time-out is
        // spent (the feed's connection stopped it): nothing else would end the login.
        if (m_bMarketTestRetried || m_bTradeLoggedIn)
            OnTypeStates(9);
        return;
    case kMarketTimer:
        // The time-out fails a login only while this window is still the one in front of the user;
        // once the main frame is visible or this window is hidden, the timer is just stopped.
        if (!m_host.IsMainFrameVisible() && IsWindowVisible())
            OnTypeStates(8);
        else
            KillTimer(kMarketTimer);
        return;
    case kReloginTimer:
        // Killed first, so that one setting of the timer leads to one retry.
        KillTimer(kReloginTimer);
        RetryTradeLogin();
        return;
    case kQrPollTimer:
        if (m_qr != nullptr)
            m_qr->StartCheck();
        return;
    default:
        CDialog::OnTimer(nIDEvent);
        return;
    }
}

// Starts the trade connection again without going through Login, so the number of attempts
// survives from one retry to the next. Once kReloginLimit attempts have been started, the next
// call reports the broken connection and sets the reconnect state back to a full login.
void CDlgLogin::RetryTradeLogin()
{
    if (m_nReloginAttempts >= kReloginLimit) {
        CState::GetInstance()->SetTradeReconnectState(1);
        m_host.ReportNetBreak(kTextNetBreak);
        return;
    }
    OnTypeStates(0);
    ++m_nReloginAttempts;
}

// --- Login by phone --------------------------------------------------------------------------------

bool CDlgLogin::IsPhoneLogin() const
{
    // Holds only until an account is known: as soon as SetLoginInfo stores one, the login counts
    // as an account login even if the phone number stays.
    return LoginLogic()->GetAccount().IsEmpty() && !LoginLogic()->GetPhoneNo().IsEmpty();
}

CString CDlgLogin::GetPhoneNumber() const
{
    return LoginLogic()->GetPhoneNo();
}

// Goes on from the accounts found for a phone number: one is used directly, several are offered
// for choice, and none leads to a login by the phone number itself.
void CDlgLogin::OnPhoneAccounts(std::string accounts)
{
    if (!m_bBusy)
        return; // the window was reset or closed meanwhile
    std::vector<CString> pieces;
    pxr9::login::SplitText(Utf8Text(accounts), L"|", pieces);
    std::vector<CString> list;
    for (const CString& account : pieces) {
        // Empty pieces are dropped, so "A||B|" gives two accounts and a text of separators alone
        // counts as none.
        if (!account.IsEmpty())
            list.push_back(account);
    }
    WriteRunLog(1, L"[login]: queryAccountListByPhone account count=%d", static_cast<int>(list.size()));
    if (list.empty()) {
        WriteRunLog(1, L"[login]: queryAccountListByPhone account is null. companyid=%s",
                    CConfig::GetInstance()->GetCompanyId().GetString());
        // m_strAccount still holds the phone number here, so Login takes its phone branch.
        Login();
        return;
    }
    if (list.size() == 1) {
        LoginWithAccount(list.front());
        return;
    }
    const CString chosen = m_chooser(list);
    // An empty choice means that none was made; the window becomes usable again without a message.
    if (chosen.IsEmpty()) {
        ShowBusyState(false);
        return;
    }
    LoginWithAccount(chosen);
}

void CDlgLogin::LoginWithAccount(const CString& account)
{
    ApplyAccountType(CConfig::GetInstance()->GetAccountType(account));
    SetAccountText(account);
    // Replaces the phone number, so that Login now decides by the chosen account.
    m_strAccount = account;
    SetPasswordText(m_strPassword);
    Login();
}

// Evaluates the result of a login by phone in a fixed order: lookup error, account combination,
// then status bits. The order matters because several bits can be set at once and the first match
// wins.
void CDlgLogin::ExecuteLogin(std::unique_ptr<pxr9::login::LoginByPhoneResult> record)
{
    if (record == nullptr || !m_bBusy) {
        ShowBusyState(false);
        return;
    }
    WriteRunLog(1, L"[realdemo] login::executelogin status=%d", record->status);
    pxr9::login::CLoginLogic* logic = LoginLogic();
    const CString phone = logic->GetPhoneNo();
    if (record->lookupResult != 0) {
        CString text;
        if (!record->errorCode.empty())
            text = pxr9::login::FormatErrorCode(record->errorCode, record->errorMessage);
        // An error with a text is shown and ends the login. Without a text the user is asked
        // whether to try the real or the demo side.
        if (!text.IsEmpty()) {
            ShowBusyState(false);
            SetStatusText(text, 1);
            return;
        }
        OfferRealDemoRetry(*record);
        return;
    }
    switch (record->combination) {
    case 4103:
    case 4105:
    case 4107:
        // With both sides matched no confirmation is needed and the status bits decide. Otherwise
        // the password dialog takes over: if it ends with OK the window stays busy and
        // OnBindResult continues the login.
        if (record->realMatched && record->demoMatched)
            break;
        if (!ConfirmPhonePassword(*record)) {
            ShowBusyState(false);
            SetStatusText(CString(), 0);
        }
        return;
    case 4108:
    case 4114:
        if (record->realMatched && record->demoMatched)
            break;
        [[fallthrough]];
    case 4110:
    case 4112:
    case 4113:
        ShowBusyState(false);
        SetStatusText(LoadLangText(kTextNoUsableAccount), 1);
        return;
    default:
        break;
    }
    // Combinations 4108 and 4114 get this far only when both sides matched, and then the real side
    // is used. All others follow the environment of the record.
    const int real = (record->combination == 4108 || record->combination == 4114) ? 1 : record->environment;
    if ((record->status & kStatusRealOfPhone) != 0) {
        CString text;
        text.Format(L"%s %s", LoadLangText(kTextRealAccountOfPhone).GetString(),
                    Utf8Text(record->realAccount).GetString());
        ShowBusyState(false);
        SetStatusText(text, 0);
        return;
    }
    // A status of 4096 is refused here, and so is 4112 although it contains the login bit 16. 4098
    // contains both bits of kStatusBoundDemo and goes on.
    if ((record->status & kStatusNoAccount) != 0 && (record->status & kStatusBoundDemo) != kStatusBoundDemo) {
        ShowBusyState(false);
        SetStatusText(LoadLangText(kTextNoUsableAccount), 1);
        return;
    }
    if ((record->status & kStatusSeveralDemo) != 0) {
        ShowBusyState(false);
        SetStatusText(LoadLangText(kTextSeveralDemoAccounts), 0);
        return;
    }
    // The login bit may be combined with others, but the bound demo account must match exactly:
    // 4098 logs in, while 4099 falls through to the message below.
    if ((record->status & kStatusLogin) != 0 || record->status == kStatusBoundDemo) {
        const CString account = Utf8Text(record->account);
        const CString password = Utf8Text(record->password);
        // Must come before StartLogin, whose first step reads account and password back from the
        // login logic.
        logic->SetLoginInfo(phone, account, password, real, record->loginByPhone);
        StartLogin(real != 0, account, password);
        return;
    }
    ShowBusyState(false);
    SetStatusText(LoadLangText(kTextNoUsableAccount), 1);
}

void CDlgLogin::OfferRealDemoRetry(const pxr9::login::LoginByPhoneResult& record)
{
    const int choice = m_host.AskWithButtons(LoadLangText(kTextPhoneLookupFailed), LoadLangText(kTextLookupCaption),
                                             LoadLangText(kTextRetryReal), LoadLangText(kTextRetryDemo));
    // Button 1 stands for real and 2 for demo; any other answer cancels the login.
    if (choice != 1 && choice != 2) {
        ShowBusyState(false);
        return;
    }
    const bool real = choice == 1;
    const CString phone = LoginLogic()->GetPhoneNo();
    const CString password = Utf8Text(record.password);
    const CString account = Utf8Text(record.account);
    LoginLogic()->SetLoginInfo(phone, account, password, real ? 1 : 0, 1);
    // The user folder is the account's; only a reply that names none leaves the phone to name it.
    StartLogin(real, account.IsEmpty() ? phone : account, password);
}

bool CDlgLogin::ConfirmPhonePassword(const pxr9::login::LoginByPhoneResult& record)
{
    // Of the three combinations that lead here, 4103 and 4105 concern the real side and 4107 the
    // demo side. The flags and the prompt kind below all follow from this.
    const bool realSide = record.combination != 4107;
    CDlgConfirmPwd dialog(this, *LoginLogic());
    dialog.SetRealAccount(Utf8Text(record.realAccount));
    dialog.SetDemoAccount(Utf8Text(record.demoAccount));
    dialog.m_nStatusCode = record.combination;
    dialog.m_bBindReal = realSide ? 1 : 0;
    dialog.m_bReportReal = realSide ? 1 : 0;
    dialog.SetResultWindow(GetSafeHwnd());
    dialog.SetPromptKind(realSide ? 1 : 2);
    // The binding continues from the dialog: its result reaches this window (OnBindResult).
    return dialog.DoModal() == IDOK;
}

void CDlgLogin::OnAccountKind(const std::string& text)
{
    ApplyAccountType(CConfig::GetInstance()->GetAccountType(Utf8Text(text)));
    // The account type is applied in any case, but a login is started only if one is still waiting
    // for this answer.
    if (m_bBusy)
        Login();
}

void CDlgLogin::OnBindResult(WPARAM failed, LPARAM record)
{
    // Taken before the outcome is looked at, so that the record is freed on every path, failures
    // included.
    auto result = record != 0 ? pxr9::core::TakePayload<pxr9::login::BindCustomerResult>(record) : nullptr;
    if (failed == 0) {
        if (result == nullptr)
            return;
        const CString account = Utf8Text(result->customerNumber);
        const CString password = Utf8Text(result->password);
        LoginLogic()->SetLoginInfo(LoginLogic()->GetPhoneNo(), account, password, result->real ? 1 : 0, 1);
        StartLogin(result->real, account, password);
        return;
    }
    ShowBusyState(false);
    // Shows the message followed directly by its code. Without a record the status line is
    // cleared.
    SetStatusText(result != nullptr ? Utf8Text(result->errorMessage) + Utf8Text(result->errorCode) : CString(), 0);
}
