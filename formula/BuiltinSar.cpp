// The parabolic stop ("sar", "sarturn") over the computation's bars. Both take only the first
// value of each argument: the start window J, the step and the maximum of the acceleration factor
// (both in percent). "sar" raises the factor on every bar; "sarturn" raises it when the phase
// reaches a new extreme: a higher high while rising, a lower low while falling.

#include "formula/BuiltinFunctions.h"

#include "formula/FormulaMath.h"
#include "formula/FormulaResult.h"
#include "formula/FormulaTokenId.h"

#include <algorithm>

namespace pxr9::formula::detail {

namespace Id = FormulaTokenId;
using FormulaResult::kEmptyResult;
using FormulaResult::kOk;

namespace {

// Inclusive bounds for the step and the maximum, held as fractions: an argument of 2 percent is
// compared as 0.02.
struct SarLimits
{
    double smallestStep;
    double largestStep;
    double smallestMaximum;
    double largestMaximum;
};

constexpr SarLimits kSarLimits{0.001, 0.05, 0.01, 0.8};
constexpr SarLimits kSarTurnLimits{0.01, 0.05, 0.1, 0.8};

// Follows the stop bar by bar as alternating rising and falling phases. Each value builds on the
// one before it in the output line, so bars must be handled in order.
class ParabolicStop
{
public:
    ParabolicStop(const KLineBar* bars, int window, double step, double maximum, bool turnOnExtreme)
        : m_bars(bars), m_window(window), m_step(step), m_maximum(maximum), m_turnOnExtreme(turnOnExtreme)
    {
    }

    // Needs first to be at least window - 1, because the opening direction and the first extremes
    // read back to bar first - window + 1. With a window of 1 the close is compared with itself,
    // so the run opens falling.
    void Run(int first, int last, double* out)
    {
        bool rising = m_bars[first].close > m_bars[first - m_window + 1].close;
        StartPhase(first, rising, out);
        bool reverse = false;
        for (int k = first + 1; k <= last; ++k) {
            // A reversal found on one bar takes effect on the next, which gets a fresh starting
            // stop instead of a step and is not itself tested for a reversal.
            if (reverse) {
                rising = !rising;
                StartPhase(k, rising, out);
                reverse = false;
                continue;
            }
            reverse = rising ? RisingStep(k, out) : FallingStep(k, out);
        }
    }

private:
    double HighestHigh(int k) const
    {
        double highest = m_bars[k - m_window + 1].high;
        for (int i = k - m_window + 2; i <= k; ++i) {
            highest = std::max(highest, static_cast<double>(m_bars[i].high));
        }
        return highest;
    }

    double LowestLow(int k) const
    {
        double lowest = m_bars[k - m_window + 1].low;
        for (int i = k - m_window + 2; i <= k; ++i) {
            lowest = std::min(lowest, static_cast<double>(m_bars[i].low));
        }
        return lowest;
    }

    // A rising phase starts its stop at the window's lowest low, a falling one at its highest
    // high. The factor restarts at 0, so with turnOnExtreme the stop stays flat until the first
    // new extreme.
    void StartPhase(int k, bool rising, double* out)
    {
        out[k] = rising ? LowestLow(k) : HighestHigh(k);
        m_factor = 0.0;
        m_extreme = rising ? HighestHigh(k) : LowestLow(k);
    }

    void RaiseFactor(bool newExtreme)
    {
        if (!m_turnOnExtreme || newExtreme) {
            m_factor += m_step;
        }
        m_factor = std::min(m_maximum, m_factor);
    }

    // Returns true when the next bar starts a falling phase.
    bool RisingStep(int k, double* out)
    {
        const double high = m_bars[k].high;
        const bool newExtreme = high > m_extreme;
        if (newExtreme) {
            m_extreme = high;
        }
        // Raised before the stop is computed, so this bar already uses the new factor.
        RaiseFactor(newExtreme);
        const double previousHigh = m_bars[k - 1].high;
        // The stop moves towards the previous bar's high, and only if this high exceeds it. From a
        // stop of 10 with factor 0.02, previous high 11 and high 12, it becomes 10 + 0.02 * (11 -
        // 10) = 10.02.
        out[k] = high > previousHigh ? out[k - 1] + m_factor * (previousHigh - out[k - 1]) : out[k - 1];
        // The close is tested against the previous bar's stop, not the one just written.
        return m_bars[k].close <= out[k - 1];
    }

    // Returns true when the next bar starts a rising phase.
    bool FallingStep(int k, double* out)
    {
        const double low = m_bars[k].low;
        const bool newExtreme = low < m_extreme;
        if (newExtreme) {
            m_extreme = low;
        }
        RaiseFactor(newExtreme);
        const double previousLow = m_bars[k - 1].low;
        // Mirrors the rising step: stop 12, factor 0.02, previous low 11 and low 10 give 12 + 0.02
        // * (11 - 12) = 11.98.
        out[k] = previousLow > low ? out[k - 1] + m_factor * (previousLow - out[k - 1]) : out[k - 1];
        return m_bars[k].close >= out[k - 1];
    }

    const KLineBar* m_bars;
    int m_window;
    double m_step;
    double m_maximum;
    bool m_turnOnExtreme;
    double m_factor = 0.0;
    double m_extreme = 0.0;
};

int ParabolicStopFunction(BuiltinFrame& frame, int id, const SarLimits& limits, bool turnOnExtreme)
{
    if (!frame.ArgumentsValid(3)) {
        frame.SetRange(0, -1);
        return kEmptyResult;
    }
    const Operand& window = frame.Arg(0);
    const int length = TruncateToInt32(window.At(window.begin));
    const double step = frame.Arg(1).At(frame.Arg(1).begin) / 100.0;
    const double maximum = frame.Arg(2).At(frame.Arg(2).begin) / 100.0;
    const int error = id - Id::kFirstBuiltinWord;
    // Testing for values inside the limits and negating the outcome also rejects NaN, which fails
    // every comparison.
    if (length < 1 || !(step >= limits.smallestStep && step <= limits.largestStep) ||
        !(maximum >= limits.smallestMaximum && maximum <= limits.largestMaximum)) {
        return error;
    }
    // Widened to 64 bits before adding, so a huge window cannot overflow; it gives an invalid
    // range and an empty result instead.
    if (!frame.SetRange(static_cast<std::int64_t>(window.begin) + length - 1, window.end) || !frame.Bars()) {
        return kEmptyResult;
    }
    ParabolicStop(frame.Bars(), length, step, maximum, turnOnExtreme)
        .Run(frame.Result().begin, frame.Result().end, frame.Out());
    return kOk;
}

} // namespace

int FunctionSar(BuiltinFrame& frame)
{
    return ParabolicStopFunction(frame, Id::kSar, kSarLimits, false);
}

int FunctionSarTurn(BuiltinFrame& frame)
{
    return ParabolicStopFunction(frame, Id::kSarTurn, kSarTurnLimits, true);
}

} // namespace pxr9::formula::detail
