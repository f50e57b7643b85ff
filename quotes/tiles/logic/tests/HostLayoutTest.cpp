// The tile host's grid: columns and rows for a client area, the scroll range, which products the
// pool shows after a scroll, and where scroll requests and wheel turns move the position.

#include "quotes/tiles/logic/HostLayout.h"
#include "quotes/tiles/logic/TileLayout.h"

#include <gtest/gtest.h>

namespace pxr9::tradetiles {
namespace {

TEST(HostLayout, FiveTilesInAWideWindowMakeTwoRowsWithoutScrolling)
{
    const CRect client(0, 0, 700, 500);
    // The tiles step by 204 pixels across, so three columns need 6 + 3 * 204 = 618 of the 700 and
    // a fourth would need 822. Five products then take two rows.
    const HostGrid grid = ComputeHostGrid(client, false, kTileWidth, kTileHeight, 5);
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.rows, 2);
    EXPECT_FALSE(grid.scrolls);
    const TilePlacement placement = PlaceTiles(client, grid, 0, kTileWidth, kTileHeight, 5, 6);
    // Filled row by row: left is 6 + 204 * column, top is 6 + 136 * row.
    const CPoint expected[] = {{6, 6}, {210, 6}, {414, 6}, {6, 142}, {210, 142}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(placement.tileRects[static_cast<std::size_t>(k)].TopLeft(), expected[k]) << k;
        EXPECT_EQ(placement.tileRects[static_cast<std::size_t>(k)].Width(), kTileWidth);
    }
    EXPECT_TRUE(placement.tileRects[5].IsRectEmpty()) << "a spare tile is not placed";
    EXPECT_EQ(placement.firstVisible, 0);
    EXPECT_EQ(placement.lastVisible, 4);
}

TEST(HostLayout, NarrowWindowsKeepOneColumnAndOneRowHoldsEveryProduct)
{
    EXPECT_EQ(ComputeHostGrid(CRect(0, 0, 100, 900), false, kTileWidth, kTileHeight, 3).columns, 1);
    // A height of 142 is 6 + 136, exactly one row. The width has room for nine columns, but the
    // count stops at the 4 products.
    const HostGrid single = ComputeHostGrid(CRect(0, 0, 2000, 142), false, kTileWidth, kTileHeight, 4);
    EXPECT_EQ(single.rows, 1);
    EXPECT_EQ(single.columns, 4);
    // The scroll bar's strip comes off the width.
    EXPECT_EQ(ComputeHostGrid(CRect(0, 0, 618, 300), false, kTileWidth, kTileHeight, 9).columns, 3);
    // 618 is just enough for three columns, so whatever the strip takes leaves two.
    EXPECT_EQ(ComputeHostGrid(CRect(0, 0, 618, 300), true, kTileWidth, kTileHeight, 9).columns, 2);
}

TEST(HostLayout, ScrollingWholeRowsMovesTheFirstVisibleProduct)
{
    const CRect client(0, 0, 620, 300);
    // The strip leaves two columns here as well, so 40 products make 20 rows and the maximum is 20
    // * 136 + 6 = 2726.
    const HostGrid grid = ComputeHostGrid(client, true, kTileWidth, kTileHeight, 40);
    ASSERT_TRUE(grid.scrolls);
    EXPECT_EQ(grid.scrollMaximum, grid.rows * 136 + 6);
    const int pool = 6;
    // The first visible row is the position divided by 136 in whole numbers: 135 still gives row
    // 0, 136 gives row 1.
    EXPECT_EQ(PlaceTiles(client, grid, 135, kTileWidth, kTileHeight, 40, pool).firstVisible, 0);
    const TilePlacement row = PlaceTiles(client, grid, 136, kTileWidth, kTileHeight, 40, pool);
    EXPECT_EQ(row.firstVisible, grid.columns);
    EXPECT_EQ(row.lastVisible, grid.columns + pool - 1);
    // Near the end only the remaining products are placed.
    const TilePlacement end = PlaceTiles(client, grid, 136 * 19, kTileWidth, kTileHeight, 40, pool);
    // Row 19 of two columns starts at product 2 * 19 = 38, so only slots 0 and 1 of the pool are
    // filled.
    EXPECT_EQ(end.firstVisible, 38);
    EXPECT_EQ(end.lastVisible, 39);
    EXPECT_TRUE(end.tileRects[2].IsRectEmpty());
}

TEST(HostLayout, ScrollRequestsStayWithinTheRange)
{
    // Position 300, page 200, maximum 1000, thumb position 450. A line up gives 300 - 136 = 164, a
    // page up 300 - 200 = 100, the bottom 1000 - 200 = 800; ThumbTrack takes the 777 passed as the
    // last argument.
    const ScrollState state{300, 200, 1000, 450};
    struct Case
    {
        ScrollRequest request;
        int expected;
    };
    const Case cases[] = {
        {ScrollRequest::LineUp, 164},   {ScrollRequest::LineDown, 436},      {ScrollRequest::PageUp, 100},
        {ScrollRequest::PageDown, 500}, {ScrollRequest::ThumbPosition, 450}, {ScrollRequest::ThumbTrack, 777},
        {ScrollRequest::Top, 0},        {ScrollRequest::Bottom, 800},        {ScrollRequest::Other, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollTarget(c.request, state, 136, 777), c.expected) << static_cast<int>(c.request);
    EXPECT_EQ(ScrollTarget(ScrollRequest::LineUp, {50, 200, 1000, 0}, 136, 0), 0);
    EXPECT_EQ(ScrollTarget(ScrollRequest::PageDown, {700, 200, 1000, 0}, 136, 0), 800);
    EXPECT_EQ(ScrollTarget(ScrollRequest::Bottom, {0, 500, 300, 0}, 136, 0), 0) << "a page taller than the range";
    // The wheel: one notch is one row; up is a positive delta.
    EXPECT_EQ(WheelTarget(state, 136, 120), 164);
    // Two notches down give 300 + 2 * 136 = 572; ten would reach 1660 and stop at 800.
    EXPECT_EQ(WheelTarget(state, 136, -240), 572);
    EXPECT_EQ(WheelTarget(state, 136, -1200), 800);
    EXPECT_EQ(WheelTarget(state, 136, 60), 300) << "less than a notch moves nothing";
}

} // namespace
} // namespace pxr9::tradetiles
