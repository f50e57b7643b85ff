#pragma once
// Making the trade store puts its own trade side in place of the one installed (a market sandbox's
// stand-in, which holds the symbols a test enables). A fixture that holds this member ahead of its
// sandbox makes the store first, so the sandbox's trade side is the one in place whether or not an
// earlier test of the program made the store.

#include "trading/TradeData.h"

namespace pxr9::testing {

struct TradeStoreMadeFirst
{
    TradeStoreMadeFirst() { static_cast<void>(CTradeData::GetInstance()); }
};

} // namespace pxr9::testing
