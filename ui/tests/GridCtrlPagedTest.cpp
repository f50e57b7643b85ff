/*
 * Checks how a grid scrolls, first in paged mode, where it holds one page of a longer list and
 * asks its owner for rows, then as an ordinary grid holding all its rows. In paged mode three
 * numbers work together: the list's total, the list row shown in grid row 1, and the grid row with
 * the focus. Tests set the total, send scroll, wheel or key messages, and compare these numbers
 * with the requests the owner recorded. Time comes from a manual clock, so delayed requests are
 * tested without waiting.
 */
#include "ui/GridCtrl.h"
#include "ui/tests/GridTestSupport.h"

#include "foundation/DataBase.h"
#include "platform/core/Clock.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/VirtualKeys.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using pxr9::ui::testing::GridOwnerWnd;

constexpr int kRowHeight = 20;

// A paged grid: one header row and 20 page rows (plus the spare row), 420 pixels of client
// height showing the page exactly.
class GridCtrlPagedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 300, 420)));
        ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 300, 420)));
        grid.SetPagedMode(TRUE);
        grid.SetGridLines(GVL_HORZ | GVL_VERT);
        // The 22 rows are the header, the 20 page rows and the spare row; there is no fixed
        // column. The columns then get the field ids 10, 11 and 12, and the list counts as sorted
        // by the first.
        pxr9::ui::testing::FillGrid(grid, 22, 3, 1, 0);
        for (int col = 0; col < 3; ++col) {
            grid.SetItemData(0, col, 10 + col);
        }
        grid.SetSortFieldId(10);
    }

    // Ten pixels more than the page: the spare row peeps out, and the last of the twenty page
    // rows counts as visible.
    void GrowByHalfARow()
    {
        // The owner grows first so that the taller grid still lies wholly inside it.
        owner.MoveWindow(0, 0, 300, 430);
        grid.MoveWindow(0, 0, 300, 430);
    }

    void SetTotal(int total)
    {
        // List rows count from 1. The scroll bars are reset last, after the total and the first
        // row they depend on are in place.
        grid.SetTotalRowCount(total);
        grid.SetFirstRowNumber(1);
        grid.ResetScrollBars();
    }

    [[nodiscard]] int Posted(WPARAM kind) const
    {
        // Counts the data notices of one kind since the owner's record was last cleared. Posted
        // notices show up only after the message pump has run.
        int count = 0;
        for (const auto& [message, wParam] : owner.messages) {
            count += message == WM_DATA_NOTIFY && wParam == kind ? 1 : 0;
        }
        return count;
    }

    // Declared first, so it exists before the grid is built and is destroyed after it. Time moves
    // only when a test calls Advance.
    pxr9::core::ManualClock clock;
    GridOwnerWnd owner;
    CGridCtrl grid;
};

TEST_F(GridCtrlPagedTest, BottomOfA25RowListStartsAtRowSix)
{
    SetTotal(25);
    EXPECT_TRUE(grid.GetOwnVertScrollBar().IsWindowVisible());
    grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    // The last page holds list rows 6 to 25, since 25 - 20 + 1 = 6.
    EXPECT_EQ(grid.GetFirstRowNumber(), 6);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(Posted(3), 1) << "the parent hears of the scroll";
}

TEST_F(GridCtrlPagedTest, ShortListDrawsTheSpareRowBlankWithoutLines)
{
    GrowByHalfARow();
    SetTotal(10);
    EXPECT_FALSE(grid.GetOwnVertScrollBar().IsWindowVisible());
    grid.SetBkColor(RGB(0, 0, 120));
    grid.SetGridLineColor(RGB(255, 0, 0));
    grid.Invalidate();
    grid.UpdateWindow();
    const QImage picture = pxr9::gui::GrabWindow(grid);
    // Both values come to 420: one as the end of the header and twenty rows, the other as the end
    // of all rows but the spare one. The client is 430 high, so ten pixels of the spare row can be
    // probed.
    const int spareTop = kRowHeight + 20 * kRowHeight;
    const int lastLineEnd = kRowHeight + (22 - 1 - 1) * kRowHeight;
    EXPECT_EQ(picture.pixelColor(30, spareTop + 5), QColor(0, 0, 120)) << "the spare row is background";
    // Columns are 60 pixels wide, so x 59 is the right edge of the first one, where its vertical
    // line is drawn.
    EXPECT_EQ(picture.pixelColor(59, lastLineEnd - 3), QColor(255, 0, 0)) << "a vertical line above the spare row";
    EXPECT_NE(picture.pixelColor(59, lastLineEnd + 5), QColor(255, 0, 0)) << "no vertical line in the spare row";
}

