#include "ui/GridCtrl.h"
#include "ui/tests/GridTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// One scroll bar of an unpaged grid: the message it sends and the bar it moves.
struct ScrollBarCase
{
    std::string name;
    UINT message;
    int bar;
};

// 40 rows x 20 columns of 60 x 20 pixels in a 400 x 300 window, row 0 and column 0 fixed: both
// bars have far more to scroll than one page. Sideways the grid scrolls with its window's own bar
// (by default the owner's bar moves it).
class GridUnpagedScrollTest : public ::testing::TestWithParam<ScrollBarCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 400, 300)));
        ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 400, 300)));
        pxr9::ui::testing::FillGrid(grid, 40, 20, 1, 1);
        if (!Vertical()) {
            grid.SetUseWindowHorzScrollBar(TRUE);
            grid.ResetScrollBars();
        }
    }

    [[nodiscard]] bool Vertical() const { return GetParam().bar == SB_VERT; }
    // A row's height or a column's width.
    [[nodiscard]] int Step() const { return Vertical() ? 20 : 60; }
    void Hide(int index)
    {
        if (Vertical()) {
            grid.SetRowHeight(index, 0);
        } else {
            grid.SetColumnWidth(index, 0);
        }
        grid.ResetScrollBars();
    }
    // The client length past the fixed rows or columns.
    [[nodiscard]] int Page()
    {
        CRect client;
        grid.GetClientRect(&client);
        return Vertical() ? client.Height() - grid.GetFixedRowHeight() : client.Width() - grid.GetFixedColumnWidth();
    }
    int Scroll(UINT code, int thumb = 0)
    {
        grid.SendMessage(GetParam().message, MAKEWPARAM(code, thumb), 0);
        return grid.GetScrollPos32(GetParam().bar);
    }

    pxr9::ui::testing::GridOwnerWnd owner;
    CGridCtrl grid;
};

// SB_LINEDOWN is SB_LINERIGHT, SB_PAGEUP is SB_PAGELEFT, SB_TOP is SB_LEFT and so on.
TEST_P(GridUnpagedScrollTest, LinesStepOverHiddenOnesAndStopAtTheEnds)
{
    Hide(2);
    const int step = Step();
    EXPECT_EQ(Scroll(SB_LINEUP), 0) << "nothing above the first";
    EXPECT_EQ(Scroll(SB_LINEDOWN), step);
    EXPECT_EQ(Scroll(SB_LINEDOWN), 2 * step) << "the hidden one takes no step";
    EXPECT_EQ(Scroll(SB_LINEUP), step);
    EXPECT_EQ(Scroll(SB_LINEUP), 0) << "back over the hidden one to the first";
    const int end = Scroll(SB_BOTTOM);
    EXPECT_GT(end, Page());
    EXPECT_EQ(Scroll(SB_LINEDOWN), end) << "nothing below the last";
}

TEST_P(GridUnpagedScrollTest, PagesMoveByTheScrolledAreaAndEndsJump)
{
    const int page = Page();
    const int end = Scroll(SB_BOTTOM);
    EXPECT_EQ(Scroll(SB_TOP), 0);
    EXPECT_EQ(Scroll(SB_PAGEDOWN), std::min(end, page));
    EXPECT_EQ(Scroll(SB_PAGEDOWN), std::min(end, 2 * page));
    EXPECT_EQ(Scroll(SB_PAGEUP), std::min(end, 2 * page) - page);
    EXPECT_EQ(Scroll(SB_PAGEUP), 0) << "a page up stops at the start";
    EXPECT_EQ(Scroll(SB_BOTTOM), end);
    EXPECT_EQ(Scroll(SB_PAGEDOWN), end) << "a page down stops at the end";
}

TEST_P(GridUnpagedScrollTest, ThumbMovesToItsPositionAndShowsAnotherFirstCell)
{
    const CCellID before = grid.GetTopLeftNonFixedCell();
    EXPECT_EQ(Scroll(SB_THUMBTRACK, 3 * Step()), 3 * Step());
    const CCellID after = grid.GetTopLeftNonFixedCell();
    EXPECT_EQ(Vertical() ? after.row : after.col, (Vertical() ? before.row : before.col) + 3);
}

INSTANTIATE_TEST_SUITE_P(BothBars, GridUnpagedScrollTest,
                         ::testing::Values(ScrollBarCase{"Vertical", WM_VSCROLL, SB_VERT},
                                           ScrollBarCase{"Horizontal", WM_HSCROLL, SB_HORZ}),
                         [](const ::testing::TestParamInfo<ScrollBarCase>& info) { return info.param.name; });

} // namespace
