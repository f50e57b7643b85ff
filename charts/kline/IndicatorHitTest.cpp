/*
 * Decides whether a point touches an indicator by walking its output lines and stopping at the
 * first hit. Each line is first clipped to the frame's bars, then tested by its draw style, and
 * lines drawn by series are tested further by their kind. The helpers take buffer indices and
 * subtract the frame's base to reach the line's own values, so they rely on the clipping done
 * before them. The bars' own volume or amount columns come last. Nothing is kept between calls.
 */
#include "charts/kline/IndicatorHitTest.h"

#include <algorithm>
#include <cmath>

namespace pxr9::kline {
namespace {

bool Near(CPoint p, CPoint a, CPoint b)
{
    return PointToSegmentDistance(p, a, b) <= kHitDistance;
}

bool Inside(const CRect& rect, CPoint p)
{
    // Right and bottom are exclusive, so a box from x 10 to 15 covers the pixels 10 to 14.
    return rect.left <= p.x && p.x < rect.right && rect.top <= p.y && p.y < rect.bottom;
}

bool HitPlain(const IndicatorLine& line, const IndicatorFrame& f, int b, int e, CPoint p)
{
    // Each step tests the segment from the previous bar to this one, hence the start at b + 1. A
    // range of a single bar has no segment and is not hit.
    for (int i = b + 1; i < e; ++i) {
        const CPoint from(f.Cx(i - 1), f.Y(line.values[i - 1 - f.base]));
        const CPoint to(f.Cx(i), f.Y(line.values[i - f.base]));
        if (Near(p, from, to)) {
            return true;
        }
    }
    return false;
}

bool HitChain(const IndicatorLine& line, const IndicatorFrame& f, int b, int e, CPoint p)
{
    bool started = false;
    CPoint previous;
    for (const LooseValue& point : line.points) {
        const int i = point.nIndex + f.base;
        if (i < b || i >= e) {
            // A point outside the range does not break the chain: the next point inside is joined
            // to the last one inside.
            continue;
        }
        const CPoint here(f.Cx(i), f.Y(point.value));
        if (started && Near(p, previous, here)) {
            return true;
        }
        previous = here;
        started = true;
    }
    return false;
}

bool HitBoxes(const IndicatorLine& line, const IndicatorFrame& f, int b, int e, CPoint p)
{
    return std::any_of(line.points.begin(), line.points.end(), [&](const LooseValue& point) {
        const int i = point.nIndex + f.base;
        // The range test must stay in front, because BoxOfPoint reads the line's value at the
        // point's index.
        return i >= b && i < e && Inside(BoxOfPoint(line, f, point), p);
    });
}

bool HitBySeries(const IndicatorLine& line, const IndicatorFrame& f, int b, int e, CPoint p)
{
    bool hit = false;
    switch (line.kind) {
    case kSeriesPlain:
        return HitPlain(line, f, b, e, p);
    case kSeriesSegments:
        ForEachPair(line, f, b, e, [&](const LooseValue& a, const LooseValue& c) {
            const auto [from, to] = SegmentOfPair(line, f, a, c);
            // ForEachPair cannot be stopped early, so the first hit is remembered and later pairs
            // skip the distance.
            hit = hit || Near(p, from, to);
        });
        return hit;
    case kSeriesPolyline:
        return HitChain(line, f, b, e, p);
    case kSeriesSticks:
        return HitBoxes(line, f, b, e, p);
    case kSeriesPartLine:
        ForEachPair(line, f, b, e, [&](const LooseValue& a, const LooseValue& c) {
            hit = hit ||
                  Near(p, CPoint(f.Cx(a.nIndex + f.base), f.Y(a.value)), CPoint(f.Cx(c.nIndex + f.base), f.Y(c.value)));
        });
        return hit;
    default: // texts, icons and distributions are not hit
        return false;
    }
}

bool HitLine(const IndicatorLine& line, const IndicatorFrame& f, bool volumeColumns, CPoint p)
{
    // The line's begin and end count from its own value 0, the frame's from the buffer. With base
    // 100, begin 5 and start 90, testing begins at bar 105.
    const int b = std::max(f.start, line.begin + f.base);
    const int e = std::min(f.end, line.end + f.base);
    // A line without values is not hit, even when it has listed points.
    if (line.values == nullptr || b >= e) {
        return false;
    }
    const auto value = [&](int i) { return line.values[i - f.base]; };
    switch (line.drawStyle) {
    case kDrawBySeries:
        return HitBySeries(line, f, b, e, p);
    case kDrawVolStick:
        if (volumeColumns) {
            return false; // the bars' own columns stand for this line
        }
        for (int i = b; i < e; ++i) {
            if (Inside(CRect(f.X(i), f.Y(value(i)), f.X(i) + f.geometry.barWidth, f.geometry.GetPaneDrawBottom(f.pane)),
                       p)) {
                return true;
            }
        }
        return false;
    case kDrawCircleDot:
        for (int i = b; i < e; ++i) {
            // Equal ends turn the segment distance into the distance from the dot's centre.
            if (Near(p, CPoint(f.Cx(i), f.Y(value(i))), CPoint(f.Cx(i), f.Y(value(i))))) {
                return true;
            }
        }
        return false;
    case kDrawLineStick:
    case kDrawColourStick:
        for (int i = b; i < e; ++i) {
            if (Near(p, CPoint(f.Cx(i), f.Y(value(i))), CPoint(f.Cx(i), f.Y(0.0)))) {
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

} // namespace

double PointToSegmentDistance(CPoint p, CPoint a, CPoint b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0) {
        // Clamping measures beyond an end from that end. For a (0, 0), b (10, 0) and p (13, 4), t
        // drops from 1.3 to 1 and the distance is 5, which still counts as a hit.
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    }
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool HitTestIndicatorLines(const IndicatorObject& indicator, const IndicatorFrame& f, CPoint point)
{
    const bool volume = indicator.Name() == L"VOL";
    const bool amount = indicator.Name() == L"AMOUNT";
    const IndicatorOutput& output = indicator.Output();
    for (int index = 0; index < output.lineCount; ++index) {
        if (HitLine(output.lines[static_cast<std::size_t>(index)], f, volume || amount, point)) {
            return true;
        }
    }
    if (!volume && !amount) {
        return false;
    }
    for (int i = f.start; i < f.end; ++i) {
        const KLineBar& bar = f.bars[static_cast<std::size_t>(i)];
        // The column runs from the bar's amount or volume to 0; Column orders the corners, so a
        // reversed axis needs no case here.
        if (Inside(f.Column(i, amount ? bar.amount : bar.volume, 0.0), point)) {
            return true;
        }
    }
    return false;
}

} // namespace pxr9::kline
