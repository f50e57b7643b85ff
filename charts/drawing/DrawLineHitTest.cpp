// Hit testing and selection marks of the K-line painter.

#include "charts/drawing/DrawLine.h"

#include "charts/drawing/PaneGeometry.h"
#include "charts/drawing/ShapeTables.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

using namespace pxr9::drawing;

namespace {

// A line is hit within this many pixels (exclusive); the rectangle's sides within 2.
constexpr int kTolerance = 4;
constexpr int kRectangleTolerance = 2;
constexpr int kHandleHalf = 3;
constexpr COLORREF kHandleColor = 0xFF00FF;

// Cuts the fraction toward zero (-2.7 gives -2) and makes huge values castable, since casting a
// double beyond the int range is undefined. The limit is half the int range, so a pixel coordinate
// can still be added to the result; NaN becomes 0.
int TruncToInt(double value)
{
    constexpr double kLimit = std::numeric_limits<int>::max() / 2;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(std::trunc(value), -kLimit, kLimit));
}

// Both ends are excluded: a tolerance of 4 accepts differences of -3 to 3, a band seven pixels
// wide.
bool Within(std::int64_t difference, int tolerance)
{
    return difference > -tolerance && difference < tolerance;
}

// The distance of the pane-local point (X, Y) to the line of slope k and intercept b: vertical for
// flat lines, horizontal for steep ones.
std::int64_t LineDistance(int localX, int localY, float k, int b)
{
    // On a steep line a small sideways miss is a large vertical one. With k = 10 and b = 0, the
    // point (5, 60) is 10 rows off the line but only one column, so it counts as near. The split
    // also means that the division below never sees a slope of 0.
    if (std::fabs(k) <= 1.0F)
        return static_cast<std::int64_t>(localY) - (TruncToInt(static_cast<double>(localX) * k) + b);
    return static_cast<std::int64_t>(localX) - TruncToInt((static_cast<double>(localY) - b) / k);
}

// These types are hit as a whole box, so they get no end marks to drag.
bool IsHandleLess(DrawLineType type)
{
    return type == kLineText || IsArrowLineType(type);
}

} // namespace

bool CDrawLine::IsInPane(int x, int y) const
{
    return IsInPaneRect(GetPaneRect(), x, y);
}

// The first match in list order wins where shapes overlap, and its copy becomes both the selection
// and the chart kind's hit shape. A point outside the pane returns before either is touched.
bool CDrawLine::HitTest(int x, int y)
{
    if (!IsInPane(x, y))
        return false;
    for (const ShapeRecord& shape : m_shapes) {
        if (HitTestShape(shape, x, y)) {
            m_selected = shape;
            m_kind.HitShape() = shape;
            return true;
        }
    }
    // A miss inside the pane keeps the earlier selection and puts it back as the hit shape, so
    // only the return value tells a hit from a miss.
    m_kind.HitShape() = m_selected;
    return false;
}

