/*
 * Rounds both numbers through decimal text to floats, then tests their gap against a tolerance
 * below one unit of the last place.
 */
#include "foundation/DecimalCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// More decimals than a float can carry change nothing; the cap keeps the text buffer bounded.
constexpr int kMaxDecimals = 40;

double Tolerance(int decimals)
{
    // At 2 decimals the tolerance is 0.001: 1.231 and 1.234 both round to 1.23 and are equal,
    // while 1.23 and 1.24 differ.
    return decimals <= 0 ? 0.1 : std::pow(10.0, -(decimals + 1));
}

} // namespace

float RoundDecimal(int decimals, float value)
{
    // The longest finite float needs 39 digits, a sign, a point and 40 decimals, 81 characters.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, kMaxDecimals), static_cast<double>(value));
    return std::strtof(text, nullptr);
}

int CompareDecimal(int decimals, double a, double b)
{
    const float roundedA = RoundDecimal(decimals, static_cast<float>(a));
    const float roundedB = RoundDecimal(decimals, static_cast<float>(b));
    const double difference = static_cast<double>(roundedA - roundedB);
    const double tolerance = Tolerance(decimals);
    if (difference > tolerance)
        return 1;
    if (difference < -tolerance)
        return -1;
    return 0;
}

bool InRangeDecimal(int decimals, double value, double upper, double lower)
{
    return CompareDecimal(decimals, upper, value) != -1 && CompareDecimal(decimals, value, lower) != -1;
}
