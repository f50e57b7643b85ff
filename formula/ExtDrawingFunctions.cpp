// The drawing functions: their results carry marked points (and for some per-bar widths or
// colours) that the charts draw as icons, texts, lines, sticks or coloured parts, and the
// distribution functions, which fill the result's box of amounts per price level.

#include "formula/ExtFunctions.h"

#include "formula/FormulaMath.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace pxr9::formula::detail {

namespace {

double* Out(ExtFunctionArgs& args)
{
    return args.Result().values;
}

void AddPoint(ExtFunctionArgs& args, int bar, double value)
{
    args.Result().points.push_back({bar, value});
}

CString IntegerText(double value)
{
    CString text;
    text.Format(L"%d", TruncateToInt32(value));
    return text;
}

// The mark counting that polylinevalue and polylinetime (C, X, N) share: marks are bars where C is
// above 0; until N marks have been seen a mark bar holds X, and the result begins after the N-th
// mark.
class MarkCounter
{
public:
    explicit MarkCounter(ExtFunctionArgs& args)
        : m_start(args.CommonStart(3)), m_needed(TruncateToInt32(args.At(2, m_start)))
    {
    }

    // The first bar of the arguments' common range.
    [[nodiscard]] int Start() const { return m_start; }
    [[nodiscard]] int Needed() const { return m_needed; }

    // Counts the mark at bar i. False (with X written) while fewer than N marks have been seen;
    // true once N have, when the caller writes the bar's value.
    bool CountMark(ExtFunctionArgs& args, int i, const ARRAY_BE& x)
    {
        m_marks = std::min(m_marks + 1, m_needed);
        if (m_marks < m_needed) {
            Out(args)[i] = x.values[i];
            return false;
        }
        if (!m_reached) {
            args.Result().begin = i + 1;
            m_reached = true;
        }
        return true;
    }

    [[nodiscard]] RuleResult Outcome() const { return m_reached ? RuleResult::Done : RuleResult::Stopped; }

private:
    int m_start;
    int m_needed;
    int m_marks = 0;
    bool m_reached = false;
};

// result = P; a point (i, P[i]) at every bar where C is above 0.
RuleResult MarkedSeries(ExtFunctionArgs& args, int kind)
{
    ARRAY_BE& condition = args.Arg(0);
    ARRAY_BE& price = args.Arg(1);
    const int start = args.CommonStart(kind == kSeriesPolyline ? 2 : 3);
    ARRAY_BE& result = args.Result();
    result.kind = kind;
    result.begin = start;
    for (int i = start; i < args.barCount; ++i) {
        Out(args)[i] = price.values[i];
        if (condition.values[i] > 0.0) {
            AddPoint(args, i, price.values[i]);
        }
    }
    return RuleResult::Done;
}

std::uint32_t ToColour(double value)
{
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= 4294967295.0) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

// The common part of the distribution functions: k = N at the common start, e = start + k. The
// value line holds zeros from e; the box is filled for the bars up to the cursor.
struct Distribution
{
    int count;
    int first;
};

bool PrepareDistribution(ExtFunctionArgs& args, int countIndex, int argumentCount, Distribution& distribution)
{
    const int start = args.CommonStart(argumentCount);
    const int count = TruncateToInt32(args.At(countIndex, start));
    const std::int64_t first = static_cast<std::int64_t>(start) + count;
    if (count < 0 || first >= args.barCount || !args.bars) {
        return false;
    }
    distribution = {count, static_cast<int>(first)};
    ARRAY_BE& result = args.Result();
    result.kind = kSeriesDistribution;
    result.begin = distribution.first;
    std::fill(Out(args) + distribution.first, Out(args) + args.barCount, 0.0);
    return true;
}

void SpreadOverBar(ExtFunctionArgs& args, int bar, double amount)
{
    args.Result().box.Spread(amount, args.bars[bar].low, args.bars[bar].high);
}

} // namespace

// drawicon (C, P, I): icon number I at the points.
RuleResult DrawIcon(ExtFunctionArgs& args)
{
    args.Result().name = IntegerText(args.At(2, args.CommonStart(3)));
    return MarkedSeries(args, kSeriesIcons);
}

