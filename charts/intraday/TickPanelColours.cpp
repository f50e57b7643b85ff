#include "charts/intraday/TickPanelColours.h"

#include "charts/intraday/PanelColours.h"
#include "foundation/ColorManager.h"
#include "foundation/UserUsageHabit.h"

namespace pxr9::intraday {

TickPanelColours TickPanelColours::Current()
{
    const CColorManager* manager = CColorManager::GetInstance();
    const bool light = manager->IsLightTheme();
    const bool redRises = CUserUsageHabit::GetInstance()->IsRedRising();
    // The background, header band and unchanged price are the quote panels' own colours; the rows
    // and the grid are the lists' alone.
    return {PanelColour(kPanelBackground),
            PanelColour(kOrderBand),
            light ? RGB(235, 239, 241) : RGB(30, 30, 30),
            light ? RGB(255, 255, 255) : RGB(26, 26, 26),
            PanelColour(kFlatColour),
            RGB(71, 71, 71),
            manager->GetUpColor(redRises),
            manager->GetDownColor(redRises)};
}

} // namespace pxr9::intraday
