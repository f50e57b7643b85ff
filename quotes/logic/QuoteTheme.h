#pragma once
// The colours the quote board paints with, for the current theme (dark or light) and the user's
// rise/fall convention: one value object, read once per update so the formatters take no
// singletons.

#include "platform/core/WinTypes.h"

namespace pxr9::quotes {

struct QuoteTheme
{
    COLORREF background = 0;
    COLORREF alternateBackground = 0;
    COLORREF text = 0;
    COLORREF headerText = 0;
    COLORREF selectedBackground = 0;
    COLORREF secondLine = 0;
    COLORREF flat = 0;
    COLORREF rise = 0;
    COLORREF fall = 0;
    COLORREF tileText = 0; // buy and sell tiles, both themes
    // Report colours of the configuration.
    COLORREF name = 0;
    COLORREF sideVolume = 0;
    COLORREF time = 0;
    COLORREF volume = 0;
    COLORREF other = 0;
    COLORREF volumeChanged = 0;
    COLORREF changeHighlight = 0;
    COLORREF changeRise = 0;
    COLORREF changeFlat = 0;
    COLORREF changeFall = 0;

    bool operator==(const QuoteTheme&) const = default;
};

// Grey of a row without live quotes and of an unusable reference.
inline constexpr COLORREF kNoDataGrey = RGB(127, 127, 127);

// The theme of the colour manager's current theme, the user's rise/fall mode and the
// configuration's report colours.
[[nodiscard]] QuoteTheme CurrentQuoteTheme();
// The same for an explicit theme (0 dark, 1 light) and colour convention.
[[nodiscard]] QuoteTheme MakeQuoteTheme(int theme, bool redRises);

} // namespace pxr9::quotes
