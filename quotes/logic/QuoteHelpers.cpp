#include "quotes/logic/QuoteHelpers.h"

#include "quotes/logic/QuoteTheme.h"

namespace pxr9::quotes {

COLORREF GetRiseFallColor(double value)
{
    const float single = static_cast<float>(value);
    const float threshold = 0.001f;
    const QuoteTheme theme = CurrentQuoteTheme();
    if (single > threshold)
        return theme.rise;
    if (single < -threshold)
        return theme.fall;
    return theme.flat;
}

COLORREF GetDirectionColor(int direction)
{
    if (direction != static_cast<int>(PriceDirection::Rise) && direction != static_cast<int>(PriceDirection::Fall))
        return 0;
    const QuoteTheme theme = CurrentQuoteTheme();
    return direction == static_cast<int>(PriceDirection::Rise) ? theme.rise : theme.fall;
}

} // namespace pxr9::quotes
