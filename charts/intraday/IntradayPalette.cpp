#include "charts/intraday/IntradayPalette.h"

#include "foundation/ColorManager.h"
#include "foundation/ConfigLook.h"
#include "foundation/UserUsageHabit.h"

namespace pxr9::intraday {

namespace {

// The charts' colours of the theme slots they read, dark and light. The program-wide theme table
// keeps other colours in some of these slots for other windows, so the charts keep their own, as
// the K-line chart does.
struct ThemePair
{
    COLORREF dark;
    COLORREF light;
};

constexpr ThemePair kLegendTitle{RGB(255, 255, 255), RGB(0, 0, 0)};          // slot 55
constexpr ThemePair kPriceLine{RGB(255, 255, 255), RGB(0, 0, 0)};            // slot 85
constexpr ThemePair kAverageLine{RGB(205, 133, 63), RGB(205, 133, 63)};      // slot 80
constexpr ThemePair kDataBoxCaption{RGB(204, 204, 204), RGB(102, 102, 102)}; // slot 60
constexpr ThemePair kDataBoxText{RGB(255, 255, 255), RGB(51, 51, 51)};       // slot 61
constexpr ThemePair kPreviousClose{RGB(199, 209, 215), RGB(51, 51, 51)};     // slot 178
constexpr ThemePair kLastPriceLine{RGB(65, 133, 236), RGB(65, 133, 238)};    // slot 71
constexpr ThemePair kPriceBoxFrame{RGB(123, 203, 71), RGB(67, 157, 36)};     // slot 73
constexpr ThemePair kPriceBoxText{RGB(255, 255, 255), RGB(255, 255, 255)};   // slot 56
constexpr ThemePair kCrossHair{RGB(255, 255, 255), RGB(128, 128, 128)};      // slot 62
constexpr ThemePair kDataBoxFrame{RGB(47, 47, 47), RGB(187, 198, 204)};      // slot 58
constexpr ThemePair kDataBoxFill{RGB(20, 20, 20), RGB(251, 252, 253)};       // slot 59
constexpr ThemePair kSelectionMark{RGB(255, 255, 255), RGB(26, 26, 26)};     // slot 74
constexpr COLORREF kGreen = RGB(67, 180, 49);                                // slot 176
constexpr COLORREF kRed = RGB(215, 50, 50);                                  // slot 177

// Positions of the configuration's chart colours.
constexpr std::size_t kChartBackground = 0;
constexpr std::size_t kChartGrid = 2;
constexpr std::size_t kChartAxisText = 3;
constexpr std::size_t kChartTickVolume = 12;
constexpr std::size_t kChartPriceBoxFill = 20;

} // namespace

IntradayPalette LoadIntradayPalette()
{
    const pxr9::foundation::ConfigLook& config = pxr9::foundation::CurrentLook();
    const CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    const auto pick = [light](const ThemePair& pair) { return light ? pair.light : pair.dark; };
    const bool redRises = habits.IsRedRising();

    IntradayPalette palette;
    palette.background = config.m_clrScheme[kChartBackground];
    palette.gridLine = config.m_clrScheme[kChartGrid];
    palette.valueLabel = config.m_clrScheme[kChartAxisText];
    palette.axisText = config.m_clrScheme[kChartAxisText];
    palette.neutral = config.m_clrScheme[kChartAxisText];
    palette.tickVolumeText = config.m_clrScheme[kChartTickVolume];
    palette.priceBoxFill = config.m_clrScheme[kChartPriceBoxFill];
    palette.legendTitle = pick(kLegendTitle);
    palette.priceLine = pick(kPriceLine);
    palette.averageLine = pick(kAverageLine);
    palette.dataBoxCaption = pick(kDataBoxCaption);
    palette.dataBoxText = pick(kDataBoxText);
    palette.previousClose = pick(kPreviousClose);
    palette.lastPriceLine = pick(kLastPriceLine);
    palette.priceBoxFrame = pick(kPriceBoxFrame);
    palette.priceBoxText = pick(kPriceBoxText);
    palette.crossHair = pick(kCrossHair);
    palette.dataBoxFrame = pick(kDataBoxFrame);
    palette.dataBoxFill = pick(kDataBoxFill);
    palette.selectionMark = pick(kSelectionMark);
    palette.rise = redRises ? kRed : kGreen;
    palette.fall = redRises ? kGreen : kRed;
    palette.smallFont = config.m_fonts[0];
    palette.valueFont = config.m_fonts[1];
    palette.gridLines = habits.GetGridLine() != 0;
    palette.whiteStyle = light;
    return palette;
}

} // namespace pxr9::intraday
