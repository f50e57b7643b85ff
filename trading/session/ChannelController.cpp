/*
 * Drives both channels through rounds over a server list: a connect request sets the try count,
 * and a failed connect, a login timeout or a trade drop without auto-reconnect moves on to the
 * next host until the tries exceed the list's count. An exhausted trade round switches to the
 * backup list, arms a countdown or reports failure, while the market channel just counts down
 * again. Each channel's state decides which events still apply, so late answers are ignored.
 * DestroySocket has to run before a new connect, and countdowns are armed after the owner's Reset,
 * which stops the timers.
 */
#include "trading/session/ChannelController.h"

#include "foundation/Config.h"
#include "foundation/KeySettings.h"
#include "foundation/PushLoginLine.h"
#include "foundation/TextConvert.h"
#include "foundation/RunLog.h"
#include "outside/qkconnect/GroupListAckCmd.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/InterfaceSymbol.h"
#include "trading/TradeData.h"
#include "trading/session/ServerListFiles.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeTexts.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace pxr9::trading::session {

namespace {

// The market and login-retry values are loaded into a channel's countdown and lowered by one per
// timer tick, so the real wait is the number times kCountdownStepMs.
constexpr int kMarketCountdownSeconds = 30;
constexpr int kLoginRetrySeconds = 10;
constexpr int kPopupCountdownSeconds = 10;
// The trade host position of a preferred server that no entry of the list names.
constexpr UINT kPreferredServerPosition = 0;

const wchar_t* Section(int channel)
{
    return channel == 0 ? kTradeServerSection : kMarketServerSection;
}

// Kinds 1 and 2 are cast straight to PROXY_TYPE, so the setting's numbers have to match that enum;
// another value, such as 3, means no proxy.
PROXY_TYPE ProxyType(int kind)
{
    return kind == 1 || kind == 2 ? static_cast<PROXY_TYPE>(kind) : PROXY_TYPE_NONE;
}

unsigned KickOutTextId(int code)
{
    if (code == 1 || code == 2)
        return 9470;
    return code == 3 ? 13054 : 11945;
}

} // namespace

// Text that does not start with a number gives 0 and trailing text is ignored, so "12ab" gives 12.
// No error is reported.
int ConfiguredCompanyId()
{
    return static_cast<int>(std::wcstol(CConfig::GetInstance()->GetCompanyId().GetString(), nullptr, 10));
}

ChannelController::ChannelController(const ChannelPeers& peers) : m_peers(peers), m_random(GetTickCount()) {}

void ChannelController::Attach(HWND window, IGatewayLink* link)
{
    m_window = window;
    m_link = link;
}

void ChannelController::SetTimer(UINT_PTR id, UINT ms) const
{
    ::SetTimer(m_window, id, ms);
}

void ChannelController::KillTimer(UINT_PTR id) const
{
    ::KillTimer(m_window, id);
}

std::uint32_t ChannelController::LogoutAccountId()
{
    CTradeData* store = CTradeData::GetInstance();
    return store->FindAccount(static_cast<std::uint32_t>(store->GetUser().loginAccountId));
}

void ChannelController::ClearKickOut()
{
    m_kickedOut = false;
    m_kickKind = 0;
}

// --- Server lists ------------------------------------------------------------------------------

void ChannelController::LoadServerLists()
{
    for (Channel& channel : m_channels) {
        channel.state = kChannelIdle;
        channel.hostIndex = 1;
        channel.tries = 0;
    }
    m_preferredServer.reset();
    // A list without hosts still counts one entry, so the rotation never divides by zero.
    At(kTradeChannel).count =
        std::max(1u, ServerListFiles::ReadCount(ServerListFiles::StartHostsFile(), kTradeServerSection));
    At(kMarketChannel).count =
        std::max(1u, ServerListFiles::ReadCount(ServerListFiles::ConfiguredFile(), kMarketServerSection));
    m_random.seed(GetTickCount());
    // Host positions start at 1: with 3 hosts and a random value of 7, 7 % 3 + 1 gives position 2.
    At(kMarketChannel).hostIndex = static_cast<UINT>(m_random() % At(kMarketChannel).count) + 1;
    At(kTradeChannel).hostIndex = PickStartHost();
}

