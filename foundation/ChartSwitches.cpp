/*
 * Maps the chart switches, the ex-rights mode and the page bars onto integers in CConfig. FlagOf
 * and SwitchOf return references into the configuration, so readers and writers share one mapping
 * and a change is visible to the next reader at once. Nothing here saves the configuration or
 * tells a window; that is left to the caller.
 */
#include "foundation/ChartSwitches.h"

#include "foundation/Config.h"

namespace pxr9::foundation {
namespace {

// The display flags that carry the switches and the mode. The value axis side is read by the
// K-line and the intraday charts alike, the price tags' place by the intraday charts.
constexpr std::size_t kOuterPriceTagsFlag = 8;
constexpr std::size_t kAxisOnRightFlag = 12;
constexpr std::size_t kFallBarsHollowFlag = 14;
constexpr std::size_t kSmoothLinesFlag = 17;
constexpr std::size_t kRiseBarsFilledFlag = 18;
constexpr std::size_t kExRightsModeFlag = 19;

int& FlagOf(ChartSwitch which)
{
    auto& flags = CConfig::GetInstance()->m_nDisplayFlags;
    switch (which) {
    case ChartSwitch::FallBarsHollow:
        return flags[kFallBarsHollowFlag];
    case ChartSwitch::SmoothLines:
        return flags[kSmoothLinesFlag];
    case ChartSwitch::AxisOnRight:
        return flags[kAxisOnRightFlag];
    case ChartSwitch::OuterPriceTags:
        return flags[kOuterPriceTagsFlag];
    // Leaves the switch for the return below it, which also gives a value outside the enumeration
    // a valid reference.
    case ChartSwitch::RiseBarsFilled:
        break;
    }
    return flags[kRiseBarsFilledFlag];
}

int& SwitchOf(PageBar which)
{
    CConfig& config = *CConfig::GetInstance();
    return which == PageBar::Information ? config.m_nInfoBarSwitch : config.m_nIndicatorBarSwitch;
}

} // namespace

bool IsChartSwitchOn(ChartSwitch which)
{
    return FlagOf(which) != 0;
}

void ToggleChartSwitch(ChartSwitch which)
{
    int& flag = FlagOf(which);
    // Whatever is not 0 counts as on: a stored 5 becomes 0, and the next toggle writes 1.
    flag = flag != 0 ? 0 : 1;
}

int GetExRightsMode()
{
    const int mode = CConfig::GetInstance()->m_nDisplayFlags[kExRightsModeFlag];
    // A stored 7 reads as 0 but stays in the configuration until SetExRightsMode overwrites it.
    return mode >= 0 && mode < kExRightsModeCount ? mode : 0;
}

bool SetExRightsMode(int mode)
{
    if (mode < 0 || mode >= kExRightsModeCount)
        return false;
    CConfig::GetInstance()->m_nDisplayFlags[kExRightsModeFlag] = mode;
    return true;
}

bool IsPageBarShown(PageBar which)
{
    return SwitchOf(which) != 0;
}

void SetPageBarShown(PageBar which, bool shown)
{
    SwitchOf(which) = shown ? 1 : 0;
}

} // namespace pxr9::foundation
