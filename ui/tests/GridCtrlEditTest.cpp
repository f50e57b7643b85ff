/*
 * Runs a CGridCtrl under an owner window that records its notifications and answers them from a
 * table the test fills. The editing tests type into a real in-place editor and follow the text
 * through the range check and the owner's answer to the cell. The others cover deleting, sorting,
 * the clipboard and a virtual grid whose texts come from the owner's callback. Pending messages
 * are pumped after typing starts an edit or EndEditing closes one, before the result is read.
 */
#include "ui/GridCtrl.h"
#include "ui/InPlaceEdit.h"
#include "ui/tests/GridTestSupport.h"

#include "platform/gui/Clipboard.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

using pxr9::ui::testing::GridOwnerWnd;

void Pump()
{
    pxr9::gui::MessagePump::ProcessPending();
}

// 6 x 4 cells, row 0 fixed; column 2 edits numerically.
class GridCtrlEditTest : public ::testing::Test
{
protected:
    // The "0" replaces the "row:col" text of FillGrid in column 2, so a refused edit has a known
    // number to fall back to.
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 400, 300)));
        ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 400, 300)));
        pxr9::ui::testing::FillGrid(grid, 6, 4, 1, 0);
        grid.SetNumericEditColumn(2);
        for (int row = 1; row < 6; ++row) {
            grid.SetItemText(row, 2, L"0");
        }
    }

    // Gives null both when the cell has no edit window and when that window is not a CInPlaceEdit.
    // The cell itself must exist, as GetCell's result is used unchecked.
    [[nodiscard]] CInPlaceEdit* Editor(int row, int col)
    {
        return dynamic_cast<CInPlaceEdit*>(grid.GetCell(row, col)->GetEditWnd());
    }

    // Starts an edit by typing and leaves the text typed in the editor.
    CInPlaceEdit* TypeInto(int row, int col, const wchar_t* text)
    {
        grid.SetFocusCell(row, col);
        grid.OnEditCell(row, col, CPoint(-1, -1), static_cast<UINT>(text[0]));
        Pump();
        CInPlaceEdit* editor = Editor(row, col);
        if (editor != nullptr) {
            // The first character already went to OnEditCell as the key that starts the edit, so
            // only the rest is sent: for "42" the editor gets '2' here. The text must therefore
            // hold at least one character.
            for (const wchar_t* ch = text + 1; *ch != L'\0'; ++ch) {
                editor->SendMessage(WM_CHAR, static_cast<WPARAM>(*ch), 1);
            }
        }
        return editor;
    }

    // Hands the grid the notification for a text still being typed, with no editor open, and
    // returns the grid's answer. The structure can live on the stack because SendMessage returns
    // only after it was handled.
    LRESULT LiveCheck(int row, int col, const wchar_t* text)
    {
        GV_DISPLAY display;
        display.hdr.hwndFrom = grid.GetSafeHwnd();
        display.hdr.idFrom = IDC_INPLACE_CONTROL;
        display.hdr.code = LVN_LAST;
        display.item.row = row;
        display.item.col = col;
        display.item.strText = text;
        return grid.SendMessage(WM_NOTIFY, IDC_INPLACE_CONTROL, reinterpret_cast<LPARAM>(&display));
    }

    // The owner is declared first, so the grid is destroyed before it.
    GridOwnerWnd owner;
    CGridCtrl grid;
};

TEST_F(GridCtrlEditTest, OnlyNumericEditCellsAreEditedInPlace)
{
    // Column 1 is not numeric, so even a digit opens no editor there.
    grid.OnEditCell(1, 1, CPoint(-1, -1), '5');
    EXPECT_EQ(grid.GetCell(1, 1)->GetEditWnd(), nullptr);
    CInPlaceEdit* editor = TypeInto(1, 2, L"5");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(owner.Count(LVN_BEGINLABELEDITW), 1);
    CString text;
    editor->GetWindowText(text);
    EXPECT_EQ(text, L"5") << "the first character replaces the text";
}

TEST_F(GridCtrlEditTest, OwnerCanRefuseToStartAnEdit)
{
    // An answer of -1 to the begin notification keeps the editor from opening, which TypeInto
    // reports as null.
    owner.answers[LVN_BEGINLABELEDITW] = -1;
    EXPECT_EQ(TypeInto(1, 2, L"5"), nullptr);
}

TEST_F(GridCtrlEditTest, DefaultRangeRefusesFiveButToleratesATinyValueAtTheEnd)
{
    TypeInto(1, 2, L"5");
    grid.EndEditing();
    Pump();
    EXPECT_EQ(grid.GetItemText(1, 2), L"0") << "0..0 refuses 5";
    EXPECT_FALSE(grid.GetCell(1, 2)->IsEditing());

    // The end of an edit is handed over directly here. 0.00005 is above the upper limit of 0, but
    // by less than 0.0001.
    grid.OnEndEditCell(2, 2, L"0.00005");
    EXPECT_EQ(grid.GetItemText(2, 2), L"0.00005") << "within the tolerance of 0.0001";
    LiveCheck(3, 2, L"0.00005");
    EXPECT_EQ(grid.GetItemText(3, 2), L"0") << "the live check has no tolerance: the cell keeps its text";
}