bool CDrawLine::HitTestShape(const ShapeRecord& record, int x, int y) const
{
    const CPoint p1 = record.firstPoint;
    const CPoint p2 = record.secondPoint;
    switch (record.type) {
    case kLineHorizontal:
        return y == p1.y;
    case kLineVertical:
        return x == p1.x;
    case kLineRectangle: {
        const int left = std::min(p1.x, p2.x);
        const int right = std::max(p1.x, p2.x);
        const int top = std::min(p1.y, p2.y);
        const int bottom = std::max(p1.y, p2.y);
        // Only the four sides count, not the inside. With corners (10, 10) and (50, 30), the point
        // (30, 11) hits the top side while (30, 20) misses.
        const bool onHorizontalSide =
            left <= x && x <= right && (Within(y - p1.y, kRectangleTolerance) || Within(y - p2.y, kRectangleTolerance));
        const bool onVerticalSide = top <= y && y <= bottom &&
                                    (Within(x - left, kRectangleTolerance) || Within(x - right, kRectangleTolerance));
        return onHorizontalSide || onVerticalSide;
    }
    case kLineText:
        return HitTextShape(record, x, y);
    case kLineFibonacci:
    case kLinePercent:
    case kLineComplexPercent: {
        if (Within(y - p1.y, kTolerance) || Within(y - p2.y, kTolerance))
            return true;
        const int distance = std::abs(p2.y - p1.y);
        const bool downward = p1.y <= p2.y;
        for (const ShapeLevel& level : LevelsOf(record.type)) {
            // Fibonacci levels are measured from the second point, the percentages from the first.
            const int step = TruncToInt(distance * level.ratio);
            // With the points at rows 100 and 200, a ratio of 0.25 gives a step of 25: row 175 for
            // Fibonacci, row 125 for the percentages. If the second point is the higher one, both
            // directions flip.
            const int levelY = record.type == kLineFibonacci ? (downward ? p2.y - step : p2.y + step)
                                                             : (downward ? p1.y + step : p1.y - step);
            if (Within(y - levelY, kTolerance))
                return true;
        }
        return false;
    }
    case kLineCycle: {
        // The spacing ignores which point is further left; the repeated lines always run
        // rightwards from the first point. Both points in one column would make it 0 and break the
        // divisions below, so that case tests the single line alone.
        const int step = std::abs(p1.x - p2.x);
        if (step == 0)
            return Within(x - p1.x, kTolerance);
        // The cycles k = 0 .. (right - left) / step that do not pass the right edge; only the two
        // around x can be near it.
        const CRect pane = GetPaneRect();
        const std::int64_t lastCycle = (pane.right - pane.left) / step;
        // With the first point at 100, a step of 30 and x = 158, this is 58 / 30 = 1, so columns
        // 130 and 160 are tested and 160 is hit. Left of the first point it is -1, which leaves
        // only cycle 0, so a cursor up to three pixels left of the first line still hits it.
        const std::int64_t below = x >= p1.x ? (static_cast<std::int64_t>(x) - p1.x) / step : -1;
        for (const std::int64_t cycle : {below, below + 1}) {
            const std::int64_t cycleX = p1.x + cycle * step;
            if (cycle >= 0 && cycle <= lastCycle && cycleX <= pane.right && Within(x - cycleX, kTolerance))
                return true;
        }
        return false;
    }
    case kLineFibonacciCycle: {
        if (Within(x - p1.x, kTolerance))
            return true;
        for (std::size_t i = 1; i < m_fibonacci.size(); ++i) {
            // The table entries count bars, so the columns spread with the bar spacing: an entry
            // of 5 at 8 pixels per bar lies 40 pixels right of the first point.
            if (Within(x - static_cast<std::int64_t>(std::trunc(p1.x + m_fibonacci[i] * m_barSpacing)), kTolerance))
                return true;
        }
        return false;
    }
    case kLineRegression:
    case kLineRegressionChannel: {
        // The line is computed anew from the two columns; the stored rows of the points play no
        // part. Without a result the shape cannot be hit.
        const auto regression = ComputeRegression(p1.x, p2.x);
        if (!regression)
            return false;
        // The plain regression ends at its second point, both ends excluded, while the channel
        // runs on to the right.
        const bool inRange = record.type == kLineRegression ? (p1.x < x && x < p2.x) : x > p1.x;
        if (!inRange)
            return false;
        // The three values are all full intercepts added to x * slope, not distances from the
        // middle line.
        for (const int offset : {regression->upperOffset, regression->intercept, regression->lowerOffset}) {
            if (Within(y - TruncToInt(static_cast<double>(x) * regression->slope + offset), kTolerance))
                return true;
        }
        return false;
    }
    case kLineSine: {
        // t is 0 at the first point and 1 at the second, which is a quarter wave. From (100, 200)
        // to (150, 100), column 150 gives row 100 and column 200 is back near row 200. The wave
        // has no left or right end here. Points in one column would divide by zero, so t stays 0.
        const float t = p1.x == p2.x ? 0.0F : static_cast<float>(x - p1.x) / static_cast<float>(p2.x - p1.x);
        return Within(y - TruncToInt(std::sin(t * 3.14159 * 0.5) * (p2.y - p1.y) + p1.y), kTolerance);
    }
    default:
        if (IsArrowLineType(record.type))
            return p1.x < x && x < p1.x + kArrowCellSize && p1.y < y && y < p1.y + kArrowCellSize;
        return HitLineShape(record, x, y);
    }
}

