#pragma once
// The arithmetic of a position's stop-loss and take-profit, without windows: the band a level must
// lie in, the nearest allowed level, the conversions between prices and distances in points, and
// whether new levels differ from the old ones at the product's digits.

#include <cstdint>

namespace pxr9::orders {

// What the levels of one product are measured with.
struct StopProduct
{
    bool known = false; // false: the product or its symbol record is unknown, every level passes
    int digits = 2;
    double pipSize = 0.01;  // price of one point
    double pipFactor = 100; // points per price unit
    double minDistance = 0; // in points
    double maxDistance = 0; // in points
    std::uint32_t pipsRatio = 1;
};

// The broker's maximum distance of a level or a pending price from its reference, as a price
// distance: a maximum of 0 (or less) sets no bound. Every dialog that checks stops reads it here.
inline constexpr double kNoOuterBound = 1e9;
[[nodiscard]] double OuterDistance(double maxDistancePoints, double pipSize);

enum class StopLevelKind
{
    kStopLoss,
    kTakeProfit,
};

// A level of a position (direction 1 buy, 2 sell) lies below the reference price for a buy's
// stop-loss and a sell's take-profit, above it otherwise.
[[nodiscard]] bool IsLevelBelow(std::uint8_t direction, StopLevelKind kind);
// The reference price the band is measured from: the bid for a buy, the ask for a sell.
[[nodiscard]] double StopReferencePrice(std::uint8_t direction, double bid, double ask);

struct StopBand
{
    double lower = 0;
    double upper = 0;
};
[[nodiscard]] StopBand LevelBand(const StopProduct& product, std::uint8_t direction, StopLevelKind kind,
                                 double reference);
// True when the level lies in its band at the product's digits (always for an unknown product).
[[nodiscard]] bool IsLevelInBand(const StopProduct& product, std::uint8_t direction, StopLevelKind kind,
                                 double reference, double level);
// The nearest allowed level: the reference moved by the minimum distance away from the market.
[[nodiscard]] double StopLimitPrice(const StopProduct& product, std::uint8_t direction, StopLevelKind kind,
                                    double reference);
// The limit as the check box fills it in: at the digits, its last decimal 0, rounded away from the
// market (down for a level below, up for one above).
[[nodiscard]] double DefaultLevelPrice(const StopProduct& product, std::uint8_t direction, StopLevelKind kind,
                                       double reference);

// Distances in points from the open price and back.
[[nodiscard]] double LevelToPoints(const StopProduct& product, std::uint8_t direction, StopLevelKind kind,
                                   double openPrice, double level);
[[nodiscard]] double PointsToLevel(const StopProduct& product, std::uint8_t direction, StopLevelKind kind,
                                   double openPrice, double points);
// Decimals of a distance in points: how often the pips ratio divides by 10 while above 9.
[[nodiscard]] int PointsDecimals(std::uint32_t pipsRatio);

// A level below 0.001 in magnitude, or not finite, counts as none.
[[nodiscard]] bool IsLevelSet(double level);
// A level that may be sent: finite and not negative (0 removes it).
[[nodiscard]] bool IsSendableLevel(double level);
// Both new levels equal the old ones once rounded to the digits.
[[nodiscard]] bool AreLevelsUnchanged(int digits, double stopLoss, double takeProfit, double oldStopLoss,
                                      double oldTakeProfit);

} // namespace pxr9::orders
