/*
 * Rounds pixel positions and axis values with a shared tolerance of 0.01, so that float noise does
 * not push a value to the wrong whole number. RoundRangeToDecimals scales a range up, rounds its
 * ends outwards through RoundProduct and scales it back. ComputeMainGrid applies the same
 * tolerance when it places its first line.
 */
#include "charts/kline/PaneRange.h"

#include <cmath>

namespace pxr9::kline {

namespace {

constexpr float kWholeTolerance = 0.01f;

[[nodiscard]] bool Near(float value, float target)
{
    return std::fabs(value - target) <= kWholeTolerance;
}

// The whole number a product rounds to: `up` rounds other fractions toward +infinity (ceiling),
// else toward -infinity (floor).
[[nodiscard]] float RoundProduct(float product, bool up)
{
    const float whole = std::trunc(product);
    const float fraction = product - whole;
    if (Near(fraction, 1.0f)) {
        return whole + 1.0f;
    }
    if (Near(fraction, -1.0f)) {
        return whole - 1.0f;
    }
    // Checked before the directed rounding, so 10.004 rounded up stays 10 instead of becoming 11.
    if (Near(fraction, 0.0f)) {
        return whole;
    }
    if (up) {
        return fraction > 0.0f ? whole + 1.0f : whole;
    }
    return fraction < 0.0f ? whole - 1.0f : whole;
}

} // namespace

int RoundPixel(float value)
{
    const int whole = static_cast<int>(value);
    const float fraction = value - static_cast<float>(whole);
    if (Near(fraction, 1.0f)) {
        return whole + 1;
    }
    if (Near(fraction, -1.0f)) {
        return whole - 1;
    }
    return whole;
}

float DecimalScale(int decimals)
{
    return decimals == 2 ? 100.0f : std::pow(10.0f, static_cast<float>(decimals));
}

// With 2 decimals, 1.234 to 1.236 becomes 123.4 to 123.6, then 123 to 124, and so 1.23 to 1.24.
void RoundRangeToDecimals(double& minimum, double& maximum, int decimals)
{
    const float scale = DecimalScale(decimals);
    minimum = RoundProduct(scale * static_cast<float>(minimum), false) / scale;
    maximum = RoundProduct(scale * static_cast<float>(maximum), true) / scale;
}

ValueGrid ComputeMainGrid(double minimum, double maximum, int paneHeight)
{
    // A height of 150 gives (150 - 31) / 30 = 3 intervals and so 4 lines.
    const int intervals = (paneHeight - 31) / 30;
    if (intervals < 1) {
        return ValueGrid{0, minimum, 0.0};
    }
    const double step = (maximum - minimum) / intervals;
    // Also keeps the division by step below away from zero.
    if (std::fabs(step) < 1e-12) {
        return ValueGrid{1, minimum, 0.0};
    }
    const double ratio = minimum / step;
    double whole = std::trunc(ratio);
    const double fraction = ratio - whole;
    if (std::fabs(fraction - 1.0) <= kWholeTolerance) {
        whole += 1.0;
    } else if (std::fabs(fraction + 1.0) <= kWholeTolerance) {
        whole -= 1.0;
    }
    // The first line is a multiple of step and may lie below the minimum: 12 to 27 in 3 intervals
    // has step 5 and ratio 2.4, so the lines are 10, 15, 20 and 25.
    return ValueGrid{intervals + 1, whole * step, step};
}

} // namespace pxr9::kline
