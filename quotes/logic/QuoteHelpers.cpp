#include "quotes/logic/QuoteHelpers.h"

#include "quotes/logic/QuoteTheme.h"

#include "foundation/ColorManager.h"
#include "foundation/UserUsageHabit.h"

namespace pxr9::quotes {
namespace {

// The rise or fall colour of the colour manager's current theme (the pair the charts paint with,
// readable shades on the light theme) for the user's convention.
COLORREF ThemeRiseColor()
{
    return CColorManager::GetInstance()->GetUpColor(CUserUsageHabit::GetInstance()->IsRedRising());
}

COLORREF ThemeFallColor()
{
    return CColorManager::GetInstance()->GetDownColor(CUserUsageHabit::GetInstance()->IsRedRising());
}

} // namespace

COLORREF GetRiseFallColor(double value)
{
    const float single = static_cast<float>(value);
    const float threshold = 0.001f;
    if (single > threshold)
        return ThemeRiseColor();
    if (single < -threshold)
        return ThemeFallColor();
    return CurrentQuoteTheme().flat;
}

COLORREF GetDirectionColor(int direction)
{
    if (direction == static_cast<int>(PriceDirection::Rise))
        return ThemeRiseColor();
    if (direction == static_cast<int>(PriceDirection::Fall))
        return ThemeFallColor();
    return 0;
}

} // namespace pxr9::quotes