std::optional<UINT> ChannelController::FindListedTradeServer(const CString& file, const ChannelServer& server) const
{
    // The search runs up to the trade channel's stored count, which must already be loaded. The
    // first match wins when a server is listed twice, and the port is compared first, so the
    // rewrite is asked for just on entries with the right port.
    for (UINT index = 1; index <= m_channels[Index(kTradeChannel)].count; ++index) {
        const ServerEntry entry = ServerListFiles::ReadEntry(file, kTradeServerSection, index);
        if (entry.port == server.port &&
            (entry.host == server.host || m_peers.loginWindow.RewriteTradeHost(entry.host) == server.host))
            return index;
    }
    return std::nullopt;
}

// The trade server remembered in the configuration is preferred when the list still has it with
// the same port; otherwise the start is random.
UINT ChannelController::PickStartHost()
{
    const CConfig* config = CConfig::GetInstance();
    const ChannelServer remembered{config->GetLastTradeHost(), config->m_nTradeServerPort};
    if (const std::optional<UINT> listed = FindListedTradeServer(ServerListFiles::StartHostsFile(), remembered))
        return *listed;
    return static_cast<UINT>(m_random() % At(kTradeChannel).count) + 1;
}

void ChannelController::PreferTradeServer(const ChannelServer& server)
{
    const std::optional<UINT> listed = FindListedTradeServer(ServerListFiles::StartHostsFile(), server);
    // Position 0 lies outside the list and marks a server that is not listed. It goes together
    // with m_preferredServer: OnConnectRequest dials the stored server only when both are set.
    At(kTradeChannel).hostIndex = listed.value_or(kPreferredServerPosition);
    m_preferredServer.reset();
    if (!listed)
        m_preferredServer = server;
}

void ChannelController::AdvanceHost(int channel)
{
    Channel& state = At(channel);
    // Wraps within 1 to count: with 3 hosts, 1 becomes 2 and 3 becomes 1. Position 0 becomes 1, so
    // a failed preferred server is followed by the first listed host, and the rotation does not
    // come back to it.
    state.hostIndex = state.hostIndex % state.count + 1;
}

// --- Connecting ----------------------------------------------------------------------------------

