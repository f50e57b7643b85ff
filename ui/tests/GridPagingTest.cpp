/*
 * Checks the arithmetic behind paged grids and their scroll areas with plain numbers, so no window
 * is needed. A paged grid holds one page of rows from a longer list: the list height gives the
 * scroll range, the scroll position gives the list number of the first row, and that number tells
 * which grid rows are filled. The wheel and scroll-to-row plans work on the same row numbers. The
 * GridScrollArea tests measure the room left for cells once fixed rows, fixed columns and scroll
 * bars are taken off.
 */
#include "ui/GridPaging.h"
#include "ui/GridScrollArea.h"

#include <gtest/gtest.h>

namespace {

using pxr9::ui::PagedRows;

// One header row and twenty page rows of 20 pixels under a 20-pixel header: 420 pixels show the
// page exactly.
constexpr int kRowHeight = 20;
constexpr int kHeader = 20;

// The position divided by the row height, rounded down, plus one: 19 / 20 still gives row 1, and
// 100 / 20 gives row 6. A row height of 0 yields 1 instead of a division by zero.
TEST(GridPaging, FirstRowNumberFollowsTheScrollPosition)
{
    struct Case
    {
        int position;
        int rowHeight;
        int first;
    };
    const Case cases[] = {{0, 20, 1}, {19, 20, 1}, {20, 21, 1}, {100, 20, 6}, {57, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(pxr9::ui::FirstRowNumberAt(c.position, c.rowHeight), c.first) << c.position << "/" << c.rowHeight;
    }
}

// A page of 400 is exactly 20 rows, so 25 rows take 500 pixels. A page of 410 is not a multiple of
// 20, and the extra row makes it 520, which leaves room to bring the last row fully into view.
TEST(GridPaging, ListHeightAddsARowWhenThePageIsNotWholeRows)
{
    EXPECT_EQ(pxr9::ui::PagedListHeight(25, kRowHeight, 400), 25 * kRowHeight);
    EXPECT_EQ(pxr9::ui::PagedListHeight(25, kRowHeight, 410), 26 * kRowHeight);
    EXPECT_EQ(pxr9::ui::PagedListHeight(25, 0, 400), 25) << "a zero row height counts as one pixel";
}

TEST(GridPaging, BottomOfA25RowListShowsRowsSixOnwardsWithoutASpareRow)
{
    // The own bar's range is the list height less one and its page the usable height, so the
    // bottom position is list height - page.
    const int listHeight = pxr9::ui::PagedListHeight(25, kRowHeight, 20 * kRowHeight);
    // 500 - 400 = 100, and 100 / 20 + 1 makes row 6 the first. Rows 6 to 25 are twenty rows, just
    // what the page holds.
    const int bottom = listHeight - 20 * kRowHeight;
    const int first = pxr9::ui::FirstRowNumberAt(bottom, kRowHeight);
    EXPECT_EQ(first, 6);
    EXPECT_FALSE(pxr9::ui::HasSpareRow({21, 1, 25, first}));
}

// 21 grid rows less one header leave 20 for the list. Ten entries do not fill them and twenty do,
// but twenty entries shown from number 2 onwards are only nineteen, so the last grid row is spare
// again.
TEST(GridPaging, ShortListLeavesTheLastGridRowSpare)
{
    EXPECT_TRUE(pxr9::ui::HasSpareRow({21, 1, 10, 1}));
    EXPECT_FALSE(pxr9::ui::HasSpareRow({21, 1, 20, 1}));
    EXPECT_TRUE(pxr9::ui::HasSpareRow({21, 1, 20, 2}));
}

// Unless everything fits, half a header height has to stay free below the last row counted. With
// 210 pixels under the header, 210 - 10 holds 10 rows; with 209 it holds only 9. The result is a
// grid row index, and 0, the header's own, means that no page row is visible.
TEST(GridPaging, LastVisibleRowCountsRowsThatAreMostlyInView)
{
    struct Case
    {
        const char* name;
        PagedRows rows;
        int clientHeight;
        int last;
    };
    const Case cases[] = {
        {"no page rows", {1, 1, 30, 1}, 400, 0},
        {"everything fits", {21, 1, 30, 1}, kHeader + 20 * kRowHeight, 20},
        {"half a header row of slack", {21, 1, 30, 1}, kHeader + 10 * kRowHeight + 10, 10},
        {"less than the slack", {21, 1, 30, 1}, kHeader + 10 * kRowHeight + 9, 9},
        {"not even one row", {21, 1, 30, 1}, kHeader + 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pxr9::ui::LastVisibleGridRow(c.rows, c.clientHeight, kHeader, kRowHeight, kHeader), c.last) << c.name;
    }
}

TEST(GridPaging, ScrollToRowTargetsTheListNumber)
{
    struct Case
    {
        const char* name;
        int listNumber;
        int firstRowNumber;
        int target;
        int newFirst;
    };
    // 100 rows in the list, grid rows 1..20 shown.
    const Case cases[] = {
        {"beyond the list goes to the first row", 250, 40, 1, 1},
        {"below the page moves the page down", 50, 1, 50, 30},
        {"inside the page keeps the page", 15, 10, 15, 10},
        {"above the page moves the page up", 3, 10, 3, 3},
    };
    for (const Case& c : cases) {
        const pxr9::ui::ScrollToRowPlan plan = pxr9::ui::PlanScrollToRow(c.listNumber, 100, 20, c.firstRowNumber);
        EXPECT_EQ(plan.target, c.target) << c.name;
        EXPECT_EQ(plan.firstRowNumber, c.newFirst) << c.name;
    }
}

// Negative notches move down. The selection goes as far as the page edge and the rest becomes
// scrolling: three steps down from row 19 use one to reach 20 and scroll by 2; three up from row 2
// use one to reach 1 and scroll by -2.
TEST(GridPaging, WheelMovesTheSelectionAndScrollsAtThePageEdges)
{
    struct Case
    {
        const char* name;
        int notches;
        int start;
        int row;
        int lines;
    };
    // Fixed row 0, last visible row 20.
    const Case cases[] = {
        {"down inside the page", -1, 5, 6, 0},
        {"down past the last row scrolls", -3, 19, 20, 2},
        {"up inside the page", 2, 10, 8, 0},
        {"up past the first row scrolls", 3, 2, 1, -2},
    };
    for (const Case& c : cases) {
        const pxr9::ui::WheelPlan plan = pxr9::ui::PlanPagedWheel(c.notches, c.start, 20, 1);
        EXPECT_EQ(plan.row, c.row) << c.name;
        EXPECT_EQ(plan.scrollLines, c.lines) << c.name;
    }
}

// A notch is 120. The product is rounded toward 0 only at the end: 180 is one and a half notches,
// times 19 rows is 28.5, so 28. Rounding the notches first would give 19.
TEST(GridPaging, PageWiseWheelModeMovesByTheVisibleRowsLessOne)
{
    EXPECT_EQ(pxr9::ui::PagedWheelSteps(-120, 1, 1, 20), -19);
    EXPECT_EQ(pxr9::ui::PagedWheelSteps(-120, 0, 1, 20), -1);
    EXPECT_EQ(pxr9::ui::PagedWheelSteps(60, 0, 1, 20), 0) << "half a notch rounds toward 0";
    EXPECT_EQ(pxr9::ui::PagedWheelSteps(180, 1, 1, 20), 28);
}

// The cells get 250 by 180 pixels here. A total width of 1000 needs a horizontal bar, while a
// total height of 150 fits without a vertical one.
TEST(GridScrollArea, UsableAreaExcludesFixedRowsAndTheBars)
{
    pxr9::ui::ScrollAreaInput input;
    input.client = CSize(300, 200);
    input.fixedWidth = 50;
    input.fixedHeight = 20;
    input.totalWidth = 1000;
    input.totalHeight = 150;
    const pxr9::ui::ScrollArea plain = pxr9::ui::MeasureScrollArea(input);
    ASSERT_FALSE(plain.empty);
    EXPECT_EQ(plain.usable, CRect(50, 20, 300, 200));
    EXPECT_TRUE(plain.NeedsHorzScroll());
    EXPECT_FALSE(plain.NeedsVertScroll());

    input.usesWindowHorzBar = true;
    const pxr9::ui::ScrollArea withBar = pxr9::ui::MeasureScrollArea(input);
    EXPECT_EQ(withBar.usable.bottom, 200 - input.horzBarHeight) << "the window's horizontal bar takes room";

    // A client area measured with the bar on show is already smaller by it. Its height is added
    // back before the bar is taken off, so it is not subtracted twice.
    input.barState = pxr9::ui::kHorzBarShown;
    EXPECT_EQ(pxr9::ui::MeasureScrollArea(input).usable.bottom, 200 + input.borderHeight)
        << "a bar that is shown now is given back before measuring";
}

// The content is taller than the client in both measurements, yet only the flag reserves the width
// of the vertical bar.
TEST(GridScrollArea, PagedGridMakesRoomForItsVerticalBar)
{
    pxr9::ui::ScrollAreaInput input;
    input.client = CSize(300, 200);
    input.totalWidth = 200;
    input.totalHeight = 500;
    EXPECT_EQ(pxr9::ui::MeasureScrollArea(input).usable.right, 300);
    input.alwaysMakeRoomForVertBar = true;
    EXPECT_EQ(pxr9::ui::MeasureScrollArea(input).usable.right, 300 - input.vertBarWidth);
}

// The fixed columns take 50 pixels of a client only 40 wide, so the area is reported empty rather
// than with a negative width.
TEST(GridScrollArea, NothingLeftForCellsIsEmpty)
{
    pxr9::ui::ScrollAreaInput input;
    input.client = CSize(40, 200);
    input.fixedWidth = 50;
    EXPECT_TRUE(pxr9::ui::MeasureScrollArea(input).empty);
}

// The first range comes to 629. In the second, 0 - 500 + 180 would be -320, and the range stops at
// 0.
TEST(GridScrollArea, OwnerRangeIncludes180PixelsOfSlack)
{
    EXPECT_EQ(pxr9::ui::OwnerHorzScrollRange(699, 50, 300), 699 + 50 - 300 + 180);
    EXPECT_EQ(pxr9::ui::OwnerHorzScrollRange(0, 0, 500), 0);
}

} // namespace
