/*
 * Computes the intraday chart's layout and converts between pixels and chart values. RecalcLayout
 * turns the pane weights into heights and separator positions, which the pane edges, the value
 * conversions and HitTest then read, so it has to run after a change of height or of the shown
 * panes. UpdateMinuteWidth likewise has to follow a change of width, axis width or slot count
 * before minutes are placed. The free functions at the end prepare price ranges and the slot count
 * that the caller stores or passes in.
 */
#include "charts/intraday/FenShiGeometry.h"

#include "charts/drawing/LineAnchors.h"

#include <algorithm>
#include <cmath>

namespace pxr9::intraday {

using pxr9::drawing::RoundFloatSnap;

namespace {

// With the default 0.8 of a lower pane, one price pane and one lower pane share the height 3 to
// 0.8.
constexpr double kPriceWeight = 3.0;
constexpr double kFlatRange = 1e-8;
constexpr int kLegendBand = 13;
constexpr int kPlotBottomGap = 6;
// Must stay the sum of the two values above, or the top value no longer lands on the lower edge of
// the legend band.
constexpr int kPlotVerticalGaps = 19; // the legend band and the gap under the plot
constexpr float kGridSnap = 0.02f;

// x scaled by 10^digits as a whole number of units, truncated toward zero; a fraction within
// 0.02 of the next or previous unit goes to it. `roundUp` also takes any fraction of at least
// 0.02 up; `roundDown` takes any of at most -0.02 down.
std::int64_t ToUnits(double value, int digits, bool roundUp, bool roundDown)
{
    const auto scaled = static_cast<float>(value * std::pow(10.0, digits));
    auto units = static_cast<std::int64_t>(scaled);
    // The cast cuts toward zero, so the fraction has the sign of the value. That is why roundUp
    // acts on positive values and roundDown on negative ones; for the other sign the cut already
    // goes the wanted way. With 2 digits, 12.345 gives 1234 and a fraction of 0.5, so roundUp
    // returns 1235, while 12.3401 stays at 1234.
    const float fraction = scaled - static_cast<float>(units);
    if (std::fabs(fraction - 1.0f) < kGridSnap || (roundUp && fraction >= kGridSnap)) {
        ++units;
    } else if (std::fabs(fraction + 1.0f) < kGridSnap || (roundDown && fraction <= -kGridSnap)) {
        --units;
    }
    return units;
}

} // namespace

double DistanceToSegment(CPoint point, CPoint a, CPoint b)
{
    const auto distance = [](CPoint p, CPoint q) { return std::hypot(double(p.x - q.x), double(p.y - q.y)); };
    // Equal ends would make the squared length zero and the division below impossible.
    if (a == b) {
        return distance(point, a);
    }
    // The foot of the perpendicular from the point onto the line a-b, in whole pixels.
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    // The products are taken in 64 bits, since squares of large pixel distances can overflow an
    // int.
    const std::int64_t length2 = std::int64_t(dx) * dx + std::int64_t(dy) * dy;
    const std::int64_t along = std::int64_t(point.x - a.x) * dx + std::int64_t(point.y - a.y) * dy;
    const CPoint foot(a.x + static_cast<int>(along * dx / length2), a.y + static_cast<int>(along * dy / length2));
    // The product is zero or negative when the foot lies between the ends. A vertical segment has
    // to be tested by y, as all its x are equal.
    const bool between = dx == 0 ? (foot.y - a.y) * (foot.y - b.y) <= 0 : (foot.x - a.x) * (foot.x - b.x) <= 0;
    if (between) {
        return distance(point, foot);
    }
    // Beyond the ends the nearer end counts. For a (0,0), b (10,0) and the point (13,4) the foot
    // is (13,0), so the distance is that to b: 5.
    return distance(foot, a) <= distance(foot, b) ? distance(point, a) : distance(point, b);
}

FenShiGeometry::FenShiGeometry()
{
    panes[0].weight = kPriceWeight;
    panes[0].separated = false;
    panes[0].gridLevels = 5;
    panes[0].shown = true;
}

int FenShiGeometry::ShownCount() const
{
    return static_cast<int>(std::count_if(panes.begin(), panes.end(), [](const FenShiPane& p) { return p.shown; }));
}

void FenShiGeometry::RecalcLayout()
{
    // The time axis and one separator pixel for each shown lower pane come off before the weights
    // share the rest.
    int free = height - kTimeAxisHeight;
    double total = panes[0].shown ? panes[0].weight : 0.0;
    for (int i = 1; i < kFenShiPaneCount; ++i) {
        if (panes[static_cast<std::size_t>(i)].shown) {
            free -= 1;
            total += panes[static_cast<std::size_t>(i)].weight;
        }
    }
    int last = -1;
    for (int i = 0; i < kFenShiPaneCount; ++i) {
        FenShiPane& pane = panes[static_cast<std::size_t>(i)];
        if (!pane.shown) {
            continue;
        }
        // Each pane takes its share of what is left, by the weight that is left, so cut-off
        // fractions pass on to the panes below. At height 417 with panes 0 and 1 shown, 400 pixels
        // are free: pane 0 gets 400 * 3 / 3.8 = 315 and pane 1 the other 85.
        pane.height =
            total > 0.0 ? std::max(static_cast<int>(free * pane.weight / total), kMinPaneHeight) : kMinPaneHeight;
        free -= pane.height;
        total -= pane.weight;
        last = i;
    }
    if (last >= 0) {
        FenShiPane& lastPane = panes[static_cast<std::size_t>(last)];
        // The last pane absorbs the remainder. If the minimum heights already used too much, the
        // remainder is negative; the pane still keeps its minimum, and the panes then reach past
        // the chart's height.
        lastPane.height = std::max(lastPane.height + free, kMinPaneHeight);
    }
    int y = 0;
    for (FenShiPane& pane : panes) {
        if (!pane.shown) {
            continue;
        }
        // Hidden panes are skipped and keep their old separatorY, so a position is meaningful only
        // while its pane is shown.
        if (pane.separated) {
            pane.separatorY = y;
            y += 1;
        }
        y += pane.height;
    }
    timeAxisTop = last >= 0 ? panes[static_cast<std::size_t>(last)].height + GetPaneBodyTop(last) + 1 : 0;
}

int FenShiGeometry::PaneAbove(int pane) const
{
    for (int i = pane - 1; i >= 0; --i) {
        if (panes[static_cast<std::size_t>(i)].shown) {
            return i;
        }
    }
    return -1;
}

std::pair<int, int> FenShiGeometry::SplitterLimits(int pane) const
{
    const int above = PaneAbove(pane);
    const int aboveHeight = above >= 0 ? panes[static_cast<std::size_t>(above)].height : 0;
    // Offsets from the present position: with 100 pixels above and 60 below, the splitter may go
    // 66 up or 26 down, leaving either pane at least 34.
    return {kMinPaneHeight - aboveHeight, panes[static_cast<std::size_t>(pane)].height - kMinPaneHeight};
}

void FenShiGeometry::MoveSeparator(int pane, int newY)
{
    const int above = PaneAbove(pane);
    if (above < 0) {
        return;
    }
    FenShiPane& own = panes[static_cast<std::size_t>(pane)];
    FenShiPane& upper = panes[static_cast<std::size_t>(above)];
    const int delta = newY - own.separatorY;
    // Weights scale with the heights so that the next RecalcLayout keeps the dragged proportion. A
    // pane dragged from 200 to 220 pixels goes from weight 3 to 3.3.
    const auto scale = [](FenShiPane& p, int newHeight) {
        if (p.height > 0) {
            p.weight *= static_cast<double>(newHeight) / p.height;
        }
        p.height = newHeight;
    };
    scale(upper, upper.height + delta);
    scale(own, own.height - delta);
    own.separatorY = newY;
}

int FenShiGeometry::GetPaneBodyTop(int pane) const
{
    const FenShiPane& p = panes[static_cast<std::size_t>(pane)];
    return p.separated ? p.separatorY + 1 : 0;
}

int FenShiGeometry::GetPaneDrawTop(int pane) const
{
    return GetPaneBodyTop(pane) + kLegendBand;
}

int FenShiGeometry::GetPaneDrawBottom(int pane) const
{
    return GetPaneBodyTop(pane) + panes[static_cast<std::size_t>(pane)].height - kPlotBottomGap;
}

int FenShiGeometry::XToIndex(double x) const
{
    if (pixelsPerMinute == 0.0) {
        return 0;
    }
    // The result is not clamped: it can be negative or past the last minute, and callers check it.
    return RoundFloatSnap(static_cast<float>((x - (axisWidth + 1)) / pixelsPerMinute));
}

double FenShiGeometry::ValueToY(double value, int pane) const
{
    const FenShiPane& p = panes[static_cast<std::size_t>(pane)];
    const double bottom = GetPaneBodyTop(pane) + p.height - kPlotBottomGap;
    // A range with no extent would divide by zero, so its values lie on the plot's bottom line.
    if (std::fabs(p.maximum - p.minimum) < kFlatRange) {
        return bottom;
    }
    // For a 119-pixel body at top 0 and a range of 10 to 20, the bottom is 113 and the plot 100
    // high: 15 maps to 63 and 20 to 13.
    return bottom - (value - p.minimum) * (p.height - kPlotVerticalGaps) / (p.maximum - p.minimum);
}

float FenShiGeometry::YToValue(double y, int pane) const
{
    const FenShiPane& p = panes[static_cast<std::size_t>(pane)];
    const int plotHeight = p.height - kPlotVerticalGaps;
    if (plotHeight == 0) {
        return static_cast<float>(p.minimum);
    }
    const double bottom = GetPaneBodyTop(pane) + p.height - kPlotBottomGap;
    return static_cast<float>((bottom - y) / plotHeight * (p.maximum - p.minimum) + p.minimum);
}

std::optional<FenShiHit> FenShiGeometry::HitTest(int x, int y) const
{
    if (x < 0 || x >= width) {
        return std::nullopt;
    }
    FenShiHit hit;
    for (int i = 0; i < kFenShiPaneCount; ++i) {
        const FenShiPane& p = panes[static_cast<std::size_t>(i)];
        const int top = GetPaneBodyTop(i);
        if (p.shown && top <= y && y < top + p.height) {
            hit.pane = i;
            break;
        }
    }
    if (hit.pane < 0) {
        return std::nullopt;
    }
    if (x < axisWidth || (width - axisWidth <= x && x < width)) {
        hit.area = 0;
        return hit;
    }
    // One pixel column between each axis and the plot belongs to neither, which is also the 2 that
    // UpdateMinuteWidth subtracts.
    if (x < axisWidth + 1 || x >= width - axisWidth - 1) {
        return std::nullopt;
    }
    if (y < GetPaneBodyTop(hit.pane) + kLegendBand) {
        hit.area = 1;
        return hit;
    }
    if (y > GetPaneDrawBottom(hit.pane)) {
        return std::nullopt;
    }
    hit.area = 2;
    return hit;
}

void FenShiGeometry::UpdateMinuteWidth(int slots)
{
    const int plot = width - 2 * axisWidth - 2;
    pixelsPerMinute = plot < 0 || slots <= 0 ? 0.0 : static_cast<double>(plot) / slots;
}

std::pair<double, double> SymmetricPriceRange(double lowest, double highest, double previousClose, int digits)
{
    const double half = std::max(std::fabs(highest - previousClose), std::fabs(lowest - previousClose));
    auto units = static_cast<std::int64_t>(RoundFloatSnap(static_cast<float>(ToUnits(half, digits, true, false))));
    // The half range goes up to a multiple of five units. For 9.90 to 10.13 around 10.00 at 2
    // digits the half is 13 units, raised to 15, giving 9.85 to 10.15.
    if (units % 5 != 0) {
        units = (units / 5 + 1) * 5;
    }
    const double unit = std::pow(10.0, digits);
    return {previousClose - units / unit, previousClose + units / unit};
}

std::pair<double, double> RoundRangeToDigits(double minimum, double maximum, int digits)
{
    const double unit = std::pow(10.0, digits);
    return {ToUnits(minimum, digits, false, true) / unit, ToUnits(maximum, digits, true, false) / unit};
}

double SnapPriceToGrid(double price, int digits)
{
    // At 2 digits 12.349 is cut to 12.34, but 12.3499 is within 0.02 of the next unit and becomes
    // 12.35.
    return ToUnits(price, digits, false, false) / std::pow(10.0, digits);
}

int MinuteSlots(const std::vector<FenShiSession>& sessions, const std::vector<int>& olderDayMinutes)
{
    // The extra slot holds the closing end of the axis: two sessions of 120 minutes make 241
    // slots.
    int slots = 1;
    for (const FenShiSession& session : sessions) {
        slots += session.Minutes();
    }
    for (const int minutes : olderDayMinutes) {
        slots += minutes;
    }
    return slots;
}

} // namespace pxr9::intraday
