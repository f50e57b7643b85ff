/*
 * Answers one GET route with an XML text listing the servers a login may use. Each request looks
 * its user up in the accounts, then builds the reply from two server lists fixed at construction;
 * a login the accounts do not know gets a result code and no servers.
 */
#include "sim/lib/WebServerListRoutes.h"

namespace pxr9::sim {
namespace {

void AppendServers(std::string& xml, const std::vector<ServerAddress>& servers, const char* type)
{
    for (const ServerAddress& server : servers) {
        xml +=
            "<Server Ip=\"" + server.host + "\" Port=\"" + std::to_string(server.port) + "\" Type=\"" + type + "\"/>";
    }
}

} // namespace

WebServerListRoutes::WebServerListRoutes(const TradeAccounts& accounts, std::vector<ServerAddress> tradeServers,
                                         std::vector<ServerAddress> marketServers)
    : m_accounts(accounts), m_tradeServers(std::move(tradeServers)), m_marketServers(std::move(marketServers))
{
}

void WebServerListRoutes::Mount(httplib::Server& server)
{
    server.Get("/serverlist", [this](const httplib::Request& request, httplib::Response& response) {
        response.set_content(ReplyFor(request.get_param_value("user")), "text/xml; charset=utf-8");
    });
}

std::string WebServerListRoutes::ReplyFor(const std::string& user) const
{
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>)";
    // A request without a "user" value arrives here as an empty login and takes the same lookup.
    if (!m_accounts.FindByLogin(user))
        return xml + R"(<Result Code="AMS_NOT_FOUND_USER"/>)";
    xml += R"(<Result Code="AMS_OK">)";
    // Each list keeps its given order, and an empty one adds nothing.
    AppendServers(xml, m_tradeServers, "QKGAMESVR");
    AppendServers(xml, m_marketServers, "QKSTOCKSVR");
    return xml + "</Result>";
}

} // namespace pxr9::sim
