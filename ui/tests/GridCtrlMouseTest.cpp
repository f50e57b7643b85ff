/*
 * Drives a real grid control with synthetic mouse and keyboard messages and checks both the grid's
 * own state and what its owner window was told. The fixture builds an owner and a grid inside it,
 * and its small helpers turn a cell position into button and move messages sent straight to the
 * grid. The owner records notices and messages, which the tests count, clearing the record where
 * an earlier gesture would blur the count. Sent messages act before the helper returns, while
 * posted ones arrive once the message pump has run. A parameterised suite repeats one set of
 * checks after several header gestures.
 */
#include "ui/GridCtrl.h"
#include "ui/tests/GridTestSupport.h"

#include "platform/gui/Cursor.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/VirtualKeys.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

namespace {

using pxr9::ui::testing::CellCentre;
using pxr9::ui::testing::GridOwnerWnd;

// Packs a client position as mouse messages carry it: x in the low word, y in the high word. Each
// cast keeps the low 16 bits, so x 210 and y 50 become 0x003200D2.
LPARAM At(CPoint point)
{
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// 6 rows x 5 columns of 60 x 20 pixels; row 0 and column 0 are fixed.
class GridCtrlMouseTest : public ::testing::Test
{
protected:
    // The owner must exist before the grid that is created inside it. A failed ASSERT here is
    // fatal, so gtest skips the test body instead of running it on half-built windows.
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 400, 300)));
        ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 400, 300)));
        pxr9::ui::testing::FillGrid(grid, 6, 5, 1, 1);
    }

    // The press reports the left button as held and adds keys such as MK_CONTROL. Release leaves
    // MK_LBUTTON out, because the button is already up when that message is sent.
    void Press(CPoint point, WPARAM flags = 0) { grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | flags, At(point)); }
    void Release(CPoint point, WPARAM flags = 0) { grid.SendMessage(WM_LBUTTONUP, flags, At(point)); }
    // This is always a move with the button down, thus a drag; tests that need the bare mouse send
    // WM_MOUSEMOVE with 0 themselves.
    void Move(CPoint point) { grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(point)); }
    void ClickCell(int row, int col, WPARAM flags = 0)
    {
        // The point is worked out once, before the press, so the release lands on the same pixel
        // even if the press changes the layout.
        const CPoint point = CellCentre(grid, row, col);
        Press(point, flags);
        Release(point, flags);
    }
    void RightClick(int row, int col)
    {
        const CPoint point = CellCentre(grid, row, col);
        grid.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(point));
        grid.SendMessage(WM_RBUTTONUP, 0, At(point));
    }

    // Declared before the grid, so it is destroyed after it: the grid never outlives the window it
    // reports to.
    GridOwnerWnd owner;
    CGridCtrl grid;
};

// A row selected by its owner's code (a symbol shown from elsewhere) is announced as a click's
// selection is; a fixed row or an empty grid selects nothing and says nothing.
TEST_F(GridCtrlMouseTest, ARowSelectedByCodeTellsTheOwner)
{
    grid.SetListMode(TRUE);
    ASSERT_TRUE(grid.SelectRow(3));
    EXPECT_EQ(grid.GetFocusCell().row, 3);
    ASSERT_EQ(owner.Count(LVN_ITEMCHANGED), 1);
    EXPECT_EQ(owner.notices.back().row, 3);

    ASSERT_TRUE(grid.SelectRow(99)) << "past the last row: the first data row";
    EXPECT_EQ(grid.GetFocusCell().row, 1);
    EXPECT_EQ(owner.Count(LVN_ITEMCHANGED), 2);

    EXPECT_FALSE(grid.SelectRow(0));
    EXPECT_EQ(owner.Count(LVN_ITEMCHANGED), 2);
}

TEST_F(GridCtrlMouseTest, ClickSelectsTheCellAndTellsTheOwner)
{
    // The queue is emptied before anything is counted, so notices and messages that the click
    // posted rather than sent are included.
    ClickCell(2, 3);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 3));
    EXPECT_TRUE(grid.IsCellSelected(2, 3));
    EXPECT_EQ(owner.Count(LVN_ITEMCHANGING), 1);
    EXPECT_EQ(owner.Count(NM_CLICK), 1);
    EXPECT_EQ(owner.CountMessages(WM_COMMAND), 1);
}

