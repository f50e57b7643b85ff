/*
 * Checks the state a CGridCtrl keeps about its cells, rows, columns, sort field, colours, check
 * boxes and selection, by changing it through public calls and reading it back. Most tests start
 * with FillGrid, whose cells hold their own "row:col" as text, so a cell that moved or stayed
 * gives itself away. Tests that skip it begin with no rows, no columns and no cell class. The
 * owner window mainly serves as parent and records the requests for rows.
 */
#include "ui/GridCtrl.h"
#include "ui/tests/GridTestSupport.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

using pxr9::ui::testing::FillGrid;
using pxr9::ui::testing::GridOwnerWnd;

class GridCtrlModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 400, 300)));
        ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 400, 300)));
    }

    GridOwnerWnd owner;
    CGridCtrl grid;
};

// Reads outside the empty grid are allowed: they give null, an empty text or -1 depending on the
// call.
TEST_F(GridCtrlModelTest, NewGridStartsEmptyWithItsDefaults)
{
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_EQ(grid.GetSortColumn(), -1);
    EXPECT_EQ(grid.GetSortFieldId(), 0);
    EXPECT_TRUE(grid.GetSortAscending());
    EXPECT_EQ(grid.GetKeyRow(), 0);
    EXPECT_EQ(grid.GetGridLines(), GVL_BOTH);
    EXPECT_EQ(grid.GetNumericEditColumn(), -1);
    EXPECT_EQ(grid.GetCheckColumn(), -1);
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    EXPECT_EQ(grid.GetItemText(3, 3), L"");
    EXPECT_EQ(grid.GetRowHeight(0), -1);
}

TEST_F(GridCtrlModelTest, SetCellHandsBackTheReplacedCell)
{
    FillGrid(grid, 3, 2, 1, 0);
    std::unique_ptr<CGridCellBase> replaced;
    auto cell = std::make_unique<CGridCell>();
    // The raw pointer is taken before the move, as the grid owns the cell afterwards. It proves
    // that the very same object was placed.
    CGridCellBase* placed = cell.get();
    // The old cell passes to the caller through the last argument, which may be left out. The new
    // cell learns its row and its grid from this call.
    ASSERT_TRUE(grid.SetCell(2, 1, std::move(cell), &replaced));
    ASSERT_NE(replaced, nullptr);
    EXPECT_STREQ(replaced->GetText(), L"2:1");
    EXPECT_EQ(grid.GetCell(2, 1), placed);
    EXPECT_EQ(placed->GetRow(), 2);
    EXPECT_EQ(placed->GetGrid(), &grid);
    EXPECT_FALSE(grid.SetCell(3, 0, std::make_unique<CGridCell>())) << "outside the rows";
}

TEST_F(GridCtrlModelTest, CellsWithoutACellClassAreMissing)
{
    grid.SetColumnCount(3);
    grid.SetRowCount(2);
    EXPECT_EQ(grid.GetCell(1, 1), nullptr);
    EXPECT_FALSE(grid.SetItemText(1, 1, L"x"));
    // Setting the class fills no cells that are already missing: only column 3, added after it,
    // gets real cells, while columns 0 to 2 stay null.
    grid.SetDefaultCellType<CGridCell>();
    grid.SetColumnCount(4);
    ASSERT_NE(grid.GetCell(1, 3), nullptr);
    // Column -1 means the whole row. The walk meets the missing cell in column 0 first and stops,
    // so column 3 keeps its default colour.
    EXPECT_FALSE(grid.SetItemBkColour(1, -1, RGB(9, 9, 9))) << "the row stops at the missing cell";
    EXPECT_EQ(grid.GetCell(1, 3)->GetBackClr(), CLR_DEFAULT);
}

TEST_F(GridCtrlModelTest, CellTipsForAColumnAndTheirDelay)
{
    FillGrid(grid, 4, 2, 1, 0);
    // Row -1 addresses the column's rows below the fixed ones, here 1 to 3.
    grid.SetCellTip(-1, 1, TRUE, L"tip", 900);
    for (int row = 1; row < 4; ++row) {
        EXPECT_TRUE(grid.GetCell(row, 1)->IsTipEnabled()) << row;
        EXPECT_EQ(grid.GetCell(row, 1)->GetOwnTipText(), L"tip");
    }
    EXPECT_FALSE(grid.GetCell(0, 1)->IsTipEnabled()) << "fixed rows keep no tip";
}