void ChannelController::OnConnectRequest(WPARAM wParam)
{
    if (wParam == 1) {
        m_peers.popup.StopCountdown();
        m_peers.popup.SetStatusText(CString(), 0);
        // Reset comes before the relay because stopping the channels sets the relay code back to
        // idle, and that is the code the popup has to receive.
        m_peers.owner.Reset();
        KillTimer(kTimerReconnectCountdown);
        m_autoReconnect = false;
        m_peers.popup.RelayLoginState(m_relayCode);
        return;
    }
    // A second request while the channel is connecting, connected or logged in is dropped, so it
    // cannot open another connection or restart the round.
    if (At(kTradeChannel).state != kChannelIdle)
        return;
    KillTimer(kTimerReconnectCountdown);
    KillTimer(kTimerMarketCountdown);
    ClearKickOut();
    m_peers.owner.HideReconnectButton();
    m_relayCode = kLoginStateConnecting;
    m_peers.popup.RelayLoginState(m_relayCode);
    m_peers.popup.StopCountdown();
    m_peers.popup.SetStatusText(CString(), 0);

    Channel& trade = At(kTradeChannel);
    // The state is set before dialling because OnConnect ignores a result for a channel that is
    // not connecting, including the failure reported below for an unset entry.
    trade.state = kChannelConnecting;
    // Position 0 stays in place after a connect that succeeds, so a request after a refused login
    // dials the same server again. The zero tries leave room for the full list: with 3 hosts, the
    // failures give tries 1, 2 and 3 for positions 1, 2 and 3.
    if (trade.hostIndex == kPreferredServerPosition && m_preferredServer) {
        // The round starts with the trader's server and then tries every listed host.
        trade.tries = 0;
        trade.count = std::max(1u, ServerListFiles::ReadCount(ServerListFiles::StartHostsFile(), kTradeServerSection));
        // The speed test does not tell a server's transport: one outside the list is dialled plain.
        m_link->SetSSL(kTradeChannel, false, CString());
        const ChannelServer server = *m_preferredServer;
        WriteRunLog(1, L"Connect IP:%s %s, Port:%d!", server.host.GetString(), server.host.GetString(),
                    static_cast<int>(server.port));
        ConnectTo(kTradeChannel, server.host, server.port);
        m_peers.popup.SetStatusText(LangText(kConnectingTradeServerText), 0);
        return;
    }
    trade.tries = 1;
    // The round reads the list the start host was picked from, so the position names that host.
    const CString file = ServerListFiles::StartHostsFile();
    if (!core::FileExists(file))
        ReportMissingServerList(file);
    trade.count = std::max(1u, ServerListFiles::ReadCount(file, kTradeServerSection));
    // The list may have become shorter since the position was picked: position 5 in a list of 3
    // becomes 3. A leftover 0 becomes 1.
    trade.hostIndex = std::clamp(trade.hostIndex, 1u, trade.count);
    const ServerEntry entry = ServerListFiles::ReadEntry(file, kTradeServerSection, trade.hostIndex);
    m_link->SetSSL(kTradeChannel, entry.UsesTls(), CString());
    if (entry.IsUnset()) {
        // An unset entry is never connected to; it counts as a failed connect, so the round goes on
        // to the next host instead of leaving the channel connecting for ever.
        OnConnect(kTradeChannel, 1);
        return;
    }
    const CString rewritten = m_peers.loginWindow.RewriteTradeHost(entry.host);
    WriteRunLog(1, L"Connect IP:%s %s, Port:%d!", entry.host.GetString(), rewritten.GetString(),
                static_cast<int>(entry.port));
    ConnectTo(kTradeChannel, rewritten, entry.port);
    m_peers.popup.SetStatusText(LangText(kConnectingTradeServerText), 0);
}

// Records the server before dialling, so ServerInUse can name it once the connect succeeds. The
// proxy setting is read at each connect, so a change applies from the next one.
void ChannelController::ConnectTo(int channel, const CString& host, WORD port)
{
    At(channel).dialled = {host, port};
    const ProxySetting proxy = m_peers.proxy.ReadProxySetting();
    m_link->Connect(channel, host, port, ProxyType(proxy.kind), proxy.host, proxy.port, proxy.user, proxy.password);
}

std::optional<ChannelServer> ChannelController::ServerInUse(int channel) const
{
    const Channel& state = m_channels[Index(channel)];
    // The dialled server stays recorded after the channel closes, so the state has to be checked
    // before it is reported.
    if (state.state != kChannelConnected && state.state != kChannelLoggedIn)
        return std::nullopt;
    return state.dialled;
}

bool ChannelController::ConnectNextHost(int channel, const CString& file)
{
    Channel& state = At(channel);
    // A skipped entry uses up a try like a failed connect, so a list of unset entries still ends
    // the loop. With 3 hosts and a start at position 2, the round visits 2, 3 and 1, and the
    // fourth try ends it. The caller has already counted the failure and advanced the host.
    for (; state.tries <= state.count; ++state.tries, AdvanceHost(channel)) {
        const ServerEntry entry = ServerListFiles::ReadEntry(file, Section(channel), state.hostIndex);
        m_link->SetSSL(channel, entry.UsesTls(), CString());
        if (entry.IsUnset())
            continue;
        state.state = kChannelConnecting;
        WriteRunLog(1, L"Connect IP:%s Port:%d!", entry.host.GetString(), static_cast<int>(entry.port));
        ConnectTo(channel, entry.host, entry.port);
        if (channel == 0)
            m_peers.popup.SetStatusText(LangText(kConnectingTradeServerText), 0);
        return true;
    }
    return false;
}

