#pragma once
// The colours, fonts and switches the intraday and tick charts paint with, gathered once per
// paint from the theme (CColorManager), the configuration's chart colours and fonts and the
// user's habits. Painters take a palette and never look these up themselves, so a test can paint
// with a palette of its own.

#include "foundation/ColorScheme.h"
#include "platform/core/WinTypes.h"

#include <array>

namespace pxr9::intraday {

// Where the intraday chart puts its ask and bid price boxes: nowhere, the ask price alone at the
// plot's left edge, or each price beside its line at the right of the plot.
enum class BidAskBoxes
{
    None,
    AskAtPlotLeft,
    BesideAxis,
};

struct IntradayPalette
{
    COLORREF background = 0;     // chart colour 0
    COLORREF gridLine = 0;       // chart colour 2
    COLORREF valueLabel = 0;     // chart colour 3: the value axis labels
    COLORREF tickVolumeText = 0; // chart colour 12
    COLORREF legendTitle = 0;    // theme slot 55: legend captions and indicator names
    COLORREF priceLine = 0;      // slot 85
    COLORREF averageLine = 0;    // slot 80
    COLORREF dataBoxCaption = 0; // slot 60
    COLORREF dataBoxText = 0;    // slot 61
    COLORREF previousClose = 0;  // slot 178: the previous close's price label
    COLORREF lastPriceLine = 0;  // slot 71: the dotted last, bid and ask lines
    COLORREF priceBoxFrame = 0;  // slot 73
    COLORREF priceBoxText = 0;   // slot 56
    COLORREF priceBoxFill = 0;   // the configuration's price-box fill
    COLORREF crossHair = 0;      // slot 62
    COLORREF dataBoxFrame = 0;   // slot 58
    COLORREF dataBoxFill = 0;    // slot 59
    COLORREF selectionMark = 0;  // slot 74
    COLORREF rise = 0;           // slots 176 / 177 by the rise/fall colour mode
    COLORREF fall = 0;
    COLORREF neutral = 0;    // the unchanged price
    COLORREF axisText = 0;   // time axis labels
    LOGFONTW smallFont{};    // chart font 0: axes, legends, price boxes
    LOGFONTW valueFont{};    // chart font 1: pane value labels, the data box
    bool gridLines = true;   // the user's grid-line switch
    bool axisOnRight = true; // the value axis of the indicator panes lies at the right
    bool whiteStyle = false; // the light theme's images and splitters
    // From the configuration's value axis side and price tag place (BidAskBoxesOf).
    BidAskBoxes bidAskBoxes = BidAskBoxes::BesideAxis;
};

// The intraday chart's ask and bid boxes for the configuration's two switches: beside the axis
// with both on, the ask alone at the plot's left with the tags inside the plot, none with the
// value axis on the left.
[[nodiscard]] BidAskBoxes BidAskBoxesOf(bool axisOnRight, bool outerTags);

// Colours every chart draws with whatever the theme.
inline constexpr COLORREF kPreviousCloseLine = RGB(71, 71, 71);
inline constexpr COLORREF kVolumeColumn = RGB(192, 192, 0);
inline constexpr COLORREF kChangePercentCaption = RGB(199, 142, 31);

// The palette of the current theme and settings.
[[nodiscard]] IntradayPalette LoadIntradayPalette();

// The colour a data box writes a price, its change or its percent in: `moved` is the rise or fall
// colour of the change, or 0 for an unchanged price, which takes the palette's neutral colour (black
// would vanish on the dark box); either keeps its hue and is made readable on the box's fill.
[[nodiscard]] COLORREF DataBoxPriceColour(const IntradayPalette& palette, COLORREF moved);

} // namespace pxr9::intraday
