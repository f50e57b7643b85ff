/*
 * Turns the chart's sizes, weights and value ranges into pixels and back. RecalcLayout derives
 * pane heights and splitter rows from the weights, and the pane, scale and hit-test methods then
 * read them, so it has to run again after the window's size or the set of shown panes changes.
 * MoveSplitter adjusts two panes directly and rescales their weights so that a later layout keeps
 * the proportions. Horizontal positions depend only on the widths, the axis side and the first
 * shown bar.
 */
#include "charts/kline/KLineGeometry.h"

#include <algorithm>
#include <cmath>

namespace pxr9::kline {

namespace {

constexpr int kAfterMainPaneHeight = 17; // the time strip and the main pane's bottom line
constexpr int kWithoutMainPaneHeight = 16;

} // namespace

int KLineGeometry::GetPaneTop(int pane) const
{
    const PaneGeometry& p = panes[static_cast<std::size_t>(pane)];
    return p.hasSplitter ? p.splitterY + 1 : 0;
}

int KLineGeometry::GetPaneBottom(int pane) const
{
    return GetPaneTop(pane) + panes[static_cast<std::size_t>(pane)].height;
}

int KLineGeometry::GetPaneDrawTop(int pane) const
{
    return GetPaneTop(pane) + kTitleRowHeight + 9 * MainMargin(pane);
}

int KLineGeometry::GetPaneDrawBottom(int pane) const
{
    return GetPaneBottom(pane) - 5 - 4 * MainMargin(pane);
}

int KLineGeometry::GetPaneDrawHeight(int pane) const
{
    // Must stay equal to draw bottom minus draw top: 18 is 13 + 5, and the main pane's extra 13 is
    // 9 + 4. A height of 100 leaves 69 rows in the main pane and 82 in an indicator pane.
    return panes[static_cast<std::size_t>(pane)].height - 18 - 13 * MainMargin(pane);
}

int KLineGeometry::GetPaneCount() const
{
    return static_cast<int>(std::count_if(panes.begin(), panes.end(), [](const PaneGeometry& p) { return p.shown; }));
}

int KLineGeometry::FirstShownIndicatorPane() const
{
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (panes[static_cast<std::size_t>(pane)].shown) {
            return pane;
        }
    }
    return -1;
}

int KLineGeometry::PaneAbove(int pane) const
{
    // Stops before pane 0, which is the answer even when it is hidden.
    for (int above = pane - 1; above > 0; --above) {
        if (panes[static_cast<std::size_t>(above)].shown) {
            return above;
        }
    }
    return 0;
}

int KLineGeometry::GetPlotLeft() const
{
    return axisOnRight ? 0 : axisWidth + 1;
}

int KLineGeometry::GetPlotRight() const
{
    // The right edge is exclusive and one column separates plot and axis: width 500 and axis 60
    // give a plot of 0 to 438, with the axis from 440.
    return axisOnRight ? width - axisWidth - 1 : width;
}

int KLineGeometry::GetAxisLeft() const
{
    return axisOnRight ? width - axisWidth : 0;
}

int KLineGeometry::GetAxisRight() const
{
    return axisOnRight ? width : axisWidth;
}

int KLineGeometry::IndexToX(int index) const
{
    return GetPlotLeft() + BarSlot() * (index - firstShown);
}

int KLineGeometry::XToIndex(int x) const
{
    // The gap after a bar counts as that bar. Division truncates towards zero, so x slightly left
    // of the plot still gives firstShown; callers that care must test the edge themselves.
    return (x - GetPlotLeft()) / BarSlot() + firstShown;
}

int KLineGeometry::GetBarCapacity() const
{
    const int extra = !axisOnRight && rightEdgeLabel ? priceLabelWidth : 0;
    if (width < axisWidth + extra + 1) {
        return 1;
    }
    // The last bar needs no gap after it, so one gap is added before dividing. Width 500, axis 60
    // on the right and bar width 5 give (2 + 500 - 60 - 1) / 7 = 63 bars, where 439 / 7 would give
    // 62.
    return std::max(1, (BarGap() + width - axisWidth - extra - 1) / BarSlot());
}

