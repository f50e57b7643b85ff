/*
 * Checks how a stepper turns a run of open and close prices into tower blocks: rising, falling, or
 * split in two where the run reverses. Bars must be fed in order through a single stepper, because
 * the previous block decides whether the next close continues the tower or turns it. That carried
 * state can be taken from one stepper and restored into another.
 */
#include "charts/kline/TowerStepper.h"

#include <gtest/gtest.h>

#include <vector>

namespace pxr9::kline {
namespace {

struct Bar
{
    double open;
    double close;
};

// Only the bar at index 0 is flagged as first; later blocks build on the state left by the ones
// before.
std::vector<TowerBlock> Blocks(const std::vector<Bar>& bars)
{
    TowerStepper stepper;
    std::vector<TowerBlock> blocks;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        blocks.push_back(stepper.Step(bars[i].open, bars[i].close, i == 0));
    }
    return blocks;
}

TEST(TowerStepper, RisingTowerTurnsDownWhenACloseBreaksThePreviousBlock)
{
    const auto blocks = Blocks({{10, 11}, {11, 12}, {12, 11.5}, {11.5, 9}});
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].kind, TowerBlockKind::Rising);
    EXPECT_DOUBLE_EQ(blocks[0].anchor, 10);
    EXPECT_EQ(blocks[1].kind, TowerBlockKind::Rising);
    EXPECT_DOUBLE_EQ(blocks[1].anchor, 11);
    EXPECT_DOUBLE_EQ(blocks[1].close, 12);
    // The third close (11.5) stays above the previous block's low (11): still rising, 12 down to 11.5.
    EXPECT_EQ(blocks[2].kind, TowerBlockKind::Rising);
    EXPECT_DOUBLE_EQ(blocks[2].anchor, 12);
    EXPECT_DOUBLE_EQ(blocks[2].close, 11.5);
    // The fourth (9) breaks 11.5: 12 to 11.5 in the rise fill, 11.5 to 9 in the fall fill; the edge
    // belongs to the rising part.
    EXPECT_EQ(blocks[3].kind, TowerBlockKind::TurnDown);
    // The anchor is the previous block's upper end, 12, not this bar's open of 11.5.
    EXPECT_DOUBLE_EQ(blocks[3].anchor, 12);
    EXPECT_DOUBLE_EQ(blocks[3].turn, 11.5);
    EXPECT_DOUBLE_EQ(blocks[3].close, 9);
    EXPECT_EQ(blocks[3].edge, 0);
}

TEST(TowerStepper, FallingTowerTurnsUpAndThenRises)
{
    const auto blocks = Blocks({{12, 11}, {11, 10}, {10, 13}, {13, 14}});
    EXPECT_EQ(blocks[0].kind, TowerBlockKind::Falling);
    EXPECT_EQ(blocks[1].kind, TowerBlockKind::Falling);
    EXPECT_EQ(blocks[2].kind, TowerBlockKind::TurnUp);
    // The block before spans 11 to 10, so a close of 13 passes its upper end and the colour
    // changes at 11.
    EXPECT_DOUBLE_EQ(blocks[2].turn, 11);
    EXPECT_EQ(blocks[2].edge, 1);
    EXPECT_EQ(blocks[3].kind, TowerBlockKind::Rising);
    EXPECT_DOUBLE_EQ(blocks[3].anchor, 13);
}

TEST(TowerStepper, RestoredStateContinuesLikeAFullReplay)
{
    const std::vector<Bar> bars{{10, 11}, {11, 12}, {12, 11.5}, {11.5, 9}, {9, 9.5}, {9.5, 12.5}};
    const auto full = Blocks(bars);

    // Stopping after three bars leaves the turn for the resumed part: the fourth block's anchor of
    // 12 comes from the third block, so the restored state has to carry more than the last close.
    TowerStepper first;
    for (std::size_t i = 0; i < 3; ++i) {
        first.Step(bars[i].open, bars[i].close, i == 0);
    }
    TowerStepper resumed;
    resumed.Restore(first.State());
    for (std::size_t i = 3; i < bars.size(); ++i) {
        const TowerBlock block = resumed.Step(bars[i].open, bars[i].close, false);
        EXPECT_EQ(block.kind, full[i].kind) << i;
        EXPECT_DOUBLE_EQ(block.anchor, full[i].anchor) << i;
        EXPECT_DOUBLE_EQ(block.close, full[i].close) << i;
    }
}

} // namespace
} // namespace pxr9::kline
