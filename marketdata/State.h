#pragma once
// CState: the feed's connection states. The feed adapter hands it every server-state and
// login-state record; it keeps the state per server, logs the feed in when a server reports it is
// ready (state 1), arms the one-time clearing of quotes after state 3, and tells its windows. It
// also holds the accept flag that lets the feed's data callbacks store data, the data-source flag
// and the trade server's reconnect state.
//
// Written on the feed's threads and the UI thread without a lock: every field is one atomic word.

#include "foundation/DataBase.h"
#include "outside/barfetch/KDataRecords.h"

#include <atomic>
#include <cstdint>

class CState : public CDataBase
{
public:
    // The state store, created on first use (thread-safe); DestroyInstance deletes it at exit.
    static CState* GetInstance();
    static void DestroyInstance();

    // Server states the terminal acts on.
    static constexpr int kStateConnected = 1; // log the feed in
    static constexpr int kStateCleared = 2;   // what Clear sets
    static constexpr int kStateLoggedIn = 3;  // arms the clearing of quotes
    static constexpr int kStateDown = 4;

    // Server states to 2, the login flag and the trade reconnect state to 0. The accept flag, the
    // clear-pending flags and the data-source flag survive.
    void Clear() override;
    virtual ~CState() = default;

    void ChangeNetState(const ServerStateRecord& record);
    void OnLoginState(const LoginStateRecord& record);
    // Stores the state and posts DN_TRADE_RECONNECT.
    void SetTradeReconnectState(int state);
    // Stores the quote server's state without telling the windows (an account switch sets 0).
    void SetQuoteServerState(int state) { m_quoteServerState = state; }
    // Stores the flag; posts DN_DATA_SOURCE when not connected.
    void SetDataSourceState(bool connected);

    void SetAccept(bool accept) { m_accept = accept; }
    [[nodiscard]] bool IsAccepting() const { return m_accept; }
    [[nodiscard]] int GetQuoteServerState() const { return m_quoteServerState; }
    [[nodiscard]] int GetSecondaryState() const { return m_secondaryState; }
    [[nodiscard]] int GetHistoryState() const { return m_historyState; }
    [[nodiscard]] bool IsDataSourceConnected() const { return m_dataSourceConnected; }
    [[nodiscard]] int GetTradeReconnectState() const { return m_tradeReconnectState; }

    // The shell's two window flags (0 at construction). The mini mode is on: the mini-mode window
    // stands in for the main frame, also across a forced logout and the next login; set by the
    // title strip's mini-mode button, cleared when the mini mode returns to the main frame.
    std::atomic<std::int32_t> m_nMiniMode{0};
    // The main frame is shown: it follows the frame's showing and hiding; a forced logout clears it.
    std::atomic<std::int32_t> m_nMainWindowShown{0};
    // Set and cleared by the login window and the application shell.
    std::atomic<std::int32_t> m_nLoginFlag{0};

private:
    CState() = default;
    void LogInFeed(int kind);

    std::atomic<bool> m_accept{false};
    std::atomic<std::int32_t> m_quoteServerState{0};
    std::atomic<std::int32_t> m_secondaryState{0};
    std::atomic<std::int32_t> m_historyState{0};
    std::atomic<std::int32_t> m_stockClearPending{0};
    std::atomic<std::int32_t> m_derivativeClearPending{0};
    std::atomic<bool> m_dataSourceConnected{false};
    std::atomic<std::int32_t> m_tradeReconnectState{0};
};
