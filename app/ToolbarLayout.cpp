/*
 * Works in two passes over one hidden flag per button, first by position and then by command id,
 * and reports whether a flag is left.
 */
#include "app/ToolbarLayout.h"

#include <algorithm>
#include <numeric>

namespace pxr9::app {

ToolbarOverflow LayOutToolbar(const std::vector<ToolbarItem>& buttons, int clientWidth)
{
    ToolbarOverflow result;
    result.hidden.assign(buttons.size(), false);
    const int available = clientWidth - kToolbarReservedWidth;
    // A client width of 225 or less hides nothing and leaves the overflow button off.
    if (clientWidth <= 0 || available <= 0)
        return result;
    // Hide from the first button whose right edge and the overflow button pass the available width.
    int right = 0;
    bool overflowing = false;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        right += buttons[i].width;
        // Once set, the flag stays set. With 200 available and three buttons of 80, the second
        // ends at 190 with the overflow button, the third at 270 and is hidden.
        overflowing = overflowing || right + kOverflowButtonWidth > available;
        result.hidden[i] = overflowing;
    }
    // Fit back in ascending command-id order while each caption still fits.
    int shownWidth = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        shownWidth += result.hidden[i] ? 0 : buttons[i].width;
    std::vector<std::size_t> byId(buttons.size());
    std::iota(byId.begin(), byId.end(), std::size_t{0});
    std::stable_sort(byId.begin(), byId.end(),
                     [&buttons](std::size_t a, std::size_t b) { return buttons[a].commandId < buttons[b].commandId; });
    for (const std::size_t i : byId) {
        if (!result.hidden[i])
            continue;
        const int caption = buttons[i].captionWidth + kCaptionPadding;
        // An exact fit counts as too wide, and the first misfit ends the pass even if a later
        // caption is narrower.
        if (caption + kOverflowButtonWidth >= available - shownWidth)
            break;
        result.hidden[i] = false;
        shownWidth += caption + kOverflowButtonWidth;
    }
    result.active = std::find(result.hidden.begin(), result.hidden.end(), true) != result.hidden.end();
    return result;
}

} // namespace pxr9::app
