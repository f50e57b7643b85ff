#include "charts/kline/ChartPalette.h"

#include "foundation/ColorManager.h"
#include "foundation/ConfigLook.h"
#include "foundation/UserUsageHabit.h"

#include <algorithm>

namespace pxr9::kline {

namespace {

// The chart's colours of the theme slots it reads, dark and light, as the chart's settings give
// them. The program-wide theme table keeps other colours in these slots for other windows, so
// the chart keeps its own until the two tables are one.
struct ThemePair
{
    COLORREF dark;
    COLORREF light;
};

constexpr ThemePair kBackground{RGB(26, 26, 26), RGB(251, 251, 251)}; // slot 52
constexpr ThemePair kAxisText{RGB(255, 255, 255), RGB(0, 0, 0)};      // slot 55
constexpr ThemePair kTagText{RGB(255, 255, 255), RGB(255, 255, 255)}; // slot 56
constexpr ThemePair kPriceLine{RGB(65, 133, 236), RGB(65, 133, 238)}; // slot 71
constexpr ThemePair kTagFrame{RGB(123, 203, 71), RGB(67, 157, 36)};   // slot 73
constexpr ThemePair kLinePen{RGB(255, 255, 255), RGB(26, 26, 26)};    // slot 74
constexpr ThemePair kGreen{RGB(67, 180, 49), RGB(67, 180, 49)};       // slot 176
constexpr ThemePair kRed{RGB(215, 50, 50), RGB(215, 50, 50)};         // slot 177
constexpr ThemePair kFlat{RGB(199, 209, 215), RGB(51, 51, 51)};       // slot 178
constexpr ThemePair kCrossLine{RGB(255, 255, 255), RGB(128, 128, 128)};
constexpr ThemePair kCrossLabelFrame{RGB(123, 203, 71), RGB(67, 157, 36)};
constexpr ThemePair kCrossLabelText{RGB(255, 255, 255), RGB(255, 255, 255)};
constexpr ThemePair kInfoFrame{RGB(47, 47, 47), RGB(187, 198, 204)};
constexpr ThemePair kInfoFill{RGB(20, 20, 20), RGB(251, 252, 253)};
constexpr ThemePair kOverlayMarker{RGB(255, 255, 255), RGB(0, 0, 0)};
constexpr ThemePair kIndicatorMarker{RGB(255, 255, 255), RGB(26, 26, 26)};
constexpr int kInfoTextSlot = 56;
constexpr int kInfoLabelSlot = 57;

} // namespace

ChartPalette LoadChartPalette()
{
    const CColorManager& colours = *CColorManager::GetInstance();
    const pxr9::foundation::ConfigLook& config = pxr9::foundation::CurrentLook();
    const CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    const bool redRises = habits.IsRedRising();
    const bool light = colours.IsLightTheme();
    const auto pick = [light](const ThemePair& pair) { return light ? pair.light : pair.dark; };

    ChartPalette palette;
    palette.background = pick(kBackground);
    palette.axisText = pick(kAxisText);
    palette.tagText = pick(kTagText);
    palette.priceLine = pick(kPriceLine);
    palette.tagFrame = pick(kTagFrame);
    palette.linePen = pick(kLinePen);
    palette.riseLine = pick(redRises ? kRed : kGreen);
    palette.fallLine = pick(redRises ? kGreen : kRed);
    palette.riseFill = colours.GetUpColor(redRises);
    palette.fallFill = colours.GetDownColor(redRises);
    palette.flat = pick(kFlat);
    palette.crossLine = pick(kCrossLine);
    palette.crossLabelFrame = pick(kCrossLabelFrame);
    palette.crossLabelText = pick(kCrossLabelText);
    palette.infoFrame = pick(kInfoFrame);
    palette.infoFill = pick(kInfoFill);
    palette.overlayMarker = pick(kOverlayMarker);
    palette.indicatorMarker = pick(kIndicatorMarker);
    palette.infoText = colours.GetColor(kInfoTextSlot);
    palette.infoLabel = colours.GetColor(kInfoLabelSlot);
    std::copy_n(config.m_clrScheme.begin(), std::min<std::size_t>(config.m_clrScheme.size(), kChartColorCount),
                palette.chart.begin());
    palette.titleFont = config.m_fonts[0];
    palette.axisFont = config.m_fonts[1];
    palette.gridLines = habits.GetGridLine() != 0;
    palette.whiteStyle = light;
    return palette;
}

} // namespace pxr9::kline