void ChannelController::OnConnect(int channel, int code)
{
    Channel& state = At(channel);
    // A result that arrives after the channel was closed or already connected is stale and must
    // not start a login or advance the round.
    if (state.state != kChannelConnecting)
        return;
    WriteRunLog(3, L"OnConnect socket=%d, nCode=%d", channel, code);
    if (code == 0) {
        state.state = kChannelConnected;
        if (channel == 1) {
            SetTimer(kTimerMarketLoginTimeout, kLoginTimeoutMs);
            KillTimer(kTimerMarketCountdown);
            SendMarketLoginLine(); // last: a line that cannot be made closes the channel again
        } else {
            SendTradeLogin();
            SetTimer(kTimerTradeLoginTimeout, kLoginTimeoutMs);
            m_peers.popup.SetStatusText(LangText(7028), 0);
        }
        return;
    }
    WriteRunLog(1, L"OnConnect Fail! socket=%d", channel);
    // The socket is closed before the next dial; this also sets the state to idle and removes the
    // messages the failed connection left behind, which would otherwise be taken for the next
    // one's.
    DestroySocket(channel);
    ++state.tries;
    AdvanceHost(channel);
    const CString file =
        channel == kTradeChannel ? ServerListFiles::StartHostsFile() : ServerListFiles::ConfiguredFile();
    if (!ConnectNextHost(channel, file))
        OnRoundExhausted(channel, RoundEnd::FailedConnect);
}

// Expects the channel to be closed already. For trade, the backup list is tried once, and only
// when it is offered and not in use. A failed connect with auto-reconnect ends in a countdown, but
// a drop or a manual connect outside the backup list ends with the unreachable text.
void ChannelController::OnRoundExhausted(int channel, RoundEnd end)
{
    if (channel == 1) {
        Channel& market = At(kMarketChannel);
        market.state = kChannelIdle;
        market.tries = 0;
        RestartMarketCountdown();
        return;
    }
    m_tradeConnectionFailed = true;
    const bool backupInUse = ServerListFiles::IsBackupInUse();
    if (!backupInUse && ServerListFiles::IsBackupOffered()) {
        ServerListFiles::UseBackup();
        // The lists are loaded again after the switch, so the counts and start positions belong to
        // the backup file before the login window starts the login.
        LoadServerLists();
        m_peers.loginWindow.StartTradeLogin();
        WriteRunLog(1, L"Login With backini!");
        return;
    }
    // Nothing else to try here: the login window may still find the account's servers.
    if (!backupInUse)
        m_peers.loginWindow.TradeServersUnreachable();
    if (end == RoundEnd::FailedConnect && !backupInUse && m_autoReconnect) {
        ArmReconnectCountdown();
        return;
    }
    m_peers.owner.Reset();
    m_peers.popup.RelayLoginState(m_relayCode);
    if (end == RoundEnd::FailedConnect && backupInUse) {
        // The countdown is armed after the Reset above, since stopping the channels kills the
        // reconnect timer.
        if (m_autoReconnect)
            ArmReconnectCountdown();
        return;
    }
    m_peers.popup.SetStatusText(LangText(kTradeServerUnreachableText), 1);
}

void ChannelController::ArmReconnectCountdown()
{
    m_random.seed(GetTickCount());
    // Gives 5 to 12 ticks: a remainder of 0 gives 5 and a remainder of 7 gives 12. The random part
    // keeps terminals that lost the same server from all returning at the same moment.
    At(kTradeChannel).countdown = 5 + static_cast<int>(m_random() % 8);
    SetTimer(kTimerReconnectCountdown, kCountdownStepMs);
    m_peers.owner.ShowReconnectButton(8260);
    StartPopupCountdown();
    m_peers.owner.Repaint();
}

void ChannelController::StartPopupCountdown()
{
    // The second argument lies between 500 and 4999, because the remainder runs from 0 to 4499.
    m_peers.popup.StartCountdown(kPopupCountdownSeconds, static_cast<UINT>(m_random() % 4500) + 500);
}

