#pragma once
// How a trading-style price button cuts a price text into three parts: the digits before the pip
// pair, the two enlarged digits around the pip, and the rest. Pure.

#include "platform/core/CString.h"

namespace pxr9::intraday {

struct SplitPriceParts
{
    CString prefix;
    CString big;
    CString suffix;
};

// `digits` are the symbol's price decimals, `pipsRatio` its price steps per pip. The three parts
// always join to the text.
[[nodiscard]] SplitPriceParts SplitPrice(const CString& text, int digits, int pipsRatio);

} // namespace pxr9::intraday
