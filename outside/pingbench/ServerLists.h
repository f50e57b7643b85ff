#pragma once
// The server lists a speed test measures, read from the same files the terminal connects with:
//   market servers: company/<id>/config/<real|demo>/Barfetch.ini [stocksvr] count, IP<n>, port<n>;
//   trade servers:  config/<user>/qksvr.ini when the user has an own list, else
//                   company/<id>/config/qksvr<real|demo>.ini, [QKGAMESVR] count, host<n>, port<n>;
//   backup list:    config/qksvrback.ini, the same sections for both kinds.
// A missing file or count gives an empty list, a missing host "0.0.0.0", a missing port 0.

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>

namespace pxr9::pingbench {

struct ServerAddress
{
    CString host;
    std::uint16_t port = 0;
};

// A host rewrite of the domain service; off while either text is empty.
struct HostRewrite
{
    CString from;
    CString to;

    [[nodiscard]] CString Apply(const CString& host) const;
};

struct ServerListQuery
{
    int kind = 0; // kPingbenchTradeServers or kPingbenchMarketServers
    bool demo = false;
    bool backup = false;
    CString companyId;
    CString ownListUser; // empty: no own list
    HostRewrite tradeRewrite;
    HostRewrite marketRewrite;
};

// The listed servers in file order, hosts rewritten.
[[nodiscard]] std::vector<ServerAddress> ReadServerList(const ServerListQuery& query);

} // namespace pxr9::pingbench