void ChannelController::ArmRetryAfterLoginFailure()
{
    // The countdown only runs while the trade channel is idle, so callers close the channel first,
    // either directly or through the owner's Reset.
    if (m_autoReconnect) {
        At(kTradeChannel).countdown = kLoginRetrySeconds;
        SetTimer(kTimerReconnectCountdown, kCountdownStepMs);
        m_peers.owner.ShowReconnectButton(8256);
        StartPopupCountdown();
    } else {
        m_peers.owner.ShowReconnectButton(8264);
    }
}

// --- Login ---------------------------------------------------------------------------------------

void ChannelController::SendTradeLogin()
{
    // Filled only while empty and then kept: the same text later selects the list used after a
    // drop and the market channel's list.
    if (m_environment.IsEmpty())
        m_environment = CConfig::GetInstance()->IsDemo() ? L"Demo" : L"Real";
    const bool phone = m_peers.loginWindow.IsPhoneLogin();
    // The number with its 86 prefix becomes the popup's account, so the store, the login record
    // and the later market login line all carry the same form.
    if (phone)
        m_peers.popup.SetAccount(L"86" + m_peers.loginWindow.GetPhoneNumber());
    const CString account = m_peers.popup.GetAccount();
    const CString password = m_peers.popup.GetPassword();
    CTradeData* store = CTradeData::GetInstance();
    store->SetLoginAccount(account);
    store->SetPassword(password);
    const int companyId = ConfiguredCompanyId();
    store->SetCompanyId(companyId);
    m_peers.loginWindow.SetTradeCompanyId(companyId);
    m_peers.owner.ClearListPaging();

    CString mac;
    m_peers.diagnostics.GetMacAddress(mac);
    PXR9_USERLOGIN login;
    login.kind = phone ? 3 : 0;
    login.account.Set(account.GetString());
    if (phone)
        login.phone.Set(account.GetString());
    login.password.Set(password.GetString());
    login.flag17 = 1;
    login.mac.Set(mac.GetString());
    login.companyid = static_cast<std::uint32_t>(companyId);
    login.time = core::WallNow();
    m_link->Login2(login);
}

// Serves both as the market login after a connect and as that channel's keep-alive. It may close
// the channel, so a caller must not count on the channel being open afterwards.
void ChannelController::SendMarketLoginLine()
{
    const std::string line = foundation::PushLoginLine(CStringToAnsi(m_peers.popup.GetAccount()), ConfiguredCompanyId(),
                                                       foundation::KeySettings::Read(L"app-key"));
    if (line.empty()) {
        // Without the application key the broker could not read the login: as a refused login, the
        // channel closes and the countdown tries again.
        WriteRunLog(1, L"market login line not sent: no application key");
        CloseMarketForRetry();
        return;
    }
    m_link->SendData(kMarketChannel, line);
}

void ChannelController::OnTradeLogin(const PXR9_USERLOGININFO& info)
{
    // Only an answer to a pending login counts; one that comes after a timeout or a reset must not
    // overwrite the stored account and user.
    if (At(kTradeChannel).state != kChannelConnected) {
        WriteRunLog(2, L"OnLogin id(%u) ret(%d) arrived without a pending login, ignored.", info.id,
                    static_cast<int>(info.result));
        return;
    }
    CTradeData* store = CTradeData::GetInstance();
    store->SetAccountFromItem(info.account);
    store->SetUserFromItem(info.user);
    KillTimer(kTimerTradeLoginTimeout);
    const int result = info.result;
    if (result == 0) {
        MarkTradeLoggedIn();
        WriteRunLog(2, L"OnLogin id(%u) ret(%d) len(%d)", info.id, result, 1177);
        CInterfaceSymbol::GetInstance()->Clear();
        store->ClearSession();
        m_link->InitLoginInfo();
        CInterfaceLockSymbol::GetInstance()->Clear();
        return;
    }
    WriteRunLog(2, L"OnLogin id(%u) ret(%d) len(%d)", info.id, result, 1177);
    // The refusal is handed on before Reset clears the dialog's state, and the retry is armed
    // after it, because Reset would kill the new timer.
    m_peers.owner.OnTradeLoginRefused(result);
    m_peers.popup.SetStatusText(GetErrorText(result), 1);
    m_peers.owner.Reset();
    m_peers.popup.RelayLoginState(m_relayCode);
    ArmRetryAfterLoginFailure();
    m_peers.owner.Repaint();
}

