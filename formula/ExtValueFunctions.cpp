// Extended functions that derive one value per bar from a stretch of bars: linear regression
// ("forcast", "slope"), the value on a given date ("valueday"), the value at a share of the
// cumulated weight ("valueaverage") and tower values ("towervalue").

#include "formula/ExtFunctions.h"

#include "formula/BarTime.h"
#include "formula/FormulaMath.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace pxr9::formula::detail {

namespace {

double* Out(ExtFunctionArgs& args)
{
    return args.Result().values;
}

struct RegressionLine
{
    double slope;
    double meanX; // mean bar index
    double meanY;
};

// The least-squares line over the bars j = i, i - 1, ... while fewer than `length` are taken.
// With fewer than two bars (length 1 or less) the line is flat through the bar's own value.
RegressionLine FitLine(const double* values, int i, double length)
{
    int taken = 0;
    double sumIndex = 0.0;
    double sumValue = 0.0;
    for (int j = i; taken < length && j >= 0; --j, ++taken) {
        sumIndex += j;
        sumValue += values[j];
    }
    if (taken < 2) {
        return {0.0, static_cast<double>(i), values[i]};
    }
    const double meanX = sumIndex / length;
    const double meanY = sumValue / length;
    double sxy = 0.0;
    double sxx = 0.0;
    for (int j = i; j > i - taken; --j) {
        sxy += (values[j] - meanY) * (j - meanX);
        sxx += (j - meanX) * (j - meanX);
    }
    return {sxx == 0.0 ? 0.0 : sxy / sxx, meanX, meanY};
}

// Bars with N[i] above the bars available since the common start keep the previous bar's value.
template <class Value>
RuleResult Regression(ExtFunctionArgs& args, Value value)
{
    ARRAY_BE& x = args.Arg(0);
    ARRAY_BE& length = args.Arg(1);
    const int start = args.CommonStart(2);
    args.Result().begin = args.barCount;
    bool computed = false;
    for (int i = start; i < args.barCount; ++i) {
        if (length.values[i] <= i - start + 1) {
            Out(args)[i] = value(FitLine(x.values, i, length.values[i]), i);
            if (!computed) {
                args.Result().begin = i;
                computed = true;
            }
        } else if (computed) {
            Out(args)[i] = Out(args)[i - 1];
        }
    }
    return RuleResult::Done;
}

// The day periods (day, week, month, year, N days) match dates only; the others dates and times.
bool IsDayPeriod(int periodKey)
{
    return periodKey == 5 || periodKey == 6 || periodKey == 7 || periodKey == 8 || periodKey == 15;
}

} // namespace

RuleResult Forcast(ExtFunctionArgs& args)
{
    return Regression(
        args, [](const RegressionLine& line, int i) { return line.meanY - line.slope * line.meanX + line.slope * i; });
}

RuleResult Slope(ExtFunctionArgs& args)
{
    return Regression(args, [](const RegressionLine& line, int) { return line.slope; });
}

// valueday (D, T, X): X at the first bar dated (and timed) at or after D and T, at every bar.
// D is a full date, or below 19700101 a year and month with the day in T (day * 10000 + hour *
// 100 + minute).
RuleResult ValueDay(ExtFunctionArgs& args)
{
    const double date = args.First(0);
    const double time = args.First(1);
    ARRAY_BE& x = args.Arg(2);
    const int start = args.CommonStart(3);
    const bool monthForm = date < 19700101;
    const double dayInTime = std::trunc(time / 10000);
    const double firstDate = monthForm ? date * 100 + dayInTime : date;
    const double firstTime = monthForm ? static_cast<double>(TruncateToInt32(time) % 10000) : time;
    const bool dayMode = IsDayPeriod(args.periodKey);
    float value = static_cast<float>(x.values[args.barCount - 1]);
    for (int i = start; i < args.barCount && args.bars; ++i) {
        const BarClock clock = SplitBarTime(args.bars[i].time);
        const double barDate = clock.year * 10000.0 + clock.month * 100 + clock.day;
        const double barTime = clock.hour * 100.0 + clock.minute;
        if (barDate >= firstDate && (dayMode || barTime >= firstTime)) {
            value = static_cast<float>(x.values[i]);
            break;
        }
    }
    args.Result().begin = start;
    std::fill(Out(args) + start, Out(args) + args.barCount, static_cast<double>(value));
    return RuleResult::Done;
}

// valueaverage (X, V, P): the X at which the V cumulated in ascending order of X reaches the share
// P of all V since the common start.
RuleResult ValueAverage(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    ARRAY_BE& weight = args.Arg(1);
    const int start = args.CommonStart(3);
    std::vector<int> order(static_cast<std::size_t>(args.barCount - start));
    std::iota(order.begin(), order.end(), start);
    const double total = std::accumulate(order.begin(), order.end(), 0.0,
                                         [&weight](double sum, int j) { return sum + weight.values[j]; });
    const double target = args.At(2, start) * total;
    // Not-a-number values sort last, which keeps the order strict.
    std::stable_sort(order.begin(), order.end(), [&x](int a, int b) {
        const double left = x.values[a];
        const double right = x.values[b];
        return left < right || (!std::isnan(left) && std::isnan(right));
    });
    double cumulated = 0.0;
    for (const int j : order) {
        cumulated += weight.values[j];
        if (cumulated >= target) {
            args.Result().begin = start;
            std::fill(Out(args) + start, Out(args) + args.barCount, x.values[j]);
            return RuleResult::Done;
        }
    }
    return RuleResult::Stopped;
}

// towervalue (K): the K-th of the four tower values of each bar (1 top, 2 bottom, 3 middle, 4 the
// colour: 1 rising, 2 falling, 3 turning), walked from the closes.
RuleResult TowerValue(ExtFunctionArgs& args)
{
    const int start = std::max(0, args.Arg(0).begin + 1);
    const int selector = start < args.barCount ? TruncateToInt32(args.Arg(0).values[start]) : 0;
    if (start >= args.barCount || selector < 1 || selector > 4 || !args.bars) {
        args.Result().begin = -1;
        return RuleResult::Done;
    }
    double a = args.bars[start - 1].close;
    double b = args.bars[start - 1].open;
    for (int i = start; i < args.barCount; ++i) {
        const double c = args.bars[i].close;
        double tower[4] = {};
        if (a >= b) {
            if (c >= a) {
                tower[2] = c, tower[3] = 1, tower[1] = a, b = a, a = c, tower[0] = c;
            } else if (c >= b) {
                tower[1] = a, b = c, tower[2] = c, tower[3] = 1, tower[0] = c;
            } else {
                tower[2] = b, b = a, tower[0] = a, a = c, tower[1] = c, tower[3] = 3;
            }
        } else if (a >= c) {
            tower[0] = a, b = a, tower[1] = c, a = c, tower[2] = c, tower[3] = 2;
        } else if (b >= c) {
            tower[1] = a, b = c, tower[2] = a, tower[3] = 2, tower[0] = c;
        } else {
            tower[2] = b, tower[3] = 3, tower[1] = a, b = a, a = c, tower[0] = c;
        }
        Out(args)[i] = tower[selector - 1];
    }
    args.Result().begin = start;
    return RuleResult::Done;
}

} // namespace pxr9::formula::detail
