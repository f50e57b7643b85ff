#pragma once
// IDrawingChart: what the drawing tools of a K-line chart pane need of their chart, so that the
// drawing library never depends on the chart's own headers. The K-line chart implements it.
//
// Horizontal positions count bars of the chart's bar list: bar index i lies in the slot starting at
// IndexToX(i) = plot left + pitch * (i - first visible bar), pitch = bar width + bar gap. Times are
// bar times in seconds. Vertical positions are per pane (0 the main pane .. 4). UI thread only.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <vector>

class CVirtualScreen;
class CVirtualWnd;

namespace pxr9::drawing {

// The price series CollectPricePoints gives: closes, highs or lows.
enum class PriceKind
{
    Close = 1,
    High = 2,
    Low = 3,
};

class IDrawingChart
{
public:
    virtual ~IDrawingChart() = default;

    // --- Bars across ------------------------------------------------------------------------------
    // The left x of the plotting area.
    [[nodiscard]] virtual int GetPlotLeft() const = 0;
    [[nodiscard]] virtual int GetBarWidth() const = 0;
    // Bar width + bar gap, in whole pixels.
    [[nodiscard]] virtual int GetBarPitch() const = 0;
    [[nodiscard]] virtual int GetFirstVisibleBar() const = 0;
    // Bars in view (0 when no data is shown).
    [[nodiscard]] virtual int GetVisibleBarCount() const = 0;
    // The time of bar `index` (an index of a bar in view).
    [[nodiscard]] virtual std::uint32_t GetBarTime(int index) const = 0;
    // Empty bar slots shown right of the last bar.
    [[nodiscard]] virtual int GetRightSpace() const = 0;

    // --- The K-line store, for the chart's code, period and custom count ---------------------------
    // Bars from time1 to time2 (0 for equal times); -1 when either is not known or time2 < time1.
    [[nodiscard]] virtual int GetBarCountBetween(std::uint32_t time1, std::uint32_t time2) const = 0;
    // The time `offset` bars after (before, when negative) `time`, stopping at the store's ends;
    // `time` itself when the store does not know it.
    [[nodiscard]] virtual std::uint32_t GetBarTimeByOffset(std::uint32_t time, int offset) const = 0;
    // The chart's KLineType (period code).
    [[nodiscard]] virtual int GetKLineType() const = 0;

    // --- Values down ------------------------------------------------------------------------------
    [[nodiscard]] virtual bool IsPaneShown(int pane) const = 0;
    // The pane's drawing area: (plot left, draw top, plot left + chart width - axis width - 1,
    // draw top + draw height).
    [[nodiscard]] virtual CRect GetPaneRect(int pane) const = 0;
    // A price (an indicator value on panes 1..4) to the pane's y, not rounded.
    [[nodiscard]] virtual float PriceToY(float price, int pane) const = 0;
    [[nodiscard]] virtual float YToPrice(double y, int pane) const = 0;

    // --- Regression -------------------------------------------------------------------------------
    // Appends one point (bar centre x, y of the value) per bar from the bar under xFrom up to, not
    // including, the bar under xTo; nothing when no data is shown or either x lies outside the bars.
    virtual void CollectPricePoints(int xFrom, int xTo, PriceKind kind, std::vector<CPoint>& points) const = 0;

    // --- Screen -----------------------------------------------------------------------------------
    // The chart's window and its screen, which lends DCs for text measurement; may be null in
    // tests without a screen.
    [[nodiscard]] virtual CVirtualScreen* GetScreen() const = 0;
    [[nodiscard]] virtual CVirtualWnd* GetWnd() const = 0;
    // The chart background of the current theme (exclusive-or blits are made against it).
    [[nodiscard]] virtual COLORREF GetBackgroundColor() const = 0;

    // --- Derived ----------------------------------------------------------------------------------
    [[nodiscard]] int IndexToX(int index) const
    {
        return GetPlotLeft() + GetBarPitch() * (index - GetFirstVisibleBar());
    }
    // The x where the data ends: plot left + pitch * bars in view - bar width.
    [[nodiscard]] int GetDataRightX() const
    {
        return GetPlotLeft() + GetBarPitch() * GetVisibleBarCount() - GetBarWidth();
    }
};

} // namespace pxr9::drawing
