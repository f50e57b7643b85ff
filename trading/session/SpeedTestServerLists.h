#pragma once
// The server lists a speed test measures, read from the same files the terminal connects with:
//   market servers: company/<id>/config/<real|demo>/Barfetch.ini [stocksvr] count, IP<n>, port<n>;
//   trade servers:  config/<user>/qksvr.ini when the user has an own list, else
//                   company/<id>/config/qksvr<real|demo>.ini, [QKGAMESVR] count, host<n>, port<n>;
//   backup list:    config/qksvrback.ini, the same sections for both kinds, own list or not (the
//                   trade side connects with the backup list while it is in use).
// A missing file or count gives an empty list, a missing host "0.0.0.0", a missing port 0. A query
// without a company reads the lists of the configured company.

#include "outside/pingbench/Pingbench.h"
#include "outside/pingbench/ServerLists.h"

#include <optional>
#include <vector>

namespace pxr9::trading::session {

// The listed servers in file order, hosts rewritten.
[[nodiscard]] std::vector<pingbench::ServerAddress> ReadConfiguredServerList(const pingbench::ServerListQuery& query);

// The server of a kind the terminal is connected to: for the market servers the quote feed's,
// asked of the feed library; for the trade servers the trading dialog's trade channel's. None while
// that connection is not up.
[[nodiscard]] std::optional<pingbench::ServerAddress> ServerInUse(int kind);

// A new speed-test interface that measures the lists above and marks the server in use; null when
// the library offers none.
[[nodiscard]] PingbenchHandle OpenConfiguredPingbench();

} // namespace pxr9::trading::session
