#pragma once
// Quote helpers shared by the quote board, the mini mode and the trade windows: the theme colours of
// a signed change and of a remembered direction (the pips ratio of a symbol record is in
// quotes/PipsRatio.h). The theme colours the quote board paints with live in QuoteTheme.

#include "platform/core/WinTypes.h"

namespace pxr9::quotes {

// Direction of a price against the one before it.
enum class PriceDirection : int
{
    None = 0,
    Rise = 1,
    Fall = 2,
};

// Rise colour above 0.001, fall colour below -0.001, the flat colour between (both inclusive);
// compared in single precision. Rise and fall are the colour manager's pair of the current theme
// (the charts' colours) for the user's convention; flat is the quote theme's.
[[nodiscard]] COLORREF GetRiseFallColor(double value);
// The same rise colour for Rise, fall colour for Fall, 0 (no colour) otherwise.
[[nodiscard]] COLORREF GetDirectionColor(int direction);

} // namespace pxr9::quotes
