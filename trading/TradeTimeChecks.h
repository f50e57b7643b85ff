#pragma once
// Whether a trade product may trade now by the trade server's weekly trade times, and whether a
// symbol is on a trade-server holiday. Both read the trade-server clock; before its first time
// they answer false. UI thread.

#include "platform/core/CString.h"
#include "trading/TradeProduct.h"

[[nodiscard]] bool IsInTradeTime(const TradeProduct* product);
[[nodiscard]] bool IsHoliday(const CString& symbolName);
