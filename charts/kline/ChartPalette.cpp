#include "charts/kline/ChartPalette.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"

#include <algorithm>

namespace pxr9::kline {

namespace {

constexpr int kSlotBackground = 52;
constexpr int kSlotAxisText = 55;
constexpr int kSlotTagText = 56;
constexpr int kSlotPriceLine = 71;
constexpr int kSlotTagFrame = 73;
constexpr int kSlotLinePen = 74;
constexpr int kSlotGreen = 176;
constexpr int kSlotRed = 177;
constexpr int kSlotFlat = 178;

} // namespace

ChartPalette LoadChartPalette()
{
    const CColorManager& colours = *CColorManager::GetInstance();
    const CConfig& config = *CConfig::GetInstance();
    const CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    const bool redRises = habits.GetUpDownColorMode() == 1;

    ChartPalette palette;
    palette.background = colours.GetColor(kSlotBackground);
    palette.axisText = colours.GetColor(kSlotAxisText);
    palette.tagText = colours.GetColor(kSlotTagText);
    palette.priceLine = colours.GetColor(kSlotPriceLine);
    palette.tagFrame = colours.GetColor(kSlotTagFrame);
    palette.linePen = colours.GetColor(kSlotLinePen);
    palette.riseLine = colours.GetColor(redRises ? kSlotRed : kSlotGreen);
    palette.fallLine = colours.GetColor(redRises ? kSlotGreen : kSlotRed);
    palette.riseFill = colours.GetUpColor(redRises);
    palette.fallFill = colours.GetDownColor(redRises);
    palette.flat = colours.GetColor(kSlotFlat);
    std::copy_n(config.m_clrScheme.begin(), std::min<std::size_t>(config.m_clrScheme.size(), kChartColorCount),
                palette.chart.begin());
    palette.titleFont = config.m_fonts[0];
    palette.axisFont = config.m_fonts[1];
    palette.gridLines = habits.GetGridLine() != 0;
    return palette;
}

} // namespace pxr9::kline