TEST_F(GridCtrlMouseTest, CtrlClickOnASelectedCellDeselectsIt)
{
    // The plain click selects the cell, which gives the Ctrl click something to take away. The
    // second half repeats this in list mode, where a click in column 2 also selects column 4 of
    // the row, and the Ctrl click must clear both.
    ClickCell(2, 3);
    ClickCell(2, 3, MK_CONTROL);
    EXPECT_FALSE(grid.IsCellSelected(2, 3));

    grid.SetListMode(TRUE);
    ClickCell(3, 2);
    ASSERT_TRUE(grid.IsCellSelected(3, 4));
    ClickCell(3, 2, MK_CONTROL);
    EXPECT_FALSE(grid.IsCellSelected(3, 2));
    EXPECT_FALSE(grid.IsCellSelected(3, 4)) << "in list mode the whole row";
}

TEST_F(GridCtrlMouseTest, ShiftClickSelectsFromTheStartCell)
{
    // The plain click sets the start cell (1, 1); the Shift click keeps it and moves only the far
    // corner, so three rows by two columns are selected.
    ClickCell(1, 1);
    ClickCell(3, 2, MK_SHIFT);
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(1, 1, 3, 2));
}

TEST_F(GridCtrlMouseTest, RightClickSelectsByWhereItLands)
{
    // A second fixed row is needed to tell row 0 from a fixed row below it. The data cells are
    // then rows 2 to 5 and columns 1 to 4, which is the range meant by "everything".
    grid.SetFixedRowCount(2);
    RightClick(3, 2);
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(3, 1, 3, 4)) << "a row";
    EXPECT_EQ(owner.Count(NM_RCLICK), 1);

    RightClick(1, 2);
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(2, 1, 5, 4)) << "a fixed row below row 0: everything";

    // Without this reset the range selected by the previous click would still stand, and the check
    // for "nothing" could not tell an ignored click from an old selection.
    grid.ResetSelectedRange();
    RightClick(0, 2);
    EXPECT_FALSE(grid.GetSelectedCellRange().IsValid()) << "row 0 outside the fixed columns: nothing";
    RightClick(0, 0);
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(2, 1, 5, 4)) << "row 0 in a fixed column: everything";
}

TEST_F(GridCtrlMouseTest, HeaderClickOfALowFieldIsOnlyReported)
{
    // The two field ids lie on either side of the limit: 26 still counts as low and brings only
    // NM_CLICK, while 27 brings WM_COMMAND too. The focus starts in a data cell so that its
    // clearing by the header press can be seen.
    grid.SetSortOnClick(TRUE);
    grid.SetItemData(0, 2, 26);
    grid.SetItemData(0, 3, 27);
    grid.SetFocusCell(4, 4);
    ClickCell(0, 2);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(owner.Count(NM_CLICK), 1);
    EXPECT_EQ(owner.CountMessages(WM_COMMAND), 0);
    EXPECT_FALSE(grid.GetFocusCell().IsValid()) << "the press on a header clears the focus; the release sets none";

    // Clears the record so that the counts of one below belong to the second header alone.
    owner.Clear();
    ClickCell(0, 3);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(owner.Count(NM_CLICK), 1);
    EXPECT_EQ(owner.CountMessages(WM_COMMAND), 1) << "a higher field takes the full path";
    EXPECT_EQ(grid.GetFocusCell().col, 3);
}

TEST_F(GridCtrlMouseTest, DoubleClickOnAHeaderSortsByTheOtherDirection)
{
    // The texts b, d, a, e, c in rows 1 to 5 end as e, d, c, b, a. The "e" came from row 4, so the
    // text "4:0" in column 0 must arrive in row 1 with it.
    grid.SetSortOnClick(TRUE);
    grid.SetColumnSortType(2, GVSORT_TEXT);
    grid.SetItemText(1, 2, L"b");
    grid.SetItemText(2, 2, L"d");
    grid.SetItemText(3, 2, L"a");
    grid.SetItemText(4, 2, L"e");
    grid.SetItemText(5, 2, L"c");
    grid.SetItemData(0, 2, 30);
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(CellCentre(grid, 0, 2)));
    EXPECT_EQ(grid.GetSortColumn(), 2);
    EXPECT_FALSE(grid.GetSortAscending());
    EXPECT_EQ(grid.GetItemText(1, 2), L"e");
    EXPECT_EQ(grid.GetItemText(5, 2), L"a");
    EXPECT_EQ(grid.GetItemText(1, 0), L"4:0") << "whole rows move";
}

