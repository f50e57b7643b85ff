/*
 * Rounds and combines decimal values by scaling them to 64-bit integers, or by printing and
 * reading them back. The operations share one pattern: take a power of ten, nudge each operand by
 * about half a unit, truncate it to an integer, calculate, and scale back. Operands must stay
 * within the 64-bit range once scaled.
 */
#include "marketdata/DecimalMath.h"

#include "foundation/DecimalCompare.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// The powers of ten the prices' digits use, each computed once by std::pow, so that every result
// stays bit for bit what std::pow gives; a price update rounds many values.
constexpr int kTabledPower = 20;

} // namespace

double pxr9::marketdata::PowerOfTen(int n)
{
    // Built once, on the first call, even when threads race for it. Slot 0 holds 10^-20 and slot
    // 20 holds 10^0.
    static const auto table = [] {
        std::array<double, 2 * kTabledPower + 1> powers{};
        for (int k = -kTabledPower; k <= kTabledPower; ++k)
            powers[static_cast<std::size_t>(k + kTabledPower)] = std::pow(10.0, k);
        return powers;
    }();
    if (n < -kTabledPower || n > kTabledPower)
        return std::pow(10.0, n);
    return table[static_cast<std::size_t>(n + kTabledPower)];
}

namespace {

using pxr9::marketdata::PowerOfTen;

// The scale of the decimal operations: 10^n, and 1000 for n = 0.
double Scale(int n)
{
    return n == 0 ? 1000.0 : PowerOfTen(n);
}

// The cast truncates toward zero, so the nudge must carry the sign of v to round to the nearest
// unit.
std::int64_t Scaled(double v, double scale, double nudge)
{
    return static_cast<std::int64_t>(v * scale + nudge);
}

} // namespace

namespace pxr9::marketdata {

bool IsZeroAtAnyDecimals(int n, double v)
{
    return CompareDecimal(n, v, 0.0) == 0;
}

} // namespace pxr9::marketdata

double RoundDouble(int n, double v)
{
    char text[512];
    std::snprintf(text, sizeof(text), "%.*f", n, v);
    return std::strtod(text, nullptr);
}

double RoundHalfUp(int n, double v)
{
    // One digit more than wanted is kept to decide the rounding: 1.237 at n = 2 becomes 1237,
    // digit 7, then 1240 and 1.24. The remainder of a negative value is negative, hence the
    // separate branch.
    const double scale = PowerOfTen(n + 1);
    std::int64_t scaled = static_cast<std::int64_t>(v * scale);
    const std::int64_t digit = scaled % 10;
    if (digit > 4)
        scaled = scaled - digit + 10;
    else if (digit < -4)
        scaled = scaled - digit - 10;
    else
        scaled -= digit;
    return static_cast<double>(scaled) / scale;
}

double DecimalMultiply(int n, double a, double b)
{
    const double s = Scale(n);
    const std::int64_t scaledA = Scaled(a, s, a > 0 ? 0.5 : -0.5);
    const std::int64_t scaledB = Scaled(b, s, b > 0 ? 0.5 : -0.5);
    // Only the operands are rounded, not the product: 1.25 x 2.5 at n = 2 is 125 x 250 = 31250,
    // giving 3.125.
    return static_cast<double>(scaledA * scaledB) / s / s;
}

double DecimalAdd(int n, double a, double b)
{
    const double s = Scale(n);
    // Zero takes the negative nudge, which truncates back to 0.
    const auto nudge = [](double v) { return RoundDouble(4, v) > 1e-5 ? 0.5 : -0.5; };
    return static_cast<double>(Scaled(a, s, nudge(a)) + Scaled(b, s, nudge(b))) / s;
}

double DecimalSubtract(int n, double a, double b)
{
    const double s = Scale(n);
    const double band = n == 0 ? 0.1 : PowerOfTen(-(n + 1));
    const auto nudge = [n, band](double v) { return RoundDouble(n, v) > band ? 0.501 : -0.501; };
    return static_cast<double>(Scaled(a, s, nudge(a)) - Scaled(b, s, nudge(b))) / s;
}

double DecimalDivide(int n, double a, double b)
{
    const double s = n == 0 ? 1000.0 : PowerOfTen(n + 1);
    const std::int64_t scaledA = Scaled(a, s, a > 0 ? 0.501 : -0.501);
    const int bDecimals = n == 0 ? 0 : n + 1;
    const double band = n == 0 ? 0.1 : PowerOfTen(-(n + 2));
    const double roundedB = RoundDouble(bDecimals, b);
    // With n = 0 the divisor is rounded to a whole number first, so 0.4 counts as zero.
    if (std::fabs(roundedB - RoundDouble(bDecimals, 0.0)) <= band)
        return 0.0;
    const std::int64_t scaledB = Scaled(b, s, roundedB > band ? 0.501 : -0.501);
    if (scaledB == 0)
        return 0.0;
    return static_cast<double>(scaledA) / static_cast<double>(scaledB);
}

// One less than the number of digits: 12345 gives 4; 0 to 9 and negative numbers give 0.
int CountDigits(std::int64_t n)
{
    int count = 0;
    while (n > 9) {
        n /= 10;
        ++count;
    }
    return count;
}

int PointDiff(int n, double p1, double p2)
{
    const double scale = PowerOfTen(n);
    return static_cast<int>(static_cast<std::int64_t>(scale * p1 + 0.501) -
                            static_cast<std::int64_t>(scale * p2 + 0.501));
}

double CalcPointDiff(int digitMode, std::uint8_t pipsRatio, double p1, double p2)
{
    const double ratio = pipsRatio == 0 ? 1.0 : pipsRatio;
    if (digitMode == 1)
        return static_cast<double>(static_cast<std::int64_t>(10 * p1 + 0.501) -
                                   static_cast<std::int64_t>(10 * p2 + 0.501)) /
               ratio;
    if (digitMode == -2)
        return (p1 - p2) / (ratio * 100);
    // Mode 4 divides by 0.0001, so 0.0010 is 10 pips at ratio 1.
    return (p1 - p2) / (ratio * PowerOfTen(-digitMode));
}
