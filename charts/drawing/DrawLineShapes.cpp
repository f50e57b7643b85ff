// The shape routines of the K-line painter, one per drawing type.

#include "charts/drawing/DrawLine.h"

#include "charts/drawing/PaneGeometry.h"
#include "charts/drawing/ShapeTables.h"
#include "platform/core/Utf16Field.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace pxr9::drawing;

namespace {

// Price labels start this far left of the pane's right edge.
constexpr int kPriceLabelInset = 100;
// The sine's quarter period spans the two points.
constexpr double kPi = 3.14159;

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. The conversion is defined for every
// input: NaN becomes 0 and anything too large is held at the limit.
int TruncToInt(double value)
{
    // Half the int range leaves callers room to add a pixel coordinate to the result, as LevelY
    // does, without overflowing.
    constexpr double kLimit = std::numeric_limits<int>::max() / 2;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(std::trunc(value), -kLimit, kLimit));
}

// Both bounds are excluded, so the composite shapes put no line on the pane's border itself.
// DrawHorizontalLine and DrawVerticalLine do accept the border.
bool StrictlyBetween(int value, int low, int high)
{
    return low < value && value < high;
}

// The row of the level at `ratio`: that share of the distance from the second point toward the
// first (and beyond it above 1).
int LevelY(CPoint p1, CPoint p2, double ratio)
{
    const int distance = std::abs(p2.y - p1.y);
    // With p1.y = 100, p2.y = 300 and ratio 0.25 the step is 50 and the level lies at 250; with
    // the two points exchanged it lies at 150. Ratio 0 gives p2's row and ratio 1 gives p1's.
    const int step = TruncToInt(distance * ratio);
    return p1.y < p2.y ? p2.y - step : p2.y + step;
}

} // namespace

// False tells the caller to draw and record nothing. Points with equal x count as ordered, so
// callers still have to deal with a zero width themselves.
bool CDrawLine::OrderLeftToRight(CPoint& p1, CPoint& p2) const
{
    if (p2.x >= p1.x)
        return true;
    if (!m_kind.DrawsRightToLeft())
        return false;
    std::swap(p1, p2);
    return true;
}

// Routines that build their shape from DrawHorizontalLine or DrawVerticalLine record themselves
// first and then clear the flag, otherwise each helper line would be recorded as a shape of its
// own. The flag stays clear when they return, so it has to be set again before another shape can
// be recorded.
void CDrawLine::RecordShape(CPoint first, CPoint second, DrawLineType type, COLORREF color)
{
    if (m_recordFlag != 0)
        AddShape(first, second, type, color);
}

void CDrawLine::StrokeLine(CDC& dc, CPoint a, CPoint b, int penStyle, COLORREF color)
{
    CPen pen(penStyle, 1, color);
    CPen* previous = dc.SelectObject(&pen);
    dc.MoveTo(a);
    dc.LineTo(b);
    // The pen is local, so it must be out of the DC before its destructor deletes it.
    dc.SelectObject(previous);
}

// Repaints a stored shape through the same routine that draws it first, so RecordShape still
// applies and the record flag decides whether it is stored again. Shapes with a single anchor
// ignore `second`; only the text type uses `text` and `font`.
void CDrawLine::DrawRecorded(CDC& dc, DrawLineType type, CPoint first, CPoint second, COLORREF color,
                             const CString& text, const LOGFONTW* font)
{
    switch (type) {
    case kLineSegment:
        DrawSegment(dc, first, second, color);
        break;
    case kLineHorizontal:
        DrawHorizontalLine(dc, PS_SOLID, color, first.x, first.y);
        break;
    case kLineVertical:
        DrawVerticalLine(dc, PS_SOLID, color, first.x, first.y);
        break;
    case kLineUp45:
        Draw45Line(dc, first, color, true);
        break;
    case kLineDown45:
        Draw45Line(dc, first, color, false);
        break;
    case kLineParallel:
        DrawParallelLines(dc, first, second, color);
        break;
    case kLineSpeed:
    case kLineGannFan:
        DrawFan(dc, type, first, second, color);
        break;
    case kLineFibonacci:
    case kLinePercent:
    case kLineComplexPercent:
        DrawLevels(dc, type, first, second, color);
        break;
    case kLineRegression:
    case kLineRegressionChannel:
        DrawRegression(dc, type, first, second, color);
        break;
    case kLineCycle:
        DrawCycleLines(dc, first, second, color);
        break;
    case kLineFibonacciCycle:
        DrawFibonacciCycle(dc, first, color);
        break;
    case kLineRectangle:
        DrawRectangle(dc, first, second, color);
        break;
    case kLineText:
        DrawTextAt(dc, first, text, font, color);
        break;
    case kLineTrend:
        DrawTrendLine(dc, first, second, color);
        break;
    case kLineSine:
        DrawSine(dc, first, second, color);
        break;
    case kLineArc:
        DrawArc(dc, first, second, color);
        break;
    default:
        if (IsArrowLineType(type))
            DrawArrow(dc, type, first, color);
        // Unused codes draw nothing.
        break;
    }
}

