// The merged header rows above a grid's key row: each cell of such a row names the last column of
// its group, and the group is painted as one cell across those columns.

#include "ui/GridCell.h"
#include "ui/GridCtrl.h"
#include "ui/tests/GridTestSupport.h"

#include "platform/gui/Screenshot.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using pxr9::ui::testing::GridOwnerWnd;

constexpr int kColumnWidth = 60;
constexpr COLORREF kPrices = RGB(200, 40, 40);
constexpr COLORREF kRange = RGB(40, 160, 40);
constexpr COLORREF kTime = RGB(40, 40, 200);
constexpr COLORREF kUnused = RGB(230, 230, 0);

COLORREF PixelAt(const QImage& picture, int x, int y)
{
    const QColor colour = picture.pixelColor(x, y);
    return RGB(colour.red(), colour.green(), colour.blue());
}

TEST(GridHeaderRows, AMergedCellSpansTheColumnsUpToTheLastItNames)
{
    GridOwnerWnd owner;
    ASSERT_TRUE(owner.Create(CRect(0, 0, 5 * kColumnWidth, 120)));
    CGridCtrl grid;
    ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 5 * kColumnWidth, 120)));
    pxr9::ui::testing::FillGrid(grid, 4, 5, 2, 0);
    grid.SetKeyRow(1);
    for (int col = 0; col < 5; ++col) {
        grid.SetColumnWidth(col, kColumnWidth);
        grid.SetItemText(0, col, L"");
    }
    // Groups: columns 0-1 (prices), 2-3 (range), 4 (time); the remaining cells name no group.
    const std::pair<int, COLORREF> groups[] = {{1, kPrices}, {3, kRange}, {4, kTime}, {0, kUnused}, {0, kUnused}};
    for (int col = 0; col < 5; ++col) {
        grid.SetItemData(0, col, groups[col].first);
        grid.SetItemBkColour(0, col, groups[col].second);
    }
    grid.Invalidate();
    grid.UpdateWindow();
    const QImage picture = pxr9::gui::GrabWindow(grid);
    ASSERT_FALSE(picture.isNull());

    const int middle = grid.GetRowHeight(0) / 2;
    const COLORREF expected[] = {kPrices, kPrices, kRange, kRange, kTime};
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(PixelAt(picture, col * kColumnWidth + kColumnWidth / 2, middle), expected[col]) << "column " << col;
    // Inside a group there is no cell border: the pixel at the column boundary keeps the group's colour.
    EXPECT_EQ(PixelAt(picture, kColumnWidth, middle), kPrices);
    EXPECT_EQ(PixelAt(picture, 3 * kColumnWidth, middle), kRange);
    for (int x = 0; x < picture.width(); ++x)
        ASSERT_NE(PixelAt(picture, x, middle), kUnused) << "a cell that names no group was painted at x " << x;
}

} // namespace
