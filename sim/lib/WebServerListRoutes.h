#pragma once
// "/serverlist?user=<account>": the servers a user logs in to, as the XML the terminal's login
// window parses: <Result Code="AMS_OK"> with one <Server Ip Port Type> per server (Type "QKGAMESVR"
// for a trade gateway, "QKSTOCKSVR" for a market feed), or Code "AMS_NOT_FOUND_USER".

#include "sim/lib/TradeAccounts.h"
#include "sim/lib/WebServer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pxr9::sim {

struct ServerAddress
{
    std::string host;
    std::uint16_t port = 0;
};

class WebServerListRoutes final : public IWebRoutes
{
public:
    // The accounts must outlive the routes.
    WebServerListRoutes(const TradeAccounts& accounts, std::vector<ServerAddress> tradeServers,
                        std::vector<ServerAddress> marketServers);

    void Mount(httplib::Server& server) override;
    // The reply text for a user.
    [[nodiscard]] std::string ReplyFor(const std::string& user) const;

private:
    const TradeAccounts& m_accounts;
    const std::vector<ServerAddress> m_tradeServers;
    const std::vector<ServerAddress> m_marketServers;
};

} // namespace pxr9::sim
