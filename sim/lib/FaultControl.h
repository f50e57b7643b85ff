#pragma once
// The broker's faults and test levers as one-line commands ("trade stall", "answers hold",
// "quote XAUUSD 1950.10 1950.40", "positions 80001"), so a test in another process, or the command
// line at start, can drive every fault the services have. Each command gives one reply line:
// "ok" with what it reports, or "error" with the reason. Runs on the services' thread.

#include <string>
#include <string_view>

namespace pxr9::sim {

class FeedService;
class TradeService;

class FaultControl final
{
public:
    // Both services must outlive the control.
    FaultControl(TradeService& trade, FeedService& feed);

    // Runs one command line (without its line end); the reply line (without its line end).
    [[nodiscard]] std::string Run(std::string_view line);
    // The commands, one per line, as --help and "help" show them.
    [[nodiscard]] static std::string Usage();

private:
    TradeService& m_trade;
    FeedService& m_feed;
};

} // namespace pxr9::sim
