/*
 * Turns a click into a yes or no by mapping data indices and values to rounded pixels and testing
 * the click against the shapes between them. HitTestIndicatorLines clips each line to a common
 * index range, and OnLine then picks the shape by draw style, handing box series to InBoxes.
 * HitTestColumns runs the same distance test on sticks whose values come from a callback. Nothing
 * is kept between calls, and each search stops at the first hit.
 */
#include "charts/intraday/PaneHitTest.h"

#include "charts/drawing/LineAnchors.h"
#include "charts/intraday/FenShiGeometry.h"
#include "formula/ArrayBe.h"

#include <algorithm>

namespace pxr9::intraday {

namespace {

using pxr9::drawing::RoundFloatSnap;

// Pixels of the chart's data indices and of a pane's values.
struct PanePixels
{
    const IIndicatorPaneChart& chart;
    int pane;

    [[nodiscard]] int X(int index) const { return RoundFloatSnap(static_cast<float>(chart.IndexToX(index))); }
    [[nodiscard]] int Y(double value) const { return RoundFloatSnap(static_cast<float>(chart.ValueToY(value, pane))); }
};

bool Near(CPoint point, CPoint a, CPoint b)
{
    return DistanceToSegment(point, a, b) <= kHitTolerance;
}

// A box of a box series: centred on the index, as wide as the index's stick width, from the
// line's value to the entry's value.
bool InBoxes(const PanePixels& px, const IndicatorLine& line, int from, int to, CPoint point)
{
    // The entries carry their own data index, so the walk goes over them rather than over the
    // indices. Skipping those outside the range also bounds the index used on line.values below.
    for (const LooseValue& entry : line.points) {
        if (entry.nIndex < from || entry.nIndex >= to) {
            continue;
        }
        const auto at = static_cast<std::size_t>(entry.nIndex);
        const int width = at < line.stickWidths.size() ? static_cast<int>(line.stickWidths[at]) : 1;
        // An index without a stick width counts as one pixel wide. For x = 100 and a width of 7,
        // left is 97 and the box takes clicks from 97 to 104, both ends included; no hit tolerance
        // is added.
        const int left = px.X(entry.nIndex) - width / 2;
        const int y1 = px.Y(line.values[entry.nIndex]);
        const int y2 = px.Y(entry.value);
        // Either value may be the greater one, so the vertical bounds are sorted before the
        // comparison.
        if (point.x >= left && point.x <= left + width && point.y >= std::min(y1, y2) && point.y <= std::max(y1, y2)) {
            return true;
        }
    }
    return false;
}

bool OnLine(const PanePixels& px, const IndicatorLine& line, bool volumeLike, int from, int to, CPoint point)
{
    if (line.drawStyle == 0 && line.kind == kSeriesSticks) {
        return InBoxes(px, line, from, to, point);
    }
    for (int i = from; i < to; ++i) {
        const CPoint here(px.X(i), px.Y(line.values[i]));
        switch (line.drawStyle) {
        case 0:
            // A segment needs the value after it, so the last index starts none and a range of one
            // index is not hit in this style.
            if (line.kind == kSeriesPlain && i + 1 < to &&
                Near(point, here, CPoint(px.X(i + 1), px.Y(line.values[i + 1])))) {
                return true;
            }
            break;
        case 1:
        case 4:
        case 6:
            // Style 1 sticks are left out in volume-like panes, which show columns instead; styles
            // 4 and 6 are tested in every pane.
            if ((line.drawStyle != 1 || !volumeLike) && Near(point, here, CPoint(here.x, px.Y(0.0)))) {
                return true;
            }
            break;
        case 3:
            // Both ends are the same point, so the distance measured is the one to the dot itself.
            if (Near(point, here, here)) {
                return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

bool IsVolumeLike(const CString& name)
{
    return name == L"VOL" || name == L"AMOUNT";
}

bool HitTestIndicatorLines(const IIndicatorPaneChart& chart, const IndicatorObject& object, int pane, CPoint point)
{
    const PanePixels px{chart, pane};
    const bool volumeLike = IsVolumeLike(object.Name());
    const IndicatorOutput& output = object.Output();
    for (int k = 0; k < output.lineCount; ++k) {
        const IndicatorLine& line = output.lines[static_cast<std::size_t>(k)];
        if (line.values == nullptr) {
            continue;
        }
        const int from = std::max(line.begin, chart.FirstDataIndex());
        // The end is exclusive. A line from 5 to 120 with a capacity of 100, on a chart showing 20
        // to 200, is tested from 20 to 99. If the ranges do not meet, the loops in OnLine and
        // InBoxes find nothing.
        const int to = std::min({line.end, chart.EndDataIndex(), line.capacity});
        if (OnLine(px, line, volumeLike, from, to, point)) {
            return true;
        }
    }
    return false;
}

bool HitTestColumns(const IIndicatorPaneChart& chart, int pane, CPoint point, const std::function<double(int)>& valueAt)
{
    const PanePixels px{chart, pane};
    const int zero = px.Y(0.0);
    for (int i = chart.FirstDataIndex(); i < chart.EndDataIndex(); ++i) {
        const int x = px.X(i);
        if (Near(point, CPoint(x, px.Y(valueAt(i))), CPoint(x, zero))) {
            return true;
        }
    }
    return false;
}

} // namespace pxr9::intraday
