#pragma once
// TickChartGeometry: where things lie on the tick chart. Ticks are placed by their position in the
// window of ticks, not by time: tick i sits at plot left + (i - first index) x pixels per tick.
// Five panes are stacked top to bottom (pane 0 the tick prices, panes 1..4 one indicator each);
// a 15-pixel time band lies under pane 0 and 16 pixels stay free at the bottom. A pane's plotting
// area runs from its body top + 13 (the legend band above it) to its body bottom - 6.
//
// Pure arithmetic, no window: the chart keeps one and the painters, input handlers and drawing
// tools read it.

#include <array>

namespace pxr9::intraday {

// One pane of the tick chart.
struct TickPane
{
    int shown = 0;
    int height = 0;      // the body's height
    double weight = 0.8; // share of the free height
    int separated = 1;   // a 1-pixel separator line lies above the body
    int separatorY = 0;
    double minimum = 0.0; // the value range
    double maximum = 0.0;
    int gridDivisions = 3;
};

// Where a point of the chart lies (HitTest).
enum class TickArea
{
    Axis = 0,
    Legend = 1,
    Plot = 2,
};

class TickChartGeometry
{
public:
    static constexpr int kPaneCount = 5;
    static constexpr int kMinPaneHeight = 34;
    static constexpr int kTimeBandHeight = 15;
    static constexpr int kBottomMargin = 16;
    static constexpr int kLegendBand = 13;
    static constexpr int kPlotBottomMargin = 6;
    static constexpr int kDefaultAxisWidth = 65;
    static constexpr double kMainWeight = 3.0;
    static constexpr double kSubWeight = 0.8;

    TickChartGeometry();

    int width = 0;
    int height = 0;
    int axisWidth = kDefaultAxisWidth;
    int priceTagWidth = 0;      // width of "8888.88" in the axis font
    bool axisOnRight = true;    // the value axis along the right edge
    bool outerTags = true;      // price tags beside the axis
    double pixelsPerTick = 1.0; // horizontal distance of two ticks
    int firstIndex = 0;         // buffer index of the window's first tick
    int timeAxisTop = 0;        // y of the time band under pane 0
    std::array<TickPane, kPaneCount> panes;

    // Heights, separators and the time band from the size and the shown panes' weights.
    void RecalcLayout();
    [[nodiscard]] int ShownCount() const;
    // The nearest shown pane above `pane` (-1 none).
    [[nodiscard]] int ShownPaneAbove(int pane) const;
    // How far the separator of `pane` may move up (negative) and down.
    struct SplitterLimits
    {
        int up = 0;
        int down = 0;
    };
    [[nodiscard]] SplitterLimits GetSplitterLimits(int pane) const;
    // A dragged separator dropped at newTop: the pane above it and the pane itself trade the height
    // (their weights scaled with it), and the separator stays where it was dropped. False when no
    // shown pane lies above.
    bool MoveSeparator(int pane, int newTop);

    [[nodiscard]] int GetPlotLeft() const { return axisOnRight ? 0 : axisWidth + 1; }
    [[nodiscard]] int GetPlotRight() const { return axisOnRight ? width - axisWidth - 1 : width; }
    [[nodiscard]] int GetAxisLeft() const { return axisOnRight ? width - axisWidth : 0; }
    [[nodiscard]] int GetAxisRight() const { return axisOnRight ? width : axisWidth; }
    // Tick slots across the plot (at least 1).
    [[nodiscard]] int GetSlotCount() const;

    [[nodiscard]] double IndexToX(int index) const;
    [[nodiscard]] int XToIndex(double x) const;
    [[nodiscard]] double ValueToY(double value, int pane) const;
    [[nodiscard]] float YToValue(double y, int pane) const;

    [[nodiscard]] int GetPaneBodyTop(int pane) const;
    [[nodiscard]] int GetPaneDrawTop(int pane) const;
    [[nodiscard]] int GetPaneDrawBottom(int pane) const;

    // The shown pane and area under (x, y); false outside the panes, in no area or below a plot.
    bool HitTest(int x, int y, int& pane, TickArea& area) const;
    // Whether (x, y) lies in the time band within the plot's x range.
    [[nodiscard]] bool InTimeBand(int x, int y) const;
};

// The tick chart's rounding of a scaled value to whole grid steps, tolerant of float noise: a
// fraction within 0.01 of the next whole step counts as that step.
[[nodiscard]] int FloorSnap(float t);
[[nodiscard]] int CeilSnap(float t);

// The price pane's range: lowest and highest rounded outward to the digits' grid, then widened so
// that it spans a whole number of price units divisible by 3.
void ComputePriceRange(float lowest, float highest, int digits, double& minimum, double& maximum);
// A value range rounded outward to `digits` decimals.
void RoundRangeOutward(double& minimum, double& maximum, int digits);

} // namespace pxr9::intraday
