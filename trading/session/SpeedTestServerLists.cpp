/*
 * Supplies the speed test with its server addresses and with the server now in use. A query's
 * kind, backup flag, demo flag and user decide which file and section are read, and the numbered
 * entries found there become addresses after the host rewrite for that kind. The two reader
 * functions are handed to the speed-test interface as callbacks, so files and connections are
 * looked at when they are called, not when the interface is opened.
 */
#include "trading/session/SpeedTestServerLists.h"

#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/IniValue.h"
#include "marketdata/DataInterface.h"
#include "platform/core/Paths.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"

#include <algorithm>

namespace pxr9::trading::session {
namespace {

using pingbench::ServerAddress;
using pingbench::ServerListQuery;

// Counts above this are treated as damage, not as lists.
constexpr int kMaxListedServers = 256;

// Where a list is found. The port key is not part of it because both sections name it "port"; only
// the host key differs.
struct ListFile
{
    CString path;
    const wchar_t* section;
    const wchar_t* hostKey;
};

CString CompanyOf(const ServerListQuery& query)
{
    return query.companyId ? *query.companyId : CConfig::GetInstance()->GetCompanyId();
}

// The user name becomes a folder name in the path, so one that is not a plain path component is
// refused. An empty result means there is no own list, and the caller falls back to the company's.
CString OwnTradeListFile(const CString& user)
{
    if (user.IsEmpty() || !core::IsSafePathComponent(user)) {
        return {};
    }
    const CString file = foundation::AppConfigFile(L"") + user + L"/qksvr.ini";
    return core::FileExists(file) ? file : CString();
}

ListFile TradeListFile(const ServerListQuery& query)
{
    // The backup list is the one the trade side connects with while it is in use, own list or not.
    CString file = query.backup ? foundation::AppConfigFile(L"qksvrback.ini") : OwnTradeListFile(query.ownListUser);
    if (file.IsEmpty())
        file =
            foundation::CompanyFile(CompanyOf(query), query.demo ? L"config/qksvrdemo.ini" : L"config/qksvrreal.ini");
    return {file, L"QKGAMESVR", L"host"};
}

ListFile MarketListFile(const ServerListQuery& query)
{
    // The backup flag is tested first, so it overrides both the company and the demo choice.
    if (query.backup) {
        return {foundation::AppConfigFile(L"qksvrback.ini"), L"stocksvr", L"IP"};
    }
    return {foundation::CompanyFile(CompanyOf(query),
                                    query.demo ? L"config/demo/Barfetch.ini" : L"config/real/Barfetch.ini"),
            L"stocksvr", L"IP"};
}

} // namespace

std::vector<ServerAddress> ReadConfiguredServerList(const ServerListQuery& query)
{
    const bool market = query.kind == kPingbenchMarketServers;
    const ListFile list = market ? MarketListFile(query) : TradeListFile(query);
    const pingbench::HostRewrite& rewrite = market ? query.marketRewrite : query.tradeRewrite;
    std::vector<ServerAddress> servers;
    if (list.path.IsEmpty()) {
        return servers;
    }
    // The count is held to 0..256 before the loop: -3 reads nothing and 1000 reads 256 entries.
    const int count = std::clamp(foundation::ReadIniInt(list.path, list.section, L"count", 0), 0, kMaxListedServers);
    // Entries are numbered from 1. A gap in the numbering does not end the list; it yields an
    // entry with the default host and port 0.
    for (int i = 1; i <= count; ++i) {
        const CString host =
            foundation::ReadIniString(list.path, list.section, foundation::NumberedName(list.hostKey, i), L"0.0.0.0");
        const int port = foundation::ReadIniInt(list.path, list.section, foundation::NumberedName(L"port", i), 0);
        // The port is clamped before it is narrowed: 70000 becomes 65535, where the bare cast
        // would wrap it to 4464.
        servers.push_back({rewrite.Apply(host), static_cast<std::uint16_t>(std::clamp(port, 0, 65535))});
    }
    return servers;
}

std::optional<ServerAddress> ServerInUse(int kind)
{
    if (kind == kPingbenchMarketServers) {
        IKDataInterface* feed = CDataInterface::GetInstance()->GetMarketInterface();
        FeedServerEntry server;
        // A missing feed and a feed that reports no connection look the same to the caller, and
        // the entry is read only after the call succeeded.
        if (feed == nullptr || feed->GetConnectedServer(&server) == 0)
            return std::nullopt;
        return ServerAddress{CString(server.strHost.c_str()),
                             static_cast<std::uint16_t>(std::clamp(server.nPort, 0, 65535))};
    }
    // A kind that is neither market nor trade has no server in use.
    if (kind != kPingbenchTradeServers)
        return std::nullopt;
    CBrasswickerDlg* trading = GetTradeDialog();
    const std::optional<ChannelServer> server =
        trading != nullptr ? trading->Channels().ServerInUse(kTradeChannel) : std::nullopt;
    if (!server)
        return std::nullopt;
    return ServerAddress{server->host, server->port};
}

// Both readers are set before the handle is returned, so the caller never gets one without them. A
// null handle is passed back as it is.
PingbenchHandle OpenConfiguredPingbench()
{
    PingbenchHandle pingbench(GetPingbenchInterface());
    if (pingbench != nullptr) {
        pingbench->SetServerListReader(ReadConfiguredServerList);
        pingbench->SetServerInUseReader(ServerInUse);
    }
    return pingbench;
}

} // namespace pxr9::trading::session
