// Where the panel's parts go: tabs from x 240 fitted to their captions, the account lines, the
// list beside the account area and the summary only in the expanded view.

#include "tradelists/PanelLayout.h"

#include <gtest/gtest.h>

namespace pxr9::tradelists {
namespace {

// These tests hand LayOutPanel plain sizes and compare the rectangles it returns, so no window is
// needed. Tabs run left to right without gaps, each starting where the one before ends: 240, then
// 240 + 83 = 323, then 323 + 110 = 433.
TEST(PanelLayout, TabsAreFittedToTheirCaptions)
{
    // The width is not the caption plus a constant: 90 gains 20, while 60 gains 23.
    EXPECT_EQ(83, TabWidthFor(60));
    EXPECT_EQ(110, TabWidthFor(90));
    PanelLayoutInput input{1130, 320, 24, false, {83, 110, 83, 83, 83}};
    const PanelLayout layout = LayOutPanel(input);
    EXPECT_EQ(240, layout.tabs[0].left);
    EXPECT_EQ(323, layout.tabs[1].left);
    EXPECT_EQ(433, layout.tabs[2].left);
    EXPECT_EQ(24, layout.tabs[0].top);
    // x 330 falls between 323 and 433, the second tab; x 100 lies left of the first tab and gives
    // -1.
    EXPECT_EQ(1, TabAt(layout, CPoint(330, 30)));
    EXPECT_EQ(-1, TabAt(layout, CPoint(100, 30)));
}

TEST(PanelLayout, TheSummaryStandsBesideTheListOnlyWhenExpanded)
{
    PanelLayoutInput input{1130, 320, 24, false, {}};
    input.tabWidths = {83, 83, 83, 83, 83};
    const PanelLayout collapsed = LayOutPanel(input);
    EXPECT_TRUE(collapsed.summary.IsRectEmpty());
    // Collapsed, the list ends at 1090; expanded, it gives up 470 more and ends at 620.
    EXPECT_EQ(1130 - 30 - 10, collapsed.list.right);
    input.expanded = true;
    const PanelLayout expanded = LayOutPanel(input);
    EXPECT_EQ(1130 - 500 - 10, expanded.list.right);
    EXPECT_FALSE(expanded.summary.IsRectEmpty());
    EXPECT_GE(expanded.summary.left, expanded.expandButton.right);
    EXPECT_EQ(1130 - 5, expanded.summary.right);
    EXPECT_EQ(250, expanded.list.left) << "inset 10 from the account area";
}

TEST(PanelLayout, TheCloseRangeHintTakesTheRoomBetweenTheTabsAndTheButtons)
{
    const PanelLayout layout = LayOutPanel({1200, 360, 24, false, {83, 83, 83, 83, 83}});
    // Five tabs of 83 end at 240 + 415 = 655, so the hint starts at 663.
    EXPECT_EQ(layout.tabs[4].right + 8, layout.closeRangeHint.left);
    EXPECT_EQ(layout.closeModeButton.left - 8, layout.closeRangeHint.right);
    EXPECT_TRUE(layout.clickHint.IsRectEmpty()) << "no click hint while the close-range button shows";
}

TEST(PanelLayout, WhileTheCloseRangeButtonIsHiddenTheClickHintStandsRightOfTheRangeHint)
{
    PanelLayoutInput input{1200, 360, 24, false, {83, 83, 83, 83, 83}};
    // A click hint width is the only change from the input above, and it alone switches to the
    // arrangement without a close-range button.
    input.clickHintWidth = 120;
    const PanelLayout layout = LayOutPanel(input);
    EXPECT_EQ(layout.closeRangeButton, layout.closeModeButton) << "the close-mode button stands right";
    EXPECT_EQ(layout.closeModeButton.left - 8, layout.clickHint.right);
    EXPECT_EQ(120, layout.clickHint.Width());
    EXPECT_EQ(layout.clickHint.left - 8, layout.closeRangeHint.right);
    EXPECT_EQ(layout.tabs[4].right + 8, layout.closeRangeHint.left);
    EXPECT_NE(layout.closeModeButton, layout.modifyButton) << "the order buttons keep their places";
}

TEST(PanelLayout, EightAccountLinesOnTheLeft)
{
    const PanelLayout layout = LayOutPanel({1130, 320, 24, false, {83, 83, 83, 83, 83}});
    EXPECT_EQ(25, layout.accountLabels[0].top);
    EXPECT_EQ(24, layout.accountLabels[0].Height());
    // The eighth line starts at 193 and, at the same height, ends at 217, within the panel's 320.
    EXPECT_EQ(25 + 7 * 24, layout.accountLabels[7].top);
    EXPECT_EQ(97, layout.accountValues[0].left);
    EXPECT_LE(layout.accountValues[0].right, 240);
}

} // namespace
} // namespace pxr9::tradelists
