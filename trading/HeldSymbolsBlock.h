#pragma once
// The watch list's held-symbols block ("持有品种") follows the account's open positions: it lists
// the quote code of every product a position is open in, once each, in the order of the store's
// position rows. The block is set through the watch list (which tells the quote board) only when it lists
// something else. UI thread.

#include "platform/core/WinTypes.h"

#include <vector>

class CTradeData;

namespace pxr9::trading {

// The code ids of the products the store's positions are open in.
[[nodiscard]] std::vector<UINT> HeldCodes(const CTradeData& store);
// After the positions changed: the block is set anew when it lists other products.
void RefreshHeldSymbolsBlock(const CTradeData& store);

} // namespace pxr9::trading