TEST_F(GridCtrlPagedTest, FastThumbDragSendsOneRequestAfterItRests)
{
    SetTotal(1000);
    owner.Clear();
    // Twenty moves come 100 milliseconds apart, each before the thumb has rested long enough, so
    // none may cause a request. The rest is then probed at 999 and at 1001 milliseconds.
    for (int position = 100; position <= 2000; position += 100) {
        clock.Advance(100);
        grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, position), 0);
        pxr9::gui::MessagePump::ProcessPending();
    }
    EXPECT_TRUE(owner.rowsRequests.empty());
    clock.Advance(999);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_TRUE(owner.rowsRequests.empty());
    clock.Advance(2);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(owner.rowsRequests.size(), 1U);
    // Position 2000 is in pixels: 2000 / 20 + 1 = 101 is the first list row wanted. The count of
    // 21 is the page and its spare row.
    EXPECT_EQ(owner.rowsRequests[0].nFirstRow, 2000 / kRowHeight + 1);
    EXPECT_EQ(owner.rowsRequests[0].nRowCount, 21);
    EXPECT_EQ(owner.rowsRequests[0].nSortFieldId, 10);
    clock.Advance(5000);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(owner.rowsRequests.size(), 1U);
}

TEST_F(GridCtrlPagedTest, ScrollToARowBeyondTheListGoesToTheFirstRow)
{
    SetTotal(100);
    // Twenty rows fill the client exactly, so the last row counted as visible is row 19 and the
    // list row scrolled to lands on row 20, the page's bottom row.
    ASSERT_EQ(grid.GetLastVisibleRow(), 19);
    grid.ScrollToRow(50);
    // The first row becomes 31, so grid row 20 shows list row 31 + 20 - 1 = 50. Row 500 is beyond
    // the total of 100 and leads back to the start.
    EXPECT_EQ(grid.GetFirstRowNumber(), 50 - 19);
    EXPECT_EQ(grid.GetFocusCell().row, 20);
    EXPECT_EQ(grid.GetFocusListRow(), 50);
    grid.ScrollToRow(500);
    EXPECT_EQ(grid.GetFirstRowNumber(), 1);
    EXPECT_EQ(grid.GetFocusCell().row, 1);
}

TEST_F(GridCtrlPagedTest, VisibleRowsRequestBeforeScrollingAsksForEverything)
{
    // Zero stands for a list that has not been scrolled yet. The request then leaves out sort
    // field 10, although the fixture set it.
    grid.SetFirstRowNumber(0);
    const CGridCtrl::GridRowsRequest* request = grid.GetVisibleRowsRequest();
    EXPECT_EQ(request->nFirstRow, 1);
    EXPECT_EQ(request->nRowCount, 1024);
    EXPECT_EQ(request->nSortFieldId, 0);
    EXPECT_EQ(request->nSortDirection, 1);
}

TEST_F(GridCtrlPagedTest, Field26IsOnlyRequestedWhenAllowed)
{
    SetTotal(100);
    grid.SetItemData(0, 2, 26);
    grid.SetSortFieldId(26);
    EXPECT_EQ(grid.GetVisibleRowsRequest()->nSortFieldId, 0);
    grid.SetSortField26Allowed(TRUE);
    EXPECT_EQ(grid.GetVisibleRowsRequest()->nSortFieldId, 26);
    grid.SetSortField26Allowed(FALSE);
    owner.Clear();
    // Unlike the visible-rows request, this one goes to the owner with field 26 even though it has
    // just been disallowed again.
    grid.RequestRows(1, 20);
    ASSERT_EQ(owner.rowsRequests.size(), 1U);
    EXPECT_EQ(owner.rowsRequests[0].nSortFieldId, 26) << "a direct request carries the field unfiltered";
    grid.GetGridSortedFields().insert(26);
    EXPECT_EQ(grid.GetVisibleRowsRequest()->nSortFieldId, 0) << "fields the grid sorts are not handed out";
}

TEST_F(GridCtrlPagedTest, DownOnTheLastVisibleRowMovesTheList)
{
    SetTotal(100);
    const int last = grid.GetLastVisibleRow();
    grid.SelectRow(last);
    pxr9::ui::testing::PressKey(grid, VK_DOWN);
    // The focus stays on the same grid row while the list moves up by one beneath it, so the list
    // row in focus still grows by one.
    EXPECT_EQ(grid.GetFocusCell().row, last);
    EXPECT_EQ(grid.GetFirstRowNumber(), 2);
    EXPECT_EQ(grid.GetFocusListRow(), last + 1);
}