TEST_F(GridCtrlMouseTest, DraggingAHeaderFiveOrLessPixelsMovesNoColumn)
{
    // The first drag stops at exactly five pixels, the largest distance that still counts as no
    // drag. The second goes 20 pixels, which starts the drag, and then on to column 3, turning the
    // order 1, 2, 3 into 2, 3, 1.
    grid.EnableColumnSwapping(TRUE);
    const CPoint start = CellCentre(grid, 0, 1);
    Press(start);
    Move(CPoint(start.x + 5, start.y));
    Release(CPoint(start.x + 5, start.y));
    EXPECT_EQ(grid.GetItemText(1, 1), L"1:1");

    Press(start);
    const CPoint target = CellCentre(grid, 0, 3);
    Move(CPoint(start.x + 20, start.y));
    Move(target);
    Release(target);
    EXPECT_EQ(grid.GetItemText(1, 3), L"1:1") << "the dragged column now stands third";
    EXPECT_EQ(grid.GetItemText(1, 1), L"1:2");
    EXPECT_EQ(grid.GetItemText(1, 2), L"1:3");
}

TEST_F(GridCtrlMouseTest, ARowDragTellsTheOwnerWhichRowWentWhere)
{
    grid.SetListMode(TRUE);
    grid.EnableRowDragging(TRUE);
    // Collects the row-drag messages recorded so far as pairs of the row dragged and the row
    // dropped on. The owner keeps the second parameter in a separate list, so both lists are read
    // at the same index.
    const auto drags = [this] {
        std::vector<std::pair<WPARAM, LPARAM>> found;
        for (std::size_t i = 0; i < owner.messages.size(); ++i)
            if (owner.messages[i].first == WM_GRID_ROW_DRAGGED)
                found.emplace_back(owner.messages[i].second, owner.messageLParams[i]);
        return found;
    };

    ClickCell(2, 2); // pressed and released on the same row: no drag
    EXPECT_TRUE(drags().empty());

    Press(CellCentre(grid, 2, 2));
    Move(CellCentre(grid, 3, 2));
    Move(CellCentre(grid, 4, 2));
    Release(CellCentre(grid, 4, 2));
    // The queue is not pumped before this check, so it holds only if the owner has been told by
    // the time the release returns.
    EXPECT_EQ(drags(), (std::vector<std::pair<WPARAM, LPARAM>>{{2, 4}}));
    EXPECT_EQ(grid.GetFocusCell().row, 4) << "the drop row is selected";
}

TEST_F(GridCtrlMouseTest, EveryGridTellsTheOwnerOfColumnMovesAndPagedGridsOfHeaderSorts)
{
    // The owner's record is never cleared in this test, so the counts add up: the second column
    // move makes two, while the header sort count stays at zero until the paged grid reports its
    // first.
    grid.EnableColumnSwapping(TRUE);
    grid.SetSortOnClick(TRUE);
    for (int col = 1; col < 5; ++col) {
        grid.SetColumnSortType(col, GVSORT_TEXT);
        grid.SetItemData(0, col, 30 + col); // the columns' field ids travel with them
    }
    // Cell centres are looked up on each call. The second call therefore drags whichever column
    // stands first by then, not the one that was moved before.
    const auto dragColumnOneToThree = [this] {
        const CPoint start = CellCentre(grid, 0, 1);
        Press(start);
        Move(CPoint(start.x + 20, start.y));
        Move(CellCentre(grid, 0, 3));
        Release(CellCentre(grid, 0, 3));
    };
    // Sorts by the column now in position 2. Its field id is above 26 whichever column that is,
    // since the loop gave columns 1 to 4 the ids 31 to 34.
    const auto sortByDoubleClick = [this] {
        grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(CellCentre(grid, 0, 2)));
    };

    // An ordinary grid has all its rows: it sorts itself and does not report the sort; the moved
    // column is the user's layout, which its owner may keep.
    dragColumnOneToThree();
    sortByDoubleClick();
    EXPECT_EQ(owner.CountMessages(WM_GRID_COLUMNS_MOVED), 1);
    EXPECT_EQ(owner.CountMessages(WM_GRID_HEADER_SORTED), 0);
    ASSERT_EQ(grid.GetItemText(0, 3), L"0:1") << "the column moved";

    // A paged grid holds one page: its owner must fetch the rows again in the new order.
    grid.SetPagedMode(TRUE);
    dragColumnOneToThree();
    EXPECT_EQ(owner.CountMessages(WM_GRID_COLUMNS_MOVED), 2);
    sortByDoubleClick();
    EXPECT_EQ(owner.CountMessages(WM_GRID_HEADER_SORTED), 1);
}

