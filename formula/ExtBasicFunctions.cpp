// Extended functions over plain series: lines through two points, bar counting, dynamic moving
// average, bars since an extreme, trend runs, slow crossings, trigonometry, rounding, references
// to the first and last bar, ranges, filtering and colours.

#include "formula/ExtFunctions.h"

#include "formula/FormulaMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pxr9::formula::detail {

namespace {

double* Out(ExtFunctionArgs& args)
{
    return args.Result().values;
}

template <class Operation>
RuleResult FromFirstArgument(ExtFunctionArgs& args, Operation operation)
{
    ARRAY_BE& x = args.Arg(0);
    args.Result().begin = x.begin;
    for (int i = x.begin; i < args.barCount; ++i) {
        Out(args)[i] = operation(x.values[i]);
    }
    return RuleResult::Done;
}

template <class Predicate>
RuleResult FromCommonStart(ExtFunctionArgs& args, int count, Predicate predicate)
{
    const int start = args.CommonStart(count);
    args.Result().begin = start;
    for (int i = start; i < args.barCount; ++i) {
        Out(args)[i] = predicate(i) ? 1.0 : 0.0;
    }
    return RuleResult::Done;
}

// upward and downward: 1 where the run of bars continuing the trend is at least N long.
template <class Continues>
RuleResult TrendRun(ExtFunctionArgs& args, Continues continues)
{
    ARRAY_BE& x = args.Arg(0);
    const int start = args.CommonStart(2);
    args.Result().begin = start;
    Out(args)[start] = 0.0;
    int runStart = start;
    for (int i = start + 1; i < args.barCount; ++i) {
        Out(args)[i] = 0.0;
        if (continues(x.values[i - 1], x.values[i])) {
            if (i - runStart >= args.Arg(1).values[i]) {
                Out(args)[i] = 1.0;
            }
        } else {
            runStart = i;
        }
    }
    return RuleResult::Done;
}

// 1 where the condition holds again at least N bars after it last held.
template <class Holds>
RuleResult SlowCross(ExtFunctionArgs& args, int periodIndex, Holds holds)
{
    const int start = args.CommonStart(3);
    args.Result().begin = start;
    int last = start - 1;
    for (int i = start; i < args.barCount; ++i) {
        Out(args)[i] = 0.0;
        if (holds(i)) {
            if (i - last - 1 >= args.Arg(periodIndex).values[i]) {
                Out(args)[i] = 1.0;
            }
            last = i;
        }
    }
    return RuleResult::Done;
}

// hhvbars and llvbars: bars since the extreme, over all bars (N = 0) or the last N.
template <class Better>
RuleResult BarsSinceExtreme(ExtFunctionArgs& args, Better better)
{
    ARRAY_BE& x = args.Arg(0);
    const int width = TruncateToInt32(args.First(1));
    if (width < 0) {
        return RuleResult::Stopped;
    }
    if (width == 0) {
        args.Result().begin = x.begin;
        float extreme = static_cast<float>(x.values[x.begin]);
        int extremeIndex = x.begin;
        for (int i = x.begin; i < args.barCount; ++i) {
            if (better(x.values[i], static_cast<double>(extreme))) {
                extreme = static_cast<float>(x.values[i]);
                extremeIndex = i;
            }
            Out(args)[i] = i - extremeIndex;
        }
        return RuleResult::Done;
    }
    const std::int64_t start = static_cast<std::int64_t>(x.begin) + width - 1;
    args.Result().begin = ClampIndex(start);
    for (std::int64_t i = start; i < args.barCount; ++i) {
        const int bar = static_cast<int>(i);
        double extreme = x.values[bar];
        int extremeIndex = bar;
        for (int k = bar - width + 1; k < bar; ++k) {
            if (better(x.values[k], extreme)) {
                extreme = x.values[k];
                extremeIndex = k;
            }
        }
        Out(args)[bar] = bar - extremeIndex;
    }
    return RuleResult::Done;
}

// Round to single precision, as the arcus functions report their result.
double ToFloat(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

// A year-and-month date in 198001 .. 203701 and a day-hour-minute time below 320000 anchor the
// line at bar 0; anything else at bar -1.
int LineAnchor(double date, double time)
{
    const double month = std::round(date);
    const std::int32_t clock = TruncateToInt32(time);
    const int minute = clock % 100;
    const int hour = clock / 100 % 100;
    const bool dateValid = month >= 198001 && month <= 198001 + 5700;
    const bool timeValid = clock >= 0 && clock < 320000 && minute < 60 && hour <= 24;
    return dateValid && timeValid ? 0 : -1;
}

} // namespace

// beeline, radial, wirebar (D, T, P1, N, P2): the line through P1 at the anchor and P2 at the
// anchor plus N bars.
RuleResult Beeline(ExtFunctionArgs& args)
{
    const int anchor = LineAnchor(args.First(0), args.First(1));
    const double farBar = std::trunc(anchor + args.First(3));
    const double nearValue = args.First(2);
    const double farValue = args.First(4);
    const int start = std::max(args.Arg(2).begin, args.Arg(4).begin);
    args.Result().begin = start;
    for (int i = start; i < args.barCount; ++i) {
        Out(args)[i] =
            farBar == anchor ? farValue : farValue + (farValue - nearValue) * (i - farBar) / (farBar - anchor);
    }
    return RuleResult::Done;
}

// backset (X, N): 1 at each bar where X is not 0 and at the bars before it, N bars in all.
RuleResult Backset(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    ARRAY_BE& count = args.Arg(1);
    const int start = args.CommonStart(2);
    args.Result().begin = start;
    args.Result().rewritten = 1;
    // A later signal reaches back over the bars before it, so the bars are walked from the last:
    // reach is the lowest bar any later signal covers.
    std::int64_t reach = std::numeric_limits<std::int64_t>::max();
    for (int i = args.barCount - 1; i >= start; --i) {
        const bool signal = x.values[i] != 0.0;
        Out(args)[i] = (signal || i >= reach) ? 1.0 : 0.0;
        if (signal) {
            const double bars = std::ceil(count.values[i]);
            const std::int64_t covered = bars > 1.0 ? static_cast<std::int64_t>(std::min(bars, 1e12)) : 1;
            reach = std::min(reach, static_cast<std::int64_t>(i) - covered + 1);
        }
    }
    return RuleResult::Done;
}

// barscount (X): bars since the first bar where X is not 0, counting that bar as 1.
RuleResult BarsCount(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    int first = x.begin;
    while (first < args.barCount && x.values[first] == 0.0) {
        ++first;
    }
    args.Result().begin = first;
    for (int i = first; i < args.barCount; ++i) {
        Out(args)[i] = i - first + 1;
    }
    return RuleResult::Done;
}

// barslast (X): bars since X was last not 0; begins at the first such bar.
RuleResult BarsLast(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    int last = x.begin - 1;
    bool found = false;
    args.Result().begin = args.barCount;
    for (int i = x.begin; i < args.barCount; ++i) {
        if (x.values[i] != 0.0) {
            last = i;
            if (!found) {
                args.Result().begin = i;
                found = true;
            }
        }
        Out(args)[i] = i - last;
    }
    return RuleResult::Done;
}

// barssince (X): bars since X was first not 0; begins at that bar with 0.
RuleResult BarsSince(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    int first = x.begin;
    bool found = false;
    args.Result().begin = x.begin;
    for (int i = x.begin; i < args.barCount; ++i) {
        if (!found && x.values[i] != 0.0) {
            first = i;
            found = true;
            args.Result().begin = i;
        }
        Out(args)[i] = i - first;
    }
    return RuleResult::Done;
}

// dma (X, A): the moving average weighted by A (at most 1) per bar.
RuleResult Dma(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    ARRAY_BE& weight = args.Arg(1);
    const int start = args.CommonStart(2) + 1;
    args.Result().begin = start;
    if (start >= args.barCount) {
        return RuleResult::Done;
    }
    Out(args)[start - 1] = x.values[start];
    for (int i = start; i < args.barCount; ++i) {
        const double a = static_cast<float>(std::min(weight.values[i], 1.0));
        Out(args)[i] = (1.0 - a) * Out(args)[i - 1] + a * x.values[i];
    }
    return RuleResult::Done;
}

RuleResult HhvBars(ExtFunctionArgs& args)
{
    return BarsSinceExtreme(args, [](double candidate, double extreme) { return candidate > extreme; });
}

RuleResult LlvBars(ExtFunctionArgs& args)
{
    return BarsSinceExtreme(args, [](double candidate, double extreme) { return candidate < extreme; });
}

RuleResult Upward(ExtFunctionArgs& args)
{
    return TrendRun(args, [](double previous, double current) { return current >= previous; });
}

RuleResult Downward(ExtFunctionArgs& args)
{
    return TrendRun(args, [](double previous, double current) { return previous >= current; });
}

// slowupcross (N, A, B), slowdowncross (N, A, B), longcross (A, B, N).
RuleResult SlowUpCross(ExtFunctionArgs& args)
{
    return SlowCross(args, 0, [&args](int i) { return args.Arg(1).values[i] >= args.Arg(2).values[i]; });
}

RuleResult SlowDownCross(ExtFunctionArgs& args)
{
    return SlowCross(args, 0, [&args](int i) { return args.Arg(2).values[i] >= args.Arg(1).values[i]; });
}

RuleResult LongCross(ExtFunctionArgs& args)
{
    return SlowCross(args, 2, [&args](int i) { return args.Arg(0).values[i] >= args.Arg(1).values[i]; });
}

// selfadd (X, A, B): result = A * previous + X where B is above 0, else the previous; 100 before
// the first bar (and at it when B there is 2).
RuleResult SelfAdd(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    ARRAY_BE& factor = args.Arg(1);
    ARRAY_BE& condition = args.Arg(2);
    const int start = args.CommonStart(3);
    args.Result().begin = start;
    constexpr double kStartValue = 100.0;
    for (int i = start; i < args.barCount; ++i) {
        const double previous = i == start ? kStartValue : Out(args)[i - 1];
        if (i == start && condition.values[start] == 2.0) {
            Out(args)[i] = kStartValue;
        } else if (condition.values[i] > 0.0) {
            Out(args)[i] = factor.values[i] * previous + x.values[i];
        } else {
            Out(args)[i] = previous;
        }
    }
    return RuleResult::Done;
}

RuleResult Sine(ExtFunctionArgs& args)
{
    return FromFirstArgument(args, [](double v) { return std::sin(v); });
}

RuleResult Cosine(ExtFunctionArgs& args)
{
    return FromFirstArgument(args, [](double v) { return std::cos(v); });
}

RuleResult Tangent(ExtFunctionArgs& args)
{
    return FromFirstArgument(args, [](double v) { return std::tan(v); });
}

RuleResult ArcSine(ExtFunctionArgs& args)
{
    return FromFirstArgument(args, [](double v) { return ToFloat(std::asin(std::clamp(v, -1.0, 1.0))); });
}

RuleResult ArcCosine(ExtFunctionArgs& args)
{
    return FromFirstArgument(args, [](double v) { return ToFloat(std::acos(std::clamp(v, -1.0, 1.0))); });
}

RuleResult ArcTangent(ExtFunctionArgs& args)
{
    return FromFirstArgument(args, [](double v) { return std::atan(v); });
}

// backset2 (X, N): each bar's X also written over the N bars before it; later bars win.
RuleResult Backset2(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    ARRAY_BE& count = args.Arg(1);
    const auto wholeCount = [](double value) { return std::max(0, TruncateToInt32(value)); };
    int margin = wholeCount(count.values[count.begin]);
    for (int c = count.begin + 1; c < args.barCount; ++c) {
        const int value = wholeCount(count.values[c]);
        if (value > c) {
            margin = value;
        }
    }
    const std::int64_t start = static_cast<std::int64_t>(std::max(x.begin, count.begin)) + margin + 1;
    args.Result().begin = ClampIndex(start);
    // Walked from the last bar: the bars from `frontier` on already hold a later bar's value.
    std::int64_t frontier = args.barCount;
    for (std::int64_t i = args.barCount - 1; i >= start; --i) {
        const int bar = static_cast<int>(i);
        const std::int64_t first = std::max<std::int64_t>(0, i - wholeCount(count.values[bar]));
        for (std::int64_t t = first; t < std::min(i + 1, frontier); ++t) {
            Out(args)[t] = x.values[bar];
        }
        frontier = std::min(frontier, first);
    }
    return RuleResult::Done;
}

RuleResult IntPart(ExtFunctionArgs& args)
{
    return FromFirstArgument(args, [](double v) { return std::trunc(v); });
}

// reflast (X, N): X at N bars before the last bar; refbegin (X, N): X at bar N.
RuleResult RefLast(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    ARRAY_BE& bars = args.Arg(1);
    if (bars.begin < 0 || bars.begin > args.barCount - 1) {
        return RuleResult::Stopped;
    }
    const int back = std::min(std::max(0, TruncateToInt32(args.First(1))), args.barCount - 1);
    const double value = x.values[std::max(args.barCount - 1 - back, x.begin)];
    return FromFirstArgument(args, [value](double) { return value; });
}

RuleResult RefBegin(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    ARRAY_BE& bars = args.Arg(1);
    if (bars.begin < 0 || bars.begin > args.barCount - 1) {
        return RuleResult::Stopped;
    }
    const int bar = std::min(std::max(0, TruncateToInt32(args.First(1))), args.barCount - 1);
    const double value = x.values[std::max(bar, x.begin)];
    return FromFirstArgument(args, [value](double) { return value; });
}

RuleResult Between(ExtFunctionArgs& args)
{
    return FromCommonStart(args, 3, [&args](int i) {
        const double a = args.Arg(0).values[i];
        const double b = args.Arg(1).values[i];
        const double c = args.Arg(2).values[i];
        return (b <= a && a <= c) || (c <= a && a <= b);
    });
}

RuleResult Range(ExtFunctionArgs& args)
{
    return FromCommonStart(args, 3, [&args](int i) {
        const double a = args.Arg(0).values[i];
        return args.Arg(1).values[i] <= a && a <= args.Arg(2).values[i];
    });
}

RuleResult Ceiling(ExtFunctionArgs& args)
{
    return FromFirstArgument(args, [](double v) {
        const double whole = std::trunc(v);
        return v > whole ? whole + 1.0 : whole;
    });
}

RuleResult Floor(ExtFunctionArgs& args)
{
    return FromFirstArgument(args, [](double v) {
        const double whole = std::trunc(v);
        return whole > v ? whole - 1.0 : whole;
    });
}

// filter (X, N): keeps a signal and clears the N bars after it; N = 0 clears every later bar.
RuleResult Filter(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    ARRAY_BE& count = args.Arg(1);
    const int start = args.CommonStart(2);
    args.Result().begin = start;
    for (int i = start; i < args.barCount; ++i) {
        Out(args)[i] = x.values[i];
        if (x.values[i] == 0.0) {
            continue;
        }
        const double cleared = count.values[i];
        if (cleared == 0.0) {
            std::fill(Out(args) + i + 1, Out(args) + args.barCount, 0.0);
            break;
        }
        int c = 1;
        while (c <= cleared && i + c < args.barCount) {
            Out(args)[i + c] = 0.0;
            ++c;
        }
        i += c - 1;
    }
    return RuleResult::Done;
}

// rgb (R, G, B): the colour 0x00BBGGRR of the integer parts.
RuleResult Rgb(ExtFunctionArgs& args)
{
    const int start = args.CommonStart(3);
    args.Result().begin = start;
    for (int i = start; i < args.barCount; ++i) {
        const std::int32_t red = TruncateToInt32(args.Arg(0).values[i]) & 255;
        const std::int32_t green = TruncateToInt32(args.Arg(1).values[i]) & 255;
        const std::int32_t blue = TruncateToInt32(args.Arg(2).values[i]) & 255;
        Out(args)[i] = blue * 65536.0 + green * 256.0 + red;
    }
    return RuleResult::Done;
}

} // namespace pxr9::formula::detail