void CDrawLine::DrawSegment(CDC& dc, CPoint p1, CPoint p2, COLORREF color)
{
    if (p1 == p2)
        return;
    // Recorded before clipping and with the original points, so a segment wholly outside the pane
    // is still kept.
    RecordShape(p1, p2, kLineSegment, color);
    if (const auto part = ClipSegment(GetPaneRect(), p1, p2))
        StrokeLine(dc, part->first, part->second, PS_SOLID, color);
}

void CDrawLine::DrawTrendLine(CDC& dc, CPoint p1, CPoint p2, COLORREF color)
{
    if (p1 == p2)
        return;
    // The record holds the two given points, not the extended ends, which depend on the current
    // pane rectangle.
    RecordShape(p1, p2, kLineTrend, color);
    if (const auto line = ExtendLineToPane(GetPaneRect(), p1, p2, ExtendMode::Through))
        StrokeLine(dc, line->first, line->second, PS_SOLID, color);
}

void CDrawLine::DrawHorizontalLine(CDC& dc, int penStyle, COLORREF color, int x, int y)
{
    // One-point shapes store (0, 0) as their second point; it carries no position.
    RecordShape(CPoint(x, y), CPoint(0, 0), kLineHorizontal, color);
    const CRect pane = GetPaneRect();
    if (y >= pane.top && y <= pane.bottom)
        StrokeLine(dc, CPoint(pane.left, y), CPoint(pane.right, y), penStyle, color);
}

void CDrawLine::DrawVerticalLine(CDC& dc, int penStyle, COLORREF color, int x, int y)
{
    RecordShape(CPoint(x, y), CPoint(0, 0), kLineVertical, color);
    const CRect pane = GetPaneRect();
    if (x >= pane.left && x <= pane.right)
        StrokeLine(dc, CPoint(x, pane.top), CPoint(x, pane.bottom), penStyle, color);
}

void CDrawLine::Draw45Line(CDC& dc, CPoint p1, COLORREF color, bool rising)
{
    RecordShape(p1, CPoint(0, 0), rising ? kLineUp45 : kLineDown45, color);
    const CRect pane = GetPaneRect();
    // The point is passed twice because the mode, not a second point, gives the direction.
    const auto line = ExtendLineToPane(pane, p1, p1, rising ? ExtendMode::Rising : ExtendMode::Falling);
    if (!line)
        return;
    // An anchor inside the pane starts a ray that runs to the border. From an anchor outside, the
    // whole stretch crossing the pane is drawn.
    if (IsInPane(p1.x, p1.y))
        StrokeLine(dc, p1, RayEnd(rising ? RayKind::Rising45 : RayKind::Falling45, p1, p1, *line), PS_SOLID, color);
    else
        StrokeLine(dc, line->first, line->second, PS_SOLID, color);
}