void ChannelController::MarkTradeLoggedIn()
{
    At(kTradeChannel).state = kChannelLoggedIn;
    SetTimer(kTimerTradeKeepAlive, kTradeKeepAliveMs);
}

void ChannelController::OnMarketLogin(LPARAM lParam)
{
    if (At(kMarketChannel).state != kChannelConnected)
        return;
    // The result sits above the low 8 bits: an lParam of 768 gives 3, and any value from 0 to 255
    // counts as success.
    const int result = static_cast<int>(lParam >> 8);
    KillTimer(kTimerMarketLoginTimeout);
    if (result == 0) {
        At(kMarketChannel).state = kChannelLoggedIn;
        SetTimer(kTimerMarketKeepAlive, kMarketKeepAliveMs);
        return;
    }
    CloseMarketForRetry();
}

// The host position is left alone, so the next attempt goes to the same market server; only a
// failed connect moves on to another one.
void ChannelController::CloseMarketForRetry()
{
    DestroySocket(kMarketChannel);
    At(kMarketChannel).tries = 0;
    At(kMarketChannel).state = kChannelIdle;
    RestartMarketCountdown();
}

void ChannelController::RestartMarketCountdown()
{
    At(kMarketChannel).countdown = kMarketCountdownSeconds;
    SetTimer(kTimerMarketCountdown, kCountdownStepMs);
}

// --- Drops and kick-out ----------------------------------------------------------------------------

void ChannelController::OnDisconnect(int channel)
{
    if (channel == 1) {
        DestroySocket(kMarketChannel);
        At(kMarketChannel).state = kChannelIdle;
        At(kMarketChannel).countdown = kMarketCountdownSeconds;
        At(kMarketChannel).tries = 0;
        KillTimer(kTimerMarketCountdown);
        // A lost market channel comes back by itself only while the trade channel is logged in;
        // during a log-out or an account switch the countdown stays off.
        if (At(kTradeChannel).state == kChannelLoggedIn)
            SetTimer(kTimerMarketCountdown, kCountdownStepMs);
        return;
    }
    double cpu = 0;
    m_peers.diagnostics.GetProcessCpuUsage(cpu);
    const MemoryStatus memory = m_peers.diagnostics.GetMemoryStatus();
    WriteRunLog(1,
                L"CBrasswickerDlg::OnDisconnect! CurCpuUsed=%.2f %%, memTotalPercent=%d %%, FreememPhy=%dMB, "
                L"FreememVirtual=%dMB",
                cpu, static_cast<int>(memory.loadPercent), static_cast<int>(memory.availablePhysMb),
                static_cast<int>(memory.availableVirtMb));
    pxr9::CGroupSymbolListAckCmd::ResetBuf();
    pxr9::CGroupTradeTimeListAckCmd::ResetBuf();
    if (m_autoReconnect) {
        // Reset stops both channels and sets the relay code to idle, so the relay and the new
        // countdown have to follow it.
        m_peers.owner.Reset();
        m_peers.popup.RelayLoginState(m_relayCode);
        ArmReconnectCountdown();
        return;
    }
    DestroySocket(kTradeChannel);
    // The tries are not reset by a successful connect, so a drop continues the old round: with 3
    // hosts and a first connect at try 1, two more hosts remain.
    ++At(kTradeChannel).tries;
    AdvanceHost(kTradeChannel);
    if (!ConnectNextHost(kTradeChannel, ServerListFiles::AfterDropFile(m_environment)))
        OnRoundExhausted(kTradeChannel, RoundEnd::Drop);
}

