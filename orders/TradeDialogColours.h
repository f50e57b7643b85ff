#pragma once
// The colours the close and stop-loss/take-profit dialogs paint with in the current theme: the
// body of the skinned frame, label and hint texts, the flat, rise and fall colours of the user's
// rise/fall convention, and the notice colours of the result pages.

#include "platform/core/WinTypes.h"

namespace pxr9::orders {

struct TradeDialogColours
{
    COLORREF background;
    COLORREF text;
    COLORREF hint;
    COLORREF flat;
    COLORREF failure; // the failure page's title and error text
    COLORREF notice;  // the time-out page's explanation
    COLORREF warning; // the time-out page's first paragraph
};

[[nodiscard]] const TradeDialogColours& CurrentTradeDialogColours();
// The rise colour above 0 at two decimals, the fall colour below, else the flat colour.
[[nodiscard]] COLORREF SignedAmountColour(double amount);
[[nodiscard]] COLORREF RiseColour();
[[nodiscard]] COLORREF FallColour();

} // namespace pxr9::orders