TEST_F(GridCtrlEditTest, AcceptedEditIsStoredAndReported)
{
    grid.SetNumericRange(0.0F, 100.0F);
    TypeInto(1, 2, L"42");
    grid.EndEditing();
    Pump();
    EXPECT_EQ(grid.GetItemText(1, 2), L"42");
    EXPECT_TRUE(grid.GetCell(1, 2)->IsModified());
    EXPECT_EQ(owner.Count(LVN_ENDLABELEDITW), 1);

    // 7 lies inside 0..100, so only the owner's -1 can turn it down.
    owner.answers[LVN_ENDLABELEDITW] = -1;
    TypeInto(2, 2, L"7");
    grid.EndEditing();
    Pump();
    EXPECT_EQ(grid.GetItemText(2, 2), L"0") << "the owner's refusal restores the old text";

    // The live check goes by its own code, LVN_LAST: the -1 still set for LVN_ENDLABELEDITW does
    // not stop 55 from being stored.
    owner.answers[LVN_LAST] = 0;
    EXPECT_EQ(LiveCheck(3, 2, L"55"), 1);
    EXPECT_EQ(grid.GetItemText(3, 2), L"55");
}

TEST_F(GridCtrlEditTest, EndingWithTheDownArrowEditsTheNextRow)
{
    grid.SetNumericRange(0.0F, 100.0F);
    CInPlaceEdit* editor = TypeInto(2, 2, L"9");
    ASSERT_NE(editor, nullptr);
    // The key goes to the editor, not the grid: one press stores the 9 in row 2, moves the focus
    // to row 3 and opens the editor there.
    editor->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    Pump();
    EXPECT_EQ(grid.GetItemText(2, 2), L"9");
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 2));
    EXPECT_TRUE(grid.GetCell(3, 2)->IsEditing());
}

TEST_F(GridCtrlEditTest, DeleteClearsTheSelectedNumericCellsTheOwnerLets)
{
    grid.SetNumericRange(0.0F, 100.0F);
    grid.SetItemText(1, 2, L"1");
    grid.SetItemText(2, 2, L"2");
    grid.SetFocusCell(1, 2);
    // The range takes in column 1 as well, to show that Delete passes over cells that are not
    // numeric.
    grid.SetSelectedRange(1, 1, 2, 2);
    pxr9::ui::testing::PressKey(grid, VK_DELETE);
    EXPECT_EQ(grid.GetItemText(1, 2), L"");
    EXPECT_EQ(grid.GetItemText(2, 2), L"");
    EXPECT_EQ(grid.GetItemText(1, 1), L"1:1") << "not a numeric-edit cell";

    grid.SetItemText(3, 2, L"3");
    grid.SetSelectedRange(3, 2, 3, 2);
    // Deleting asks under the same code as the end of an edit, so one refusal covers both.
    owner.answers[LVN_ENDLABELEDITW] = -1;
    pxr9::ui::testing::PressKey(grid, VK_DELETE);
    EXPECT_EQ(grid.GetItemText(3, 2), L"3");
}

TEST_F(GridCtrlEditTest, OwnerSortedFieldsMoveNoRowsAndAskTheOwner)
{
    grid.SetOwnerSortedFields(TRUE);
    // The header cell's item data is the column's sort field id, here 40 for column 1.
    grid.SetItemData(0, 1, 40);
    owner.Clear();
    EXPECT_TRUE(grid.SortItems(1, FALSE, 0, TRUE));
    EXPECT_EQ(grid.GetItemText(1, 1), L"1:1");
    ASSERT_EQ(owner.rowsRequests.size(), 1U);
    EXPECT_EQ(owner.rowsRequests[0].nSortFieldId, 40);
    EXPECT_EQ(owner.rowsRequests[0].nSortDirection, 2);

    // Field 40 is now exempt from owner sorting, so the grid sorts descending itself, row 5 comes
    // first and no request goes out.
    grid.GetGridSortedFields().insert(40);
    owner.Clear();
    EXPECT_TRUE(grid.SortItems(1, FALSE, 0, TRUE));
    EXPECT_EQ(grid.GetItemText(1, 1), L"5:1") << "a grid-sorted field sorts the rows here";
    EXPECT_TRUE(owner.rowsRequests.empty());
}

// Either a sort type of 0 on the column or the no-sort flag on its header cell refuses the sort.
// Column 0 has neither and sorts descending, which brings "5:0" to row 1.
TEST_F(GridCtrlEditTest, UnsortableColumnsAreRefused)
{
    grid.SetColumnSortType(1, 0);
    EXPECT_FALSE(grid.SortItems(1, TRUE));
    dynamic_cast<CGridCell*>(grid.GetCell(0, 3))->SetNoSort(TRUE);
    EXPECT_FALSE(grid.SortItems(3, TRUE));
    EXPECT_TRUE(grid.SortItems(0, FALSE));
    EXPECT_EQ(grid.GetItemText(1, 0), L"5:0");
}

