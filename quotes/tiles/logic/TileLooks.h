#pragma once
// The colours, skins and button states of a quick-trade tile: price and label colours by the
// direction of the last change and the rise/fall convention, the skin of each trade button, the
// row of a four-state button skin, and the tile's own colour table in the dark and light themes.

#include "quotes/tiles/logic/TileLayout.h"

#include "platform/core/WinTypes.h"

namespace pxr9::tradetiles {

// Colours of a price by the sign of its last change (risesGreen: the convention that rises are
// green, the default).
[[nodiscard]] COLORREF PriceColour(int direction, bool risesGreen);
[[nodiscard]] COLORREF LabelColour(int direction, bool risesGreen);
// The last price's colour by the last direction (+1 after a fall, -1 after a rise), whatever the
// convention.
[[nodiscard]] COLORREF LastPriceColour(int lastDirection);

inline constexpr COLORREF kMutedText = RGB(119, 119, 119);

// The skin of a trade button: in the light style an entry of the eight light trade-button faces,
// else a drawing code of the shared drawing resources.
struct ButtonSkin
{
    bool lightFace = false;
    int index = 0;
};
[[nodiscard]] ButtonSkin ChooseButtonSkin(TileSide side, int direction, bool risesGreen, bool lightStyle);

// The row of a four-state skin: 3 disabled, 2 hovered and pressed, 1 either, 0 neither.
[[nodiscard]] int SkinStateRow(bool enabled, bool hover, bool pressed);
// The fill of a button without a skin, by state row, and its outline.
[[nodiscard]] COLORREF PlainButtonFill(int row);
[[nodiscard]] COLORREF PlainButtonOutline(bool enabled);

// The tile's own colours per theme.
struct TileColours
{
    COLORREF hostBackground;
    COLORREF tileBackground;
    COLORREF titleBackground;
    COLORREF name;
    COLORREF frame;
    COLORREF selectedFrame;
    COLORREF time;
    COLORREF tipBackground;
    COLORREF flatValue; // an unchanged low, high or last price
};
[[nodiscard]] const TileColours& TileColoursOf(bool lightTheme);

} // namespace pxr9::tradetiles
