#pragma once
// The pips ratio of a gateway symbol record, by which price differences become points (quote rows,
// positions panel, order dialog).

#include "outside/qkconnect/SymbolRecords.h"

namespace pxr9::quotes {

// The large pips ratio when it is not 0, else the 8-bit one.
[[nodiscard]] int GetPipsRatio(const PXR9_DATA_SYMBOL& symbol);

} // namespace pxr9::quotes