// drawtext (C, P, S): the text S at the points.
RuleResult DrawText(ExtFunctionArgs& args)
{
    args.Result().name = args.Arg(2).name;
    return MarkedSeries(args, kSeriesText);
}

// polyline (C, P): a line through the points.
RuleResult PolyLine(ExtFunctionArgs& args)
{
    return MarkedSeries(args, kSeriesPolyline);
}

// drawline (C1, P1, C2, P2, E): segments from a bar where C1 holds to the next where C2 holds.
RuleResult DrawLine(ExtFunctionArgs& args)
{
    ARRAY_BE& startCondition = args.Arg(0);
    ARRAY_BE& startPrice = args.Arg(1);
    ARRAY_BE& endCondition = args.Arg(2);
    ARRAY_BE& endPrice = args.Arg(3);
    const int start = args.CommonStart(5);
    ARRAY_BE& result = args.Result();
    result.name = IntegerText(args.At(4, start));
    result.kind = kSeriesSegments;
    result.begin = start;
    bool lookingForStart = true;
    for (int i = start; i < args.barCount; ++i) {
        Out(args)[i] = std::max(startPrice.values[i], endPrice.values[i]);
        if (lookingForStart && startCondition.values[i] > 0.0) {
            AddPoint(args, i, startPrice.values[i]);
            lookingForStart = false;
        } else if (!lookingForStart && endCondition.values[i] > 0.0) {
            AddPoint(args, i, endPrice.values[i]);
            lookingForStart = true;
        }
    }
    return RuleResult::Done;
}

// stickline (C, P1, P2, W, E): sticks from P1 to P2 of width W where C holds; hollow when E's
// last digit is not 0.
RuleResult StickLine(ExtFunctionArgs& args)
{
    ARRAY_BE& condition = args.Arg(0);
    ARRAY_BE& from = args.Arg(1);
    ARRAY_BE& to = args.Arg(2);
    ARRAY_BE& width = args.Arg(3);
    const int start = args.CommonStart(5);
    const float firstWidth = static_cast<float>(args.At(3, start));
    const int empty = TruncateToInt32(args.At(4, start)) % 10;
    ARRAY_BE& result = args.Result();
    result.name.Format(L"%.2f %d", static_cast<double>(firstWidth), empty);
    result.kind = kSeriesSticks;
    result.hollow = empty != 0 ? 1 : 0;
    result.begin = start;
    result.stickWidths.assign(static_cast<std::size_t>(std::max(to.end + 1, args.barCount)), 0.0F);
    for (int i = start; i < args.barCount; ++i) {
        Out(args)[i] = to.values[i];
        result.stickWidths[static_cast<std::size_t>(i)] = static_cast<float>(width.values[i]);
        if (condition.values[i] > 0.0) {
            AddPoint(args, i, from.values[i]);
        }
    }
    return RuleResult::Done;
}

// polylinevalue (C, X, N): once N marks (bars where C holds) have been seen, each bar holds X of
// the mark before the latest one; begins after the N-th mark.
RuleResult PolyLineValue(ExtFunctionArgs& args)
{
    ARRAY_BE& condition = args.Arg(0);
    ARRAY_BE& x = args.Arg(1);
    MarkCounter marks(args);
    if (marks.Needed() <= 0) {
        return RuleResult::Stopped;
    }
    double value = 0.0;
    for (int i = marks.Start(); i < args.barCount; ++i) {
        if (condition.values[i] > 0.0) {
            if (!marks.CountMark(args, i, x)) {
                continue;
            }
            Out(args)[i] = value;
            value = x.values[i];
        } else {
            Out(args)[i] = value;
        }
    }
    return marks.Outcome();
}

