/*
 * Checks the points MakeMinuteDay builds from a price path for a trading day that is over, under
 * way or not yet begun. The fixture fixes symbol and seed, and kNow stands in for the clock, so
 * the day asked for decides how many points come back. A day is named by its UTC midnight but
 * begins six hours before it.
 */
#include "sim/lib/MinuteHistory.h"

#include "sim/lib/TradingDay.h"

#include <gtest/gtest.h>

namespace pxr9::sim {
namespace {

constexpr std::int64_t kToday = 1704153600;              // trading day of 2024-01-02, begun 2024-01-01 18:00 UTC
constexpr std::int64_t kNow = kToday - 21600 + 600 + 30; // 10.5 minutes into it

class MinuteHistoryTest : public ::testing::Test
{
protected:
    // Must stay declared before m_path: members are initialised in this order, and the path's
    // initialiser looks its symbol up here.
    const SymbolCatalog m_catalog;
    const PricePath m_path{9, *m_catalog.Find(SymbolCatalog::MakeCodeId("101"))};
};

TEST_F(MinuteHistoryTest, APastDayHasItsOpeningPointAndEveryMinute)
{
    const MinuteDay day = MakeMinuteDay(m_path, kToday - kSecondsPerDay, kNow);
    // 24 hours of 60 minutes give 1440 points, and the opening point makes 1441.
    ASSERT_EQ(day.items.size(), 1441u);
    EXPECT_EQ(day.header.nCount, 1441);
    EXPECT_EQ(day.header.nDay, kToday - kSecondsPerDay);
    EXPECT_EQ(day.items.front().nTime, TradingDayBegin(kToday - kSecondsPerDay));
    EXPECT_EQ(day.items.back().nTime, TradingDayBegin(kToday));
    EXPECT_FLOAT_EQ(day.items.front().fPrice, day.header.fClose);
    EXPECT_EQ(day.items.front().fVolume, 0.0f);
}

TEST_F(MinuteHistoryTest, TheCurrentDayEndsWithTheLastWholeMinute)
{
    const MinuteDay day = MakeMinuteDay(m_path, kToday, kNow);
    // At 10.5 minutes the half minute is left out: ten whole minutes plus the opening point.
    ASSERT_EQ(day.items.size(), 11u);
    EXPECT_EQ(day.items.back().nTime, TradingDayBegin(kToday) + 600);
}

TEST_F(MinuteHistoryTest, ADayNotBegunHasOnlyItsReferencePrice)
{
    const MinuteDay day = MakeMinuteDay(m_path, kToday + kSecondsPerDay, kNow);
    EXPECT_TRUE(day.items.empty());
    EXPECT_EQ(day.header.nCount, 0);
    EXPECT_GT(day.header.fClose, 0.0f);
}

TEST_F(MinuteHistoryTest, TheAveragePriceIsTheVolumeWeightedPriceSoFar)
{
    const MinuteDay day = MakeMinuteDay(m_path, kToday, kNow);
    double value = 0;
    double volume = 0;
    // Starts at 1 because the opening point has no volume, and 0 / 0 would give NaN, which fails
    // the comparison.
    for (std::size_t i = 1; i < day.items.size(); ++i) {
        value += static_cast<double>(day.items[i].fPrice) * day.items[i].fVolume;
        volume += day.items[i].fVolume;
        EXPECT_NEAR(day.items[i].fAveragePrice, value / volume, 0.01) << "minute " << i;
    }
}

} // namespace
} // namespace pxr9::sim
