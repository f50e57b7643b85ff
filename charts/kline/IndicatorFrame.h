#pragma once
// IndicatorFrame: where one indicator's values lie in one pane of the K-line chart: bar columns,
// bar middles and value rows. The painter and the hit test place every element through it, so a
// line is hit exactly where it is drawn.

#include "charts/kline/ChartPalette.h"
#include "charts/kline/KLineGeometry.h"
#include "charts/kline/PaneRange.h"
#include "formula/IndicatorObject.h"
#include "marketdata/KLineBuffer.h"
#include "platform/core/Geometry.h"

#include <utility>
#include <vector>

namespace pxr9::kline {

// Draw kinds of a formula line (its drawing keyword).
enum IndicatorDrawKind : int
{
    kDrawBySeries = 0,
    kDrawVolStick = 1,
    kDrawCircleDot = 3,
    kDrawLineStick = 4,
    kDrawColourStick = 6,
};

// The geometry of one indicator in one pane: bar and value positions, the bars drawn.
struct IndicatorFrame
{
    const KLineGeometry& geometry;
    const std::vector<KLineBar>& bars;
    const ChartPalette& palette;
    int pane;
    int base;          // buffer index of the lines' value 0
    float percentBase; // the first shown bar's open, for percent coordinates
    int start;         // first bar drawn (the pane's marker moves it for partial repaints)
    int end;           // one past the last shown bar

    [[nodiscard]] int X(int i) const { return geometry.IndexToX(i); }
    [[nodiscard]] int Cx(int i) const { return geometry.IndexToX(i) + geometry.barWidth / 2; }
    [[nodiscard]] int Y(double value) const
    {
        return RoundPixel(static_cast<float>(geometry.ValueToY(
            static_cast<float>(geometry.PriceToValue(static_cast<float>(value), pane, percentBase)), pane)));
    }
    // A column from value a to value b across bar i: ordered, one pixel taller at the bottom.
    [[nodiscard]] CRect Column(int i, double a, double b) const
    {
        CRect rect(X(i), Y(a), X(i) + geometry.barWidth, Y(b));
        NormalizeRect(rect);
        rect.bottom += 1;
        return rect;
    }
};

// The listed points of a line as pairs (0, 1), (2, 3), ...: calls draw(A, B) for each complete
// pair whose bars both lie in [b, e).
template <typename Draw>
void ForEachPair(const IndicatorLine& line, const IndicatorFrame& f, int b, int e, Draw draw)
{
    for (std::size_t n = 0; n + 1 < line.points.size(); n += 2) {
        const LooseValue& a = line.points[n];
        const LooseValue& c = line.points[n + 1];
        const int ia = a.nIndex + f.base;
        const int ic = c.nIndex + f.base;
        if (ia >= b && ia < e && ic >= b && ic < e) {
            draw(a, c);
        }
    }
}

// The segment drawn for the listed pair A, B of a segments line: from A to B, extended to the
// middle of the first shown bar when the line's name is "10" or "11" and to the middle of the last
// shown bar when it is "1" or "11". A pair on one bar has no slope and is not extended.
inline std::pair<CPoint, CPoint> SegmentOfPair(const IndicatorLine& line, const IndicatorFrame& f, const LooseValue& a,
                                               const LooseValue& c)
{
    const bool extendLeft = line.name == L"10" || line.name == L"11";
    const bool extendRight = line.name == L"1" || line.name == L"11";
    const int xA = f.Cx(a.nIndex + f.base);
    const int yA = f.Y(a.value);
    const int xB = f.Cx(c.nIndex + f.base);
    const int yB = f.Y(c.value);
    const auto at = [&](int x) { return yA + (x - xA) * (yA - yB) / (xA - xB); };
    CPoint from(xA, yA);
    CPoint to(xB, yB);
    if (xA != xB && extendLeft) {
        const int xL = f.Cx(f.geometry.firstShown);
        from = CPoint(xL, at(xL));
    }
    if (xA != xB && extendRight) {
        const int xR = f.Cx(f.end - 1);
        to = CPoint(xR, at(xR));
    }
    return {from, to};
}

// The box drawn for a listed point of a sticks line: from the line's value to the point's value,
// as wide as the line's stick width at that bar (at least one pixel), centred in the bar's slot.
inline CRect BoxOfPoint(const IndicatorLine& line, const IndicatorFrame& f, const LooseValue& point)
{
    const int i = point.nIndex + f.base;
    const auto j = static_cast<std::size_t>(point.nIndex);
    const int width = j < line.stickWidths.size() ? static_cast<int>(line.stickWidths[j]) : 0;
    CRect box(f.X(i), f.Y(line.values[point.nIndex]), f.X(i) + width, f.Y(point.value));
    NormalizeRect(box);
    box.bottom += 1;
    box.OffsetRect((f.geometry.barWidth - box.Width()) / 2, 0);
    if (box.Width() == 0) {
        box.right = box.left + 1;
    }
    return box;
}

} // namespace pxr9::kline
