// The after-login loading of the main trading dialog: the login info starts a login's loading,
// the list completions hand the main window over once symbols, positions and orders are in.

#include "trading/session/BrasswickerDlg.h"

#include "foundation/AesEcb.h"
#include "foundation/BehaviorStats.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "foundation/UserAccountList.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "outside/qkconnect/FixedText.h"
#include "platform/core/Paths.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/InterfaceSymbol.h"
#include "trading/TradeData.h"
#include "trading/TradeProductParams.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeTexts.h"
#include "trading/session/WxPic.h"

#include <cstdio>
#include <cwchar>
#include <string>

using namespace pxr9::trading::session;

namespace {

constexpr int kSessionTokenLength = 32;
constexpr int kResultAccountUnknown = 14;
constexpr int kResultAccountDisabled = 36;

} // namespace

void CBrasswickerDlg::StartAfterLogin(int result, const PXR9_USERLOGININFO* info)
{
    CTradeData* store = CTradeData::GetInstance();
    // A refused switch is back with the previous account: nothing of the refused one's record is
    // kept.
    const bool switchRefused = result != 0 && ReturnFromRefusedSwitch(result);
    if (info != nullptr && !switchRefused) {
        const std::wstring token = pxr9::qkconnect::ReadFixedText(info->szToken, sizeof info->szToken);
        m_sessionToken = CString(token.c_str()).Left(kSessionTokenLength);
        store->SetAccountFromItem(info->account);
        store->SetUserFromItem(info->user);
        store->SetSessionToken(m_sessionToken);
        CBehaviorStats::GetInstance().SetAccountSession(m_sessionToken.ToUtf8());
        m_groupId = info->account.GetGroupID();
        m_accountId = info->account.GetID();
        StartBindingPicture();
        m_neighbours.windows->ClearPanel();
        m_neighbours.shell->ClearStatusTradeTexts();
        // A switch reads the new account once, at its first successful login; a reconnect before
        // its hand-over finds the account read.
        if (result == 0 && m_switcher.IsAwaitingLogin())
            m_switcher.OpenSwitchedAccount();
        else if (result == 0 && !m_switcher.IsSwitchPending())
            OpenStoreOfPhoneLogin(info->account.GetID());
        m_neighbours.shell->ReloadLogo(CConfig::GetInstance()->GetCompanyId());
    } else {
        m_neighbours.windows->HideWaiting();
    }
    KillTimer(kTimerTradeLoginTimeout);

    if (result == 0) {
        m_channels.MarkTradeLoggedIn();
        pxr9::trading::TradeProductParams::Instance().Clear();
        CInterfaceSymbol::GetInstance()->Clear();
        store->ClearSession();
        store->Reset();
        // The account's trade settings; a first login stores and saves the defaults.
        store->LoadTradeSettingOrDefaults();
        m_neighbours.windows->ApplyTradeSettings();
        CInterfaceLockSymbol::GetInstance()->Clear();
        if (m_dispatcher)
            m_dispatcher->LoadState().ResetLoadFlags();
        m_mainWindowShown = false;
        KillTimer(kTimerPositionRequest);
        SetTimer(kTimerPositionRequest, 3000, nullptr);
        const std::uint32_t accountId = info != nullptr ? info->account.GetID() : 0;
        const std::uint32_t userId = info != nullptr ? info->user.GetID() : 0;
        m_link->ListRequests().GetOrderList(accountId, 0);
        m_link->ListRequests().GetPositionList(accountId, 0);
        m_link->KeepLive(userId);
        m_channels.SetAutoReconnect(true);
        // The latest notices of this login replace the last login's.
        DeleteWebMessageFiles();
        m_neighbours.web->RequestLatestNotices();
        m_neighbours.web->RequestLiveList(GetSafeHwnd());
        return;
    }

    if (result == kResultAccountUnknown && m_accountId != 0)
        m_link->LogOut2(ChannelController::LogoutAccountId(), store->GetCompanyId());
    m_popup.SetStatusText(GetErrorText(result), 1);
    Reset();
    if (result == kResultAccountDisabled) {
        m_channels.SetAutoReconnect(false);
        m_link->LogOut2(ChannelController::LogoutAccountId(), CTradeData::GetInstance()->GetCompanyId());
        m_channels.ClearKickOut();
        m_popup.RelayLoginState(m_channels.RelayCode());
    } else {
        m_popup.RelayLoginState(m_channels.RelayCode());
        m_channels.ArmRetryAfterLoginFailure();
    }
    Repaint();
}

