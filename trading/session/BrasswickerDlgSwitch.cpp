// The dialog's steps of an account change (their order is the switcher's): the login info of the
// switched account reads the new user's settings, and its hand-over refreshes the shell and the
// trade windows.

#include "trading/session/BrasswickerDlg.h"

#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/State.h"
#include "trading/TradeData.h"
#include "trading/session/SessionMessages.h"

using namespace pxr9::trading::session;

namespace {

bool IsFeedServerUp(int state)
{
    return state == CState::kStateConnected || state == CState::kStateLoggedIn;
}

} // namespace

void CBrasswickerDlg::ReadSwitchedUserSettings()
{
    // The habit still holds the previous account's modes: the new user's own are read first, so
    // the pages built next and the shell show them, and nothing of the previous account reaches
    // the new user's file.
    CUserUsageHabit::GetInstance()->AdoptSwitchedUserModes();
    m_channels.SetAutoReconnect(false);
    CConfig* config = CConfig::GetInstance();
    config->LoadUserConfig();
    config->LoadHotKeys();
    config->UpdateHotKeyNames(); // a reload leaves the records unnamed (the keyboard wizard shows the names)
    // The market/message channel of the old account goes; the hand-over connects the new one.
    m_channels.OnDisconnect(kMarketChannel);
    KillTimer(kTimerMarketCountdown);
    ClearWebMessages();
}

void CBrasswickerDlg::ShowSwitchedAccount()
{
    // From now on the exit remembers the new account and its servers.
    CConfig::GetInstance()->m_bySaveAccount = 1;
    m_neighbours.shell->RefreshAfterAccountSwitch();
    // The main window stays shown through a switch: the new account's panel place applies here.
    PlacePanel(PanelStart::AsPreviousAccountLeftIt);
    CConfig::GetInstance()->LoadHotKeys();
    CConfig::GetInstance()->UpdateHotKeyNames();
    m_neighbours.shell->NotifyMiniMode(kMiniModeTradeChanged, true);
    CTradeData::GetInstance()->LoadTradeSettingOrDefaults();
    m_neighbours.windows->ApplyTradeSettings();
    m_neighbours.windows->RefreshAll();
    m_neighbours.windows->ClearOrderProducts();
    const CState* state = CState::GetInstance();
    WriteRunLog(1, L"switch account success. realquoteconnect=%d, klinequoteconnect=%d",
                IsFeedServerUp(state->GetQuoteServerState()) ? 1 : 0, IsFeedServerUp(state->GetHistoryState()) ? 1 : 0);
    if (m_dispatcher)
        m_dispatcher->Refresher().FirstReqTick();
}