TEST_F(GridCtrlPagedTest, PageWiseWheelMovesByTheVisibleRowsLessOne)
{
    GrowByHalfARow();
    SetTotal(100);
    ASSERT_EQ(grid.GetLastVisibleRow(), 20) << "twenty visible rows";
    CGridCtrl::SetPagedWheelMode(1);
    grid.SelectRow(1);
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    // The wheel mode is static and shared by all grids, so it is put back before any check can
    // fail and leave it set for later tests.
    CGridCtrl::SetPagedWheelMode(0);
    // Twenty visible rows less one make a step of 19, from row 1 to row 20. The page itself does
    // not move.
    EXPECT_EQ(grid.GetFocusCell().row, 20);
    EXPECT_EQ(grid.GetSelectedCellRange().GetMinRow(), 20);
    EXPECT_EQ(grid.GetFirstRowNumber(), 1);
}

TEST_F(GridCtrlPagedTest, RestoringTheFocusNeverPicksARowThatDoesNotExist)
{
    SetTotal(100);
    grid.SelectRow(5);
    // With the list starting at row 1, list row 22 would be grid row 22, but the grid's rows end
    // at 21. The focus is cleared rather than left on row 5.
    EXPECT_FALSE(grid.RestoreFocusRow(22)) << "the list row after the page has no grid row";
    EXPECT_EQ(grid.GetFocusCell().row, -1);
    EXPECT_TRUE(grid.RestoreFocusRow(21));
    EXPECT_EQ(grid.GetFocusCell().row, 21);
}

TEST_F(GridCtrlPagedTest, OwnerKeepsTheHorizontalBarWithWholeColumns)
{
    owner.Clear();
    for (int col = 0; col < 3; ++col) {
        // Three columns of 200 pixels need 600 in a client 300 wide, so there must be something to
        // scroll. The page size of 1 shows that the bar counts columns, not pixels.
        grid.SetColumnWidth(col, 200);
    }
    SetTotal(100);
    ASSERT_FALSE(owner.horzScrollInfos.empty());
    EXPECT_EQ(owner.horzScrollInfos.back().nPage, 1U);
    EXPECT_GT(owner.horzScrollInfos.back().nMax, 0);
}

class GridCtrlUnpagedScrollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 300, 200)));
        ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 300, 200)));
        // Thirty rows and ten columns overflow the client in both directions, with one fixed row
        // and one fixed column.
        pxr9::ui::testing::FillGrid(grid, 30, 10, 1, 1);
    }

    GridOwnerWnd owner;
    CGridCtrl grid;
};

TEST_F(GridCtrlUnpagedScrollTest, OwnerHorizontalRangeHas180PixelsOfSlackAndPage100)
{
    owner.Clear();
    grid.ResetScrollBars();
    // Reading the last entry of an empty list would be undefined, so the test stops here if the
    // owner was told nothing.
    ASSERT_FALSE(owner.horzScrollInfos.empty());
    const SCROLLINFO& info = owner.horzScrollInfos.back();
    EXPECT_EQ(info.nPage, 100U);
    // Needed width 540, usable width 240 from x 60 to 300: maximum 539 + 60 - 300 + 180.
    EXPECT_EQ(info.nMax, 539 + 60 - 300 + 180);
}

TEST_F(GridCtrlUnpagedScrollTest, LineScrollsSkipHiddenRows)
{
    grid.SetRowHeight(1, 0);
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.GetTopLeftNonFixedCell().row, 3) << "the hidden row and one visible row scrolled off";
    // One line up undoes the whole step down: it passes row 2 and the hidden row 1 together.
    grid.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(grid.GetTopLeftNonFixedCell().row, 1);
}

TEST_F(GridCtrlUnpagedScrollTest, EnsureVisibleScrollsACellIntoView)
{
    // The grid is told to use its window's own horizontal bar, and the bars are reset afterwards
    // to take this up. Cell (25, 8) starts out of view both downwards and to the right.
    grid.SetUseWindowHorzScrollBar(TRUE);
    grid.ResetScrollBars();
    grid.EnsureVisible(25, 8);
    const CGridCellRange visible = grid.GetVisibleNonFixedCellRange();
    EXPECT_TRUE(visible.InRange(25, 8));
}

TEST_F(GridCtrlUnpagedScrollTest, WithoutDoubleBufferingTheGridPaintsStraightIn)
{
    grid.SetDoubleBuffering(FALSE);
    grid.SetBkColor(RGB(0, 90, 0));
    grid.Invalidate();
    grid.UpdateWindow();
    const QImage picture = pxr9::gui::GrabWindow(grid);
    // The point (5, 5) lies in the fixed cell at row 0 and column 0, so the button face colour is
    // expected there and not the green background set above.
    EXPECT_EQ(picture.pixelColor(5, 5),
              QColor(GetRValue(GetSysColor(COLOR_3DFACE)), GetGValue(GetSysColor(COLOR_3DFACE)),
                     GetBValue(GetSysColor(COLOR_3DFACE))))
        << "the fixed corner";
}

} // namespace
