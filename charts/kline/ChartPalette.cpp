/*
 * Gathers a palette by value from the theme colours, the configuration and the user's habits. The
 * light or dark choice and the red-rising choice are each read once and used throughout, so one
 * palette cannot mix two themes. Everything is copied, so a palette already handed out keeps its
 * old look until its holder loads a new one.
 */
#include "charts/kline/ChartPalette.h"

#include "charts/intraday/ChartThemeColours.h"
#include "foundation/ChartSwitches.h"
#include "foundation/ColorManager.h"
#include "foundation/ConfigLook.h"
#include "foundation/UserUsageHabit.h"

#include <algorithm>

namespace pxr9::kline {

namespace {

constexpr int kInfoTextSlot = 56;
constexpr int kInfoLabelSlot = 57;

} // namespace

ChartPalette LoadChartPalette()
{
    using namespace pxr9::intraday;
    const CColorManager& colours = *CColorManager::GetInstance();
    const pxr9::foundation::ConfigLook& config = pxr9::foundation::CurrentLook();
    const CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    const bool redRises = habits.IsRedRising();
    const bool light = colours.IsLightTheme();

    // Starts from the struct's defaults; axisOnRight and rightEdgeLabel are not set below and stay
    // true.
    ChartPalette palette;
    palette.background = kChartBackgroundColours.Of(light);
    palette.axisText = kChartTextColours.Of(light);
    palette.tagText = kTagTextColours.Of(light);
    palette.priceLine = kLastPriceColours.Of(light);
    palette.tagFrame = kTagFrameColours.Of(light);
    palette.linePen = kMarkColours.Of(light);
    palette.riseLine = redRises ? kChartRed : kChartGreen;
    palette.fallLine = redRises ? kChartGreen : kChartRed;
    // The fills take the same flag as the lines above, so a candle's body and outline follow one
    // rise/fall mode.
    palette.riseFill = colours.GetUpColor(redRises);
    palette.fallFill = colours.GetDownColor(redRises);
    palette.flat = kFlatColours.Of(light);
    palette.crossLine = kCrossHairColours.Of(light);
    palette.crossLabelFrame = kTagFrameColours.Of(light);
    palette.crossLabelText = kTagTextColours.Of(light);
    palette.infoFrame = kDataBoxFrameColours.Of(light);
    palette.infoFill = kDataBoxFillColours.Of(light);
    palette.overlayMarker = kChartTextColours.Of(light);
    palette.indicatorMarker = kMarkColours.Of(light);
    palette.infoText = colours.GetColor(kInfoTextSlot);
    palette.infoLabel = colours.GetColor(kInfoLabelSlot);
    // Bounded by the shorter table: with 40 configured colours, places 40 to 59 would stay 0, and
    // entries past 60 are dropped.
    std::copy_n(config.m_clrScheme.begin(), std::min<std::size_t>(config.m_clrScheme.size(), kChartColorCount),
                palette.chart.begin());
    palette.titleFont = config.m_fonts[0];
    palette.axisFont = config.m_fonts[1];
    palette.gridLines = habits.GetGridLine() != 0;
    palette.riseFilled = IsChartSwitchOn(pxr9::foundation::ChartSwitch::RiseBarsFilled);
    palette.fallHollow = IsChartSwitchOn(pxr9::foundation::ChartSwitch::FallBarsHollow);
    palette.smoothLines = IsChartSwitchOn(pxr9::foundation::ChartSwitch::SmoothLines);
    palette.whiteStyle = light;
    return palette;
}

} // namespace pxr9::kline
