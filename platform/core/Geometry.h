/*
 * Gives the plain POINT, SIZE and RECT structures value classes with arithmetic, usable in
 * constant expressions. The classes add no data, so they convert freely to and from the plain
 * structures. Rectangle operations change the object in place and do not normalize it, so width
 * and height may be negative until NormalizeRect is called.
 */
#pragma once
// CPoint, CSize and CRect with the MFC operations the windows use. A rectangle is half-open:
// right and bottom lie just outside it, as in GDI.

#include "platform/core/WinTypes.h"

#include <algorithm>

struct POINT
{
    LONG x;
    LONG y;
};
struct SIZE
{
    LONG cx;
    LONG cy;
};
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

class CSize : public SIZE
{
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int width, int height) : SIZE{width, height} {}
    constexpr CSize(const SIZE& size) : SIZE(size) {}
    constexpr bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
};

class CPoint : public POINT
{
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int px, int py) : POINT{px, py} {}
    constexpr CPoint(const POINT& point) : POINT(point) {}
    constexpr void Offset(int dx, int dy) { x += dx, y += dy; }
    constexpr void SetPoint(int px, int py) { x = px, y = py; }
    constexpr bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    // The operators that return braces build int parameters from LONG sums, which compiles only
    // while LONG is no wider than int.
    constexpr CPoint operator+(const CSize& size) const { return {x + size.cx, y + size.cy}; }
    constexpr CPoint operator-(const CSize& size) const { return {x - size.cx, y - size.cy}; }
    // The difference of two points is a size, while a point less a size is again a point.
    constexpr CSize operator-(const CPoint& other) const { return {x - other.x, y - other.y}; }
    constexpr CPoint& operator+=(const CSize& size) { return x += size.cx, y += size.cy, *this; }
    constexpr CPoint& operator-=(const CSize& size) { return x -= size.cx, y -= size.cy, *this; }
};

class CRect : public RECT
{
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rect) : RECT(rect) {}
    constexpr CRect(const CPoint& topLeft, const CSize& size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy}
    {
    }

    [[nodiscard]] constexpr int Width() const { return right - left; }
    [[nodiscard]] constexpr int Height() const { return bottom - top; }
    [[nodiscard]] constexpr CSize Size() const { return {Width(), Height()}; }
    [[nodiscard]] constexpr CPoint TopLeft() const { return {left, top}; }
    [[nodiscard]] constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Division rounds towards zero: edges 0 and 5 give 2, edges -3 and 0 give -1.
    [[nodiscard]] constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Broader than IsRectNull: {5, 5, 5, 5} is empty but not null, and so is a rectangle whose
    // edges are crossed.
    [[nodiscard]] constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    [[nodiscard]] constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    [[nodiscard]] constexpr bool PtInRect(const POINT& p) const
    {
        // With left 0 and right 10, x = 9 is inside and x = 10 is not, so adjoining rectangles
        // never share a point. A rectangle with crossed edges contains no point.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    constexpr void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    constexpr void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    constexpr void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
    // The right edge must be set first, as Width still needs the old left: edges 10 and 30 moved
    // to 5 become 5 and 25.
    constexpr void MoveToX(int x) { right = x + Width(), left = x; }
    constexpr void MoveToY(int y) { bottom = y + Height(), top = y; }
    constexpr void MoveToXY(int x, int y) { MoveToX(x), MoveToY(y); }
    // Each edge moves by the full amount, so the width grows by twice dx.
    constexpr void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
    constexpr void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    // Deflating by more than half the size crosses the edges: {0, 0, 10, 10} by 6 gives {6, 6, 4,
    // 4}, which counts as empty.
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    constexpr void NormalizeRect()
    {
        if (left > right) {
            std::swap(left, right);
        }
        if (top > bottom) {
            std::swap(top, bottom);
        }
    }
    // Intersection; an empty result becomes the null rectangle, as IntersectRect does.
    constexpr bool IntersectRect(const RECT& a, const RECT& b)
    {
        // The arguments are worked out before SetRect assigns anything, so an operand may be this
        // very rectangle. Rectangles that only touch, such as 0 to 10 and 10 to 20, give equal
        // edges and so count as empty.
        SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    // Bounding rectangle; an empty operand is ignored, as UnionRect does.
    constexpr bool UnionRect(const RECT& a, const RECT& b)
    {
        // Copies, so that an operand may be this rectangle. When both are empty, the second is
        // taken over as it stands and the answer is false.
        const CRect first(a);
        const CRect second(b);
        if (first.IsRectEmpty()) {
            *this = second;
        } else if (second.IsRectEmpty()) {
            *this = first;
        } else {
            SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
        }
        return !IsRectEmpty();
    }

    constexpr bool operator==(const RECT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    // Lets a CRect be passed without & where a RECT pointer is expected; the pointer refers to
    // this object, so writes through it change the rectangle.
    constexpr operator LPRECT() { return this; }
    constexpr operator LPCRECT() const { return this; }
};
