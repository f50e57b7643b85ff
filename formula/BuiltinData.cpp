// "sumbars", and the quote-depth and financial functions, whose data this system does not
// supply: they yield 0 over their argument's range.

#include "formula/BuiltinFunctions.h"

#include "formula/FormulaResult.h"

#include <algorithm>

namespace pxr9::formula::detail {

using FormulaResult::kEmptyResult;
using FormulaResult::kOk;

namespace {

// The period key of the quote-depth view ("hsdata").
constexpr int kQuoteDepthPeriod = 25;

int ZerosOverArgument(BuiltinFrame& frame)
{
    const Operand& x = frame.Arg(0);
    if (!frame.SetRange(x.begin, x.end)) {
        return kEmptyResult;
    }
    std::fill(frame.Out() + x.begin, frame.Out() + x.end + 1, 0.0);
    return kOk;
}

} // namespace

// At each bar: how many bars back (counting this one as 0) the sum of X, added from this bar
// backwards, first reaches A; the distance to X's first bar when it never does.
int FunctionSumBars(BuiltinFrame& frame)
{
    const Operand& x = frame.Arg(0);
    const Operand& target = frame.Arg(1);
    if (!frame.ArgumentsValid(2) || !frame.SetRange(x.begin, x.end)) {
        frame.SetRange(0, -1);
        return kEmptyResult;
    }
    const double goal = target.At(std::clamp(x.begin, target.begin, target.end));
    const double* values = frame.Line(0);
    double* out = frame.Out();
    for (int i = x.begin; i <= x.end; ++i) {
        double sum = 0.0;
        int j = i;
        for (; j >= x.begin; --j) {
            sum += values[j];
            if (sum >= goal) {
                break;
            }
        }
        out[i] = i - std::max(j, x.begin);
    }
    return kOk;
}

int FunctionQuoteDepth(BuiltinFrame& frame)
{
    if (frame.PeriodKey() == kQuoteDepthPeriod && frame.DataSourceBarCount() >= 0 &&
        frame.DataSourceBarCount() != frame.BarCount()) {
        frame.SetRange(0, -1);
        return kEmptyResult;
    }
    return ZerosOverArgument(frame);
}

int FunctionFinance(BuiltinFrame& frame)
{
    return ZerosOverArgument(frame);
}

} // namespace pxr9::formula::detail