TEST_F(GridCtrlModelTest, SortFieldIdFindsItsColumn)
{
    FillGrid(grid, 3, 3, 1, 0);
    // Field ids are the item data of the header cells. Setting 12 finds column 1; 99 matches no
    // header, so the id is kept while the sort column becomes -1.
    grid.SetItemData(0, 0, 5);
    grid.SetItemData(0, 1, 12);
    grid.SetItemData(0, 2, 30);
    grid.SetSortFieldId(12);
    EXPECT_EQ(grid.GetSortColumn(), 1);
    grid.SetSortFieldId(99);
    EXPECT_EQ(grid.GetSortColumn(), -1);
    EXPECT_EQ(grid.GetSortFieldId(), 99);

    // Field 30 does belong to column 2, but its place in the not-sortable set makes a paged grid
    // drop the call, and the earlier 99 stays.
    grid.SetPagedMode(TRUE);
    grid.GetPagedNotSortableFields().insert(30);
    grid.SetSortFieldId(30);
    EXPECT_EQ(grid.GetSortFieldId(), 99) << "a paged grid ignores a not-sortable field";
}

TEST_F(GridCtrlModelTest, RowsRequestIsNotSentWithoutASortField)
{
    FillGrid(grid, 5, 2, 1, 0);
    // A field id of -1 holds back the request for rows. With field 7 set, the next one goes out
    // and carries the descending order as direction 2.
    grid.SetSortFieldId(-1);
    grid.RequestRows(1, 4);
    EXPECT_TRUE(owner.rowsRequests.empty());
    grid.SetSortFieldId(7);
    grid.SetSortAscending(FALSE);
    grid.RequestRows(3, 4);
    ASSERT_EQ(owner.rowsRequests.size(), 1U);
    EXPECT_EQ(owner.rowsRequests[0].nFirstRow, 3);
    EXPECT_EQ(owner.rowsRequests[0].nRowCount, 4);
    EXPECT_EQ(owner.rowsRequests[0].nSortFieldId, 7);
    EXPECT_EQ(owner.rowsRequests[0].nSortDirection, 2);
}

TEST_F(GridCtrlModelTest, InsertRowCreatesAColumnAndRefusesFixedPlaces)
{
    grid.SetDefaultCellType<CGridCell>();
    // A row needs a column to hold its text, so the first insertion into an empty grid makes one.
    // Without a position the row is added at the end.
    EXPECT_EQ(grid.InsertRow(L"first"), 0);
    EXPECT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 0), L"first");
    grid.InsertRow(L"second");
    grid.SetFixedRowCount(1);
    EXPECT_EQ(grid.InsertRow(L"x", 0), -1) << "before a fixed row";
    EXPECT_EQ(grid.InsertRow(L"x", 5), -1) << "beyond the rows";
    // Position 1 is the first place behind the fixed row. "second" is pushed from row 1 to row 2,
    // and its cell must be told so.
    EXPECT_EQ(grid.InsertRow(L"middle", 1), 1);
    EXPECT_EQ(grid.GetItemText(2, 0), L"second");
    EXPECT_EQ(grid.GetCell(2, 0)->GetRow(), 2) << "cells below learn their new row";
}

// Deleting a row above the focus moves the focus up with its cell, from row 3 to row 2. Deleting
// the focused row itself leaves no focus. Four rows then remain, 0 to 3, so row 4 is refused.
TEST_F(GridCtrlModelTest, DeletingRowsMovesOrClearsTheFocus)
{
    FillGrid(grid, 6, 2, 1, 0);
    grid.SetFocusCell(3, 1);
    grid.DeleteRow(1);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));
    grid.DeleteRow(2);
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_FALSE(grid.DeleteRow(4));
}

// The fixed rows go too, so a key row left at 1 would point at a header row that no longer exists.
TEST_F(GridCtrlModelTest, DeleteAllItemsResetsTheKeyRow)
{
    FillGrid(grid, 4, 3, 2, 0);
    grid.SetKeyRow(1);
    grid.DeleteAllItems();
    EXPECT_EQ(grid.GetKeyRow(), 0);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
}

