#pragma once
// The colours of the tick lists and the quote panels, of the current theme. The shared colour
// table's slots keep the shell's colours; these panels keep their own pairs (dark / light) and take
// the rise and fall colours of the user's convention from the colour table.

#include "platform/core/WinTypes.h"

namespace pxr9::intraday {

struct TickPanelColours
{
    COLORREF background; // the whole panel
    COLORREF header;     // a list's header band
    COLORREF row;        // odd rows
    COLORREF alternate;  // even rows
    COLORREF unchanged;  // a price equal to the one before it
    COLORREF grid;       // the full-page list's grid lines
    COLORREF rise;
    COLORREF fall;

    bool operator==(const TickPanelColours&) const = default;

    // The colours of the current theme and rise/fall convention.
    [[nodiscard]] static TickPanelColours Current();
};

} // namespace pxr9::intraday
