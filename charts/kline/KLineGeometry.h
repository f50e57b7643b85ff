#pragma once
// KLineGeometry: where everything of a K-line chart lies. Five panes (pane 0 the main pane with
// the bars, panes 1 to 4 one indicator each) share the window's height by weight; a 15-pixel time
// strip lies under the main pane; the value axis lies along the right (or left) edge and the plot
// beside it. Bars sit in slots of bar width + bar gap pixels from the plot's left edge, and every
// pane maps its value range onto its height, upright or reversed. Every painter and hit test of
// the chart places its elements through these operations, so their integer and floating-point
// steps are part of the chart's look.
//
// Plain data with the arithmetic on it: no window, no Qt. The window owns one and keeps it current.

#include <array>
#include <utility>

namespace pxr9::kline {

inline constexpr int kPaneCount = 5;
inline constexpr int kMinPaneHeight = 34;
inline constexpr int kTimeStripHeight = 15;
inline constexpr int kTitleRowHeight = 13;
inline constexpr int kPlotTopOffset = 22; // the plot area starts this far below a pane's top
inline constexpr int kMinBarWidth = 1;
inline constexpr int kMaxBarWidth = 65;
inline constexpr int kDefaultAxisWidth = 60;
inline constexpr double kMainPaneWeight = 3.0;
inline constexpr double kIndicatorPaneWeight = 0.8;
inline constexpr double kFlatRange = 1e-8;

// The value scale of the panes.
enum CoordinateType : int
{
    kCoordinateLinear = 0,
    kCoordinatePercent = 1,
    kCoordinateLog = 2,
};

// What part of a pane a point lies in (HitTest).
enum PanePart : int
{
    kPartValueAxis = 0,
    kPartTitleRow = 1,
    kPartMargin = 2,
    kPartPlot = 3,
};

// One pane's place and value range.
struct PaneGeometry
{
    int shown = 0;
    int height = 0;
    double weight = kIndicatorPaneWeight;
    int hasSplitter = 0; // 0 for the main pane
    int splitterY = 0;   // the one-pixel splitter above the pane; the pane starts below it
    double minimum = 0.0;
    double maximum = 0.0;
};

// How far a splitter may be dragged from where it is: offsets along y.
struct SplitterLimits
{
    int minimum = 0;
    int maximum = 0;
};

struct KLineGeometry
{
    // --- Panes ------------------------------------------------------------------------------------
    [[nodiscard]] int GetPaneTop(int pane) const;
    [[nodiscard]] int GetPaneBottom(int pane) const;
    [[nodiscard]] int GetPaneDrawTop(int pane) const;
    [[nodiscard]] int GetPaneDrawBottom(int pane) const;
    [[nodiscard]] int GetPaneDrawHeight(int pane) const;
    [[nodiscard]] int GetPaneCount() const;
    // The first shown pane of 1 to 4; -1 when none.
    [[nodiscard]] int FirstShownIndicatorPane() const;
    // The nearest shown pane above `pane` (pane 0 at the latest).
    [[nodiscard]] int PaneAbove(int pane) const;

    // --- Horizontal -------------------------------------------------------------------------------
    [[nodiscard]] int GetPlotLeft() const;
    [[nodiscard]] int GetPlotRight() const;
    [[nodiscard]] int GetAxisLeft() const;
    [[nodiscard]] int GetAxisRight() const;
    [[nodiscard]] int BarGap() const { return barWidth / 2; }
    [[nodiscard]] int BarSlot() const { return barWidth + BarGap(); }
    [[nodiscard]] int IndexToX(int index) const;
    [[nodiscard]] int XToIndex(int x) const;
    // How many bar slots fit the plot; at least 1.
    [[nodiscard]] int GetBarCapacity() const;

    // --- Values -----------------------------------------------------------------------------------
    // The axis value of a price: the price itself on indicator panes and linear scales, its change
    // in percent from `percentBase` (the open of the reference bar) on percent scales, its decimal
    // logarithm on logarithmic ones. A percent base of 0 gives 0 (no change can be stated).
    [[nodiscard]] double PriceToValue(float price, int pane, float percentBase) const;
    [[nodiscard]] double ValueToPrice(float value, int pane, float percentBase) const;
    [[nodiscard]] bool IsReversed(int pane) const;
    [[nodiscard]] double ValueToY(float value, int pane) const;
    [[nodiscard]] float YToValue(double y, int pane) const;

    // --- Hit test ---------------------------------------------------------------------------------
    // 1 when (x, y) lies in a shown pane, with the pane and the part (PanePart).
    [[nodiscard]] int HitTest(int x, int y, int& pane, int& part) const;

    // --- Layout -----------------------------------------------------------------------------------
    // Pane heights and splitter positions from the weights; the time strip's top.
    void RecalcLayout();
    [[nodiscard]] SplitterLimits GetSplitterLimits(int pane) const;
    // The splitter above `pane` now lies at `newY`: the pane above and this pane trade the height
    // and scale their weights with it. Returns the pane above.
    int MoveSplitter(int pane, int newY);
    // The bar width one zoom step further (odd, within 1..65); unchanged at the ends.
    [[nodiscard]] static int ZoomedBarWidth(int barWidth, bool zoomIn);

    int width = 0;
    int height = 0;
    std::array<PaneGeometry, kPaneCount> panes{};
    int barWidth = 5; // odd, 1 to 65
    int firstShown = 0;
    int axisWidth = kDefaultAxisWidth;
    int priceLabelWidth = 0;
    bool axisOnRight = true;    // the value axis along the right edge
    bool rightEdgeLabel = true; // with the axis on the left, keep the price label's margin free
    int coordinateType = kCoordinateLinear;
    int reversed = 0;    // "CoordinateReverse": the main pane's axis runs downwards
    int subReversed = 0; // "FuTuCoordinateReverse": with reversed, the indicator panes too
    int timeStripTop = 0;

private:
    [[nodiscard]] int MainMargin(int pane) const { return pane == 0 ? 1 : 0; }
    [[nodiscard]] int ScaleMinimumY(int pane) const;
    [[nodiscard]] int ScaleMaximumY(int pane) const;
    [[nodiscard]] int ScaleSpan(int pane) const;
};

// Orders the corners so that left <= right and top <= bottom.
template <typename Rect>
void NormalizeRect(Rect& rect)
{
    if (rect.left > rect.right) {
        std::swap(rect.left, rect.right);
    }
    if (rect.top > rect.bottom) {
        std::swap(rect.top, rect.bottom);
    }
}

} // namespace pxr9::kline
