/*
 * Carries a login from the credentials to the shown main frame, driven by messages to a
 * message-only window. CreateStep must come before Start, which hands the window's handle to the
 * trading module. The module's success report opens the local store and connects the market feed.
 * Dictionary and network notices may come in any order, so each one tries to finish the login,
 * which succeeds only when all conditions hold together.
 */
#include "app/TradeLoginStep.h"

#include "foundation/AppMessenger.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/State.h"
#include "outside/barfetch/FeedServerList.h"
#include "outside/pingbench/Pingbench.h"
#include "outside/pingbench/ServerLists.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Messages.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/TradeModule.h"

namespace pxr9::app {
namespace {

// The feed's server kinds of FeedServerList.
constexpr int kQuoteServerKind = 1;
constexpr int kHistoryServerKind = 2;

bool IsFeedUp()
{
    // A feed that has gone on from connected to logged in is up as well, so both states count.
    const int state = CState::GetInstance()->GetQuoteServerState();
    return state == CState::kStateConnected || state == CState::kStateLoggedIn;
}

} // namespace

CTradeLoginStep::CTradeLoginStep(ILoginStepHost& host) : m_host(host) {}

CTradeLoginStep::~CTradeLoginStep()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // The window is taken off both notice lists before it is destroyed, so neither keeps a dead
    // handle.
    CData::GetInstance()->GetDict().RemoveWnd(GetSafeHwnd());
    CState::GetInstance()->RemoveWnd(GetSafeHwnd());
    DestroyWindow();
}

BOOL CTradeLoginStep::CreateStep()
{
    if (!CreateEx(0, nullptr, L"TradeLoginStep", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr))
        return FALSE;
    CData::GetInstance()->GetDict().AddWnd(GetSafeHwnd());
    CState::GetInstance()->AddWnd(GetSafeHwnd());
    return TRUE;
}

void CTradeLoginStep::Start(const LoginCredentials& credentials, CWnd* mainFrame,
                            const pxr9::trading::session::SessionNeighbours& neighbours)
{
    m_credentials = credentials;
    // The environment is set before the module starts, so that it is already that of this login
    // when the module runs.
    CConfig::GetInstance()->m_byEnvironment = credentials.demo ? 1 : 0;
    GetAppMessenger()->m_strEnv = credentials.demo ? L"Demo" : L"Real";
    Brasswick::start(GetSafeHwnd(), 0, credentials.account, credentials.password,
                     mainFrame != nullptr ? mainFrame->GetSafeHwnd() : nullptr, credentials.connectNow, neighbours);
    CLoginDlg* popup = GetTradeLoginPopup();
    popup->SetAccount(credentials.account);
    popup->SetPassword(credentials.password);
    // With connectNow set the popup is filled but not shown from here.
    if (!credentials.connectNow)
        ShowAgain(CString());
}

void CTradeLoginStep::ShowAgain(const CString& statusText)
{
    CLoginDlg* popup = GetTradeLoginPopup();
    if (popup == nullptr || popup->GetSafeHwnd() == nullptr)
        return;
    popup->SetStatusText(statusText, 1);
    // Full opacity is set before the popup shows, so one left translucent comes back solid.
    popup->SetLayeredWindowAttributes(0, 255, LWA_ALPHA);
    popup->CenterWindow();
    popup->ShowWindow(SW_SHOW);
    // Focus comes after showing, since a hidden window cannot take it.
    popup->FocusFirstInput();
}

void CTradeLoginStep::HidePopup()
{
    if (CLoginDlg* popup = GetTradeLoginPopup(); popup != nullptr && popup->GetSafeHwnd() != nullptr)
        popup->ShowWindow(SW_HIDE);
}

bool CTradeLoginStep::IsPopupVisible() const
{
    const CLoginDlg* popup = GetTradeLoginPopup();
    return popup != nullptr && popup->GetSafeHwnd() != nullptr && popup->IsWindowVisible();
}

LRESULT CTradeLoginStep::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LOGIN_TRADE_STATE) {
        OnTradeState(wParam, lParam);
        return 0;
    }
    if (message == WM_DATA_NOTIFY) {
        if (wParam == DN_DICT_LOADED)
            m_dictionaryLoaded = true;
        // The dictionary flag is never cleared, so a later login with this object waits for the
        // trade side and the feed only.
        if (wParam == DN_DICT_LOADED || wParam == DN_NET_STATE)
            TryFinishLogin();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CTradeLoginStep::OnTradeState(WPARAM wParam, LPARAM lParam)
{
    if (wParam < 2) {
        // A status line for the login window: the popup shows it itself; the text is freed here.
        if (lParam != 0) [[maybe_unused]]
            const auto text = pxr9::core::TakePayload<CString>(lParam);
        return;
    }
    // Only the pair 2 and 1 means success; other reports from 2 upwards are ignored.
    if (wParam == 2 && lParam == 1)
        OnTradeLoggedIn();
}

void CTradeLoginStep::OnTradeLoggedIn()
{
    // The account is read from the popup and not from m_credentials, because the user may have
    // typed another one there.
    const CString account = GetTradeLoginPopup()->GetAccount();
    WriteRunLog(1, L"TradeLoginStep: the trade side of %s is logged in.", account.GetString());
    CConfig* config = CConfig::GetInstance();
    config->SetLoginAccount(account, CString(), 0);
    // A store that does not open is logged only; the login goes on.
    if (CStashbook::GetInstance()->OpenDb(account) == 0)
        WriteRunLog(1, L"TradeLoginStep: the local store of %s could not be opened.", account.GetString());
    // The mark is set before connecting, because TryFinishLogin ignores notices that arrive while
    // it is off.
    m_waitingForMarket = true;
    ConnectMarketFeed();
    // Feed and dictionary may both be ready already, and then no further notice need come, so one
    // try is made at once.
    TryFinishLogin();
}

void CTradeLoginStep::ConnectMarketFeed()
{
    const CConfig* config = CConfig::GetInstance();
    pxr9::pingbench::ServerListQuery query;
    query.kind = kPingbenchMarketServers;
    query.demo = config->IsDemo();
    query.companyId = config->GetCompanyId();
    FeedServerList servers;
    servers.nDemo = query.demo ? 1 : 0;
    // Each address is entered twice, once for quotes and once for history: two listed servers give
    // four entries.
    for (const pxr9::pingbench::ServerAddress& server : pxr9::pingbench::ReadServerList(query)) {
        servers.AddServer(kQuoteServerKind, server.host.GetString(), server.port);
        servers.AddServer(kHistoryServerKind, server.host.GetString(), server.port);
    }
    if (servers.servers.empty()) {
        WriteRunLog(1, L"TradeLoginStep: no market server is listed.");
        return;
    }
    CDataInterface* feed = CDataInterface::GetInstance();
    feed->FetchInterfaces();
    feed->InitInterfaces(servers);
}

void CTradeLoginStep::TryFinishLogin()
{
    if (!m_waitingForMarket || !m_dictionaryLoaded || !IsFeedUp())
        return;
    // Cleared first, so that another notice, even one handled during the calls below, cannot
    // finish the same login twice.
    m_waitingForMarket = false;
    // The user's settings and habits are loaded after OnTradeLoggedIn has set the account and
    // before the frame shows.
    CConfig::GetInstance()->LoadUserConfig();
    CUserUsageHabit::GetInstance()->LoadHabits();
    HidePopup();
    m_host.NoteLoginDone();
    m_host.ShowMainFrameAfterLogin();
}

} // namespace pxr9::app
