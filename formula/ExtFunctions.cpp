/*
 * Turns the table index of an extended function into the rule that computes it, by position in a
 * constant table.
 */
#include "formula/ExtFunctions.h"

#include <array>

namespace pxr9::formula::detail {

// An entry's position is its index, so id 8439 gives index 39 and Zig; inserting or dropping an
// entry would shift all later ones.
ExtRule FindExtRule(int index)
{
    // Indexes 10, 21, 22, 34, 38, 44, 45, 49 and 55 have no rule.
    static constexpr std::array<ExtRule, 66> kRules = {
        Beeline,   Beeline,      Beeline,       Backset,      BarsCount, BarsLast,    BarsSince, Dma,        HhvBars,
        LlvBars,   nullptr,      Peak2,         PeakBars2,    Trough2,   TroughBars2, Forcast,   Slope,      Upward,
        Downward,  SlowUpCross,  SlowDownCross, nullptr,      nullptr,   ValueDay,    SelfAdd,   Sine,       Cosine,
        Tangent,   ArcSine,      ArcCosine,     ArcTangent,   Backset2,  TowerValue,  IntPart,   nullptr,    RefLast,
        RefBegin,  ValueAverage, nullptr,       Zig,          Peak,      PeakBars,    Trough,    TroughBars, nullptr,
        nullptr,   DrawIcon,     DrawLine,      DrawText,     nullptr,   DeployRef,   DeploySum, DeployWin,  PolyLine,
        StickLine, nullptr,      PolyLineValue, PolyLineTime, Between,   Ceiling,     Filter,    Floor,      LongCross,
        Range,     PartLine,     Rgb,
    };
    // Tested before the cast below, which would turn a negative index into a huge one.
    if (index < 0 || index >= static_cast<int>(kRules.size())) {
        return nullptr;
    }
    // Still null for the gaps in the table.
    return kRules[static_cast<std::size_t>(index)];
}

} // namespace pxr9::formula::detail
