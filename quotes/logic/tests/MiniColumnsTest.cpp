/*
 * Checks how the list of shown columns follows a set of on/off switches. Each result is passed
 * back in as the next call's list, which is how the order of switching on survives.
 */
#include "quotes/logic/MiniColumns.h"

#include <gtest/gtest.h>

namespace pxr9::quotes {
namespace {

MiniColumnSwitches Switches(std::initializer_list<int> ids)
{
    MiniColumnSwitches on{};
    // The id must be a known column: an unknown one gives -1, which the cast would turn into a
    // huge index.
    for (const int id : ids)
        on[static_cast<std::size_t>(MiniColumnIndex(id))] = true;
    return on;
}

TEST(MiniColumns, ColumnsComeInTheOrderTheyWereSwitchedOnUntilTheNextStart)
{
    std::vector<int> shown;
    shown = ApplyMiniColumnSwitches(shown, Switches({kMiniColumnTime}));
    shown = ApplyMiniColumnSwitches(shown, Switches({kMiniColumnTime, kMiniColumnHigh}));
    EXPECT_EQ(shown, (std::vector<int>{kMiniColumnTime, kMiniColumnHigh}));
    // A start reads the switches in table order.
    EXPECT_EQ(ApplyMiniColumnSwitches({}, Switches({kMiniColumnTime, kMiniColumnHigh})),
              (std::vector<int>{kMiniColumnHigh, kMiniColumnTime}));
}

TEST(MiniColumns, ASwitchedOffColumnLeavesAndTheOthersKeepTheirOrder)
{
    const std::vector<int> shown{kMiniColumnChange, kMiniColumnLow, kMiniColumnBuyRate};
    EXPECT_EQ(ApplyMiniColumnSwitches(shown, Switches({kMiniColumnChange, kMiniColumnBuyRate})),
              (std::vector<int>{kMiniColumnChange, kMiniColumnBuyRate}));
    EXPECT_TRUE(ApplyMiniColumnSwitches(shown, {}).empty());
    // Ids outside the column table give -1, so callers must test the index before using it.
    EXPECT_EQ(MiniColumnIndex(4001), -1);
    EXPECT_EQ(MiniColumnIndex(4009), -1);
}

} // namespace
} // namespace pxr9::quotes