bool CDrawLine::HitLineShape(const ShapeRecord& record, int x, int y) const
{
    const CRect pane = GetPaneRect();
    const CPoint p1 = record.firstPoint;
    const CPoint p2 = record.secondPoint;
    // Slopes and intercepts below are in pane-local coordinates, so the cursor must be converted
    // too; the span checks compare chart-window values with each other.
    const int localX = LocalX(pane, x);
    const int localY = LocalY(pane, y);
    switch (record.type) {
    case kLineSegment:
    case kLineTrend: {
        // Points in one column have no finite slope, so this case is settled before LocalSlope is
        // asked.
        if (p1.x == p2.x) {
            const bool inSpan = record.type == kLineTrend || (std::min(p1.y, p2.y) <= y && y <= std::max(p1.y, p2.y));
            return Within(x - p1.x, kTolerance) && inSpan;
        }
        const float k = LocalSlope(pane, p1, p2);
        // A trend line has no ends; a segment stops at its end columns, without tolerance.
        const bool inSpan = record.type == kLineTrend || (std::min(p1.x, p2.x) <= x && x <= std::max(p1.x, p2.x));
        return inSpan && Within(LineDistance(localX, localY, k, LocalIntercept(pane, p1, k)), kTolerance);
    }
    case kLineUp45:
        return x > p1.x && Within(localY - (LocalY(pane, p1.y) + (localX - LocalX(pane, p1.x))), kTolerance);
    case kLineDown45:
        return x > p1.x && Within(localY - (LocalY(pane, p1.y) - (localX - LocalX(pane, p1.x))), kTolerance);
    case kLineParallel: {
        const float k = LocalSlope(pane, p1, p2);
        const int fromFirst = LocalIntercept(pane, p1, k);
        // This line passes through the first point's column at the second point's row. With slope
        // 2, a local first x of 10 and a local second y of 60, the intercept is 60 - 20 = 40, and
        // column 10 gives row 60 again.
        const int throughSecond = LocalY(pane, p2.y) - TruncToInt(static_cast<double>(LocalX(pane, p1.x)) * k);
        const int belowFirst = LocalIntercept(pane, CPoint(p2.x, p1.y), k);
        for (const int b : {fromFirst, throughSecond, belowFirst}) {
            if (Within(localY - (TruncToInt(static_cast<double>(localX) * k) + b), kTolerance))
                return true;
        }
        return false;
    }
    case kLineSpeed:
    case kLineGannFan: {
        if (p1.x == p2.x)
            return Within(x - p1.x, kTolerance);
        if (x <= std::min(p1.x, p2.x))
            return false;
        const float k = LocalSlope(pane, p1, p2);
        for (const double ratio : FanRatiosOf(record.type)) {
            // Each ratio scales the slope, and the intercept is taken anew from the first point so
            // that the rays share that origin. With k = 2, a ratio of 0.5 gives a ray of slope 1.
            const auto slope = static_cast<float>(ratio * k);
            if (Within(LineDistance(localX, localY, slope, LocalIntercept(pane, p1, slope)), kTolerance))
                return true;
        }
        return false;
    }
    case kLineArc:
        break;
    default:
        return false;
    }

    // The arc: the half ellipse the painter draws, tested on the cursor's side of its centre.
    const int rx = std::abs(p1.x - p2.x);
    const int ry = std::abs(p1.y - p2.y);
    // The half width is the divisor below.
    if (rx == 0)
        return false;
    CPoint centre;
    int low = 0;
    int high = 0;
    // The centre takes its column from one point and its row from the other, so the arc meets
    // both. From (100, 50) to (140, 80) the centre is (140, 50), the half axes are 40 and 30, and
    // the columns run from 100 to 180.
    if (p1.y < p2.y && p1.x < p2.x) { // lower half
        centre = CPoint(p2.x, p1.y);
        low = p1.x;
        high = p1.x + 2 * rx;
    } else if (p1.y < p2.y) { // left half
        centre = CPoint(p1.x, p2.y);
        low = p2.x;
        high = p1.x;
    } else if (p2.x < p1.x) { // upper half
        centre = CPoint(p2.x, p1.y);
        low = p1.x - 2 * rx;
        high = p1.x;
    } else { // right half
        centre = CPoint(p1.x, p2.y);
        low = p1.x;
        high = p2.x;
    }
    if (x < low || x > high)
        return false;
    const double dx = static_cast<double>(x - centre.x) / rx;
    // In that example column 164 gives dx = 0.6 and an extent of 30 * 0.8 = 24. Below the centre
    // the arc is then at row 74, and rows 71 to 77 hit.
    const double extent = ry * std::sqrt(std::max(0.0, 1.0 - dx * dx));
    const double arcY = y < centre.y ? centre.y - extent : (y > centre.y ? centre.y + extent : centre.y);
    return std::fabs(y - arcY) < kTolerance;
}

bool CDrawLine::HitTextShape(const ShapeRecord& record, int x, int y) const
{
    // A size already stored in the record saves borrowing a device context; text that cannot be
    // measured cannot be hit.
    const std::optional<CSize> measured = record.measuredTextSize ? record.measuredTextSize : MeasureText(record);
    if (!measured)
        return false;
    const CSize size = *measured;
    const CPoint p1 = record.firstPoint;
    return p1.x < x && x < p1.x + size.cx && p1.y < y && y < p1.y + size.cy;
}

std::optional<CSize> CDrawLine::MeasureText(const ShapeRecord& record) const
{
    CVirtualScreen* screen = m_chart != nullptr ? m_chart->GetScreen() : nullptr;
    CVirtualWnd* wnd = m_chart != nullptr ? m_chart->GetWnd() : nullptr;
    if (screen == nullptr || wnd == nullptr)
        return std::nullopt;
    CDC* dc = screen->GetChildDC(1, wnd);
    if (dc == nullptr)
        return std::nullopt;
    CFont font;
    font.CreateFontIndirect(&record.font);
    CFont* previous = dc->SelectObject(&font);
    const CSize size = dc->GetTextExtent(record.text);
    // The old font must go back before the borrowed context is released and before the local font
    // is destroyed at the end of the function.
    dc->SelectObject(previous);
    screen->ReleaseChildDC(1, dc);
    return size;
}

