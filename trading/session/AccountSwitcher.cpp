#include "trading/session/AccountSwitcher.h"

#include "foundation/AppMessenger.h"
#include "foundation/Config.h"
#include "foundation/DesCipher.h"
#include "foundation/RunLog.h"
#include "foundation/WatchListDefaults.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/State.h"
#include "marketdata/ZiXuan.h"
#include "trading/TradeData.h"
#include "trading/TradeMsgCenter.h"

#include <utility>

namespace pxr9::trading::session {

CString EnvironmentName(int environment)
{
    switch (environment) {
    case kEnvironmentReal:
        return L"Real";
    case kEnvironmentDemo:
        return L"Demo";
    default:
        return {};
    }
}

void AccountSwitcher::SwitchLoginEx(bool real, const CString& account, const CString& password)
{
    WriteRunLog(1, L"SwitchLoginEx: . bReal=%d, account=%s", real ? 1 : 0, account.GetString());
    SwitchAccount(real ? kEnvironmentReal : kEnvironmentDemo, account, password);
    MarkSwitchPending();
}

void AccountSwitcher::MarkSwitchPending()
{
    m_wait = SwitchWait::Login;
    m_failureTold = false;
}

bool AccountSwitcher::TakeHandOver()
{
    if (m_wait != SwitchWait::HandOver)
        return false;
    m_wait = SwitchWait::None;
    return true;
}

void AccountSwitcher::CancelSwitch()
{
    m_wait = SwitchWait::None;
}

bool AccountSwitcher::OnSwitchFailed()
{
    switch (m_wait) {
    case SwitchWait::None:
        return false;
    case SwitchWait::Login:
        ReturnToPreviousAccount();
        m_wait = SwitchWait::None;
        break;
    case SwitchWait::HandOver:
        // The new account is in: a failure of its session (a list request, a dropped link) keeps
        // its credentials and its folder, and the reconnect's lists complete the hand-over.
        break;
    }
    return !std::exchange(m_failureTold, true);
}

void AccountSwitcher::SwitchAccount(int environment, const CString& account, const CString& password)
{
    m_target = {environment, account, password};
    m_sequence.Run(AccountChangeStage::Switch);
}

void AccountSwitcher::OpenSwitchedAccount()
{
    if (m_wait != SwitchWait::Login)
        return;
    m_wait = SwitchWait::HandOver;
    m_sequence.Run(AccountChangeStage::LoggedIn);
}

void AccountSwitcher::HandOverSwitchedAccount()
{
    m_sequence.Run(AccountChangeStage::HandedOver);
}

void AccountSwitcher::ReturnToPreviousAccount()
{
    WriteRunLog(1, L"SwitchAccount: the switch was refused; back to account %s.", m_previous.account.GetString());
    m_sequence.Run(AccountChangeStage::Refused);
}

void AccountSwitcher::RunStep(AccountChangeStep step)
{
    switch (step) {
    case AccountChangeStep::ClearOldAccount:
        ClearOldAccount();
        break;
    case AccountChangeStep::EndWebSession:
        m_peers.shell.EndWebSession();
        break;
    case AccountChangeStep::ClearMarketData:
        StopMarketData();
        break;
    case AccountChangeStep::StartNewLogin:
        StartNewLogin();
        break;
    case AccountChangeStep::OpenNewStore:
        OpenNewStore();
        break;
    case AccountChangeStep::ReadFormulaLibrary:
        ReadFormulaLibrary();
        break;
    case AccountChangeStep::BuildPages:
        m_peers.shell.LoadUserPages();
        break;
    case AccountChangeStep::ReadUserSettings:
        m_peers.host.ReadSwitchedUserSettings();
        break;
    case AccountChangeStep::ApplyUserModes:
        m_peers.shell.ReloadUserModes();
        break;
    case AccountChangeStep::PurgeUnknownCodes:
        PurgeUnknownCodes();
        break;
    case AccountChangeStep::ShowNewAccount:
        m_peers.host.ShowSwitchedAccount();
        break;
    case AccountChangeStep::OpenWebSession:
        m_peers.shell.OpenWebSession();
        break;
    case AccountChangeStep::RestorePreviousAccount:
        RestorePreviousAccount();
        break;
    case AccountChangeStep::ReadWatchListBlocks:
        ReadWatchListBlocks();
        break;
    }
}

void AccountSwitcher::ClearOldAccount()
{
    ClearOldAccountFromView();
    KeepPreviousAccount();
    LogOut();
    // Nothing of the next account is remembered or written until its login succeeds.
    CConfig::GetInstance()->m_bySaveAccount = 0;
    CState::GetInstance()->SetTradeReconnectState(0);
    ChannelController& channels = m_peers.host.Channels();
    channels.SetAutoReconnect(false);
    channels.SetRelayCode(kLoginStateQuiet);
    m_peers.popup.RelayLoginState(kLoginStateQuiet);
    CTradeMsgCenter::GetInstance()->ClearMsgList();
    TearDownSessions();
}

void AccountSwitcher::StartNewLogin()
{
    StoreCredentials(m_target.environment, m_target.account, m_target.password);
    m_target.password.Empty();
    m_peers.host.Channels().SetAutoReconnect(true);
    // The old account's store stays open, and the user folder keeps the old account's name, until
    // the new account's login succeeds (OpenNewStore): a refused switch leaves both as they were,
    // and a save while the login waits (an exit, a relogin prompt) writes the old account's
    // settings into its own folder.
    // The account pane names the account switched to; its figures are not known yet.
    m_peers.windows.ResetAccountWindows();
    m_peers.loginWindow.StartTradeLogin();
}

void AccountSwitcher::ClearOldAccountFromView()
{
    // What the trader was filling in for the old account must not go out on the new one, and
    // nothing of the old account stays in view while the new one logs in (or is refused).
    m_peers.windows.CloseUnsentOrders();
    m_peers.windows.ClearPanel();
    m_peers.shell.ClearStatusTradeTexts();
}

void AccountSwitcher::LogOut()
{
    // The session's changes go into the store of the account logging out, still open.
    m_peers.shell.SaveUserSession();
    IGatewayLink* link = m_peers.host.Link();
    if (link == nullptr)
        return;
    link->LogOut2(ChannelController::LogoutAccountId(), CTradeData::GetInstance()->GetCompanyId());
}

void AccountSwitcher::TearDownSessions()
{
    m_peers.host.CancelConnect(false);
    // The reset left channel 0 idle. Its drop handling is not run: with automatic reconnection off
    // it would connect the next host with the old account's credentials, only to be torn down
    // again by the restart below.
    m_peers.host.Channels().OnDisconnect(kMarketChannel);
}

void AccountSwitcher::StopMarketData()
{
    // The feed adapter's interfaces exit (clearing its login flags) and the adapter goes, so that
    // the next login creates a new one.
    CDataInterface::DestroyInstance();
    CState::GetInstance()->SetQuoteServerState(0);
    CData::GetInstance()->Clear();
}

void AccountSwitcher::StoreCredentials(int environment, const CString& account, const CString& password)
{
    const bool demo = environment == kEnvironmentDemo;
    CTradeData::GetInstance()->StartAccountSwitch(account);
    m_peers.logic.SetLoginInfo(m_peers.logic.GetPhoneNo(), account, password, !demo);
    CConfig* config = CConfig::GetInstance();
    config->m_byEnvironment = demo ? 1 : 0;
    m_peers.shell.SetSpeedTestDemo(demo);
    GetAppMessenger()->m_strEnv = EnvironmentName(environment);
    m_peers.popup.SetAccount(account);
    m_peers.popup.SetPassword(password);
    m_peers.logic.SetLoginWindowCredentials(account, password);
}

void AccountSwitcher::KeepPreviousAccount()
{
    const CConfig* config = CConfig::GetInstance();
    m_previous = {config->IsDemo() ? kEnvironmentDemo : kEnvironmentReal, config->GetUserName(),
                  m_peers.popup.GetPassword(), config->m_bySaveAccount};
}

void AccountSwitcher::NameUserFolder(const CString& account, const CString& password)
{
    CConfig* config = CConfig::GetInstance();
    config->SetLoginAccount(account, DesEncryptString(password), config->m_nRememberPwd);
}

void AccountSwitcher::OpenNewStore()
{
    const CString account = m_peers.popup.GetAccount();
    NameUserFolder(account, m_peers.popup.GetPassword());
    CConfig* config = CConfig::GetInstance();
    if (!config->OpenUserStore(account))
        WriteRunLog(1, L"SwitchAccount: the local store of account %s could not be opened.", account.GetString());
    // The account's own default servers.
    config->LoadDefaultMarket();
}

void AccountSwitcher::RestorePreviousAccount()
{
    // The refused password is not sent again by itself.
    m_peers.host.Channels().SetAutoReconnect(false);
    StoreCredentials(m_previous.environment, m_previous.account, m_previous.password);
    // The folder kept the previous account's name; its environment's addresses come back with it.
    NameUserFolder(m_previous.account, m_previous.password);
    CConfig::GetInstance()->m_bySaveAccount = m_previous.saveAccount;
}

void AccountSwitcher::ReadFormulaLibrary()
{
    // The switch cleared the store, writing the old account's formulas into its own library; the
    // account now named reads its own (the symbol load's initialisation then reads nothing again).
    CData::GetInstance()->GetKLineData().Init();
}

void AccountSwitcher::PurgeUnknownCodes()
{
    // Codes the broker no longer lists leave the new account's watch list, as at a login. The
    // switch cleared the dictionary: until the new feed's one is applied nothing is known, and
    // nothing is removed.
    CData* data = CData::GetInstance();
    if (data->GetDict().GetApplyCount() == 0) {
        WriteRunLog(1, L"SwitchAccount: no dictionary yet; the watch list keeps every code.");
        return;
    }
    data->GetZiXuan().PurgeUnknownCodes();
}

void AccountSwitcher::ReadWatchListBlocks()
{
    // The switch cleared the market data, writing the account's watch-list blocks into its own
    // store. The account stays, so they come back from there through the steps of its login: the
    // hub's initialisation (which makes the default blocks and lets the blocks be saved again), then
    // the restore of the stored blocks. The charts then check and compute their indicators anew.
    CData::GetInstance()->Init();
    LoadWatchListBlocks();
    CConfig::GetInstance()->NotifyIndicatorsChanged();
}

} // namespace pxr9::trading::session
