#pragma once
// The arithmetic that turns values into pixels and tidy axis ranges: the pixel rounding every
// painter and hit test uses, the rounding of a pane's value range to its decimals, and the main
// pane's grid of labelled values. Plain functions, no window.

namespace pxr9::kline {

// Truncates toward zero, except that a value within 0.01 of the next whole number away from zero
// counts as that number: RoundPixel(2.995) = 3, RoundPixel(-2.995) = -3, RoundPixel(2.5) = 2.
[[nodiscard]] int RoundPixel(float value);

// Widens [minimum, maximum] outwards to multiples of 10^-decimals (in single precision); a value
// within 0.01 of a step keeps that step.
void RoundRangeToDecimals(double& minimum, double& maximum, int decimals);

// The main pane's horizontal grid: lineCount values from firstValue in steps of step.
struct ValueGrid
{
    int lineCount = 0;
    double firstValue = 0.0;
    double step = 0.0;
};

// One interval per 30 pixels of the pane's height (less 31). A pane too low for one interval has
// no grid; a flat range has one line at its value.
[[nodiscard]] ValueGrid ComputeMainGrid(double minimum, double maximum, int paneHeight);

// 10^decimals as the axis uses it (100 for 2 decimals).
[[nodiscard]] float DecimalScale(int decimals);

} // namespace pxr9::kline
