#include "login/windows/LoginWindowHost.h"

#include "foundation/Config.h"
#include "outside/pingbench/Pingbench.h"
#include "outside/pingbench/ServerLists.h"

namespace pxr9::login::windows {
namespace {

constexpr int kQuoteServerKind = 1;
constexpr int kHistoryServerKind = 2;

} // namespace

std::vector<MarketServerResult> ConfiguredMarketServers()
{
    const CConfig* config = CConfig::GetInstance();
    pingbench::ServerListQuery query;
    query.kind = kPingbenchMarketServers;
    query.demo = config->IsDemo();
    query.companyId = config->GetCompanyId();
    std::vector<MarketServerResult> results;
    for (const pingbench::ServerAddress& server : pingbench::ReadServerList(query)) {
        results.push_back({kQuoteServerKind, server.host, server.port});
        results.push_back({kHistoryServerKind, server.host, server.port});
    }
    return results;
}

} // namespace pxr9::login::windows
