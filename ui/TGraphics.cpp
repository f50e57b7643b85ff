#include "ui/TGraphics.h"

#include "platform/gui/DC.h"

#include <cmath>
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

void CTGraphics::DrawLine(CDC& target, int x0, int y0, int x1, int y1, COLORREF colour)
{
    target.SetPixel(x0, y0, colour);
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    if (std::abs(dy) < std::abs(dx)) {
        // One column at a time: the exact y lies between two rows.
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const double slope = static_cast<double>(dy) / dx;
        double y = y0 + slope;
        for (int x = x0 + 1; x < x1; ++x, y += slope) {
            const int row = static_cast<int>(std::trunc(y));
            const double f = y - row;
            Blend(target, x, row, f, colour);
            Blend(target, x, row + 1, 1.0 - f, colour);
        }
    } else if (dy != 0) {
        // One row at a time: the exact x lies between two columns.
        if (y1 < y0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const double slope = static_cast<double>(dx) / dy;
        double x = x0 + slope;
        for (int y = y0 + 1; y < y1; ++y, x += slope) {
            const int column = static_cast<int>(std::trunc(x));
            const double f = x - column;
            Blend(target, column, y, f, colour);
            Blend(target, column + 1, y, 1.0 - f, colour);
        }
    }
    target.SetPixel(x1, y1, colour);
}

void CTGraphics::DrawPolyline(CDC& target, std::span<const POINT> points, COLORREF colour)
{
    for (std::size_t i = 1; i < points.size(); ++i) {
        DrawLine(target, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, colour);
    }
}
