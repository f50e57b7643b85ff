#include "sim/lib/BarHistory.h"

#include "outside/barfetch/FeedProtocol.h"
#include "sim/lib/TradingDay.h"

#include <gtest/gtest.h>

namespace pxr9::sim {
namespace {

constexpr std::int64_t kNow = 1704164645; // 2024-01-02 03:04:05 UTC

class BarHistoryTest : public ::testing::Test
{
protected:
    const SymbolCatalog m_catalog;
    const PricePath m_path{5, *m_catalog.Find(SymbolCatalog::MakeCodeId("111"))};

    std::vector<FeedKLineBar> Bars(std::int32_t type, std::int64_t anchor, int count) const
    {
        return MakeBars(m_path, *FindPeriodRule(type), anchor, count, kNow);
    }
};

struct WindowCase
{
    const char* name;
    std::int32_t type;
    std::int64_t anchor;
    int count;
    std::size_t bars;
    std::int64_t firstTime;
    std::int64_t lastTime;
};

TEST_F(BarHistoryTest, CutsTheAskedWindow)
{
    const WindowCase cases[] = {
        {"newest minutes", 35, 0, -3, 3, 1704164580, 1704164700},
        {"newest minutes, anchor after now", 35, kNow + 500, -3, 3, 1704164580, 1704164700},
        {"older hours ending at an anchor", 4, 1704150000, -2, 2, 1704150000, 1704153600},
        {"five minutes forward from an anchor", 1, 1704160000, 3, 3, 1704160200, 1704160800},
        {"forward stops at the bar in progress", 4, kNow - 7200, 100, 3, 1704160800, 1704168000},
        {"forward from the future gives nothing", 35, kNow + 3600, 10, 0, 0, 0},
        {"no count gives nothing", 5, 0, 0, 0, 0, 0},
        {"day bars carry the name of their trading day", 5, 0, -2, 2, 1704067200, 1704153600},
        {"history begins in 2000", 5, 946944000, -100, 3, 946771200, 946944000},
    };
    for (const WindowCase& c : cases) {
        const auto bars = Bars(c.type, c.anchor, c.count);
        ASSERT_EQ(bars.size(), c.bars) << c.name;
        if (bars.empty())
            continue;
        EXPECT_EQ(bars.front().nTime, c.firstTime) << c.name;
        EXPECT_EQ(bars.back().nTime, c.lastTime) << c.name;
    }
}

TEST_F(BarHistoryTest, LimitsADeliveryToTheLargestCount)
{
    EXPECT_EQ(Bars(35, 0, -40000).size(), static_cast<std::size_t>(barfetch::kMaxBarsPerDelivery));
}

TEST_F(BarHistoryTest, LongerPeriodsAgreeWithTheMinutesTheyCover)
{
    // The hour that ended at 02:00 UTC, and its 60 one-minute bars.
    const auto hour = Bars(4, 1704160799, -1);
    const auto minutes = Bars(35, 1704160799, -60);
    ASSERT_EQ(hour.size(), 1u);
    ASSERT_EQ(minutes.size(), 60u);
    EXPECT_EQ(hour[0].nTime, minutes.back().nTime);
    EXPECT_FLOAT_EQ(hour[0].fOpen, minutes.front().fOpen);
    EXPECT_FLOAT_EQ(hour[0].fClose, minutes.back().fClose);
    for (const FeedKLineBar& minute : minutes) {
        EXPECT_GE(hour[0].fHigh, std::max(minute.fOpen, minute.fClose));
        EXPECT_LE(hour[0].fLow, std::min(minute.fOpen, minute.fClose));
    }
}

TEST_F(BarHistoryTest, TheBarInProgressEndsAtTheCurrentPrice)
{
    const auto newest = Bars(5, 0, -1);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_FLOAT_EQ(newest[0].fClose, static_cast<float>(RoundToDigits(m_path.PriceAt(kNow), 5)));
    EXPECT_FLOAT_EQ(newest[0].fOpen, static_cast<float>(RoundToDigits(m_path.PriceAt(TradingDayBegin(1704153600)), 5)));
    EXPECT_LT(newest[0].fVolume, m_path.VolumeOf(TradingDayBegin(1704153600), kSecondsPerDay));
}

TEST_F(BarHistoryTest, ServesOnlyTheBasePeriodsAndTheirIntradayMultiples)
{
    for (const std::int32_t type : {35, 1, 2, 3, 4, 5})
        EXPECT_TRUE(FindPeriodRule(type).has_value()) << type;
    for (const std::int32_t type : {0, 6, 7, 8, 15, 16, 17, 36})
        EXPECT_FALSE(FindPeriodRule(type).has_value()) << type;
}

} // namespace
} // namespace pxr9::sim
