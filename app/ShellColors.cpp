/*
 * Looks colours up in the colour manager on each call, so a value fetched before a theme switch
 * must be fetched again.
 */
#include "app/ShellColors.h"

#include "foundation/ColorManager.h"

namespace pxr9::app {

COLORREF GetShellColor(ShellColor color)
{
    return foundation::ShellColorOf(color, CColorManager::GetInstance()->IsLightTheme());
}

COLORREF GetSlotColor(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

} // namespace pxr9::app
