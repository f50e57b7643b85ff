/*
 * Builds the lists of market servers that pass between the server test, the login window and the
 * feed. ConfiguredMarketServers supplies results straight from the configuration,
 * FeedSwitchServers puts a chosen server in front of such results, and MakeFeedServerList turns
 * the final order into the feed's own structure. They keep no state between calls.
 */
#include "login/windows/LoginWindowHost.h"

#include "foundation/ConfigLogin.h"
#include "foundation/RunLog.h"
#include "outside/pingbench/Pingbench.h"
#include "outside/pingbench/ServerLists.h"
#include "trading/session/SpeedTestServerLists.h"

namespace pxr9::login::windows {
namespace {

constexpr int kQuoteServerKind = 1;
constexpr int kHistoryServerKind = 2;

} // namespace

std::vector<MarketServerResult> ConfiguredMarketServers()
{
    const pxr9::foundation::ConfigLogin* config = &pxr9::foundation::CurrentLogin();
    pingbench::ServerListQuery query;
    query.kind = kPingbenchMarketServers;
    query.demo = config->IsDemo();
    query.companyId = config->GetCompanyId();
    std::vector<MarketServerResult> results;
    for (const pingbench::ServerAddress& server : trading::session::ReadConfiguredServerList(query)) {
        // One configured address serves both feeds, so it yields two neighbouring entries, quote
        // first: two addresses give four results.
        results.push_back({kQuoteServerKind, server.host, server.port});
        results.push_back({kHistoryServerKind, server.host, server.port});
    }
    return results;
}

std::vector<MarketServerResult> FeedSwitchServers(const CString& host, int port,
                                                  const std::vector<MarketServerResult>& results)
{
    std::vector<MarketServerResult> servers{{kQuoteServerKind, host, port}};
    for (const MarketServerResult& result : results) {
        // The kind is not compared, so both entries of the chosen server drop out here. With A
        // chosen from A quote, A history, B quote, B history, the answer is A quote, B quote, B
        // history.
        if (result.host != host || result.port != port)
            servers.push_back(result);
    }
    return servers;
}

std::unique_ptr<FeedServerList> MakeFeedServerList(const std::vector<MarketServerResult>& servers, bool demo)
{
    auto list = std::make_unique<FeedServerList>();
    list->nDemo = demo ? 1 : 0;
    for (const MarketServerResult& server : servers) {
        WriteRunLog(4, L"---ip(%s) Length(%d).", server.host.GetString(), server.host.GetLength());
        list->AddServer(server.kind, server.host.GetString(), server.port);
        // The length decides only whether the OK line is logged; AddServer has been called for the
        // server either way.
        if (static_cast<std::size_t>(server.host.GetLength()) < FeedServerList::kMaxHostLength)
            WriteRunLog(4, L"---OK ip(%s) port(%d).", server.host.GetString(), server.port);
    }
    return list;
}

} // namespace pxr9::login::windows
