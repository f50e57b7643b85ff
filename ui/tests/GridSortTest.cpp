/*
 * Checks the order that the cell comparers give and the quick sort that uses them, without
 * creating a grid window. Loose cells go straight to the comparers, while Rows keeps a column of
 * them in a vector and gives QuickSortRows callbacks to fetch, compare and exchange rows. The
 * exchanges are counted, so a test can also see work that the final order would hide.
 */
#include "ui/GridCtrl.h"
#include "ui/GridNumberText.h"
#include "ui/GridSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Makes a cell that belongs to no grid; the caller owns it.
std::unique_ptr<CGridCell> Cell(const wchar_t* text, LPARAM data = 0)
{
    auto cell = std::make_unique<CGridCell>();
    cell->SetText(text);
    cell->SetData(data);
    return cell;
}

TEST(GridSort, ComparersOrderByTheirKindOfKey)
{
    // The expected order is the exact answer, so the comparers are held to -1, 0 and 1 and not
    // just to a sign. The float cases enclose the tolerance: a difference of 0.00001 is level, one
    // of 0.0002 is not.
    struct Case
    {
        const char* name;
        CGridCtrl::GridCompareFunc compare;
        const wchar_t* a;
        const wchar_t* b;
        int order;
    };
    const Case cases[] = {
        {"text by code unit", CompareCellText, L"B", L"a", -1},
        {"text prefix first", CompareCellText, L"ab", L"abc", -1},
        {"text equal", CompareCellText, L"xy", L"xy", 0},
        {"text beyond 16 bits is unsigned", CompareCellText, L"\u4e2d", L"A", 1},
        {"int by value, not text", CompareCellInt, L"9", L"10", -1},
        {"int leading number", CompareCellInt, L"12abc", L"12", 0},
        {"int without a number is 0", CompareCellInt, L"abc", L"-1", 1},
        {"float by value", CompareCellFloat, L"2.5", L"10", -1},
        {"float within the tolerance is level", CompareCellFloat, L"1.00001", L"1.00002", 0},
        {"float beyond the tolerance", CompareCellFloat, L"1.0002", L"1.0000", 1},
    };
    for (const Case& c : cases) {
        const auto a = Cell(c.a);
        const auto b = Cell(c.b);
        EXPECT_EQ(c.compare(a.get(), b.get(), 0), c.order) << c.name;
    }
}

TEST(GridSort, DataComparerTreatsValuesAsUnsigned32Bit)
{
    // As signed numbers 5 would come after -1; as unsigned 32-bit values it comes before
    // 4294967295.
    const auto small = Cell(L"", 5);
    const auto negative = Cell(L"", -1);
    EXPECT_EQ(CompareCellData(small.get(), negative.get(), 0), -1) << "-1 is 0xFFFFFFFF";
    EXPECT_EQ(CompareCellData(nullptr, small.get(), 0), 0) << "a missing cell compares level";
}

// Rows of one column, sorted by the grid's quick sort; swaps are counted.
struct Rows
{
    std::vector<std::unique_ptr<CGridCell>> cells;
    int swaps = 0;

    explicit Rows(std::initializer_list<const wchar_t*> texts)
    {
        for (const wchar_t* text : texts) {
            cells.push_back(Cell(text));
        }
    }
    // The last row is passed inclusively, hence size - 1. The comparer's third argument is 0
    // because these comparers need no extra data.
    void Sort(bool ascending, CGridCtrl::GridCompareFunc compare)
    {
        pxr9::ui::QuickSortRows(
            0, static_cast<int>(cells.size()) - 1, ascending,
            [this](int row) { return cells[static_cast<std::size_t>(row)].get(); },
            [compare](const CGridCellBase* a, const CGridCellBase* b) { return compare(a, b, 0); },
            [this](int a, int b) {
                std::swap(cells[static_cast<std::size_t>(a)], cells[static_cast<std::size_t>(b)]);
                // Adds up over successive sorts, since Sort does not reset it.
                ++swaps;
            });
    }
    [[nodiscard]] std::vector<CString> Texts() const
    {
        std::vector<CString> texts;
        for (const auto& cell : cells) {
            texts.emplace_back(cell->GetText());
        }
        return texts;
    }
};

TEST(GridSort, QuickSortOrdersBothWays)
{
    // The two 12s check that duplicates survive, and the second sort starts from exactly the
    // opposite order.
    Rows rows{L"5", L"12", L"1", L"7", L"3", L"12", L"0"};
    rows.Sort(true, CompareCellInt);
    EXPECT_EQ(rows.Texts(), (std::vector<CString>{L"0", L"1", L"3", L"5", L"7", L"12", L"12"}));
    rows.Sort(false, CompareCellInt);
    EXPECT_EQ(rows.Texts(), (std::vector<CString>{L"12", L"12", L"7", L"5", L"3", L"1", L"0"}));
}

TEST(GridSort, LevelRowsAreNotExchanged)
{
    Rows rows{L"4", L"4", L"4", L"4"};
    rows.Sort(true, CompareCellInt);
    EXPECT_EQ(rows.swaps, 0);
}

int WideComparer(const CGridCellBase* a, const CGridCellBase* b, LPARAM)
{
    // An owner's comparer may answer any magnitude.
    const int order = CompareCellInt(a, b, 0);
    // Gives 1073741824 or its negative, which still fits an int, as does the result of changing
    // its sign.
    return order == 0 ? 0 : order * 0x40000000;
}

TEST(GridSort, ComparerMagnitudeDoesNotMatter)
{
    Rows rows{L"3", L"1", L"2"};
    rows.Sort(false, WideComparer);
    EXPECT_EQ(rows.Texts(), (std::vector<CString>{L"3", L"2", L"1"}));
}

TEST(GridSort, ManyRowsEndSorted)
{
    Rows rows{};
    for (int i = 0; i < 5000; ++i) {
        CString text;
        // 7919 shares no factor with 1000, so each value from 0 to 999 turns up five times, in
        // scattered order: 0, 919, 838 and so on.
        text.Format(L"%d", (i * 7919) % 1000);
        rows.cells.push_back(Cell(text));
    }
    rows.Sort(true, CompareCellInt);
    const std::vector<CString> texts = rows.Texts();
    // Compared by number, because as text "10" would come before "9". Equal neighbours pass.
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end(), [](const CString& a, const CString& b) {
        return pxr9::ui::ReadLeadingInteger(a) < pxr9::ui::ReadLeadingInteger(b);
    }));
}

} // namespace
