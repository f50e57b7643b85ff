#pragma once
// The order-entry windows the program hands the shell (TradeWindowHooks.h): the trade settings
// window of its trade windows object and the speed-order window the status bar owns. The shell
// library sits below these windows in the build order, so the program links this beside it.

#include "app/TradeWindowHooks.h"

namespace pxr9::tradelists {
class TradeListWindows;
}

namespace pxr9::app {

// Sets the shell's speed-order maker and trade-settings opener; `windows` outlives the shell.
void InstallTradeWindowHooks(pxr9::tradelists::TradeListWindows& windows);

} // namespace pxr9::app
