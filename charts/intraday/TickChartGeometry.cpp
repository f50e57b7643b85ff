/*
 * Turns the tick chart's size and pane weights into pixel positions and maps between ticks, values
 * and points. RecalcLayout writes the heights, separators and top of the time band, and
 * MoveSeparator adjusts the same fields after a drag. The conversions and hit tests only read
 * them, so a change of height, weights or shown panes needs a new layout first. The free functions
 * at the end round value ranges to a decimal grid, with the same snapping tolerance as XToIndex.
 */
#include "charts/intraday/TickChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pxr9::intraday {

namespace {

constexpr float kSnap = 0.01F;

bool NearOne(float fraction)
{
    return fraction - 1.0F > -kSnap && fraction - 1.0F < kSnap;
}

bool NearMinusOne(float fraction)
{
    return fraction + 1.0F > -kSnap && fraction + 1.0F < kSnap;
}

double PowerOfTen(int digits)
{
    return std::pow(10.0, std::clamp(digits, 0, 9));
}

} // namespace

// Pane 0 has no separator, so its body starts at row 0. Every pane is still hidden here; one must
// be marked shown before RecalcLayout gives it a height.
TickChartGeometry::TickChartGeometry()
{
    panes[0].weight = kMainWeight;
    panes[0].separated = 0;
    panes[0].gridDivisions = 4;
}

int TickChartGeometry::ShownCount() const
{
    return static_cast<int>(std::count_if(panes.begin(), panes.end(), [](const TickPane& p) { return p.shown != 0; }));
}

int TickChartGeometry::ShownPaneAbove(int pane) const
{
    for (int above = pane - 1; above >= 0; --above) {
        if (panes[static_cast<std::size_t>(above)].shown) {
            return above;
        }
    }
    return -1;
}

void TickChartGeometry::RecalcLayout()
{
    // Separator rows come off before the shares are taken. With height 500 and panes 0 and 1 shown
    // at weights 3.0 and 0.8, free is 500 - 16 - 1 = 483.
    int free = height - kBottomMargin;
    double totalWeight = 0.0;
    int last = -1;
    for (int i = 0; i < kPaneCount; ++i) {
        const TickPane& pane = panes[static_cast<std::size_t>(i)];
        if (pane.shown) {
            free -= pane.separated ? 1 : 0;
            totalWeight += pane.weight;
            last = i;
        }
    }
    for (int i = 0; i < kPaneCount; ++i) {
        TickPane& pane = panes[static_cast<std::size_t>(i)];
        if (!pane.shown) {
            continue;
        }
        const int band = i == 0 ? kTimeBandHeight : 0;
        if (i == last) {
            // The last shown pane takes what is left instead of a share, so truncated fractions
            // leave no gap at the bottom. In the example it gets 483 - 381 - 15 = 87.
            pane.height = std::max(kMinPaneHeight, free - band);
        } else {
            // Each share is taken of the height and weight still left: 483 * 3.0 / 3.8 truncates
            // to 381. The minimum height wins over the share, so in a very low chart the stack can
            // be taller than the free height.
            const double share = totalWeight > 0.0 ? free * pane.weight / totalWeight : 0.0;
            pane.height = std::max(kMinPaneHeight, static_cast<int>(std::trunc(share)));
        }
        free -= pane.height + band;
        totalWeight -= pane.weight;
    }
    int y = 0;
    for (int i = 0; i < kPaneCount; ++i) {
        TickPane& pane = panes[static_cast<std::size_t>(i)];
        if (!pane.shown) {
            continue;
        }
        // The separator takes its own row before the body, as GetPaneBodyTop expects: after pane 0
        // (381) and the time band (15) it lies at 396 and the body starts at 397.
        if (pane.separated) {
            pane.separatorY = y;
            y += 1;
        }
        y += pane.height;
        if (i == 0) {
            y += kTimeBandHeight;
        }
        pane.gridDivisions = (pane.height - 19) / 30;
    }
    timeAxisTop = panes[0].height + GetPaneBodyTop(0) + 1;
}

