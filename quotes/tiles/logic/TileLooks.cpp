/*
 * Maps price direction, colour convention, theme and button state to colours and skin numbers,
 * without state of its own. PriceColour and LabelColour share one rule in ByDirection and differ
 * in their palettes, while LastPriceColour keeps a fixed mapping. SkinStateRow's result is the row
 * that PlainButtonFill expects.
 */
#include "quotes/tiles/logic/TileLooks.h"

namespace pxr9::tradetiles {

namespace {

constexpr COLORREF kGreenPrice = RGB(106, 188, 56);
constexpr COLORREF kRedPrice = RGB(255, 67, 85);
constexpr COLORREF kFlatPrice = RGB(221, 221, 221);
constexpr COLORREF kGreenLabel = RGB(93, 159, 53);
constexpr COLORREF kRedLabel = RGB(213, 62, 77);
constexpr COLORREF kFlatLabel = RGB(170, 170, 170);

COLORREF ByDirection(int direction, bool risesGreen, COLORREF green, COLORREF red, COLORREF flat)
{
    if (direction == 0)
        return flat;
    const bool up = direction > 0;
    // Both a rise under the green-rise convention and a fall under the opposite one give green, as
    // up and risesGreen are then equal.
    return up == risesGreen ? green : red;
}

} // namespace

COLORREF PriceColour(int direction, bool risesGreen)
{
    return ByDirection(direction, risesGreen, kGreenPrice, kRedPrice, kFlatPrice);
}

COLORREF LabelColour(int direction, bool risesGreen)
{
    return ByDirection(direction, risesGreen, kGreenLabel, kRedLabel, kFlatLabel);
}

COLORREF LastPriceColour(int lastDirection)
{
    if (lastDirection > 0)
        return kRedPrice;
    if (lastDirection < 0)
        return kGreenPrice;
    return kFlatPrice;
}

// The two styles number their skins separately, so index has no meaning without lightFace: a rise
// with risesGreen gives 3 in both on the sell side, but 7 light and 5 dark on the buy side.
// Direction 0 counts as not up in greenSkin, which does no harm because each branch tests for 0
// first.
ButtonSkin ChooseButtonSkin(TileSide side, int direction, bool risesGreen, bool lightStyle)
{
    const bool up = direction > 0;
    // Which of the two coloured skins: the "green" one for a rise under the green-rise convention.
    const bool greenSkin = up == risesGreen;
    if (lightStyle) {
        if (side == TileSide::Sell)
            return {true, direction == 0 ? 2 : greenSkin ? 3 : 1};
        return {true, direction == 0 ? 0 : greenSkin ? 7 : 5};
    }
    if (side == TileSide::Sell)
        return {false, direction == 0 ? 11 : greenSkin ? 3 : 4};
    return {false, direction == 0 ? 12 : greenSkin ? 5 : 6};
}

int SkinStateRow(bool enabled, bool hover, bool pressed)
{
    if (!enabled)
        return 3;
    // Disabled has already won. A button still held after the pointer has left it falls through to
    // row 1.
    if (hover && pressed)
        return 2;
    return hover || pressed ? 1 : 0;
}

COLORREF PlainButtonFill(int row)
{
    switch (row) {
    case 1:
        return RGB(90, 90, 90);
    case 2:
        return RGB(40, 40, 40);
    case 3:
        return RGB(247, 243, 247);
    default:
        return RGB(60, 60, 60);
    }
}

COLORREF PlainButtonOutline(bool enabled)
{
    return enabled ? RGB(159, 159, 159) : RGB(206, 203, 206);
}

const TileColours& TileColoursOf(bool lightTheme)
{
    // The values are matched to TileColours by position, so the order here must follow its
    // members. Static storage keeps the returned reference valid.
    static constexpr TileColours kDark{RGB(26, 26, 26),    RGB(40, 40, 40),    RGB(52, 52, 52),
                                       RGB(230, 230, 230), RGB(66, 66, 66),    RGB(65, 133, 236),
                                       RGB(205, 205, 205), RGB(231, 216, 160), RGB(221, 221, 221)};
    static constexpr TileColours kLight{RGB(241, 246, 249), RGB(255, 255, 255), RGB(221, 227, 230),
                                        RGB(51, 51, 51),    RGB(185, 196, 203), RGB(65, 133, 238),
                                        RGB(51, 51, 51),    RGB(231, 216, 160), RGB(51, 51, 51)};
    return lightTheme ? kLight : kDark;
}

} // namespace pxr9::tradetiles
