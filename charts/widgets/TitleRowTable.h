#pragma once
// The rows of small title-bar buttons, one per chart, in row order. The K-line chart's: cross-hair,
// scrolling, zoom, right blank space, drawing tools and the periods M1 .. MO1; the intraday
// chart's: cross-hair, drawing tools and the periods; the tick chart's: cross-hair, scrolling, zoom,
// drawing tools, right blank space and the periods. The scrolling, zoom and cross-hair buttons of
// each row act on that row's chart (ids 27 .. 34 are the intraday and tick charts').

#include "platform/core/WinTypes.h"

#include <array>
#include <cstddef>

namespace pxr9::widgets {

// One button of the row: its id, the overflow menu's text for ids without a text of their own,
// and the caption with its font and colour of the configuration's tables (-1 and empty: none).
struct TitleButtonDef
{
    int id;
    UINT menuText;
    int font;
    int colour;
    const wchar_t* caption;
};

inline constexpr int kPeriodFontIndex = 3;
inline constexpr int kPeriodColourIndex = 5;

// The nine period buttons that end every row.
inline constexpr std::array<TitleButtonDef, 9> kPeriodRowButtons{{
    {1, 4158, kPeriodFontIndex, kPeriodColourIndex, L"M1"},
    {3, 4158, kPeriodFontIndex, kPeriodColourIndex, L"M5"},
    {4, 4158, kPeriodFontIndex, kPeriodColourIndex, L"M15"},
    {5, 4158, kPeriodFontIndex, kPeriodColourIndex, L"M30"},
    {7, 4158, kPeriodFontIndex, kPeriodColourIndex, L"H2"},
    {8, 4158, kPeriodFontIndex, kPeriodColourIndex, L"H4"},
    {9, 4158, kPeriodFontIndex, kPeriodColourIndex, L"D1"},
    {10, 4158, kPeriodFontIndex, kPeriodColourIndex, L"W1"},
    {11, 4158, kPeriodFontIndex, kPeriodColourIndex, L"MO1"},
}};

// A row: its own buttons followed by the period buttons.
template <std::size_t N>
constexpr std::array<TitleButtonDef, N + kPeriodRowButtons.size()>
WithPeriodButtons(const std::array<TitleButtonDef, N>& own)
{
    std::array<TitleButtonDef, N + kPeriodRowButtons.size()> row{};
    for (std::size_t i = 0; i < N; ++i) {
        row[i] = own[i];
    }
    for (std::size_t i = 0; i < kPeriodRowButtons.size(); ++i) {
        row[N + i] = kPeriodRowButtons[i];
    }
    return row;
}

inline constexpr auto kKLineRowButtons = WithPeriodButtons(std::array<TitleButtonDef, 7>{{
    {21, 6140, -1, -1, L""},
    {16, 6125, -1, -1, L""},
    {15, 6124, -1, -1, L""},
    {18, 6126, -1, -1, L""},
    {17, 6127, -1, -1, L""},
    {36, 6128, -1, -1, L""},
    {26, 4158, -1, -1, L""},
}});

inline constexpr auto kFenShiRowButtons = WithPeriodButtons(std::array<TitleButtonDef, 2>{{
    {27, 6140, -1, -1, L""},
    {26, 4158, -1, -1, L""},
}});

inline constexpr auto kTickRowButtons = WithPeriodButtons(std::array<TitleButtonDef, 7>{{
    {34, 6140, -1, -1, L""},
    {29, 6125, -1, -1, L""},
    {28, 6124, -1, -1, L""},
    {31, 6126, -1, -1, L""},
    {30, 6127, -1, -1, L""},
    {26, 4158, -1, -1, L""},
    {36, 4158, -1, -1, L""},
}});

// The tool tip of a row button at creation.
inline UINT TitleButtonTip(int id)
{
    switch (id) {
    case 1:
        return 15588;
    case 3:
        return 15596;
    case 4:
        return 15604;
    case 5:
        return 15612;
    case 7:
        return 15628;
    case 8:
        return 15632;
    case 9:
        return 15636;
    case 10:
        return 15640;
    case 11:
        return 15648;
    case 15:
    case 28:
        return 10840;
    case 16:
    case 29:
        return 10836;
    case 17:
    case 30:
        return 10920;
    case 18:
    case 31:
        return 10844;
    case 21:
    case 27:
    case 34:
        return 10832;
    case 26:
        return 10916;
    case 36:
        return 10888;
    default:
        return 0;
    }
}

} // namespace pxr9::widgets
