/*
 * Resolves colours in two ways: PanelColour looks a panel number up in a fixed table of dark and
 * light values, and ConfigColour reads the user's slot and falls back when that holds no usable
 * colour. Rise and fall colours bypass the table and come from the colour manager. PanelColour
 * asks for them with a fixed false, while ConfigColour passes the user's own habit, so the two can
 * differ.
 */
#include "charts/intraday/PanelColours.h"

#include "foundation/ColorManager.h"
#include "foundation/UserUsageHabit.h"
#include "ui/ConfigTables.h"

#include <array>

namespace pxr9::intraday {

namespace {

struct PanelColourEntry
{
    int number;
    COLORREF dark;
    COLORREF light;
};

constexpr std::array kPanelColours{
    PanelColourEntry{kPanelBackground, RGB(26, 26, 26), RGB(247, 247, 247)},
    PanelColourEntry{kPanelTitle, RGB(255, 254, 81), RGB(51, 51, 51)},
    PanelColourEntry{kPanelCaption, RGB(204, 204, 204), RGB(51, 51, 51)},
    PanelColourEntry{kOrderBand, RGB(40, 40, 40), RGB(226, 232, 236)},
    PanelColourEntry{kNeutralValue, RGB(204, 204, 204), RGB(51, 51, 51)},
    PanelColourEntry{kTradeTitle, RGB(255, 254, 81), RGB(51, 51, 51)},
    PanelColourEntry{kTradeLabel, RGB(153, 153, 153), RGB(102, 102, 102)},
    PanelColourEntry{kTradeNeutral, RGB(204, 204, 204), RGB(51, 51, 51)},
    PanelColourEntry{kTradeLine, RGB(80, 80, 80), RGB(185, 196, 203)},
    PanelColourEntry{kFlatColour, RGB(199, 209, 215), RGB(51, 51, 51)},
};

constexpr int kRisingSlot = 35;
constexpr int kFallingSlot = 37;
constexpr COLORREF kUnsetMarker = 0xCDCDCDCDu;

bool IsUnset(COLORREF value)
{
    // A plain RGB COLORREF fills only the low 24 bits, so a larger value is no such colour. Zero
    // is also black, which means that a slot holding black takes the fallback.
    return value == 0 || value == kUnsetMarker || value > 0xFFFFFFu;
}

} // namespace

COLORREF PanelColour(int number)
{
    const CColorManager& colours = *CColorManager::GetInstance();
    // The rise and fall colours in the order of colour mode 0 (green rises).
    if (number == kRiseColour) {
        return colours.GetUpColor(false);
    }
    if (number == kFallColour) {
        return colours.GetDownColor(false);
    }
    const bool light = colours.IsLightTheme();
    for (const PanelColourEntry& entry : kPanelColours) {
        if (entry.number == number) {
            return light ? entry.light : entry.dark;
        }
    }
    return 0;
}

} // namespace pxr9::intraday

namespace pxr9::intraday {

COLORREF ConfigColour(int slot)
{
    const COLORREF value = ui::GetConfigColour(slot);
    if (!IsUnset(value)) {
        return value;
    }
    const bool redRises = CUserUsageHabit::GetInstance()->IsRedRising();
    const CColorManager& colours = *CColorManager::GetInstance();
    if (slot == kRisingSlot) {
        return colours.GetUpColor(redRises);
    }
    if (slot == kFallingSlot) {
        return colours.GetDownColor(redRises);
    }
    // Slots other than 35 and 37 end here, among them 36 and 6. The flat colour is in the table,
    // so the result follows the theme: RGB(199, 209, 215) on dark, RGB(51, 51, 51) on light.
    return PanelColour(kFlatColour);
}

} // namespace pxr9::intraday
