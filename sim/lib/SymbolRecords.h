#pragma once
// The feed records that describe a symbol: its dictionary record and its trading session.

#include "outside/barfetch/KDataRecords.h"
#include "sim/lib/SymbolCatalog.h"

namespace pxr9::sim {

[[nodiscard]] DictRecord MakeDictRecord(const SymbolSpec& spec);
[[nodiscard]] TradeTimeRecord MakeTradeTimeRecord(const SymbolSpec& spec);

} // namespace pxr9::sim