// The top-level windows on screen: the column-drag picture is one while it shows.
std::set<QWidget*> ShownTopLevels()
{
    // Callers compare whole sets taken before and after a gesture, so windows that were already
    // up, the owner's included, do not disturb the result.
    std::set<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown.insert(widget);
    return shown;
}

// A header gesture of the quote board's kind (column swapping, sort on click, the key row the last
// fixed row): its column drag ends with the gesture, however the capture went.
struct HeaderGesture
{
    const char* name;
    // Takes the base fixture because the derived one is parameterised with this struct and so can
    // only be defined after it. Both header points are passed each time, and a gesture uses the
    // one it needs.
    void (*act)(GridCtrlMouseTest& test, CPoint highField, CPoint lowField);
};

// gtest finds this overload by the argument's namespace and prints the gesture's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const HeaderGesture& gesture, std::ostream* out)
{
    *out << gesture.name;
}

class GridHeaderGestureTest : public GridCtrlMouseTest, public ::testing::WithParamInterface<HeaderGesture>
{
protected:
    // The mouse helpers are protected in the base fixture. A friend of this class may reach them,
    // but only through an object of this type, which is why the gestures cast before they press or
    // move.
    friend struct HeaderGestures;
};

struct HeaderGestures
{
    static void ClickHighField(GridCtrlMouseTest& test, CPoint highField, CPoint)
    {
        // The cast is valid because the only caller passes its own test object, which derives from
        // GridHeaderGestureTest.
        auto& t = static_cast<GridHeaderGestureTest&>(test);
        t.Press(highField);
        t.Release(highField);
    }
    static void DragWithinOwnCell(GridCtrlMouseTest& test, CPoint, CPoint lowField)
    {
        auto& t = static_cast<GridHeaderGestureTest&>(test);
        t.Press(lowField);
        // Eight pixels pass the five-pixel limit, so a column drag really starts. Twelve pixels
        // from the centre of a 60-pixel header is still inside it, so the column is let go where
        // it already stands.
        t.Move(CPoint(lowField.x + 8, lowField.y));
        t.Move(CPoint(lowField.x + 12, lowField.y));
        t.Release(CPoint(lowField.x + 12, lowField.y));
    }
    static void CaptureTakenByABox(GridCtrlMouseTest& test, CPoint, CPoint lowField)
    {
        auto& t = static_cast<GridHeaderGestureTest&>(test);
        t.Press(lowField);
        const CPoint held(lowField.x + 12, lowField.y); // dragging, still over its own header
        t.Move(CPoint(lowField.x + 8, lowField.y));
        t.Move(held);
        CPoint screen = held;
        // The moves above only carry coordinates in messages and leave the real cursor where it
        // was. It is put at the same spot here, converted because SetCursorPos takes screen
        // positions.
        t.grid.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        // Proves that the drag holds the mouse; otherwise releasing the capture would end nothing
        // and the checks would pass for the wrong reason. No button release follows, so losing the
        // capture must end the drag by itself. A failure returns from this function only, and the
        // test body goes on.
        ASSERT_EQ(CWnd::GetCapture(), &t.grid);
        ::ReleaseCapture(); // as a box that opens takes the mouse
    }
};

