// Moving averages, window statistics, counting, summing, highest and lowest values, references
// to earlier bars and crossing. A period operand is read as a truncated integer: either its
// first value (N0), or per bar (raised to 1 when below 1), with the start of the result shifted
// by its largest value.

#include "formula/BuiltinFunctions.h"

#include "formula/FormulaMath.h"
#include "formula/FormulaResult.h"
#include "formula/FormulaTokenId.h"
#include "formula/Recurrence.h"

#include <algorithm>
#include <cmath>

namespace pxr9::formula::detail {

namespace Id = FormulaTokenId;
using FormulaResult::kEmptyResult;
using FormulaResult::kOk;

namespace {

int ErrorOf(int id)
{
    return id - Id::kFirstBuiltinWord;
}

int EmptyResult(BuiltinFrame& frame)
{
    frame.SetRange(0, -1);
    return kEmptyResult;
}

// N0: the period operand's value at its own first index, truncated.
int FirstPeriod(const Operand& period)
{
    return TruncateToInt32(period.At(period.begin));
}

// The largest truncated value of the period operand over its range.
int LargestPeriod(const Operand& period)
{
    if (period.IsScalar()) {
        return TruncateToInt32(period.scalar);
    }
    int largest = TruncateToInt32(period.values[period.begin]);
    for (int i = period.begin + 1; i <= period.end; ++i) {
        largest = std::max(largest, TruncateToInt32(period.values[i]));
    }
    return largest;
}

// M: the largest period, raised to 1 when it is below 1 and differs from the first value.
int WindowPeriod(const Operand& period)
{
    const int largest = LargestPeriod(period);
    return (largest < 1 && largest != FirstPeriod(period)) ? 1 : largest;
}

// w(j): the period at bar j (read at the nearest bar of its range), at least 1.
int PeriodAt(const Operand& period, int bar)
{
    const int index = std::clamp(bar, period.begin, period.end);
    return std::max(1, TruncateToInt32(period.At(index)));
}

// Calls sink(j, sum) with the sum of x over the window of `width` values ending at each bar j of
// [begin, end]. The window moves by adding and subtracting; it is summed afresh when a value that
// is not finite leaves it, and at intervals, so rounding cannot build up.
template <class Sink>
void ForEachWindowSum(const double* x, int width, int begin, int end, Sink sink)
{
    if (begin > end) {
        return;
    }
    const int reanchorInterval = std::max(1024, width);
    const auto freshSum = [&](int last) {
        double sum = 0.0;
        for (int k = last - width + 1; k <= last; ++k) {
            sum += x[k];
        }
        return sum;
    };
    double sum = freshSum(begin);
    sink(begin, sum);
    int sinceAnchor = 0;
    for (int j = begin + 1; j <= end; ++j) {
        const double outgoing = x[j - width];
        if (!std::isfinite(outgoing) || ++sinceAnchor >= reanchorInterval) {
            sum = freshSum(j);
            sinceAnchor = 0;
        } else {
            sum += x[j] - outgoing;
        }
        sink(j, sum);
    }
}

// Calls sink(j, sum, width) with the sum over the w(j) bars ending at each bar of the result
// range; a scalar period moves one window along, a period series sums each bar's window afresh.
template <class Sink>
void ForEachPeriodSum(const double* x, const Operand& period, int begin, int end, Sink sink)
{
    if (period.IsScalar()) {
        const int width = PeriodAt(period, begin);
        ForEachWindowSum(x, width, begin, end, [&sink, width](int j, double sum) { sink(j, sum, width); });
        return;
    }
    for (int j = begin; j <= end; ++j) {
        const int width = PeriodAt(period, j);
        double sum = 0.0;
        for (int k = j - width + 1; k <= j; ++k) {
            sum += x[k];
        }
        sink(j, sum, width);
    }
}

// The common part of the functions with a fixed window of N0 values: checks N0 against the
// smallest allowed and sets the range X.begin + N0 - 1 .. X.end. Returns the code to stop with,
// or -1 to go on.
int PrepareFixedWindow(BuiltinFrame& frame, int id, int smallest, int& width)
{
    if (!frame.ArgumentsValid(2)) {
        return EmptyResult(frame);
    }
    width = FirstPeriod(frame.Arg(1));
    if (width < smallest) {
        return ErrorOf(id);
    }
    const Operand& x = frame.Arg(0);
    if (!frame.SetRange(static_cast<std::int64_t>(x.begin) + width - 1, x.end)) {
        return kEmptyResult;
    }
    return -1;
}

// The common part of ma and ref, whose period may change from bar to bar: checks that the largest
// period M is at least 1 and sets the range X.begin + M - 1 + extraShift .. X.end. Returns the
// code to stop with, or -1 to go on.
int PrepareVaryingWindow(BuiltinFrame& frame, int id, int extraShift)
{
    if (!frame.ArgumentsValid(2)) {
        return EmptyResult(frame);
    }
    const Operand& x = frame.Arg(0);
    const Operand& period = frame.Arg(1);
    const int largest = WindowPeriod(period);
    if (period.begin < 0 || largest < 1) {
        return ErrorOf(id);
    }
    if (!frame.SetRange(static_cast<std::int64_t>(x.begin) + largest - 1 + extraShift, x.end)) {
        return kEmptyResult;
    }
    return -1;
}

// Writes the window sums S1 (of the values) and S2 (of their squares) for each bar of
// [begin, end], moving both windows together and summing afresh as ForEachWindowSum does.
void WindowMoments(const double* x, int width, int begin, int end, double* s1Out, double* s2Out)
{
    const int reanchorInterval = std::max(1024, width);
    const auto fresh = [&](int last) {
        s1Out[last] = 0.0;
        s2Out[last] = 0.0;
        for (int k = last - width + 1; k <= last; ++k) {
            s1Out[last] += x[k];
            s2Out[last] += x[k] * x[k];
        }
    };
    fresh(begin);
    double s1 = s1Out[begin];
    double s2 = s2Out[begin];
    int sinceAnchor = 0;
    for (int j = begin + 1; j <= end; ++j) {
        const double outgoing = x[j - width];
        if (!std::isfinite(outgoing * outgoing) || ++sinceAnchor >= reanchorInterval) {
            fresh(j);
            s1 = s1Out[j];
            s2 = s2Out[j];
            sinceAnchor = 0;
            continue;
        }
        s1 += x[j] - outgoing;
        s2 += x[j] * x[j] - outgoing * outgoing;
        s1Out[j] = s1;
        s2Out[j] = s2;
    }
}

// std, stdp, var, varp from the window sums S1 and S2, combined in a separate pass.
template <class Combine>
int FromWindowMoments(BuiltinFrame& frame, int id, int smallest, Combine combine)
{
    int width = 0;
    if (const int code = PrepareFixedWindow(frame, id, smallest, width); code >= 0) {
        return code;
    }
    const double* x = frame.Line(0);
    ARRAY_BE& result = frame.Result();
    double* out = result.values;
    double* squares = frame.Scratch();
    WindowMoments(x, width, result.begin, result.end, out, squares);
    const double n = width;
    for (int j = result.begin; j <= result.end; ++j) {
        out[j] = combine(n, out[j], squares[j]);
    }
    return kOk;
}

// avedev and devsq: deviations from the window's mean, each window summed afresh.
template <class Deviation>
int FromWindowDeviations(BuiltinFrame& frame, int id, Deviation deviation, bool average)
{
    int width = 0;
    if (const int code = PrepareFixedWindow(frame, id, 1, width); code >= 0) {
        return code;
    }
    const double* x = frame.Line(0);
    ARRAY_BE& result = frame.Result();
    for (int t = result.begin; t <= result.end; ++t) {
        double sum = 0.0;
        for (int k = t - width + 1; k <= t; ++k) {
            sum += x[k];
        }
        const double mean = sum / width;
        double total = 0.0;
        for (int k = t - width + 1; k <= t; ++k) {
            total += deviation(x[k] - mean);
        }
        result.values[t] = average ? (1.0 / width) * total : total;
    }
    return kOk;
}

// hhv and llv: better(a, b) is true when a replaces b as the extreme.
template <class Better>
int Extreme(BuiltinFrame& frame, int id, Better better)
{
    if (!frame.ArgumentsValid(2)) {
        return EmptyResult(frame);
    }
    const Operand& x = frame.Arg(0);
    const Operand& period = frame.Arg(1);
    if (period.begin < 0) {
        return ErrorOf(id);
    }
    const int largest = WindowPeriod(period);
    if (largest < 0) {
        return ErrorOf(id);
    }
    if (!frame.SetRange(x.begin, x.end)) {
        return kEmptyResult;
    }
    const double* values = frame.Line(0);
    double* out = frame.Out();
    if (largest == 0) {
        double extreme = values[x.begin];
        for (int j = x.begin; j <= x.end; ++j) {
            if (better(values[j], extreme)) {
                extreme = values[j];
            }
            out[j] = extreme;
        }
        return kOk;
    }
    for (int j = x.begin; j <= x.end; ++j) {
        const int first = std::max(x.begin, j - PeriodAt(period, j) + 1);
        double extreme = values[first];
        for (int k = first + 1; k <= j; ++k) {
            if (better(values[k], extreme)) {
                extreme = values[k];
            }
        }
        out[j] = extreme;
    }
    return kOk;
}

} // namespace

int FunctionMa(BuiltinFrame& frame)
{
    if (const int code = PrepareVaryingWindow(frame, Id::kMa, 0); code >= 0) {
        return code;
    }
    const Operand& period = frame.Arg(1);
    double* out = frame.Out();
    ForEachPeriodSum(frame.Line(0), period, frame.Result().begin, frame.Result().end,
                     [out](int j, double sum, int width) { out[j] = sum / width; });
    return kOk;
}

int FunctionEma(BuiltinFrame& frame)
{
    if (!frame.ArgumentsValid(2)) {
        return EmptyResult(frame);
    }
    const Operand& x = frame.Arg(0);
    const Operand& period = frame.Arg(1);
    const int first = FirstPeriod(period);
    if (first < 1) {
        return ErrorOf(Id::kEma);
    }
    if (!frame.SetRange(static_cast<std::int64_t>(x.begin) + first - 1, x.end)) {
        return kEmptyResult;
    }
    const double* values = frame.Line(0);
    ARRAY_BE& result = frame.Result();
    const auto divisorAt = [&period](int j) {
        const double next = period.At(std::clamp(j, period.begin, period.end)) + 1.0;
        return static_cast<double>(std::max(1, TruncateToInt32(next)));
    };
    double average = values[result.begin];
    result.values[result.begin] = average;
    if (period.IsScalar()) {
        const double divisor = divisorAt(result.begin);
        SolveRecurrence(
            result.values, result.begin, result.end, std::fabs(1.0 - 2.0 / divisor),
            [values, divisor](double previous, int j) { return previous + 2.0 * (values[j] - previous) / divisor; },
            [values](int j) { return values[j]; });
        return kOk;
    }
    for (int j = result.begin + 1; j <= result.end; ++j) {
        average = average + 2.0 * (values[j] - average) / divisorAt(j);
        result.values[j] = average;
    }
    return kOk;
}

int FunctionSma(BuiltinFrame& frame)
{
    if (!frame.ArgumentsValid(3)) {
        return EmptyResult(frame);
    }
    const Operand& x = frame.Arg(0);
    const int length = FirstPeriod(frame.Arg(1));
    const int weight = FirstPeriod(frame.Arg(2));
    if (length <= 0 || weight <= 0 || weight >= length) {
        return ErrorOf(Id::kSma);
    }
    if (!frame.SetRange(static_cast<std::int64_t>(x.begin) + length - 1, x.end)) {
        return kEmptyResult;
    }
    const double* values = frame.Line(0);
    ARRAY_BE& result = frame.Result();
    double sum = 0.0;
    for (int k = result.begin - length + 1; k <= result.begin; ++k) {
        sum += values[k];
    }
    const double n = length;
    const double m = weight;
    result.values[result.begin] = sum / n;
    SolveRecurrence(
        result.values, result.begin, result.end, (n - m) / n,
        [values, n, m](double previous, int j) { return (previous * (n - m) + values[j] * m) / n; },
        [values](int j) { return values[j]; });
    return kOk;
}

int FunctionAveDev(BuiltinFrame& frame)
{
    return FromWindowDeviations(
        frame, Id::kAveDev, [](double d) { return std::fabs(d); }, true);
}

int FunctionDevSq(BuiltinFrame& frame)
{
    return FromWindowDeviations(
        frame, Id::kDevSq, [](double d) { return d * d; }, false);
}

int FunctionStd(BuiltinFrame& frame)
{
    return FromWindowMoments(frame, Id::kStd, 2, [](double n, double s1, double s2) {
        return std::sqrt(std::fabs(n * s2 - s1 * s1) / n / (n - 1));
    });
}

// A negative rounding residue of n * S2 - S1^2 counts as 0, so the result is never NaN.
int FunctionStdp(BuiltinFrame& frame)
{
    return FromWindowMoments(frame, Id::kStdp, 1, [](double n, double s1, double s2) {
        return std::sqrt(std::max(0.0, (n * s2 - s1 * s1) / n / n));
    });
}

int FunctionVar(BuiltinFrame& frame)
{
    return FromWindowMoments(frame, Id::kVar, 2,
                             [](double n, double s1, double s2) { return (n * s2 - s1 * s1) / n / (n - 1); });
}

int FunctionVarp(BuiltinFrame& frame)
{
    return FromWindowMoments(frame, Id::kVarp, 1,
                             [](double n, double s1, double s2) { return (n * s2 - s1 * s1) / n / n; });
}

// The bars whose value is not 0 among the last N0; with N0 = 0, among all bars since the first.
int FunctionCount(BuiltinFrame& frame)
{
    if (!frame.ArgumentsValid(2)) {
        return EmptyResult(frame);
    }
    const Operand& x = frame.Arg(0);
    const int width = FirstPeriod(frame.Arg(1));
    if (width < 0) {
        return ErrorOf(Id::kCount);
    }
    const std::int64_t begin = width == 0 ? x.begin : static_cast<std::int64_t>(x.begin) + width - 1;
    if (!frame.SetRange(begin, x.end)) {
        return kEmptyResult;
    }
    const double* values = frame.Line(0);
    ARRAY_BE& result = frame.Result();
    const auto counts = [values](int k) { return values[k] != 0.0 ? 1 : 0; };
    int count = 0;
    if (width == 0) {
        for (int j = result.begin; j <= result.end; ++j) {
            count += counts(j);
            result.values[j] = count;
        }
        return kOk;
    }
    for (int k = result.begin - width + 1; k <= result.begin; ++k) {
        count += counts(k);
    }
    result.values[result.begin] = count;
    for (int j = result.begin + 1; j <= result.end; ++j) {
        count += counts(j) - counts(j - width);
        result.values[j] = count;
    }
    return kOk;
}

// Sums over w(j) bars, or with a largest period of 0 the running total. An empty range gives an
// empty result with code 0.
int FunctionSum(BuiltinFrame& frame)
{
    if (!frame.ArgumentsValid(2)) {
        frame.SetRange(0, -1);
        return kOk;
    }
    const Operand& x = frame.Arg(0);
    const Operand& period = frame.Arg(1);
    const int largest = WindowPeriod(period);
    if (period.begin < 0 || largest < 0) {
        return ErrorOf(Id::kSum);
    }
    const std::int64_t begin = largest == 0 ? x.begin : static_cast<std::int64_t>(x.begin) + largest - 1;
    if (!frame.SetRange(begin, x.end)) {
        return kOk;
    }
    const double* values = frame.Line(0);
    ARRAY_BE& result = frame.Result();
    double* out = result.values;
    if (largest == 0) {
        double total = 0.0;
        for (int j = result.begin; j <= result.end; ++j) {
            total += values[j];
            out[j] = total;
        }
        return kOk;
    }
    ForEachPeriodSum(values, period, result.begin, result.end, [out](int j, double sum, int) { out[j] = sum; });
    return kOk;
}

int FunctionHhv(BuiltinFrame& frame)
{
    return Extreme(frame, Id::kHhv, [](double candidate, double extreme) { return candidate > extreme; });
}

int FunctionLlv(BuiltinFrame& frame)
{
    return Extreme(frame, Id::kLlv, [](double candidate, double extreme) { return candidate < extreme; });
}

int FunctionRef(BuiltinFrame& frame)
{
    // One bar further than ma: ref(X, M) reads M bars back.
    if (const int code = PrepareVaryingWindow(frame, Id::kRef, 1); code >= 0) {
        return code;
    }
    const Operand& period = frame.Arg(1);
    const double* values = frame.Line(0);
    ARRAY_BE& result = frame.Result();
    if (period.IsScalar()) {
        const int shift = PeriodAt(period, result.begin);
        std::copy(values + result.begin - shift, values + result.end - shift + 1, result.values + result.begin);
        return kOk;
    }
    for (int j = result.begin; j <= result.end; ++j) {
        result.values[j] = values[j - PeriodAt(period, j)];
    }
    return kOk;
}

// 1 where A passes B from below: B above A on the previous bar and A above B on this one.
int FunctionCross(BuiltinFrame& frame)
{
    const Operand& a = frame.Arg(0);
    const Operand& b = frame.Arg(1);
    if (!frame.ArgumentsValid(2) ||
        !frame.SetRange(static_cast<std::int64_t>(std::max(a.begin, b.begin)) + 1, std::min(a.end, b.end))) {
        return kEmptyResult;
    }
    ARRAY_BE& result = frame.Result();
    for (int i = result.begin; i <= result.end; ++i) {
        result.values[i] = (b.At(i - 1) > a.At(i - 1) && a.At(i) > b.At(i)) ? 1.0 : 0.0;
    }
    return kOk;
}

} // namespace pxr9::formula::detail
