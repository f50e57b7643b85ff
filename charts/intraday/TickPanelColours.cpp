#include "charts/intraday/TickPanelColours.h"

#include "foundation/ColorManager.h"
#include "foundation/UserUsageHabit.h"

namespace pxr9::intraday {

TickPanelColours TickPanelColours::Current()
{
    const CColorManager* manager = CColorManager::GetInstance();
    const bool redRises = CUserUsageHabit::GetInstance()->IsRedRising();
    TickPanelColours colours{};
    if (manager->IsLightTheme()) {
        colours = {RGB(247, 247, 247),
                   RGB(226, 232, 236),
                   RGB(235, 239, 241),
                   RGB(255, 255, 255),
                   RGB(51, 51, 51),
                   RGB(71, 71, 71),
                   0,
                   0};
    } else {
        colours = {RGB(26, 26, 26),
                   RGB(40, 40, 40),
                   RGB(30, 30, 30),
                   RGB(26, 26, 26),
                   RGB(199, 209, 215),
                   RGB(71, 71, 71),
                   0,
                   0};
    }
    colours.rise = manager->GetUpColor(redRises);
    colours.fall = manager->GetDownColor(redRises);
    return colours;
}

} // namespace pxr9::intraday