void ChannelController::OnKickOut(int code)
{
    // The session token is a secret: the line only tells whether one was held.
    WriteRunLog(1, L"Notify KickOut .code=%d, token=%s", code,
                CTradeData::GetInstance()->GetSessionToken().IsEmpty() ? L"" : L"***");
    // Reset has to come first: stopping the channels clears the kick-out flags, so setting them
    // earlier would lose them. Auto-reconnect is turned off so that the terminal does not log in
    // again on its own and the button remains the way back.
    m_peers.owner.Reset();
    m_autoReconnect = false;
    m_kickedOut = true;
    m_kickKind = code != 0 ? 2 : 0;
    m_peers.popup.RelayLoginState(m_relayCode);
    m_peers.owner.ShowReconnectButton(8264);
    m_peers.shell.RequestReLogin(LangText(KickOutTextId(code)));
}

void ChannelController::OnReconnectButton()
{
    m_peers.owner.HideReconnectButton();
    OnConnectRequest(kTradeChannel);
    m_peers.owner.Repaint();
}

// --- Timers ----------------------------------------------------------------------------------------

void ChannelController::OnReceived(int channel)
{
    // Restarts the silence clock that KeepAlive checks; market data also refills the countdown to
    // 30.
    At(channel).received.Restart();
    if (channel == 1)
        At(kMarketChannel).countdown = kMarketCountdownSeconds;
}

bool ChannelController::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kTimerTradeLoginTimeout: {
        // A tick that was already under way when the login was answered or the channel closed
        // finds another state and is ignored.
        if (At(kTradeChannel).state != kChannelConnected)
            return true;
        Channel& trade = At(kTradeChannel);
        ++trade.tries;
        AdvanceHost(kTradeChannel);
        // The connection that did not answer is closed before the next one opens.
        DestroySocket(kTradeChannel);
        if (ConnectNextHost(kTradeChannel, ServerListFiles::AfterDropFile(m_environment)))
            return true;
        WriteRunLog(4, L" CBrasswickerDlg::OnTimer DestroySocket");
        DestroySocket(kTradeChannel);
        m_peers.popup.SetStatusText(LangText(8815), 1);
        // Without auto-reconnect (after a kick-out, say) the button stays the way back.
        ArmRetryAfterLoginFailure();
        m_peers.owner.Repaint();
        return true;
    }
    case kTimerMarketLoginTimeout:
        return true;
    case kTimerReconnectCountdown:
        if (At(kTradeChannel).state != kChannelIdle)
            return true;
        KillTimer(kTimerReconnectCountdown);
        // Clamped at 0, so if the channel falls back to idle while this timer still runs, the next
        // tick requests a connect again. A countdown of 5 reaches its request on the fifth tick.
        At(kTradeChannel).countdown = std::max(0, At(kTradeChannel).countdown - 1);
        if (At(kTradeChannel).countdown == 0)
            OnConnectRequest(kTradeChannel);
        // Started again after the request because OnConnectRequest kills this timer; while the
        // channel is not idle, its ticks return early above.
        SetTimer(kTimerReconnectCountdown, kCountdownStepMs);
        m_peers.owner.Repaint();
        return true;
    case kTimerTradeKeepAlive:
        KeepAlive(kTradeChannel);
        return true;
    case kTimerMarketKeepAlive:
        KeepAlive(kMarketChannel);
        return true;
    case kTimerMarketCountdown:
        --At(kMarketChannel).countdown;
        // The countdown goes to standard output as well as the run log's failure lines, so that a
        // terminal started from a console shows the market channel's reconnection second by second.
        std::printf("### reconnect %d\n", At(kMarketChannel).countdown);
        if (At(kMarketChannel).countdown <= 0) {
            // Stopped before the connect: a connect that fails at once arms the countdown again.
            KillTimer(kTimerMarketCountdown);
            ConnectMarketChannel();
            m_peers.owner.Repaint();
        }
        return true;
    default:
        return false;
    }
}

void ChannelController::KeepAlive(int channel)
{
    if (channel == 0) {
        WriteRunLog(4, L"KEEPALIVE timeout send KeepLive");
        m_link->KeepLive(CTradeData::GetInstance()->GetUser().userId);
    } else {
        SendMarketLoginLine();
    }
    // The drop is posted rather than handled here, so it takes the same path through the dialog as
    // a disconnect reported by the gateway, after this timer call has returned.
    if (At(channel).received.ElapsedMs() >= kSilentChannelMs) {
        WriteRunLog(1, L"KEEPALIVE timeout DestroySocket");
        PostMessage(m_window, channel == 0 ? WM_TRADE_ONDISCONNECT : WM_MARKET_ONDISCONNECT, channel, 0);
    }
}

