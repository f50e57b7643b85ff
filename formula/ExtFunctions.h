#pragma once
// The rules of the extended functions (ids 8400 + index): bar counting, regression, turning
// points, tower values, date lookups and the drawing functions whose results carry marked points.
// A rule fills the result series from its begin to the last bar, or stops early, leaving an empty
// result.

#include "formula/ExtFunctionArgs.h"

#include <vector>

namespace pxr9::formula {

// A turning point of the zigzag functions.
struct ValueFoot
{
    int index;
    float value;
};

namespace detail {

enum class RuleResult
{
    Done,    // values computed from the result's begin
    Stopped, // nothing (more) to compute: the result is empty
};

using ExtRule = RuleResult (*)(ExtFunctionArgs&);

// The rule of a table index (0 .. 65); null for the functions without one.
[[nodiscard]] ExtRule FindExtRule(int index);

// The turning points of argument 0 by the percentage of argument 1 (at its begin).
void BuildTurningPoints(ExtFunctionArgs& args, std::vector<ValueFoot>& points);
// Replaces argument 0's values by the bar prices it selects (0 open, 1 high, 2 low, 3 close).
void SelectPriceSeries(ExtFunctionArgs& args);

RuleResult Beeline(ExtFunctionArgs& args);
RuleResult Backset(ExtFunctionArgs& args);
RuleResult BarsCount(ExtFunctionArgs& args);
RuleResult BarsLast(ExtFunctionArgs& args);
RuleResult BarsSince(ExtFunctionArgs& args);
RuleResult Dma(ExtFunctionArgs& args);
RuleResult HhvBars(ExtFunctionArgs& args);
RuleResult LlvBars(ExtFunctionArgs& args);
RuleResult Upward(ExtFunctionArgs& args);
RuleResult Downward(ExtFunctionArgs& args);
RuleResult SlowUpCross(ExtFunctionArgs& args);
RuleResult SlowDownCross(ExtFunctionArgs& args);
RuleResult LongCross(ExtFunctionArgs& args);
RuleResult SelfAdd(ExtFunctionArgs& args);
RuleResult Sine(ExtFunctionArgs& args);
RuleResult Cosine(ExtFunctionArgs& args);
RuleResult Tangent(ExtFunctionArgs& args);
RuleResult ArcSine(ExtFunctionArgs& args);
RuleResult ArcCosine(ExtFunctionArgs& args);
RuleResult ArcTangent(ExtFunctionArgs& args);
RuleResult Backset2(ExtFunctionArgs& args);
RuleResult IntPart(ExtFunctionArgs& args);
RuleResult RefLast(ExtFunctionArgs& args);
RuleResult RefBegin(ExtFunctionArgs& args);
RuleResult Between(ExtFunctionArgs& args);
RuleResult Ceiling(ExtFunctionArgs& args);
RuleResult Filter(ExtFunctionArgs& args);
RuleResult Floor(ExtFunctionArgs& args);
RuleResult Range(ExtFunctionArgs& args);
RuleResult Rgb(ExtFunctionArgs& args);

RuleResult Forcast(ExtFunctionArgs& args);
RuleResult Slope(ExtFunctionArgs& args);
RuleResult ValueDay(ExtFunctionArgs& args);
RuleResult ValueAverage(ExtFunctionArgs& args);
RuleResult TowerValue(ExtFunctionArgs& args);

RuleResult Zig(ExtFunctionArgs& args);
RuleResult Peak2(ExtFunctionArgs& args);
RuleResult PeakBars2(ExtFunctionArgs& args);
RuleResult Trough2(ExtFunctionArgs& args);
RuleResult TroughBars2(ExtFunctionArgs& args);
RuleResult Peak(ExtFunctionArgs& args);
RuleResult PeakBars(ExtFunctionArgs& args);
RuleResult Trough(ExtFunctionArgs& args);
RuleResult TroughBars(ExtFunctionArgs& args);

RuleResult DrawIcon(ExtFunctionArgs& args);
RuleResult DrawLine(ExtFunctionArgs& args);
RuleResult DrawText(ExtFunctionArgs& args);
RuleResult PolyLine(ExtFunctionArgs& args);
RuleResult StickLine(ExtFunctionArgs& args);
RuleResult PolyLineValue(ExtFunctionArgs& args);
RuleResult PolyLineTime(ExtFunctionArgs& args);
RuleResult PartLine(ExtFunctionArgs& args);
RuleResult DeployRef(ExtFunctionArgs& args);
RuleResult DeploySum(ExtFunctionArgs& args);
RuleResult DeployWin(ExtFunctionArgs& args);

} // namespace detail
} // namespace pxr9::formula