void CDrawLine::DrawParallelLines(CDC& dc, CPoint p1, CPoint p2, COLORREF color)
{
    // A vertical pair has no finite slope, so it is dropped before anything is recorded.
    if (p1.x == p2.x)
        return;
    RecordShape(p1, p2, kLineParallel, color);
    m_recordFlag = 0;
    const CRect pane = GetPaneRect();
    const float k = LocalSlope(pane, p1, p2);
    const int through = LocalIntercept(pane, p1, k);
    const int rise = LocalY(pane, p2.y) - LocalY(pane, p1.y);
    // The lines share slope k: one through both points, one shifted by `rise`, and one through the
    // corner (p2.x, p1.y). With local points (10, 20) and (30, 60), k is 2 and the intercepts are
    // 0, 40 and -40, so the outer lines lie equally far from the middle one.
    for (const int b : {through, through + rise, LocalIntercept(pane, CPoint(p2.x, p1.y), k)}) {
        if (const auto line = GetPaneCrossings(pane, k, b))
            StrokeLine(dc, line->first, line->second, PS_SOLID, color);
    }
}

void CDrawLine::DrawFan(CDC& dc, DrawLineType type, CPoint p1, CPoint p2, COLORREF color)
{
    // K-line: drawn from the left point whichever way the mouse went; the other charts draw only
    // from left to right.
    if (!OrderLeftToRight(p1, p2))
        return;
    // Checked after the ordering, because LocalSlope needs two different x values.
    if (p1.x == p2.x)
        return;
    RecordShape(p1, p2, type, color);
    const CRect pane = GetPaneRect();
    const float k = LocalSlope(pane, p1, p2);
    const bool fromPoint = IsInPane(p1.x, p1.y);
    // Keeps the gaps of the dotted pens from being filled with the DC's background colour.
    dc.SetBkMode(TRANSPARENT);
    for (const double ratio : FanRatiosOf(type)) {
        // Each ray passes through p1 with a multiple of the slope toward p2: for k = 0.5 a ratio
        // of 2 gives slope 1. Ratio 1 is the line through p2 itself and is the solid one.
        const auto slope = static_cast<float>(ratio * k);
        const auto line = GetPaneCrossings(pane, slope, LocalIntercept(pane, p1, slope));
        // A ray that misses the pane is skipped alone; the others may still cross it.
        if (!line)
            continue;
        const int style = ratio == 1.0 ? PS_SOLID : PS_DOT;
        if (fromPoint)
            StrokeLine(dc, p1, RayEnd(RayKind::Fan, p1, p2, *line), style, color);
        else
            StrokeLine(dc, line->first, line->second, style, color);
    }
}

void CDrawLine::DrawLevels(CDC& dc, DrawLineType type, CPoint p1, CPoint p2, COLORREF color)
{
    RecordShape(p1, p2, type, color);
    // Must come after the shape's own record and before the first DrawHorizontalLine, which would
    // otherwise record the level lines separately.
    m_recordFlag = 0;
    const CRect pane = GetPaneRect();
    for (const int y : {p1.y, p2.y}) {
        if (StrictlyBetween(y, pane.top, pane.bottom))
            DrawHorizontalLine(dc, PS_SOLID, color, p1.x, y);
    }
    // Without a height all levels would fall on the same row, so only the lines at the points are
    // drawn.
    if (p1.y == p2.y)
        return;
    dc.SetBkMode(TRANSPARENT);
    // A copy, so that reversing the order leaves the shared table alone. The order affects only
    // the drawing sequence, since LevelY works from the ratio.
    std::vector<ShapeLevel> levels(LevelsOf(type).begin(), LevelsOf(type).end());
    if (p1.y > p2.y)
        std::reverse(levels.begin(), levels.end());
    // Labels, prices and lines go in three separate passes, so the dotted lines are drawn after
    // all the texts.
    for (const ShapeLevel& level : levels) {
        const int y = LevelY(p1, p2, level.ratio);
        if (StrictlyBetween(y, pane.top, pane.bottom))
            DrawTextAt(dc, CPoint(pane.left, y + 1), CString(level.label), &m_labelLogFont, LabelColour(color));
    }
    for (const ShapeLevel& level : levels) {
        const int y = LevelY(p1, p2, level.ratio);
        if (!StrictlyBetween(y, pane.top, pane.bottom))
            continue;
        CString price;
        // The price is read back from the level's truncated pixel row, so it belongs to the line
        // as drawn and can differ slightly from the exact ratio of the two prices.
        price.Format(L"%.3f", static_cast<double>(m_chart->YToPrice(y, m_pane)));
        DrawTextAt(dc, CPoint(pane.right - kPriceLabelInset, y + 1), price, &m_labelLogFont, LabelColour(color));
    }
    for (const ShapeLevel& level : levels) {
        const int y = LevelY(p1, p2, level.ratio);
        if (StrictlyBetween(y, pane.top, pane.bottom))
            DrawHorizontalLine(dc, PS_DOT, color, p1.x, y);
    }
}

