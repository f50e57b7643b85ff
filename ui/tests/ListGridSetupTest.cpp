// The one-call set-ups of the terminal's list grids: the read-only list of CGridPublic, the
// blue-lined list style of CPublicDraw and the trade dialogs' grids.

#include "ui/GridCell.h"
#include "ui/GridPublic.h"
#include "ui/PublicDraw.h"
#include "ui/TradeGridSkin.h"
#include "ui/TradeSkin.h"

#include "foundation/ColorManager.h"
#include "ui/LangPublic.h"
#include "ui/ThemeSlots.h"
#include "ui/tests/GridTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace theme = pxr9::ui::theme;
using pxr9::ui::testing::CreateGrid;
using pxr9::ui::testing::FillGrid;
using pxr9::ui::testing::GridOwnerWnd;

// Reads the colour from the shared colour manager at the moment of the check, so the expectations
// follow the theme in force instead of fixed RGB values.
COLORREF Theme(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

// Gives each test a 400 x 200 grid inside a 500 x 300 owner window. The grid is declared after the
// owner and is therefore destroyed before it.
class ListGridSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 500, 300)));
        ASSERT_TRUE(CreateGrid(grid, owner, CRect(0, 0, 400, 200)));
        grid.SetDefaultCellType<CGridCell>();
    }

    GridOwnerWnd owner;
    CGridCtrl grid;
};

TEST_F(ListGridSetupTest, InitGridMakesAReadOnlyListWithOneTitleRow)
{
    // Starts from a state that InitGrid has to undo: five rows, with editing and sort-on-click
    // switched on.
    FillGrid(grid, 5, 4, 1, 1);
    grid.SetEditable(TRUE);
    grid.SetSortOnClick(TRUE);
    CGridPublic* shared = CGridPublic::GetInstance();
    shared->LoadResources();
    shared->InitGrid({L"代码", L"名称", L"价格"}, &grid);

    EXPECT_EQ(grid.GetRowCount(), 1) << "the old rows are gone";
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(grid.GetItemText(0, 1), CString(L"名称"));
    EXPECT_EQ(grid.GetRowHeight(0), CGridPublic::kTitleRowHeight);
    EXPECT_FALSE(grid.IsEditable());
    EXPECT_FALSE(grid.GetSortOnClick());
    EXPECT_TRUE(grid.GetListMode());
    EXPECT_FALSE(grid.GetPagedMode());
    EXPECT_EQ(grid.GetGridLines(), GVL_BOTH);
    EXPECT_EQ(grid.GetCheckBoxBitmap(), shared->GetCheckBitmap());
    EXPECT_EQ(grid.GetDefaultStateBitmap(), shared->GetCellBitmap());
    EXPECT_EQ(grid.GetBkColor(), Theme(theme::kGridBackground));
    EXPECT_EQ(grid.GetCell(0, 2)->GetTextClr(), Theme(theme::kGridHeaderText));
    EXPECT_EQ(grid.GetCell(0, 2)->GetBackClr(), Theme(theme::kGridBackground));
    // The three widths must add up to more than the client width less 30, but not to more than the
    // client width: with a client 400 pixels wide, 371 to 400 pass.
    int width = 0;
    for (int column = 0; column < 3; ++column) {
        width += grid.GetColumnWidth(column);
    }
    CRect client;
    grid.GetClientRect(&client);
    EXPECT_GT(width, client.Width() - 30) << "the columns share the width";
    EXPECT_LE(width, client.Width());
}

TEST_F(ListGridSetupTest, InitGridIgnoresAGridWithoutWindowOrTitles)
{
    FillGrid(grid, 5, 4, 1, 1);
    // An empty title list must leave the five rows as they are; a grid that was never created as a
    // window must gain no column.
    CGridPublic::GetInstance()->InitGrid({}, &grid);
    EXPECT_EQ(grid.GetRowCount(), 5);
    CGridCtrl unmade;
    CGridPublic::GetInstance()->InitGrid({L"代码"}, &unmade);
    EXPECT_EQ(unmade.GetColumnCount(), 0);
}

