/*
 * Gathers a palette from the configuration's colours and fonts, the light or dark variant of the
 * theme colours, and the user's habits and chart switches. The values are copied into the palette,
 * so a later change of theme or settings shows up once the palette is loaded again. The two small
 * functions below hold the rules that need more than a lookup: the box placement and the readable
 * price colour.
 */
#include "charts/intraday/IntradayPalette.h"

#include "charts/intraday/ChartThemeColours.h"
#include "foundation/ColorManager.h"
#include "foundation/ChartSwitches.h"
#include "foundation/ConfigLook.h"
#include "foundation/ReadableColour.h"
#include "foundation/UserUsageHabit.h"

namespace pxr9::intraday {

namespace {

// Positions of the configuration's chart colours.
constexpr std::size_t kChartBackground = 0;
// These positions index m_clrScheme directly, so they must follow the order in which the
// configuration stores its colours.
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
    const bool redRises = habits.IsRedRising();

    IntradayPalette palette;
    palette.background = config.m_clrScheme[kChartBackground];
    palette.gridLine = config.m_clrScheme[kChartGrid];
    // Value labels, time axis labels and the unchanged price share one configured colour; a change
    // to it moves all three.
    palette.valueLabel = config.m_clrScheme[kChartAxisText];
    palette.axisText = config.m_clrScheme[kChartAxisText];
    palette.neutral = config.m_clrScheme[kChartAxisText];
    palette.tickVolumeText = config.m_clrScheme[kChartTickVolume];
    palette.priceBoxFill = config.m_clrScheme[kChartPriceBoxFill];
    palette.legendTitle = kChartTextColours.Of(light);
    palette.priceLine = kPriceCurveColours.Of(light);
    palette.averageLine = kAverageLineColours.Of(light);
    palette.dataBoxCaption = kDataBoxCaptionColours.Of(light);
    palette.dataBoxText = kDataBoxTextColours.Of(light);
    palette.previousClose = kFlatColours.Of(light);
    palette.lastPriceLine = kLastPriceColours.Of(light);
    palette.priceBoxFrame = kTagFrameColours.Of(light);
    palette.priceBoxText = kTagTextColours.Of(light);
    palette.crossHair = kCrossHairColours.Of(light);
    palette.dataBoxFrame = kDataBoxFrameColours.Of(light);
    palette.dataBoxFill = kDataBoxFillColours.Of(light);
    palette.selectionMark = kMarkColours.Of(light);
    // Rise and fall swap the same two colours, so they differ in either mode: with red rising,
    // rise is red and fall is green.
    palette.rise = redRises ? kChartRed : kChartGreen;
    palette.fall = redRises ? kChartGreen : kChartRed;
    palette.smallFont = config.m_fonts[0];
    palette.valueFont = config.m_fonts[1];
    palette.gridLines = habits.GetGridLine() != 0;
    palette.whiteStyle = light;
    palette.bidAskBoxes =
        BidAskBoxesOf(pxr9::foundation::IsChartSwitchOn(pxr9::foundation::ChartSwitch::AxisOnRight),
                      pxr9::foundation::IsChartSwitchOn(pxr9::foundation::ChartSwitch::OuterPriceTags));
    return palette;
}

COLORREF DataBoxPriceColour(const IntradayPalette& palette, COLORREF moved)
{
    // Zero marks an unchanged price, and since RGB black is also 0, black cannot be passed as a
    // rise or fall colour.
    return pxr9::foundation::ReadableOn(moved == 0 ? palette.neutral : moved, palette.dataBoxFill);
}

BidAskBoxes BidAskBoxesOf(bool axisOnRight, bool outerTags)
{
    // The axis side is decided first; with the axis on the left, outerTags has no effect.
    if (!axisOnRight) {
        return BidAskBoxes::None;
    }
    return outerTags ? BidAskBoxes::BesideAxis : BidAskBoxes::AskAtPlotLeft;
}

} // namespace pxr9::intraday