void CDrawLine::DrawRegression(CDC& dc, DrawLineType type, CPoint p1, CPoint p2, COLORREF color)
{
    if (!OrderLeftToRight(p1, p2))
        return;
    if (p1 == p2)
        return;
    // Only the x range enters the fit; the y values of the points are replaced by the result.
    const auto regression = ComputeRegression(p1.x, p2.x);
    if (!regression)
        return;
    const auto lineY = [&regression](int x, int offset) {
        return TruncToInt(static_cast<double>(x) * regression->slope + offset);
    };
    // The shape is kept on the regression line, not where the mouse put it.
    p1.y = lineY(p1.x, regression->intercept);
    p2.y = lineY(p2.x, regression->intercept);
    RecordShape(p1, p2, type, color);
    const CRect pane = GetPaneRect();
    // The upper and lower offsets are full intercepts used in place of the regression's own, not
    // distances added to it. All three lines share one slope.
    for (const int offset : {regression->intercept, regression->upperOffset, regression->lowerOffset}) {
        const CPoint from(p1.x, lineY(p1.x, offset));
        const CPoint to(p2.x, lineY(p2.x, offset));
        if (const auto part = ClipSegment(pane, from, to))
            StrokeLine(dc, part->first, part->second, PS_SOLID, color);
        if (type != kLineRegressionChannel || !IsInPane(to.x, to.y))
            continue;
        // The channel goes on, dotted, from the end of the range to the pane's border.
        if (const auto line = ExtendLineToPane(pane, from, to, ExtendMode::Through)) {
            // The extended line crosses the border twice; the crossing with the larger x is the
            // one ahead of the range.
            const CPoint border = line->first.x > line->second.x ? line->first : line->second;
            if (border.x > to.x)
                StrokeLine(dc, to, border, PS_DOT, color);
        }
    }
}

void CDrawLine::DrawCycleLines(CDC& dc, CPoint p1, CPoint p2, COLORREF color)
{
    if (!OrderLeftToRight(p1, p2))
        return;
    if (p1 == p2)
        return;
    RecordShape(p1, p2, kLineCycle, color);
    m_recordFlag = 0;
    const CRect pane = GetPaneRect();
    const int step = p2.x - p1.x;
    // Here the points differ only in y. A zero step would divide by zero below or never advance
    // the loop, so a single line is drawn instead.
    if (step == 0) {
        if (StrictlyBetween(p1.x, pane.left, pane.right))
            DrawVerticalLine(dc, PS_SOLID, color, p1.x, p1.y);
        return;
    }
    // Cycles left of the pane are skipped without walking them one by one.
    const std::int64_t firstCycle = p1.x < pane.left ? (static_cast<std::int64_t>(pane.left) - p1.x) / step : 0;
    // With p1.x = -95, step 20 and pane.left = 10, firstCycle is 105 / 20 = 5 and x starts at 5;
    // the strict test drops it and the first line stands at 25. The 64-bit x cannot overflow when
    // a large step carries it past the pane.
    for (std::int64_t x = p1.x + firstCycle * step; x <= pane.right; x += step) {
        if (StrictlyBetween(static_cast<int>(x), pane.left, pane.right))
            DrawVerticalLine(dc, PS_SOLID, color, static_cast<int>(x), p1.y);
    }
}

