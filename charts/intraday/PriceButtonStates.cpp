/*
 * Maps a button's flags to a row number; hover decides first for the bitmap, the disabled flag for
 * the image.
 */
#include "charts/intraday/PriceButtonStates.h"

namespace pxr9::intraday {

int StateBitmapRow(bool pressed, bool hover)
{
    if (!hover) {
        return 0;
    }
    return pressed ? 2 : 1;
}

int StateImageRow(int stateCount, bool enabled, bool pressed, bool hover)
{
    if (!enabled) {
        return stateCount - 1;
    }
    if (pressed || hover) {
        // With two rows this is row 0, the same as normal; with four it is row 2.
        return stateCount - 2;
    }
    return 0;
}

} // namespace pxr9::intraday
