#include "quotes/tiles/TileTradeActions.h"

#include "trading/session/TradeModule.h"

namespace pxr9::tradetiles {

void SessionTileActions::OpenOrderWindow(int codeId, int direction)
{
    ::OpenOrderWindow(codeId, direction, 0);
}

void SessionTileActions::QuickOrder(int codeId, int direction, double volume)
{
    // One-click trading: the order goes out at once, as from the chart's quick-trade panel; the
    // flash-order popup shows it and its answer.
    static_cast<void>(::QuickMarketOrder(codeId, direction, 0, volume));
}

ITileTradeActions& DefaultTileActions()
{
    static SessionTileActions actions;
    return actions;
}

} // namespace pxr9::tradetiles
