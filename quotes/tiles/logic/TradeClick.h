#pragma once
// What a click or a double click on a tile's trade button does, by the trade mode of the user's
// trade preferences: mode 0 opens the order window (for a click and for a double click alike),
// mode 1 trades on a click, mode 2 on a double click; anything else does nothing.

#include "quotes/tiles/logic/TileLayout.h"

namespace pxr9::tradetiles {

enum class TradeClickAction
{
    None,
    OpenOrderWindow,
    QuickOrder,
};

[[nodiscard]] TradeClickAction DecideTradeClick(int tradeMode, bool doubleClick);

// The order direction of a trade button id (0 buy for id 1, 1 sell for id 2); -1 for other ids.
[[nodiscard]] int DirectionOfButton(int buttonId);

} // namespace pxr9::tradetiles