// --- Market channel ---------------------------------------------------------------------------------

void ChannelController::ConnectMarketChannel()
{
    Channel& market = At(kMarketChannel);
    market.tries = 1;
    // The state is set before the entry is checked, since OnConnect would otherwise ignore the
    // failure reported for an unset entry and the retry would stop there.
    market.state = kChannelConnecting;
    const CString file = ServerListFiles::EnvironmentFile(m_environment);
    if (!core::FileExists(file))
        ReportMissingServerList(file);
    ServerEntry entry = ServerListFiles::ReadEntry(file, kMarketServerSection, market.hostIndex);
    // The port of the first dial comes from the file's separate market port setting and replaces
    // the one in the entry.
    entry.port = ServerListFiles::ReadMarketPort(file);
    m_link->SetSSL(kMarketChannel, entry.UsesTls(), CString());
    if (entry.IsUnset()) {
        OnConnect(kMarketChannel, 1);
        return;
    }
    ConnectTo(kMarketChannel, entry.host, entry.port);
}

void ChannelController::ReportMissingServerList(const CString& file)
{
    WriteRunLog(1, L"server list missing: %s", file.GetString());
    // Without the language table the file name alone still tells what is wrong.
    const CString format = LangText(kServerListMissingText);
    CString text;
    text.Format(format.IsEmpty() ? L"%s" : format.GetString(), file.GetString());
    TradeMsgInfo message;
    message.time = core::WallNow();
    message.content = text;
    message.contentTrad = text;
    m_peers.shell.ShowTradeMessage(message);
}

// --- Teardown --------------------------------------------------------------------------------------

void ChannelController::DestroySocket(int channel)
{
    Channel& state = At(channel);
    switch (state.state) {
    case kChannelConnecting:
        state.state = kChannelIdle;
        m_link->Disconnect(channel);
        break;
    case kChannelConnected:
        // The market timers' ids must directly follow the trade ones, as the channel number is
        // added to the trade id; the keep-alive timers below depend on the same order.
        KillTimer(kTimerTradeLoginTimeout + static_cast<UINT_PTR>(channel));
        state.state = kChannelIdle;
        m_link->Disconnect(channel);
        break;
    case kChannelLoggedIn:
        KillTimer(kTimerTradeKeepAlive + static_cast<UINT_PTR>(channel));
        state.state = kChannelIdle;
        if (channel == 0)
            m_link->LogOut2(LogoutAccountId(), CTradeData::GetInstance()->GetCompanyId());
        m_link->Disconnect(channel);
        break;
    default:
        break;
    }
    // What the closed connection handed on before it closed belongs to the old session: a reset
    // that is followed by a new connection must not see its login info, list pages or events.
    if (channel == 0) {
        CTradeData::GetInstance()->DiscardCommands();
        core::RemovePendingMessages(m_window, kTradeChannelFirstMessage, kTradeChannelLastMessage);
    } else {
        core::RemovePendingMessages(m_window, kMarketChannelFirstMessage, kMarketChannelLastMessage);
    }
}

void ChannelController::StopChannels()
{
    // The login-timeout and keep-alive timers are not in this list because DestroySocket kills
    // them according to each channel's state.
    for (UINT_PTR id : {UINT_PTR{kTimerServerClock}, UINT_PTR{kTimerTradeServerTime}, UINT_PTR{kTimerServerTimeRequest},
                        UINT_PTR{kTimerMarketCountdown}, UINT_PTR{kTimerReconnectCountdown},
                        UINT_PTR{kTimerOwnerVisible}, UINT_PTR{kTimerPositionRequest}})
        KillTimer(id);
    m_relayCode = kLoginStateIdle;
    for (int channel = 0; channel < 2; ++channel) {
        DestroySocket(channel);
        At(channel).tries = 0;
    }
    ClearKickOut();
}

} // namespace pxr9::trading::session