double KLineGeometry::PriceToValue(float price, int pane, float percentBase) const
{
    if (pane != 0 || coordinateType == kCoordinateLinear) {
        return price;
    }
    if (coordinateType == kCoordinateLog) {
        // A price of 0 or less has no logarithm and gets 0, the same value as price 1.
        return price > 0.0f ? static_cast<float>(std::log10(price)) : 0.0;
    }
    if (coordinateType == kCoordinatePercent) {
        return percentBase != 0.0f ? (price / percentBase - 1.0f) * 100.0f : 0.0f;
    }
    return 0.0;
}

double KLineGeometry::ValueToPrice(float value, int pane, float percentBase) const
{
    if (pane != 0 || coordinateType == kCoordinateLinear) {
        return value;
    }
    if (coordinateType == kCoordinatePercent) {
        return (value / 100.0f + 1.0f) * percentBase;
    }
    if (coordinateType == kCoordinateLog) {
        return std::pow(10.0, static_cast<double>(value));
    }
    return 0.0;
}

bool KLineGeometry::IsReversed(int pane) const
{
    return reversed && (pane == 0 || subReversed);
}

int KLineGeometry::ScaleMinimumY(int pane) const
{
    return GetPaneBottom(pane) - 6 - 4 * MainMargin(pane);
}

int KLineGeometry::ScaleMaximumY(int pane) const
{
    return GetPaneTop(pane) + kTitleRowHeight + 9 * MainMargin(pane);
}

int KLineGeometry::ScaleSpan(int pane) const
{
    // The distance between the rows of minimum and maximum, both inclusive, hence one less than
    // the draw height.
    return panes[static_cast<std::size_t>(pane)].height - 19 - 13 * MainMargin(pane);
}

double KLineGeometry::ValueToY(float value, int pane) const
{
    const PaneGeometry& p = panes[static_cast<std::size_t>(pane)];
    const bool reversedScale = IsReversed(pane);
    const double range = p.maximum - p.minimum;
    // A flat range would divide by almost zero, so every value lands on the minimum's row.
    if (std::fabs(range) < kFlatRange) {
        return reversedScale ? ScaleMaximumY(pane) : ScaleMinimumY(pane);
    }
    // An indicator pane at top 0 with height 119 has a span of 100 and its minimum at row 113; in
    // a range of 0 to 50, the value 25 lies at row 63.
    const double share = ScaleSpan(pane) * (value - p.minimum) / range;
    return reversedScale ? ScaleMaximumY(pane) + share : ScaleMinimumY(pane) - share;
}

float KLineGeometry::YToValue(double y, int pane) const
{
    const PaneGeometry& p = panes[static_cast<std::size_t>(pane)];
    const int span = ScaleSpan(pane);
    if (span == 0) {
        return static_cast<float>(p.minimum);
    }
    const double fromMinimum = IsReversed(pane) ? y - ScaleMaximumY(pane) : ScaleMinimumY(pane) - y;
    return static_cast<float>(fromMinimum / span * (p.maximum - p.minimum) + p.minimum);
}

int KLineGeometry::HitTest(int x, int y, int& pane, int& part) const
{
    // Only a result of 1 makes both outputs valid: this exit leaves them untouched, and a later 0
    // may have set the pane but not the part.
    if (x < 0 || x > width - 1) {
        return 0;
    }
    pane = -1;
    for (int candidate = 0; candidate < kPaneCount; ++candidate) {
        const PaneGeometry& p = panes[static_cast<std::size_t>(candidate)];
        if (p.shown && GetPaneTop(candidate) <= y && y < GetPaneTop(candidate) + p.height) {
            pane = candidate;
            break;
        }
    }
    if (pane < 0) {
        return 0;
    }
    if (GetAxisLeft() <= x && x < GetAxisRight()) {
        part = kPartValueAxis;
        return 1;
    }
    if (x < GetPlotLeft() || x > GetPlotRight() - 1) {
        return 0;
    }
    const int top = GetPaneTop(pane);
    if (y < top + kTitleRowHeight) {
        // Rows 13 to 21 below the pane's top fall to the margin, as do those from the draw bottom
        // down.
        part = kPartTitleRow;
    } else if (y >= top + kPlotTopOffset && y < GetPaneDrawBottom(pane)) {
        part = kPartPlot;
    } else {
        part = kPartMargin;
    }
    return 1;
}

