// The login window and the broker's server lists (see DlgLogin.h): when the trade side reaches no
// server of its list, the window asks the broker's server-list service for the account's servers,
// first for the account's own list and, when that list fails too, for the backup list. A stored
// list is measured by the main frame's trade-server test, whose choice restarts the trade login.

#include "login/windows/DlgLogin.h"

#include "login/LoginLogic.h"
#include "login/LoginMessages.h"
#include "login/ServerListReply.h"
#include "login/ServerListRequest.h"

#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "trading/session/TradeModule.h"

namespace {

// The lists a login asks for, in this order.
constexpr int kOwnListAsked = 1;
constexpr int kBackupListAsked = 2;

} // namespace

void CDlgLogin::TradeServersUnreachable()
{
    // Only a login the window runs looks for other servers; a connection lost later is the
    // trade side's own reconnection.
    if (!m_bBusy || !IsWindowVisible() || m_nServerListStep >= kBackupListAsked)
        return;
    ++m_nServerListStep;
    RequestServerList(m_nServerListStep == kOwnListAsked ? WM_SERVERLIST_USER : WM_SERVERLIST_BACKUP);
}

void CDlgLogin::RequestServerList(UINT replyMessage)
{
    const CString service = CClientConfig::GetInstance()->GetClientIniString(L"ServerList", L"url", CString());
    const CString account = LoginLogic()->GetAccount();
    if (service.IsEmpty() || account.IsEmpty())
        return;
    WriteRunLog(1, L"[login]: ask for the server lists of %s (%s).", account.GetString(),
                replyMessage == WM_SERVERLIST_USER ? L"own" : L"backup");
    if (m_serverListRequest == nullptr)
        m_serverListRequest = std::make_unique<pxr9::login::ServerListRequest>();
    m_serverListRequest->Start(service.ToUtf8(), account, GetSafeHwnd(), replyMessage, m_nLoginRound);
}

int CDlgLogin::OnBackupTradeList(const std::string& reply)
{
    using namespace pxr9::login;
    if (reply.empty() ||
        ParseServerListReply(reply, ServerListMode::Backup, CString(), pxr9::core::WallNow()) != kServerListStored) {
        // No backup list is offered any more; the trade side is reset and tells the window so.
        DeleteServerBackupIni();
        WriteRunLog(1, L"Reset.");
        ResetTradeModule();
        return 0;
    }
    CConfig::GetInstance()->m_nSessionValues[CConfig::kServerFileListSession] = 1;
    m_host.StartServerTestBackup(1);
    WriteRunLog(1, L"Login With backini!");
    return 1;
}

int CDlgLogin::OnBackupMarketList(const std::string& reply)
{
    using namespace pxr9::login;
    if (!reply.empty() &&
        ParseServerListReply(reply, ServerListMode::Backup, CString(), pxr9::core::WallNow()) == kServerListStored) {
        PostMessage(WM_LOGIN_MARKET_CONNECT, 2, 0);
        WriteRunLog(1, L"Marekt Server Login With backini!");
        return 1;
    }
    OnTypeStates(6);
    return 0;
}

int CDlgLogin::OnUserServerList(const std::string& reply)
{
    using namespace pxr9::login;
    CConfig* config = CConfig::GetInstance();
    const CString user = config->GetUserName();
    bool ownList = false;
    if (!reply.empty()) {
        ownList =
            ParseServerListReply(reply, ServerListMode::UserOwn, user, pxr9::core::WallNow()) == kServerListStored;
    } else {
        // No reply: a list the account downloaded before still serves.
        const CString file = ServerListFile(ServerListMode::UserOwn, user);
        ownList = !file.IsEmpty() && pxr9::core::FileExists(file);
    }
    config->m_nSessionValues[CConfig::kAccountServerListSession] = ownList ? 1 : 0;
    m_host.StartServerTestBackup(0);
    return 0;
}
