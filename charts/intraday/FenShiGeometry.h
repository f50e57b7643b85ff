#pragma once
// The intraday chart's arithmetic, free of any window: how the five panes share the chart's
// height, how values and minutes map to pixels, which pane and area a point lies in, and how the
// price pane's range is made symmetric around the previous close. The chart window keeps one
// FenShiGeometry and paints and hit-tests through it.

#include "platform/core/Geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pxr9::intraday {

inline constexpr int kFenShiPaneCount = 5;
inline constexpr int kMinPaneHeight = 34;
inline constexpr int kTimeAxisHeight = 16;
inline constexpr int kFenShiAxisWidth = 65;
inline constexpr int kHitTolerance = 5;

struct FenShiPane
{
    bool shown = false;
    int height = 0;        // the body, below the separator
    double weight = 0.8;   // share of the free height
    bool separated = true; // a 1-pixel separator lies above the body (panes 1 to 4)
    int separatorY = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    int gridLevels = 3;
};

// Where a point lies: the pane and its area (0 an axis, 1 the legend band, 2 the plot).
struct FenShiHit
{
    int pane = -1;
    int area = -1;
};

// A trading session as hours and minutes; the end hour runs past 24 for a session over midnight.
struct FenShiSession
{
    int startHour = 0;
    int startMinute = 0;
    int endHour = 0;
    int endMinute = 0;

    [[nodiscard]] int Minutes() const { return (endHour * 60 + endMinute) - (startHour * 60 + startMinute); }
};

// Distance in pixels from the point to the segment a-b.
[[nodiscard]] double DistanceToSegment(CPoint point, CPoint a, CPoint b);

class FenShiGeometry
{
public:
    FenShiGeometry();

    std::array<FenShiPane, kFenShiPaneCount> panes;
    int width = 0;
    int height = 0;
    int axisWidth = kFenShiAxisWidth;
    int timeAxisTop = 0;
    double pixelsPerMinute = 0.0;

    // Heights and separators of the shown panes from their weights, and the time axis's top.
    void RecalcLayout();
    // The drag limits of a separated pane's splitter: how far up (negative) and down it may move.
    [[nodiscard]] std::pair<int, int> SplitterLimits(int pane) const;
    // The separator of `pane` moved to newY: it and the nearest shown pane above share the change,
    // their weights scaled to keep the new proportion.
    void MoveSeparator(int pane, int newY);
    // The nearest shown pane above `pane`; -1 none.
    [[nodiscard]] int PaneAbove(int pane) const;
    [[nodiscard]] int ShownCount() const;

    [[nodiscard]] int GetPaneBodyTop(int pane) const;
    [[nodiscard]] int GetPaneDrawTop(int pane) const;
    [[nodiscard]] int GetPaneDrawBottom(int pane) const;
    [[nodiscard]] int GetPlotLeft() const { return axisWidth + 1; }
    [[nodiscard]] int GetPlotRight() const { return width - axisWidth - 2; }
    // The left edge of the left (side non-zero) or the right axis.
    [[nodiscard]] int GetAxisLeft(int side) const { return side != 0 ? 0 : width - axisWidth; }

    [[nodiscard]] double IndexToX(int index) const { return index * pixelsPerMinute + axisWidth + 1; }
    [[nodiscard]] int XToIndex(double x) const;
    [[nodiscard]] double ValueToY(double value, int pane) const;
    [[nodiscard]] float YToValue(double y, int pane) const;
    [[nodiscard]] std::optional<FenShiHit> HitTest(int x, int y) const;

    // Pixels per minute for the number of minute slots on the axis.
    void UpdateMinuteWidth(int slots);
};

// The price pane's range: symmetric around the previous close, its half a whole number of five
// price units at the digits.
[[nodiscard]] std::pair<double, double> SymmetricPriceRange(double lowest, double highest, double previousClose,
                                                            int digits);
// A pane's range put on the decimal grid: the minimum rounded down, the maximum up, each ignoring
// excesses below 0.02 of a unit.
[[nodiscard]] std::pair<double, double> RoundRangeToDigits(double minimum, double maximum, int digits);
// A price put on the decimal grid (truncated, snapped to a neighbouring unit within 0.02).
[[nodiscard]] double SnapPriceToGrid(double price, int digits);
// Slots of the time axis: one, every session minute of the latest day, and the minutes of the
// older days shown.
[[nodiscard]] int MinuteSlots(const std::vector<FenShiSession>& sessions, const std::vector<int>& olderDayMinutes);

} // namespace pxr9::intraday
