#pragma once
// IDrawingChart: what the drawing tools of a chart pane need of their chart, so that the drawing
// library never depends on the charts' own headers. The K-line, intraday and tick charts implement
// it, each naming its kind's rules (DrawingKind).
//
// Horizontal positions count slots: the K-line chart's bars, the intraday chart's shown minutes, the
// tick chart's visible ticks. Slot index i lies at IndexToX(i) = plot left + slot width * (i - first
// visible slot), truncated; the K-line slot width is bar width + bar gap in whole pixels, the others
// are fractional. Times are the slots' times in seconds. Vertical positions are per pane (0 the main
// pane .. 4). UI thread only.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <cmath>
#include <cstdint>
#include <vector>

class CVirtualScreen;
class CVirtualWnd;

namespace pxr9::drawing {

class DrawingKind;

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

    // The rules of the chart's kind.
    [[nodiscard]] virtual const DrawingKind& Kind() const = 0;

    // --- Slots across ------------------------------------------------------------------------------
    // The left x of the plotting area.
    [[nodiscard]] virtual int GetPlotLeft() const = 0;
    // The K-line chart's bar width (the data ends a bar width before the last slot's end); 0 on the
    // charts whose slots are points.
    [[nodiscard]] virtual int GetBarWidth() const = 0;
    // Pixels per slot: bar width + bar gap on the K-line chart, pixels per minute or per tick.
    [[nodiscard]] virtual double GetSlotWidth() const = 0;
    [[nodiscard]] virtual int GetFirstVisibleBar() const = 0;
    // Slots in view (0 when no data is shown).
    [[nodiscard]] virtual int GetVisibleBarCount() const = 0;
    // The time of slot `index` (an index of a slot in view).
    [[nodiscard]] virtual std::uint32_t GetBarTime(int index) const = 0;
    // Empty bar slots shown right of the last bar (K-line; 0 elsewhere).
    [[nodiscard]] virtual int GetRightSpace() const = 0;

    // --- Counting and stepping slots -------------------------------------------------------------
    // The K-line chart asks its store (for its code, period and custom count); the intraday and tick
    // charts count their visible slots (CountVisibleSlots, StepVisibleSlots in LineAnchors.h).
    // Slots from time1 to time2 (0 for equal times); -1 when either is not known or time2 < time1.
    [[nodiscard]] virtual int GetBarCountBetween(std::uint32_t time1, std::uint32_t time2) const = 0;
    // The time `offset` slots after (before, when negative) `time`; 0xFFFFFFFF when the step fails.
    // The K-line store stops at its ends and gives `time` itself when it does not know it.
    [[nodiscard]] virtual std::uint32_t GetBarTimeByOffset(std::uint32_t time, int offset) const = 0;
    // The chart's KLineType (period code); 0 on the charts without periods.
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
    [[nodiscard]] double SlotX(int index) const
    {
        return GetPlotLeft() + GetSlotWidth() * (index - GetFirstVisibleBar());
    }
    [[nodiscard]] int IndexToX(int index) const { return static_cast<int>(std::trunc(SlotX(index))); }
    // The x where the data ends: plot left + slot width * slots in view - bar width.
    [[nodiscard]] int GetDataRightX() const
    {
        return static_cast<int>(std::trunc(SlotX(GetFirstVisibleBar() + GetVisibleBarCount()))) - GetBarWidth();
    }
};

} // namespace pxr9::drawing
