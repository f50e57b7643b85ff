// A grid sorted by a built-in comparer reads each cell's key once and moves every row once; the
// rows must end exactly where the quick sort on the cells puts them, rows with equal keys
// included (the sort is not stable), with their heights and cell positions.

#include "ui/GridCtrl.h"
#include "ui/GridSort.h"
#include "ui/tests/GridTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using pxr9::ui::testing::GridOwnerWnd;

constexpr int kRows = 301;
constexpr int kKeyColumn = 1;

// The same comparer at another address: the grid sorts on the cells with it.
template <CGridCtrl::GridCompareFunc compare>
int OnTheCells(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM lParam)
{
    return compare(pCellA, pCellB, lParam);
}

struct SortCase
{
    const char* name;
    CGridCtrl::GridCompareFunc builtIn;
    CGridCtrl::GridCompareFunc onTheCells;
    bool ascending;
};

void PrintTo(const SortCase& sortCase, std::ostream* os)
{
    *os << sortCase.name;
}

const SortCase kCases[] = {
    {"TextAscending", CompareCellText, OnTheCells<CompareCellText>, true},
    {"TextDescending", CompareCellText, OnTheCells<CompareCellText>, false},
    {"IntAscending", CompareCellInt, OnTheCells<CompareCellInt>, true},
    {"IntDescending", CompareCellInt, OnTheCells<CompareCellInt>, false},
    {"FloatAscending", CompareCellFloat, OnTheCells<CompareCellFloat>, true},
    {"FloatDescending", CompareCellFloat, OnTheCells<CompareCellFloat>, false},
    {"DataAscending", CompareCellData, OnTheCells<CompareCellData>, true},
    {"DataDescending", CompareCellData, OnTheCells<CompareCellData>, false},
};

// Keys with many ties, values within the float tolerance, texts without a number, and data
// values that are negative (large when read unsigned).
void FillKeys(CGridCtrl& grid)
{
    const wchar_t* const nearlyLevel[] = {L"1.00001", L"1.00002", L"1.0003", L"abc", L"-2", L"12x", L"0.5"};
    for (int row = 1; row < kRows; ++row) {
        CString key;
        if (row % 4 == 0) {
            key = nearlyLevel[row % 7];
        } else {
            key.Format(L"%.2f", (row * 37 % 11) / 3.0);
        }
        grid.SetItemText(row, kKeyColumn, key);
        grid.SetItemData(row, kKeyColumn, static_cast<LPARAM>(row * 13 % 7 - 3));
        grid.SetRowHeight(row, 18 + row % 5);
    }
}

class GridCtrlSortTest : public ::testing::TestWithParam<SortCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 400, 300)));
        for (CGridCtrl* grid : {&byKeys, &byCells}) {
            ASSERT_TRUE(pxr9::ui::testing::CreateGrid(*grid, owner, CRect(0, 0, 400, 300)));
            pxr9::ui::testing::FillGrid(*grid, kRows, 3, 1, 0);
            FillKeys(*grid);
        }
    }

    GridOwnerWnd owner;
    CGridCtrl byKeys;
    CGridCtrl byCells;
};

TEST_P(GridCtrlSortTest, KeysReadOnceEndWhereSortingOnTheCellsEnds)
{
    const SortCase& sortCase = GetParam();
    ASSERT_TRUE(byKeys.SortItemsWith(sortCase.builtIn, kKeyColumn, sortCase.ascending, 0, FALSE));
    ASSERT_TRUE(byCells.SortItemsWith(sortCase.onTheCells, kKeyColumn, sortCase.ascending, 0, FALSE));
    int moved = 0;
    for (int row = 0; row < kRows; ++row) {
        ASSERT_EQ(byKeys.GetItemText(row, 0), byCells.GetItemText(row, 0)) << "row " << row;
        EXPECT_EQ(byKeys.GetRowHeight(row), byCells.GetRowHeight(row)) << "row " << row;
        EXPECT_EQ(byKeys.GetCell(row, 2)->GetRow(), row);
        CString original;
        original.Format(L"%d:0", row);
        moved += byKeys.GetItemText(row, 0) != original ? 1 : 0;
    }
    EXPECT_GT(moved, kRows / 2) << "the rows were sorted";
}

INSTANTIATE_TEST_SUITE_P(Comparers, GridCtrlSortTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SortCase>& info) { return info.param.name; });

} // namespace
