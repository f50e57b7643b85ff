#pragma once
// The brand's configured gold and silver codes ([CONFIGVALUE] "code-xauusd" and "code-xagusd").

#include "platform/core/CString.h"

void GetGoldSymbolCode(CString& out);
void GetSilverSymbolCode(CString& out);

namespace pxr9::trading {

// Both codes, read once for a run of symbols (a list page) instead of once per symbol.
struct MetalCodes
{
    CString gold;
    CString silver;

    [[nodiscard]] static MetalCodes Configured();
};

} // namespace pxr9::trading
