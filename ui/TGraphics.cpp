#include "ui/TGraphics.h"

#include "platform/gui/DC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

void CTGraphics::Blend(CDC& target, int x, int y, double oldWeight, COLORREF colour)
{
    const COLORREF old = target.GetPixel(x, y);
    if (old == CLR_INVALID) {
        return;
    }
    const double colourWeight = 1.0 - oldWeight;
    const auto mix = [&](BYTE before, BYTE added) {
        return static_cast<BYTE>(static_cast<int>(before * oldWeight) + static_cast<int>(added * colourWeight));
    };
    target.SetPixel(x, y,
                    RGB(mix(GetRValue(old), GetRValue(colour)), mix(GetGValue(old), GetGValue(colour)),
                        mix(GetBValue(old), GetBValue(colour))));
}

namespace {

// Steps the exact line from (a0, b0) to (a1, b1) along its longer axis a, one slot at a time, over
// the slots between the end points that lie in [aLow, aHigh) and whose two nearest pixels touch
// [bLow, bHigh). `blend(a, b, oldWeight)` shares the colour between pixel b (which keeps oldWeight
// of its old colour) and pixel b + 1. Indicator values can put an end point anywhere in the int
// range, so the differences are taken in 64 bits and only the clip box's slots are stepped.
template <typename Blend>
void StepAlongMajorAxis(int a0, int b0, int a1, int b1, const CRect& box, bool aIsX, Blend blend)
{
    if (a1 < a0) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const auto [aLow, aHigh] = aIsX ? std::pair(box.left, box.right) : std::pair(box.top, box.bottom);
    const auto [bLow, bHigh] = aIsX ? std::pair(box.top, box.bottom) : std::pair(box.left, box.right);
    const double slope = static_cast<double>(std::int64_t{b1} - b0) / static_cast<double>(std::int64_t{a1} - a0);
    const std::int64_t first = std::max<std::int64_t>(std::int64_t{a0} + 1, aLow);
    const std::int64_t last = std::min<std::int64_t>(std::int64_t{a1} - 1, std::int64_t{aHigh} - 1);
    for (std::int64_t a = first; a <= last; ++a) {
        const double b = b0 + slope * static_cast<double>(a - a0);
        if (b < bLow - 1 || b >= bHigh)
            continue; // neither pixel is in the box
        const int nearest = static_cast<int>(std::floor(b));
        blend(static_cast<int>(a), nearest, b - nearest);
    }
}

} // namespace

void CTGraphics::DrawLine(CDC& target, int x0, int y0, int x1, int y1, COLORREF colour)
{
    CRect box;
    target.GetClipBox(&box);
    // A segment wholly outside the clip box (with the pixel beside it) leaves the picture alone.
    if (std::max(x0, x1) < box.left - 1 || std::min(x0, x1) > box.right || std::max(y0, y1) < box.top - 1 ||
        std::min(y0, y1) > box.bottom)
        return;
    target.SetPixel(x0, y0, colour);
    const std::int64_t width = std::abs(std::int64_t{x1} - x0);
    const std::int64_t height = std::abs(std::int64_t{y1} - y0);
    if (height < width) {
        // One column at a time: the exact y lies between two rows.
        StepAlongMajorAxis(x0, y0, x1, y1, box, true, [&](int x, int row, double f) {
            Blend(target, x, row, f, colour);
            Blend(target, x, row + 1, 1.0 - f, colour);
        });
    } else if (height != 0) {
        // One row at a time: the exact x lies between two columns.
        StepAlongMajorAxis(y0, x0, y1, x1, box, false, [&](int y, int column, double f) {
            Blend(target, column, y, f, colour);
            Blend(target, column + 1, y, 1.0 - f, colour);
        });
    }
    target.SetPixel(x1, y1, colour);
}

void CTGraphics::DrawPolyline(CDC& target, std::span<const POINT> points, COLORREF colour)
{
    for (std::size_t i = 1; i < points.size(); ++i) {
        DrawLine(target, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, colour);
    }
}
