/*
 * Checks how a start index and a signed count are cut to a window of ticks between index 0 and the
 * newest tick at a fixed time. A negative count reaches back from the index and a positive one
 * forwards, with the start index included.
 */
#include "sim/lib/TickHistory.h"

#include "outside/barfetch/FeedProtocol.h"

#include <gtest/gtest.h>

namespace pxr9::sim {
namespace {

// One unit past the start of tick 1000, so that tick has begun and 1001 has not.
constexpr std::int64_t kNow = kTickEpoch + 1000 * kTickSpacing + 1; // newest index 1000

struct TickWindowCase
{
    const char* name;
    std::int32_t index;
    int count;
    std::int32_t first;
    std::int32_t last; // first > last: no ticks
};

TEST(TickHistory, CutsTheAskedWindowOfIndices)
{
    const SymbolCatalog catalog;
    const PricePath path(2, *catalog.Find(SymbolCatalog::MakeCodeId("113")));
    ASSERT_EQ(NewestTickIndex(kNow), 1000);
    const TickWindowCase cases[] = {
        {"newest backwards", -1, -5, 996, 1000},
        {"backwards from an index", 500, -3, 498, 500},
        {"forwards from an index", 995, 3, 995, 997},
        {"forwards stops at the newest", 998, 10, 998, 1000},
        {"an index beyond the newest means the newest", 5000, -2, 999, 1000},
        {"backwards stops at the first trade", 2, -10, 0, 2},
        {"no count", 10, 0, 1, 0},
    };
    for (const TickWindowCase& c : cases) {
        const auto ticks = MakeTicks(path, c.index, c.count, kNow);
        if (c.first > c.last) {
            EXPECT_TRUE(ticks.empty()) << c.name;
            continue;
        }
        // Both ends count: 996 to 1000 is five ticks.
        ASSERT_EQ(ticks.size(), static_cast<std::size_t>(c.last - c.first + 1)) << c.name;
        EXPECT_EQ(ticks.front().nIndex, c.first) << c.name;
        EXPECT_EQ(ticks.back().nIndex, c.last) << c.name;
        for (const TickItem& tick : ticks) {
            EXPECT_EQ(tick.nTime, kTickEpoch + tick.nIndex * kTickSpacing) << c.name;
            EXPECT_GE(tick.fVolume, 1.0f) << c.name;
        }
    }
    // Reaching back 50000 from index 1000 stops at index 0, which leaves 1001 ticks.
    EXPECT_EQ(MakeTicks(path, -1, -50000, kNow).size(), 1001u);
}

} // namespace
} // namespace pxr9::sim
