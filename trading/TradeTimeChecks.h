#pragma once
// Whether a trade product may trade now by the trade server's weekly trade times of its symbol
// (pxr9::marketdata::IsInTradeTime); false for a product without a symbol record. UI thread.

#include "trading/TradeProduct.h"

[[nodiscard]] bool IsInTradeTime(const TradeProduct* product);
