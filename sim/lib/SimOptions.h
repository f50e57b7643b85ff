#pragma once
// What the local broker is started with: its ports, the seed of its simulated market and the
// pace of its live quotes.

#include "sim/lib/ConnectionLimits.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::sim {

inline constexpr std::uint16_t kDefaultTradePort = 18001;
inline constexpr std::uint16_t kDefaultMarketPort = 18002;
inline constexpr std::uint16_t kDefaultWebPort = 18443;

struct SimOptions
{
    std::string bindAddress = "127.0.0.1";
    std::uint16_t feedPort = 18003; // 0: any free port
    // The gateway's trade and market/message ports; 0: any free port. The command line defaults them
    // to kDefaultTradePort and kDefaultMarketPort; a broker started in-process picks free ports
    // unless told otherwise, so tests never collide on them.
    std::uint16_t tradePort = 0;
    std::uint16_t marketPort = 0;
    // The real environment's own market/message port (0: any free port); none: both environments
    // share marketPort.
    std::optional<std::uint16_t> realMarketPort;
    std::uint64_t seed = 1;
    std::chrono::milliseconds quoteInterval{500};
    // Live quotes a second across the feed, in bursts; 0: one quote of each watched code every
    // quoteInterval.
    std::uint32_t quotesPerSecond = 0;
    // By rate: how much a feed connection may have unsent before its live quotes are held back.
    std::size_t liveQueueBytes = 1u << 20;
    ConnectionLimits limits = ServerConnectionLimits();
    // The loopback port of the control channel; none: no control channel.
    std::optional<std::uint16_t> controlPort;
    // Control commands run once the services listen (the faults to start with).
    std::vector<std::string> faults;
    // The web services: off for a broker started in-process unless a test turns them on; the
    // command line turns them on at kDefaultWebPort (18443).
    bool webEnabled = false;
    std::uint16_t webPort = 0; // 0: any free port
    // Where the web services keep their certificate authority, server certificate and key pair;
    // the program defaults it to sim-data/ beside itself.
    std::string dataFolder;
    // Where the config centre's public key is copied for the terminal, which encrypts its centre
    // parameters with <company folder>/<LoginName>.pem; empty: no copy. The program defaults it to
    // the demo company's key file beside itself.
    std::string centreKeyCopy;
    // The open-API signing key the terminal shares (config/keys.ini [keys] "open-sign-key").
    std::string webSignKey;
    // The push-message service's signing key (the bootstrap client settings' [issListKey] "url");
    // empty: the open-API key signs the pushes too.
    std::string webPushKey;
    std::string webAppKey;        // keys.ini "app-key": the new-demo values of most companies
    std::string webLoginLogicKey; // keys.ini "login-logic-key": those of companies 2, 9 and 13
    // Synthetic index contracts listed beside the standard symbols (load tests of long lists).
    std::size_t syntheticSymbols = 0;
    // The bank-binding status the open API reports for an account, by account ("NO_COMMIT", ...);
    // accounts not named keep the broker's own.
    std::map<std::string, std::string> bindBankStatus;
    // The names the broker trades symbols under, by the symbol's code (its display name); symbols
    // not named trade under their code.
    std::map<std::string, std::string> symbolNames;
    // The terminal version ("a.b.c") the version service offers, with a signed package installing
    // it; empty: the service offers the version the terminal ships with and no package.
    std::string offerVersion;
};

struct ParsedCommandLine
{
    SimOptions options;
    bool showHelp = false;
    std::string error; // not empty when the command line is wrong
};

// --feed-port N, --trade-port N, --market-port N, --real-market-port N, --web-port N, --data-dir DIR, --centre-key-copy
// FILE, --seed N,
// --quote-rate-ms N, --quotes-per-second N, --control-port N, --fault COMMAND (repeatable), --synthetic-symbols N,
// --bind-bank ACCOUNT=STATUS (repeatable), --symbol-name CODE=NAME (repeatable), --offer-version A.B.C, --help.
[[nodiscard]] ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);
[[nodiscard]] std::string CommandLineUsage();
// The open API's bank-binding status texts, "NO_EXIST_LOGIN" to "SUCCESS_PROPOSAL_LESS_THREE_DAY".
[[nodiscard]] bool IsBindBankStatusText(std::string_view status);

} // namespace pxr9::sim