TEST_F(GridCtrlEditTest, CopyAndPasteGoThroughTheClipboardAsText)
{
    grid.SetSelectedRange(1, 0, 2, 1);
    grid.SetFocusCell(1, 0);
    pxr9::ui::testing::PressKey(grid, 'C', true);
    // Tabs part the columns and CR LF parts the rows, with none after the last row.
    ASSERT_EQ(pxr9::gui::GetClipboardText().value_or(CString()), L"1:0\t1:1\r\n2:0\t2:1");

    // Column 3 is made numeric cell by cell, because the pasted block spans columns 2 and 3 and
    // only column 2 was set up for editing.
    for (int row = 1; row < 6; ++row) {
        grid.GetCell(row, 3)->SetNumericEdit(TRUE, nullptr, FALSE, nullptr);
    }
    grid.SetNumericRange(0.0F, 100.0F);
    // A comma parts columns just as a tab does, and a bare line feed ends a row: 1 and 2 land in
    // row 2, 3 and 4 in row 3. The pasted block ends up selected.
    EXPECT_TRUE(grid.PasteTextToGrid(CCellID(2, 2), L"1,2\n3\t4"));
    EXPECT_EQ(grid.GetItemText(2, 2), L"1");
    EXPECT_EQ(grid.GetItemText(2, 3), L"2");
    EXPECT_EQ(grid.GetItemText(3, 2), L"3");
    EXPECT_EQ(grid.GetItemText(3, 3), L"4");
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(2, 2, 3, 3));

    EXPECT_FALSE(grid.PasteTextToGrid(CCellID(2, 1), L"9")) << "not the numeric-edit column";
    EXPECT_EQ(grid.GetItemText(2, 1), L"2:1");
}

// A virtual grid over a table the owner keeps: cell (r, c) shows "v<r>.<c>".
class GridCtrlVirtualTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 400, 300)));
        ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 400, 300)));
        grid.SetVirtualMode(TRUE);
        grid.SetColumnCount(3);
        grid.SetRowCount(8);
        grid.SetFixedRowCount(1);
        // The text names the row and column the grid asked for, so a test can tell which stored
        // row is shown.
        owner.fillCell = [](GV_ITEM& item) { item.strText.Format(L"v%d.%d", item.row, item.col); };
    }

    GridOwnerWnd owner;
    CGridCtrl grid;
};

TEST_F(GridCtrlVirtualTest, CellsComeFromTheOwner)
{
    EXPECT_EQ(grid.GetItemText(3, 2), L"v3.2");
    EXPECT_FALSE(grid.SetItemText(3, 2, L"x")) << "the owner keeps the data";
    grid.SetFocusCell(3, 2);
    EXPECT_TRUE(grid.GetCell(3, 2)->IsFocused());
    EXPECT_TRUE(grid.GetCell(0, 1)->IsFixedRow());
}

TEST_F(GridCtrlVirtualTest, PaintingIsBracketedByCacheHints)
{
    // UpdateWindow paints at once, so the hints are there on return: a valid range comes first,
    // and a default one closes the painting.
    grid.Invalidate();
    grid.UpdateWindow();
    ASSERT_GE(owner.cacheHints.size(), 2U);
    EXPECT_TRUE(owner.cacheHints.front().IsValid());
    EXPECT_EQ(owner.cacheHints.back(), CGridCellRange());
}

// Compares stored row numbers, not texts; the larger number goes first.
bool DescendingRows(int a, int b)
{
    return a > b;
}

// Of 8 rows, row 0 is fixed and rows 1 to 7 are sorted, so row 1 shows stored row 7. The owner's
// table is left as it is.
TEST_F(GridCtrlVirtualTest, SortingReordersTheRowsShown)
{
    grid.SetVirtualCompare(DescendingRows);
    EXPECT_TRUE(grid.SortItems(0, TRUE));
    EXPECT_EQ(grid.GetStoredRow(1), 7);
    EXPECT_EQ(grid.GetItemText(1, 0), L"v7.0");
    EXPECT_EQ(grid.GetItemText(0, 0), L"v0.0") << "fixed rows stay";
    EXPECT_EQ(CGridCtrl::GetSortingGrid(), &grid);
}

// The grid holds no texts, so after the deletion row 2 asks the owner for row 2 again and not for
// row 3: the remaining rows are numbered without a gap.
TEST_F(GridCtrlVirtualTest, DeletingARowKeepsTheOrderOfTheOthers)
{
    grid.DeleteRow(2);
    EXPECT_EQ(grid.GetRowCount(), 7);
    EXPECT_EQ(grid.GetItemText(2, 0), L"v2.0");
}

} // namespace
