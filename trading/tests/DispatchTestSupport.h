#pragma once
// A dispatcher wired to recording peers, with a store set up for a logged-in USD account.

#include "testsupport/TradingTestSupport.h"

#include "trading/TradeCommandDispatcher.h"
#include "trading/TradeData.h"

namespace pxr9::trading::testing {

class DispatchFixture : public ::testing::Test
{
protected:
    static constexpr std::uint32_t kGroup = 7;
    static constexpr std::uint32_t kAccount = 5001;

    DispatchFixture();

    // Queues the command and lets the dispatcher drain the queue.
    void Feed(std::unique_ptr<pxr9::CCommand> command);
    // Adds a symbol through the symbol load (XAUUSD on "XAU" unless told otherwise).
    TradeProductPtr AddSymbol(const PXR9_DATA_SYMBOL& symbol);
    // Sets a product's prices as a quote would.
    static void Price(const TradeProductPtr& product, double buy, double sell);

    TradingSandbox sandbox;
    RecordingWindow dialog;
    RecordingPeers peers;
    CTradeData& store;
    TradeCommandDispatcher dispatcher;
};

} // namespace pxr9::trading::testing
