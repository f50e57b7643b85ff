/*
 * Chooses the dialogs' colours at the moment of each call: the fixed palettes follow the theme,
 * while rise and fall colours come from the colour manager, given the user's red-rises setting.
 */
#include "orders/TradeDialogColours.h"

#include "foundation/ColorManager.h"
#include "foundation/DecimalCompare.h"
#include "foundation/UserUsageHabit.h"

namespace pxr9::orders {

namespace {

constexpr TradeDialogColours kDark{RGB(36, 38, 43),  RGB(228, 230, 234), RGB(150, 158, 170), RGB(199, 209, 215),
                                   RGB(240, 96, 96), RGB(255, 214, 90),  RGB(250, 70, 70)};
constexpr TradeDialogColours kLight{RGB(236, 239, 243), RGB(51, 51, 51), RGB(96, 104, 116), RGB(51, 51, 51),
                                    RGB(200, 40, 40),   RGB(150, 96, 0), RGB(210, 30, 30)};

bool RedRises()
{
    return CUserUsageHabit::GetInstance()->IsRedRising();
}

} // namespace

const TradeDialogColours& CurrentTradeDialogColours()
{
    // Refers to a constant palette, so a kept reference stays valid but does not follow a later
    // theme switch.
    return CColorManager::GetInstance()->IsLightTheme() ? kLight : kDark;
}

COLORREF RiseColour()
{
    return CColorManager::GetInstance()->GetUpColor(RedRises());
}

COLORREF FallColour()
{
    return CColorManager::GetInstance()->GetDownColor(RedRises());
}

COLORREF SignedAmountColour(double amount)
{
    // Comparing at two decimals keeps a tiny remainder such as 0.001 flat.
    const int sign = CompareDecimal(2, amount, 0);
    if (sign > 0)
        return RiseColour();
    if (sign < 0)
        return FallColour();
    return CurrentTradeDialogColours().flat;
}

} // namespace pxr9::orders