TEST_F(ListGridSetupTest, ApplyGridFontGivesTheBlueListStyle)
{
    FillGrid(grid, 6, 3, 1, 0);
    CPublicDraw::GetInstance()->ApplyGridFont(&grid);
    EXPECT_EQ(grid.GetRowHeight(0), 26) << "as high as the header picture";
    EXPECT_EQ(grid.GetGridLines(), GVL_FIXEDHORZ | GVL_FIXEDVERT | GVL_HORZ);
    EXPECT_EQ(grid.GetGridLineColor(), RGB(105, 154, 222));
    EXPECT_EQ(grid.GetGridLineColor2(), RGB(207, 224, 248));
    EXPECT_EQ(grid.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(grid.GetCell(0, 1)->GetTextClr(), RGB(0, 0, 0));
    EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE)->GetDefaultSelectedBackClr(), RGB(218, 218, 218));
    CPublicDraw::GetInstance()->ApplyGridFont(nullptr); // nothing happens
}

// Adds the trade skin resources to the grid set-up. The load also runs when an assertion in the
// base SetUp fails, since that returns from the base function alone, so TearDown has a matching
// load to release.
class TradeGridTest : public ListGridSetupTest
{
protected:
    void SetUp() override
    {
        ListGridSetupTest::SetUp();
        LoadTradeSkinResources();
    }
    void TearDown() override { ReleaseTradeSkinResources(); }
};

TEST_F(TradeGridTest, InitTradeGridTitlesEveryThirdTextAndColoursTheRows)
{
    // Title ids rise by three per column from 16000, so column 2 shows text 16000 + 2 * 3 = 16006.
    // The title row counts among the four rows.
    InitTradeGrid(&grid, 4, 3, 16000);
    ASSERT_EQ(grid.GetRowCount(), 4);
    ASSERT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 2), LoadLangText(16006));
    EXPECT_EQ(grid.GetCell(0, 0)->GetBackClr(), Theme(theme::kGridHeaderBackground));
    // Row 2 has the plain row fill here; the next test expects the header fill on row 2 once
    // ApplyTradeGridColours has run.
    EXPECT_EQ(grid.GetCell(2, 1)->GetBackClr(), Theme(theme::kGridRowBackground));
    EXPECT_EQ(grid.GetCell(2, 1)->GetTextClr(), Theme(theme::kGridHighlightedRowText));
    EXPECT_EQ(grid.GetRowHeight(3), kTradeGridRowHeight);
    EXPECT_EQ(grid.GetGridLineColor(), Theme(theme::kGridLine));
    LOGFONT expected{};
    GetTradeSkinResources()->labelFont.GetLogFont(&expected);
    ASSERT_NE(grid.GetCell(3, 2)->GetFont(), nullptr);
    EXPECT_EQ(grid.GetCell(3, 2)->GetFont()->lfHeight, expected.lfHeight) << "the trade list font";
}

TEST_F(TradeGridTest, RowColoursAlternateAndAKeptColumnKeepsItsText)
{
    // Here the caller names one text id per column, so five ids make five columns, and the title
    // row stands alone until rows are inserted.
    InitTradeGridColumns(&grid, {16000, 16003, 16006, 16009, 16012});
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 4), LoadLangText(16012));
    for (int i = 0; i < 3; ++i) {
        grid.InsertRow(L"row");
    }
    const COLORREF rise = RGB(255, 60, 60);
    // Set before the colouring, to see whether it survives: the text of column 4 is left alone,
    // while its neighbour in column 3 turns to the row text colour.
    grid.SetItemFgColour(2, 4, rise);
    ApplyTradeGridColours(&grid, true);
    EXPECT_EQ(grid.GetCell(1, 0)->GetBackClr(), Theme(theme::kGridRowBackground)) << "odd rows";
    EXPECT_EQ(grid.GetCell(2, 0)->GetBackClr(), Theme(theme::kGridHeaderBackground)) << "even rows";
    EXPECT_EQ(grid.GetCell(2, 3)->GetTextClr(), Theme(theme::kGridRowText));
    EXPECT_EQ(grid.GetCell(2, 4)->GetTextClr(), rise) << "column 4 keeps the owner's colour";
    // -1 matches no column, so the colour kept above is now overwritten as well.
    ApplyTradeGridRowColours(&grid, -1);
    EXPECT_EQ(grid.GetCell(2, 4)->GetTextClr(), Theme(theme::kGridRowText));
}

} // namespace
