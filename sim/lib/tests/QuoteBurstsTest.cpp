/*
 * Checks how QuoteBursts spreads a rate of quotes over the slices of a second: nothing is lost or
 * added, the spread is uneven, and it repeats for the same seed. The seconds are plain numbers
 * handed to Of, so no time passes in the tests.
 */
#include "sim/lib/QuoteBursts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace pxr9::sim {
namespace {

std::uint64_t Sum(const QuoteBursts::Slices& slices)
{
    // The 64-bit start value sets the type of the sum. In 32 bits a total too large by 2^32 would
    // wrap round and pass for the right rate.
    return std::accumulate(slices.begin(), slices.end(), std::uint64_t{0});
}

TEST(QuoteBursts, EverySecondCarriesExactlyTheRate)
{
    const struct
    {
        const char* name;
        std::uint32_t perSecond;
        std::uint64_t seed;
    } rows[] = {
        {"fewer quotes than slices", 7, 1},
        {"one a slice", 100, 2},
        {"a quiet feed", 999, 3},
        {"a market's open", 100'000, 4},
        {"the most the broker takes", 1'000'000, 5},
        {"the largest rate", 0xFFFF'FFFFu, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QuoteBursts bursts(row.perSecond, row.seed);
        // Zero and a second before the epoch are valid input too, and one object must answer for
        // seconds that go back in time.
        for (const std::int64_t second : {std::int64_t{0}, std::int64_t{1'704'164'645}, std::int64_t{-3}}) {
            EXPECT_EQ(Sum(bursts.Of(second)), row.perSecond) << "second " << second;
        }
    }
}

TEST(QuoteBursts, ASecondHasBurstsAndQuietSlicesAndIsTheSameForTheSameSeed)
{
    QuoteBursts bursts(100'000, 9);
    const QuoteBursts::Slices first = bursts.Of(1'000);
    const QuoteBursts::Slices second = bursts.Of(1'001);
    EXPECT_NE(first, second);
    for (const QuoteBursts::Slices& slices : {first, second}) {
        const auto [quietest, busiest] = std::minmax_element(slices.begin(), slices.end());
        const std::uint32_t mean = 100'000 / QuoteBursts::kSlicesPerSecond;
        EXPECT_GT(*busiest, 4 * mean) << "a burst is several times the mean";
        EXPECT_LT(*quietest, mean / 2) << "between bursts the feed is quiet";
        EXPECT_GT(*quietest, 0u) << "yet no slice is empty";
    }
    QuoteBursts again(100'000, 9);
    // Asked in the opposite order to the first object, so equal slices show that a second's spread
    // does not depend on the calls before it.
    EXPECT_EQ(again.Of(1'001), second);
    EXPECT_EQ(again.Of(1'000), first);
    EXPECT_NE(QuoteBursts(100'000, 10).Of(1'000), first);
}

} // namespace
} // namespace pxr9::sim
