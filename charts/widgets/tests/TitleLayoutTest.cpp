// Where the title bar's buttons go as the bar narrows, for each chart mode.

#include "charts/widgets/TitleLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pxr9::widgets {
namespace {

// The K-line row: cross-hair, page back/forward, zoom in/out, right space, drawing tools, then
// the periods M1 .. MO1 (M15, M30 and MO1 wide).
std::vector<TitleRowButton> KLineRow()
{
    std::vector<TitleRowButton> row;
    for (int id : {21, 16, 15, 18, 17, 36, 26, 1, 3, 4, 5, 7, 8, 9, 10, 11}) {
        row.push_back({id, id == 4 || id == 5 || id == 11});
    }
    return row;
}

// The intraday row: cross-hair, drawing tools and the nine periods.
std::vector<TitleRowButton> IntradayRow()
{
    std::vector<TitleRowButton> row;
    for (int id : {27, 26, 1, 3, 4, 5, 7, 8, 9, 10, 11}) {
        row.push_back({id, id == 4 || id == 5 || id == 11});
    }
    return row;
}

struct LevelCase
{
    const char* name;
    int mode;
    int width;
    int level;
};

TEST(TitleLayout, OverflowLevelFollowsTheWidthAndTheMode)
{
    const LevelCase cases[] = {
        {"wide K-line bar", charts::kChartModeKLine, 1000, 0}, // (1000-337-132)/24 = 22 >= 19
        {"K-line just wide enough", charts::kChartModeKLine, 337 + 132 + 19 * 24, 0},
        {"K-line one pixel short: level 1 is skipped", charts::kChartModeKLine, 337 + 132 + 19 * 24 - 1, 2}, // 18 slots
        {"K-line sixteen slots", charts::kChartModeKLine, 337 + 132 + 16 * 24, 4},
        {"K-line bar narrower than its text buttons", charts::kChartModeKLine, 300, 27}, // slots -7 (truncated)
        {"intraday wide", charts::kChartModeIntraday, 337 + 98 + 14 * 24, 0},
        {"intraday one slot short", charts::kChartModeIntraday, 337 + 98 + 13 * 24, 2},
        {"tick nineteen slots", charts::kChartModeTick, 337 + 98 + 19 * 24, 0},
        {"tick eighteen slots", charts::kChartModeTick, 337 + 98 + 18 * 24, 2},
        {"full tick list, wide", 4, 1000, 0},
        {"full tick list narrower than the text buttons", 4, 300, 8},
    };
    for (const LevelCase& c : cases) {
        EXPECT_EQ(CalcOverflowLevel(c.mode, c.width), c.level) << c.name;
    }
}

// At every width the text buttons leave room for, the shown row, link and overflow buttons end
// before the collapse buttons or the bar's edge (a quarter of the main view is such a width).
TEST(TitleLayout, TheShownRowNeverRunsPastTheBarsEdge)
{
    for (const int mode : {charts::kChartModeKLine, charts::kChartModeIntraday, charts::kChartModeTick}) {
        const std::vector<TitleRowButton> row = mode == charts::kChartModeKLine ? KLineRow() : IntradayRow();
        for (int width = 500; width <= 1200; ++width) {
            const TitleLayout layout = LayoutTitleBar(mode, width, row);
            int end = 0;
            for (std::size_t i = 0; i < layout.rowRects.size(); ++i) {
                if (layout.rowShown[i])
                    end = std::max(end, static_cast<int>(layout.rowRects[i].right));
            }
            if (layout.linkShown)
                end = std::max(end, static_cast<int>(layout.linkButton.right));
            if (layout.overflowShown)
                end = std::max(end, static_cast<int>(layout.overflowButton.right));
            const int limit = layout.collapseShown ? layout.leftCollapseButton.left : width;
            ASSERT_LE(end, limit) << "mode " << mode << ", width " << width << ", level " << layout.level;
        }
    }
}

TEST(TitleLayout, AWideKLineBarShowsEveryButtonAndNoOverflow)
{
    const auto row = KLineRow();
    const TitleLayout layout = LayoutTitleBar(charts::kChartModeKLine, 1000, row);
    ASSERT_TRUE(layout.laidOut);
    EXPECT_EQ(layout.level, 0);
    EXPECT_TRUE(layout.lineStyleShown);
    EXPECT_EQ(layout.indicatorButton, CRect(274, 2, 334, 22));
    EXPECT_EQ(layout.priceLineButton, CRect(337, 2, 397, 22));
    ASSERT_EQ(layout.rowRects.size(), row.size());
    for (bool shown : layout.rowShown) {
        EXPECT_TRUE(shown);
    }
    // The row starts 3 pixels after the price-line button; wide buttons are 34 wide, others 26,
    // each followed by a 1-pixel gap.
    EXPECT_EQ(layout.rowRects[0], CRect(400, 0, 426, 20));
    EXPECT_EQ(layout.rowRects[7], CRect(400 + 7 * 27, 0, 400 + 7 * 27 + 26, 20)); // M1
    EXPECT_EQ(layout.rowRects[9], CRect(400 + 9 * 27, 0, 400 + 9 * 27 + 34, 20)); // M15 is wide
    EXPECT_EQ(layout.rowRects[10].left, 400 + 9 * 27 + 35);
    const int rowEnd = 400 + 13 * 27 + 3 * 35;
    EXPECT_EQ(layout.rowRects[15].right + 1, rowEnd);
    EXPECT_TRUE(layout.linkShown);
    EXPECT_EQ(layout.linkButton, CRect(rowEnd, 0, rowEnd + 24, 24));
    EXPECT_TRUE(layout.collapseShown);
    EXPECT_EQ(layout.leftCollapseButton, CRect(930, 0, 952, 22));
    EXPECT_EQ(layout.rightCollapseButton, CRect(953, 0, 975, 22));
    EXPECT_FALSE(layout.overflowShown);
}

TEST(TitleLayout, ANarrowKLineBarHidesTheEdgeThenTheLinkThenTheRowsEnd)
{
    const auto row = KLineRow();
    struct Case
    {
        int level;
        bool collapse;
        bool link;
        int rowShown;
    };
    const Case cases[] = {{2, false, true, 16},
                          {3, false, false, 16},
                          {4, false, false, 15},
                          {10, false, false, 9},
                          {19, false, false, 0}};
    for (const Case& c : cases) {
        const int slots = 19 - c.level + 1;
        const int width = 337 + 132 + slots * 24;
        const TitleLayout at = LayoutTitleBar(charts::kChartModeKLine, width, row);
        // The slot estimate's level, or one more where the wide buttons would push the row past the
        // edge (level 2: the row, the link and the overflow button need 4 pixels more).
        ASSERT_GE(at.level, c.level) << "width " << width;
        ASSERT_LE(at.level, c.level + 1) << "width " << width;
        const Case expected = at.level == c.level ? c : cases[&c - cases + 1];
        const TitleLayout& layout = at;
        EXPECT_EQ(layout.collapseShown, expected.collapse) << c.level;
        EXPECT_EQ(layout.linkShown, expected.link) << c.level;
        EXPECT_TRUE(layout.overflowShown) << c.level;
        int shown = 0;
        for (std::size_t index = 0; index < row.size(); ++index) {
            if (layout.rowShown[index]) {
                ++shown;
                EXPECT_LT(index, static_cast<std::size_t>(expected.rowShown)) << "only the row's first buttons show";
            }
        }
        EXPECT_EQ(shown, expected.rowShown) << c.level;
        // The overflow button follows the last button shown (or the link button).
        int end = 400;
        for (std::size_t index = 0; index < row.size(); ++index) {
            if (layout.rowShown[index]) {
                end = layout.rowRects[index].right + 1;
            }
        }
        if (layout.linkShown) {
            end = layout.linkButton.right + 1;
        }
        EXPECT_EQ(layout.overflowButton, CRect(end, 0, end + 24, 20)) << c.level;
    }
}

TEST(TitleLayout, TheIntradayBarClosesTheGapOfTheHiddenLineStyleButton)
{
    const auto row = IntradayRow();
    const TitleLayout layout = LayoutTitleBar(charts::kChartModeIntraday, 1000, row);
    EXPECT_FALSE(layout.lineStyleShown);
    EXPECT_EQ(layout.indicatorButton, CRect(198, 2, 258, 22));
    EXPECT_EQ(layout.priceLineButton, CRect(274, 2, 334, 22));
    EXPECT_EQ(layout.rowRects[0].left, 337);
}

TEST(TitleLayout, AModeWithoutARowMovesNothing)
{
    const auto row = KLineRow();
    const TitleLayout layout = LayoutTitleBar(4, 1000, row);
    EXPECT_FALSE(layout.laidOut);
    EXPECT_TRUE(layout.rowRects.empty());
}

TEST(TitleLayout, ShownRowButtonsStaysWithinTheRow)
{
    EXPECT_EQ(ShownRowButtons(16, 0), 16);
    EXPECT_EQ(ShownRowButtons(16, 3), 16);
    EXPECT_EQ(ShownRowButtons(16, 4), 15);
    EXPECT_EQ(ShownRowButtons(16, 40), 0);
}

} // namespace
} // namespace pxr9::widgets
