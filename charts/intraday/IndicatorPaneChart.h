#pragma once
// What the indicator-pane painter needs of the chart it paints for: where the data lies on the
// screen and how a pane maps values to rows. The intraday and the tick chart implement it; both
// then paint their indicator panes (legends, lines, value labels and grid lines) with the one
// painter.

#include "platform/core/Geometry.h"

#include <cstdint>
#include <vector>

namespace pxr9::intraday {

// One clickable item of a pane's legend line: entry 0 is the indicator's title, entry k + 1 the
// k-th listed line of the indicator.
struct LegendEntry
{
    CRect rect;                       // in chart coordinates
    std::uint8_t hover = 0;           // the mouse is inside the rectangle
    std::uint8_t opensParameters = 0; // a click opens the indicator's parameters (the title only)
    std::uint8_t boxed = 1;           // drawn with a hover frame and, for lines, a check box
    std::uint8_t lineShown = 1;       // the entry's line is drawn; a click flips it
};
using LegendEntries = std::vector<LegendEntry>;

class IIndicatorPaneChart
{
public:
    virtual ~IIndicatorPaneChart() = default;

    [[nodiscard]] virtual bool HasCode() const = 0;
    [[nodiscard]] virtual bool IsPaneShown(int pane) const = 0;
    // The data indices the lines are drawn over: [first, end). Empty without data.
    [[nodiscard]] virtual int FirstDataIndex() const = 0;
    [[nodiscard]] virtual int EndDataIndex() const = 0;
    // The index whose values the legends show (the cross-hair's, else the last).
    [[nodiscard]] virtual int LegendValueIndex() const = 0;
    [[nodiscard]] virtual double IndexToX(int index) const = 0;
    [[nodiscard]] virtual double PixelsPerIndex() const = 0;
    [[nodiscard]] virtual double ValueToY(double value, int pane) const = 0;
    [[nodiscard]] virtual int GetPlotLeft() const = 0;
    [[nodiscard]] virtual int GetPlotRight() const = 0;
    [[nodiscard]] virtual int GetPaneBodyTop(int pane) const = 0;
    [[nodiscard]] virtual double PaneMinimum(int pane) const = 0;
    [[nodiscard]] virtual double PaneMaximum(int pane) const = 0;
    [[nodiscard]] virtual int GridDivisions(int pane) const = 0;
    // The value axis the pane labels are written in: its left edge and width.
    [[nodiscard]] virtual int GetValueAxisLeft() const = 0;
    [[nodiscard]] virtual int GetValueAxisWidth() const = 0;
    [[nodiscard]] virtual int GetPriceDigits() const = 0;

    [[nodiscard]] bool HasData() const { return EndDataIndex() > FirstDataIndex(); }
};

} // namespace pxr9::intraday
