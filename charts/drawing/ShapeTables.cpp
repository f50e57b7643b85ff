/*
 * Holds the constant ratio, label and polygon tables and picks one by drawing type. The three
 * lookups work alike: a switch returns a view of a static array, and a type without a table gets
 * an empty span, so a caller can loop over the result without checking the type first. The arrays
 * last as long as the program, so the spans stay valid.
 */
#include "charts/drawing/ShapeTables.h"

namespace pxr9::drawing {

namespace {

// With the first point at y 100 and the second at 200, ratio 0.618 lies at 200 - 61.8 = 138.2.
// Falling ratios therefore run from top to bottom.
constexpr std::array<ShapeLevel, 5> kFibonacciLevels{{
    {2.618, L"261.8%"},
    {1.618, L"161.8%"},
    {0.618, L"61.8%"},
    {0.5, L"50%"},
    {0.382, L"38.2%"},
}};
// Ratio and label count from opposite ends: 0.75 is labelled 25% because 1 - 0.75 = 0.25.
constexpr std::array<ShapeLevel, 3> kPercentLevels{{
    {0.75, L"25%"},
    {0.5, L"50%"},
    {0.25, L"75%"},
}};
// The level at 0.333 lies two thirds of the way from the first point: "66.7%".
constexpr std::array<ShapeLevel, 9> kComplexPercentLevels{{
    {0.875, L"12.5%"},
    {0.75, L"25%"},
    {0.667, L"33.3%"},
    {0.625, L"37.5%"},
    {0.5, L"50%"},
    {0.375, L"62.5%"},
    {0.333, L"66.7%"},
    {0.25, L"75%"},
    {0.125, L"87.5%"},
}};

constexpr std::array<double, 3> kSpeedRatios{0.333, 0.667, 1.0};
// The ratios pair up as reciprocals around 1.0, such as 0.125 with 8.0 and 0.33 with 3.03, so the
// fan has as many flatter rays as steeper ones.
constexpr std::array<double, 9> kGannRatios{0.125, 0.25, 0.33, 0.5, 1.0, 2.0, 3.03, 4.0, 8.0};

using ArrowPolygon = std::array<POINT, 7>;
// Cell coordinates with y growing downward: the tip is at (8, 2), near the top edge.
constexpr ArrowPolygon kUpArrow{{{4, 6}, {8, 2}, {12, 6}, {10, 6}, {10, 14}, {6, 14}, {6, 6}}};
constexpr ArrowPolygon kDownArrow{{{4, 10}, {6, 10}, {6, 2}, {10, 2}, {10, 10}, {12, 10}, {8, 14}}};
constexpr ArrowPolygon kUpRightArrow{{{7, 2}, {14, 2}, {14, 9}, {12, 7}, {5, 14}, {2, 11}, {9, 4}}};
constexpr ArrowPolygon kUpLeftArrow{{{2, 9}, {2, 2}, {9, 2}, {7, 4}, {14, 11}, {11, 14}, {4, 7}}};
constexpr ArrowPolygon kDownRightArrow{{{13, 7}, {13, 14}, {6, 14}, {8, 12}, {1, 5}, {4, 2}, {11, 9}}};
constexpr ArrowPolygon kDownLeftArrow{{{9, 14}, {2, 14}, {2, 7}, {4, 9}, {11, 2}, {14, 5}, {7, 12}}};

} // namespace

std::span<const ShapeLevel> LevelsOf(DrawLineType type)
{
    switch (type) {
    case kLineFibonacci:
        return kFibonacciLevels;
    case kLinePercent:
        return kPercentLevels;
    case kLineComplexPercent:
        return kComplexPercentLevels;
    default:
        return {};
    }
}

std::span<const double> FanRatiosOf(DrawLineType type)
{
    switch (type) {
    case kLineSpeed:
        return kSpeedRatios;
    case kLineGannFan:
        return kGannRatios;
    default:
        return {};
    }
}

std::span<const POINT> ArrowPolygonOf(DrawLineType type)
{
    switch (type) {
    case kLineUpArrow:
        return kUpArrow;
    case kLineDownArrow:
        return kDownArrow;
    case kLineUpRightArrow:
        return kUpRightArrow;
    case kLineUpLeftArrow:
        return kUpLeftArrow;
    case kLineDownRightArrow:
        return kDownRightArrow;
    case kLineDownLeftArrow:
        return kDownLeftArrow;
    default:
        return {};
    }
}

} // namespace pxr9::drawing
