#pragma once
// Sorting grid rows: the built-in cell comparers and the quick sort the grid runs over its rows.
// The sort is not stable: rows with equal keys end where the partitioning puts them.

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

class CGridCellBase;

// The comparers answer -1, 0 or 1 (A before, level with, after B); a missing cell compares
// level. lParam is the data value given to the sort and is not used by these four.
// Texts code unit by code unit.
int CompareCellText(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM lParam);
// Texts read as integers (leading number, 0 when none).
int CompareCellInt(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM lParam);
// Texts read as numbers and narrowed to float; closer than 0.0001 is level.
int CompareCellFloat(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM lParam);
// Data values as unsigned 32-bit numbers.
int CompareCellData(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM lParam);

namespace pxr9::ui {

// The keys the built-in comparers read from a cell, and their answers on two keys; a comparer on
// two cells answers what its key comparison answers on the cells' keys.
[[nodiscard]] const wchar_t* TextSortKey(const CGridCellBase& cell);
[[nodiscard]] float FloatSortKey(const CGridCellBase& cell);
[[nodiscard]] long long IntegerSortKey(const CGridCellBase& cell);
[[nodiscard]] std::uint32_t DataSortKey(const CGridCellBase& cell);
// Code unit by code unit, as unsigned 16-bit values.
[[nodiscard]] int CompareTextKeys(const wchar_t* a, const wchar_t* b);
// Closer than 0.0001 is level.
[[nodiscard]] int CompareFloatKeys(float a, float b);
template <class T>
[[nodiscard]] int CompareKeys(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Sorts rows low..high (both included) by the cell that cellAt(row) answers, with a quick sort
// whose pivot is the cell of the middle row at the start (a cell object that may move with its
// row). compare(cellA, cellB) answers < 0, 0, > 0; swapRows(a, b) exchanges two whole rows.
// Rows that compare level are not exchanged.
template <class CellAt, class Compare, class SwapRows>
void QuickSortRows(int low, int high, bool ascending, CellAt cellAt, Compare compare, SwapRows swapRows)
{
    // The smaller part is sorted by recursion and the larger one by the loop, which keeps the
    // stack shallow whatever the data.
    while (low < high) {
        const auto* pivot = cellAt((low + high) / 2);
        int lo = low;
        int hi = high;
        const auto before = [ascending](int order) { return ascending ? order < 0 : order > 0; };
        const auto after = [ascending](int order) { return ascending ? order > 0 : order < 0; };
        while (lo <= hi) {
            while (lo < high && before(compare(cellAt(lo), pivot))) {
                ++lo;
            }
            while (hi > low && after(compare(cellAt(hi), pivot))) {
                --hi;
            }
            if (lo <= hi) {
                if (compare(cellAt(lo), cellAt(hi)) != 0) {
                    swapRows(lo, hi);
                }
                ++lo;
                --hi;
            }
        }
        if (hi - low < high - lo) {
            QuickSortRows(low, hi, ascending, cellAt, compare, swapRows);
            low = lo;
        } else {
            QuickSortRows(lo, high, ascending, cellAt, compare, swapRows);
            high = hi;
        }
    }
}

// The order QuickSortRows gives rows low..high, worked out on keys read from the cells once
// instead of on the cells: keyAt(row) reads a row's key (a std::optional, empty for a missing
// cell) and compareKeys(a, b) answers on two present keys what the comparer answers on their
// cells; a missing cell compares level, as it does with the comparers. Rows move only in the
// answer: element i is the row that belongs at position low + i.
template <class KeyAt, class CompareKeys>
[[nodiscard]] std::vector<int> QuickSortOrder(int low, int high, bool ascending, KeyAt keyAt, CompareKeys compareKeys)
{
    using Key = decltype(keyAt(low));
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(high - low + 1));
    for (int row = low; row <= high; ++row) {
        keys.push_back(keyAt(row));
    }
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), low);
    // A key stays where it was read, as a cell object stays itself while its row moves: the
    // pivot is the key, not the position.
    QuickSortRows(
        low, high, ascending, [&](int row) { return &keys[static_cast<std::size_t>(order[row - low] - low)]; },
        [&](const Key* a, const Key* b) { return a->has_value() && b->has_value() ? compareKeys(**a, **b) : 0; },
        [&](int a, int b) { std::swap(order[a - low], order[b - low]); });
    return order;
}

} // namespace pxr9::ui