void CDrawLine::DrawFibonacciCycle(CDC& dc, CPoint p1, COLORREF color)
{
    RecordShape(p1, CPoint(0, 0), kLineFibonacciCycle, color);
    m_recordFlag = 0;
    // Refreshed on each call so the lines follow the current zoom; without a chart the previous
    // spacing is kept. The K-line chart counts in whole pixels.
    if (m_chart != nullptr)
        m_barSpacing = m_kind.IsKLine() ? std::trunc(m_chart->GetSlotWidth()) : m_chart->GetSlotWidth();
    const CRect pane = GetPaneRect();
    const LOGFONTW labelFont = DefaultTextFont();
    dc.SetBkMode(TRANSPARENT);
    if (StrictlyBetween(p1.x, pane.left, pane.right)) {
        DrawVerticalLine(dc, PS_SOLID, color, p1.x, p1.y);
        DrawTextAt(dc, CPoint(p1.x, pane.top + 1), CString(L"0"), &labelFont, LabelColour(color));
    }
    if (p1.x > pane.right)
        return;
    for (std::size_t i = 1; i < m_fibonacci.size(); ++i) {
        // From p1.x = 100 with a spacing of 7.5, the number 5 gives 137.5 and the line stands at
        // 137. The value stays 64-bit until the range test has passed, and only then is it
        // narrowed to int.
        const auto x = static_cast<std::int64_t>(std::trunc(p1.x + m_fibonacci[i] * m_barSpacing));
        if (x <= pane.left || x >= pane.right)
            continue;
        DrawVerticalLine(dc, PS_DOT, color, static_cast<int>(x), p1.y);
        CString label;
        label.Format(L"%d", m_fibonacci[i]);
        DrawTextAt(dc, CPoint(static_cast<int>(x), pane.top + 1), label, &labelFont, LabelColour(color));
    }
}

void CDrawLine::DrawRectangle(CDC& dc, CPoint p1, CPoint p2, COLORREF color)
{
    if (p1 == p2)
        return;
    RecordShape(p1, p2, kLineRectangle, color);
    CPen pen(PS_SOLID, 1, color);
    CPen* previousPen = dc.SelectObject(&pen);
    // The empty brush leaves the inside unpainted, so the chart stays visible through the
    // rectangle.
    CGdiObject* previousBrush = dc.SelectStockObject(NULL_BRUSH);
    if (IsInPane(p1.x, p1.y) && IsInPane(p2.x, p2.y)) {
        dc.Rectangle(p1.x, p1.y, p2.x, p2.y);
    } else {
        // The corners may come in any order, while the intersection needs left <= right and top <=
        // bottom. A rectangle cut by the pane is outlined as its visible part, so the cut sides
        // run along the pane's edge.
        CRect spanned(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y));
        CRect inside;
        if (inside.IntersectRect(spanned, GetPaneRect()))
            dc.Rectangle(&inside);
    }
    dc.SelectObject(previousPen);
    if (previousBrush != nullptr)
        dc.SelectObject(static_cast<CBrush*>(previousBrush));
}

void CDrawLine::DrawSine(CDC& dc, CPoint p1, CPoint p2, COLORREF color)
{
    const CRect pane = GetPaneRect();
    // Also guards the reserve below, where a negative width would turn into a huge size.
    if (pane.Width() <= 0)
        return;
    RecordShape(p1, p2, kLineSine, color);
    std::vector<POINT> curve;
    curve.reserve(static_cast<std::size_t>(pane.Width()));
    for (int x = pane.left; x < pane.right; ++x) {
        // t is 0 at p1.x and 1 at p2.x, and runs on outside that range, so the wave fills the
        // pane's width. Equal x values give a flat line at p1.y instead of a division by zero.
        const float t = p1.x == p2.x ? 0.0F : static_cast<float>(x - p1.x) / static_cast<float>(p2.x - p1.x);
        // For (100, 200) and (300, 100), x = 200 gives t = 0.5, a sine of about 0.707 and y = 129.
        // The curve leaves p1 at its middle height and peaks at p2.
        const int y = TruncToInt(p1.y + std::sin(t * kPi * 0.5) * (p2.y - p1.y));
        curve.push_back(POINT{x, y});
    }
    CPen pen(PS_SOLID, 1, color);
    CPen* previous = dc.SelectObject(&pen);
    dc.Polyline(curve.data(), static_cast<int>(curve.size()));
    dc.SelectObject(previous);
}