bool TickChartGeometry::MoveSeparator(int pane, int newTop)
{
    const int above = ShownPaneAbove(pane);
    if (above < 0) {
        return false;
    }
    TickPane& upper = panes[static_cast<std::size_t>(above)];
    TickPane& lower = panes[static_cast<std::size_t>(pane)];
    // The drop position is not clamped here; GetSplitterLimits gives the range that keeps both
    // panes at the minimum height. For heights 381 and 87 that is -347 to 53.
    const int delta = newTop - lower.separatorY;
    for (auto [moved, change] : {std::pair<TickPane*, int>{&upper, delta}, {&lower, -delta}}) {
        const int old = moved->height;
        moved->height += change;
        if (old > 0) {
            // Scaling the weight by the pane's own height ratio carries the drag into later
            // layouts. A zero old height leaves the weight alone, as there is no ratio to take.
            moved->weight *= static_cast<double>(moved->height) / old;
        }
        moved->gridDivisions = (moved->height - 19) / 30;
    }
    lower.separatorY = newTop;
    timeAxisTop = panes[0].height + GetPaneBodyTop(0) + 1;
    return true;
}

TickChartGeometry::SplitterLimits TickChartGeometry::GetSplitterLimits(int pane) const
{
    const int above = ShownPaneAbove(pane);
    if (above < 0) {
        return {};
    }
    return {kMinPaneHeight - panes[static_cast<std::size_t>(above)].height,
            panes[static_cast<std::size_t>(pane)].height - kMinPaneHeight};
}

int TickChartGeometry::GetSlotCount() const
{
    // Tags beside the axis cost plot width only when the axis is on the left.
    const int extra = !axisOnRight && outerTags ? priceTagWidth : 0;
    if (axisWidth + 1 + extra > width || pixelsPerTick <= 0.0) {
        return 1;
    }
    const int slots = static_cast<int>(std::trunc((width - axisWidth - extra - 1) / pixelsPerTick));
    return std::max(1, slots);
}

double TickChartGeometry::IndexToX(int index) const
{
    return GetPlotLeft() + (index - firstIndex) * pixelsPerTick;
}

int TickChartGeometry::XToIndex(double x) const
{
    // Inverse of IndexToX. Truncation alone would turn a quotient of 4.995 into tick 4, so
    // fractions within 0.01 of a whole step are moved to it. The caller must ensure that
    // pixelsPerTick is not zero.
    const double q = (x - GetPlotLeft()) / pixelsPerTick;
    const double whole = std::trunc(q);
    const float fraction = static_cast<float>(q - whole);
    const int d = static_cast<int>(whole);
    if (NearOne(fraction)) {
        return firstIndex + d + 1;
    }
    if (NearMinusOne(fraction)) {
        return firstIndex + d - 1;
    }
    return firstIndex + d;
}

int TickChartGeometry::GetPaneBodyTop(int pane) const
{
    const TickPane& p = panes[static_cast<std::size_t>(pane)];
    return p.separated ? p.separatorY + 1 : 0;
}

int TickChartGeometry::GetPaneDrawTop(int pane) const
{
    return GetPaneBodyTop(pane) + kLegendBand;
}

int TickChartGeometry::GetPaneDrawBottom(int pane) const
{
    return GetPaneBodyTop(pane) + panes[static_cast<std::size_t>(pane)].height - kPlotBottomMargin;
}

double TickChartGeometry::ValueToY(double value, int pane) const
{
    const TickPane& p = panes[static_cast<std::size_t>(pane)];
    const double bottom = GetPaneBodyTop(pane) + p.height - kPlotBottomMargin;
    // A flat range would divide by zero, so each value lies on the bottom line.
    if (std::fabs(p.maximum - p.minimum) < 1e-8) {
        return bottom;
    }
    // The 19 is the legend band (13) plus the bottom margin (6). For body top 0, height 119 and
    // range 10 to 20, the value 15 lies at 113 - 5 * 100 / 10 = 63.
    return bottom - (value - p.minimum) * (p.height - 19) / (p.maximum - p.minimum);
}

