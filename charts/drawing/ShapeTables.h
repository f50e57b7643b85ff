#pragma once
// The fixed ratios and figures of the drawing types, shared by the painter and the hit test.

#include "charts/drawing/DrawLineModel.h"
#include "platform/core/Geometry.h"

#include <array>
#include <span>

namespace pxr9::drawing {

// One level of a level tool: r of the way from the second point toward the first (beyond it for
// r > 1), with its label.
struct ShapeLevel
{
    double ratio;
    const wchar_t* label;
};

// A level tool's levels in drawing order for a first point above the second; the other direction
// draws them in reverse. Fibonacci labels give the ratio itself, the percentage tools the level's
// share of the way from the first point to the second (1 - ratio). Empty for other types.
[[nodiscard]] std::span<const ShapeLevel> LevelsOf(DrawLineType type);

// The slope ratios of the speed lines and of the Gann fan (the ray of ratio 1 passes through the
// second point); empty for other types.
[[nodiscard]] std::span<const double> FanRatiosOf(DrawLineType type);

// The 7-point polygon of an arrow in its 16 x 16 cell; empty for other types.
inline constexpr int kArrowCellSize = 16;
[[nodiscard]] std::span<const POINT> ArrowPolygonOf(DrawLineType type);

} // namespace pxr9::drawing
