#pragma once
// The lines of the cross-hair information window: the time, open, high, low and close of the bar
// under the cross-hair, its change and change percentage against the previous close, its
// amplitude, and (except for symbol kinds 4 and 8) its volume and amount. Labels and values
// alternate, one item each.

#include "marketdata/KLineBuffer.h"
#include "marketdata/TradeTimeInfo.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <functional>
#include <vector>

namespace pxr9::kline {

struct CrossInfoItem
{
    CString text;
    COLORREF colour = 0;
};

struct CrossInfoColours
{
    COLORREF text = 0;  // theme slot 56
    COLORREF label = 0; // theme slot 57
    COLORREF rise = 0;
    COLORREF fall = 0;
    COLORREF flat = 0;
};

struct CrossInfoBar
{
    const KLineBar* bar = nullptr;
    const KLineBar* previous = nullptr; // the bar before it in the buffer, or none
    TimeParts time;                     // the bar's time split for display
    int kLineType = 5;
    int digits = 2;
    int symbolKind = 0; // the high byte of the symbol's category key
};

// The rise, fall or flat colour of a against b at the symbol's digits: a difference within a
// tenth of the last digit is flat.
[[nodiscard]] COLORREF ChangeColour(const CrossInfoColours& colours, int digits, float a, float b);

// `labelText` gives the language text of an id.
[[nodiscard]] std::vector<CrossInfoItem> BuildCrossInfoItems(const CrossInfoBar& input, const CrossInfoColours& colours,
                                                             const std::function<CString(int)>& labelText);

} // namespace pxr9::kline
