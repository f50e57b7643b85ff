/*
 * Tracks the feed's server states and turns them into window messages, feed logins and the
 * clearing of quotes. Clearing takes two steps: ChangeNetState arms a flag when a server reports
 * state 3, and OnLoginState later consumes it and resets the quotes. The single instance is
 * created and taken away under one mutex.
 */
#include "marketdata/State.h"

#include "foundation/ConfigLogin.h"
#include "foundation/RunLog.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"

#include <memory>
#include <mutex>

namespace {

std::mutex g_instanceMutex;
std::unique_ptr<CState> g_instance;

// The login account handed to the feed is cut to this many characters.
constexpr int kMaxFeedUserName = 80;

} // namespace

CState* CState::GetInstance()
{
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance)
        g_instance.reset(new CState());
    return g_instance.get();
}

void CState::DestroyInstance()
{
    // Declared outside the locked block so that the object is deleted after the mutex is released.
    std::unique_ptr<CState> instance;
    {
        std::lock_guard lock(g_instanceMutex);
        instance = std::move(g_instance);
    }
}

void CState::Clear()
{
    m_quoteServerState = kStateCleared;
    m_secondaryState = kStateCleared;
    m_historyState = kStateCleared;
    m_nLoginFlag = 0;
    m_tradeReconnectState = 0;
}

void CState::ChangeNetState(const ServerStateRecord& record)
{
    // A nonzero kind selects the history state whatever the server type is.
    std::atomic<std::int32_t>& slot = record.nKind != 0         ? m_historyState
                                      : record.nServerType == 1 ? m_quoteServerState
                                                                : m_secondaryState;
    // Read before the exchange, since the slot may be the quote server's own state.
    const int quoteStateBefore = m_quoteServerState;
    const int oldState = slot.exchange(record.nState);
    WriteRunLog(1, L"Change net state, old state:%d, new state:%d, server type:%d. kind:%d", oldState, record.nState,
                record.nServerType, record.nKind);

    if (record.nState != oldState) {
        // A drop to state 4 goes unannounced when the quote server was already down or the kind is
        // 1; the return also skips DN_FEED_STATE below.
        if (record.nState == kStateDown && (quoteStateBefore == kStateDown || record.nKind == 1))
            return;
        NotifyWnds(DN_NET_STATE, 0);
    }
    // Runs for a repeated state too, so a second report of state 1 logs in again.
    if (record.nState == kStateConnected)
        LogInFeed(record.nKind);
    if (record.nState == kStateLoggedIn) {
        if (record.nServerType == 1)
            m_stockClearPending = 1;
        else if (record.nServerType == 2)
            m_derivativeClearPending = 1;
    }
    NotifyWnds(DN_FEED_STATE, 0);
}

void CState::LogInFeed(int kind)
{
    const CString account = pxr9::foundation::CurrentLogin().GetUserName().Left(kMaxFeedUserName);
    CDataInterface::GetInstance()->Login(account, kind);
}

void CState::OnLoginState(const LoginStateRecord& record)
{
    if (record.nState < 0) {
        NotifyWnds(DN_LOGIN_ERROR, record.nState);
        return;
    }
    if (record.nServerKind == 1 || record.nServerKind == 4) {
        // The exchange reads and clears the flag in one step, so several login records after one
        // arming reset the quotes once.
        if (m_stockClearPending.exchange(0) != 0) {
            WriteRunLog(4, L"Clear stock data.");
            CData::GetInstance()->ResetQuotes(4);
        }
    } else if (record.nServerKind == 2) {
        if (m_derivativeClearPending.exchange(0) != 0) {
            WriteRunLog(4, L"Clear deriv data.");
            CData::GetInstance()->ResetQuotes(2);
            CData::GetInstance()->ResetQuotes(3);
        }
    }
}

void CState::SetTradeReconnectState(int state)
{
    m_tradeReconnectState = state;
    NotifyWnds(DN_TRADE_RECONNECT, 0);
}

void CState::SetDataSourceState(bool connected)
{
    m_dataSourceConnected = connected;
    if (!connected)
        NotifyWnds(DN_DATA_SOURCE, 0);
}
