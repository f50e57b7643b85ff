#pragma once
// ShapeRecord: one shape a pane's painter draws, in screen points, as the painter's shape list and
// the hit test keep it. XorColor: the colour to draw into an inverting blit so that the pixel shows
// a wanted colour over a known background.

#include "charts/drawing/DrawLineModel.h"
#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <optional>

struct ShapeRecord
{
    DrawLineType type = 0;
    CPoint firstPoint;
    CPoint secondPoint; // (0, 0) for shapes recorded from one point
    COLORREF color = 0;
    BYTE hasText = 0; // 1 for text shapes
    CString text;
    LOGFONTW font{};
    // A text shape's size as its last paint measured it; empty until then (the hit test measures).
    std::optional<CSize> measuredTextSize;
};

// Whether the shape is the one of a line of this type between these points: how a shape, the hit
// shape and a pane's line are matched.
[[nodiscard]] inline bool IsSameShape(const ShapeRecord& shape, DrawLineType type, CPoint first, CPoint second)
{
    return shape.type == type && shape.firstPoint == first && shape.secondPoint == second;
}

// The colour whose red, green and blue bytes are those of a and b exclusive-or'ed (high byte 0).
// Blitted with SRCINVERT over background b, a pixel of XorColor(c, b) shows as c.
[[nodiscard]] constexpr COLORREF XorColor(COLORREF a, COLORREF b)
{
    return (a ^ b) & 0x00FFFFFFu;
}

// The colour a line carries to a painter that blits texts and placed arrows as they stand (the
// intraday and tick charts): for those two kinds the colour mixed with the chart background, for
// every other type the colour itself.
[[nodiscard]] inline COLORREF MixedDisplayColour(DrawLineType type, COLORREF color, COLORREF background)
{
    return type == pxr9::drawing::kLineText || pxr9::drawing::IsArrowLineType(type) ? XorColor(color, background)
                                                                                    : color;
}