void KLineGeometry::RecalcLayout()
{
    PaneGeometry& main = panes[0];
    int available = 0;
    double weightSum = 0.0;
    if (main.shown) {
        available = height - kAfterMainPaneHeight + (main.hasSplitter ? 0 : 1);
        weightSum = main.weight;
    } else {
        available = height - kWithoutMainPaneHeight;
    }
    for (int pane = 1; pane < kPaneCount; ++pane) {
        const PaneGeometry& p = panes[static_cast<std::size_t>(pane)];
        if (p.shown) {
            available -= p.hasSplitter ? 1 : 0;
            weightSum += p.weight;
        }
    }

    int lastShown = 0;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        PaneGeometry& p = panes[static_cast<std::size_t>(pane)];
        if (!p.shown) {
            continue;
        }
        // A weight sum of zero (every shown pane weightless) gives each pane the minimum height.
        const double share = weightSum > 0.0 ? available * p.weight / weightSum : 0.0;
        // Each pane takes its share of what is still left. With 400 rows and weights 3.0 and 0.8,
        // the main pane gets 315, the time strip 15, and the indicator pane the remaining 70.
        p.height = std::max(kMinPaneHeight, static_cast<int>(share));
        available -= p.height + (pane == 0 ? kTimeStripHeight : 0);
        weightSum -= p.weight;
        lastShown = pane;
    }
    PaneGeometry& last = panes[static_cast<std::size_t>(lastShown)];
    // The last shown pane absorbs the rows lost to truncation, or gives back what minimum heights
    // overdrew, but never falls below the minimum itself.
    last.height = std::max(kMinPaneHeight, last.height + available);

    int y = 0;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        PaneGeometry& p = panes[static_cast<std::size_t>(pane)];
        if (!p.shown) {
            continue;
        }
        // Positions are stacked only now, because the last pane's height was not final before.
        if (p.hasSplitter) {
            p.splitterY = y;
            y += 1;
        }
        y += p.height + (pane == 0 ? kTimeStripHeight : 0);
    }
    timeStripTop = main.height + GetPaneTop(0) + 1;
}

SplitterLimits KLineGeometry::GetSplitterLimits(int pane) const
{
    const int above = PaneAbove(pane);
    // Offsets from the present row: heights of 100 above and 80 below allow -66 to 46.
    return SplitterLimits{kMinPaneHeight - panes[static_cast<std::size_t>(above)].height,
                          panes[static_cast<std::size_t>(pane)].height - kMinPaneHeight};
}

int KLineGeometry::MoveSplitter(int pane, int newY)
{
    const int above = PaneAbove(pane);
    PaneGeometry& upper = panes[static_cast<std::size_t>(above)];
    PaneGeometry& moved = panes[static_cast<std::size_t>(pane)];
    const int delta = newY - moved.splitterY;
    if (upper.height > 0) {
        // Weights scale by new height over old, so this must precede the height change. Moving
        // down 20 between heights 200 and 100 turns weights 3.0 and 0.8 into 3.3 and 0.64. The
        // move is applied as given; the caller keeps it within GetSplitterLimits.
        upper.weight = upper.weight * (upper.height + delta) / upper.height;
    }
    upper.height += delta;
    if (moved.height > 0) {
        moved.weight = moved.weight * (moved.height - delta) / moved.height;
    }
    moved.height -= delta;
    // The two heights keep their sum, so the splitters further down stay where they are.
    moved.splitterY = newY;
    timeStripTop = panes[0].height + GetPaneTop(0) + 1;
    return above;
}

int KLineGeometry::ZoomedBarWidth(int barWidth, bool zoomIn)
{
    if (zoomIn) {
        // Steps of 2 keep an odd width odd, so a bar keeps a middle pixel.
        return barWidth < kMaxBarWidth ? barWidth + 2 : barWidth;
    }
    return barWidth > kMinBarWidth ? barWidth - 2 : barWidth;
}

} // namespace pxr9::kline