void CBrasswickerDlg::OpenStoreOfPhoneLogin(std::uint32_t accountId)
{
    // A login by phone may start with the phone naming the user folder (the account was not known
    // yet): the login record names the account, whose folder, store and default servers the session
    // takes (the phone folder's servers would otherwise be saved over the account's at exit).
    CConfig* config = CConfig::GetInstance();
    if (accountId == 0 || !IsMobileNumber(config->GetUserName()))
        return;
    CString account;
    account.Format(L"%u", accountId);
    config->SetLoginAccount(account, CString(), config->m_nRememberPwd);
    if (!config->OpenUserStore(account))
        WriteRunLog(1, L"StartAfterLogin: the local store of account %s could not be opened.", account.GetString());
    config->LoadDefaultMarket();
}

void CBrasswickerDlg::StartBindingPicture()
{
    CWxPic::RemovePictures();
    const CString account = m_popup.GetAccount();
    if (IsMobileNumber(account) || CConfig::GetInstance()->IsDemo())
        return;
    // The binding service takes the credentials only encrypted with the login logic's key, as
    // lower-case hex.
    const int companyId =
        static_cast<int>(std::wcstol(CConfig::GetInstance()->GetCompanyId().GetString(), nullptr, 10));
    const CAesEcb cipher(m_neighbours.realDemo->GetFixedKey(companyId));
    const auto encrypt = [&cipher](const CString& text) {
        CString hex(cipher.EncryptToHex(CStringToAnsi(text).c_str(), false).c_str());
        return hex.MakeLower();
    };
    const CString encryptedAccount = encrypt(account);
    const CString encryptedPassword = encrypt(m_popup.GetPassword());
    if (encryptedAccount.IsEmpty() || encryptedPassword.IsEmpty()) {
        WriteRunLog(2, L"StartBindingPicture: no key for the binding picture.");
        return;
    }
    m_neighbours.bindingPicture->Start(encryptedAccount, encryptedPassword, m_hWnd);
}

void CBrasswickerDlg::ShowMainWindow()
{
    const pxr9::trading::LoginLoadState* state = m_dispatcher ? &m_dispatcher->LoadState() : nullptr;
    if (state != nullptr && state->symbolsLoaded && state->positionsLoaded && state->ordersLoaded &&
        !m_mainWindowShown) {
        m_mainWindowShown = true;
        m_neighbours.windows->HideWaiting();
        if (m_switcher.TakeHandOver())
            m_switcher.HandOverSwitchedAccount();
        else
            SaveUserAccountList();
        m_neighbours.windows->HideWaiting();
        m_neighbours.shell->RefreshToolbarAfterLogin();
        m_channels.SetRelayCode(kLoginStateLoggedIn);
        m_popup.RelayLoginState(kLoginStateLoggedIn);
        FillTradeStrip();
        m_tradeWnd.SortAllTradeWnd();
        m_tradeWnd.ShowWindow(SW_SHOW);
        PostMessage(WM_TRADE_SHOWMAIN, 0, 0);
        m_channels.ConnectMarketChannel();
        SetTimer(kTimerServerClock, 500, nullptr);
        SetTimer(kTimerTradeServerTime, 500, nullptr);
        SetTimer(kTimerServerTimeRequest, 30'000, nullptr);
    }
    WriteRunLog(1, L"ShowMainWindow");
}

void CBrasswickerDlg::FillTradeStrip()
{
    for (const auto& [source, product] : CTradeData::GetInstance()->Products().GetBySource()) {
        if (product->symbol && product->symbol->enable == 1)
            m_tradeWnd.AddTradeWnd(product->name);
    }
}

void CBrasswickerDlg::OnKickOut(int code)
{
    m_channels.OnKickOut(code);
}

void CBrasswickerDlg::ReattachPanel()
{
    m_neighbours.shell->ShowTradePane(3, m_neighbours.windows->PanelWindow());
}

void CBrasswickerDlg::RefreshQuotes()
{
    // Only the quotes: the panel fills wait for the dictionary (FirstReqTick on its arrival).
    if (m_dispatcher)
        m_dispatcher->Refresher().RefreshQuote(0);
}

void CBrasswickerDlg::InitDataHub()
{
    CKLineData& klines = CData::GetInstance()->GetKLineData();
    const bool libraryPending = klines.IsFormulaLibraryPending();
    CData::GetInstance()->Init();
    // Charts built while the store held no library of the account (a relogin's) kept their stored
    // indicator choices unchecked: they check them against the library read now.
    if (libraryPending && !klines.IsFormulaLibraryPending())
        CConfig::GetInstance()->NotifyIndicatorsChanged();
}

void CBrasswickerDlg::NotifyPanesConfigChanged()
{
    m_neighbours.shell->NotifyPanesConfigChanged();
}

void CBrasswickerDlg::ReportUsageEvent(const std::string& category, const std::string& action, const std::string& value)
{
    CBehaviorStats::GetInstance().ReportEvent(category, action, value, {});
}
