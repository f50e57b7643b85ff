#pragma once
// Faults the trade service can be told to show, so tests can watch the gateway session cope.

namespace pxr9::sim {

enum class TradeFault
{
    DropTradeConnections,  // close every trade connection at once
    DropMarketConnections, // close every market/message connection at once
    StallTrade,            // trade connections fall silent: nothing is answered or sent until the faults
                           // are cleared, then what was held goes out and is answered in order
    StallMarket,           // market/message connections fall silent the same way
    RefuseLogins,          // every login (trade and market) is refused until the faults are cleared
    MalformedTradeFrame,   // every trade connection receives a frame whose record is too short
    MalformedTradeCommand, // every trade connection receives a well-framed command whose text runs
                           // past its payload
    MalformedMarketFrame,  // every market/message connection receives a frame whose record is too short
};

} // namespace pxr9::sim