float TickChartGeometry::YToValue(double y, int pane) const
{
    const TickPane& p = panes[static_cast<std::size_t>(pane)];
    const double bottom = GetPaneBodyTop(pane) + p.height - kPlotBottomMargin;
    if (p.height == 19) {
        return static_cast<float>(p.minimum);
    }
    return static_cast<float>((bottom - y) / (p.height - 19) * (p.maximum - p.minimum) + p.minimum);
}

bool TickChartGeometry::HitTest(int x, int y, int& pane, TickArea& area) const
{
    if (x < 0 || x >= width) {
        return false;
    }
    // The pane is written before the area is known, so it can be set even when the result is
    // false; use it only on true.
    pane = -1;
    for (int i = 0; i < kPaneCount; ++i) {
        const TickPane& p = panes[static_cast<std::size_t>(i)];
        const int top = GetPaneBodyTop(i);
        if (p.shown && y >= top && y < top + p.height) {
            pane = i;
            break;
        }
    }
    if (pane < 0) {
        return false;
    }
    // Tested before the legend, so the axis covers the full height of the body.
    if (x >= GetAxisLeft() && x < GetAxisRight()) {
        area = TickArea::Axis;
        return true;
    }
    if (x < GetPlotLeft() || x >= GetPlotRight()) {
        return false;
    }
    if (y < GetPaneBodyTop(pane) + kLegendBand) {
        area = TickArea::Legend;
        return true;
    }
    if (y <= GetPaneDrawBottom(pane)) {
        area = TickArea::Plot;
        return true;
    }
    return false;
}

bool TickChartGeometry::InTimeBand(int x, int y) const
{
    return y >= timeAxisTop && y < timeAxisTop + kTimeBandHeight && x >= GetPlotLeft() && x < GetPlotRight();
}

// Truncation goes toward zero, so negative values need the extra step down: -2.5 gives -3, while
// -2.005 is close enough to stay -2.
int FloorSnap(float t)
{
    const int k = static_cast<int>(std::trunc(t));
    const float f = t - static_cast<float>(k);
    if (NearOne(f)) {
        return k + 1;
    }
    if (NearMinusOne(f) || f <= -kSnap) {
        return k - 1;
    }
    return k;
}

// Mirror of FloorSnap: 2.5 gives 3, 2.005 stays 2 and -2.5 gives -2.
int CeilSnap(float t)
{
    const int k = static_cast<int>(std::trunc(t));
    const float f = t - static_cast<float>(k);
    if (NearOne(f) || f >= kSnap) {
        return k + 1;
    }
    if (NearMinusOne(f)) {
        return k - 1;
    }
    return k;
}

// With 2 digits, 12.345 to 12.361 becomes 12.34 to 12.37.
void RoundRangeOutward(double& minimum, double& maximum, int digits)
{
    const double unit = PowerOfTen(digits);
    minimum = FloorSnap(static_cast<float>(minimum * unit)) / unit;
    maximum = CeilSnap(static_cast<float>(maximum * unit)) / unit;
}

void ComputePriceRange(float lowest, float highest, int digits, double& minimum, double& maximum)
{
    const double unit = PowerOfTen(digits);
    minimum = lowest;
    maximum = highest;
    RoundRangeOutward(minimum, maximum, digits);
    // The minimum stays and only the maximum grows: 12.34 to 12.38 is 4 units, raised to 6, so the
    // maximum becomes 12.40. A range of 0 units stays flat.
    int units = CeilSnap(static_cast<float>((maximum - minimum) * unit));
    if (units % 3 != 0) {
        units = (units / 3 + 1) * 3;
    }
    maximum = minimum + units / unit;
}

} // namespace pxr9::intraday