// Draws half an ellipse that starts at p1 and has p2 at its middle. The position of p2 relative to
// p1 selects which half, and p1 and `end` are opposite ends of one axis.
void CDrawLine::DrawArc(CDC& dc, CPoint p1, CPoint p2, COLORREF color)
{
    if (p1 == p2)
        return;
    RecordShape(p1, p2, kLineArc, color);
    const int rx = std::abs(p1.x - p2.x);
    const int ry = std::abs(p1.y - p2.y);
    CRect bounds;
    CPoint end;
    if (p1.y >= p2.y && p1.x <= p2.x) { // right half
        // For p1 = (100, 200) and p2 = (140, 170), rx is 40 and ry is 30: the box is (60, 140) to
        // (140, 200), the arc ends at (100, 140) and p2 is its rightmost point.
        bounds = CRect(p1.x - rx, p1.y - 2 * ry, p1.x + rx, p1.y);
        end = CPoint(p1.x, p1.y - 2 * ry);
    } else if (p1.y >= p2.y) { // upper half
        bounds = CRect(p1.x - 2 * rx, p1.y - ry, p1.x, p1.y + ry);
        end = CPoint(p1.x - 2 * rx, p1.y);
    } else if (p1.x >= p2.x) { // left half
        bounds = CRect(p1.x - rx, p1.y, p1.x + rx, p1.y + 2 * ry);
        end = CPoint(p1.x, p1.y + 2 * ry);
    } else { // lower half
        bounds = CRect(p1.x, p1.y - ry, p1.x + 2 * rx, p1.y + ry);
        end = CPoint(p1.x + 2 * rx, p1.y);
    }
    CPen pen(PS_SOLID, 1, color);
    CPen* previous = dc.SelectObject(&pen);
    // Relies on the DC's default counterclockwise direction; clockwise would draw the opposite
    // half, away from p2.
    dc.Arc(bounds.left, bounds.top, bounds.right, bounds.bottom, p1.x, p1.y, end.x, end.y);
    dc.SelectObject(previous);
}

void CDrawLine::DrawArrow(CDC& dc, DrawLineType type, CPoint p1, COLORREF color)
{
    RecordShape(p1, CPoint(0, 0), type, color);
    const CRect pane = GetPaneRect();
    // p1 is the top left corner of the arrow's cell, and it alone decides visibility. The arrow
    // has been recorded by then, so one scrolled out of view is kept.
    if (!pane.PtInRect(p1))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    CBitmap cell;
    // Made from the target DC, because a new memory DC holds a monochrome bitmap and a cell
    // compatible with it would lose the colour.
    if (!cell.CreateCompatibleBitmap(&dc, kArrowCellSize, kArrowCellSize))
        return;
    memory.SelectObject(&cell);
    // Black is zero, and exclusive-or with zero leaves the chart unchanged around the polygon.
    memory.FillSolidRect(0, 0, kArrowCellSize, kArrowCellSize, RGB(0, 0, 0));
    // Blitted by inversion over the chart background, so drawn in colour ^ background.
    const COLORREF shown = BlitColour(color);
    CPen pen(PS_SOLID, 1, shown);
    CBrush brush(shown);
    memory.SelectObject(&pen);
    memory.SelectObject(&brush);
    const std::span<const POINT> polygon = ArrowPolygonOf(type);
    memory.Polygon(polygon.data(), static_cast<int>(polygon.size()));
    // Over the plain background the exclusive-or yields the wanted colour; over other pixels the
    // result differs. Blitting the same arrow twice at one place removes it again.
    dc.BitBlt(p1.x, p1.y, kArrowCellSize, kArrowCellSize, &memory, 0, 0, SRCINVERT);
}
