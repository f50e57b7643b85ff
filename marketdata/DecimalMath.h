#pragma once
// Rounding and decimal arithmetic on scaled 64-bit integers, so that money values add up at a fixed
// number of decimals, and point differences of prices. Stateless.

#include <cmath>
#include <cstdint>
#include <iterator>

// v printed with n decimals and read back.
[[nodiscard]] double RoundDouble(int n, double v);
// Half away from zero at n decimals (decided on the digit after the n-th).
[[nodiscard]] double RoundHalfUp(int n, double v);
[[nodiscard]] double DecimalMultiply(int n, double a, double b);
[[nodiscard]] double DecimalAdd(int n, double a, double b);
[[nodiscard]] double DecimalSubtract(int n, double a, double b);
// a / b at n decimals; 0 when b is zero at n + 1 decimals.
[[nodiscard]] double DecimalDivide(int n, double a, double b);
// How many times n can be divided by 10 while it is above 9.
[[nodiscard]] int CountDigits(std::int64_t n);
// Difference of two prices in points of n digits.
[[nodiscard]] int PointDiff(int n, double p1, double p2);
// Difference of two prices in pips: digit mode 1 counts tenths, -2 hundreds, any other mode m
// units of 10^m; divided by the pips ratio (0 means 1).
[[nodiscard]] double CalcPointDiff(int digitMode, std::uint8_t pipsRatio, double p1, double p2);

namespace pxr9::marketdata {

// IsZeroAt for decimals outside 0..9.
[[nodiscard]] bool IsZeroAtAnyDecimals(int n, double v);

// True when v rounds to 0 at n decimals (RoundDecimal and CompareDecimal of the foundation): below
// half a unit of the n-th decimal, without formatting. Inline: every live quote asks it.
[[nodiscard]] inline bool IsZeroAt(int n, double v)
{
    constexpr double kHalfUnits[] = {0.5, 0.05, 0.005, 5e-4, 5e-5, 5e-6, 5e-7, 5e-8, 5e-9, 5e-10};
    if (n < 0 || n >= static_cast<int>(std::size(kHalfUnits)))
        return IsZeroAtAnyDecimals(n, v);
    return std::fabs(static_cast<float>(v)) < kHalfUnits[n];
}
// 10^n, bit for bit what std::pow gives, from a table for the exponents prices use.
[[nodiscard]] double PowerOfTen(int n);

} // namespace pxr9::marketdata