// Afterwards the bare mouse moves no picture and no column, and a click on a header of a low field
// is only reported, as on a fresh grid.
TEST_P(GridHeaderGestureTest, LeavesNoColumnDragBehind)
{
    // Each column gets its own index as field id, then column 2 is raised to 30, above the limit
    // of 26. That leaves column 3, with id 3, as the low field.
    grid.EnableColumnSwapping(TRUE);
    grid.SetSortOnClick(TRUE);
    for (int col = 1; col < 5; ++col)
        grid.SetItemData(0, col, col);
    grid.SetItemData(0, 2, 30); // the quick-trade quantity's field
    const CPoint lowField = CellCentre(grid, 0, 3);
    const std::set<QWidget*> before = ShownTopLevels();

    GetParam().act(*this, CellCentre(grid, 0, 2), lowField);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(ShownTopLevels(), before) << "no picture left on screen";
    // The moves carry no button and run from the low header's centre down into the data and on
    // into the next column. A drag left behind by the gesture would follow them and show its
    // picture.
    for (const int dx : {10, 30, 50}) {
        grid.SendMessage(WM_MOUSEMOVE, 0, At(CPoint(lowField.x + dx, lowField.y + 30)));
        EXPECT_EQ(ShownTopLevels(), before) << "the bare mouse moves no picture, " << dx << " px on";
    }
    EXPECT_EQ(grid.GetItemText(0, 3), L"0:3") << "no column moved";

    // Only what this last click causes may count, since the gesture itself may already have told
    // the owner something.
    owner.Clear();
    Press(lowField);
    Release(lowField);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(owner.Count(NM_CLICK), 1) << "the low field's header click reaches the owner";
    EXPECT_EQ(owner.CountMessages(WM_COMMAND), 0) << "and only the click";
}

// The lambda makes the gesture's name part of the test's name, so a failure shows which gesture
// broke. gtest requires such names to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Gestures, GridHeaderGestureTest,
                         ::testing::Values(HeaderGesture{"ClickOnAFieldOver26", &HeaderGestures::ClickHighField},
                                           HeaderGesture{"DragLetGoInsideItsOwnCell",
                                                         &HeaderGestures::DragWithinOwnCell},
                                           HeaderGesture{"CaptureTakenByABox", &HeaderGestures::CaptureTakenByABox}),
                         [](const ::testing::TestParamInfo<HeaderGesture>& info) { return info.param.name; });

TEST_F(GridCtrlMouseTest, DraggingADividerResizesTheColumn)
{
    CRect header;
    grid.GetCellRect(0, 2, &header);
    const CPoint divider(header.right, header.CenterPoint().y);
    // The bare move brings the pointer over the divider before the press, the way a real mouse
    // arrives.
    grid.SendMessage(WM_MOUSEMOVE, 0, At(divider));
    Press(divider);
    Move(CPoint(divider.x + 30, divider.y));
    Release(CPoint(divider.x + 30, divider.y));
    // The width is worked out from the rectangle and the release point rather than as 60 + 30, so
    // the check does not depend on whether the rectangle's right side counts as part of the
    // column.
    EXPECT_EQ(grid.GetColumnWidth(2), divider.x + 30 - header.left) << "from the column's left edge to the release";
    EXPECT_EQ(owner.CountMessages(WM_GRID_COLUMN_RESIZED), 1) << "the owner hears of the new width, paged or not";
    const auto told = std::find_if(owner.messages.begin(), owner.messages.end(),
                                   [](const auto& message) { return message.first == WM_GRID_COLUMN_RESIZED; });
    // Stops the test before the iterator is read, because reading the end iterator would be
    // undefined.
    ASSERT_NE(told, owner.messages.end());
    EXPECT_EQ(told->second, 2U) << "the resized column";
}

TEST_F(GridCtrlMouseTest, DraggingARowDividerResizesTheRowAbove)
{
    CRect fixedCell;
    grid.GetCellRect(2, 0, &fixedCell);
    // The divider is taken in fixed column 0, at the bottom edge of row 2. A drag of 15 pixels
    // must therefore change row 2 and leave row 3 alone.
    const CPoint divider(fixedCell.CenterPoint().x, fixedCell.bottom);
    grid.SendMessage(WM_MOUSEMOVE, 0, At(divider));
    Press(divider);
    Move(CPoint(divider.x, divider.y + 15));
    Release(CPoint(divider.x, divider.y + 15));
    EXPECT_EQ(grid.GetRowHeight(2), divider.y + 15 - fixedCell.top) << "from the row's top edge to the release";
    EXPECT_EQ(grid.GetRowHeight(3), 20) << "the row below keeps its height";
}