// polylinetime (C, X, N): once N marks have been seen, the bars since the N-th most recent mark,
// as of the mark before the latest one; begins after the N-th mark.
RuleResult PolyLineTime(ExtFunctionArgs& args)
{
    ARRAY_BE& condition = args.Arg(0);
    ARRAY_BE& x = args.Arg(1);
    MarkCounter marks(args);
    if (marks.Needed() <= 0) {
        return RuleResult::Stopped;
    }
    std::deque<int> remembered; // the latest N marks, newest first
    double counter = 0.0;
    for (int i = marks.Start(); i < args.barCount; ++i) {
        counter += 1.0;
        if (condition.values[i] <= 0.0) {
            Out(args)[i] = counter;
            continue;
        }
        remembered.push_front(i);
        if (static_cast<int>(remembered.size()) > marks.Needed()) {
            remembered.pop_back();
        }
        if (!marks.CountMark(args, i, x)) {
            continue;
        }
        Out(args)[i] = counter;
        counter = i - remembered.back();
    }
    return marks.Outcome();
}

// partline (P, C1, R1, C2, R2, ...): P drawn in parts, each bar coloured by the first pair whose
// condition holds there.
RuleResult PartLine(ExtFunctionArgs& args)
{
    ARRAY_BE& price = args.Arg(0);
    const int start = args.CommonStart(args.argumentCount);
    ARRAY_BE& result = args.Result();
    result.kind = kSeriesPartLine;
    result.begin = start;
    result.partColours.assign(static_cast<std::size_t>(std::max(price.end + 1, args.barCount)), 0);
    Out(args)[start] = price.values[start];
    for (int i = start + 1; i < args.barCount; ++i) {
        Out(args)[i] = price.values[i];
        for (int pair = 1; pair + 1 < args.argumentCount; pair += 2) {
            if (args.Arg(pair).values[i] != 0.0) {
                AddPoint(args, i - 1, price.values[i - 1]);
                AddPoint(args, i, price.values[i]);
                result.partColours[static_cast<std::size_t>(i)] =
                    static_cast<std::int32_t>(ToColour(args.Arg(pair + 1).values[i]));
                break;
            }
        }
    }
    return RuleResult::Done;
}

// deployref (V, L, H, N): V of bar c - N spread over that bar's L .. H, for the cursor bar c.
RuleResult DeployRef(ExtFunctionArgs& args)
{
    Distribution distribution{};
    const int cursor = args.cursorIndex;
    if (!PrepareDistribution(args, 3, 4, distribution) || cursor < distribution.first) {
        return RuleResult::Stopped;
    }
    const int bar = cursor - distribution.count;
    args.Result().box.Spread(args.Arg(0).values[bar], args.Arg(1).values[bar], args.Arg(2).values[bar]);
    return RuleResult::Done;
}

// deploysum (V, N): V of the last N bars up to the cursor, each over its bar's low .. high.
RuleResult DeploySum(ExtFunctionArgs& args)
{
    Distribution distribution{};
    const int cursor = args.cursorIndex;
    if (!PrepareDistribution(args, 1, 2, distribution) || cursor < distribution.first) {
        return RuleResult::Stopped;
    }
    const int first = distribution.count > 0 ? cursor - distribution.count + 1 : distribution.first;
    for (int bar = first; bar <= cursor; ++bar) {
        SpreadOverBar(args, bar, args.Arg(0).values[bar]);
    }
    return RuleResult::Done;
}

// deploywin (V, N, W, R): as deploysum up to R bars before the cursor, the first bar spreading W.
RuleResult DeployWin(ExtFunctionArgs& args)
{
    Distribution distribution{};
    if (!PrepareDistribution(args, 1, 4, distribution)) {
        return RuleResult::Stopped;
    }
    const std::int64_t last =
        static_cast<std::int64_t>(args.cursorIndex) - TruncateToInt32(args.At(3, distribution.first));
    if (last < distribution.first || last >= args.barCount) {
        return RuleResult::Stopped;
    }
    const int end = static_cast<int>(last);
    const int first = distribution.count > 0 ? end - distribution.count + 1 : distribution.first;
    SpreadOverBar(args, first, args.At(2, distribution.first));
    for (int bar = first + 1; bar <= end; ++bar) {
        SpreadOverBar(args, bar, args.Arg(0).values[bar]);
    }
    return RuleResult::Done;
}

} // namespace pxr9::formula::detail
