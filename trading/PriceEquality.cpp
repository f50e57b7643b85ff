/*
 * Strict two-sided tolerance test; a NaN on either side gives false.
 */
#include "trading/PriceEquality.h"

#include <cmath>

bool IsPriceEqual(int digits, double a, double b)
{
    const double tolerance = std::pow(10.0, -(digits + 1));
    return b - tolerance < a && a < b + tolerance;
}