// Tests the rectangles that DrawSelectionMarks last stored, so the marks of this same record must
// have been drawn before. The first handle wins where the two overlap, and the output stays
// unchanged on a miss.
bool CDrawLine::HitHandle(CPoint point, int& handle, const ShapeRecord& record)
{
    if (IsHandleLess(record.type))
        return false;
    if (m_handles[0].PtInRect(point)) {
        handle = 0;
        return true;
    }
    if (m_handles[1].PtInRect(point)) {
        handle = 1;
        return true;
    }
    return false;
}

void CDrawLine::DrawSelectionMarks(CDC& dc, const ShapeRecord& record)
{
    if (IsHandleLess(record.type))
        return;
    m_recordFlag = 0;
    CPoint p1 = record.firstPoint;
    CPoint p2 = record.secondPoint;
    if (record.type == kLineRegression || record.type == kLineRegressionChannel) {
        // The anchors' own rows need not lie on the computed line, so the marks are moved onto it.
        if (const auto regression = ComputeRegression(p1.x, p2.x)) {
            p1.y = TruncToInt(static_cast<double>(p1.x) * regression->slope + regression->intercept);
            p2.y = TruncToInt(static_cast<double>(p2.x) * regression->slope + regression->intercept);
        }
    }
    m_handles[0] = CRect(p1.x - kHandleHalf, p1.y - kHandleHalf, p1.x + kHandleHalf, p1.y + kHandleHalf);
    m_handles[1] = CRect(p2.x - kHandleHalf, p2.y - kHandleHalf, p2.x + kHandleHalf, p2.y + kHandleHalf);
    DrawRectangle(dc, m_handles[0].TopLeft(), m_handles[0].BottomRight(), kHandleColor);
    const bool oneHandle = IsOnePointLineType(record.type);
    // Coinciding marks are drawn once: in the erasing mode a second pass over the same pixels
    // would undo the first.
    if (!oneHandle && m_handles[1].TopLeft() != m_handles[0].TopLeft())
        DrawRectangle(dc, m_handles[1].TopLeft(), m_handles[1].BottomRight(), kHandleColor);
}

void CDrawLine::EraseSelectionMarks(CDC& dc, const ShapeRecord& record)
{
    // With this mode, painting the same pixels twice brings the old ones back, so erasing repeats
    // the drawing with the same points. Afterwards the mode is set to R2_COPYPEN, whatever it was
    // before.
    dc.SetROP2(R2_NOTXORPEN);
    DrawSelectionMarks(dc, record);
    dc.SetROP2(R2_COPYPEN);
}

// Moves both points by the cursor's travel, then shifts them together so that their rows stay
// inside the pane and the height is kept. Columns are not limited. The type is read from
// m_selected, so that must be the shape being moved.
void CDrawLine::OffsetShapePoints(CPoint& first, CPoint& second, int fromX, int fromY, int toX, int toY) const
{
    const int dx = toX - fromX;
    const int dy = toY - fromY;
    const int height = second.y - first.y;
    first.Offset(dx, dy);
    second.Offset(dx, dy);
    const CRect pane = GetPaneRect();
    if (first.y < pane.top + 1) {
        first.y = pane.top + 1;
        second.y = pane.top + 1 + height;
    } else if (first.y > pane.bottom - 1) {
        first.y = pane.bottom - 1;
        second.y = pane.bottom - 1 + height;
    }
    if (IsOnePointLineType(m_selected.type))
        return;
    // In a pane from 0 to 200, rows 150 and 190 moved down by 30 become 180 and 220; the second is
    // set to 199 and the first to 159. This check comes last, so for a shape taller than the pane
    // the second point stays inside and the first may not.
    if (second.y < pane.top + 1) {
        second.y = pane.top + 1;
        first.y = pane.top + 1 - height;
    } else if (second.y > pane.bottom - 1) {
        second.y = pane.bottom - 1;
        first.y = pane.bottom - 1 - height;
    }
}

// Finds the shape by type and both points, and removes the first match only, so an identical
// duplicate stays. The selection is not cleared here.
bool CDrawLine::RemoveShape(const ShapeRecord& record)
{
    const auto found = std::find_if(m_shapes.begin(), m_shapes.end(), [&record](const ShapeRecord& shape) {
        return IsSameShape(shape, record.type, record.firstPoint, record.secondPoint);
    });
    if (found == m_shapes.end())
        return false;
    m_shapes.erase(found);
    return true;
}
