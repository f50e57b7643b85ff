#pragma once
// What a speed test measures: the listed servers of one kind, environment and list. The speed-test
// interface does not read configuration files; its owner hands it a reader that answers a query
// with the servers in list order, hosts rewritten.

#include "platform/core/CString.h"

#include <cstdint>
#include <functional>
#include <optional>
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
    std::optional<CString> companyId; // unset: the company the terminal is configured for
    CString ownListUser;              // empty: no own list
    HostRewrite tradeRewrite;
    HostRewrite marketRewrite;
};

// The listed servers of a query in list order, hosts rewritten.
using ServerListReader = std::function<std::vector<ServerAddress>(const ServerListQuery& query)>;

// The server of a kind (kPingbenchTradeServers or kPingbenchMarketServers) that the terminal is
// connected to at present; none while it is connected to none of that kind.
using ServerInUseReader = std::function<std::optional<ServerAddress>(int kind)>;

} // namespace pxr9::pingbench
