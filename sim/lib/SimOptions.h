#pragma once
// What the local broker is started with: its ports, the seed of its simulated market and the
// pace of its live quotes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pxr9::sim {

inline constexpr std::uint16_t kDefaultTradePort = 18001;
inline constexpr std::uint16_t kDefaultMarketPort = 18002;

struct SimOptions
{
    std::string bindAddress = "127.0.0.1";
    std::uint16_t feedPort = 18003; // 0: any free port
    // The gateway's trade and market/message ports; 0: any free port. The command line defaults them
    // to kDefaultTradePort and kDefaultMarketPort; a broker started in-process picks free ports
    // unless told otherwise, so tests never collide on them.
    std::uint16_t tradePort = 0;
    std::uint16_t marketPort = 0;
    std::uint64_t seed = 1;
    std::chrono::milliseconds quoteInterval{500};
    // Synthetic index contracts listed beside the standard symbols (load tests of long lists).
    std::size_t syntheticSymbols = 0;
};

struct ParsedCommandLine
{
    SimOptions options;
    bool showHelp = false;
    std::string error; // not empty when the command line is wrong
};

// --feed-port N, --trade-port N, --market-port N, --seed N, --quote-rate-ms N, --synthetic-symbols N,
// --help.
[[nodiscard]] ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);
[[nodiscard]] std::string CommandLineUsage();

} // namespace pxr9::sim
