#pragma once
// Comparison of prices and volumes (kept as floats) at a given number of decimals.

// The value rounded to `decimals` places the way the C formatter rounds ("%.<decimals>f" of the
// float's exact binary value, read back).
[[nodiscard]] float RoundDecimal(int decimals, float value);
// 1 when a > b, -1 when a < b, 0 when equal at `decimals` places. Both are narrowed to floats and
// rounded; the difference is compared against 0.1 (0 decimals) or 10^-(decimals + 1).
[[nodiscard]] int CompareDecimal(int decimals, double a, double b);
// True when lower <= value <= upper at `decimals` places. Note the order: value, upper, lower.
[[nodiscard]] bool InRangeDecimal(int decimals, double value, double upper, double lower);
