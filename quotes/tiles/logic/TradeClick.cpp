/*
 * Turns a trade mode and the kind of click into the action to take, and a button id into an order
 * direction; both are stateless lookups whose unknown input ends in None or -1.
 */
#include "quotes/tiles/logic/TradeClick.h"

namespace pxr9::tradetiles {

TradeClickAction DecideTradeClick(int tradeMode, bool doubleClick)
{
    switch (tradeMode) {
    case 0:
        return TradeClickAction::OpenOrderWindow;
    case 1:
        return doubleClick ? TradeClickAction::None : TradeClickAction::QuickOrder;
    case 2:
        return doubleClick ? TradeClickAction::QuickOrder : TradeClickAction::None;
    default:
        return TradeClickAction::None;
    }
}

int DirectionOfButton(int buttonId)
{
    if (buttonId == kBuyButtonId)
        return 0;
    if (buttonId == kSellButtonId)
        return 1;
    return -1;
}

} // namespace pxr9::tradetiles
