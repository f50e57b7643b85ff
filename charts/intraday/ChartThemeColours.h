#pragma once
// The charts' colours of the theme slots they read, dark and light, shared by the K-line, intraday
// and tick charts. The program-wide theme table keeps other colours in some of these slots for
// other windows, so the charts keep their own.

#include "platform/core/WinTypes.h"

namespace pxr9::intraday {

struct ThemePair
{
    COLORREF dark;
    COLORREF light;

    [[nodiscard]] constexpr COLORREF Of(bool lightTheme) const { return lightTheme ? light : dark; }
};

inline constexpr ThemePair kChartBackgroundColours{RGB(26, 26, 26), RGB(251, 251, 251)};   // slot 52
inline constexpr ThemePair kChartTextColours{RGB(255, 255, 255), RGB(0, 0, 0)};            // slot 55
inline constexpr ThemePair kTagTextColours{RGB(255, 255, 255), RGB(255, 255, 255)};        // slot 56
inline constexpr ThemePair kDataBoxFrameColours{RGB(47, 47, 47), RGB(187, 198, 204)};      // slot 58
inline constexpr ThemePair kDataBoxFillColours{RGB(20, 20, 20), RGB(251, 252, 253)};       // slot 59
inline constexpr ThemePair kDataBoxCaptionColours{RGB(204, 204, 204), RGB(102, 102, 102)}; // slot 60
inline constexpr ThemePair kDataBoxTextColours{RGB(255, 255, 255), RGB(51, 51, 51)};       // slot 61
inline constexpr ThemePair kCrossHairColours{RGB(255, 255, 255), RGB(128, 128, 128)};      // slot 62
inline constexpr ThemePair kLastPriceColours{RGB(65, 133, 236), RGB(65, 133, 238)};        // slot 71
inline constexpr ThemePair kTagFrameColours{RGB(123, 203, 71), RGB(67, 157, 36)};          // slot 73
inline constexpr ThemePair kMarkColours{RGB(255, 255, 255), RGB(26, 26, 26)};              // slot 74
inline constexpr ThemePair kAverageLineColours{RGB(205, 133, 63), RGB(205, 133, 63)};      // slot 80
inline constexpr ThemePair kPriceCurveColours{RGB(255, 255, 255), RGB(0, 0, 0)};           // slot 85
inline constexpr COLORREF kChartGreen = RGB(67, 180, 49);                                  // slot 176
inline constexpr COLORREF kChartRed = RGB(215, 50, 50);                                    // slot 177
inline constexpr ThemePair kFlatColours{RGB(199, 209, 215), RGB(51, 51, 51)};              // slot 178

} // namespace pxr9::intraday