// A divider dragged past the grid's edge or back over the sized column's leading edge sizes only
// as far as the grid lets the pointer go: to the client area's last pixel, and one pixel.
TEST_F(GridCtrlMouseTest, ADividerDragIsKeptInsideTheGrid)
{
    enum class Where
    {
        PastTheRightEdge,
        LeftOfTheColumn,
        BelowTheBottom,
    };
    const struct
    {
        const char* name;
        // Chooses both the divider to drag and the size to read back: the right edge and width of
        // column 2, or the bottom edge and height of row 2.
        bool column;
        Where where;
    } cases[] = {
        {"past the right edge", true, Where::PastTheRightEdge},
        {"left of the column", true, Where::LeftOfTheColumn},
        {"below the bottom", false, Where::BelowTheBottom},
    };
    for (const auto& c : cases) {
        // All cases share one grid, so the sizes left by the previous case are undone first. The
        // scroll bars are reset before the client area is read, since bars needed for an oversized
        // column could make it smaller.
        grid.SetColumnWidth(2, 60);
        grid.SetRowHeight(2, 20);
        grid.ResetScrollBars();
        CRect client;
        grid.GetClientRect(&client);
        CRect header;
        grid.GetCellRect(0, 2, &header);
        CRect fixedCell;
        grid.GetCellRect(2, 0, &fixedCell);
        CPoint end;
        int size = 0;
        switch (c.where) {
        case Where::PastTheRightEdge:
            end = CPoint(client.right + 200, header.CenterPoint().y);
            // The pointer is held at the last pixel inside the client area. With a client 400 wide
            // and the column starting at 120, that gives 400 - 1 - 120 = 279.
            size = client.right - 1 - header.left;
            break;
        case Where::LeftOfTheColumn:
            end = CPoint(header.left - 20, header.CenterPoint().y);
            size = 1;
            break;
        case Where::BelowTheBottom:
            end = CPoint(fixedCell.CenterPoint().x, client.bottom + 150);
            size = client.bottom - 1 - fixedCell.top;
            break;
        }
        const CPoint divider = c.column ? CPoint(header.right, header.CenterPoint().y)
                                        : CPoint(fixedCell.CenterPoint().x, fixedCell.bottom);
        grid.SendMessage(WM_MOUSEMOVE, 0, At(divider));
        Press(divider);
        Move(end);
        Release(end);
        EXPECT_EQ(c.column ? grid.GetColumnWidth(2) : grid.GetRowHeight(2), size) << c.name;
    }
}

TEST_F(GridCtrlMouseTest, DoubleClickOnADividerAutoSizesOnlyResizableColumns)
{
    grid.SetItemText(3, 2, L"a text much wider than sixty pixels");
    grid.SetColumnResizable(2, FALSE);
    CRect header;
    grid.GetCellRect(0, 2, &header);
    const CPoint divider(header.right, header.CenterPoint().y);
    // The column may not be resized yet, so the width must stay at 60. That also keeps the divider
    // in place, and the same point serves for the second double click.
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(divider));
    EXPECT_EQ(grid.GetColumnWidth(2), 60);
    grid.SetColumnResizable(2, TRUE);
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(divider));
    EXPECT_GT(grid.GetColumnWidth(2), 60);
}

TEST_F(GridCtrlMouseTest, CheckBoxClicksToggleAndKeepTheHeaderBoxInStep)
{
    grid.SetupCheckColumn();
    // The header box and all five data rows start checked. Clearing row 2 must clear the header
    // box, and checking the row again makes the set complete and must bring it back.
    grid.GetCell(0, 0)->SetCheckBox(TRUE);
    for (int row = 1; row < 6; ++row) {
        grid.SetCheck(row, 0, TRUE);
    }
    grid.SetSingleCheck(FALSE);
    ClickCell(2, 0);
    EXPECT_FALSE(grid.IsChecked(2, 0));
    EXPECT_FALSE(grid.IsChecked(0, 0)) << "not all rows are checked any more";
    ClickCell(2, 0);
    EXPECT_TRUE(grid.IsChecked(0, 0));

    grid.SetSingleCheck(TRUE);
    // Row 3 is still checked from the loop above, so the first click toggles it off and the second
    // on again. Checking it in single mode must take the check from the other rows.
    ClickCell(3, 0);
    ClickCell(3, 0);
    EXPECT_TRUE(grid.IsChecked(3, 0));
    EXPECT_FALSE(grid.IsChecked(1, 0)) << "single check keeps one row checked";
}