TEST_F(GridCtrlModelTest, NewColumnsTakeTheFixedColumnDefaultWidth)
{
    // The width has to be set on the fixed-column default before the columns are made, since they
    // take it when they are created.
    grid.GetDefaultCell(FALSE, TRUE)->SetWidth(77);
    grid.SetDefaultCellType<CGridCell>();
    grid.SetColumnCount(3);
    EXPECT_EQ(grid.GetColumnWidth(2), 77);
    EXPECT_EQ(grid.GetColumnSortType(2), GVSORT_TEXT);
    EXPECT_TRUE(grid.IsColumnResizable(2));
}

TEST_F(GridCtrlModelTest, FixedRowsGetFixedBitsAndLoseThemAgain)
{
    // The grid starts without fixed rows, so row 1 is an ordinary cell with its own colour.
    // Becoming fixed drops that colour, and lowering the count from 2 to 1 releases row 1 while
    // row 0 stays fixed.
    FillGrid(grid, 4, 2, 0, 0);
    grid.GetCell(1, 1)->SetBackClr(RGB(5, 5, 5));
    grid.SetFixedRowCount(2);
    EXPECT_TRUE(grid.GetCell(1, 1)->IsFixedRow());
    EXPECT_EQ(grid.GetCell(1, 1)->GetBackClr(), CLR_DEFAULT);
    grid.SetFixedRowCount(1);
    EXPECT_FALSE(grid.GetCell(1, 1)->IsFixed());
}

TEST_F(GridCtrlModelTest, SwappingColumnsLeavesMergedHeaderRows)
{
    FillGrid(grid, 4, 3, 2, 0);
    // With two fixed rows and key row 1, row 0 lies above the key row and is left alone. Row 1 and
    // the rows below trade their cells, and the width of 30 travels with column 0 to column 2.
    grid.SetKeyRow(1);
    grid.EnableColumnSwapping(TRUE);
    grid.SetColumnWidth(0, 30);
    grid.SwapColumns(0, 2);
    EXPECT_EQ(grid.GetItemText(0, 0), L"0:0") << "a merged header row stays";
    EXPECT_EQ(grid.GetItemText(1, 0), L"1:2");
    EXPECT_EQ(grid.GetItemText(3, 2), L"3:0");
    EXPECT_EQ(grid.GetColumnWidth(2), 30);
}

TEST_F(GridCtrlModelTest, SwapColumnsRefusesAColumnEqualToTheCount)
{
    FillGrid(grid, 3, 3, 1, 0);
    // Swapping is switched on, so only the column number can be the reason for the refusal: three
    // columns are numbered 0 to 2.
    grid.EnableColumnSwapping(TRUE);
    grid.SwapColumns(1, 3);
    EXPECT_EQ(grid.GetItemText(1, 1), L"1:1");
    EXPECT_EQ(grid.GetColumnCount(), 3);
}

// Column 3 is one past the last, so the setting stays at -1. Column 2 is accepted and marks the
// cells below the header as numeric.
TEST_F(GridCtrlModelTest, NumericEditColumnRefusesAColumnEqualToTheCount)
{
    FillGrid(grid, 3, 3, 1, 0);
    grid.SetNumericEditColumn(3);
    EXPECT_EQ(grid.GetNumericEditColumn(), -1);
    grid.SetNumericEditColumn(2);
    EXPECT_EQ(grid.GetNumericEditColumn(), 2);
    EXPECT_TRUE(grid.GetCell(1, 2)->IsNumericEdit());
    EXPECT_FALSE(grid.GetCell(0, 2)->IsNumericEdit()) << "fixed rows are not edited";
}

TEST_F(GridCtrlModelTest, AlternateRowColoursLeaveRowZero)
{
    FillGrid(grid, 5, 2, 1, 0);
    // Row 3 is taken out before the colours are applied. As an odd row it would otherwise get the
    // first colour, as row 1 does; row 2 gets the second.
    grid.SetRowColoured(3, FALSE);
    grid.SetAlternateRowColours(TRUE, RGB(1, 1, 1), RGB(2, 2, 2));
    EXPECT_EQ(grid.GetCell(0, 0)->GetBackClr(), CLR_DEFAULT);
    EXPECT_EQ(grid.GetCell(1, 0)->GetBackClr(), RGB(1, 1, 1));
    EXPECT_EQ(grid.GetCell(2, 1)->GetBackClr(), RGB(2, 2, 2));
    EXPECT_EQ(grid.GetCell(3, 0)->GetBackClr(), CLR_DEFAULT) << "a row left out of the colouring";
}

