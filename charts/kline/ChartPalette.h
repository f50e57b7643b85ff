#pragma once
// The colours, fonts and switches the K-line painters read, gathered in one place from the theme
// table (CColorManager), the chart colour table, fonts and chart switches of the configuration
// (CConfig) and the user's habits (rise/fall colour mode, grid lines). Painters take a palette and
// never look these up themselves, so a test can paint with a palette of its own.

#include "foundation/ReadableColour.h"
#include "platform/core/WinTypes.h"

#include <array>

namespace pxr9::kline {

inline constexpr int kChartColorCount = 60;

struct ChartPalette
{
    COLORREF background = 0; // theme slot 52
    COLORREF axisText = 0;   // slot 55: axis labels, title text, high/low marks
    COLORREF tagText = 0;    // slot 56
    COLORREF priceLine = 0;  // slot 71: last, ask and bid lines
    COLORREF tagFrame = 0;   // slot 73
    COLORREF linePen = 0;    // slot 74: the line bar styles
    COLORREF riseLine = 0;   // slot 176 or 177 by the rise/fall colour mode
    COLORREF fallLine = 0;
    COLORREF riseFill = 0;
    COLORREF fallFill = 0;
    COLORREF flat = 0;            // theme slot 178
    COLORREF crossLine = 0;       // the cross-hair lines
    COLORREF crossLabelFrame = 0; // frame of the cross-hair's value and time labels
    COLORREF crossLabelText = 0;
    COLORREF infoFrame = 0; // the cross-hair information window
    COLORREF infoFill = 0;
    COLORREF infoText = 0;                          // theme slot 56 of the program's table: the bar time
    COLORREF infoLabel = 0;                         // slot 57: the labels
    COLORREF overlayMarker = 0;                     // the squares on the selected overlay's closes
    COLORREF indicatorMarker = 0;                   // the squares on the selected indicator's lines
    std::array<COLORREF, kChartColorCount> chart{}; // the configuration's chart colour table
    LOGFONTW titleFont{};                           // chart font 0
    LOGFONTW axisFont{};                            // chart font 1
    bool riseFilled = true;                         // rising candles filled, else outlined
    bool fallHollow = false;                        // falling candles outlined, else filled
    bool smoothLines = false;                       // one-pixel indicator lines drawn anti-aliased
    bool axisOnRight = true;
    bool rightEdgeLabel = true;
    bool gridLines = true;
    bool whiteStyle = false; // the light theme's images

    [[nodiscard]] COLORREF GridColour() const { return chart[2]; }
    [[nodiscard]] COLORREF AxisLineColour() const { return chart[4]; }
    // The pen of bars that close where they open and the fill of falling "volstick" columns. The
    // configuration's built-in table has black at both places, which vanishes on the dark theme's
    // background: like the overlays, they are made to stand apart from it (3:1).
    [[nodiscard]] COLORREF FlatPen() const { return pxr9::foundation::ReadableOn(chart[36], background, 3.0); }
    [[nodiscard]] COLORREF TagFill() const { return chart[20]; }
    [[nodiscard]] COLORREF VolumeFallFill() const { return pxr9::foundation::ReadableOn(chart[37], background, 3.0); }
    // An overlay's bars: the theme's colour, made to stand apart from the background (3:1).
    [[nodiscard]] COLORREF OverlayColour(int overlay) const
    {
        return pxr9::foundation::ReadableOn(chart[static_cast<std::size_t>(12 + overlay)], background, 3.0);
    }
    // The price on a reference line's tag, readable on the tag's fill.
    [[nodiscard]] COLORREF ReferenceTagText() const { return pxr9::foundation::ReadableOn(chart[3], TagFill()); }
};

// The palette of the current theme and settings.
[[nodiscard]] ChartPalette LoadChartPalette();

} // namespace pxr9::kline