TEST_F(GridCtrlMouseTest, UnpagedWheelScrollsByLines)
{
    grid.SetRowCount(40);
    grid.SetWheelScrollLines(3);
    // The wheel distance sits in the high word and is read back as a signed 16-bit number. One
    // notch towards the user is -120, so three lines move the top row from 1 to 4; forty rows
    // leave enough to scroll.
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(grid.GetTopLeftNonFixedCell().row, 4);
}

class GridCtrlKeyTest : public GridCtrlMouseTest
{};

TEST_F(GridCtrlKeyTest, ArrowsAndTabMoveTheFocus)
{
    grid.SetFocusCell(1, 1);
    pxr9::ui::testing::PressKey(grid, VK_DOWN);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));
    pxr9::ui::testing::PressKey(grid, VK_RIGHT);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 2));
    EXPECT_TRUE(grid.IsCellSelected(2, 2));
    // Puts the focus in the last column, so Tab has to wrap: the next cell is column 1 of row 3,
    // as column 0 is fixed.
    grid.SetFocusCell(2, 4);
    pxr9::ui::testing::PressKey(grid, VK_TAB);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 1)) << "Tab wraps to the next row";
    pxr9::ui::testing::PressKey(grid, VK_TAB, false, true);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 4)) << "Shift+Tab wraps back";
    pxr9::ui::testing::PressKey(grid, VK_UP);
    pxr9::ui::testing::PressKey(grid, VK_UP);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 4)) << "never into the fixed rows";
}

TEST_F(GridCtrlKeyTest, HomeAndEndGoToTheFirstAndLastShownCells)
{
    // Zero width and zero height hide the last column and the last row. End must therefore stop at
    // column 3, and Ctrl+End at row 4.
    grid.SetColumnWidth(4, 0);
    grid.SetRowHeight(5, 0);
    grid.SetFocusCell(2, 2);
    pxr9::ui::testing::PressKey(grid, VK_END);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 3)) << "the hidden last column is passed over";
    pxr9::ui::testing::PressKey(grid, VK_HOME);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1)) << "never into the fixed column";
    pxr9::ui::testing::PressKey(grid, VK_END, true);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 3)) << "Ctrl+End: the last shown row as well";
    pxr9::ui::testing::PressKey(grid, VK_HOME, true);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
}

TEST_F(GridCtrlKeyTest, ShiftArrowsExtendTheSelection)
{
    grid.SetFocusCell(1, 1);
    grid.SetSelectedRange(1, 1, 1, 1);
    // The plain arrow drops the selection at (1, 1) and starts a new one at (2, 1). The two Shift
    // arrows then move only its far corner, first to (2, 2) and then to (3, 2).
    pxr9::ui::testing::PressKey(grid, VK_DOWN);
    pxr9::ui::testing::PressKey(grid, VK_RIGHT, false, true);
    pxr9::ui::testing::PressKey(grid, VK_DOWN, false, true);
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(2, 1, 3, 2));
}

TEST_F(GridCtrlKeyTest, CtrlAStretchesAndSelectsAll)
{
    grid.SetFocusCell(1, 1);
    pxr9::ui::testing::PressKey(grid, 'A', true);
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(1, 1, 5, 4));
}

TEST_F(GridCtrlKeyTest, TabCanLeaveTheControl)
{
    grid.SetTabLeavesControl(TRUE);
    grid.SetFocusCell(1, 1);
    pxr9::ui::testing::PressKey(grid, VK_TAB);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
    // The answer still includes DLGC_WANTTAB, so a dialog hands the Tab key to the grid instead of
    // moving the focus itself.
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB));
}

} // namespace