TEST_F(GridCtrlModelTest, AutoSizeRefusesHiddenAndFixedWidthColumns)
{
    FillGrid(grid, 3, 3, 1, 0);
    // A width of 0 hides the column, and sizing it to its text would bring it back into view.
    grid.SetColumnWidth(0, 0);
    EXPECT_FALSE(grid.AutoSizeColumn(0));
    EXPECT_EQ(grid.GetColumnWidth(0), 0);
    grid.SetColumnResizable(1, FALSE);
    EXPECT_FALSE(grid.AutoSizeColumn(1));
    EXPECT_EQ(grid.GetColumnWidth(1), 60);
    grid.SetItemText(2, 2, L"a much longer text than the others");
    EXPECT_TRUE(grid.AutoSizeColumn(2));
    EXPECT_GT(grid.GetColumnWidth(2), 60);
}

// The three columns of 60 leave spare room in a window 400 wide, but none of them may take it.
TEST_F(GridCtrlModelTest, StretchWithoutResizableColumnsKeepsTheWidths)
{
    FillGrid(grid, 3, 3, 1, 0);
    for (int col = 0; col < 3; ++col) {
        grid.SetColumnResizable(col, FALSE);
    }
    grid.StretchColumnsToFit();
    EXPECT_EQ(grid.GetColumnWidth(0), 60);
    EXPECT_EQ(grid.GetColumnWidth(2), 60);
}

TEST_F(GridCtrlModelTest, StretchSpreadsSpareWidthOverResizableColumns)
{
    FillGrid(grid, 3, 3, 1, 0);
    grid.SetColumnResizable(0, FALSE);
    grid.StretchColumnsToFit();
    CRect client;
    grid.GetClientRect(&client);
    EXPECT_EQ(grid.GetColumnWidth(0), 60);
    // Column 0 keeps its 60, which leaves at most 340 for two columns, or 170 each. The bound of
    // 100 allows for borders, and the total must not outgrow the client area.
    EXPECT_GT(grid.GetColumnWidth(1), 100);
    EXPECT_LE(grid.GetVirtualWidth(), client.Width());
}

TEST_F(GridCtrlModelTest, CheckColumnTracksAllChecked)
{
    FillGrid(grid, 4, 2, 1, 0);
    grid.SetupCheckColumn();
    EXPECT_FALSE(grid.AreAllChecked());
    for (int row = 1; row < 4; ++row) {
        grid.SetCheck(row, 0, TRUE);
    }
    EXPECT_TRUE(grid.AreAllChecked());
    // A disabled box can still be cleared by code. Only rows 1 and 3 then count, and both are
    // checked.
    grid.GetCell(2, 0)->SetCheckDisabled(TRUE);
    grid.SetCheck(2, 0, FALSE);
    EXPECT_TRUE(grid.AreAllChecked()) << "a disabled box does not count";
    EXPECT_FALSE(grid.IsChecked(2, 0));
    EXPECT_FALSE(grid.SetCheck(1, 1, TRUE)) << "a cell without a box";
}

TEST_F(GridCtrlModelTest, SelectedStateKeepsTheSelectionMapInStep)
{
    FillGrid(grid, 4, 3, 1, 0);
    // Setting the state of a single cell must also reach the selected range, and clearing it must
    // leave that range invalid. With selection off, the same call selects nothing.
    grid.SetItemState(2, 1, GVIS_SELECTED);
    EXPECT_TRUE(grid.IsCellSelected(2, 1));
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(2, 1, 2, 1));
    grid.SetItemState(2, 1, 0);
    EXPECT_FALSE(grid.GetSelectedCellRange().IsValid());
    grid.EnableSelection(FALSE);
    grid.SetItemState(1, 1, GVIS_SELECTED);
    EXPECT_FALSE(grid.IsCellSelected(1, 1)) << "selection is off";
}

TEST_F(GridCtrlModelTest, SelectedRangeIsRaisedOutOfTheFixedCells)
{
    FillGrid(grid, 5, 4, 1, 1);
    // The start corner (0, 0) lies in the fixed row and column and is raised to (1, 1), while the
    // end corner stays. Once rows may be selected in fixed columns, column 0 is kept in the range.
    grid.SetSelectedRange(0, 0, 2, 2);
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(1, 1, 2, 2));
    grid.SetSelectRowsInFixedColumns(TRUE);
    grid.SetSelectedRange(1, 0, 1, 3);
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(1, 0, 1, 3));
}

} // namespace
