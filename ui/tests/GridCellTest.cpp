/*
 * Checks what a grid cell stores and what it falls back to, without looking at pixels. An
 * attribute that a cell does not set is read from one of the grid's default cells, chosen by the
 * cell's state, so most tests need a grid but no window. The tests also pin down which arguments
 * are copied, kept or ignored when null. The click tests at the end use a real grid inside an
 * owner window, because they check the notifications that the owner receives.
 */
#include "ui/GridCell.h"
#include "ui/GridCtrl.h"
#include "ui/GridDefaultCell.h"
#include "ui/tests/GridTestSupport.h"

#include "platform/gui/Bitmap.h"

#include <gtest/gtest.h>

namespace {

using pxr9::ui::testing::GridOwnerWnd;

class GridCellTest : public ::testing::Test
{
protected:
    GridCellTest()
    {
        cell.SetGrid(&grid);
        // The normal and the fixed-row default get different formats, so the format a cell reports
        // tells which of the two it read.
        grid.GetDefaultCell(FALSE, FALSE)->SetFormat(DT_LEFT);
        grid.GetDefaultCell(TRUE, FALSE)->SetFormat(DT_CENTER);
        grid.GetDefaultCell(FALSE, FALSE)->SetMargin(4);
    }

    CGridCtrl grid;
    CGridCell cell;
};

TEST_F(GridCellTest, DefaultAttributesComeFromTheDefaultCellOfItsKind)
{
    EXPECT_EQ(cell.GetFormat(), static_cast<DWORD>(DT_LEFT));
    cell.SetState(GVIS_FIXED | GVIS_FIXEDROW);
    EXPECT_EQ(cell.GetFormat(), static_cast<DWORD>(DT_CENTER)) << "a fixed-row cell reads the fixed-row default";
    // The choice of default cell is made on each read from the current state, so clearing the
    // fixed flags brings back the normal default.
    cell.SetState(0);
    EXPECT_EQ(cell.GetMargin(), 4U);
    cell.SetFormat(DT_RIGHT);
    EXPECT_EQ(cell.GetFormat(), static_cast<DWORD>(DT_RIGHT)) << "an own value wins";
    EXPECT_EQ(cell.GetBackClr(), CLR_DEFAULT) << "the colour getters report the stored value";
}

TEST_F(GridCellTest, CellWithoutGridHasNoDefaults)
{
    CGridCell lone;
    // With no grid to ask, the getters return the class constants, and the font is null, so
    // callers must allow for that.
    EXPECT_EQ(lone.GetFormat(), CGridCell::kDefaultFormat);
    EXPECT_EQ(lone.GetMargin(), CGridCell::kDefaultMargin);
    EXPECT_EQ(lone.GetFont(), nullptr);
}

TEST_F(GridCellTest, OwnFontIsCopiedAndNullReturnsToTheDefaultFont)
{
    LOGFONT font{};
    font.lfHeight = -20;
    cell.SetFont(&font);
    // Changing the caller's record after the call must not reach the cell.
    font.lfHeight = -30;
    ASSERT_FALSE(cell.IsDefaultFont());
    EXPECT_EQ(cell.GetFont()->lfHeight, -20);
    cell.SetFont(nullptr);
    EXPECT_TRUE(cell.IsDefaultFont());
    EXPECT_EQ(cell.GetFont(), grid.GetDefaultCell(FALSE, FALSE)->GetFont());
}

TEST_F(GridCellTest, DefaultCellAlwaysReadsReadOnlyAndIgnoresStateAndData)
{
    CGridDefaultCell* pDefault = grid.GetDefaultCell(FALSE, FALSE);
    pDefault->SetState(GVIS_SELECTED);
    pDefault->SetData(42);
    EXPECT_EQ(pDefault->GetState(), static_cast<DWORD>(GVIS_READONLY));
    EXPECT_EQ(pDefault->GetData(), 0);
    // On a default cell this sets the colour it hands to other cells. Its own selected colour,
    // read by the other getter, stays at the constant.
    pDefault->SetSelectedBackClr(RGB(1, 2, 3));
    EXPECT_EQ(pDefault->GetDefaultSelectedBackClr(), RGB(1, 2, 3));
    EXPECT_EQ(pDefault->GetSelectedBackClr(), CGridCell::kDefaultSelectedBack);
}

TEST_F(GridCellTest, DefaultCellSizeFollowsItsFont)
{
    CGridDefaultCell* pDefault = grid.GetDefaultCell(FALSE, FALSE);
    LOGFONT small{};
    small.lfHeight = -10;
    pDefault->SetFont(&small);
    const int smallWidth = pDefault->GetWidth();
    LOGFONT large = small;
    large.lfHeight = -30;
    pDefault->SetFont(&large);
    EXPECT_GT(pDefault->GetWidth(), smallWidth);
    EXPECT_GT(pDefault->GetHeight(), 30) << "one and a half text heights";
    // Unlike a plain cell, which goes back to the default font on null, a default cell has nothing
    // to fall back to and keeps its font.
    pDefault->SetFont(nullptr);
    EXPECT_EQ(pDefault->GetFont()->lfHeight, -30) << "a null font is ignored";
}

TEST_F(GridCellTest, StateBitmapIgnoresItsSecondArgument)
{
    CBitmap strip;
    cell.SetStateBitmap(&strip, 1234, TRUE);
    EXPECT_EQ(cell.GetStateBitmap(), &strip);
    EXPECT_TRUE(cell.IsFourStateImage());
    cell.SetStateBitmap(&strip, 0, FALSE);
    EXPECT_FALSE(cell.IsFourStateImage());
}

TEST_F(GridCellTest, ToggleImageKeepsTheToggleState)
{
    CBitmap strip;
    // This click comes before any toggle image is set and must not count: only the click after
    // SetToggleImage does, which leaves the state at 1 and not back at 0.
    cell.OnClick(CPoint(), nullptr, nullptr);
    cell.SetToggleImage(3, &strip, 2, TRUE);
    cell.OnClick(CPoint(), nullptr, nullptr);
    EXPECT_EQ(cell.GetToggleState(), 1);
    cell.SetToggleImage(5, &strip, 2, FALSE);
    EXPECT_EQ(cell.GetToggleState(), 1);
    EXPECT_EQ(cell.GetToggleValue(), 5);
    EXPECT_FALSE(cell.IsToggleVertical());
}

TEST_F(GridCellTest, CopyFromTakesTheStandardAttributesOnly)
{
    CGridCell other;
    other.SetGrid(&grid);
    other.SetText(L"text");
    other.SetData(7);
    other.SetBackClr(RGB(1, 1, 1));
    other.SetCheckBox(TRUE);
    // Split text, check box and cell picture are set on the source only to show that the copy
    // leaves them behind.
    other.SetSplitText(L"|", 0, 0, 0, 0);
    CBitmap picture;
    other.SetCellBitmap(&picture, TRUE);
    cell.CopyFrom(other);
    EXPECT_STREQ(cell.GetText(), L"text");
    EXPECT_EQ(cell.GetData(), 7);
    EXPECT_EQ(cell.GetBackClr(), RGB(1, 1, 1));
    EXPECT_EQ(cell.GetFormat(), static_cast<DWORD>(DT_LEFT)) << "the resolved format is copied";
    EXPECT_FALSE(cell.HasCheckBox());
    EXPECT_FALSE(cell.IsSplitText());
    EXPECT_EQ(cell.GetCellBitmap(), nullptr);

    cell.SetText(L"mine");
    // Copying a cell onto itself must not lose its text.
    cell.CopyFrom(cell);
    EXPECT_STREQ(cell.GetText(), L"mine");
}

TEST_F(GridCellTest, EditLimitsAreCopiedNotReferenced)
{
    _GV_EDIT_LIMITS limits;
    limits.dMax = 50;
    cell.SetNumericEdit(TRUE, &limits, FALSE, nullptr);
    limits.dMax = 99;
    ASSERT_NE(cell.GetEditLimits(), nullptr);
    EXPECT_EQ(cell.GetEditLimits()->dMax, 50);
    // A null record leaves the stored limits alone, so they cannot be removed this way.
    cell.SetNumericEdit(TRUE, nullptr, FALSE, nullptr);
    EXPECT_EQ(cell.GetEditLimits()->dMax, 50) << "a null record keeps the one the cell has";
    _GV_EDIT_STEP step;
    // The third argument is the spin flag; while it is FALSE the step record is dropped, though
    // numeric editing is on.
    cell.SetNumericEdit(TRUE, nullptr, FALSE, &step);
    EXPECT_EQ(cell.GetEditStep(), nullptr) << "a step record is only kept with a spin";
}

TEST_F(GridCellTest, ResetOfTheStandardCellClearsEverything)
{
    cell.SetText(L"x");
    cell.SetBitmapBack(TRUE);
    cell.SetMarkFill(TRUE);
    cell.SetMarkColour(2);
    cell.SetNoSort(TRUE);
    // Reset also detaches the cell from its grid, so SetGrid must be called again before the cell
    // can read defaults.
    cell.Reset();
    EXPECT_STREQ(cell.GetText(), L"");
    EXPECT_FALSE(cell.IsBitmapBack());
    EXPECT_FALSE(cell.IsMarkFill());
    EXPECT_EQ(cell.GetMarkColour(), -1);
    EXPECT_FALSE(cell.IsNoSort());
    EXPECT_EQ(cell.GetGrid(), nullptr);
}

TEST_F(GridCellTest, MouseStatesFollowTheGridsCalls)
{
    // Starts at a value other than the expected 0, to prove that IsPressed writes to it.
    int extra = 9;
    cell.OnClickDown(CPoint(), nullptr, nullptr);
    EXPECT_TRUE(cell.IsPressed(&extra));
    EXPECT_EQ(extra, 0);
    cell.OnMouseLeave(nullptr, nullptr, nullptr);
    EXPECT_EQ(cell.GetMouseState(), CGridCellBase::kMouseNormal);
    cell.OnMouseOver(nullptr, nullptr, nullptr);
    EXPECT_EQ(cell.GetMouseState(), CGridCellBase::kMouseHover);
}

// Needs real windows, since a click notifies the grid's owner. The owner is declared before the
// grid and so outlives it. The cell pointer is borrowed from the grid, which must be filled before
// it is fetched.
class GridCellClickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 300, 200)));
        ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 300, 200)));
        pxr9::ui::testing::FillGrid(grid, 3, 3, 1, 0);
        // The notification reports the focus cell's row and column, not those of the clicked cell,
        // so the focus is put on the cell that the tests click.
        grid.SetFocusCell(1, 2);
        pCell = grid.GetCell(1, 2);
    }

    GridOwnerWnd owner;
    CGridCtrl grid;
    CGridCellBase* pCell = nullptr;
    CBitmap strip;
};

