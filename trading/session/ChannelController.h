#pragma once
// The two gateway channels of the main trading dialog as one state machine: channel 0 to a trade
// server, channel 1 to a market/message server. It picks hosts from the server lists, connects,
// logs in, rotates hosts on failure, falls back to the backup list, counts down to reconnections,
// keeps both channels alive, drops a channel that stayed silent for 60 s, and handles the forced
// logout. Every event arrives as a window message of the dialog that the dialog hands on here; the
// controller sets its timers on the dialog's window (platform clock, so tests drive them).
//
// Channel states: idle -> connecting -> connected (login pending) -> logged in; any failure
// closes the channel (DestroySocket), which also removes whatever its connection still posted.
// UI thread only.

#include "outside/qkconnect/AccountRecords.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "trading/session/ConnectionDiagnostics.h"
#include "trading/session/GatewayLink.h"
#include "trading/session/LoginPopup.h"
#include "trading/session/LoginWindowLink.h"
#include "trading/session/ProxySettings.h"
#include "trading/session/ShellLink.h"
#include "trading/session/StopWatch.h"

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace pxr9::trading::session {

enum ChannelState : int
{
    kChannelIdle = 0,
    kChannelConnecting = 1,
    kChannelConnected = 2, // login pending
    kChannelLoggedIn = 3,
};

// The server a channel dials: the host as it connects to it (after any domain rewrite) and the port.
struct ChannelServer
{
    CString host;
    WORD port = 0;
};

// What the channels ask of the dialog that owns them.
class IChannelOwner
{
public:
    // The dialog's full reset: trade windows closed, channels stopped (StopChannels), trade state
    // cleared.
    virtual void Reset() = 0;
    virtual void ShowReconnectButton(UINT textId) = 0;
    virtual void HideReconnectButton() = 0;
    virtual void Repaint() = 0;
    // A new trade login starts: the symbol and trade-time list paging starts over.
    virtual void ClearListPaging() = 0;
    // The trade server refused the login with the result (before the retry is armed).
    virtual void OnTradeLoginRefused(int result) = 0;

protected:
    ~IChannelOwner() = default;
};

struct ChannelPeers
{
    IChannelOwner& owner;
    ILoginPopup& popup;
    ILoginWindowLink& loginWindow;
    IProxySettings& proxy;
    IConnectionDiagnostics& diagnostics;
    IShellLink& shell;
};

class ChannelController final
{
public:
    explicit ChannelController(const ChannelPeers& peers);
    ChannelController(const ChannelController&) = delete;
    ChannelController& operator=(const ChannelController&) = delete;

    // The dialog's window (timers, posted messages) and its gateway session.
    void Attach(HWND window, IGatewayLink* link);

    // Host counts and start hosts of both channels (session opened, backup list taken).
    void LoadServerLists();
    // The server the trader chose (host as the speed test measured it, after any domain rewrite)
    // takes the place of the list for the trade channel's next connect: its entry when the round's
    // list names it under that host or its rewrite, else the server itself, with the listed hosts
    // following it when it fails. Call after LoadServerLists; the next LoadServerLists forgets it.
    void PreferTradeServer(const ChannelServer& server);
    // WM_TRADE_CONNECT: wParam 0 connects channel 0 (only while it is idle), 1 cancels.
    void OnConnectRequest(WPARAM wParam);
    // WM_TRADE_ONCONNECT / WM_MARKET_ONCONNECT: code 0 connected, else failed.
    void OnConnect(int channel, int code);
    // WM_TRADE_ONLOGIN: the trade login answer.
    void OnTradeLogin(const PXR9_USERLOGININFO& info);
    // WM_MARKET_ONLOGIN: lParam = result << 8.
    void OnMarketLogin(LPARAM lParam);
    void OnDisconnect(int channel);
    void OnKickOut(int code);
    void OnReconnectButton();
    // WM_TRADE_RECEIVED.
    void OnReceived(int channel);
    // The channel timers; false for a timer that is not theirs.
    bool OnTimer(UINT_PTR id);

    void ConnectMarketChannel();
    void DestroySocket(int channel);
    // Kills the session timers, closes both channels, clears the kick-out and the relayed code.
    void StopChannels();

    // The login info arrived with result 0: channel 0 is logged in and its keep-alive runs.
    void MarkTradeLoggedIn();
    // A login or list failure after the login: the automatic retry in 10 s, or the reconnect
    // button when automatic reconnection is off.
    void ArmRetryAfterLoginFailure();

    [[nodiscard]] int State(int channel) const { return m_channels[Index(channel)].state; }
    [[nodiscard]] int Countdown(int channel) const { return m_channels[Index(channel)].countdown; }
    [[nodiscard]] UINT HostIndex(int channel) const { return m_channels[Index(channel)].hostIndex; }
    // The server the channel is connected to (login pending or logged in); none otherwise.
    [[nodiscard]] std::optional<ChannelServer> ServerInUse(int channel) const;
    [[nodiscard]] bool IsAutoReconnect() const { return m_autoReconnect; }
    void SetAutoReconnect(bool on) { m_autoReconnect = on; }
    [[nodiscard]] bool IsKickedOut() const { return m_kickedOut; }
    [[nodiscard]] int KickKind() const { return m_kickKind; }
    void ClearKickOut();
    [[nodiscard]] int RelayCode() const { return m_relayCode; }
    void SetRelayCode(int code) { m_relayCode = code; }
    [[nodiscard]] bool TradeConnectionFailed() const { return m_tradeConnectionFailed; }
    [[nodiscard]] const CString& Environment() const { return m_environment; }
    void SetEnvironment(const CString& environment) { m_environment = environment; }
    // The account id of the log-out: the login account when the account list has it, else 0.
    [[nodiscard]] static std::uint32_t LogoutAccountId();

private:
    struct Channel
    {
        int state = kChannelIdle;
        UINT hostIndex = 1;
        UINT count = 1;
        UINT tries = 0;
        int countdown = 0;
        StopWatch received;
        ChannelServer dialled; // the server of the last connect; in use while connected
    };
    enum class RoundEnd
    {
        FailedConnect,
        Drop,
    };

    [[nodiscard]] static std::size_t Index(int channel) { return channel == kTradeChannel ? 0 : 1; }
    Channel& At(int channel) { return m_channels[Index(channel)]; }
    void SetTimer(UINT_PTR id, UINT ms) const;
    void KillTimer(UINT_PTR id) const;

    [[nodiscard]] UINT PickStartHost();
    // The position in the trade list of the file of `server`, compared as listed and as rewritten.
    [[nodiscard]] std::optional<UINT> FindListedTradeServer(const CString& file, const ChannelServer& server) const;
    void AdvanceHost(int channel);
    // Connects the channel to the next usable host of the file, skipping unset entries; false when
    // the round is exhausted.
    bool ConnectNextHost(int channel, const CString& file);
    void ConnectTo(int channel, const CString& host, WORD port);
    // A server list the channels read is not there: a run-log line and a status-bar message, both
    // naming the file, so a broken installation is seen at once instead of as endless retries.
    void ReportMissingServerList(const CString& file);
    void OnRoundExhausted(int channel, RoundEnd end);
    void ArmReconnectCountdown();
    void StartPopupCountdown();
    void SendTradeLogin();
    // Closes the market/message channel and starts its reconnect countdown.
    void CloseMarketForRetry();
    void SendMarketLoginLine();
    void KeepAlive(int channel);
    void RestartMarketCountdown();

    ChannelPeers m_peers;
    HWND m_window = nullptr;
    IGatewayLink* m_link = nullptr;
    std::array<Channel, 2> m_channels;
    // The trader's server outside the list, dialled while the trade host position is 0.
    std::optional<ChannelServer> m_preferredServer;
    bool m_autoReconnect = false;
    bool m_kickedOut = false;
    int m_kickKind = 0;
    int m_relayCode = 0;
    bool m_tradeConnectionFailed = false;
    CString m_environment;
    std::minstd_rand m_random;
};

// The configuration's company id as a number.
[[nodiscard]] int ConfiguredCompanyId();

} // namespace pxr9::trading::session
