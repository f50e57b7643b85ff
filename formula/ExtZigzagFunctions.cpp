// The zigzag of bar prices ("zig") and the turning-point functions: the value of the m-th most
// recent peak or trough ("peak", "trough") and the bars since it ("peakbars", "troughbars"). The
// forms without "2" first replace the series by the bar prices their first argument selects.

#include "formula/ExtFunctions.h"

#include "formula/FormulaMath.h"

#include <algorithm>
#include <vector>

namespace pxr9::formula::detail {

namespace {

double* Out(ExtFunctionArgs& args)
{
    return args.Result().values;
}

int ClampedSelector(double value)
{
    return std::clamp(TruncateToInt32(value), 0, 3);
}

double BarPrice(const KLineBar& bar, int selector)
{
    switch (selector) {
    case 0:
        return bar.open;
    case 1:
        return bar.high;
    case 2:
        return bar.low;
    default:
        return bar.close;
    }
}

enum class TurnKind
{
    Peak,
    Trough,
};

enum class TurnResult
{
    Value,     // the value of the m-th most recent turning point
    BarsSince, // the bars since it
};

// The turning points of the kind: every point above (peak) or below (trough) the one after it,
// and the last turning point when it lies after the last one kept.
std::vector<ValueFoot> SelectTurns(const std::vector<ValueFoot>& points, TurnKind kind)
{
    std::vector<ValueFoot> kept;
    for (std::size_t index = 0; index + 1 < points.size(); ++index) {
        const bool higher = points[index].value > points[index + 1].value;
        const bool lower = points[index].value < points[index + 1].value;
        if ((kind == TurnKind::Peak && higher) || (kind == TurnKind::Trough && lower)) {
            kept.push_back(points[index]);
        }
    }
    if (!points.empty() && (kept.empty() || points.back().index > kept.back().index)) {
        kept.push_back(points.back());
    }
    return kept;
}

RuleResult TurningPoint(ExtFunctionArgs& args, TurnKind kind, TurnResult resultKind, bool selectPrices)
{
    if (selectPrices) {
        if (!args.bars) {
            return RuleResult::Stopped;
        }
        SelectPriceSeries(args);
    }
    std::vector<ValueFoot> points;
    BuildTurningPoints(args, points);
    const int m = TruncateToInt32(args.First(2));
    if (m < 1 || points.size() < 2) {
        return RuleResult::Stopped;
    }
    const std::vector<ValueFoot> kept = SelectTurns(points, kind);
    const std::size_t recent = static_cast<std::size_t>(m);
    if (kept.size() < recent) {
        return RuleResult::Stopped;
    }
    if (kept[recent - 1].index + 1 >= args.barCount) {
        return RuleResult::Stopped;
    }
    args.Result().begin = kept[recent - 1].index + 1;
    for (std::size_t a = recent - 1; a < kept.size(); ++a) {
        const ValueFoot& reference = kept[a + 1 - recent];
        const int last = a + 1 < kept.size() ? kept[a + 1].index : args.barCount - 1;
        for (int bar = kept[a].index + 1; bar <= last; ++bar) {
            Out(args)[bar] = resultKind == TurnResult::Value ? static_cast<double>(reference.value)
                                                             : static_cast<double>(bar - reference.index);
        }
    }
    return RuleResult::Done;
}

// Sets the bars first .. last on the straight line between their two values (single precision).
void Interpolate(double* out, int first, float firstValue, int last, float lastValue)
{
    if (last <= first) {
        out[first] = firstValue;
        return;
    }
    for (int bar = first; bar <= last; ++bar) {
        const float share = static_cast<float>(bar - first) / static_cast<float>(last - first);
        out[bar] = firstValue + (lastValue - firstValue) * share;
    }
}

} // namespace

// The turning points of A0: a peak is confirmed when the value falls the percentage P below it, a
// trough when it rises that far above it; the list starts at A0's first bar and ends at the last
// bar. A zero value never confirms a turn.
void BuildTurningPoints(ExtFunctionArgs& args, std::vector<ValueFoot>& points)
{
    ARRAY_BE& x = args.Arg(0);
    const double share = args.First(1) / 100.0;
    points.clear();
    points.push_back({x.begin, static_cast<float>(x.values[x.begin])});
    args.Result().begin = x.begin;
    if (x.values[x.begin] != 0.0) {
        double high = x.values[x.begin];
        double low = high;
        int highIndex = x.begin;
        int lowIndex = x.begin;
        int state = 0; // 0 at the start, 1 after a peak, 2 after a trough
        for (int i = x.begin + 1; i < args.barCount; ++i) {
            const double v = x.values[i];
            if (v != 0.0 && (high - v) / v > share && high > v && state != 1) {
                points.push_back({highIndex, static_cast<float>(high)});
                state = 1;
                high = low = v;
                highIndex = lowIndex = i;
            }
            if (v != 0.0 && (v - low) / v > share && v > low && state != 2) {
                points.push_back({lowIndex, static_cast<float>(low)});
                state = 2;
                high = low = v;
                highIndex = lowIndex = i;
            }
            if (v > high) {
                high = v;
                highIndex = i;
            }
            if (v < low) {
                low = v;
                lowIndex = i;
            }
        }
    }
    if (points.back().index < args.barCount - 1) {
        points.push_back({args.barCount - 1, static_cast<float>(x.values[args.barCount - 1])});
    }
}

void SelectPriceSeries(ExtFunctionArgs& args)
{
    ARRAY_BE& x = args.Arg(0);
    const int selector = ClampedSelector(x.values[x.begin]);
    for (int i = x.begin; i < args.barCount; ++i) {
        x.values[i] = BarPrice(args.bars[i], selector);
    }
}

// zig (K, P): the zigzag of the prices K selects per bar, turning at every reversal of P percent.
RuleResult Zig(ExtFunctionArgs& args)
{
    ARRAY_BE& selector = args.Arg(0);
    ARRAY_BE& percent = args.Arg(1);
    const int n = args.barCount;
    const int start = args.CommonStart(2);
    if (start >= n - 1 || !args.bars) {
        return RuleResult::Stopped;
    }
    const auto price = [&](int i) { return BarPrice(args.bars[i], ClampedSelector(selector.values[i])); };
    double* out = Out(args);
    bool rising = true;
    double high = price(start);
    double low = high;
    int highIndex = start;
    int lowIndex = start;
    double anchor = high;
    int lastTurn = start;
    out[start] = high;
    double lastPrice = high;
    for (int i = start + 1; i <= n - 2; ++i) {
        const double p = price(i);
        lastPrice = p;
        if (rising) {
            if (p > high) {
                high = low = p;
                highIndex = lowIndex = i;
            } else if (p < low) {
                low = p;
                lowIndex = i;
                if (high != 0.0 && (p - high) / high * 100 <= -percent.values[i]) {
                    Interpolate(out, lastTurn, static_cast<float>(anchor), highIndex, static_cast<float>(high));
                    rising = false;
                    lastTurn = highIndex;
                    anchor = high;
                    high = p;
                    highIndex = i;
                }
            }
        } else if (p < low) {
            high = low = p;
            highIndex = lowIndex = i;
        } else if (p > high) {
            high = p;
            highIndex = i;
            if (low != 0.0 && (p - low) / low * 100 >= percent.values[i]) {
                Interpolate(out, lastTurn, static_cast<float>(anchor), lowIndex, static_cast<float>(low));
                rising = true;
                lastTurn = lowIndex;
                anchor = low;
                low = p;
                lowIndex = i;
            }
        }
    }
    const int pendingIndex = rising ? highIndex : lowIndex;
    const double pending = rising ? high : low;
    Interpolate(out, lastTurn, static_cast<float>(anchor), pendingIndex, static_cast<float>(pending));
    Interpolate(out, pendingIndex, static_cast<float>(pending), n - 2, static_cast<float>(lastPrice));
    out[n - 1] = out[n - 2];
    args.Result().begin = start;
    return RuleResult::Done;
}

RuleResult Peak2(ExtFunctionArgs& args)
{
    return TurningPoint(args, TurnKind::Peak, TurnResult::Value, false);
}

RuleResult PeakBars2(ExtFunctionArgs& args)
{
    return TurningPoint(args, TurnKind::Peak, TurnResult::BarsSince, false);
}

RuleResult Trough2(ExtFunctionArgs& args)
{
    return TurningPoint(args, TurnKind::Trough, TurnResult::Value, false);
}

RuleResult TroughBars2(ExtFunctionArgs& args)
{
    return TurningPoint(args, TurnKind::Trough, TurnResult::BarsSince, false);
}

RuleResult Peak(ExtFunctionArgs& args)
{
    return TurningPoint(args, TurnKind::Peak, TurnResult::Value, true);
}

RuleResult PeakBars(ExtFunctionArgs& args)
{
    return TurningPoint(args, TurnKind::Peak, TurnResult::BarsSince, true);
}

RuleResult Trough(ExtFunctionArgs& args)
{
    return TurningPoint(args, TurnKind::Trough, TurnResult::Value, true);
}

RuleResult TroughBars(ExtFunctionArgs& args)
{
    return TurningPoint(args, TurnKind::Trough, TurnResult::BarsSince, true);
}

} // namespace pxr9::formula::detail
