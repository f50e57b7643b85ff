/*
 * Narrows the trading code's effective pips ratio to a plain int.
 */
#include "quotes/PipsRatio.h"

#include "trading/SymbolFields.h"

namespace pxr9::quotes {

int GetPipsRatio(const PXR9_DATA_SYMBOL& symbol)
{
    return static_cast<int>(pxr9::trading::EffectivePipsRatio(symbol));
}

} // namespace pxr9::quotes
