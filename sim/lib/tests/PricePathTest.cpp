/*
 * Checks that prices depend on the seed and the time alone, that they move at a plausible pace for
 * each symbol of the catalog, and how prices are rounded. The paths are pure computation over
 * made-up times from kStart, so no test waits or reads a clock.
 */
#include "sim/lib/PricePath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pxr9::sim {
namespace {

constexpr double kStart = 1.7e9;

TEST(PricePath, TheSameSeedGivesTheSamePricesInAnyOrderAndAnotherSeedOthers)
{
    const SymbolCatalog catalog;
    const SymbolSpec& gold = *catalog.Find(SymbolCatalog::MakeCodeId("101"));
    const PricePath path(7, gold);
    const PricePath again(7, gold);
    const PricePath other(8, gold);

    // Deliberately out of order and partly between whole seconds: a path that carried state from
    // one call to the next would be caught here.
    const double times[] = {kStart + 3600.5, kStart, kStart + 86400 * 30, kStart + 0.25};
    int differing = 0;
    for (const double time : times) {
        EXPECT_EQ(path.PriceAt(time), again.PriceAt(time));
        EXPECT_EQ(path.VolumeOf(static_cast<std::int64_t>(time), 60),
                  again.VolumeOf(static_cast<std::int64_t>(time), 60));
        differing += path.PriceAt(time) != other.PriceAt(time) ? 1 : 0;
    }
    EXPECT_EQ(differing, 4);
}

TEST(PricePath, EverySymbolMovesByAboutItsDailyVolatilityAndStaysNearItsBase)
{
    const SymbolCatalog catalog;
    for (const SymbolSpec& spec : catalog.All()) {
        const PricePath path(1, spec);
        double sumOfSquares = 0;
        constexpr int kDays = 600;
        for (int day = 0; day < kDays; ++day) {
            const double open = path.PriceAt(kStart + day * 86400.0);
            const double close = path.PriceAt(kStart + (day + 1) * 86400.0);
            // Squared log returns, so that rises and falls count alike. The root of their mean
            // over 600 days is the daily move compared with the symbol's volatility below.
            sumOfSquares += std::pow(std::log(close / open), 2);
            ASSERT_GT(open, spec.basePrice * 0.4) << spec.code;
            ASSERT_LT(open, spec.basePrice * 2.5) << spec.code;
        }
        const double dailyMove = std::sqrt(sumOfSquares / kDays);
        EXPECT_GT(dailyMove, spec.dailyVolatility * 0.5) << spec.code;
        EXPECT_LT(dailyMove, spec.dailyVolatility * 2.0) << spec.code;
    }
}

TEST(PricePath, RoundsHalfAwayFromZeroToTheDigits)
{
    // 2.5, -0.125 and 2030.125 are exact in binary, so they are true ties; rounding half to even
    // would give 2, -0.12 and 2030.12.
    EXPECT_DOUBLE_EQ(RoundToDigits(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RoundToDigits(-0.125, 2), -0.13);
    EXPECT_DOUBLE_EQ(RoundToDigits(2030.125, 2), 2030.13);
    EXPECT_DOUBLE_EQ(RoundToDigits(37500.04, 1), 37500.0);
}

} // namespace
} // namespace pxr9::sim