TEST_F(GridCellClickTest, ToggleFlipsAndNotifiesWithTheFocusCell)
{
    // No frames are given, yet a click still flips the state, and the owner gets the new value: 1,
    // then 0.
    pCell->SetToggleImage(4, &strip, 0, TRUE);
    pCell->OnClick(CPoint(), grid.GetSafeHwnd(), nullptr);
    ASSERT_EQ(owner.Count(GVN_TOGGLE_CLICKED), 1) << "even without frames";
    EXPECT_EQ(owner.notices.back().row, 1);
    EXPECT_EQ(owner.notices.back().col, 2);
    EXPECT_EQ(owner.notices.back().value, 1);
    pCell->OnClick(CPoint(), grid.GetSafeHwnd(), nullptr);
    EXPECT_EQ(owner.notices.back().value, 0);
}

TEST_F(GridCellClickTest, BitmapButtonCellOnlyRepaintsOnClick)
{
    pCell->SetToggleImage(4, &strip, 2, TRUE);
    // With a bitmap background the cell acts as a button: the click neither flips the toggle nor
    // sends a notice, even though a toggle image is set.
    pCell->SetBitmapBack(TRUE);
    pCell->OnClick(CPoint(), grid.GetSafeHwnd(), nullptr);
    EXPECT_EQ(pCell->GetToggleState(), 0);
    EXPECT_EQ(owner.Count(GVN_TOGGLE_CLICKED), 0);
}

} // namespace
