#pragma once
// The chart display switches and the ex-rights (price-adjustment) mode of the configuration
// (CConfig). They are kept among its display flags, so they are saved with them (user
// configuration blob 4) whenever the configuration saves. The chart page turns them over and then
// tells the windows registered with the configuration (DN_CONFIG_16); the charts read them when
// they paint. UI thread.

namespace pxr9::foundation {

enum class ChartSwitch
{
    FallBarsHollow, // falling candles drawn as outlines (off by default)
    RiseBarsFilled, // rising candles filled (on by default)
    SmoothLines,    // indicator lines drawn anti-aliased (off by default)
    AxisOnRight,    // the value axis along the chart's right edge, else its left (on by default)
    OuterPriceTags, // price tags beside the value axis, else inside the plot (on by default)
};

[[nodiscard]] bool IsChartSwitchOn(ChartSwitch which);
void ToggleChartSwitch(ChartSwitch which);

// The price-adjustment mode of the bars: 0 none, 1 adjusted forward, 2 adjusted backward. A stored
// value outside 0..2 (a damaged store) reads as 0.
inline constexpr int kExRightsModeCount = 3;
[[nodiscard]] int GetExRightsMode();
// False, and nothing changed, for a mode outside 0..2.
bool SetExRightsMode(int mode);

// The bars around the chart of every chart page: the trade information column beside the chart and
// the indicator tabs under it. One switch each for all pages, shown by default; a page that turns
// one over sets it here and tells the others (DN_PAGE_BARS), which lay themselves out again.
enum class PageBar
{
    Information,
    Indicator,
};

[[nodiscard]] bool IsPageBarShown(PageBar which);
void SetPageBarShown(PageBar which, bool shown);

} // namespace pxr9::foundation
