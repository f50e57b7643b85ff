/*
 * Measures stop-loss and take-profit levels by one question, whether the level lies below or above
 * its reference price. IsLevelBelow answers it, and the band, the nearest limit and both point
 * conversions take their sign from that answer. DefaultLevelPrice builds on StopLimitPrice and
 * IsLevelInBand on LevelBand. The functions keep no state.
 */
#include "orders/StopLevelRules.h"

#include "foundation/DecimalCompare.h"

#include <cmath>

namespace pxr9::orders {

namespace {
constexpr std::uint8_t kBuy = 1;
constexpr double kNoLevel = 0.001;
} // namespace

double OuterDistance(double maxDistancePoints, double pipSize)
{
    return maxDistancePoints > 0 ? maxDistancePoints * pipSize : kNoOuterBound;
}

bool IsLevelBelow(std::uint8_t direction, StopLevelKind kind)
{
    // Two yes/no answers that agree mean below: buy with stop-loss, or sell with take-profit. Any
    // direction other than 1 counts as a sell.
    return (direction == kBuy) == (kind == StopLevelKind::kStopLoss);
}

double StopReferencePrice(std::uint8_t direction, double bid, double ask)
{
    return direction == kBuy ? bid : ask;
}

StopBand LevelBand(const StopProduct& product, std::uint8_t direction, StopLevelKind kind, double reference)
{
    const double minimum = product.minDistance * product.pipSize;
    const double maximum = OuterDistance(product.maxDistance, product.pipSize);
    // With reference 1.2000, pip size 0.0001, minimum 10 and maximum 50, a level below gets the
    // band 1.1950 to 1.1990.
    if (IsLevelBelow(direction, kind))
        return {reference - maximum, reference - minimum};
    return {reference + minimum, reference + maximum};
}

bool IsLevelInBand(const StopProduct& product, std::uint8_t direction, StopLevelKind kind, double reference,
                   double level)
{
    if (!product.known)
        return true;
    const StopBand band = LevelBand(product, direction, kind, reference);
    return InRangeDecimal(product.digits, level, band.upper, band.lower);
}

double StopLimitPrice(const StopProduct& product, std::uint8_t direction, StopLevelKind kind, double reference)
{
    const double distance = product.pipSize * product.minDistance;
    return IsLevelBelow(direction, kind) ? reference - distance : reference + distance;
}

double DefaultLevelPrice(const StopProduct& product, std::uint8_t direction, StopLevelKind kind, double reference)
{
    const double limit = StopLimitPrice(product, direction, kind, reference);
    // One decimal fewer than the product's digits leaves the last digit 0. At 5 digits, a limit of
    // 1.19987 below the reference scales to 11998.7 and floors to 1.1998. The 0 branch keeps the
    // exponent from going negative.
    const int decimals = product.digits > 0 ? product.digits - 1 : 0;
    const double scale = std::pow(10.0, decimals);
    // A hair of tolerance so a limit already on a step stays where it is.
    const double scaled = limit * scale;
    const double stepped = IsLevelBelow(direction, kind) ? std::floor(scaled + 1e-6) : std::ceil(scaled - 1e-6);
    return stepped / scale;
}

double LevelToPoints(const StopProduct& product, std::uint8_t direction, StopLevelKind kind, double openPrice,
                     double level)
{
    const double difference = IsLevelBelow(direction, kind) ? openPrice - level : level - openPrice;
    // Negative when the level lies on the wrong side of the open price. PointsToLevel undoes this
    // only while pipFactor is the inverse of pipSize.
    return difference * product.pipFactor;
}

double PointsToLevel(const StopProduct& product, std::uint8_t direction, StopLevelKind kind, double openPrice,
                     double points)
{
    const double distance = points * product.pipSize;
    return IsLevelBelow(direction, kind) ? openPrice - distance : openPrice + distance;
}

int PointsDecimals(std::uint32_t pipsRatio)
{
    int decimals = 0;
    // A ratio of 100 gives 2, 10 gives 1, and 0 to 9 give 0.
    for (std::uint32_t ratio = pipsRatio; ratio > 9; ratio /= 10)
        ++decimals;
    return decimals;
}

bool IsLevelSet(double level)
{
    return std::isfinite(level) && std::fabs(level) >= kNoLevel;
}

bool IsSendableLevel(double level)
{
    return std::isfinite(level) && level >= 0;
}

bool AreLevelsUnchanged(int digits, double stopLoss, double takeProfit, double oldStopLoss, double oldTakeProfit)
{
    return CompareDecimal(digits, stopLoss, oldStopLoss) == 0 && CompareDecimal(digits, takeProfit, oldTakeProfit) == 0;
}

} // namespace pxr9::orders
